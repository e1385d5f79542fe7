// The athlete entry dialog as it opens: its form, the events offered to the
// team's group, the athlete loaded for a change, prompts, and the state it
// keeps while the user types.

#include "entry_support.h"
#include "common/ui/balloon_tip.h"
#include "registration/athlete_entry_queries.h"
#include "tests/support/find_control.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace EntryTest;

// Qt Test runs these private slots in declaration order, calling init before each test function
// and before each data row of a data-driven one, so every case builds its own Opener and dialog on
// freshly reset data.
class TestEntryDialog : public QObject {
    Q_OBJECT

    static QStringList Offered(AthleteEntryDialog& d)
    {
        // Reads column 0 of the dialog's 高级表格1 from top to bottom, so a comparison with a
        // QStringList checks both which event codes are offered and their order.
        QStringList out;
        for (int r = 0; r < Child<QTableWidget>(d, "高级表格1")->rowCount(); ++r)
            out << Child<QTableWidget>(d, "高级表格1")->item(r, 0)->text();
        return out;
    }
    // Dereferences the item without checking it, so row and column must name a cell the dialog
    // created: one of its offered rows and one of its five columns.
    static bool Editable(AthleteEntryDialog& d, int row, int column)
    {
        return Child<QTableWidget>(d, "高级表格1")->item(row, column)->flags().testFlag(Qt::ItemIsEditable);
    }

private slots:
    // The application font is set before any dialog is built, so the size hints measured in
    // captionsFitTheirControls come from this font.
    void initTestCase()
    {
        UseChineseFont();
        QVERIFY(TestDb::Create(QStringLiteral("entry_dialog"), {BaseSql()}));
    }
    // Reset empties every table the dialog writes and reloads BaseSql, so rows inserted by one
    // case never reach the next.
    void init() { QVERIFY(Reset()); }
    void cleanupTestCase() { TestDb::Close(); }

