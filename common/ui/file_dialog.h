#pragma once
// The file dialog of the program: Qt's own dialog (the same on every
// desktop), in Chinese throughout. Qt lists the files' dates in the
// computer's locale, which is English where no Chinese locale is installed;
// the dialog shows them in the program's Chinese form instead.

#include <QFileDialog>

// A dialog to open (AcceptOpen) or save (AcceptSave) one file.
QFileDialog* MakeFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption,
                            const QString& dir, const QString& filter);

// Runs such a dialog; the chosen file, or "" when the user cancelled.
QString RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption, const QString& dir,
                      const QString& filter);
