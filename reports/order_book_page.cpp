/*
 * Drives the order book sub-page. It lists notices, enabled categories and the units registered at
 * the session's designated unit, and appends text at the end of 编辑框3. Choosing a category refills
 * the unit list. Choosing a unit records either 全部 or one account. StartOrderBookAthleteList
 * copies those choices, together with the session's designated unit, into an OrderBookJob that
 * runs through m_listJob; the finished text is appended in one piece. Notices are read and
 * appended straight away on the session connection.
 */
#include "reports/order_book_page.h"

#include "ui_order_book_page.h"

#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "reports/order_book_queries.h"

#include <QSignalBlocker>
#include <QTextCursor>
#include <memory>

namespace {
void fillList(QTreeWidget* list, const QList<OrderBookListRow>& rows)
{
    for (const OrderBookListRow& row : rows)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{row.code, row.name}));
}
}

OrderBookPage::OrderBookPage(QWidget* parent) : QWidget(parent), ui(new Ui::OrderBookPage)
{
    ui->setupUi(this);
    ui->通知_超级列表框1->setColumnWidth(0, 50);
    ui->通知_超级列表框1->setColumnWidth(1, 300);
    ui->模型类别_秩序册超级列表框1->setColumnWidth(0, 55);
    ui->模型类别_秩序册超级列表框1->setColumnWidth(1, 200);
    ui->学校_超级列表框2->setColumnWidth(0, 300);
    // The unit's account rides along in a column the user does not see.
    ui->学校_超级列表框2->setColumnHidden(1, true);

    connect(ui->秩序册通知添加_按钮6, &QPushButton::clicked, this, &OrderBookPage::AppendOrderBookNotices);
    connect(ui->模型类别_秩序册超级列表框1, &QTreeWidget::currentItemChanged, this,
            &OrderBookPage::OrderBookCategorySelected);
    connect(ui->学校_超级列表框2, &QTreeWidget::currentItemChanged, this,
            &OrderBookPage::OrderBookUnitSelected);
    connect(ui->秩序册名单添加_按钮7, &QPushButton::clicked, this,
            &OrderBookPage::StartOrderBookAthleteList);
    connect(ui->按钮16, &QPushButton::clicked, this, &OrderBookPage::ClearOrderBookText);
}

OrderBookPage::~OrderBookPage()
{
    // A list still being built finishes before the page goes away; its text
    // then has nowhere to go.
    m_listJob.WaitWithoutDone();
    delete ui;
}

void OrderBookPage::InitOrderBookPage()
{
    {
        // Signals are blocked so the selection handlers do not run while the lists empty. The
        // stored category and unit choices keep their last values.
        const QSignalBlocker b1(ui->模型类别_秩序册超级列表框1);
        const QSignalBlocker b2(ui->学校_超级列表框2);
        ui->通知_超级列表框1->clear();
        ui->模型类别_秩序册超级列表框1->clear();
        ui->学校_超级列表框2->clear();
    }
    ui->编辑框3->clear();
    // 全部 is placed first, at row 0; AppendOrderBookNotices recognises it by that index, not by its
    // text.
    ui->通知_超级列表框1->addTopLevelItem(
        new QTreeWidgetItem(QStringList{QStringLiteral("0"), QStringLiteral("全部")}));
    fillList(ui->通知_超级列表框1, OrderBookNoticeRows(Session::DbConnection));
    fillList(ui->模型类别_秩序册超级列表框1, OrderBookCategoryRows(Session::DbConnection));
}

void OrderBookPage::AppendOrderBookNotices()
{
    QTreeWidget* list = ui->通知_超级列表框1;
    QTreeWidgetItem* item = list->currentItem();
    if (!item)
        return;
    // Example: row 0 gives an empty number, and OrderBookNotices then reads every notice; any
    // other row passes its column-0 number.
    const QString number = list->indexOfTopLevelItem(item) == 0 ? QString() : item->text(0);
    appendText(OrderBookNoticesText(OrderBookNotices(Session::DbConnection, number)));
}

void OrderBookPage::OrderBookCategorySelected()
{
    const QTreeWidgetItem* item = ui->模型类别_秩序册超级列表框1->currentItem();
    if (!item)
        return;
    m_categoryCode = item->text(0);
    QTreeWidget* units = ui->学校_超级列表框2;
    {
        // A new category asks for a new unit choice.
        const QSignalBlocker block(units);
        units->clear();
    }
    // 全部 goes into the visible column with "0" in the hidden account column. OrderBookUnitSelected
    // tests index 0, so that "0" is never used as an account.
    units->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("全部"), QStringLiteral("0")}));
    // Lists only the registrations made at the session's designated unit for the chosen category.
    fillList(units, OrderBookUnitRows(Session::DbConnection, Session::CurrentDesignatedUnit, m_categoryCode));
}

void OrderBookPage::OrderBookUnitSelected()
{
    QTreeWidget* units = ui->学校_超级列表框2;
    QTreeWidgetItem* item = units->currentItem();
    if (!item)
        return;
    // After a category change the cleared list has no current item, so no athlete list can start
    // until a unit is picked again, even though these fields still hold the earlier choice.
    m_allUnits = units->indexOfTopLevelItem(item) == 0;
    m_unitAccount = m_allUnits ? QString() : item->text(1);
}

void OrderBookPage::StartOrderBookAthleteList()
{
    if (!ui->模型类别_秩序册超级列表框1->currentItem() || !ui->学校_超级列表框2->currentItem()) {
        Dialogs::Message(QStringLiteral("请选择生成条件！"), Dialogs::Icon::Warning);
        return;
    }
    // A second start is ignored while a list is being built; the button is disabled as well.
    if (m_listJob.Busy())
        return;

    // Everything the list is made of is taken now: choices made while it is
    // being built do not change it.
    OrderBookJob job;
    job.categoryCode = m_categoryCode;
    job.allUnits = m_allUnits;
    job.unitAccount = m_unitAccount;
    job.designatedUnit = Session::CurrentDesignatedUnit;

    // The string is owned jointly by both lambdas, so it stays alive until the completion step has
    // read what the worker wrote.
    auto text = std::make_shared<QString>();
    // The button is disabled only when the job actually started; athleteListFinished enables it
    // again.
    if (m_listJob.Start([job, text](JobContext& worker) { *text = BuildOrderBookAthleteList(worker.Db(), job); },
                        [this, text] { athleteListFinished(*text); }))
        ui->秩序册名单添加_按钮7->setEnabled(false);
}

void OrderBookPage::athleteListFinished(const QString& text)
{
    appendText(text);
    ui->秩序册名单添加_按钮7->setEnabled(true);
    emit OrderBookAthleteListAdded();
}

void OrderBookPage::ClearOrderBookText() { ui->编辑框3->clear(); }

void OrderBookPage::appendText(const QString& text)
{
    // Always at the end, wherever the user's caret stands.
    QTextCursor end(ui->编辑框3->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}
