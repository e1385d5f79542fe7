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
};

// The responder answers the message boxes and confirmations the steps meet.

// Entering the registration page and saving an athlete through the entry dialog.
QList<Step> RegistrationSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// Filling the score grid of the big event and uploading 1,000 scores.
QList<Step> ScoringSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// Composite scores, event ranking and team ranking of the big event.
QList<Step> RankingSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// The score statistics grid and the printed result list.
QList<Step> ResultsSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
// Importing 1,000 athletes (window 导入) and 1,000 members (page 会员管理) from workbooks.
QList<Step> ImportSteps(const ProvinceFacts& f, Dialogs::ScriptedResponder* answers);
