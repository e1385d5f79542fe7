#include "bench/step.h"

QList<Step> LocalCopySteps(const ProvinceFacts&, Dialogs::ScriptedResponder*) { return {}; }
