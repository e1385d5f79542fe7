#include "bench/step.h"

QList<Step> CheckinSteps(const ProvinceFacts&, Dialogs::ScriptedResponder*) { return {}; }
