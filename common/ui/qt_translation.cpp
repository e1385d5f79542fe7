/*
 * Makes Chinese (China) the default locale and installs Qt translators: first a small built-in
 * table of file-icon-provider texts, then Qt's qtbase and qtwebengine catalogs from Qt's
 * translations directory.
 */
#include "common/ui/qt_translation.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Texts of Qt 6 that the Simplified Chinese catalogs of Debian's Qt 6.4 do
// not carry yet (they came with Qt 6's file icon provider).
class MissingQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;

    // The translator loads no file, so the base isEmpty would report true, although its table is
    // never empty.
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        static const QHash<QByteArray, QString> texts = {
            {"QAbstractFileIconProvider\x1f" "Folder", QStringLiteral("文件夹")},
            {"QAbstractFileIconProvider\x1f" "File", QStringLiteral("文件")},
            {"QAbstractFileIconProvider\x1f" "Drive", QStringLiteral("驱动器")},
            {"QAbstractFileIconProvider\x1f" "%1 File", QStringLiteral("%1 文件")},
            {"QAbstractFileIconProvider\x1f" "Alias", QStringLiteral("替身")},
            {"QAbstractFileIconProvider\x1f" "Shortcut", QStringLiteral("快捷方式")},
        };
        // Disambiguation and count are ignored. An unknown pair gives a null QString, and Qt then
        // goes on to the other translators or the source text.
        return texts.value(QByteArray(context) + '\x1f' + sourceText);
    }
};

}   // namespace

bool InstallQtChineseTranslation()
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    QCoreApplication* app = QCoreApplication::instance();
    // Installed first, asked last: the catalogs' own texts win.
    QCoreApplication::installTranslator(new MissingQtTexts(app));
    bool all = true;
    for (const QString& module : {QStringLiteral("qtbase"), QStringLiteral("qtwebengine")}) {
        // Translators are parented to the application, so they live for the whole run. A failed
        // load deletes its translator and sets the result false, and the next module is still
        // tried.
        auto* translator = new QTranslator(app);
        if (translator->load(chinese, module, QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(translator);
        } else {
            delete translator;
            all = false;
        }
    }
    return all;
}
