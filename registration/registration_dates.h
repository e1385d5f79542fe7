#pragma once
// The two date windows that guard every change of a team registration and
// its athletes: the association's registration window and the category's own
// period. Both compare the server's day as read at login.

#include <QDateTime>
#include <QString>

// A date-time as the registration pages show it: the date alone when the
// value has no time of day, else date and time.
QString RegistrationDateText(const QDateTime& value);

// The refusal text, or "" when `today` (the date part of the server's
// date-time) lies inside the window. Values are compared as date-times, so an
// opening time of day refuses the opening day and the whole closing day passes.
QString RegistrationPeriodRefusal(const QDateTime& serverNow, const QDateTime& open,
                                  const QDateTime& close);
QString CategoryPeriodRefusal(const QDateTime& serverNow, const QDateTime& start,
                              const QDateTime& end);

// The checks as the handlers run them: on refusal the text is shown in an OK
// box and false is returned. The registration window is the session's.
bool RegistrationPeriodCheck();
bool CategoryPeriodCheck(const QDateTime& start, const QDateTime& end);
