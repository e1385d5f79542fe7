#include "bench/step.h"

#include "bench/bench_util.h"
#include "checkin/checkin_page.h"
#include "common/db/session.h"
#include "registration/member_dues_window.h"
#include "registration/registration_page.h"
#include "registration/team_form.h"
#include "tests/support/widgets.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <memory>

namespace {

// The saves of the team record (确定 of the registration page and of the
// check-in page) and the payment upload of the member dues window. Each
// save writes a leader's phone number of its own run, so that the row
// really changes, and is checked by reading it back.
struct SaveBench {
    ProvinceFacts f;
    RegistrationPage registration;
    CheckinPage checkin;
    std::unique_ptr<MemberDuesWindow> dues;
    int run = 0;
    QString phone;   // the leader's phone number the last save wrote

    QString nextPhone() { return QStringLiteral("1390000%1").arg(++run, 4, 10, QLatin1Char('0')); }

    // The unit opens 参赛报名 and clicks the big category; the leader's phone
    // is typed anew.
    void openRegistration()
    {
        Session::CurrentUserType = QStringLiteral("1");
        Session::CurrentUserName = f.unitWith60;
        Session::CurrentDesignatedUnit.clear();
        Session::MaxEntriesPerCategory = 100;
        // Registration open, as the login reads it from the settings.
        Session::RegistrationOpenTime = Session::ServerNow.addDays(-1);
        Session::RegistrationCloseTime = Session::ServerNow.addDays(1);
        registration.Enter();
        ChooseListEntry(registration.findChild<QTreeWidget*>(QStringLiteral("模型类别_超级列表框2")), f.bigCategory);
        SettleWindows();
        typeForm(&registration);
    }

    // The designated unit's account on 报到审核: C01, 第1中学, the category;
    // the leader's phone is typed anew.
    void openCheckin()
    {
        Session::CurrentUserType = QStringLiteral("1");
        Session::CurrentUserName = f.designatedAccount;
        Session::CurrentDesignatedUnit = f.designatedUnit;
        checkin.Enter();
        SettleWindows();
        auto choose = [](QComboBox* box, auto match) {
            for (int i = 0; i < box->count(); ++i)
                if (match(box->itemText(i))) {
                    box->setCurrentIndex(i);
                    break;
                }
            SettleWindows();
        };
        const QString category = f.bigCategory;
        choose(Widgets::Child<QComboBox>(&checkin, "组合框4"),
               [&](const QString& t) { return t.startsWith(category + QLatin1Char('.')); });
        choose(Widgets::Child<QComboBox>(&checkin, "组合框3"),
               [](const QString& t) { return t == QStringLiteral("第1中学"); });
        Widgets::SelectItem(Widgets::Child<QTreeWidget>(&checkin, "模型类别_超级列表框5"), category);
        SettleWindows();
        typeForm(&checkin);
    }

    // The leader's phone typed anew; boxes the province left empty filled.
    void typeForm(QWidget* page)
    {
        const TeamFormBoxes boxes = FindTeamFormBoxes(page);
        for (QLineEdit* e : {boxes.Unit, boxes.Address, boxes.Postcode, boxes.Phone, boxes.Expected, boxes.Leader,
                             boxes.Coach, boxes.CoachPhone})
            if (e->text().isEmpty())
                e->setText(e == boxes.Postcode || e == boxes.Expected ? QStringLiteral("1") : QStringLiteral("测试"));
        for (QLineEdit* e : boxes.Lodging)
            if (e->text().isEmpty())
                e->setText(QStringLiteral("0"));
        phone = nextPhone();
        boxes.LeaderPhone->setText(phone);
    }

    bool click(QWidget* page, const char* button, Dialogs::ScriptedResponder* answers)
    {
        answers->clear();
        Widgets::Child<QPushButton>(page, button)->click();
        SettleWindows();
        return answers->lastMessage() == QStringLiteral("修改成功");
    }

    bool phoneStored() const
    {
        return SetUpValue(DbStatement("select lddh from wlh_bmxxb where yhm=? and mxlb=?")
                              .text(f.unitWith60)
                              .text(f.bigCategory))
               == phone;
    }

    // An administrator opens 会员信息 in the payment mode for the unit with
    // 60 athletes and chooses a bank transfer from an account of the bench's
    // own; the payments of the run before are taken out again, and the dues
    // rows they raised lowered back.
    void openDues()
    {
        SetUpSql(DbStatement("update wlh_hyjf j join (select hyh,jfnd,count(*) n,sum(jfje) s from wlh_hyjfmx "
                             "where user1=? group by hyh,jfnd) p on j.hyh=p.hyh and j.jfnd=p.jfnd "
                             "set j.jfcs=j.jfcs-p.n,j.jfje=j.jfje-p.s")
                     .text(kBenchAccount));
        SetUpSql(DbStatement("delete from wlh_hyjfmx where user1=?").text(kBenchAccount));
        Session::CurrentUserType = QStringLiteral("3");
        Session::CurrentUserName = QStringLiteral("admin");
        Session::CurrentDesignatedUnit.clear();
        dues = std::make_unique<MemberDuesWindow>(
            MemberDuesContext{2, f.bigCategory, QStringLiteral("模型类别1"), f.unitWith60, QStringLiteral("第1中学")});
        dues->show();
        SettleWindows();
        Widgets::Child<QComboBox>(dues.get(), "组合框1")->setCurrentIndex(2);
        Widgets::Child<QLineEdit>(dues.get(), "编辑框1")->setText(kBenchAccount);
        // The rows with something to pay (the last column), the total row aside.
        const QTableWidget* g = Widgets::Child<QTableWidget>(dues.get(), "高级表格1");
        toPay = 0;
        for (int row = 0; row + 1 < g->rowCount(); ++row)
            if (g->item(row, g->columnCount() - 1)->text().toDouble() > 0)
                ++toPay;
    }
    int toPay = 0;   // rows of the window with something to pay
    static inline const QString kBenchAccount = QStringLiteral("BENCH-6222000011112222");

    bool uploadDues(Dialogs::ScriptedResponder* answers)
    {
        answers->clear();
        Widgets::Child<QPushButton>(dues.get(), "按钮1")->click();
        SettleWindows();
        return answers->lastMessage() == QStringLiteral("上传成功！");
    }

    bool duesRecorded() const
    {
        return toPay > 0
               && SetUpValue(DbStatement("select count(*) from wlh_hyjfmx where user1=? and jfyhm=?")
                                 .text(kBenchAccount)
                                 .text(f.unitWith60))
                      == QString::number(toPay);
    }
};

}

QList<Step> SaveSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers)
{
    auto b = std::make_shared<SaveBench>();
    b->f = f;
    ShowAsWindow(&b->registration);
    ShowAsWindow(&b->checkin);
    QList<Step> steps;
    steps << ActionStep("team record save, registration page 确定", [b] { b->openRegistration(); },
                        [b, answers] { return b->click(&b->registration, "按钮8", answers); },
                        [b] { return b->phoneStored(); });
    steps << ActionStep("team record save, check-in page 确定", [b] { b->openCheckin(); },
                        [b, answers] { return b->click(&b->checkin, "按钮23", answers); },
                        [b] { return b->phoneStored(); });
    steps << ActionStep("member dues payments save, unit with 60 athletes", [b] { b->openDues(); },
                        [b, answers] { return b->uploadDues(answers); }, [b] { return b->duesRecorded(); });
    return steps;
}
