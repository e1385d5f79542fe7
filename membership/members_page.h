#pragma once
// The main window's page "会员管理". Its inner page 会员信息 lists the units
// that own members, the members of the chosen unit (or of a search), and the
// yearly dues and payments of the member under the cursor; members are added
// in the window 添加会员, deleted, and exported to or imported from a workbook.
// A unit account sees only the members it owns.
//
// The grids use the table's own header for their headings, so a grid's data
// row r is the member (or year, or payment) number r + 1.

#include "common/ui/page.h"
#include "membership/member_queries.h"

#include <QLabel>
#include <QPointer>
#include <functional>

class AddMemberDialog;
class FeeQueryPanel;
class FeeSettingsPanel;
namespace Ui { class MembersPage; }

class MembersPage : public Page {
    Q_OBJECT
public:
    explicit MembersPage(QWidget* parent = nullptr);
    ~MembersPage() override;
    void Enter() override;

    // Runs the window 添加会员 that the page has made and connected; tests
    // replace it to fill and save the window without a modal loop. Null: modal.
    static inline std::function<void(AddMemberDialog*)> AddMemberHook;

    void EnterMembersPage();
    void MembersTabChanged(int index);
    void FillMemberUnitList();
    void MemberUnitSelected();
    void FindMembers();
    void FillMemberGrid();
    void MemberGridCursorMoved(int row);
    void FillMemberDuesGrid(const QString& hyh);
    void DuesGridCursorMoved(int row);
    void FillPaymentDetailsGrid(const QString& hyh);
    void OpenAddMember();
    void DeleteMember();
    void ExportMembers();
    void ImportMembers();

    // The label that shows the member export's running count: 透明标签112 of
    // page 成绩录入, which the main window hands over.
    void SetExportProgressLabel(QLabel* label) { m_exportProgress = label; }

private:
    MemberViewer viewer() const;
    void SetupMemberGridHeader();
    void appendMember(const NewMember& member);

    Ui::MembersPage* ui;
    FeeQueryPanel* m_feeQuery = nullptr;         // the inner page 竞赛缴费查询
    FeeSettingsPanel* m_feeSettings = nullptr;   // the inner page 会员收费设置
    MemberUnitFilter m_unitFilter;
    QString m_search;   // the last search, applied to the next fill only
    QPointer<QLabel> m_exportProgress;
};
