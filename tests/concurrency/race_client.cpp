// One client of the race tests: a program of its own with its own database
// connection, as another user's computer would be. It saves athletes through
// the entry dialog's own save routine, or ranks an event through the
// statistics page's ranking routine, on command. Commands come on standard
// input, one per line, fields separated by tabs:
//
//   save MODE ACCOUNT CATEGORY NUMBER NAME EVENTS LIMIT [OLD-NUMBER [MEMBER]]
//       prepares a save (EVENTS: codes joined by ",", in the modify modes
//       "+" before a code ticks an event the athlete has not stored; LIMIT: the most
//       athletes per unit and category; OLD-NUMBER: the athlete's number as
//       loaded, modify modes, empty otherwise; MEMBER: the member number,
//       none when left out) and answers "ready"
//   rank CATEGORY EVENT ORDER SCOPE PARTITION
//       prepares a ranking of the event (ORDER: its ORDER BY text; "*": the
//       order of the event's definition, as the page's button ranks, which
//       reads the definition now as the page does when the event is chosen)
//       and answers "ready"
//   rankloop CATEGORY EVENT ORDER SCOPE PARTITION
//       ranks the event (fields as for "rank") again and again, one ranking
//       after the other, and answers "ready" as the first begins
//   stop
//       ends the rankings of "rankloop" once the one under way is done and
//       answers "done", the number of rankings that went through, and the
//       messages of those that failed joined by "|"
//   go  runs what was prepared and answers "done", 1 when it went through
//       (the dialog would close, the event is ranked) or 0, and the messages
//       the user saw joined by "|" (for a failed ranking the page's message
//       and the server's error)
//   fault HOW
//       ends the client badly, for the race tests' own check that such a
//       client fails its test: HOW "status" exits with status 3, "crash"
//       aborts, "report" writes a sanitizer's report and goes on
//   quit
//
// The database and account come from the settings (ORVANTA_DB_* variables).

#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "tests/support/scripted_responder.h"
#include "ranking/event_ranking.h"
#include "registration/entry_save.h"

#include <QCoreApplication>
#include <QDate>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <iostream>
#include <string>
#include <thread>

