/*
 * Moves bytes between this program and a web server through libcurl: FtpUpload stores a byte array
 * in an FTP folder, and HttpGet reads an http(s) body into memory. Each call makes its own easy
 * handle, runs it to completion on the calling thread, and frees it before returning, while
 * initCurl runs the global libcurl setup once per process. The bytes pass through the readChunk
 * and writeChunk callbacks, which work on an Upload or Download on the caller's stack. The FTP
 * target, site address and timeouts come from the settings.
 */
#include "session/web_transfer.h"

#include "common/db/settings.h"

#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace {
void initCurl()
{
    // call_once keeps curl_global_init from running twice, even when two threads arrive together.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Upload {
    const QByteArray* data;
    qint64 sent = 0;
};

size_t readChunk(char* buffer, size_t size, size_t count, void* userdata)
{
    auto* u = static_cast<Upload*>(userdata);
    // Each call copies at most the buffer size. A 100-byte array with a 64-byte buffer gives 64,
    // then 36, then 0, and the 0 tells curl the upload is complete.
    const qint64 n = qMin<qint64>(qint64(size * count), u->data->size() - u->sent);
    memcpy(buffer, u->data->constData() + u->sent, size_t(n));
    u->sent += n;
    return size_t(n);
}

struct Download {
    QByteArray body;
    qint64 limit = 0;
};

size_t writeChunk(char* data, size_t size, size_t count, void* userdata)
{
    auto* d = static_cast<Download*>(userdata);
    const size_t n = size * count;
    // The limit applies to all chunks together: with a limit of 10, chunks of 6 and 6 keep the
    // first and refuse the second.
    if (d->body.size() + qint64(n) > d->limit)
        return 0;   // too large: curl stops with a write error
    d->body.append(data, qsizetype(n));
    return n;
}

// Each folder segment and the file name percent-encoded, so that no name can
// reach another folder or end the address early.
QString encodedPath(const QString& folder, const QString& fileName)
{
    QStringList parts;
    for (const QString& segment : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    parts << QString::fromLatin1(QUrl::toPercentEncoding(fileName));
    return parts.join(QLatin1Char('/'));
}
}

FtpTarget FtpTargetFromSettings()
{
    FtpTarget t;
    // Without an FTP host, the database host is used; the port defaults to 21 and the timeout to
    // 30 seconds.
    t.host = Settings::Value(QStringLiteral("ftp/host"), Settings::Value(QStringLiteral("db/host")));
    t.port = Settings::IntValue(QStringLiteral("ftp/port"), 21);
    t.user = Settings::Value(QStringLiteral("ftp/user"));
    t.password = Settings::Value(QStringLiteral("ftp/password"));
    t.folder = Settings::Value(QStringLiteral("ftp/folder"));
    t.timeoutSeconds = Settings::IntValue(QStringLiteral("ftp/timeout"), 30);
    return t;
}

bool FtpUpload(const FtpTarget& target, const QString& fileName, const QByteArray& data, QString* error)
{
    initCurl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        if (error)
            *error = QStringLiteral("curl_easy_init failed");
        return false;
    }
    const QByteArray url = (QStringLiteral("ftp://") + target.host + QLatin1Char(':') + QString::number(target.port)
                            + QLatin1Char('/') + encodedPath(target.folder, fileName))
                               .toUtf8();
    const QByteArray user = target.user.toUtf8();
    const QByteArray password = target.password.toUtf8();
    // upload lives in this stack frame, and curl reads it only during curl_easy_perform below.
    Upload upload{&data};
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readChunk);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(data.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(target.timeoutSeconds));
    // One number bounds both the connect phase and the whole transfer.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(target.timeoutSeconds));
    // NOSIGNAL stops libcurl from using signals for its timeouts, which matters when the call runs
    // off the main thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (rc != CURLE_OK && error)
        *error = QString::fromUtf8(curl_easy_strerror(rc));
    return rc == CURLE_OK;
}

QByteArray HttpGet(const QString& address, int timeoutSeconds, qint64 maxBytes)
{
    initCurl();
    CURL* curl = curl_easy_init();
    if (!curl)
        return QByteArray();
    const QByteArray url = address.toUtf8();
    Download d;
    d.limit = maxBytes;
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    // Both the first address and every redirect target must be http or https, with at most 5
    // redirects.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // FAILONERROR turns an HTTP status of 400 or above into a failure, so an error page yields an
    // empty result instead of its body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &d);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    // Any failure, including writeChunk refusing a body over maxBytes, returns an empty array. A
    // successful empty body looks the same.
    return rc == CURLE_OK ? d.body : QByteArray();
}

QString WebSiteAddress()
{
    QString site = Settings::Value(QStringLiteral("web/site"));
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site;
}

QString WebPictureAddress(const QString& fileName) { return WebSiteAddress() + QStringLiteral("/image/") + fileName; }

// 15 seconds when the setting is absent.
int WebTimeoutSeconds() { return Settings::IntValue(QStringLiteral("web/timeout"), 15); }
