#pragma once
// Independent readers and writers of .xls files for the tests: xlrd reads what
// the program wrote, xlwt writes sheets for the program to read. Both run
// through the system's Python.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>

namespace XlsTools {

inline QString script(const char* name)
{
    return QStringLiteral(ORVANTA_SOURCE_DIR "/tests/export/") + QLatin1String(name);
}

// {"sheets": [...], "rows": [[[ctype, value], ...], ...], "red": [[r, c], ...]}
// of Sheet1 as xlrd reads it; an empty object when xlrd refuses the file.
inline QJsonObject XlrdRead(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {script("xls_dump.py"), path});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning("xlrd: %s", p.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// xlrd's cell types.
enum { XlEmpty = 0, XlText = 1, XlNumber = 2 };

inline int Ctype(const QJsonObject& dump, int row, int col)
{
    return dump["rows"].toArray()[row].toArray()[col].toArray()[0].toInt();
}
inline QJsonValue Value(const QJsonObject& dump, int row, int col)
{
    return dump["rows"].toArray()[row].toArray()[col].toArray()[1];
}

// Writes `sheets` ({"Sheet1": [[cell, ...], ...]}) to `path` with xlwt.
inline bool XlwtWrite(const QString& path, const QJsonObject& sheets)
{
    QTemporaryFile sheetsFile;
    if (!sheetsFile.open())
        return false;
    sheetsFile.write(QJsonDocument(QJsonObject{{"sheets", sheets}}).toJson());
    sheetsFile.flush();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {script("xls_write.py"), path, sheetsFile.fileName()});
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning("xlwt: %s", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// A workbook saved by a spreadsheet program (tests/export/workbooks):
// `program` "libreoffice" or "gnumeric", `name` "athletes.xls", ...
inline QString SavedWorkbook(const QString& program, const QString& name)
{
    return QStringLiteral(ORVANTA_SOURCE_DIR "/tests/export/workbooks/") + program + QLatin1Char('/') + name;
}

// A row of JSON cells from texts ("" becomes no cell).
inline QJsonArray Row(const QStringList& cells)
{
    QJsonArray a;
    for (const QString& c : cells)
        a.append(c.isEmpty() ? QJsonValue() : QJsonValue(c));
    return a;
}

}
