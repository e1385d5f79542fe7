#pragma once
// Ending the program at once (the version check, the login window's 退出).
// The program exits the process; tests install a handler that records the code.

#include <functional>

namespace ProgramExit {
// Ends the program with `code` (nothing after it runs in the program).
void End(int code);
// Replaces the ending (tests); an empty handler restores the process exit.
void SetHandler(std::function<void(int)> handler);
}
