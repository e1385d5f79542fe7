#pragma once
// The window "审核情况": every unit account's work unit, approval and
// application date, so that an applicant can see whether it was approved.

#include <QDialog>

namespace Ui { class ReviewStatusWindow; }

class ReviewStatusWindow : public QDialog {
    Q_OBJECT
public:
    // Creating the window runs LoadReviewStatus.
    explicit ReviewStatusWindow(QWidget* parent = nullptr);
    ~ReviewStatusWindow() override;

    // Fills the list once; a failed query leaves it empty.
    void LoadReviewStatus();

private:
    Ui::ReviewStatusWindow* ui;
};
