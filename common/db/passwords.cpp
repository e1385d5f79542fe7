#include "common/db/passwords.h"

#include <sodium.h>

namespace {
bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}

QString PasswordHash(const QString& plain)
{
    if (!ready())
        return QString();
    const QByteArray bytes = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, bytes.constData(), quint64(bytes.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool IsPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2id$"));
}

bool PasswordMatches(const QString& typed, const QString& stored)
{
    if (typed.isEmpty() || stored.isEmpty() || !ready())
        return false;
    const QByteArray bytes = typed.toUtf8();
    if (IsPasswordHash(stored)) {
        const QByteArray hash = stored.toLatin1();
        return crypto_pwhash_str_verify(hash.constData(), bytes.constData(),
                                        quint64(bytes.size())) == 0;
    }
    const QByteArray clear = stored.toUtf8();
    return clear.size() == bytes.size()
           && sodium_memcmp(clear.constData(), bytes.constData(), size_t(bytes.size())) == 0;
}
