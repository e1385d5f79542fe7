#pragma once
// The main window's page "器材采购": adds a product to the web site's
// catalogue (wlh_mxcglb) after uploading its picture to the web server.

#include "common/ui/page.h"

#include <QByteArray>

namespace Ui { class PurchasingPage; }

class PurchasingPage : public Page {
    Q_OBJECT
public:
    explicit PurchasingPage(QWidget* parent = nullptr);
    ~PurchasingPage() override;
    void Enter() override;

    void SetupPurchasingPage();
    // Click on the picture box: the open-file dialog, then the picture shown.
    void PickProductPicture();
    void ProductOnlineChanged();
    void ProductGridCellChanged(int row, int column);
    void AddProduct();

    // "Y" or "N": the state of 上线否, written to sxf.
    QString ProductOnline() const { return m_productOnline; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::PurchasingPage* ui;
    QString m_productOnline = QStringLiteral("N");
    QString m_pictureFile;       // the chosen file
    QByteArray m_pictureBytes;   // its bytes as shown, which are uploaded
};
