#include "common/db/db_rows.h"

DbRows::DbRows(DbRows&& other) noexcept : res_(other.res_), started_(other.started_)
{
    other.res_ = nullptr;
}

DbRows& DbRows::operator=(DbRows&& other) noexcept
{
    if (this != &other) {
        DbFreeResult(res_);
        res_ = other.res_;
        started_ = other.started_;
        other.res_ = nullptr;
    }
    return *this;
}

DbRows::~DbRows() { DbFreeResult(res_); }

bool DbRows::next()
{
    if (!res_)
        return false;
    if (!started_) {
        started_ = true;
        return DbSeekRow(res_, 0);
    }
    return DbNextRow(res_);
}

bool DbRows::seek(qint64 row)
{
    started_ = true;
    return DbSeekRow(res_, row);
}

QString DbRows::text(const QString& name) const { return DbText(res_, name); }

QString DbRows::textAt(int index) const { return DbTextAt(res_, index); }

int DbRows::toInt(const QString& name) const { return DbInt(res_, name); }

qint64 DbRows::toInt64(const QString& name) const
{
    qint64 v = 0;
    DbReadField(res_, name, v);
    return v;
}

double DbRows::toDouble(const QString& name) const
{
    bool ok = false;
    const double v = text(name).trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

float DbRows::toFloat(const QString& name) const { return DbFloat(res_, name); }

QDateTime DbRows::toDateTime(const QString& name) const { return DbDateTime(res_, name); }

DbRes* DbRows::release()
{
    DbRes* r = res_;
    res_ = nullptr;
    return r;
}
