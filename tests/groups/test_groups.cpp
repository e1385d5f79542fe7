/*
 * Tests the group codes: which groups each event mask is open to, the group names and codes, and
 * whether the database's group table matches the rule. Each rule_data row feeds one run of rule
 * through QFETCH. groupTableAgreesWithRule builds a test database, compares each group's stored
 * masks with MasksOpenToGroup, then closes the database.
 */
#include "common/db/session.h"
#include "common/groups/groups.h"
#include "tests/support/testdb.h"

#include <QTest>

class TestGroups : public QObject {
    Q_OBJECT
private slots:
    void rule_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QList<int>>("groups");
        // 5 is 1 + 4, and exactly those two codes are expected; rows like 33 and 160 show that a
        // valid sum of codes can still offer nothing.
        QTest::newRow("5: primary and senior high") << 5 << QList<int>{1, 4};
        QTest::newRow("33: school and age group mixed") << 33 << QList<int>{};
        QTest::newRow("448: open, juvenile, youth") << 448 << QList<int>{64, 128, 256};
        QTest::newRow("31: every school group") << 31 << QList<int>{1, 2, 4, 8, 16};
        QTest::newRow("96: youth and open") << 96 << QList<int>{32, 64};
        QTest::newRow("160: not an eligible mask") << 160 << QList<int>{};
        QTest::newRow("0") << 0 << QList<int>{};
        QTest::newRow("512 and above") << 513 << QList<int>{};
    }
    void rule()
    {
        QFETCH(int, mask);
        QFETCH(QList<int>, groups);
        QList<int> offered;
        for (int g : GroupCodes())
            if (EventEligibilityRule(mask, g))
                offered << g;
        // QCOMPARE on lists also checks order, so each expected list follows the order of
        // GroupCodes().
        QCOMPARE(offered, groups);
    }

    void names()
    {
        QCOMPARE(GroupCodeNames(1), QStringLiteral("小学"));
        QCOMPARE(GroupCodeNames(256), QStringLiteral("青年"));
        QCOMPARE(GroupCodeNames(3), QString());
        QCOMPARE(GroupCodeOf(QStringLiteral("公开")), 64);
        QCOMPARE(GroupCodeOf(QStringLiteral("大学")), 0);
    }

    // The printed event lists read the group table; it must say what the rule says.
    void groupTableAgreesWithRule()
    {
        QVERIFY(TestDb::Create(QStringLiteral("groups")));
        for (int g : GroupCodes()) {
            QStringList masks;
            for (int m : MasksOpenToGroup(g))
                masks << QString::number(m);
            const QStringList stored = TestDb::Rows(
                QStringLiteral("select syzb from wlh_zbb where zbdm=%1 order by syzb").arg(g));
            // The query's ordering must match the order MasksOpenToGroup returns.
            QCOMPARE(stored, masks);
        }
        const QStringList all = TestDb::Rows(QStringLiteral("select distinct zbdm from wlh_zbb order by zbdm"));
        // The loop only asks about known codes, so this count is what catches an extra code in the
        // table.
        QCOMPARE(all.size(), 9);
        // A failed QCOMPARE returns early, so Close is skipped on failure.
        TestDb::Close();
    }
};

QTEST_MAIN(TestGroups)
#include "test_groups.moc"
