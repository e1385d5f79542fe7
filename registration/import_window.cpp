/*
 * Builds window 导入, wires its two buttons to the template download and the import, and turns the
 * import's outcome into the count box's text and one message. The import runs on `m_slot`, so the
 * start and end are split: `ImportEntries` gathers the input and starts the job, and
 * `ImportFinished` runs when it ends. `done` and the destructor both wait for the slot, so the
 * finishing callback, which uses `this`, never outlives the window. `m_countBox` is a guarded
 * pointer, so a page box that is gone by then is skipped.
 */
#include "registration/import_window.h"

#include "ui_import_window.h"

#include "common/db/session.h"
#include "common/export/sheet_import.h"
#include "common/export/workbook_template.h"
#include "common/ui/dialogs.h"
#include "registration/team_counts.h"

#include <QLineEdit>
#include <memory>

ImportWindow::ImportWindow(const QString& categoryCode, int teamGroupCode, QLineEdit* countBox,
                           QWidget* parent)
    : QDialog(parent), ui(new Ui::ImportWindow), m_categoryCode(categoryCode),
      m_teamGroupCode(teamGroupCode), m_countBox(countBox)
{
    ui->setupUi(this);
    setFixedSize(size());
    connect(ui->按钮1, &QPushButton::clicked, this, &ImportWindow::SaveImportTemplate);
    connect(ui->按钮2, &QPushButton::clicked, this, &ImportWindow::ImportEntries);
    // The job's progress texts replace the label text; `setBusy` also writes that label, at the
    // start and the end.
    connect(&m_slot, &JobSlot::Progress, ui->进度标签, &QLabel::setText);
}

ImportWindow::~ImportWindow()
{
    // The import's end touches this window: it must come before the window goes.
    m_slot.Wait();
    delete ui;
}

void ImportWindow::SaveImportTemplate()
{
    const QString path = Dialogs::SaveFileName(QString(), QStringLiteral("*.xls"));
    if (path.isEmpty())
        return;
    if (SaveWorkbookTemplate(QStringLiteral("AthleteImportTemplate"), path))
        Dialogs::Message(QStringLiteral("保存成功！"));
}

void ImportWindow::ImportEntries()
{
    // One import at a time: the shared result and the busy buttons belong to a single running job.
    if (m_slot.Busy()) {
        Dialogs::Message(QStringLiteral("上一次导入还在进行，请等它完成！"), Dialogs::Icon::Warning);
        return;
    }
    AthleteImportInput input;
    input.path = Dialogs::OpenFileName(QString(), QStringLiteral("*.xls"));
    if (input.path.isEmpty())
        return;
    input.userName = Session::CurrentUserName;
    input.categoryCode = m_categoryCode;
    input.teamGroupCode = m_teamGroupCode;
    // The worker fills this on the job's thread and the end callback reads it; both lambdas hold
    // the shared pointer, so it lives until the later of them is done.
    auto result = std::make_shared<AthleteImportResult>();
    setBusy(true);
    // `input` is captured by value, so the worker never reads the window's members from its
    // thread.
    m_slot.Start([input, result](JobContext& job) { *result = ImportEntriesWorker(job.Db(), input, &job); },
                 [this, result] { ImportFinished(*result); });
}

void ImportWindow::ImportFinished(const AthleteImportResult& result)
{
    setBusy(false);
    using Outcome = AthleteImportResult::Outcome;
    switch (result.outcome) {
    case Outcome::CannotOpen:
        ShowSheetOpenOutcome(SheetOpen::CannotOpen);
        return;
    case Outcome::NoSheet:
        ShowSheetOpenOutcome(SheetOpen::NoSheet);
        return;
    case Outcome::Refused:
        Dialogs::Message(SheetRefusalMessage(result.refusal), Dialogs::Icon::Warning);
        return;
    case Outcome::NotImported:
        Dialogs::Message(QStringLiteral("与网站服务器的连接中断，没有导入任何记录。请稍后重新导入该文件。"),
                         Dialogs::Icon::Critical);
        return;
    case Outcome::FateUnknown: {
        // The rows may be stored: the counts show whatever the server holds.
        // The one message is that nobody can tell; a server gone meanwhile
        // is not told beside it.
        {
            // The inner braces end the quiet scope before the message is shown.
            DbQuietTroubles quiet;
            RecountTeamEntries(Session::CurrentUserName, m_categoryCode, m_countBox);
        }
        Dialogs::Message(DbTroubleMessage(DbTrouble::Lost), Dialogs::Icon::Warning);
        return;
    }
    case Outcome::MemberConflict: {
        // Every row named, up to a screenful.
        constexpr int kShown = 10;
        // With 12 conflicting rows, rows 1 to 10 are listed, then the line "……等共12行".
        QStringList lines = result.memberConflicts.mid(0, kShown);
        if (result.memberConflicts.size() > kShown)
            lines << QStringLiteral("……等共%1行").arg(result.memberConflicts.size());
        Dialogs::Message(QStringLiteral("导入失败，没有导入任何记录：同一会员编号（身份证号）只能是同一人，"
                                        "请修改以下各行后重新导入。\n")
                             + lines.join(QLatin1Char('\n')),
                         Dialogs::Icon::Warning);
        return;
    }
    case Outcome::NoTeamRecord:
        Dialogs::Message(QStringLiteral("当前报名信息表已不存在，请重新选择模型类别！"));
        return;
    case Outcome::RowFailed: {
        // The rows before the refused one stay: the counts follow them.
        showCounts(result);
        // With `inserted` at 0, the message says no record was imported instead of naming a count.
        const QString stayed = result.inserted > 0
                                   ? QStringLiteral("它之前的%1条记录已导入。").arg(result.inserted)
                                   : QStringLiteral("没有导入任何记录。");
        Dialogs::Message(QStringLiteral("导入失败\n第%1行（参赛编号 %2，项目 %3）未能导入"
                                        "（与已有的报名重复，或内容超过长度），")
                             .arg(result.failedRow)
                             .arg(result.failedNumber, result.failedEvent)
                         + stayed);
        return;
    }
    case Outcome::Imported:
        showCounts(result);
        Dialogs::Message(QStringLiteral("导入成功"));
        return;
    }
}

void ImportWindow::showCounts(const AthleteImportResult& result)
{
    // Null both when no box was passed and when the page's box has been destroyed since.
    if (m_countBox)
        m_countBox->setText(TeamCountText(result.csrs, result.user6));
}

void ImportWindow::done(int result)
{
    // Waiting here keeps the finishing callback from running on a window that has already closed.
    m_slot.Wait();
    QDialog::done(result);
}

void ImportWindow::setBusy(bool busy)
{
    ui->按钮1->setEnabled(!busy);
    ui->按钮2->setEnabled(!busy);
    // An empty text clears the last progress message once the import ends.
    ui->进度标签->setText(busy ? QStringLiteral("正在导入，请稍候……") : QString());
}

void OpenImportWindow(const QString& categoryCode, int teamGroupCode, QLineEdit* countBox,
                      QWidget* parent)
{
    // The window lives on the stack, so its destructor's wait ends any import before this function
    // returns.
    ImportWindow window(categoryCode, teamGroupCode, countBox, parent);
    if (ImportWindow::ShowHook)
        ImportWindow::ShowHook(window);
    else
        window.exec();
}
