#pragma once
// Sub-page 打印秩序册 of the report printing page: the order book text that a
// designated unit assembles from notices and the athlete lists of its
// competitions' units, to be copied into a word processor.
//
// The report printing page calls InitOrderBookPage each time the sub-page
// becomes current. The page reads the session connection and the user's
// designated unit (Session::CurrentDesignatedUnit); nothing else from outside.

#include "common/export/job_slot.h"

#include <QString>
#include <QWidget>

namespace Ui { class OrderBookPage; }

class OrderBookPage : public QWidget {
    Q_OBJECT
public:
    explicit OrderBookPage(QWidget* parent = nullptr);
    // Waits for a running athlete list before the page goes.
    ~OrderBookPage() override;

    // Loader: empties the lists and the text, lists the notices (全部 first)
    // and the enabled categories.
    void InitOrderBookPage();
    // 秩序册通知添加_按钮6: appends the chosen notice, or all of them.
    void AppendOrderBookNotices();
    // Category chosen: lists the category's registrations at the designated unit.
    void OrderBookCategorySelected();
    // Unit chosen: one unit's registration, or 全部.
    void OrderBookUnitSelected();
    // 秩序册名单添加_按钮7: takes the choices and starts the athlete list on a
    // worker thread; the text is appended when it is done.
    void StartOrderBookAthleteList();
    // 按钮16: empties the text.
    void ClearOrderBookText();

    bool OrderBookJobRunning() const { return m_listJob.Busy(); }

signals:
    // An athlete list was appended to the text.
    void OrderBookAthleteListAdded();

private:
    void appendText(const QString& text);
    void athleteListFinished(const QString& text);

    Ui::OrderBookPage* ui;
    QString m_categoryCode;    // the chosen category
    bool m_allUnits = true;    // 全部 chosen in the unit list
    QString m_unitAccount;     // else the chosen unit's account
    // Builds the athlete lists away from the user-interface thread, on a
    // connection of its own, and hands the whole text back at once, so that
    // nothing the user appends meanwhile lands inside it.
    JobSlot m_listJob;
};
