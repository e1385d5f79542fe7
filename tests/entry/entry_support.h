#pragma once
// A small association for the entry dialog's tests: three categories, the
// events of the aviation category under several group masks, two units of
// group 32, two fee standards. And an opener page (athlete grid with its
// event columns, count box) such as the registration page hands over.

#include "common/db/session.h"
#include "registration/athlete_entry_dialog.h"
#include "registration/entry_context.h"
#include "registration/entry_opener_grid.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QDate>
#include <QFont>
#include <QTest>

namespace EntryTest {

// A control of a window by its name.
template <class T> T* Child(const QWidget& window, const char* name)
{
    T* w = window.findChild<T*>(QString::fromUtf8(name));
    if (!w)
        qWarning("no control %s", name);
    return w;
}

// C1 aviation, members only, at most 2 counted events, year 2024;
// C2 naval, not membership-based; C3 cars, hyz empty, year 2025.
inline QString BaseSql()
{
    return QStringLiteral(
        "INSERT INTO wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz) VALUES "
        " ('C1','航空模型','Y','2024-01-01','2024-12-31',2,'Y'),"
        " ('C2','航海模型','Y','2024-01-01','2024-12-31',5,'N'),"
        " ('C3','车辆模型','Y','2025-01-01','2025-12-31',5,'');"
        "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmpl,plqz,plqzts,tzbz,tzqz,tzqzts,xmdyzb,ljxzxm) VALUES "
        " ('C1','航空模型','A1','固定翼','Y','Y','频率','N','','',32,'Y'),"
        " ('C1','航空模型','A2','直升机','N','','','Y','Y','同组人',96,'Y'),"
        " ('C1','航空模型','A3','滑翔机','Y','','','Y','','',32,'Y'),"
        " ('C1','航空模型','A4','遥控车','','','','','','',33,'Y'),"
        " ('C1','航空模型','A5','展示赛','','','','','','',64,'Y'),"
        " ('C1','航空模型','B1','趣味赛','','','','','','',32,'N'),"
        " ('C1','航空模型','X9','特别赛','','','','','','',512,'Y'),"
        " ('C2','航海模型','H1','帆船','','','','','','',32,'Y'),"
        " ('C2','航海模型','H2','潜艇','','','','','','',32,'Y'),"
        " ('C3','车辆模型','R1','赛车','','','','','','',32,'Y');"
        "INSERT INTO wlh_bmxxb (yhm,mxlb,xx,zb) VALUES ('u1','C1','一中',32),('u2','C1','二中',32),"
        " ('u1','C2','一中',32),('u1','C3','一中',32),('u2','C2','二中',32);"
        "INSERT INTO wlh_hysfbz (hyxz,hylx,hfbz,bztj) VALUES "
        " ('个人会员','学生会员',50,'/13/14/15/'),('个人会员','成人会员',80,'/16/17/18/');");
}

// Back to the base data between cases, with an athlete limit per unit and
// category (read at login) that the fixture's teams stay below.
inline bool Reset()
{
    Session::MaxEntriesPerCategory = 100;
    return TestDb::RunScript(QStringLiteral(
        "DELETE FROM wlh_xsbm; DELETE FROM wlh_cjb; DELETE FROM wlh_hyb; DELETE FROM wlh_hyjf; DELETE FROM wlh_lbqttj;"
        "DELETE FROM wlh_mxlb; DELETE FROM wlh_mxxm; DELETE FROM wlh_bmxxb; DELETE FROM wlh_hysfbz;")
        + BaseSql());
}

// An 18-character identity-card number of someone `age` years old now.
inline QString MemberNumberAged(int age, const QString& tail = QStringLiteral("01011234"))
{
    return QStringLiteral("110101") + QString::number(QDate::currentDate().year() - age) + tail;
}

struct EventColumn {
    QString code;
    bool remark;
    bool sameGroup;
};

// The opener page: its athlete grid (序号 ... 组别, then the event columns)
// and count box, and the context pointing at them.
struct Opener {
    QTableWidget grid;
    QLineEdit count;
    EntryDialogContext ctx;

