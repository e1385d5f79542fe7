#include "bench/step.h"

#include "bench/bench_util.h"
#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "registration/athlete_list_panel.h"
#include "registration/athlete_entry_dialog.h"
#include "registration/registration_page.h"
#include "registration/team_counts.h"

#include <memory>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

// The athlete the save step adds (and its prepare removes again).
const QString kNewAthlete = QStringLiteral("C01BENCH0001");
// The athlete of the save that makes a member, with a member number no
// member holds yet (born 2015: 12 in 2027, an age the fee standard covers).
const QString kNewMemberAthlete = QStringLiteral("C01BENCH0002");
const QString kNewMember = QStringLiteral("330199201501019991");

// The number the renumbering modify gives the added athlete (and its check
// takes back).
const QString kRenumbered = QStringLiteral("C01BENCH0009");
const QString kBenchName = QStringLiteral("测试运动员");
// The coach the modify steps type: a member's name is his member row's and
// stays as it is.
const QString kChangedCoach = QStringLiteral("测试辅导员");

struct RegistrationBench {
    ProvinceFacts f;
    RegistrationPage page;
    std::unique_ptr<AthleteEntryDialog> dialog;

    QTreeWidget* categories() const { return page.findChild<QTreeWidget*>(QStringLiteral("模型类别_超级列表框2")); }
    QTableWidget* grid() const { return page.findChild<QTableWidget*>(QStringLiteral("高级表格1")); }

    // The unit logs in and opens 参赛报名: the list of categories.
    bool enter()
    {
        Session::CurrentUserName = f.unitWith60;
        Session::MaxEntriesPerCategory = 100;   // the login reads it from wlh_qxsz
        page.Enter();
        SettleWindows();
        return categories()->topLevelItemCount() == f.categories && !categories()->currentItem();
    }
    // It clicks the big category: its facts and events, the team record,
    // the designated units, the grid's headings and the first page of 20 of
    // its 60 athletes (61 after the athlete save step).
    bool category()
    {
        if (!ChooseListEntry(categories(), f.bigCategory))
            return false;
        SettleWindows();
        return page.RecordState() == 2 && grid()->rowCount() == 21 && page.Athletes().PageCount() >= 3
               && grid()->item(1, 1) && !grid()->item(1, 1)->text().isEmpty();
    }
    // 下一页: athletes 21 to 40.
    bool nextPage()
    {
        page.RegistrationNextPage();
        SettleWindows();
        return page.Athletes().PageNumber() == 2 && grid()->rowCount() == 21
               && grid()->item(1, 0)->text() == QStringLiteral("21");
    }

    // 添加 clicked: the team's head count checked and the entry dialog
    // opened with the events offered to the team's group.
    bool addClicked()
    {
        // The login reads the registration window from wlh_qxsz.
        Session::RegistrationOpenTime = Session::ServerNow.addDays(-1);
        Session::RegistrationCloseTime = Session::ServerNow.addDays(1);
        int offered = -1;
        AthleteListPanel::EntryDialogHook = [&offered](AthleteEntryDialog* d) {
            d->show();
            SettleWindows();
            offered = d->findChild<QTableWidget*>(QStringLiteral("高级表格1"))->rowCount();
        };
        page.RegistrationAddAthlete();
        AthleteListPanel::EntryDialogHook = nullptr;
        // C01's events are open to the team's group.
        return offered > 0;
    }

