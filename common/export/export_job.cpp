/*
 * Runs the user-interface side of an export button. It refuses while the slot is busy, asks for an
 * .xls path, and lets `prepare` copy what the worker needs. It then starts the work on the slot.
 * The worker's outcome reaches the done callback through a shared value.
 */
#include "common/export/export_job.h"

#include "common/ui/dialogs.h"

#include <memory>

namespace {
void refuseWhileBusy()
{
    Dialogs::Message(QStringLiteral("上一个导出还在进行，请等它完成后再导出！"), Dialogs::Icon::Warning);
}
}

bool StartSheetExport(JobSlot& slot, const std::function<ExportWork(const QString& path)>& prepare,
                      const QString& successText)
{
    if (slot.Busy()) {
        refuseWhileBusy();
        return false;
    }
    const QString path = Dialogs::SaveFileName(QString(), QStringLiteral("*.xls"));
    if (path.isEmpty())
        return false;
    ExportWork work = prepare(path);
    if (!work)
        return false;
    auto outcome = std::make_shared<ExportOutcome>(ExportOutcome::CannotOpen);
    const bool started = slot.Start(
        [work, outcome](JobContext& job) { *outcome = work(job); },
        [outcome, successText] { ShowExportOutcome(*outcome, successText); });
    // A refused start shows the same warning as a busy slot.
    if (!started)
        refuseWhileBusy();
    return started;
}
