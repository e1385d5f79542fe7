/*
 * Shows the notice page: the notice list and the text of the current notice in 通知_编辑框1, refreshed
 * on each row change. Entering the page refills the list with a fresh query, while the main window
 * passes in items it has already read and then calls ShowFirstNotice.
 */
#include "session/notice_page.h"

#include "ui_notice_page.h"

#include "session/notice_lists.h"

#include <QSignalBlocker>

NoticePage::NoticePage(QWidget* parent) : Page(parent), ui(new Ui::NoticePage)
{
    ui->setupUi(this);
    connect(ui->通知_列表框1, &QListWidget::currentRowChanged, this, &NoticePage::ShowNotice);
}

NoticePage::~NoticePage() { delete ui; }

void NoticePage::Enter() { FillNoticeList(); }

void NoticePage::FillNoticeList() { FillNoticeListBox(ui->通知_列表框1); }

void NoticePage::FillNoticeList(const QStringList& texts) { FillNoticeListBox(ui->通知_列表框1, texts); }

void NoticePage::ShowNotice()
{
    QListWidgetItem* item = ui->通知_列表框1->currentItem();
    ShowNoticeIn(ui->通知_编辑框1, item ? item->text() : QString());
}

void NoticePage::ShowFirstNotice()
{
    {
        // Shown once, below, rather than also through the selection handler.
        const QSignalBlocker block(ui->通知_列表框1);
        // On an empty list this selects nothing, and ShowNotice then shows nothing.
        ui->通知_列表框1->setCurrentRow(0);
    }
    ShowNotice();
}
