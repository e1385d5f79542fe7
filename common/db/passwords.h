#pragma once
// Account passwords are kept as argon2id hashes (libsodium). Rows written
// before hashing was introduced may still hold the password itself; those are
// recognised here and rewritten as a hash at their next login.

#include <QString>
#include <QStringList>
#include <functional>

// A new argon2id hash of the password (empty on failure, e.g. out of memory).
QString PasswordHash(const QString& plain);
// New hashes of the passwords, in order, made on several threads at once:
// each takes its time and memory (argon2id). `done` is called on the calling
// thread with the number made so far, as they come. An empty entry where a
// hash could not be made.
QStringList PasswordHashes(const QStringList& plains, const std::function<void(int done)>& done = {});
// True when `stored` is one of our hashes rather than a password kept in clear.
bool IsPasswordHash(const QString& stored);
// True when the typed password matches what the account row holds: the hash
// is verified, a clear value is compared exactly. An empty typed text never matches.
bool PasswordMatches(const QString& typed, const QString& stored);
