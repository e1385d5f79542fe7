/*
 * Ends the process with std::exit unless a handler is installed, in which case only the handler
 * receives the code.
 */
#include "session/program_exit.h"

#include <cstdlib>

namespace ProgramExit {
namespace {
std::function<void(int)>& handler()
{
    static std::function<void(int)> h;
    return h;
}
}

void End(int code)
{
    if (handler()) {
        handler()(code);
        return;
    }
    std::exit(code);
}

void SetHandler(std::function<void(int)> h) { handler() = std::move(h); }
}
