/*
 * Turns the tab-separated template resources into rows of text cells, then into a Workbook or a
 * saved .xls file. Load reads the resource and passes its text to Parse, ToWorkbook appends the
 * rows to Sheet1 of a new workbook, and SaveWorkbookTemplate chains Load, ToWorkbook and Save.
 */
#include "common/export/workbook_template.h"

#include <QFile>

// The templates are compiled into the library; a static library needs the
// resource registered by hand.
static void registerTemplates()
{
    // The lambda runs only on the first call, so the resource is registered once however often
    // Load is called.
    static const bool once = [] {
        Q_INIT_RESOURCE(workbook_templates);
        return true;
    }();
    Q_UNUSED(once);
}

WorkbookTemplate WorkbookTemplate::Parse(const QString& name, const QString& text)
{
    WorkbookTemplate t;
    t.name = name;
    const QString red = QStringLiteral("{red}");
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Whitespace-only lines, such as the empty one after a final newline, give no row.
        if (line.trimmed().isEmpty())
            continue;
        SheetRow row;
        for (const QString& cell : line.split(QLatin1Char('\t'))) {
            if (cell.isEmpty())
                row << SheetValue();
            else if (cell.startsWith(red))
                row << SheetValue::Text(cell.mid(red.size()), true);
            else
                row << SheetValue::Text(cell);
        }
        t.rows << row;
    }
    return t;
}

WorkbookTemplate WorkbookTemplate::Load(const QString& name)
{
    registerTemplates();
    QFile f(QStringLiteral(":/templates/") + name + QStringLiteral(".tsv"));
    // An unknown name or an unreadable resource gives a template without rows, which IsValid
    // reports as invalid.
    if (name.isEmpty() || !f.open(QIODevice::ReadOnly))
        return WorkbookTemplate{name, {}};
    return Parse(name, QString::fromUtf8(f.readAll()));
}

QStringList WorkbookTemplate::Headings() const
{
    QStringList out;
    if (!rows.isEmpty())
        for (const SheetValue& v : rows.first())
            out << v.text;
    return out;
}

Workbook WorkbookTemplate::ToWorkbook() const
{
    Workbook book;
    for (const SheetRow& row : rows)
        book.AppendRow(0, row);
    return book;
}

bool SaveWorkbookTemplate(const QString& name, const QString& path)
{
    const WorkbookTemplate t = WorkbookTemplate::Load(name);
    return t.IsValid() && t.ToWorkbook().Save(path);
}
