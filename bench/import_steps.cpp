/*
 * Benchmarks two 1,000-row spreadsheet imports. writeFiles builds both workbooks once in the temp
 * folder and reads the team group of the unit's big category. Each step's prepare deletes the rows
 * an earlier run left. Its run drives the import through the scripted responder, which answers the
 * file dialog and records the last message. Its check then counts the stored rows. Both steps
 * share one ImportBench through shared_ptr.
 */
#include "bench/step.h"

#include "bench/bench_util.h"
#include "common/db/db_statement.h"
#include "common/db/session.h"
#include "common/export/workbook.h"
#include "membership/member_workbooks.h"
#include "registration/import_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <memory>

namespace {

const int kImportRows = 1000;

// The sheets a user fills in a spreadsheet program: athletes on the import
// template's headings, members on the member export's.
QString writeSheet(const QString& name, const SheetRow& headings, const std::function<SheetRow(int)>& row)
{
    // The process id keeps the files of runs on the same machine apart, e.g.
    // orvanta_bench_athletes_4242.xls.
    const QString path = QDir::temp().filePath(QStringLiteral("orvanta_bench_%1_%2.xls")
                                                   .arg(name)
                                                   .arg(QCoreApplication::applicationPid()));
    Workbook book;
    // Row 0 of sheet 0 holds the headings, followed by rows for i = 1 to 1000. An empty path tells
    // the caller that Save failed.
    book.AppendRow(0, headings);
    for (int i = 1; i <= kImportRows; ++i)
        book.AppendRow(0, row(i));
    return book.Save(path) ? path : QString();
}

SheetRow texts(const QStringList& values)
{
    SheetRow row;
    for (const QString& v : values)
        row << SheetValue::Text(v);
    return row;
}

QString count(const DbStatement& query)
{
    return DbSelect(Session::DbConnection, query).textAt(0);
}

struct ImportBench {
    ProvinceFacts f;
    Dialogs::ScriptedResponder* answers = nullptr;
    QString athletesFile, membersFile;
    int teamGroup = 0;
    QLineEdit countBox;

    bool writeFiles()
    {
        athletesFile = writeSheet(QStringLiteral("athletes"),
                                  texts({"序号", "参赛编号", "姓名", "性别", "身份证号", "辅导教师", "项目", "频率", "同组备注"}),
                                  [](int i) {
                                      // 序号 is a number and the other cells are text. For example,
                                      // i = 7 gives IMP0007, 导入选手7 and 男, since 7 is odd.
                                      return SheetRow{SheetValue::Number(i)}
                                             << texts({QStringLiteral("IMP%1").arg(i, 4, 10, QLatin1Char('0')),
                                                       QStringLiteral("导入选手%1").arg(i), i % 2 ? "男" : "女", "",
                                                       "王老师", "E0102", "", ""});
                                  });
        membersFile = writeSheet(QStringLiteral("members"),
                                 texts({"会员号", "姓名", "性别", "籍贯", "单位", "联系电话", "电子邮件", "QQ", "支付宝"}),
                                 [](int i) {
                                     // For example, i = 7 gives 449901201001010007. The pattern
                                     // 449901201001% in membersStored and in the member step's
                                     // prepare matches it.
                                     return texts({QStringLiteral("44990120100101%1").arg(i, 4, 10, QLatin1Char('0')),
                                                   QStringLiteral("会员%1").arg(i), i % 2 ? "男" : "女", "城东",
                                                   "第一中学", "13800001111", "", "", ""});
                                 });
        // The team group is read once here and passed to every ImportWindow that importAthletes
        // builds.
        teamGroup = DbSelect(Session::DbConnection,
                             DbStatement("select zb from wlh_bmxxb where yhm=? and mxlb=?").text(f.unitWith60).text(f.bigCategory))
                        .toInt(QStringLiteral("zb"));
        return !athletesFile.isEmpty() && !membersFile.isEmpty();
    }

    void removeAthletes()
    {
        // Only rows whose sfzh starts with IMP are deleted, so the unit's generated entries stay.
        DbRun(Session::DbConnection, DbStatement("delete from wlh_xsbm where yhm=? and lbdm=? and sfzh like 'IMP%'")
                                         .text(f.unitWith60)
                                         .text(f.bigCategory));
    }

    // The window 导入 of the unit's big category: 直接导入 with the filled sheet.
    bool importAthletes()
    {
        Session::CurrentUserName = f.unitWith60;
        ImportWindow window(f.bigCategory, teamGroup, &countBox);
        // Clearing the responder makes lastMessage belong to this import alone. The run waits on
        // the window's slot before the message is read.
        answers->clear();
        answers->fileAnswers << athletesFile;
        window.ImportEntries();
        window.Slot().Wait();
        return answers->lastMessage() == QStringLiteral("导入成功");
    }

    bool athletesStored() const
    {
        // Every row once, each with a sequence number of its own.
        return count(DbStatement("select concat(count(*),'/',count(distinct user3)) from wlh_xsbm "
                                 "where yhm=? and lbdm=? and sfzh like 'IMP%'")
                         .text(f.unitWith60)
                         .text(f.bigCategory))
               == QStringLiteral("%1/%1").arg(kImportRows);
    }

    // 导入会员 on page 会员管理.
    bool importMembers()
    {
        answers->clear();
        answers->fileAnswers << membersFile;
        ImportMembersFromWorkbook();
        // The message carries the count: 导入成功1000条.
        return answers->lastMessage() == QStringLiteral("导入成功%1条").arg(kImportRows);
    }

    static bool membersStored()
    {
        return count(DbStatement("select count(*) from wlh_hyb where hyh like '449901201001%'"))
               == QString::number(kImportRows);
    }
};

}

QList<Step> ImportSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers)
{
    auto b = std::make_shared<ImportBench>();
    b->f = f;
    b->answers = answers;
    if (!b->writeFiles())
        qWarning("the import benchmark's workbooks could not be written");
    QList<Step> steps;
    steps << Step{"athlete import, 1,000 rows", 1000, 1000, [b] { b->removeAthletes(); },
                  [b] { return b->importAthletes(); }, [b] { return b->athletesStored(); }};
    steps << Step{"member import, 1,000 members", 1000, 1000,
                  [] { SetUpSql(DbStatement("delete from wlh_hyb where hyh like '449901201001%'")); },
                  [b] { return b->importMembers(); }, &ImportBench::membersStored};
    return steps;
}
