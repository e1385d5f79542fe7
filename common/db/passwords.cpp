#include "common/db/passwords.h"

#include <QThread>
#include <sodium.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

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

QStringList PasswordHashes(const QStringList& plains, const std::function<void(int done)>& done)
{
    const int total = int(plains.size());
    std::vector<QString> hashes(size_t(plains.size()));
    std::mutex lock;
    std::condition_variable madeOne;
    int next = 0, made = 0;
    auto work = [&] {
        for (;;) {
            int i;
            {
                std::lock_guard<std::mutex> hold(lock);
                if (next >= total)
                    return;
                i = next++;
            }
            QString hash = PasswordHash(plains.at(i));
            {
                std::lock_guard<std::mutex> hold(lock);
                hashes[size_t(i)] = std::move(hash);
                ++made;
            }
            madeOne.notify_one();
        }
    };
    // One thread per processor: each hash holds its memory only while it is made.
    std::vector<std::thread> threads;
    for (int t = 0; t < qMin(qMax(1, QThread::idealThreadCount()), total); ++t)
        threads.emplace_back(work);
    {
        std::unique_lock<std::mutex> hold(lock);
        for (int told = 0; told < total;) {
            madeOne.wait(hold, [&] { return made > told; });
            told = made;
            if (done) {
                hold.unlock();
                done(told);
                hold.lock();
            }
        }
    }
    for (std::thread& t : threads)
        t.join();
    QStringList out;
    out.reserve(total);
    for (QString& h : hashes)
        out << std::move(h);
    return out;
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
