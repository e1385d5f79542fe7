#pragma once
// The window in which a super user writes a new notice or changes the one
// chosen on page 通知管理. It stays open after a publish or change; 取消
// closes it.

#include <QDialog>
#include <QString>

namespace Ui { class NoticeEditor; }

class NoticeEditor : public QDialog {
    Q_OBJECT
public:
    // Mode 1 publishes a new notice; mode 2 changes notice `selectedNumber`.
    NoticeEditor(int mode, const QString& selectedNumber, QWidget* parent = nullptr);
    ~NoticeEditor() override;

    int Mode() const { return m_mode; }

    // Creation: caption, button text and the boxes of the mode.
    void LoadNoticeEditor();
    // 按钮1: stores the new notice or the change.
    void PublishNotice();
    // 按钮2: empties the three boxes.
    void ClearNoticeEditor();
    // 按钮3: closes the window.
    void CloseNoticeEditor();

signals:
    // A new notice was stored (the opener refills its list).
    void NoticePublished();

private:
    Ui::NoticeEditor* ui;
    int m_mode;
    QString m_selectedNumber;
};
