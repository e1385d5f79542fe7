#pragma once
// Sheet1 of an exported workbook as records keyed by heading, read once by
// xlrd and once by our own reader: a text cell gives its text, a number cell
// "#" and its value, an empty cell "". Both readers must agree.

#include "common/export/job_slot.h"
#include "common/export/sheet_reader.h"
#include "tests/export/xls_tools.h"

#include <QJsonArray>
#include <QMap>
#include <QSignalSpy>
#include <QTest>

namespace SheetRecords {

using Record = QMap<QString, QString>;

struct Sheet {
    QStringList headings;
    QList<Record> records;
};

inline QString numberText(double v) { return QStringLiteral("#") + QString::number(v); }

inline Sheet ReadWithXlrd(const QString& path)
{
    Sheet s;
    const QJsonObject dump = XlsTools::XlrdRead(path);
    const QJsonArray rows = dump["rows"].toArray();
    if (rows.isEmpty())
        return s;
    for (const QJsonValue& cell : rows[0].toArray())
        s.headings << cell.toArray()[1].toString();
    for (int r = 1; r < rows.size(); ++r) {
        Record rec;
        for (int c = 0; c < s.headings.size(); ++c) {
            const int type = XlsTools::Ctype(dump, r, c);
            const QJsonValue v = XlsTools::Value(dump, r, c);
            rec[s.headings[c]] = type == XlsTools::XlNumber ? numberText(v.toDouble())
                                 : type == XlsTools::XlText ? v.toString()
                                                            : QString();
        }
        s.records << rec;
    }
    return s;
}

inline Sheet ReadWithOurReader(const QString& path)
{
    Sheet s;
    SheetReader reader;
    if (reader.Open(path) != SheetReader::Opened::Ok)
        return s;
    s.headings = reader.Headings();
    for (int r = 0; r < reader.RecordCount(); ++r) {
        Record rec;
        for (const QString& h : s.headings) {
            const SheetReader::Cell cell = reader.CellAt(r, h);
            rec[h] = cell.kind == SheetReader::Cell::Kind::Number ? numberText(cell.number)
                     : cell.kind == SheetReader::Cell::Kind::Text ? cell.text
                                                                  : QString();
        }
        s.records << rec;
    }
    return s;
}

// Reads `path` with both readers, checks that they agree and gives xlrd's view.
inline Sheet Read(const QString& path)
{
    const Sheet xlrd = ReadWithXlrd(path);
    const Sheet ours = ReadWithOurReader(path);
    if (xlrd.headings != ours.headings || xlrd.records != ours.records) {
        qWarning("our reader and xlrd disagree on %s", qPrintable(path));
        return {};
    }
    return xlrd;
}

// The values of `headings` of a record, in that order.
inline QStringList Values(const Record& record, const QStringList& headings)
{
    QStringList out;
    for (const QString& h : headings)
        out << record.value(h);
    return out;
}

// "成绩from" .. "成绩to".
inline QStringList ScoreHeadings(int from, int to)
{
    QStringList out;
    for (int k = from; k <= to; ++k)
        out << QStringLiteral("成绩%1").arg(k);
    return out;
}

// Clicks an export button and waits until its job has ended (its progress
// texts delivered before that).
inline bool RunExport(const std::function<void()>& click)
{
    JobSlot& slot = JobSlots::Current()->Checkin;
    QSignalSpy finished(&slot, &JobSlot::Finished);
    click();
    if (!slot.Busy())
        return false;
    return finished.wait(20000);
}

}
