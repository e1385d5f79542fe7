#include "bench/step.h"

#include "bench/bench_util.h"
#include "common/db/passwords.h"
#include "session/permissions_page.h"

#include <QEventLoop>
#include <QTemporaryDir>
#include <memory>

namespace {

// 导出到本地数据库 of page 权根管理: the accounts and the enabled categories
// into a local SQLCipher file, on the page's worker.
struct LocalCopyBench {
    PermissionsPage page;
    QTemporaryDir dir;
    Dialogs::ScriptedResponder* answers = nullptr;

    // The accounts carried over from an older installation: passwords in clear.
    static void clearPasswords() { SetUpSql(DbStatement("update wlh_yhb set mm='-' where yhm like 'u%'")); }

    bool copy()
    {
        answers->clear();
        answers->fileAnswers = {dir.filePath(QStringLiteral("province.db"))};
        QEventLoop wait;
        QObject::connect(&page.LocalCopyJob(), &JobSlot::Finished, &wait, &QEventLoop::quit);
        page.ExportLocalDatabase();
        if (page.LocalCopyJob().Busy())
            wait.exec();
        return answers->lastMessage().startsWith(QStringLiteral("导出"))
               && answers->lastMessage().endsWith(QStringLiteral("记录成功！"));
    }

    int units = 0;

    // Every unit account holds a hash now, on the server as in the copy.
    bool hashesKept() const
    {
        return SetUpValue(DbStatement("select count(*) from wlh_yhb where yhm like 'u%' and mm like '$argon2id$%'"))
               == QString::number(units);
    }
};

}

QList<Step> LocalCopySteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers)
{
    auto b = std::make_shared<LocalCopyBench>();
    b->answers = answers;
    b->units = f.units;
    ShowAsWindow(&b->page);
    QList<Step> steps;
    steps << Step{"local copy, 300 accounts with clear passwords", 5000, 5000, &LocalCopyBench::clearPasswords,
                  [b] { return b->copy(); }, [b] { return b->hashesKept(); }, 5000};
    steps << Step{"local copy, passwords hashed already", 5000, 5000, nullptr, [b] { return b->copy(); },
                  [b] { return b->hashesKept(); }, 5000};
    return steps;
}
