/*
 * Shows the rows that ReadReviewStatus reads on the session connection as a four-column list of
 * row number, unit, review flag and application date. The list is filled when the window is
 * created.
 */
#include "session/review_status_window.h"
#include "common/db/session.h"

#include "ui_review_status_window.h"

#include "common/db/db.h"
#include "session/account_queries.h"

ReviewStatusWindow::ReviewStatusWindow(QWidget* parent)
    : QDialog(parent), ui(new Ui::ReviewStatusWindow)
{
    ui->setupUi(this);
    // Column widths in pixels, in column order: number, unit, review flag, date.
    const int widths[] = {50, 260, 80, 100};
    for (int c = 0; c < 4; ++c)
        ui->超级列表框1->setColumnWidth(c, widths[c]);
    LoadReviewStatus();
}

ReviewStatusWindow::~ReviewStatusWindow() { delete ui; }

void ReviewStatusWindow::LoadReviewStatus()
{
    // Clearing first keeps a repeated call from adding a second copy of the rows.
    ui->超级列表框1->clear();
    const QList<AccountRecord> rows = ReadReviewStatus(Session::DbConnection);
    QList<QTreeWidgetItem*> items;
    for (int i = 0; i < rows.size(); ++i) {
        const AccountRecord& a = rows[i];
        // Rows are numbered from 1 in the order the query returned them, so the third record shows
        // 3.
        items << new QTreeWidgetItem(QStringList{QString::number(i + 1), a.Unit, a.Reviewed,
                                                 DbDateText(a.AppliedAt, 10)});
    }
    ui->超级列表框1->addTopLevelItems(items);
}
