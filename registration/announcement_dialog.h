#pragma once
// The window 定点单位公告: the announcement that a designated unit publishes
// for a category, under the program's banner.

#include <QDialog>

namespace Ui { class AnnouncementDialog; }

class AnnouncementDialog : public QDialog {
    Q_OBJECT
public:
    // `unit` is the designated unit whose announcement for `categoryCode` is shown.
    AnnouncementDialog(const QString& categoryCode, const QString& unit, QWidget* parent = nullptr);
    ~AnnouncementDialog() override;

    void LoadAnnouncement();
    void CloseAnnouncement();

private:
    Ui::AnnouncementDialog* ui;
    QString m_categoryCode;
    QString AnnouncementUnit;
};
