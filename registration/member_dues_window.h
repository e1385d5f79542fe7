#pragma once
// The window 上传会员: the athletes a unit entered in one category with their
// yearly dues and the competition fee due, paid and to pay now; printed, and
// in the payment mode (2) recorded as paid. Opening it first creates the
// member and dues rows the unit's entries still lack.

#include "registration/member_dues.h"

#include <QDialog>
#include <functional>

namespace Ui { class MemberDuesWindow; }

class MemberDuesWindow : public QDialog {
    Q_OBJECT
public:
    explicit MemberDuesWindow(const MemberDuesContext& context, QWidget* parent = nullptr);
    ~MemberDuesWindow() override;

    // Tests take the window here instead of its modal run.
    static inline std::function<void(MemberDuesWindow&)> ShowHook;

    void LoadMemberDuesWindow();
    void EnsureMemberAndDuesRows();
    QString LastPrintPath() const { return m_lastPrintPath; }

public slots:
    void UpdateDuesTotal();
    void PaymentMethodChanged(int index);
    void UploadMemberPayments();
    void PrintMemberDues();
    void CloseMemberDuesWindow();

private:
    // Modes 1 and 2 make the member and dues rows the entries lack.
    bool MakesMemberAndDuesRows() const;
    // The rows read with the window's opening (read false: the reading
    // failed) into the grid and its total row.
    void FillMemberDuesWindowGrid(bool read, QList<DuesWindowRow> rows);

    Ui::MemberDuesWindow* ui;
    MemberDuesContext m_context;
    int MemberDuesFeeMode = 0;
    QList<DuesWindowRow> m_rows;
    QString m_lastPrintPath;
};

// Opens the window modally for the opener's context (1 from the registration
// page, 2 from the check-in page).
void OpenMemberDuesWindow(const MemberDuesContext& context, QWidget* parent);
