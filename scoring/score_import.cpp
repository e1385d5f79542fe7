#include "scoring/score_import.h"

#include "common/db/db.h"
#include "common/export/sheet_reader.h"
#include "common/ui/dialogs.h"
#include "scoring/score_entry_page.h"
#include "scoring/score_grid.h"
#include "common/ui/grid_cells.h"

#include <QHash>
#include <QTableWidget>

namespace {
const QString kNumber = QStringLiteral("参赛编号");
const QString kCategory = QStringLiteral("模型类别");
const QString kEvent = QStringLiteral("项目");

QString scoreHeading(int k) { return QStringLiteral("成绩%1").arg(k); }

void setCellText(QTableWidget* grid, int row, int column, const QString& text)
{
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}
}

QStringList ScoreImportHeadings(int scoreCount)
{
    QStringList headings{kNumber, kCategory, kEvent};
    for (int k = 1; k <= scoreCount; ++k)
        headings << scoreHeading(k);
    return headings;
}

QString ImportedScoreText(std::optional<double> value)
{
    // Scores are single precision: the sheet's 9.8 is shown as 9.8, not as
    // the double the file holds.
    const float score = value ? float(*value) : 0.0f;
    if (qAbs(double(score)) <= 0.0000001)
        return QString();
    return DbShowReal(score);
}

ScoreImportOutcome ApplyScoreSheet(const QString& path, const ScoreImportTarget& target,
                                   QTableWidget* grid, int* changedRows)
{
    if (changedRows)
        *changedRows = 0;
    SheetReader sheet;
    switch (sheet.Open(path)) {
    case SheetReader::Opened::CannotRead: return ScoreImportOutcome::CannotOpen;
    case SheetReader::Opened::NoSheet1: return ScoreImportOutcome::NoSheet;
    case SheetReader::Opened::Ok: break;
    }
    // The score cells end before the hidden account column, whatever the
    // event's count says.
    const int s = qMin(target.scoreCount, ScoreGridScoreCount(grid));
    // A sheet without one of the headings would blank the scores of every
    // row it matches, or match nothing.
    if (!sheet.HasHeadings(ScoreImportHeadings(s)))
        return ScoreImportOutcome::NoSheet;

    QMultiHash<QString, int> rowsByNumber;
    for (int row = 0; row < grid->rowCount(); ++row)
        rowsByNumber.insert(CellText(grid, row, 1), row);

    for (int record = 0; record < sheet.RecordCount(); ++record) {
        const QString number = sheet.Text(record, kNumber);
        if (sheet.Text(record, kCategory) != target.categoryCode
            || sheet.Text(record, kEvent) != target.eventCode)
            return ScoreImportOutcome::OtherEvent;
        QStringList scores;
        for (int k = 1; k <= s; ++k)
            scores << ImportedScoreText(sheet.Number(record, scoreHeading(k)));
        // Rows whose scores are stored take the values on the screen too and
        // stay locked, so the upload leaves them alone.
        const QList<int> rows = rowsByNumber.values(number);
        for (int row : rows) {
            for (int k = 1; k <= s; ++k)
                setCellText(grid, row, kScoreGridFirstScoreColumn + k - 1, scores[k - 1]);
            if (changedRows)
                ++*changedRows;
        }
    }
    return ScoreImportOutcome::Imported;
}

void ImportScoresFromSheet(ScoreEntryPage& page)
{
    const QString path = Dialogs::OpenFileName(QString(), QStringLiteral("*.xls"));
    if (path.isEmpty())
        return;
    const ScoreImportTarget target{page.ScoreEntryCategoryCode(), page.ScoreEntryEventCode(),
                                   page.ScoreEntryScoreCount()};
    switch (ApplyScoreSheet(path, target, page.ScoreGrid())) {
    case ScoreImportOutcome::CannotOpen:
        Dialogs::Message(QStringLiteral("数据库连接失败！"), Dialogs::Icon::Critical);
        return;
    case ScoreImportOutcome::NoSheet:
        Dialogs::Message(QStringLiteral("查询失败!"), Dialogs::Icon::Critical);
        return;
    case ScoreImportOutcome::OtherEvent:
        Dialogs::Message(QStringLiteral("模型类别或项目不一致！"), Dialogs::Icon::Warning);
        Dialogs::Message(QStringLiteral("导入失败"));
        return;
    case ScoreImportOutcome::Imported:
        Dialogs::Message(QStringLiteral("导入成功"));
        return;
    }
}
