/*
 * Owns one result handle, reads the current row through the Db* accessors, and hands the handle on
 * by move only. m_started makes the first next() seek to row 0 and each later one step on.
 */
#include "common/db/db_rows.h"

DbRows::DbRows(DbRows&& other) noexcept : m_res(other.m_res), m_started(other.m_started)
{
    // Cleared so the moved-from object's destructor frees nothing.
    other.m_res = nullptr;
}

DbRows& DbRows::operator=(DbRows&& other) noexcept
{
    if (this != &other) {
        // The held handle is freed before the other's is taken.
        DbFreeResult(m_res);
        m_res = other.m_res;
        m_started = other.m_started;
        other.m_res = nullptr;
    }
    return *this;
}

DbRows::~DbRows() { DbFreeResult(m_res); }

bool DbRows::next()
{
    if (!m_res)
        return false;
    if (!m_started) {
        m_started = true;
        return DbSeekRow(m_res, 0);
    }
    return DbNextRow(m_res);
}

bool DbRows::seek(qint64 row)
{
    m_started = true;
    return DbSeekRow(m_res, row);
}

QString DbRows::text(const QString& name) const { return DbText(m_res, name); }

QString DbRows::textAt(int index) const { return DbTextAt(m_res, index); }

int DbRows::toInt(const QString& name) const { return DbInt(m_res, name); }

qint64 DbRows::toInt64(const QString& name) const
{
    qint64 v = 0;
    DbReadField(m_res, name, v);
    return v;
}

double DbRows::toDouble(const QString& name) const
{
    bool ok = false;
    // Parsed from the text: a value that does not parse, or an empty one, gives 0.0.
    const double v = text(name).trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

float DbRows::toFloat(const QString& name) const { return DbFloat(m_res, name); }

QDateTime DbRows::toDateTime(const QString& name) const { return DbDateTime(m_res, name); }

DbRes* DbRows::release()
{
    DbRes* r = m_res;
    m_res = nullptr;
    return r;
}
