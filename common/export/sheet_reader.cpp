#include "common/export/sheet_reader.h"

#include <QFile>
#include <cmath>
#include <freexl.h>

namespace {

// Closes the FreeXL handle whatever way reading ends.
struct Handle {
    const void* h = nullptr;
    ~Handle()
    {
        if (h)
            freexl_close(h);
    }
};

SheetReader::Cell readCell(const void* h, unsigned row, unsigned short column)
{
    SheetReader::Cell cell;
    FreeXL_CellValue v;
    if (freexl_get_cell_value(h, row, column, &v) != FREEXL_OK)
        return cell;
    switch (v.type) {
    case FREEXL_CELL_INT:
        cell.kind = SheetReader::Cell::Kind::Number;
        cell.number = v.value.int_value;
        break;
    case FREEXL_CELL_DOUBLE:
        cell.kind = SheetReader::Cell::Kind::Number;
        cell.number = v.value.double_value;
        break;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        if (v.value.text_value) {
            cell.kind = SheetReader::Cell::Kind::Text;
            cell.text = QString::fromUtf8(v.value.text_value);
        }
        break;
    default:
        break;
    }
    return cell;
}

QString cellText(const SheetReader::Cell& cell)
{
    switch (cell.kind) {
    case SheetReader::Cell::Kind::Text: return cell.text;
    case SheetReader::Cell::Kind::Number: return SheetReader::NumberText(cell.number);
    case SheetReader::Cell::Kind::Empty: break;
    }
    return QString();
}

}

QString SheetReader::NumberText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

SheetReader::Opened SheetReader::Open(const QString& path)
{
    m_headings.clear();
    m_records.clear();
    Handle file;
    const QByteArray name = QFile::encodeName(path);
    // FreeXL may report success and still hand back no handle for a file it
    // cannot read: both are checked.
    if (freexl_open(name.constData(), &file.h) != FREEXL_OK || !file.h)
        return Opened::CannotRead;
    unsigned int sheets = 0;
    if (freexl_get_info(file.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        return Opened::CannotRead;
    int found = -1;
    for (unsigned int i = 0; i < sheets && found < 0; ++i) {
        const char* sheetName = nullptr;
        if (freexl_get_worksheet_name(file.h, static_cast<unsigned short>(i), &sheetName) == FREEXL_OK
            && sheetName
            && QString::fromUtf8(sheetName).compare(QLatin1String("Sheet1"), Qt::CaseInsensitive) == 0)
            found = int(i);
    }
    if (found < 0)
        return Opened::NoSheet1;
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(file.h, static_cast<unsigned short>(found)) != FREEXL_OK
        || freexl_worksheet_dimensions(file.h, &rows, &columns) != FREEXL_OK)
        return Opened::CannotRead;
    if (rows == 0)
        return Opened::Ok;
    for (unsigned short c = 0; c < columns; ++c)
        m_headings << cellText(readCell(file.h, 0, c));
    for (unsigned int r = 1; r < rows; ++r) {
        QList<Cell> record;
        bool any = false;
        for (unsigned short c = 0; c < columns; ++c) {
            record << readCell(file.h, r, c);
            any = any || record.last().kind != Cell::Kind::Empty;
        }
        if (any)
            m_records << record;
    }
    return Opened::Ok;
}

bool SheetReader::HasHeadings(const QStringList& needed, QStringList* missing) const
{
    QStringList absent;
    for (const QString& h : needed)
        if (!m_headings.contains(h))
            absent << h;
    if (missing)
        *missing = absent;
    return absent.isEmpty();
}

SheetReader::Cell SheetReader::CellAt(int record, const QString& heading) const
{
    const int column = int(m_headings.indexOf(heading));
    if (record < 0 || record >= m_records.size() || column < 0)
        return Cell();
    return m_records[record].value(column);
}

QString SheetReader::Text(int record, const QString& heading) const
{
    return cellText(CellAt(record, heading));
}

QString SheetReader::TextFromAny(int record, const QString& heading) const
{
    return cellText(CellAt(record, heading));
}

std::optional<double> SheetReader::Number(int record, const QString& heading) const
{
    const Cell cell = CellAt(record, heading);
    if (cell.kind == Cell::Kind::Number)
        return cell.number;
    if (cell.kind == Cell::Kind::Text) {
        bool ok = false;
        const double v = cell.text.trimmed().toDouble(&ok);
        if (ok)
            return v;
    }
    return std::nullopt;
}
