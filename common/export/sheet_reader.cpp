/*
 * Loads Sheet1 of a workbook into memory through the BIFF reader and answers field reads by
 * heading. Each cell becomes the text or number an import stores, or a refusal saying why not.
 * Open reads everything once, keeping the first row as headings and later rows as records keyed by
 * column. Every read then goes through CellAt. Field and NumberField fill a SheetRefusal through
 * Refuse, and SheetRefusal::Message turns it into the user's text.
 */
#include "common/export/sheet_reader.h"

#include "common/export/biff_reader.h"

#include <QFile>
#include <charconv>
#include <cmath>

namespace {

// Text and time cells give their text, and number cells their NumberText form. Empty and
// unreadable cells give an empty string, so an unreadable heading cell matches no heading.
QString cellText(const SheetReader::Cell& cell)
{
    switch (cell.kind) {
    case SheetReader::Cell::Kind::Text:
    case SheetReader::Cell::Kind::Time: return cell.text;
    case SheetReader::Cell::Kind::Number: return SheetReader::NumberText(cell.number);
    case SheetReader::Cell::Kind::Empty:
    case SheetReader::Cell::Kind::Unreadable: break;
    }
    return QString();
}

// Date cells become Text, which is why NumberField refuses a date as NotNumber. A time keeps both
// its shown text and its value in days.
SheetReader::Cell fromBiff(const BiffCell& c)
{
    SheetReader::Cell cell;
    switch (c.kind) {
    case BiffCell::Kind::Empty:
        break;
    case BiffCell::Kind::Text:
    case BiffCell::Kind::Date:
        cell.kind = SheetReader::Cell::Kind::Text;
        cell.text = c.text;
        break;
    case BiffCell::Kind::Number:
        cell.kind = SheetReader::Cell::Kind::Number;
        cell.number = c.number;
        break;
    case BiffCell::Kind::Time:
        cell.kind = SheetReader::Cell::Kind::Time;
        cell.text = c.text;
        cell.number = c.number;
        break;
    case BiffCell::Kind::Unreadable:
        cell.kind = SheetReader::Cell::Kind::Unreadable;
        cell.text = c.text;
        break;
    }
    return cell;
}

}

QString SheetRefusal::Message() const
{
    const QString where = QStringLiteral("第%1行“%2”列").arg(row).arg(heading);
    switch (why) {
    // None has no message and falls through to the empty string at the end.
    case Why::None:
        break;
    case Why::Unreadable:
        return where + QStringLiteral("的单元格无法读取（%1），请在表格程序中检查或重新输入该单元格后再导入。").arg(detail);
    case Why::LongNumber:
        return where + QStringLiteral("是超过15位的数字，表格程序只保存了它的前15位，后面的数字已经改变。"
                                      "请把该列设置为文本格式，重新输入后再导入。");
    case Why::NotWhole:
        return where + QStringLiteral("是带小数的数字，不能作为编号。请把该列设置为文本格式，重新输入后再导入。");
    case Why::NotGbk:
        return where + QStringLiteral("的文字中有数据库不能保存的字符（如表情符号、€），请修改后再导入。");
    case Why::NotNumber: {
        // A long text is named by its beginning.
        const QString shown = detail.size() > 20 ? detail.left(20) + QStringLiteral("…") : detail;
        return where + QStringLiteral("的“%1”不是数字。请填写数字（小数点用“.”）或时间后再导入。").arg(shown);
    }
    }
    return QString();
}

QString SheetReader::NumberText(double value)
{
    // NaN and infinities have no text, which also gives them zero digits in NumberDigits.
    if (!std::isfinite(value))
        return QString();
    if (value == std::trunc(value)) {
        // Whole numbers with all their digits, never an exponent.
        char buffer[400];
        // Fixed format with precision 0 prints every integer digit: 1e20 gives
        // 100000000000000000000, not 1e+20.
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
        if (ec == std::errc())
            return QString::fromLatin1(buffer, end - buffer);
    }
    // The shortest decimal that reads back as the same double: 0.1, not 0.1000000000000000055.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return QString::number(value, 'g', 17);
    return QString::fromLatin1(buffer, end - buffer);
}

int SheetReader::NumberDigits(double value)
{
    const QString text = NumberText(value);
    int digits = 0;
    bool leading = true;
    for (QChar ch : text) {
        if (!ch.isDigit())
            continue;
        // Zeros before the first nonzero digit are skipped, including the one before the point. So
        // 0.05 counts 1 digit, and 100.5 counts 4.
        if (leading && ch == QLatin1Char('0'))
            continue;
        leading = false;
        ++digits;
    }
    return digits;
}

