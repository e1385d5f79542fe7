/*
 * Settings::Value looks in four places, in order, all under one lock. First the process overrides,
 * then an environment variable named ORVANTA_ plus the key in upper case with "/" turned into "_",
 * then the INI file, and last the fallback. IntValue parses that text, and SetOverride fills the
 * first source.
 */
#include "common/db/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QMutex>
#include <QSettings>

namespace {
QMutex g_lock;
QHash<QString, QString> g_overrides;

QString configPath()
{
    const QByteArray env = qgetenv("ORVANTA_CONFIG");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    // Without an application object, the INI file is looked for in the current directory.
    const QString dir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                      : QDir::currentPath();
    return dir + QStringLiteral("/orvanta.ini");
}

QString envName(const QString& key)
{
    QString n = key.toUpper();
    n.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("ORVANTA_") + n;
}
}

namespace Settings {

QString Value(const QString& key, const QString& fallback)
{
    QMutexLocker lock(&g_lock);
    if (g_overrides.contains(key))
        return g_overrides.value(key);
    const QByteArray env = qgetenv(envName(key).toLatin1().constData());
    // isNull rather than isEmpty, so a variable that is set but empty still wins and yields an
    // empty value.
    if (!env.isNull())
        return QString::fromUtf8(env);
    QSettings ini(configPath(), QSettings::IniFormat);
    return ini.value(key, fallback).toString();
}

int IntValue(const QString& key, int fallback)
{
    bool ok = false;
    // A missing key gives an empty text, which fails to parse and so returns the fallback.
    const int v = Value(key).toInt(&ok);
    return ok ? v : fallback;
}

void SetOverride(const QString& key, const QString& value)
{
    QMutexLocker lock(&g_lock);
    g_overrides.insert(key, value);
}

}
