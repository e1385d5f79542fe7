#include "common/db/passwords.h"

#include <QThread>
#include <argon2.h>
#include <sodium.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/mman.h>

namespace {
bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// An argon2id hash at the interactive cost fills 64 MiB and then reads it
// 1 KiB at a time at places all over it. In pages of 4 KiB nearly every such
// read misses the processor's address cache and walks the page tables (twice
// over in a virtual machine): a hash took 270-330 ms on our 8-processor
// machine and under 100 ms in pages of 2 MiB. The system gives large pages
// only to memory that asks for them (transparent_hugepage "madvise", Debian's
// default), so the hash's memory is mapped here and asks.
int allocateHashMemory(uint8_t** memory, size_t bytes)
{
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return ARGON2_MEMORY_ALLOCATION_ERROR;
#ifdef MADV_HUGEPAGE
    madvise(p, bytes, MADV_HUGEPAGE);
#endif
    *memory = static_cast<uint8_t*>(p);
    return ARGON2_OK;
}

void freeHashMemory(uint8_t* memory, size_t bytes) { munmap(memory, bytes); }

QByteArray base64(const unsigned char* bytes, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size))
        .toBase64(QByteArray::OmitTrailingEquals);
}
}

QString PasswordHash(const QString& plain)
{
    if (!ready())
        return QString();
    // The hash libsodium's crypto_pwhash_str makes at the interactive cost
    // (argon2id, one lane, a 16-byte random salt, 32 bytes of hash, in the
    // standard encoding), made by libargon2, which lets the hash's memory be
    // mapped as above; logins check it with libsodium.
    const QByteArray bytes = plain.toUtf8();
    unsigned char salt[crypto_pwhash_SALTBYTES];
    randombytes_buf(salt, sizeof salt);
    unsigned char hash[32];   // libsodium's string hashes hold 32 bytes
    const quint32 memoryKiB = quint32(crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024);
    const quint32 passes = quint32(crypto_pwhash_OPSLIMIT_INTERACTIVE);
    argon2_context c{};
    c.out = hash;
    c.outlen = sizeof hash;
    c.pwd = reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.constData()));
    c.pwdlen = quint32(bytes.size());
    c.salt = salt;
    c.saltlen = sizeof salt;
    c.t_cost = passes;
    c.m_cost = memoryKiB;
    c.lanes = 1;
    c.threads = 1;
    c.version = ARGON2_VERSION_13;
    c.allocate_cbk = allocateHashMemory;
    c.free_cbk = freeHashMemory;
    c.flags = ARGON2_DEFAULT_FLAGS;
    if (argon2id_ctx(&c) != ARGON2_OK)
        return QString();
    const QByteArray encoded = "$argon2id$v=" + QByteArray::number(ARGON2_VERSION_13) + "$m="
                               + QByteArray::number(memoryKiB) + ",t=" + QByteArray::number(passes) + ",p=1$"
                               + base64(salt, sizeof salt) + '$' + base64(hash, sizeof hash);
    sodium_memzero(hash, sizeof hash);
    return QString::fromLatin1(encoded);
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
