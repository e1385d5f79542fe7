#pragma once
// The read-only window that shows a notice opened from the login window's list.

#include <QDialog>

namespace Ui { class NoticeViewer; }

class NoticeViewer : public QDialog {
    Q_OBJECT
public:
    // The notice handed to the viewer; emptied when the viewer goes.
    static inline QString ViewedNoticeTitle;
    static inline QString ViewedNoticeContent;
    static inline QString ViewedNoticeDate;

    // Creating the window runs LoadNoticeViewer.
    explicit NoticeViewer(QWidget* parent = nullptr);
    // Destroying it runs ReleaseNoticeViewer.
    ~NoticeViewer() override;

    void LoadNoticeViewer();
    void ResizeNoticeViewer();
    void ReleaseNoticeViewer();

    // Reads the notice at position `position` of the login list (newest first)
    // into the Viewed* variables; false when it cannot be read.
    static bool ReadLoginNotice(int position);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Ui::NoticeViewer* ui;
};
