#pragma once
// The additional restrictions of a category: counting statements written by
// the administrator, run against the athlete's pending entries before they
// are saved.

#include <QList>
#include <QString>

class DbRows;
class DbStatement;

// One entry the athlete is about to be saved with, as typed in the dialog.
struct PendingEntry {
    QString yhm, xsxm, xb, sfzh, hyh;
    int zb = 0;
    QString lbdm, mxxm, xmpl, tzbz, fdy;
};

// One rule of wlh_lbqttj as stored: `tjxx` with "&" where the statement has
// a quote, the threshold `tjjg` and the message shown when the count exceeds it.
struct RestrictionRule {
    QString StoredText;
    int Threshold = 0;
    QString Message;
};

// The category's rules in xh order; *ok false when the statement fails.
QList<RestrictionRule> ReadRestrictionRules(const QString& categoryCode, bool* ok = nullptr);

// Runs `rules` in their order over `pending` and stops at the first whose
// count(*) exceeds its threshold. True when the save may go on; false with
// that rule's message in `OtherRestrictionMessage`. The rules see the pending
// entries as the table bmsj_tmp, visible to their statements only: nothing is
// created on the server, so a table of that name left on the connection
// (or another client's) never mixes in. All rules go to the server in one
// statement; when it fails, each rule runs alone and a failing rule is
// skipped.
bool CheckOtherRestrictions(const QList<PendingEntry>& pending, const QList<RestrictionRule>& rules,
                            QString* OtherRestrictionMessage);

// Every rule counted over `pending` in one statement, one column per rule in
// their order: what CheckOtherRestrictions sends first, for a caller that
// sends it together with its own statements.
DbStatement AllRestrictionsStatement(const QList<PendingEntry>& pending, const QList<RestrictionRule>& rules);
// The message of the first rule whose count in AllRestrictionsStatement's
// answer exceeds its threshold; "" when none does.
QString RestrictionRefusal(const DbRows& all, const QList<RestrictionRule>& rules);

// Reads the category's rules and runs them as above. A failed rule list lets
// the save go on.
bool CheckOtherRestrictions(const QList<PendingEntry>& pending, const QString& categoryCode,
                            QString* OtherRestrictionMessage);
