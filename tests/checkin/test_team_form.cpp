// The team form's parts and the athlete list's controls as the registration
// and check-in pages mark them in their forms: each part found once, on the
// box that shows it (a part on the wrong box would save the leader's name as
// the coach's, say), and the group buttons in the order of their codes,
// school groups apart from age groups.

#include "checkin/checkin_page.h"
#include "registration/athlete_list_panel.h"
#include "registration/registration_page.h"
#include "registration/team_form.h"
#include "tests/support/widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>

// Registers the shared pointer type so a data column can carry a whole page; each row's page is
// deleted when the last copy of its pointer is released.
Q_DECLARE_METATYPE(std::shared_ptr<QWidget>)

class TestTeamForm : public QObject {
    Q_OBJECT
private slots:
    void partsOfBothPages_data()
    {
        QTest::addColumn<std::shared_ptr<QWidget>>("page");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QStringList>("boxes");   // captions, values, lodging, designated unit
        QTest::addColumn<QStringList>("school");   // groups 1 to 16
        QTest::addColumn<QStringList>("age");      // groups 32 to 256
        QTest::addColumn<QStringList>("athletes"); // the athlete list's controls
        // The box list runs 14 captions, 10 values, 8 lodging boxes and the designated unit, 33
        // names in the same order in which the test below collects them.
        QTest::newRow("参赛报名") << std::shared_ptr<QWidget>(new RegistrationPage) << "分组框8"
                              << QStringList{"编辑框7", "编辑框9", "编辑框11", "编辑框13", "编辑框26", "yjcsrs",
                                             "编辑框51", "编辑框15", "编辑框17", "编辑框19", "编辑框21", "编辑框49", "编辑框56", "编辑框1",
                                             "编辑框8", "编辑框10", "编辑框12", "编辑框14", "预计参赛人数_编辑框",
                                             "编辑框52", "编辑框16", "编辑框18", "编辑框20", "编辑框22",
                                             "编辑框58", "编辑框61", "编辑框63", "编辑框65", "编辑框68", "编辑框70",
                                             "编辑框73", "编辑框75", "组合框1"}
                              << QStringList{"单选框1_1", "单选框2_2", "单选框3_4", "单选框4_8", "单选框19_16"}
                              << QStringList{"单选框19_1", "单选框19_2", "单选框19_3", "单选框19_4"}
                              << QStringList{"模型类别_超级列表框2", "高级表格1", "页数_编辑框23", "总页数_编辑框24",
                                             "编辑框52", "按钮11", "按钮12", "按钮13",
                                             "按钮14"};
        // The check-in page's school buttons are listed in code order although their names count
        // down from 13 to 10 and then jump to 18, so an order taken from the names would not
        // match.
        QTest::newRow("报到审核") << std::shared_ptr<QWidget>(new CheckinPage) << "分组框12"
                              << QStringList{"编辑框47", "编辑框45", "编辑框40", "编辑框42", "编辑框24", "yjcsrs1",
                                             "编辑框25", "编辑框36", "编辑框38", "编辑框32", "编辑框34", "编辑框57", "编辑框87", "编辑框23",
                                             "编辑框46", "编辑框44", "编辑框41", "编辑框43", "预计参赛人数_编辑框1",
                                             "编辑框31", "编辑框37", "编辑框39", "编辑框33", "编辑框35",
                                             "编辑框78", "编辑框80", "编辑框83", "编辑框85", "编辑框89", "编辑框91",
                                             "编辑框94", "编辑框96", "组合框2"}
                              << QStringList{"单选框13", "单选框12", "单选框11", "单选框10", "单选框18"}
                              << QStringList{"单选框1", "单选框2", "单选框3", "单选框4"}
                              << QStringList{"模型类别_超级列表框5", "高级表格5", "页数_编辑框1", "总页数_编辑框1",
                                             "编辑框31", "按钮21", "按钮20", "按钮18",
                                             "按钮17"};
    }
    void partsOfBothPages()
    {
        QFETCH(std::shared_ptr<QWidget>, page);
        QFETCH(QString, frame);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, school);
        QFETCH(QStringList, age);
        QFETCH(QStringList, athletes);
        // The form's group box is looked up on the page by the frame name given in the data row.
        const QGroupBox* form = Widgets::Child<QGroupBox>(page.get(), qPrintable(frame));
        const TeamFormBoxes b = FindTeamFormBoxes(form);
        // Complete() is checked first because the loop below dereferences every pointer the finder
        // returned.
        QVERIFY(b.Complete());
        QStringList found;
        // The pointers are gathered in a fixed order, captions first and then values, so a part
        // found on the wrong box changes a name in the list and the comparison below reports it.
        for (const QLineEdit* e :
             {b.UnitCaption, b.AddressCaption, b.PostcodeCaption, b.PhoneCaption, b.GroupCaption, b.ExpectedCaption,
              b.ActualCaption, b.LeaderCaption, b.LeaderPhoneCaption, b.CoachCaption, b.CoachPhoneCaption,
              b.LeaderLodgingCaption, b.AthleteLodgingCaption,
              b.DesignatedUnitCaption, b.Unit, b.Address, b.Postcode, b.Phone, b.Expected, b.Count, b.Leader,
              b.LeaderPhone, b.Coach, b.CoachPhone})
            found << e->objectName();
        for (const QLineEdit* e : b.Lodging)
            found << e->objectName();
        // The designated unit is a single control rather than a list, appended last to match the
        // data rows.
        found << b.DesignatedUnit->objectName();
        QCOMPARE(found, boxes);

        // The group buttons are taken from the same frame as the boxes, and each list is compared
        // whole, so a missing, extra or misordered button fails.
        const TeamGroupButtons groups = FindTeamGroupButtons(form);
        const auto names = [](const QList<QRadioButton*>& buttons) {
            QStringList out;
            for (const QRadioButton* button : buttons)
                out << button->objectName();
            return out;
        };
        QCOMPARE(names(groups.School), school);
        QCOMPARE(names(groups.Age), age);

        // The athlete controls are looked up across the whole page; on both pages the expected
        // count box is the same name as the form's Count value box (编辑框52 and 编辑框31).
        const AthleteListPanel::Controls c = AthleteListPanel::FindControls(page.get());
        QVERIFY(c.Complete());
        QCOMPARE((QStringList{c.CategoryList->objectName(), c.Grid->objectName(), c.PageBox->objectName(),
                              c.PageCountBox->objectName(), c.CountBox->objectName(), c.AddButton->objectName(),
                              c.DeleteButton->objectName(), c.ModifyButton->objectName(),
                              c.DeleteAllButton->objectName()}),
                 athletes);
    }

    void aFormWithoutMarksIsIncomplete()
    {
        // The line edit and combo box are parented to the frame, which deletes them, and have no
        // object names; both finders are expected to report such a frame as incomplete.
        QGroupBox frame;
        new QLineEdit(&frame);
        new QComboBox(&frame);
        QVERIFY(!FindTeamFormBoxes(&frame).Complete());
        QVERIFY(!AthleteListPanel::FindControls(&frame).Complete());
    }
};

QTEST_MAIN(TestTeamForm)
#include "test_team_form.moc"
