#pragma once
// The additional restrictions of a category: counting statements written by
// the administrator, run against the athlete's pending entries before they
// are saved.

#include <QList>
#include <QString>

// One entry the athlete is about to be saved with, as typed in the dialog.
struct PendingEntry {
    QString yhm, xsxm, xb, sfzh, hyh;
    int zb = 0;
    QString lbdm, mxxm, xmpl, tzbz, fdy;
};

// Puts `pending` into the connection's temporary table bmsj_tmp, runs the
// category's rules (wlh_lbqttj) in xh order and stops at the first whose
// count(*) exceeds its tjjg. True when the save may go on; false with that
// rule's message in `OtherRestrictionMessage`. Statement failures are silent:
// a failed rule is skipped, a failed rule list lets the save go on.
// bmsj_tmp is gone when the call returns.
bool CheckOtherRestrictions(const QList<PendingEntry>& pending, const QString& categoryCode,
                            QString* OtherRestrictionMessage);