SheetReader::Opened SheetReader::Open(const QString& path)
{
    // Cleared first, so a failed open leaves no headings or records from an earlier file.
    m_headings.clear();
    m_records.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Opened::CannotRead;
    const QByteArray bytes = file.readAll();
    file.close();
    BiffSheet sheet;
    switch (ReadBiffSheet(bytes, QStringLiteral("Sheet1"), &sheet)) {
    case BiffRead::CannotRead: return Opened::CannotRead;
    case BiffRead::NoSuchSheet: return Opened::NoSheet1;
    case BiffRead::Ok: break;
    }
    // The first row holds the headings, each in its column.
    const QMap<int, BiffCell> first = sheet.rows.value(0);
    if (!first.isEmpty()) {
        // Columns run up to the last heading cell present, and gaps become empty headings, so a
        // heading's list index equals its column index.
        const int columns = first.lastKey() + 1;
        for (int c = 0; c < columns; ++c)
            m_headings << cellText(fromBiff(first.value(c)));
    }
    for (auto row = sheet.rows.constBegin(); row != sheet.rows.constEnd(); ++row) {
        // Skips the heading row. Each other row in the map becomes a record that keeps its sheet
        // index, so gaps between rows still show in SheetRow.
        if (row.key() == 0)
            continue;
        Record record;
        record.row = row.key();
        for (auto cell = row->constBegin(); cell != row->constEnd(); ++cell)
            record.cells.insert(cell.key(), fromBiff(*cell));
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

int SheetReader::SheetRow(int record) const
{
    // Record rows count from 0 with the headings at 0, so a record from index 2 shows as row 3. An
    // out-of-range record gives 0.
    return record >= 0 && record < m_records.size() ? m_records[record].row + 1 : 0;
}

SheetReader::Cell SheetReader::CellAt(int record, const QString& heading) const
{
    // indexOf takes the first column with this heading, so a duplicated heading reads its leftmost
    // column. An unknown heading or record reads as an empty cell.
    const int column = int(m_headings.indexOf(heading));
    if (record < 0 || record >= m_records.size() || column < 0)
        return Cell();
    return m_records[record].cells.value(column);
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
        if (ok && std::isfinite(v))
            return v;
    }
    return std::nullopt;
}

void SheetReader::Refuse(int record, const QString& heading, SheetRefusal::Why why, const QString& detail,
                         SheetRefusal* refusal) const
{
    if (!refusal)
        return;
    *refusal = SheetRefusal();
    refusal->why = why;
    refusal->row = SheetRow(record);
    refusal->heading = heading;
    refusal->detail = detail;
}

std::optional<double> SheetReader::NumberField(int record, const QString& heading, SheetRefusal* refusal) const
{
    const Cell cell = CellAt(record, heading);
    switch (cell.kind) {
    case Cell::Kind::Empty:
        return std::nullopt;
    case Cell::Kind::Number:
        return cell.number;
    case Cell::Kind::Time:
        // Seconds, as the competition console's stopwatch keeps a time. A
        // time is a fraction of a day, so 83.4 s reads back as
        // 83.39999999999999: rounded to the millisecond, the finest a
        // spreadsheet shows.
        return std::round(cell.number * 86400.0 * 1000.0) / 1000.0;
    case Cell::Kind::Text:
        if (cell.text.trimmed().isEmpty())
            return std::nullopt;
        if (const std::optional<double> number = Number(record, heading))
            return number;
        Refuse(record, heading, SheetRefusal::Why::NotNumber, cell.text.trimmed(), refusal);
        return std::nullopt;
    case Cell::Kind::Unreadable:
        Refuse(record, heading, SheetRefusal::Why::Unreadable, cell.text, refusal);
        return std::nullopt;
    }
    return std::nullopt;
}

QString SheetReader::Field(int record, const QString& heading, FieldRule rule, SheetRefusal* refusal) const
{
    const Cell cell = CellAt(record, heading);
    auto refuse = [&](SheetRefusal::Why why) {
        // Only an unreadable cell passes its text as detail; other refusals carry none.
        Refuse(record, heading, why, cell.kind == Cell::Kind::Unreadable ? cell.text : QString(), refusal);
        return QString();
    };
    switch (cell.kind) {
    case Cell::Kind::Unreadable:
        return refuse(SheetRefusal::Why::Unreadable);
    case Cell::Kind::Number:
        // A workbook keeps 15 significant digits: an 18-digit identity
        // number typed as a number has lost its last digits.
        if (NumberDigits(cell.number) > 15)
            return refuse(SheetRefusal::Why::LongNumber);
        // The digit check comes first, so an overlong fraction is LongNumber rather than NotWhole.
        // Under Text, 1001.5 is kept as "1001.5"; under Identifier it is refused.
        if (rule == FieldRule::Identifier && cell.number != std::trunc(cell.number))
            return refuse(SheetRefusal::Why::NotWhole);
        return NumberText(cell.number);
    case Cell::Kind::Text:
    case Cell::Kind::Time:
        return cell.text;
    case Cell::Kind::Empty:
        break;
    }
    // An empty cell or unknown heading gives an empty string with no refusal.
    return QString();
}