    // The member row is hidden only when the category's hyz is 'N': C1 has 'Y' and C3 has an empty
    // hyz, and both still show it.
    void memberRowShownByCategory_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<bool>("shown");
        QTest::newRow("members only") << "C1" << true;
        QTest::newRow("not membership-based") << "C2" << false;
        QTest::newRow("hyz empty") << "C3" << true;
    }
    void memberRowShownByCategory()
    {
        QFETCH(QString, category);
        QFETCH(bool, shown);
        // Mode 1 with no event columns; the dialog's own grid is built from the category and group
        // in the context, not from the opener's columns.
        Opener op(1, category, {});
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        QCOMPARE(Child<QLineEdit>(d, "会员编号_编辑框1")->isHidden(), !shown);
        QCOMPARE(Child<QLabel>(d, "透明标签8")->isHidden(), !shown);
        QCOMPARE(Child<QLabel>(d, "透明标签9")->isHidden(), !shown);
        QCOMPARE(Child<QPushButton>(d, "超级按钮1")->isHidden(), !shown);
        QCOMPARE(Child<QPushButton>(d, "超级按钮2")->isHidden(), !shown);
        // Hiding the member row moves everything below it up by 28 pixels and makes the dialog 28
        // shorter: the name box goes from y 62 to 34, the grid from 200 to 172 and the buttons
        // from 528 to 500. The number box keeps its position and widens from 383 to 440, the
        // grid's width.
        const int shift = shown ? 0 : 28;
        QCOMPARE(d.height(), 585 - shift);
        QCOMPARE(Child<QLineEdit>(d, "参赛者号_编辑框1")->width(), shown ? 383 : 440);
        QCOMPARE(Child<QLineEdit>(d, "姓名_编辑框2")->y(), 62 - shift);
        QCOMPARE(Child<QTableWidget>(d, "高级表格1")->geometry(), QRect(81, 200 - shift, 440, 320));
        QCOMPARE(Child<QPushButton>(d, "按钮1")->pos(), QPoint(384, 528 - shift));
        QCOMPARE(Child<QPushButton>(d, "按钮2")->pos(), QPoint(456, 528 - shift));
        QCOMPARE(Child<QLineEdit>(d, "参赛者号_编辑框1")->pos(), QPoint(81, 8));
    }

    void addModeOffersTheGroupsEvents_data()
    {
        // Each row traces a team group against the C1 masks in xmdyzb: A2's 96 is offered to both
        // 32 and 64, A4's 33 to neither 32 nor 1, and X9's 512 is not offered to group 512.
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("青少年 32") << 32 << QStringList{"A1", "A2", "A3", "B1"};
        QTest::newRow("公开 64") << 64 << QStringList{"A2", "A5"};
        QTest::newRow("小学 1: mask 33 is none") << 1 << QStringList{};
        QTest::newRow("not a group") << 512 << QStringList{};
    }
    void addModeOffersTheGroupsEvents()
    {
        QFETCH(int, group);
        QFETCH(QStringList, offered);
        Opener op(1, "C1", {});
        // The Opener always sets group 32; this override has to come before the dialog is built,
        // because the dialog reads the context when it is constructed.
        op.ctx.TeamGroupCode = group;
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        QCOMPARE(Offered(d), offered);
        // The dialog keeps one state row for each offered event, so the sizes must match even when
        // nothing is offered.
        QCOMPARE(d.State().Rows.size(), offered.size());
    }

    // The events offered to each group: those whose mask is open to it, with
    // what the dialog needs of an entry.
    void offeredEventsFollowTheGroupMask_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("group");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("32") << "C1" << 32 << QStringList{"A1", "A2", "A3", "B1"};
        // C9 has no row in wlh_mxlb; ReadOfferedEvents is called directly with a category code, so
        // only the wlh_mxxm rows inserted below matter.
        QTest::newRow("128") << "C9" << 128 << QStringList{"M128", "M192", "M448"};
        QTest::newRow("256") << "C9" << 256 << QStringList{"M256", "M320", "M448"};
        QTest::newRow("3 is no group") << "C9" << 3 << QStringList{};
    }
    void offeredEventsFollowTheGroupMask()
    {
        QFETCH(QString, category);
        QFETCH(int, group);
        QFETCH(QStringList, offered);
        // Masks 192, 320 and 448 combine 64 with 128 and/or 256: 128 receives 128, 192 and 448,
        // and 256 receives 256, 320 and 448. M64 goes to neither group, and M3 is not offered even
        // to group 3.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmdyzb) VALUES ('C9','其他','M128','a',128),"
            "('C9','其他','M192','b',192),('C9','其他','M256','c',256),('C9','其他','M320','d',320),"
            "('C9','其他','M448','e',448),('C9','其他','M3','f',3),('C9','其他','M64','g',64);")));
        bool ok = false;
        // ok reports whether the query ran; the returned list is compared in order.
        const QList<EventDefinition> events = ReadOfferedEvents(Session::DbConnection, category, group, &ok);
        QVERIFY(ok);
        QStringList codes;
        for (const EventDefinition& e : events)
            codes << e.eventCode;
        QCOMPARE(codes, offered);
        // Only the group-32 case has prompts to check: A1 is first and its plqzts is 频率, and A2 is
        // second and its tzqzts is 同组人.
        if (group == 32) {
            QCOMPARE(events[0].remarkPrompt, QStringLiteral("频率"));
            QCOMPARE(events[1].sameGroupPrompt, QStringLiteral("同组人"));
        }
    }

    // An athlete's stored entry is found under its event as the server would
    // join them: whatever the case of the code and its trailing blanks.
    void modifyModeMatchesEntryCodesAsTheServerDoes()
    {
        // The stored code 'a3 ' is lower case with a trailing blank. The doubled quote in the SQL
        // literal stores the number P'09, so the dialog's lookup must also cope with a quote
        // inside the number.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,xmpl,tzbz) VALUES "
            "('u1','赵六','男','P''09',32,'C1','a3 ','机号7','李四');")));
        Opener op(2, "C1", AviationColumns());
        // Choose copies the row's column-1 number into ctx.AthleteNumber, which is how modify
        // modes learn which athlete to load.
        op.Choose(op.AddAthleteRow("P'09", "赵六"));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        QCOMPARE(Child<QLineEdit>(d, "姓名_编辑框2")->text(), QStringLiteral("赵六"));
        QTableWidget* g = Child<QTableWidget>(d, "高级表格1");
        const int a3 = EventRow(d, "A3");
        QCOMPARE(g->item(a3, 4)->checkState(), Qt::Checked);
        QCOMPARE(g->item(a3, 2)->text(), QStringLiteral("机号7"));
        QCOMPARE(g->item(a3, 3)->text(), QStringLiteral("李四"));
        // The row keeps the code exactly as stored, blank included, even though the grid shows it
        // ticked under A3.
        QCOMPARE(d.State().Rows.at(a3).LoadedSelection, QStringLiteral("a3 "));
        QCOMPARE(g->item(EventRow(d, "A1"), 4)->checkState(), Qt::Unchecked);
    }

    void addModeForm()
    {
        Opener op(1, "C1", {});
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        // In add mode the title is the category name followed by 运动员报名 and the first button reads
        // 报名; modify mode uses 运动员修改 and 修改 instead.
        QCOMPARE(d.windowTitle(), QStringLiteral("航空模型运动员报名"));
        QCOMPARE(Child<QPushButton>(d, "按钮1")->text(), QStringLiteral("报名"));
        // The school comes from u1's wlh_bmxxb row for C1, and the group box shows 青少年 for the
        // opener's group 32.
        QCOMPARE(Child<QLineEdit>(d, "学校_编辑框4")->text(), QStringLiteral("一中"));
        QCOMPARE(Child<QLineEdit>(d, "组别_编辑框5")->text(), QStringLiteral("青少年"));
        QVERIFY(Child<QRadioButton>(d, "单选框1")->isChecked());
        QCOMPARE(d.State().ChosenSex, QStringLiteral("男"));

        QTableWidget* g = Child<QTableWidget>(d, "高级表格1");
        // Columns are code, name, remark, same-group and the tick box; the tests address them by
        // index 0 to 4.
        QCOMPARE(g->columnCount(), 5);
        const QStringList heads{"项目码", "项目名称", "备注", "同组", "选择"};
        const int widths[] = {45, 230, 45, 45, 45};
        for (int c = 0; c < 5; ++c) {
            QCOMPARE(g->horizontalHeaderItem(c)->text(), heads.at(c));
            QCOMPARE(g->columnWidth(c), widths[c]);
        }
        // A1 has a remark and no same-group field, A2 the reverse, A3 both, B1 neither.
        const int a1 = EventRow(d, "A1"), a2 = EventRow(d, "A2"), a3 = EventRow(d, "A3"), b1 = EventRow(d, "B1");
        QCOMPARE(g->item(a1, 1)->text(), QStringLiteral("固定翼"));
        QVERIFY(Editable(d, a1, 2) && !Editable(d, a1, 3));
        QVERIFY(!Editable(d, a2, 2) && Editable(d, a2, 3));
        QVERIFY(Editable(d, a3, 2) && Editable(d, a3, 3));
        QVERIFY(!Editable(d, b1, 2) && !Editable(d, b1, 3));
        // A cell that takes no value is read-only and greyed to RGB 240,240,240.
        QCOMPARE(g->item(b1, 2)->background().color(), QColor(240, 240, 240));
        QVERIFY(!Editable(d, a1, 0) && !Editable(d, a1, 1));
        for (int r = 0; r < g->rowCount(); ++r)
            QCOMPARE(g->item(r, 4)->checkState(), Qt::Unchecked);
    }

    void modifyModeLoadsTheAthlete()
    {
        // The third row has the same number but belongs to account u2, so loading for u1 must
        // leave A3 unticked.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy,user3) VALUES "
            "('u1','王芳','女','P01','110101201001011234',32,'C1','A1','72MHz','','李老师',3),"
            "('u1','王芳','女','P01','110101201001011234',32,'C1','A2','旧备注','张三','李老师',3),"
            "('u2','别人','男','P01','',32,'C1','A3','x','y','',0);")));
        Opener op(2, "C1", AviationColumns());
        op.Choose(op.AddAthleteRow("P01", "王芳"));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        QCOMPARE(d.windowTitle(), QStringLiteral("航空模型运动员修改"));
        QCOMPARE(Child<QPushButton>(d, "按钮1")->text(), QStringLiteral("修改"));
        QCOMPARE(Child<QLineEdit>(d, "参赛者号_编辑框1")->text(), QStringLiteral("P01"));
        QCOMPARE(Child<QLineEdit>(d, "会员编号_编辑框1")->text(), QStringLiteral("110101201001011234"));
        QCOMPARE(Child<QLineEdit>(d, "姓名_编辑框2")->text(), QStringLiteral("王芳"));
        QCOMPARE(Child<QLineEdit>(d, "辅导员_编辑框3")->text(), QStringLiteral("李老师"));
        QVERIFY(Child<QRadioButton>(d, "单选框2")->isChecked() && !Child<QRadioButton>(d, "单选框1")->isChecked());
        QCOMPARE(d.State().ChosenSex, QStringLiteral("女"));
        QCOMPARE(d.State().AthleteKey, QStringLiteral("P01"));

        // Every offered event once; two ticks with their stored values, the
        // other unit's A3 entry of the same number not among them.
        QCOMPARE(Offered(d), (QStringList{"A1", "A2", "A3", "B1"}));
        QTableWidget* g = Child<QTableWidget>(d, "高级表格1");
        QStringList shown;
        for (int r = 0; r < g->rowCount(); ++r)
            shown << g->item(r, 2)->text() + "/" + g->item(r, 3)->text() + "/"
                         + (g->item(r, 4)->checkState() == Qt::Checked ? "√" : "");
        // Each entry reads remark/same-group/tick: A1 holds only 72MHz, A2 holds both stored
        // values, and A3 and B1 stay empty.
        QCOMPARE(shown, (QStringList{"72MHz//√", "旧备注/张三/√", "//", "//"}));
        // A2 has no remark field: its stored remark is shown read-only.
        QVERIFY(!Editable(d, EventRow(d, "A2"), 2));
        const EntryEventRow& a2 = d.State().Rows.at(EventRow(d, "A2"));
        // LoadedSelection holds the stored code of a loaded entry and stays empty for an event the
        // athlete was never entered in.
        QCOMPARE(a2.LoadedSelection, QStringLiteral("A2"));
        QCOMPARE(a2.CurrentSameGroup, QStringLiteral("张三"));
        QVERIFY(d.State().Rows.at(EventRow(d, "A3")).LoadedSelection.isEmpty());
    }

    void checkInModifyReadsTheChosenSchool()
    {
        // The same number under two schools: the dialog follows the account it is given.
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm) VALUES "
            "('u1','一中的','男','P07',32,'C1','A1'),('u2','二中的','女','P07',32,'C1','A3');")));
        // Mode 4 with account u2: the name, school and ticks must all come from u2's rows, not
        // from u1's row with the same number.
        Opener op(4, "C1", AviationColumns(), "u2");
        op.Choose(op.AddAthleteRow("P07", ""));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        QCOMPARE(Child<QLineEdit>(d, "姓名_编辑框2")->text(), QStringLiteral("二中的"));
        QCOMPARE(Child<QLineEdit>(d, "学校_编辑框4")->text(), QStringLiteral("二中"));
        QCOMPARE(Child<QTableWidget>(d, "高级表格1")->item(EventRow(d, "A3"), 4)->checkState(), Qt::Checked);
        QCOMPARE(Child<QTableWidget>(d, "高级表格1")->item(EventRow(d, "A1"), 4)->checkState(), Qt::Unchecked);
    }

    void promptOnlyWhereAValueIsRequired_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("prompt");
        // A remark prompt appears only where plqz is 'Y' and a same-group prompt only where tzqz
        // is 'Y'. A3 has xmpl 'Y' but an empty plqz, so it gets none. The text joins the column
        // head and the stored prompt, e.g. 备注 and 频率 give 请在备注上填写频率.
        QTest::newRow("A1 remark required") << "A1" << 2 << "请在备注上填写频率";
        QTest::newRow("A1 same-group not asked") << "A1" << 3 << "";
        QTest::newRow("A2 same-group required") << "A2" << 3 << "请在同组上填写同组人";
        QTest::newRow("A3 remark optional") << "A3" << 2 << "";
        QTest::newRow("A1 name column") << "A1" << 1 << "";
    }
    void promptOnlyWhereAValueIsRequired()
    {
        QFETCH(QString, code);
        QFETCH(int, column);
        QFETCH(QString, prompt);
        Opener op(1, "C1", {});
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        // The handler is called directly on a dialog that is never shown; LastPrompt returns the
        // text the dialog last chose to show.
        d.EntryGridCellEntered(EventRow(d, code), column);
        QCOMPARE(d.LastPrompt(), prompt);
    }

    void promptShownWhenEditingBegins()
    {
        Opener op(1, "C1", {});
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        d.show();
        QTableWidget* g = Child<QTableWidget>(d, "高级表格1");
        // editItem opens the editor programmatically, so the prompt must also be raised when
        // editing begins, not only on cell entry.
        g->editItem(g->item(EventRow(d, "A1"), 2));
        QCOMPARE(d.LastPrompt(), QStringLiteral("请在备注上填写频率"));
    }

    // The prompt is still on screen once the double-click or key that began
    // the edit has been handled (the editor taking the focus included).
    void promptStaysAfterTheOpeningInput_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("double-click") << "double-click";
        QTest::newRow("F2") << "F2";
    }
    void promptStaysAfterTheOpeningInput()
    {
        QFETCH(QString, how);
        Opener op(1, "C1", {});
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        d.show();
        d.activateWindow();
        // The window must be active before mouse or key input is simulated, otherwise the focus
        // and edit triggers do not reach the grid.
        QVERIFY(QTest::qWaitForWindowActive(&d));
        QTableWidget* g = Child<QTableWidget>(d, "高级表格1");
        QTableWidgetItem* cell = g->item(EventRow(d, "A1"), 2);
        // Scrolling first keeps the cell's centre inside the viewport, so the clicks land on it.
        g->scrollToItem(cell);
        const QPoint at = g->visualItemRect(cell).center();
        if (how == QLatin1String("F2")) {
            g->setFocus();
            g->setCurrentItem(cell);
            // F2 opens the editor for the focused view's current item, which is why focus and the
            // current item are set first.
            QTest::keyClick(g, Qt::Key_F2);
        } else {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, at);
        }
        // Posted events such as the focus change to the new editor are run before the checks, so
        // the test fails if handling them hides the tip.
        QVERIFY(Widgets::HandlePostedEvents());
        QVERIFY(g->indexWidget(g->indexFromItem(cell)));   // the cell is being edited
        QLabel* tip = BalloonTip::Current();
        QVERIFY(tip);
        QCOMPARE(tip->text(), QStringLiteral("请在备注上填写频率"));
        // The tip is hidden here so that the next case does not find it through
        // BalloonTip::Current.
        BalloonTip::Hide();
    }

    void copyNumberFillsTheEmptyBox_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("numberAfter");
        QTest::addColumn<QString>("memberAfter");
        // 超级按钮1 copies whichever of the number and member boxes is filled into the empty one; when
        // both are empty or both are filled, neither changes.
        QTest::newRow("member empty") << "A1" << "" << "A1" << "A1";
        QTest::newRow("number empty") << "" << "M9" << "M9" << "M9";
        QTest::newRow("both empty") << "" << "" << "" << "";
        QTest::newRow("both filled") << "A1" << "M9" << "A1" << "M9";
    }
    void copyNumberFillsTheEmptyBox()
    {
        QFETCH(QString, number);
        QFETCH(QString, member);
        QFETCH(QString, numberAfter);
        QFETCH(QString, memberAfter);
        Opener op(1, "C1", {});
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Child<QLineEdit>(d, "参赛者号_编辑框1")->setText(number);
        Child<QLineEdit>(d, "会员编号_编辑框1")->setText(member);
        QTest::mouseClick(Child<QPushButton>(d, "超级按钮1"), Qt::LeftButton);
        QCOMPARE(Child<QLineEdit>(d, "参赛者号_编辑框1")->text(), numberAfter);
        QCOMPARE(Child<QLineEdit>(d, "会员编号_编辑框1")->text(), memberAfter);
    }

    void modifyModeFollowsTheUsersChanges()
    {
        QVERIFY(TestDb::RunScript(QStringLiteral(
            "INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,zb,lbdm,mxxm,xmpl) VALUES "
            "('u1','王芳','女','P01',32,'C1','A1','72MHz');")));
        Opener op(2, "C1", AviationColumns());
        op.Choose(op.AddAthleteRow("P01", "王芳"));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        // The state keeps the typed texts with every blank removed: " P 02 " becomes P02, "王 芳"
        // becomes 王芳 and " 李 老师" becomes 李老师.
        Type(d, " P 02 ", "王 芳", "", " 李 老师");
        QTest::mouseClick(Child<QRadioButton>(d, "单选框1"), Qt::LeftButton);
        // Unticking A1 clears its CurrentSelection while LoadedSelection still reads A1, so the
        // state holds both the stored entry and the user's change.
        SetEvent(d, "A1", false, "72MHz");
        SetEvent(d, "A3", true, "新", "组");
        const EntryDialogState& s = d.State();
        QCOMPARE(s.CurrentNumber, QStringLiteral("P02"));
        QCOMPARE(s.CurrentName, QStringLiteral("王芳"));
        QCOMPARE(s.CurrentCoach, QStringLiteral("李老师"));
        QCOMPARE(s.ChosenSex, QStringLiteral("男"));
        QCOMPARE(s.LoadedNumber, QStringLiteral("P01"));
        QVERIFY(s.Rows.at(EventRow(d, "A1")).CurrentSelection.isEmpty());
        QCOMPARE(s.Rows.at(EventRow(d, "A1")).LoadedSelection, QStringLiteral("A1"));
        const EntryEventRow& a3 = s.Rows.at(EventRow(d, "A3"));
        QCOMPARE(a3.CurrentSelection, QStringLiteral("A3"));
        QCOMPARE(a3.CurrentRemark, QStringLiteral("新"));
        QCOMPARE(a3.CurrentSameGroup, QStringLiteral("组"));
    }

    void addModeKeepsNoCurrentValues()
    {
        Opener op(1, "C1", {});
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Type(d, "P1", "张三");
        SetEvent(d, "A1", true, "x");
        // In add mode the Current fields are not updated as the user types.
        QVERIFY(d.State().CurrentNumber.isEmpty());
        QVERIFY(d.State().Rows.at(EventRow(d, "A1")).CurrentSelection.isEmpty());
        // The save reads the boxes and the grid directly.
        const EntryDialogState s = d.CollectEntryState();
        QCOMPARE(s.NumberBox, QStringLiteral("P1"));
        QVERIFY(s.Rows.at(EventRow(d, "A1")).Ticked);
        QCOMPARE(s.Rows.at(EventRow(d, "A1")).RemarkCell, QStringLiteral("x"));
    }

    void cancelWritesNothing()
    {
        // ScopedResponder answers any message box and records it; cancelling must neither write a
        // row nor show a message.
        ScopedResponder answers;
        Opener op(1, "C1", AviationColumns());
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        Type(d, "P1", "张三", MemberNumberAged(14));
        SetEvent(d, "B1", true);
        QTest::mouseClick(Child<QPushButton>(d, "按钮2"), Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(TestDb::Scalar("select count(*) from wlh_xsbm"), QStringLiteral("0"));
        QVERIFY(answers->messages().isEmpty());
    }

    // Captions and prompts are drawn whole in the window's font; with
    // ORVANTA_SHOT_DIR set the two layouts are also saved as pictures.
    void captionsFitTheirControls_data()
    {
        QTest::addColumn<QString>("category");
        QTest::newRow("with member row") << "C1";
        QTest::newRow("without member row") << "C2";
    }
    void captionsFitTheirControls()
    {
        QFETCH(QString, category);
        // Mode 2 loads a stored athlete with a four-character name and an 18-digit member number,
        // so the boxes and the grid are filled when sizes are checked.
        Opener op(2, category, {});
        QVERIFY(TestDb::RunScript("INSERT INTO wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl) VALUES "
                                  "('u1','欧阳晓明','男','P01','110101201001011234',32,'" + category
                                  + "','" + (category == "C1" ? "A1" : "H1") + "','72MHz');"));
        op.Choose(op.AddAthleteRow("P01", ""));
        AthleteEntryDialog d(op.ctx);
        op.Follow(d);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        for (QLabel* label : d.findChildren<QLabel*>()) {
            if (label->isHidden())
                continue;
            // A visible label passes if its size hint is at most 2 pixels wider than the label and
            // it ends above the dialog's bottom edge.
            QVERIFY2(label->sizeHint().width() <= label->width() + 2, qPrintable(label->objectName()));
            QVERIFY2(label->geometry().bottom() < d.height(), qPrintable(label->objectName()));
        }
        for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) {
            // Only buttons owned directly by the dialog are checked, which skips buttons inside
            // other widgets such as the table.
            if (b->isHidden() || b->parent() != &d)
                continue;
            // Push buttons ask for a minimum width beyond their text; the
            // text itself with its margins is what must fit.
            const int need = qobject_cast<QPushButton*>(b)
                                 ? b->fontMetrics().horizontalAdvance(b->text()) + 8
                                 : b->sizeHint().width();
            QVERIFY2(need <= b->width(), qPrintable(b->objectName()));
            QVERIFY2(b->geometry().bottom() < d.height(), qPrintable(b->objectName()));
        }
        // The grid must end above the top of the 按钮1 button row in both layouts.
        QVERIFY(Child<QTableWidget>(d, "高级表格1")->geometry().bottom() < Child<QPushButton>(d, "按钮1")->y());
        const QString dir = qEnvironmentVariable("ORVANTA_SHOT_DIR");
        // A picture is saved only when ORVANTA_SHOT_DIR is set and non-empty; the save must
        // succeed.
        if (!dir.isEmpty())
            QVERIFY(d.grab().save(QDir(dir).filePath("entry_dialog_" + category + ".png")));
    }
};

QTEST_MAIN(TestEntryDialog)
#include "test_entry_dialog.moc"