    Opener(int mode, const QString& category, const QList<EventColumn>& events,
           const QString& account = QStringLiteral("u1"))
    {
        QStringList heads{QStringLiteral("序号"), QStringLiteral("参赛证号"), QStringLiteral("姓名"),
                          QStringLiteral("性别"), QStringLiteral("单位"), QStringLiteral("组别")};
        for (const EventColumn& e : events) {
            ctx.Maps.EventCodes << e.code;
            ctx.Maps.EventColumns << int(heads.size());
            ctx.Maps.RemarkFlags << (e.remark ? "Y" : "N");
            ctx.Maps.SameGroupFlags << (e.sameGroup ? "Y" : "N");
            heads << e.code;
            if (e.remark)
                heads << QStringLiteral("备注");
            if (e.sameGroup)
                heads << QStringLiteral("同组");
        }
        grid.setColumnCount(int(heads.size()));
        grid.setHorizontalHeaderLabels(heads);
        ctx.EntryDialogMode = mode;
        ctx.SelectedCategoryCode = category;
        ctx.SelectedCategoryName = TestDb::Scalar("select lbmc from wlh_mxlb where lbdm='" + category + "'");
        ctx.TeamGroupCode = 32;
        ctx.CurrentUnitName = TestDb::Scalar("select xx from wlh_bmxxb where yhm='" + account
                                             + "' and mxlb='" + category + "'");
        ctx.CategoryMembersOnly = TestDb::Scalar("select hyz from wlh_mxlb where lbdm='" + category + "'");
        ctx.CategoryMaxEvents = TestDb::Scalar("select zdxzxm from wlh_mxlb where lbdm='" + category + "'").toInt();
        ctx.EntryAccount = account;
    }

    // The dialog is opened on `row` (modify modes): its number is handed over.
    void Choose(int row)
    {
        ctx.GridRow = row;
        ctx.AthleteNumber = Cell(row, 1);
    }
    // The opener shows each save the dialog reports on its grid and count
    // box, as the pages do.
    void Follow(AthleteEntryDialog& d)
    {
        QObject::connect(&d, &AthleteEntryDialog::AthleteSaved, &d, [this](const SavedAthlete& saved) {
            ApplySavedAthlete(&grid, &count, ctx.Maps, saved);
        });
    }

    // A row as the registration list shows an athlete (number in column 1).
    int AddAthleteRow(const QString& number, const QString& name)
    {
        const int row = grid.rowCount();
        grid.insertRow(row);
        grid.setItem(row, 1, new QTableWidgetItem(number));
        grid.setItem(row, 2, new QTableWidgetItem(name));
        return row;
    }

    QString Cell(int row, int column) const
    {
        const QTableWidgetItem* item = grid.item(row, column);
        return item ? item->text() : QString();
    }
    // The row's cells from column 6 on, joined by "|".
    QString EventCells(int row) const
    {
        QStringList out;
        for (int c = 6; c < grid.columnCount(); ++c)
            out << Cell(row, c);
        return out.join(QLatin1Char('|'));
    }
};

// The aviation category's columns for a group-32 team: A1 with 备注, A2 with
// 同组, A3 with both, B1 plain (columns 6 to 13).
inline QList<EventColumn> AviationColumns()
{
    return {{"A1", true, false}, {"A2", false, true}, {"A3", true, true}, {"B1", false, false}};
}

inline int EventRow(AthleteEntryDialog& d, const QString& code)
{
    QTableWidget* g = Child<QTableWidget>(d, "高级表格1");
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0) && g->item(r, 0)->text() == code)
            return r;
    return -1;
}

// Ticks (or unticks) an event and types its remark and same-group value, as
// the user would in the grid.
inline void SetEvent(AthleteEntryDialog& d, const QString& code, bool ticked,
                     const QString& remark = QString(), const QString& sameGroup = QString())
{
    const int r = EventRow(d, code);
    QVERIFY2(r >= 0, qPrintable(code));
    QTableWidget* g = Child<QTableWidget>(d, "高级表格1");
    if (g->item(r, 2)->text() != remark)
        g->item(r, 2)->setText(remark);
    if (g->item(r, 3)->text() != sameGroup)
        g->item(r, 3)->setText(sameGroup);
    g->item(r, 4)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

inline void Type(AthleteEntryDialog& d, const QString& number, const QString& name,
                 const QString& member = QString(), const QString& coach = QString())
{
    Child<QLineEdit>(d, "参赛者号_编辑框1")->setText(number);
    Child<QLineEdit>(d, "姓名_编辑框2")->setText(name);
    Child<QLineEdit>(d, "会员编号_编辑框1")->setText(member);
    Child<QLineEdit>(d, "辅导员_编辑框3")->setText(coach);
}

// Stored entries of an athlete: "mxxm|xsxm|xb|hyh|xmpl|tzbz|fdy|user3" by event.
inline QStringList StoredEntries(const QString& account, const QString& category, const QString& number)
{
    return TestDb::Rows("select mxxm,xsxm,xb,hyh,xmpl,tzbz,fdy,user3 from wlh_xsbm where yhm='" + account
                        + "' and lbdm='" + category + "' and sfzh='" + number + "' order by mxxm");
}

inline void UseChineseFont() { QApplication::setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 9)); }

}
