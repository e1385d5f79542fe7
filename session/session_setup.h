#pragma once
// What the main window decides once per run after the login: the web site's
// category counts, the user's designated unit, the pages the account may see
// and the account line.

#include "common/db/db_statement.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Recounts registrations, athletes and entries of every category the web site
// shows (cms_mxlb, sfxs 'Y') in one update joined to the counts of all of
// them; a shown category without registrations gets 0 for all three.
DbStatement WebCategoryRecountStatement();
// The designated unit linked to an account (work unit and user name).
DbStatement DesignatedUnitStatement(const QString& unit, const QString& userName);

// The login's time is written with the set-up's first statements: the login
// window notes it when it admits an account (an empty name: none is due).
void SetLoginStampDue(const QString& userName, const QDateTime& when);
bool LoginStampDue();

// What the set-up's first round trip read.
struct SessionSetUp {
    QString designatedUnit;   // empty when no unit is linked or the query failed
    QStringList notices;      // the notice list's items, newest first; empty when the query failed
};
// The main window's first statements after a login, sent together in one
// round trip on the session connection: the login's time when it is due, the
// character set, the recount of the web site's categories (`recount`: the
// administrator only), the designated unit of the logged-in account and the
// notice list. They do not depend on each other: one that fails does not keep
// the ones after it from running (they go again, in one more round trip).
// A link that breaks is made up for once, quietly. When the designated unit
// or the notices could not be read for the link's trouble, that trouble is
// passed on to the connection notices (one box); other failures are quiet.
SessionSetUp RunSessionSetUp(bool recount);

// The tab indices hidden for an account type, with or without a designated unit.
QList<int> HiddenPages(const QString& userType, bool hasDesignatedUnit);
// "单位用户", "裁判用户", "超级用户" (empty for anything else).
QString AccountTypeName(const QString& userType);
// The account line of the main window's banner.
QString AccountLine(const QString& userType, bool hasDesignatedUnit);
