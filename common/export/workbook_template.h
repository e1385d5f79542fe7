#pragma once
// The blank workbooks the program carries: each export starts from one (its
// Sheet1 holds the column headings in row 1), and the athlete import offers
// its own for download. They are kept as text in resources/templates
// (<name>.tsv: one line per row, cells separated by tabs; a cell starting
// with "{red}" is written in red) and turned into .xls by our writer.

#include "common/export/workbook.h"

#include <QString>
#include <QStringList>

struct WorkbookTemplate {
    QString name;
    QList<SheetRow> rows;   // rows of Sheet1; rows[0] are the headings

    // The carried template `name` (EntryListExportTemplate, AthleteImportTemplate,
    // ...); without rows when the program carries no template of that name.
    static WorkbookTemplate Load(const QString& name);
    // Parses the text form described above.
    static WorkbookTemplate Parse(const QString& name, const QString& text);

    bool IsValid() const { return !rows.isEmpty(); }
    QStringList Headings() const;
    // A workbook with the template's rows in Sheet1 and empty Sheet2, Sheet3.
    Workbook ToWorkbook() const;
};

// Writes template `name` to `path` (a download of the blank workbook). False
// when the template is unknown or the file cannot be written.
bool SaveWorkbookTemplate(const QString& name, const QString& path);
