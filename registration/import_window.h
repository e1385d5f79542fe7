#pragma once
// Window 导入 of page 参赛报名: downloads the blank athlete workbook and
// imports a filled one into the unit's entries of the selected category.
// The import itself runs on the window's job slot (its own thread and
// connection), which also recounts the team in the import's transaction;
// the file dialog, the count box and the messages stay on the
// user-interface thread.

#include "common/export/job_slot.h"
#include "registration/athlete_import.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QLineEdit;
namespace Ui { class ImportWindow; }

class ImportWindow : public QDialog {
    Q_OBJECT
public:
    // `countBox` is the page's 编辑框52, refreshed after an import.
    ImportWindow(const QString& categoryCode, int teamGroupCode, QLineEdit* countBox,
                 QWidget* parent = nullptr);
    // Waits for a running import first.
    ~ImportWindow() override;

    // Click of 按钮1: save dialog, then the blank workbook; "保存成功！".
    void SaveImportTemplate();
    // Click of 按钮2: open dialog, then the import on the window's job slot;
    // returns at once. Refused while the previous import still runs.
    void ImportEntries();
    // The import's end on the user-interface thread: the count box shows the
    // team's counts as the import committed them (also after a refused row,
    // so the counts match the rows that stay) and the message is shown.
    void ImportFinished(const AthleteImportResult& result);

    JobSlot& Slot() { return m_slot; }
    const QString& CategoryCode() const { return m_categoryCode; }
    int TeamGroupCode() const { return m_teamGroupCode; }

    // Shows the window; tests replace it to drive the window without a modal loop.
    static inline std::function<void(ImportWindow&)> ShowHook;

protected:
    // The close box waits for a running import to end.
    void done(int result) override;

private:
    void setBusy(bool busy);
    void showCounts(const AthleteImportResult& result);

    Ui::ImportWindow* ui;
    QString m_categoryCode;
    int m_teamGroupCode = 0;
    QPointer<QLineEdit> m_countBox;
    JobSlot m_slot;
};

// Click of 按钮41 on page 参赛报名: opens window 导入 modally for the selected
// category and the team's group.
void OpenImportWindow(const QString& categoryCode, int teamGroupCode, QLineEdit* countBox,
                      QWidget* parent);
