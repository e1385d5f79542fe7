#pragma once
// The main window's page "成绩公布": with a results publication address the
// page is a link to it; without one it shows its three inner pages.

#include "common/ui/page.h"

namespace Ui { class PublicationPage; }

// The address to open for the results publication address: http and https
// addresses only (a bare host name is taken as http); "" for anything else,
// so that no local file or program is opened from a stored setting.
QString ResultsLinkTarget(const QString& address);

class PublicationPage : public Page {
    Q_OBJECT
public:
    explicit PublicationPage(QWidget* parent = nullptr);
    ~PublicationPage() override;
    // Shows the inner pages (page 0 chosen) or the link label by ResultsWebAddress.
    void Enter() override;

    // Left button on 透明标签117 and on 透明标签100.
    void OpenResultsLink();
    void OpenAwardResultsLink();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::PublicationPage* ui;
};
