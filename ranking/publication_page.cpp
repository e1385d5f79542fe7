#include "ranking/publication_page.h"

#include "ui_publication_page.h"

PublicationPage::PublicationPage(QWidget* parent) : Page(parent), ui(new Ui::PublicationPage)
{
    ui->setupUi(this);
}

PublicationPage::~PublicationPage() { delete ui; }

void PublicationPage::Enter() {}
