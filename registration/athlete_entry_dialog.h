#pragma once
// The athlete entry dialog: adds or changes one athlete of a unit's team with
// the events offered to the team's group.

#include "registration/entry_context.h"

#include <QDialog>

namespace Ui { class AthleteEntryDialog; }

class AthleteEntryDialog : public QDialog {
    Q_OBJECT
public:
    // `context` describes the opener (mode, category, team, its grid and count box).
    explicit AthleteEntryDialog(const EntryDialogContext& context, QWidget* parent = nullptr);
    ~AthleteEntryDialog() override;

    Ui::AthleteEntryDialog* ui;

private:
    EntryDialogContext m_context;
};
