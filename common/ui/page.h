#pragma once
// A tab page of the main window. The main window's page switch calls Enter()
// each time the page becomes current; a page runs its loaders there.

#include <QString>
#include <QWidget>

class QLineEdit;

class Page : public QWidget {
    Q_OBJECT
public:
    explicit Page(QWidget* parent = nullptr) : QWidget(parent) {}
    virtual void Enter() {}

    // The main window's diagnostic line (编辑框4): some pages write the text
    // of a statement there; nothing reads it back.
    static void SetDiagnosticLine(QLineEdit* line);
    static void ShowStatementText(const QString& sql);
};
