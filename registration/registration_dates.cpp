/*
 * Each window check turns the server's day and the two ends of a window into either an empty
 * string or a refusal text. The two refusal functions depend only on their arguments. The two
 * check functions read the session's values, show a non-empty refusal as a warning box and return
 * false.
 */
#include "registration/registration_dates.h"

#include "common/db/db.h"
#include "common/db/session.h"
#include "common/ui/dialogs.h"

namespace {

// True when the server's day lies outside [from, to]; both ends compared as
// date-times against midnight of that day.
bool outside(const QDateTime& serverNow, const QDateTime& from, const QDateTime& to)
{
    // The day at midnight is compared with full date-times. An opening at 09:00 on a day is later
    // than that day's midnight, so the opening day refuses. A closing at 00:00 equals midnight of
    // the closing day, so that whole day passes.
    const QDateTime today(serverNow.date(), QTime(0, 0));
    return today < from || today > to;
}

}

QString RegistrationDateText(const QDateTime& value)
{
    // An invalid end prints as empty, so a refusal text can show a blank end.
    if (!value.isValid())
        return QString();
    // Exactly midnight prints with width 10. Any other time of day prints with width 12.
    if (value.time() == QTime(0, 0))
        return DbDateText(value, 10);
    return DbDateText(value, 12);
}

QString RegistrationPeriodRefusal(const QDateTime& serverNow, const QDateTime& open,
                                  const QDateTime& close)
{
    if (!outside(serverNow, open, close))
        return QString();
    return QStringLiteral("请在") + RegistrationDateText(open) + QStringLiteral("至")
         + RegistrationDateText(close) + QStringLiteral("间报名或修改！");
}

QString CategoryPeriodRefusal(const QDateTime& serverNow, const QDateTime& start,
                              const QDateTime& end)
{
    if (!outside(serverNow, start, end))
        return QString();
    return QStringLiteral("该模型类别报名日期：") + RegistrationDateText(start) + QStringLiteral("—")
         + RegistrationDateText(end) + QStringLiteral("，请在该时段报名或修改！");
}

bool RegistrationPeriodCheck()
{
    const QString refusal = RegistrationPeriodRefusal(
        Session::ServerNow, Session::RegistrationOpenTime, Session::RegistrationCloseTime);
    if (refusal.isEmpty())
        return true;
    Dialogs::Message(refusal, Dialogs::Icon::Warning);
    return false;
}

bool CategoryPeriodCheck(const QDateTime& start, const QDateTime& end)
{
    const QString refusal = CategoryPeriodRefusal(Session::ServerNow, start, end);
    if (refusal.isEmpty())
        return true;
    Dialogs::Message(refusal, Dialogs::Icon::Warning);
    return false;
}
