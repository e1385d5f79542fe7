#pragma once
// Settings of the installation: server addresses and secrets. Read from an
// INI file (ORVANTA_CONFIG, else orvanta.ini beside the program); every key
// can be overridden by an environment variable ORVANTA_<GROUP>_<KEY>, e.g.
// ORVANTA_DB_PASSWORD for [db] password.

#include <QString>

namespace Settings {
QString Value(const QString& key, const QString& fallback = QString());   // "db/host"
int IntValue(const QString& key, int fallback);
// Overrides one key for this process (tests use it to pick their database).
void SetOverride(const QString& key, const QString& value);
}