    // 添加 opens the dialog; the user types a number, the member's name and
    // sex and his member number and ticks three events.
    void openDialog(const QString& number, const QString& member, const QString& name = kBenchName,
                    const QString& sex = QStringLiteral("男"))
    {
        SetUpSql(DbStatement("delete from wlh_xsbm where sfzh=? and lbdm=?").text(number).text(f.bigCategory));
        enter();
        category();
        dialog = std::make_unique<AthleteEntryDialog>(page.Athletes().DialogContext(1));
        dialog->findChild<QLineEdit*>(QStringLiteral("参赛者号_编辑框1"))->setText(number);
        dialog->findChild<QLineEdit*>(QStringLiteral("姓名_编辑框2"))->setText(name);
        dialog->findChild<QRadioButton*>(sex == QStringLiteral("女") ? QStringLiteral("单选框2") : QStringLiteral("单选框1"))
            ->setChecked(true);
        // The category registers by member number.
        dialog->findChild<QLineEdit*>(QStringLiteral("会员编号_编辑框1"))->setText(member);
        QTableWidget* events = dialog->findChild<QTableWidget*>(QStringLiteral("高级表格1"));
        // Events 2 to 4: the big event keeps its 2,000 entries.
        for (int row = 1; row <= 3 && row < events->rowCount(); ++row)
            events->item(row, 4)->setCheckState(Qt::Checked);
        dialog->show();
        SettleWindows();
    }

    bool save(Dialogs::ScriptedResponder* answers, const QString& done = QStringLiteral("报名成功"))
    {
        if (!dialog)
            return false;
        answers->clear();
        dialog->SaveAthleteEntry();
        SettleWindows();
        return answers->lastMessage() == done;
    }

    // The athlete the save step added: its list row selected on the last
    // page of the list (it took the highest sequence number) and 修改's
    // dialog opened on it, its three events ticked as stored. The coach is
    // changed; with `renumber` the number too and the last event unticked.
    bool openModifyDialog(bool renumber)
    {
        dialog.reset();
        droppedEvent.clear();
        enter();
        category();
        while (page.Athletes().PageNumber() < page.Athletes().PageCount())
            page.RegistrationNextPage();
        int row = -1;
        for (int r = 1; r < grid()->rowCount(); ++r)
            if (grid()->item(r, 1) && grid()->item(r, 1)->text() == kNewAthlete)
                row = r;
        if (row < 0)
            return false;
        grid()->setCurrentCell(row, 1);
        dialog = std::make_unique<AthleteEntryDialog>(page.Athletes().DialogContext(2));
        dialog->findChild<QLineEdit*>(QStringLiteral("辅导员_编辑框3"))->setText(kChangedCoach);
        if (renumber) {
            dialog->findChild<QLineEdit*>(QStringLiteral("参赛者号_编辑框1"))->setText(kRenumbered);
            QTableWidget* events = dialog->findChild<QTableWidget*>(QStringLiteral("高级表格1"));
            for (int r = events->rowCount() - 1; r >= 0; --r)
                if (events->item(r, 4) && events->item(r, 4)->checkState() == Qt::Checked) {
                    droppedEvent = events->item(r, 0)->text();
                    events->item(r, 4)->setCheckState(Qt::Unchecked);
                    break;
                }
        }
        dialog->show();
        SettleWindows();
        return true;
    }
    QString droppedEvent;   // the event the renumbering modify unticks

    // The modify as the server holds it: the new coach on every row, under
    // the new number without the dropped event when renumbered. Then the
    // athlete is put back as the add step stored it (number, no coach, three
    // events), so that each run and the later steps find it so.
    bool modified(bool renumber)
    {
        const QString number = renumber ? kRenumbered : kNewAthlete;
        const QString rows = SetUpValue(DbStatement("select concat(count(*),'|',min(fdy),'|',max(fdy),'|',"
                                                    "sum(mxxm=?)) from wlh_xsbm where sfzh=? and lbdm=?")
                                            .text(droppedEvent)
                                            .text(number)
                                            .text(f.bigCategory));
        const bool held = rows == QStringLiteral("%1|%2|%2|0").arg(renumber ? 2 : 3).arg(kChangedCoach)
                          && SetUpValue(DbStatement("select count(*) from wlh_xsbm where sfzh=? and lbdm=?")
                                            .text(renumber ? kNewAthlete : kRenumbered)
                                            .text(f.bigCategory))
                                 == QStringLiteral("0");
        if (renumber) {
            SetUpSql(DbStatement("insert into wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy,user3) "
                                 "select yhm,xsxm,xb,sfzh,hyh,zb,lbdm,?,'','',fdy,user3 from wlh_xsbm "
                                 "where sfzh=? and lbdm=? limit 1")
                         .text(droppedEvent)
                         .text(kRenumbered)
                         .text(f.bigCategory));
            SetUpSql(DbStatement("update wlh_xsbm set sfzh=? where sfzh=? and lbdm=?")
                         .text(kNewAthlete)
                         .text(kRenumbered)
                         .text(f.bigCategory));
        }
        SetUpSql(DbStatement("update wlh_xsbm set fdy=? where sfzh=? and lbdm=?")
                     .text(QString())
                     .text(kNewAthlete)
                     .text(f.bigCategory));
        SetUpSql(TeamCountsUpdate(f.unitWith60, f.bigCategory));
        return held;
    }

