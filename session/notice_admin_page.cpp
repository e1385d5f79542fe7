/*
 * Runs the notice-administration page: the notice list, the chosen notice shown in 编辑框2, and the
 * buttons that open the editor or delete. Picking a row remembers its notice number, which the
 * editor takes in mode 2. A stored new notice refills the list through NoticePublished. Refilling
 * blocks the selection signal, so the remembered number and the shown text stay until another row
 * is picked.
 */
#include "session/notice_admin_page.h"

#include "ui_notice_admin_page.h"

#include "common/ui/dialogs.h"
#include "session/notice_editor.h"
#include "session/notice_lists.h"
#include "session/notices.h"

NoticeAdminPage::NoticeAdminPage(QWidget* parent) : Page(parent), ui(new Ui::NoticeAdminPage)
{
    ui->setupUi(this);
    connect(ui->通知管理_列表框2, &QListWidget::currentRowChanged, this,
            &NoticeAdminPage::NoticeAdminSelected);
    connect(ui->发布新通知, &QPushButton::clicked, this, &NoticeAdminPage::OpenNewNotice);
    connect(ui->修改通知, &QPushButton::clicked, this, &NoticeAdminPage::ModifyNotice);
    connect(ui->删除通知, &QPushButton::clicked, this, &NoticeAdminPage::DeleteNotice);
}

NoticeAdminPage::~NoticeAdminPage() { delete ui; }

void NoticeAdminPage::Enter() { FillNoticeAdminList(); }

void NoticeAdminPage::FillNoticeAdminList() { FillNoticeListBox(ui->通知管理_列表框2); }

void NoticeAdminPage::NoticeAdminSelected()
{
    const QListWidgetItem* item = ui->通知管理_列表框2->currentItem();
    const QString text = item ? item->text() : QString();
    // With no current item the number is emptied, so a later change finds no notice to read.
    m_selectedNoticeNumber = item ? NoticeNumberOf(text) : QString();
    ShowNoticeIn(ui->编辑框2, text);
}

void NoticeAdminPage::OpenNewNotice() { openNoticeEditor(1); }

void NoticeAdminPage::ModifyNotice() { openNoticeEditor(2); }

void NoticeAdminPage::openNoticeEditor(int mode)
{
    m_noticeEditorMode = mode;
    // The number is passed at opening; WA_DeleteOnClose frees the editor when it closes.
    auto* editor = new NoticeEditor(mode, m_selectedNoticeNumber, this);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setModal(true);
    // Only a stored new notice refills the list; a change made in mode 2 does not.
    connect(editor, &NoticeEditor::NoticePublished, this, &NoticeAdminPage::FillNoticeAdminList);
    editor->show();
}

void NoticeAdminPage::DeleteNotice()
{
    // The notice deleted is the one the question names: the list's current
    // item. After a refill nothing is current, and nothing is asked.
    const QListWidgetItem* item = ui->通知管理_列表框2->currentItem();
    if (!item)
        return;
    const QString text = item->text();
    if (!Dialogs::Confirm(QStringLiteral("是否要删除‘") + text + QStringLiteral("’吗？")))
        return;
    // A failed delete leaves the list and the shown text as they were.
    if (!DeleteNoticeRow(NoticeNumberOf(text)))
        return;
    FillNoticeAdminList();
    ui->编辑框2->clear();
}
