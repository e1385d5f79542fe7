#pragma once
// What the main window decides once per run after the login: the web site's
// category counts, the user's designated unit, the pages the account may see
// and the account line.

#include <QList>
#include <QString>

// Recounts registrations, athletes and entries of every category the web site
// shows (cms_mxlb, sfxs 'Y'). Failures are not reported.
void RecountWebCategories();
// Sets CurrentDesignatedUnit from the linked wlh_dddw row (empty when no unit
// is linked to the account).
void LookUpDesignatedUnit();
// The tab indices hidden for an account type, with or without a designated unit.
QList<int> HiddenPages(const QString& userType, bool hasDesignatedUnit);
// "单位用户", "裁判用户", "超级用户" (empty for anything else).
QString AccountTypeName(const QString& userType);
// The account line of the main window's banner.
QString AccountLine(const QString& userType, bool hasDesignatedUnit);
