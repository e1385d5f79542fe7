/*
 * Edits one notice in a dialog, either a new one (mode 1) or a change to the notice whose number
 * was given at construction (mode 2). The constructor fills the caption, button and boxes for the
 * mode. 按钮1 requires all three boxes to be non-empty and their texts to be accepted, then stores
 * the notice. Only a stored new notice emits NoticePublished, and the dialog stays open after each
 * store.
 */
#include "session/notice_editor.h"

#include "ui_notice_editor.h"

#include "common/db/db.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "common/ui/typed_boxes.h"
#include "session/notices.h"

#include <QDateTime>

NoticeEditor::NoticeEditor(int mode, const QString& selectedNumber, QWidget* parent)
    : QDialog(parent), ui(new Ui::NoticeEditor), m_mode(mode), m_selectedNumber(selectedNumber)
{
    ui->setupUi(this);
    // Enter in the title or date box must not publish half a notice.
    for (QPushButton* b : {ui->按钮1, ui->按钮2, ui->按钮3})
        b->setAutoDefault(false);
    connect(ui->按钮1, &QPushButton::clicked, this, &NoticeEditor::PublishNotice);
    connect(ui->按钮2, &QPushButton::clicked, this, &NoticeEditor::ClearNoticeEditor);
    connect(ui->按钮3, &QPushButton::clicked, this, &NoticeEditor::CloseNoticeEditor);
    LoadNoticeEditor();
}

NoticeEditor::~NoticeEditor() { delete ui; }

void NoticeEditor::LoadNoticeEditor()
{
    if (m_mode == 1) {
        setWindowTitle(QStringLiteral("发布新通知"));
        ui->按钮1->setText(QStringLiteral("发布"));
        // The date box starts with the current local time, in the form DbDateText gives it.
        ui->编辑框3->setText(DbDateText(QDateTime::currentDateTime(), 10));
    } else if (m_mode == 2) {
        // A notice that cannot be read (none chosen, or deleted meanwhile)
        // leaves the boxes empty; the change then finds nothing to change.
        NoticeText notice;
        // If the read fails, the boxes stay empty but the caption and button still switch to
        // change mode.
        if (ReadNotice(m_selectedNumber, &notice)) {
            ui->编辑框1->setText(notice.title);
            ui->编辑框2->setPlainText(notice.body);
            ui->编辑框3->setText(notice.date);
        }
        setWindowTitle(QStringLiteral("修改通知"));
        ui->按钮1->setText(QStringLiteral("修改"));
    }
}

void NoticeEditor::PublishNotice()
{
    NoticeText notice;
    notice.title = ui->编辑框1->text();
    notice.body = ui->编辑框2->toPlainText();
    notice.date = ui->编辑框3->text();
    // Only a wholly empty box is refused; a box holding only blanks passes.
    if (notice.title.isEmpty() || notice.body.isEmpty() || notice.date.isEmpty()) {
        Dialogs::Message(QStringLiteral("请将各项填写完整！"), Dialogs::Icon::Warning);
        return;
    }
    if (!TypedTextsAccepted(NoticeTypedTexts(notice)))
        return;
    if (m_mode == 1) {
        // Created before the write and read only after it, by FateKnownMessage when the notice was
        // not stored.
        const DbWriteFate fate;
        const NoticePublishResult result = PublishNewNotice(notice);
        // When no number was obtained, nothing is reported here.
        if (!result.numbered)
            return;
        if (result.stored) {
            Dialogs::Message(QStringLiteral("发布成功！"), Dialogs::Icon::Information);
            emit NoticePublished();
        } else {
            FateKnownMessage(fate, QStringLiteral("发布失败！"), Dialogs::Icon::Warning);
        }
    } else if (m_mode == 2) {
        switch (ModifyNoticeRow(m_selectedNumber, notice)) {
        case NoticeChange::Changed:
            Dialogs::Message(QStringLiteral("修改通知成功!"), Dialogs::Icon::Information);
            break;
        case NoticeChange::NotFound:
            Dialogs::Message(QStringLiteral("要修改的通知不存在，未修改！"), Dialogs::Icon::Warning);
            break;
        // A failed change shows no message from this dialog.
        case NoticeChange::Failed:
            break;
        }
    }
}

void NoticeEditor::ClearNoticeEditor()
{
    ui->编辑框1->clear();
    ui->编辑框2->clear();
    ui->编辑框3->clear();
}

void NoticeEditor::CloseNoticeEditor() { close(); }
