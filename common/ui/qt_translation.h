#pragma once
// Qt's own dialogs (print preview, file dialogs) in Chinese, like the rest of
// the program.

// Installs Qt's Simplified Chinese translation on the running application;
// false when it is not installed on this computer (Qt's dialogs then stay in
// English; the program's message boxes name their buttons themselves).
bool InstallQtChineseTranslation();
