#pragma once
// What the athlete entry dialog keeps between loading and saving: the event
// rows with their prompts and, in the modify modes, what was loaded and what
// the user has changed since.

#include <QList>
#include <QString>

struct EntryEventRow {
    // The grid as it stands: columns 0 to 4.
    QString Code, Name, RemarkCell, SameGroupCell;
    bool Ticked = false;
    // The event's demands on an entry: remark / same-group value required
    // ("Y") and the prompt naming what to write.
    QString plqz, plqzts, tzqz, tzqzts;
    // Modify modes: the athlete's entry as loaded (all empty when the athlete
    // has none for this event) and as it stands now.
    QString LoadedSelection, LoadedRemark, LoadedSameGroup;
    QString CurrentSelection, CurrentRemark, CurrentSameGroup;
};

struct SavedEntryRow {
    QString Code, Remark, SameGroup;   // three empty texts for an unticked row
};

struct EntryDialogState {
    // The boxes as typed.
    QString NumberBox, MemberBox, NameBox, SchoolBox, GroupBox, CoachBox;
    QString ChosenSex = QStringLiteral("男");
    QList<EntryEventRow> Rows;
    // Modify modes: the number the athlete's rows are found by, the number as
    // loaded, and the fields as they stand (spaces removed).
    QString AthleteKey, LoadedNumber;
    QString CurrentNumber, CurrentMember, CurrentName, CurrentCoach;
    // Add modes: filled by the save, one per grid row.
    QList<SavedEntryRow> SavedRows;
};

// What a successful save hands back to the page that opened the dialog, so
// that the page brings its own grid row and count box up to date.
struct SavedAthlete {
    int EntryDialogMode = 0;
    int GridRow = 0;                  // modify modes: the row the dialog was opened on
    QString Number, Name, Sex, School, GroupName;
    int Csrs = 0, User6 = 0;          // the team's counts after the save
    QList<SavedEntryRow> AddedRows;   // add modes: one per event row, empty when unticked
    QList<EntryEventRow> Rows;        // modify modes: each event as loaded and as saved
};

// A box text with every space character taken out, wherever it stands.
QString RemoveSpaces(const QString& text);
