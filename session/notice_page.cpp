#include "session/notice_page.h"

#include "ui_notice_page.h"

NoticePage::NoticePage(QWidget* parent) : Page(parent), ui(new Ui::NoticePage)
{
    ui->setupUi(this);
}

NoticePage::~NoticePage() { delete ui; }

void NoticePage::Enter() {}
