#pragma once
// One timed step of the benchmark and the groups of steps, each built on the
// pages and routines the windows use.

#include "bench/province.h"
#include "tests/support/scripted_responder.h"

#include <QList>
#include <functional>

struct Step {
    const char* name;
    double targetMs;                 // on loopback
    double farTargetMs;              // across a link of a 20 ms round trip
    std::function<void()> prepare;   // untimed, before every run
    std::function<bool()> run;       // false when the step did not do its work
    std::function<bool()> check;     // untimed, after every run: false when the work is wrong
    double target50Ms = 0;           // across a link of a 50 ms round trip (0: farTargetMs
                                     // carried on at the pace from loopback to 20 ms)
    int maxRoundTrips = 0;           // round trips a user action may take (0: no limit)

    // The target on a link of `roundTripMs` (0 = loopback): the targets at 0,
    // 20 and 50 ms joined by straight lines, carried on past the last.
    double TargetAt(double roundTripMs) const;
};

// A user action (a page entered, a list choice, a save, a window opened):
// 100 ms on loopback, 120 ms at 20 ms, 250 ms at 50 ms, at most 4 round trips.
Step ActionStep(const char* name, std::function<void()> prepare, std::function<bool()> run,
                std::function<bool()> check = {});
// A page fill of 2,000 rows: 60 ms on loopback, 150 ms at 20 ms (the client's
// 60 ms and 4 round trips), 300 ms at 50 ms, at most 4 round trips.
Step GridStep(const char* name, std::function<void()> prepare, std::function<bool()> run,
              std::function<bool()> check = {});

// The responder answers the message boxes and confirmations the steps meet.

// 登录 clicked until the main window is set up and shown: a unit user and admin.
QList<Step> LoginSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// Entering the registration page and saving an athlete through the entry dialog.
QList<Step> RegistrationSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// Filling the score grid of the big event and uploading 1,000 scores.
QList<Step> ScoringSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// Composite scores, event ranking and team ranking of the big event.
QList<Step> RankingSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// The score statistics grid and the printed result list.
QList<Step> ResultsSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// The check-in page of the designated unit: competition, school, category.
QList<Step> CheckinSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// The members page (one unit and 全部), the fee query and the member dues window.
QList<Step> MembershipSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// The saves of the team record (registration and check-in page) and the
// member dues window's payment upload.
QList<Step> SaveSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// The report printing page: roll-call and score record grids and their
// prints, the order book, the data statistics and the participation window.
QList<Step> ReportSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// Importing 1,000 athletes (window 导入) and 1,000 members (page 会员管理) from workbooks.
QList<Step> ImportSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// The local copy of the province, with clear passwords and with hashes.
QList<Step> LocalCopySteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
