#include "registration/athlete_entry_dialog.h"

#include "ui_athlete_entry_dialog.h"

AthleteEntryDialog::AthleteEntryDialog(const EntryDialogContext& context, QWidget* parent)
    : QDialog(parent), ui(new Ui::AthleteEntryDialog), m_context(context)
{
    ui->setupUi(this);
}

AthleteEntryDialog::~AthleteEntryDialog() { delete ui; }
