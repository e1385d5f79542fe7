#include "common/db/db_internal.h"

#include <cctype>
#include <cstring>

using namespace DbInternal;

namespace {
std::atomic<qint64> g_openResults{0};

// Index of a column by the name the query spells ("count(*)" included),
// letters of either case; the first of several columns of that name. Rows
// are read column after column, so the one after the last found is tried
// first.
int columnIndex(const DbRes* r, const QString& name)
{
    const int n = int(r->names.size());
    if (n == 0)
        return -1;
    const int hint = r->nextColumn < n ? r->nextColumn : 0;
    int found = -1;
    if (r->firstOfName[hint] && r->names[hint].compare(name, Qt::CaseInsensitive) == 0)
        found = hint;
    for (int i = 0; i < n && found < 0; ++i)
        if (r->names[i].compare(name, Qt::CaseInsensitive) == 0)
            found = i;
    if (found >= 0)
        r->nextColumn = found + 1;
    return found;
}

// The raw bytes of a column of the current row; false for NULL or no row.
bool rawField(const DbRes* r, const QString& name, const char** data, unsigned long* len)
{
    if (!r || !r->row)
        return false;
    const int i = columnIndex(r, name);
    if (i < 0 || !r->row[i])
        return false;
    *data = r->row[i];
    *len = r->lengths ? r->lengths[i] : unsigned(strlen(r->row[i]));
    return true;
}

// Digits at [at, at + count) of the text as a number; -1 when any is no digit.
int digitsAt(const char* d, int at, int count)
{
    int v = 0;
    for (int i = at; i < at + count; ++i) {
        if (d[i] < '0' || d[i] > '9')
            return -1;
        v = v * 10 + (d[i] - '0');
    }
    return v;
}

// "yyyy-MM-dd" at the start of a date text of the server.
bool serverDate(const char* d, unsigned long n, QDate* date)
{
    if (n < 10 || d[4] != '-' || d[7] != '-')
        return false;
    const int year = digitsAt(d, 0, 4), month = digitsAt(d, 5, 2), day = digitsAt(d, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return false;
    *date = QDate(year, month, day);
    return date->isValid();
}

// " HH:mm:ss" after the date of a date-time text of the server.
bool serverTime(const char* d, unsigned long n, QTime* time)
{
    if (n < 19 || d[10] != ' ' || d[13] != ':' || d[16] != ':')
        return false;
    const int hour = digitsAt(d, 11, 2), minute = digitsAt(d, 14, 2), second = digitsAt(d, 17, 2);
    if (hour < 0 || minute < 0 || second < 0)
        return false;
    *time = QTime(hour, minute, second);
    return time->isValid();
}

// A whole number from a column's text: a fraction is cut off; the variable
// keeps its value when the text is no number.
void readWholeNumber(const char* d, unsigned long n, qint64& value)
{
    const QByteArray t(d, int(n));
    bool ok = false;
    const qint64 v = t.trimmed().toLongLong(&ok);
    if (ok) {
        value = v;
        return;
    }
    const double f = t.trimmed().toDouble(&ok);
    if (ok)
        value = qint64(f);
}
}

namespace DbInternal {
// A stored result made ready for reading: column names, row 0 current.
DbRes* makeResult(MYSQL_RES* res)
{
    auto* r = new DbRes;
    ++g_openResults;
    r->res = res;
    r->rows = qint64(mysql_num_rows(res));
    const unsigned n = mysql_num_fields(res);
    MYSQL_FIELD* fields = mysql_fetch_fields(res);
    r->names.reserve(int(n));
    r->firstOfName.reserve(int(n));
    for (unsigned i = 0; i < n; ++i) {
        const QString name = fromGbk(fields[i].name, fields[i].name_length);
        bool first = true;
        for (const QString& earlier : std::as_const(r->names))
            first = first && earlier.compare(name, Qt::CaseInsensitive) != 0;
        r->names.append(name);
        r->firstOfName.append(first);
    }
    // A one-row query (a count, a sum, "select now()") is read without seeking.
    DbSeekRow(r, 0);
    return r;
}

void freeResults(QList<DbRes*>* results)
{
    for (DbRes*& r : *results)
        DbFreeResult(r);
}
}

qint64 DbRowCount(const DbRes* res) { return res ? res->rows : 0; }

bool DbSeekRow(DbRes* res, qint64 row)
{
    if (!res || row < 0 || row >= res->rows) {
        if (res) {
            res->row = nullptr;
            res->lengths = nullptr;
        }
        return false;
    }
    // The client library finds a row by walking from the first one; walking
    // a result row after row would cost the square of its length. After a
    // row has been fetched the library stands on the next one already; for
    // rows read out of turn (a grid in another order) every row's place is
    // noted once, in one walk.
    if (row == 0)
        mysql_data_seek(res->res, 0);
    else if (!(res->row && row == res->current + 1)) {
        if (res->offsets.isEmpty()) {
            res->offsets.reserve(res->rows);
            mysql_data_seek(res->res, 0);
            for (qint64 i = 0; i < res->rows; ++i) {
                res->offsets << mysql_row_tell(res->res);
                mysql_fetch_row(res->res);
            }
        }
        mysql_row_seek(res->res, res->offsets[row]);
    }
    res->row = mysql_fetch_row(res->res);
    res->lengths = mysql_fetch_lengths(res->res);
    res->current = row;
    return res->row != nullptr;
}

bool DbNextRow(DbRes* res)
{
    if (!res)
        return false;
    return DbSeekRow(res, res->current + 1);
}

bool DbHasColumn(const DbRes* res, const QString& name)
{
    return res && columnIndex(res, name) >= 0;
}

int DbColumnIndex(const DbRes* res, const QString& name)
{
    return res ? columnIndex(res, name) : -1;
}

int DbColumnCount(const DbRes* res) { return res ? int(res->names.size()) : 0; }

QString DbTextAt(DbRes* res, int index)
{
    if (!res || !res->row || index < 0 || index >= res->names.size() || !res->row[index])
        return QString();
    return fromGbk(res->row[index], res->lengths ? res->lengths[index] : unsigned(strlen(res->row[index])));
}

void DbReadField(DbRes* res, const QString& name, QString& value)
{
    const char* d;
    unsigned long n;
    if (rawField(res, name, &d, &n))
        value = fromGbk(d, n);
}

void DbReadField(DbRes* res, const QString& name, qint64& value)
{
    const char* d;
    unsigned long n;
    if (rawField(res, name, &d, &n))
        readWholeNumber(d, n, value);
}

int DbIntAt(DbRes* res, int index)
{
    qint64 v = 0;
    if (res && res->row && index >= 0 && index < res->names.size() && res->row[index])
        readWholeNumber(res->row[index], res->lengths ? res->lengths[index] : unsigned(strlen(res->row[index])), v);
    return int(v);
}

void DbReadField(DbRes* res, const QString& name, int& value)
{
    qint64 v = value;
    DbReadField(res, name, v);
    value = int(v);
}

void DbReadField(DbRes* res, const QString& name, float& value)
{
    const char* d;
    unsigned long n;
    if (!rawField(res, name, &d, &n))
        return;
    bool ok = false;
    const float v = QByteArray(d, int(n)).trimmed().toFloat(&ok);
    if (ok)
        value = v;
}

void DbReadField(DbRes* res, const QString& name, QDateTime& value)
{
    const char* d;
    unsigned long n;
    if (!rawField(res, name, &d, &n))
        return;
    while (n > 0 && isspace(static_cast<unsigned char>(*d))) {
        ++d;
        --n;
    }
    while (n > 0 && isspace(static_cast<unsigned char>(d[n - 1])))
        --n;
    if (n == 0 || (n >= 10 && memcmp(d, "0000-00-00", 10) == 0)) {
        value = QDateTime();
        return;
    }
    // The server sends "yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss" (maybe with a
    // fraction): a date and time that is no such text reads as its date at
    // midnight, a text without a valid date leaves the variable as it was.
    QDate date;
    QTime time;
    if (!serverDate(d, n, &date))
        return;
    if (!serverTime(d, n, &time))
        time = QTime(0, 0);
    QDateTime v(date, time);
    if (!v.isValid())
        v = QDateTime(date, QTime(0, 0));
    if (v.isValid())
        value = v;
}

QString DbText(DbRes* res, const QString& name)
{
    QString v;
    DbReadField(res, name, v);
    return v;
}

int DbInt(DbRes* res, const QString& name)
{
    int v = 0;
    DbReadField(res, name, v);
    return v;
}

float DbFloat(DbRes* res, const QString& name)
{
    float v = 0;
    DbReadField(res, name, v);
    return v;
}

QDateTime DbDateTime(DbRes* res, const QString& name)
{
    QDateTime v;
    DbReadField(res, name, v);
    return v;
}

void DbFreeResult(DbRes*& res)
{
    if (!res)
        return;
    mysql_free_result(res->res);
    delete res;
    --g_openResults;
    res = nullptr;
}

qint64 DbOpenResultCount() { return g_openResults.load(); }
