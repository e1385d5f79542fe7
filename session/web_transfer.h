#pragma once
// File transfer with the association's web server (libcurl): product
// pictures go up by FTP, pictures of the web site come down by HTTP. Both
// run on the calling thread and give up after the timeouts of the settings.

#include <QByteArray>
#include <QString>

struct FtpTarget {
    QString host;
    int port = 21;
    QString user;
    QString password;
    QString folder;        // the server folder pictures go to, "/"-separated
    int timeoutSeconds = 30;
};
// [ftp] host (default: the database host), port, user, password, folder, timeout.
FtpTarget FtpTargetFromSettings();

// Stores `data` as `fileName` in the target's folder. False (with a reason in
// `error` when given) when the server cannot be reached, refuses the login or
// the file.
bool FtpUpload(const FtpTarget& target, const QString& fileName, const QByteArray& data,
               QString* error = nullptr);

// The body of an http(s) address; empty when the server cannot be reached,
// answers with an error, is slower than `timeoutSeconds` or sends more than
// `maxBytes`.
QByteArray HttpGet(const QString& address, int timeoutSeconds, qint64 maxBytes = 16 * 1024 * 1024);

// [web] site: the web site's address without a trailing "/".
QString WebSiteAddress();
// The address under which the web site shows a picture of its image folder.
QString WebPictureAddress(const QString& fileName);
// [web] timeout in seconds.
int WebTimeoutSeconds();
