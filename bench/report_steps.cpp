#include "bench/step.h"

QList<Step> ReportSteps(const ProvinceFacts&, Dialogs::ScriptedResponder*) { return {}; }
