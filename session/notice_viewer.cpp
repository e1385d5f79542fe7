/*
 * Shows one login notice in a dialog. ReadLoginNotice must fill the shared ViewedNotice fields
 * before a viewer is built. The constructor lays out the title, the content and the date, and the
 * destructor clears these fields.
 */
#include "session/notice_viewer.h"

#include "ui_notice_viewer.h"

#include "common/db/gbk_text.h"
#include "common/db/session.h"
#include "session/notices.h"

NoticeViewer::NoticeViewer(QWidget* parent) : QDialog(parent), ui(new Ui::NoticeViewer)
{
    ui->setupUi(this);
    LoadNoticeViewer();
}

NoticeViewer::~NoticeViewer()
{
    ReleaseNoticeViewer();
    delete ui;
}

void NoticeViewer::LoadNoticeViewer()
{
    setWindowTitle(ViewedNoticeTitle);
    // The viewer's line is a fixed 72 characters wide, the date 60 blanks in.
    const int lead = (72 - GbkByteLength(ViewedNoticeTitle)) / 2;
    ui->编辑框1->setPlainText(QString(qMax(0, lead), QLatin1Char(' ')) + ViewedNoticeTitle
                             + QLatin1Char('\n') + ViewedNoticeContent + QLatin1Char('\n')
                             + QString(60, QLatin1Char(' ')) + ViewedNoticeDate);
}

void NoticeViewer::ResizeNoticeViewer()
{
    // Keeps the text box 3 pixels in from the dialog's top-left corner as the dialog is resized.
    ui->编辑框1->setGeometry(3, 3, width() - 15, height() - 30);
}

void NoticeViewer::ReleaseNoticeViewer()
{
    ViewedNoticeTitle.clear();
    ViewedNoticeContent.clear();
    ViewedNoticeDate.clear();
}

void NoticeViewer::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    ResizeNoticeViewer();
}

bool NoticeViewer::ReadLoginNotice(int position)
{
    NoticeText notice;
    // On failure the fields keep whatever they held before, and the caller opens no viewer.
    if (!ReadNoticeAtPosition(position, &notice))
        return false;
    ViewedNoticeTitle = notice.title;
    ViewedNoticeContent = notice.body;
    ViewedNoticeDate = notice.date;
    return true;
}
