#include "common/db/passwords.h"

#include <QThread>
#include <sodium.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Set on a thread while it makes a hash (see mmap below).
thread_local bool t_hashing = false;

struct Hashing {
    Hashing() { t_hashing = true; }
    ~Hashing() { t_hashing = false; }
};
}

#if defined(__linux__) && defined(SYS_mmap) && defined(MADV_HUGEPAGE)
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif
// An argon2id hash at the interactive cost fills 64 MiB, which libsodium maps
// for it (mmap, anonymous, populated) and then reads 1 KiB at a time at
// places all over it. In pages of 4 KiB nearly every such read misses the
// processor's address cache, and each miss walks the page tables (twice over
// in a virtual machine): the hash took 330 ms on our 8-processor machine and
// 57 ms in pages of 2 MiB, whose 32 entries stay in the cache. The system
// gives large pages only to memory asked for them (transparent_hugepage
// "madvise", Debian's default), and libsodium does not ask; this program's
// mmap does for the mappings a hashing thread makes. Every other mapping, and
// every one of the other threads, is passed on unchanged. It is the system
// call as the C library makes it; same arguments, same result.
extern "C" void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset)
{
    const bool hashMemory = t_hashing && fd == -1 && (flags & MAP_ANONYMOUS) && (flags & MAP_POPULATE)
                            && length >= (size_t(2) << 20);
    if (!hashMemory)
        return reinterpret_cast<void*>(syscall(SYS_mmap, addr, length, prot, flags, fd, offset));
    // Asked for large pages before its pages are made, then filled as
    // MAP_POPULATE would (a kernel without MADV_POPULATE_WRITE fills it as it
    // is first written).
    void* p = reinterpret_cast<void*>(syscall(SYS_mmap, addr, length, prot, flags & ~MAP_POPULATE, fd, offset));
    if (p != MAP_FAILED) {
        madvise(p, length, MADV_HUGEPAGE);
        madvise(p, length, MADV_POPULATE_WRITE);
    }
    return p;
}
#endif

QString PasswordHash(const QString& plain)
{
    if (!ready())
        return QString();
    const QByteArray bytes = plain.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    const Hashing hashing;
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
