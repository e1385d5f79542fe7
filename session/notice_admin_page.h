#pragma once
// The main window's page "通知管理": the notices with the one chosen on show,
// and the buttons that publish, change and delete notices.

#include "common/ui/page.h"

namespace Ui { class NoticeAdminPage; }

class NoticeAdminPage : public Page {
    Q_OBJECT
public:
    explicit NoticeAdminPage(QWidget* parent = nullptr);
    ~NoticeAdminPage() override;
    void Enter() override;

    // Refills 通知管理_列表框2, newest first.
    void FillNoticeAdminList();
    // Selection change of the list: shows the notice and remembers its number.
    void NoticeAdminSelected();
    // 发布新通知 / 修改通知: open the notice editor in mode 1 / 2 (modal).
    void OpenNewNotice();
    void ModifyNotice();
    // 删除通知: deletes the list's current notice after a confirmation.
    void DeleteNotice();

    // The number of the notice last chosen in the list ("" until one was).
    QString SelectedNoticeNumber() const { return m_selectedNoticeNumber; }
    int NoticeEditorMode() const { return m_noticeEditorMode; }

private:
    void openNoticeEditor(int mode);

    Ui::NoticeAdminPage* ui;
    QString m_selectedNoticeNumber;
    int m_noticeEditorMode = 0;
};
