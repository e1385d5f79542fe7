/*
 * Builds Qt's non-native file dialog for one file and runs it modally. A proxy model placed over
 * the file list rewrites the date column's text through the default QLocale.
 */
#include "common/ui/file_dialog.h"

#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QTreeView>
#include <memory>

namespace {

constexpr int kDateColumn = 3;

// The file list's date column in the default locale (Chinese in the
// program) rather than the computer's.
class LocalDates : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Only the displayed text of column 3 changes; other roles come from the source model, and
        // with a source that is not a QFileSystemModel the value passes through unchanged.
        if (role == Qt::DisplayRole && index.column() == kDateColumn)
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel()))
                return QLocale().toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
        return QIdentityProxyModel::data(index, role);
    }
};

}   // namespace

QFileDialog* MakeFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption,
                            const QString& dir, const QString& filter)
{
    auto* dialog = new QFileDialog(parent, caption, dir, filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(mode);
    // Open mode requires an existing file; save mode allows a new name.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setProxyModel(new LocalDates(dialog));
    // The dates are wider in that form than the column Qt gives them.
    if (auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView")))
        view->header()->setSectionResizeMode(kDateColumn, QHeaderView::ResizeToContents);
    return dialog;
}

QString RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption, const QString& dir,
                      const QString& filter)
{
    // unique_ptr deletes the dialog when the call returns, whether the user accepted or cancelled.
    const std::unique_ptr<QFileDialog> dialog(MakeFileDialog(parent, mode, caption, dir, filter));
    if (dialog->exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string when nothing was selected.
    return dialog->selectedFiles().value(0);
}
