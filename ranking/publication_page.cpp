/*
 * Opens the session's results publication address from the publication page and switches the page
 * between its inner tabs and a link label. Enter shows the tab widget when the address is blank
 * and the label otherwise. The event filter sends left presses on 透明标签117 and 透明标签100 to
 * openResultsAddress, which opens the address only when ResultsLinkTarget accepts it.
 */
#include "ranking/publication_page.h"

#include "ui_publication_page.h"

#include "common/db/session.h"
#include "common/ui/dialogs.h"

#include <QDebug>
#include <QMouseEvent>
#include <QUrl>

QString ResultsLinkTarget(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return QString();
    const QUrl url = QUrl::fromUserInput(trimmed);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    return url.toString();
}

namespace {

void openResultsAddress()
{
    const QString address = Session::ResultsWebAddress;
    // A blank setting opens nothing and shows no message; only an address that is set but rejected
    // is logged and reported.
    if (address.trimmed().isEmpty())
        return;
    const QString target = ResultsLinkTarget(address);
    if (target.isEmpty()) {
        qWarning().noquote() << "results publication address not opened:" << address;
        Dialogs::Message(QStringLiteral("成绩公布网址不是有效的网页地址，无法打开！"), Dialogs::Icon::Warning);
        return;
    }
    Dialogs::OpenUrl(target);
}

}

PublicationPage::PublicationPage(QWidget* parent) : Page(parent), ui(new Ui::PublicationPage)
{
    ui->setupUi(this);
    ui->成绩公布_模型类别_超级列表框7->setColumnWidth(0, 60);
    ui->模型类别_超级列表框8->setColumnWidth(0, 60);
    ui->透明标签117->installEventFilter(this);
    ui->透明标签100->installEventFilter(this);
}

PublicationPage::~PublicationPage() { delete ui; }

void PublicationPage::Enter()
{
    const bool noAddress = Session::ResultsWebAddress.trimmed().isEmpty();
    ui->高级选择夹4->setVisible(noAddress);
    ui->透明标签117->setVisible(!noAddress);
    // Each entry to the page starts again on inner page 0.
    if (noAddress)
        ui->高级选择夹4->setCurrentIndex(0);
}

void PublicationPage::OpenResultsLink() { openResultsAddress(); }

void PublicationPage::OpenAwardResultsLink() { openResultsAddress(); }

bool PublicationPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui->透明标签117) {
            OpenResultsLink();
            // Returning true takes the press, so neither the label nor Page sees it.
            return true;
        }
        if (watched == ui->透明标签100) {
            OpenAwardResultsLink();
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}
