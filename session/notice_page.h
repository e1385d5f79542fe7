#pragma once
// The main window's page "通知": the notice list and the notice shown.

#include "common/ui/page.h"

#include <QStringList>

namespace Ui { class NoticePage; }

class NoticePage : public Page {
    Q_OBJECT
public:
    explicit NoticePage(QWidget* parent = nullptr);
    ~NoticePage() override;
    void Enter() override;

    // Refills 通知_列表框1, newest first.
    void FillNoticeList();
    // Refills it with items read already (the main window's set-up).
    void FillNoticeList(const QStringList& texts);
    // Shows the notice of the list's current item in 通知_编辑框1.
    void ShowNotice();
    // Selects the first (newest) notice and shows it.
    void ShowFirstNotice();

private:
    Ui::NoticePage* ui;
};
