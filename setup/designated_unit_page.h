#pragma once
// The main window's page "定点单位": the designated units, their editor and
// the grid of teams registered with a unit.

#include "common/ui/page.h"

namespace Ui { class DesignatedUnitPage; }

class DesignatedUnitPage : public Page {
    Q_OBJECT
public:
    explicit DesignatedUnitPage(QWidget* parent = nullptr);
    ~DesignatedUnitPage() override;
    // Entering the page: editor emptied, unit list, regions and team grid set up.
    void Enter() override;

    // Empties the editor, enables the name box and refills the link combo.
    void ClearDesignatedUnitEditor();
    // "无", then "gzdw|yhm" of every approved unit account.
    void FillAccountLinkCombo();
    // The unit names, by name.
    void FillDesignatedUnitList();
    // The regions of wlh_qyb.
    void FillRegionCombo();
    // The team grid's header row and column widths, one empty row.
    void SetupDesignatedUnitTeamGrid();

private:
    Ui::DesignatedUnitPage* ui;
};
