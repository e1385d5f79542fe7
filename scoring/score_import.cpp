#include "scoring/score_import.h"

#include "common/db/db.h"
#include "common/export/sheet_import.h"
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
                                   QTableWidget* grid, int* changedRows, SheetRefusal* refusal)
{
    if (changedRows)
        *changedRows = 0;
    // The score cells end before the hidden account column, whatever the
    // event's count says. A sheet without one of the headings would blank
    // the scores of every row it matches, or match nothing.
    const int s = qMin(target.scoreCount, ScoreGridScoreCount(grid));
    SheetReader sheet;
    switch (OpenImportSheet(sheet, path, ScoreImportHeadings(s))) {
    case SheetOpen::CannotOpen: return ScoreImportOutcome::CannotOpen;
    case SheetOpen::NoSheet: return ScoreImportOutcome::NoSheet;
    case SheetOpen::Ok: break;
    }

    // Every record as it will be applied, read before any cell changes.
    struct Record {
        QString number, category, event;
        QStringList scores;
    };
    QList<Record> records;
    SheetRefusal refused;
    QStringList scoreHeadings;
    for (int k = 1; k <= s; ++k)
        scoreHeadings << scoreHeading(k);
    for (int k = 0; k < sheet.RecordCount() && !refused; ++k) {
        Record rec;
        rec.number = sheet.Field(k, kNumber, SheetReader::FieldRule::Identifier, &refused);
        if (!refused)
            rec.category = sheet.Field(k, kCategory, SheetReader::FieldRule::Text, &refused);
        if (!refused)
            rec.event = sheet.Field(k, kEvent, SheetReader::FieldRule::Text, &refused);
        // A time typed into a score cell counts as its seconds; a text that
        // is no number ("8,5") would otherwise arrive as an empty score.
        for (const QString& heading : scoreHeadings)
            rec.scores << ImportedScoreText(refused ? std::nullopt : sheet.NumberField(k, heading, &refused));
        records << rec;
    }
    if (refused) {
        if (refusal)
            *refusal = refused;
        return ScoreImportOutcome::Refused;
    }

    QMultiHash<QString, int> rowsByNumber;
    for (int row = 0; row < grid->rowCount(); ++row)
        rowsByNumber.insert(CellText(grid, row, 1), row);

    for (const Record& rec : records) {
        if (rec.category != target.categoryCode || rec.event != target.eventCode)
            return ScoreImportOutcome::OtherEvent;
        // Rows whose scores are stored take the values on the screen too and
        // stay locked, so the upload leaves them alone.
        const QList<int> rows = rowsByNumber.values(rec.number);
        for (int row : rows) {
            for (int k = 1; k <= s; ++k)
                setCellText(grid, row, kScoreGridFirstScoreColumn + k - 1, rec.scores[k - 1]);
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
    SheetRefusal refusal;
    switch (ApplyScoreSheet(path, target, page.ScoreGrid(), nullptr, &refusal)) {
    case ScoreImportOutcome::CannotOpen:
        ShowSheetOpenOutcome(SheetOpen::CannotOpen);
        return;
    case ScoreImportOutcome::NoSheet:
        ShowSheetOpenOutcome(SheetOpen::NoSheet);
        return;
    case ScoreImportOutcome::Refused:
        Dialogs::Message(SheetRefusalMessage(refusal), Dialogs::Icon::Warning);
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
