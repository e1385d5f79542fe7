#pragma once
// The athlete entry dialog: adds or changes one athlete of a unit's team with
// the events offered to the team's group. Modes 1 (add) and 2 (modify) are
// opened by the registration page, 3 and 4 by the check-in page.

#include "registration/entry_context.h"
#include "registration/entry_state.h"

#include <QDialog>
#include <functional>

class MemberPickerDialog;
struct EnteredAthlete;
struct EventDefinition;

namespace Ui { class AthleteEntryDialog; }

class AthleteEntryDialog : public QDialog {
    Q_OBJECT
public:
    // `context` describes the opener (mode, category, team, its grid and count box).
    explicit AthleteEntryDialog(const EntryDialogContext& context, QWidget* parent = nullptr);
    ~AthleteEntryDialog() override;

    // Fills the window for the context's mode (run when the window is made).
    void LoadAthleteEntryDialog();
    // The state as the save sees it: the boxes and grid as they stand.
    EntryDialogState CollectEntryState() const;
    const EntryDialogState& State() const { return m_state; }
    // The prompt last shown in the balloon tip ("" when none yet).
    QString LastPrompt() const { return m_lastPrompt; }

    // Runs the member picker that 选择会员 has made; tests replace it to tick
    // and confirm without a modal loop. Null: run modally.
    static inline std::function<void(MemberPickerDialog*)> MemberPickerHook;

public slots:
    void EntryNumberChanged(const QString& text);
    void EntryMemberNumberChanged(const QString& text);
    void EntryNameChanged(const QString& text);
    void EntryCoachChanged(const QString& text);
    void EntrySexMale(bool checked);
    void EntrySexFemale(bool checked);
    void EntryCopyNumber();
    // 选择会员: a member of the unit chosen in the picker fills the member
    // number, the name and the sex.
    void EntryPickMember();
    // Editing of event grid cell (row, column) begins (0-based data rows).
    void EntryGridCellEntered(int row, int column);
    void EntryGridCellChanged(int row, int column);
    void SaveAthleteEntry();
    void EntryCancel();

signals:
    // A save went through; the opener shows it on its own grid and count box.
    void AthleteSaved(const SavedAthlete& saved);

private:
    Ui::AthleteEntryDialog* ui;

    bool IsModify() const;
    // A box's text kept (spaces removed) as the field's current value in the modify modes.
    void KeepTyped(QString& field, const QString& text);
    void HideMemberRow();
    void LayOutEventGrid(int rows);
    void FillEventRow(int row, const QString& code, const QString& name, const QString& remark,
                      bool remarkOpen, const QString& sameGroup, bool sameGroupOpen, bool ticked);
    // The event rows, ticked with the athlete's entries (none in the add modes).
    void ShowEvents(const QList<EventDefinition>& events, const EnteredAthlete& athlete);

    EntryDialogContext m_context;
    EntryDialogState m_state;
    QString m_lastPrompt;
    bool m_loading = false;
};
