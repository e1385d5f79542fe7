#pragma once
// Qt's own dialogs and menus (print preview, file dialogs, the web view's
// menu) in Chinese, like the rest of the program.

// Installs Qt's Simplified Chinese translations of the modules the program
// uses (qtbase, qtwebengine), the few texts Debian's catalogs lack (the file
// dialog's "Folder"), and Chinese as the default locale (month and day names,
// the file types of the file dialog). False when a catalog is not installed
// on this computer (its texts then stay in English; the program's message
// boxes name their buttons themselves).
bool InstallQtChineseTranslation();