namespace {

void answer(const QString& line)
{
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

struct PreparedSave {
    EntryDialogContext context;
    EntryDialogState state;
};

struct PreparedRank {
    QString category, event, order;
    int scope = 0, partition = 0;
    std::optional<EventDefinition> held;   // ranks as defined
};

// One ranking as prepared: whether it went through, and what the user saw
// (for a failed ranking the page's message and the server's error).
bool runRanking(const PreparedRank& rank, QString* said)
{
    const EventRankingResult r =
        rank.held ? RankEventAsDefined(rank.category, rank.event, *rank.held)
                  : RankEventEntries(rank.category, rank.event, rank.order, rank.scope, rank.partition);
    *said = r.ok ? EventRankingMessage(r) : QStringLiteral("成绩排名失败，原有名次和奖级未改变！|") + r.error;
    said->replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    return r.ok;
}

PreparedRank prepareRank(const QStringList& f)
{
    PreparedRank rank{f.value(1), f.value(2), f.value(3), f.value(4).toInt(), f.value(5).toInt(), {}};
    if (rank.order == QLatin1String("*"))
        rank.held = ReadEventDefinition(Session::DbConnection, rank.category, rank.event);
    return rank;
}

// Rankings one after the other on a thread of their own (the only user of
// the connection meanwhile), until told to stop.
class RankingLoop {
public:
    void Start(const PreparedRank& rank)
    {
        m_stop = false;
        m_ranked = 0;
        m_failures.clear();
        m_thread = std::thread([this, rank] {
            while (!m_stop) {
                QString said;
                if (runRanking(rank, &said))
                    ++m_ranked;
                else
                    m_failures << said;
            }
        });
    }
    bool Running() const { return m_thread.joinable(); }
    // Stops it; "done", the count and the failures' messages.
    QString Stop()
    {
        m_stop = true;
        m_thread.join();
        return QStringLiteral("done\t%1\t").arg(m_ranked) + m_failures.join(QLatin1Char('|'));
    }

private:
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    int m_ranked = 0;
    QStringList m_failures;
};

PreparedSave prepare(const QStringList& f)
{
    PreparedSave p;
    EntryDialogContext& cx = p.context;
    cx.EntryDialogMode = f.value(1).toInt();
    cx.EntryAccount = f.value(2);
    cx.SelectedCategoryCode = f.value(3);
    cx.SelectedCategoryName = f.value(3);
    cx.TeamGroupCode = 32;
    cx.CurrentUnitName = f.value(2);
    cx.CategoryMembersOnly = QStringLiteral("N");
    cx.CategoryMaxEvents = 10;
    Session::MaxEntriesPerCategory = f.value(7).toInt();

    EntryDialogState& st = p.state;
    const bool modify = cx.EntryDialogMode == 2 || cx.EntryDialogMode == 4;
    st.NumberBox = f.value(4);
    st.NameBox = f.value(5);
    st.MemberBox = f.value(9);
    st.SchoolBox = f.value(2);
    st.GroupBox = QStringLiteral("青少年");
    for (QString code : f.value(6).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool added = code.startsWith(QLatin1Char('+'));
        if (added)
            code.remove(0, 1);
        EntryEventRow row;
        row.Code = code;
        row.Name = code;
        row.Ticked = true;
        if (modify) {
            row.CurrentSelection = code;
            if (!added)
                row.LoadedSelection = code;
        }
        st.Rows << row;
    }
    if (modify) {
        cx.AthleteNumber = st.AthleteKey = st.LoadedNumber = f.value(8);
        st.CurrentNumber = st.NumberBox;
        st.CurrentName = st.NameBox;
        st.CurrentMember = st.MemberBox;
    }
    return p;
}

}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Session::DbConnection = DbConnectFromSettings();
    if (!Session::DbConnection) {
        answer(QStringLiteral("unconnected\t") + DbTroubleMessage(DbConnectTrouble()));
        return 1;
    }
    Dialogs::ScriptedResponder answers;
    Dialogs::SetResponder(&answers);
    answer(QStringLiteral("connected"));

    PreparedSave save;
    std::optional<PreparedRank> rank;
    RankingLoop loop;
    for (std::string raw; std::getline(std::cin, raw);) {
        const QStringList f = QString::fromUtf8(raw.c_str()).split(QLatin1Char('\t'));
        if (f.first() == QLatin1String("save")) {
            save = prepare(f);
            rank.reset();
            answer(QStringLiteral("ready"));
        } else if (f.first() == QLatin1String("rank")) {
            rank = prepareRank(f);
            answer(QStringLiteral("ready"));
        } else if (f.first() == QLatin1String("rankloop") && !loop.Running()) {
            loop.Start(prepareRank(f));
            answer(QStringLiteral("ready"));
        } else if (f.first() == QLatin1String("stop") && loop.Running()) {
            answer(loop.Stop());
        } else if (f.first() == QLatin1String("go") && rank) {
            QString said;
            const bool ok = runRanking(*rank, &said);
            answer(QStringLiteral("done\t") + (ok ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('\t') + said);
        } else if (f.first() == QLatin1String("go")) {
            answers.clear();
            const bool closed = SaveAthleteEntry(save.context, save.state, QDate::currentDate().year());
            answer(QStringLiteral("done\t") + (closed ? QLatin1Char('1') : QLatin1Char('0')) + QLatin1Char('\t')
                   + answers.messages().join(QLatin1Char('|')));
        } else if (f.first() == QLatin1String("fault")) {
            std::fputs("planted fault\n", stderr);
            if (f.value(1) == QLatin1String("status"))
                return 3;
            if (f.value(1) == QLatin1String("crash"))
                std::abort();
            std::fputs("==1==ERROR: AddressSanitizer: planted report\n", stderr);
            std::fflush(stderr);
        } else if (f.first() == QLatin1String("quit")) {
            break;
        }
    }
    if (loop.Running())
        loop.Stop();
    Dialogs::SetResponder(nullptr);
    DbDisconnect(Session::DbConnection);
    return 0;
}