    static bool saved(const QString& number)
    {
        return SetUpValue(DbStatement("select count(*) from wlh_xsbm where sfzh=?").text(number))
               == QStringLiteral("3");
    }

    // A member no member holds yet: the save makes its member row and the
    // dues row of the category's year.
    void openDialogForNewMember()
    {
        SetUpSql(DbStatement("delete from wlh_hyjf where hyh=?").text(kNewMember));
        SetUpSql(DbStatement("delete from wlh_hyb where hyh=?").text(kNewMember));
        openDialog(kNewMemberAthlete, kNewMember);
    }
    // Checked, then taken out again (athlete, member, dues row, the team's
    // counts): the later steps count the province's own members.
    bool memberMade() const
    {
        const bool made =
            saved(kNewMemberAthlete)
            && SetUpValue(DbStatement("select concat(user3,'|',xm) from wlh_hyb where hyh=?").text(kNewMember))
                   == f.unitWith60 + QLatin1Char('|') + kBenchName
            && SetUpValue(DbStatement("select count(*) from wlh_hyjf where hyh=? and jfnd=2027 and jfbz>0")
                              .text(kNewMember))
                   == QStringLiteral("1");
        SetUpSql(DbStatement("delete from wlh_xsbm where sfzh=? and lbdm=?").text(kNewMemberAthlete).text(f.bigCategory));
        SetUpSql(DbStatement("delete from wlh_hyjf where hyh=?").text(kNewMember));
        SetUpSql(DbStatement("delete from wlh_hyb where hyh=?").text(kNewMember));
        SetUpSql(TeamCountsUpdate(f.unitWith60, f.bigCategory));
        return made;
    }
};

}

QList<Step> RegistrationSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers)
{
    auto b = std::make_shared<RegistrationBench>();
    b->f = f;
    ShowAsWindow(&b->page);
    QList<Step> steps;
    steps << ActionStep("registration page entered", nullptr, [b] { return b->enter(); });
    steps << ActionStep("registration category C01 chosen, 60 athletes", [b] { b->enter(); },
                        [b] { return b->category(); });
    steps << ActionStep("registration next page of athletes", [b] { b->enter(); b->category(); },
                        [b] { return b->nextPage(); });
    steps << ActionStep("registration 添加 clicked, entry dialog opened", [b] { b->enter(); b->category(); },
                        [b] { return b->addClicked(); });
    // A member of the unit with its dues row: the save has no member or
    // dues row to add.
    steps << ActionStep("athlete save, 3 events and a restriction",
                        [b] { b->openDialog(kNewAthlete, b->f.freeMember, b->f.freeMemberName, b->f.freeMemberSex); },
                        [b, answers] { return b->save(answers); }, [] { return RegistrationBench::saved(kNewAthlete); });
    steps << ActionStep("athlete save that creates a member and dues row", [b] { b->openDialogForNewMember(); },
                        [b, answers] { return b->save(answers); }, [b] { return b->memberMade(); });
    // 修改 of the athlete the save step added (the step's checks put it back).
    for (const bool renumber : {false, true})
        steps << ActionStep(renumber ? "athlete modify save, renumbered and an event dropped"
                                     : "athlete modify save, coach changed",
                            [b, renumber] { b->openModifyDialog(renumber); },
                            [b, answers] { return b->save(answers, QStringLiteral("修改成功")); },
                            [b, renumber] { return b->modified(renumber); });
    return steps;
}
