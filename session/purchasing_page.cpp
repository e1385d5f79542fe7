/*
 * Drives the purchasing page. Entering it rebuilds a 10 by 6 grid whose first cell shows the
 * site's fixed picture. A left click on the picture box loads a chosen jpg into m_pictureFile and
 * m_pictureBytes. AddProduct then checks the typed fields, the price and the number's uniqueness,
 * uploads those bytes by FTP and only then inserts the row. A picture must therefore be picked
 * before adding, and the online checkbox keeps m_productOnline in step.
 */
#include "session/purchasing_page.h"

#include "ui_purchasing_page.h"

#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "common/ui/typed_boxes.h"
#include "membership/fee_queries.h"
#include "session/products.h"
#include "session/web_transfer.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPixmap>
#include <QSignalBlocker>

namespace {
constexpr int kRows = 10;
constexpr int kColumns = 6;
}

PurchasingPage::PurchasingPage(QWidget* parent) : Page(parent), ui(new Ui::PurchasingPage)
{
    ui->setupUi(this);
    // Without the filter the label gets no click handling; eventFilter turns a left press on it
    // into PickProductPicture.
    ui->模型采购_图片框2->installEventFilter(this);
    connect(ui->选择框18, &QCheckBox::toggled, this, &PurchasingPage::ProductOnlineChanged);
    connect(ui->模型采购_高级表格, &QTableWidget::cellChanged, this, &PurchasingPage::ProductGridCellChanged);
    connect(ui->按钮37, &QPushButton::clicked, this, &PurchasingPage::AddProduct);
}

PurchasingPage::~PurchasingPage() { delete ui; }

void PurchasingPage::Enter() { SetupPurchasingPage(); }

bool PurchasingPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->模型采购_图片框2 && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        PickProductPicture();
        // Returning true consumes the press so the label does not handle it further.
        return true;
    }
    return Page::eventFilter(watched, event);
}

void PurchasingPage::SetupPurchasingPage()
{
    ui->选择框18->setChecked(false);
    m_productOnline = QStringLiteral("N");

    QTableWidget* grid = ui->模型采购_高级表格;
    // The blocker keeps the new items from firing cellChanged into ProductGridCellChanged while
    // the grid is built.
    const QSignalBlocker block(grid);
    grid->clear();
    grid->setRowCount(kRows);
    grid->setColumnCount(kColumns);
    static const int widths[kColumns] = {100, 80, 120, 150, 80, 40};
    for (int c = 0; c < kColumns; ++c)
        grid->setColumnWidth(c, widths[c]);
    for (int r = 0; r < kRows; ++r) {
        // Column 0 holds a QLabel cell widget rather than an item; column 5 is a checkbox and
        // columns 1 to 4 are read-only text.
        for (int c = 1; c < kColumns; ++c) {
            auto* item = new QTableWidgetItem;
            if (c == 5) {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
                item->setCheckState(Qt::Unchecked);
            } else {
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            }
            if (c == 4) {
                QFont f = item->font();
                f.setPointSize(10);
                item->setFont(f);
            }
            grid->setItem(r, c, item);
        }
        auto* picture = new QLabel;
        picture->setScaledContents(true);
        grid->setCellWidget(r, 0, picture);
    }
    // The web site's fixed picture; nothing downloaded leaves the cell empty.
    QPixmap fixed;
    const QByteArray bytes = HttpGet(PurchasingPictureAddress(), WebTimeoutSeconds());
    if (!bytes.isEmpty())
        fixed.loadFromData(bytes);
    // Only row 0 gets the picture; a failed download or undecodable data sets a null pixmap, which
    // shows nothing.
    static_cast<QLabel*>(grid->cellWidget(0, 0))->setPixmap(fixed);
}

void PurchasingPage::PickProductPicture()
{
    const QString file = Dialogs::OpenFileName(QString(), QStringLiteral("*.jpg"));
    if (file.isEmpty())
        return;
    QFile f(file);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // A file that cannot be read leaves bytes empty and the pixmap null; then both members below
    // are cleared, so a later AddProduct returns at its first check.
    QPixmap picture;
    picture.loadFromData(bytes);
    ui->模型采购_图片框2->setPixmap(picture);
    // Only a file that shows as a picture can be added.
    m_pictureFile = picture.isNull() ? QString() : file;
    m_pictureBytes = picture.isNull() ? QByteArray() : bytes;
}

void PurchasingPage::ProductOnlineChanged()
{
    m_productOnline = ui->选择框18->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
}

void PurchasingPage::ProductGridCellChanged(int row, int column)
{
    QTableWidget* grid = ui->模型采购_高级表格;
    if (column != 5 || !grid->item(row, 5))
        return;
    const QColor colour = grid->item(row, 5)->checkState() == Qt::Checked ? QColor(100, 100, 100) : QColor(Qt::white);
    // Setting backgrounds emits cellChanged for column 5 again; the blocker keeps that from
    // re-entering this method.
    const QSignalBlocker block(grid);
    // Column 0 has only a cell widget and no item, so only columns 1 to 5 are coloured.
    for (int c = 0; c < kColumns; ++c)
        if (QTableWidgetItem* item = grid->item(row, c))
            item->setBackground(colour);
}

void PurchasingPage::AddProduct()
{
    NewProduct p;
    p.number = ui->编辑框99->text();
    // The stored address and the uploaded file are both built from the same bare file name.
    p.pictureAddress = WebPictureAddress(QFileInfo(m_pictureFile).fileName());
    p.link = ui->编辑框100->text();
    p.name = ui->编辑框101->text();
    p.maker = ui->编辑框102->text();
    p.specs = ui->编辑框103->text();
    p.text = ui->编辑框104->text();
    p.online = m_productOnline;
    bool priceOk = false;
    // p.price is empty unless the text is an amount, so emptiness below is tested on the raw text:
    // a blank price returns silently, while a non-blank one that is no amount gets the message.
    p.price = ProductPriceText(ui->编辑框105->text(), &priceOk);
    // Nothing to add without a picture, a number, an address and a price.
    if (m_pictureBytes.isEmpty() || p.number.isEmpty() || p.link.isEmpty() || ui->编辑框105->text().trimmed().isEmpty())
        return;
    // A price that is no amount is named before anything goes up or in.
    if (!priceOk) {
        Dialogs::Message(FeeNotAnAmountMessage(BoxCaption(ui->透明标签_产品价格)));
        return;
    }
    if (!TypedTextsAccepted(ProductTypedTexts(p)))
        return;
    // The count runs before the upload, so a duplicate number, or a failed count returned
    // silently, never sends the picture.
    const int existing = CountProductsNumbered(p.number);
    if (existing < 0)
        return;
    if (existing > 0) {
        Dialogs::Message(QStringLiteral("该产品编号已存在，不得添加！！！"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool uploaded = FtpUpload(FtpTargetFromSettings(), QFileInfo(m_pictureFile).fileName(), m_pictureBytes);
    // The wait cursor is restored whatever FtpUpload returned.
    QApplication::restoreOverrideCursor();
    if (!uploaded) {
        Dialogs::Message(QStringLiteral("图片无法上传，添加失败！"));
        return;
    }
    if (InsertProduct(p))
        Dialogs::Message(QStringLiteral("添加模型产品成功！"));
}
