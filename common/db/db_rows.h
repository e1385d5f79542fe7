#pragma once
// A stored result set that frees itself when it goes out of scope, read by
// column name. Walk it with `while (rows.next())`; a one-row query (a count, a
// sum) is read at once, since a fresh result stands on its first row.

#include "common/db/db.h"
#include <QDateTime>
#include <QString>

class DbRows {
public:
    DbRows() = default;
    // Takes over a result handed out by DbFetchResult / DbQuery (nullptr = failed).
    explicit DbRows(DbRes* res) : m_res(res) {}
    DbRows(DbRows&& other) noexcept;
    DbRows& operator=(DbRows&& other) noexcept;
    DbRows(const DbRows&) = delete;
    DbRows& operator=(const DbRows&) = delete;
    ~DbRows();

    // False when the query failed (no result at all).
    bool ok() const { return m_res != nullptr; }
    explicit operator bool() const { return ok(); }
    qint64 count() const { return DbRowCount(m_res); }
    bool isEmpty() const { return count() == 0; }

    // The first call stands on row 0, each later call moves one row on.
    bool next();
    bool seek(qint64 row);
    bool hasColumn(const QString& name) const { return DbHasColumn(m_res, name); }
    int columnCount() const { return DbColumnCount(m_res); }

    // The named column of the current row; NULL, an unknown column or no row
    // read as "", 0 or the empty date-time.
    QString text(const QString& name) const;
    QString textAt(int index) const;
    // By index, for a grid that finds its columns once (indexOf: -1 for none).
    int indexOf(const QString& name) const { return DbColumnIndex(m_res, name); }
    int toIntAt(int index) const { return DbIntAt(m_res, index); }
    int toInt(const QString& name) const;
    qint64 toInt64(const QString& name) const;
    double toDouble(const QString& name) const;
    float toFloat(const QString& name) const;
    QDateTime toDateTime(const QString& name) const;

    // The handle for routines that still take one; it stays owned here.
    DbRes* handle() const { return m_res; }
    // Gives the handle up: the caller frees it with DbFreeResult.
    DbRes* release();

private:
    DbRes* m_res = nullptr;
    bool m_started = false;
};
