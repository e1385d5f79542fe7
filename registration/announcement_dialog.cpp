/*
 * Shows the announcement a designated unit publishes for a category. The constructor registers the
 * banner resource, builds the form at a fixed size, and fills the heading and text box once from
 * UnitAnnouncement.
 */
#include "registration/announcement_dialog.h"
#include "common/db/session.h"

#include "registration/registration_queries.h"

#include "ui_announcement_dialog.h"

// The banner lives in the program's resources, linked from a static library:
// its registration is pulled in explicitly.
static void loadBanner() { Q_INIT_RESOURCE(banner); }

AnnouncementDialog::AnnouncementDialog(const QString& categoryCode, const QString& unit, QWidget* parent)
    : QDialog(parent), m_categoryCode(categoryCode), AnnouncementUnit(unit)
{
    // Runs before setupUi, so the banner the form refers to is registered when the form loads it.
    loadBanner();
    ui = new Ui::AnnouncementDialog;
    ui->setupUi(this);
    // Keeps the size the form was designed with and stops the user resizing.
    setFixedSize(size());
    connect(ui->按钮1, &QPushButton::clicked, this, &AnnouncementDialog::CloseAnnouncement);
    LoadAnnouncement();
}

AnnouncementDialog::~AnnouncementDialog() { delete ui; }

void AnnouncementDialog::LoadAnnouncement()
{
    const QString heading = AnnouncementUnit + QStringLiteral("--定点单位公告");
    setWindowTitle(heading);
    ui->透明标签1->setText(heading);
    ui->编辑框1->setPlainText(UnitAnnouncement(Session::DbConnection, m_categoryCode, AnnouncementUnit));
}

void AnnouncementDialog::CloseAnnouncement() { close(); }
