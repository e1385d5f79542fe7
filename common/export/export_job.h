#pragma once
// An export button's part on the user-interface thread, the same for every
// export that runs on a job slot:
//   1. refused ("上一个导出还在进行，请等它完成后再导出！") while the slot runs a job;
//   2. the save dialog ("*.xls"); cancelled: nothing happens;
//   3. `prepare(path)` takes what the worker needs from the window, now that
//      the dialog has closed, and gives back the work (an empty function
//      ends the export without a word);
//   4. the work runs on the slot with its own connection; its outcome is
//      shown with ShowExportOutcome(outcome, successText).
//
//     StartSheetExport(JobSlots::Current()->Checkin, [&](const QString& path) {
//         ScoreExportInput input{path, ...};           // read controls here
//         return ExportWork([input](JobContext& job) { return ExportScores(job.Db(), input, job); });
//     });

#include "common/export/job_slot.h"
#include "common/export/sheet_export.h"

#include <functional>

using ExportWork = std::function<ExportOutcome(JobContext&)>;

// True when the work was started.
bool StartSheetExport(JobSlot& slot, const std::function<ExportWork(const QString& path)>& prepare,
                      const QString& successText = QStringLiteral("恭喜您，导出成功！"));
