#include "registration/entry_save.h"

#include "common/db/db_batch.h"
#include "common/db/db_retry.h"
#include "common/db/db_rows.h"
#include "common/db/db_statement.h"
#include "common/db/db_transaction.h"
#include "common/db/session.h"
#include "common/ui/connection_notices.h"
#include "common/ui/dialogs.h"
#include "registration/member_sync.h"
#include "registration/team_counts.h"

#include <QSet>
#include <QStringEncoder>
#include <optional>

QString RemoveSpaces(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text)
        if (!ch.isSpace())
            out += ch;
    return out;
}

namespace {

bool IsAddMode(int mode) { return mode == 1 || mode == 3; }

// The message of the first of `rules` that refuses the athlete's pending
// entries, "" when none does (defined with the checks below).
QString RestrictionMessage(const EntryDialogContext& cx, const EntryDialogState& st,
                           const QList<RestrictionRule>& rules);
bool IsModifyMode(int mode) { return mode == 2 || mode == 4; }

// Whether a grid row takes part in this save: the tick in the add modes, the
// row's current selection in the modify modes.
bool RowSelected(int mode, const EntryEventRow& row)
{
    return IsAddMode(mode) ? row.Ticked : !row.CurrentSelection.isEmpty();
}

// What the checks of a save need from the server, read in one statement
// before anything is written: the selected events that count towards the
// category's event limit (ljxzxm 'Y'), whether the participant number to
// check is taken in the category, and the category's additional restrictions.
// A part whose read fails stays empty, as each failed read did alone: no
// event counts, the number passes or no restriction refuses (the write
// checks the number again under the category's lock).
struct EntryCheckFacts {
    QSet<QString> countingEvents;   // case-folded: the server compares codes without regard to case
    bool numberTaken = false;
    QList<RestrictionRule> rules;
};

void ReadCheckRows(DbRows& rows, EntryCheckFacts* facts)
{
    while (rows.next()) {
        const QString kind = rows.text(QStringLiteral("kind"));
        if (kind == QLatin1String("n"))
            facts->numberTaken = rows.toInt(QStringLiteral("a")) > 0;
        else if (kind == QLatin1String("e") && rows.text(QStringLiteral("b")) == QLatin1String("Y"))
            facts->countingEvents.insert(rows.text(QStringLiteral("a")).toCaseFolded());
        else if (kind == QLatin1String("r"))
            facts->rules << RestrictionRule{rows.text(QStringLiteral("a")), rows.toInt(QStringLiteral("b")),
                                            rows.text(QStringLiteral("c"))};
    }
}

EntryCheckFacts ReadEntryCheckFacts(const QString& categoryCode, const QStringList& eventCodes,
                                    const QString* numberToCheck, bool withRules)
{
    // Row sets of one shape, told apart by the first column.
    QList<DbStatement> parts;
    if (numberToCheck)
        parts << DbStatement("select 'n' as kind,0 as xh,count(*) as a,'' as b,'' as c from wlh_xsbm "
                             "where sfzh=? and lbdm=?")
                     .text(*numberToCheck)
                     .text(categoryCode);
    if (!eventCodes.isEmpty()) {
        QList<DbStatement> marks;
        for (const QString& code : eventCodes)
            marks << DbStatement("?").text(code);
        parts << DbStatement("select 'e' as kind,0 as xh,mxxm as a,ljxzxm as b,'' as c from wlh_mxxm where lbdm=? "
                             "and mxxm in (")
                         .text(categoryCode)
                     + DbJoin(marks, ",") + ")";
    }
    if (withRules)
        parts << DbStatement("select 'r' as kind,xh,tjxx as a,tjjg as b,message as c from wlh_lbqttj "
                             "where lbdm=? order by xh")
                     .text(categoryCode);
    EntryCheckFacts facts;
    if (parts.isEmpty())
        return facts;
    QList<DbStatement> wrapped;
    for (const DbStatement& part : parts)
        wrapped << "(" + part + ")";
    if (DbRows rows = DbSelect(Session::DbConnection, DbJoin(wrapped, " union all ") + " order by kind,xh")) {
        ReadCheckRows(rows, &facts);
        return facts;
    }
    // A server that cannot put the three together (tables of different
    // character sets) answers each alone.
    for (const DbStatement& part : parts) {
        DbRows rows = DbSelect(Session::DbConnection, part);
        ReadCheckRows(rows, &facts);
    }
    return facts;
}

// The score rows a modify would leave without their entry: all of the
// athlete's when it renumbers him (score rows are found by his number), else
// those of the events it drops. None to count (nullopt) when it does neither.
// `locking`: a read of the rows as committed, inside the write's
// transaction, over the primary key's range of these rows only (on the event
// index the server would lock the whole event's scores), so that a score
// being stored for them is waited for and no new one comes in before the
// commit.
std::optional<DbStatement> ScoresAtRisk(const EntryDialogContext& cx, const EntryDialogState& st,
                                        const QString& loadedNumber, const QString& key, bool locking)
{
    QStringList dropped;
    for (const EntryEventRow& row : st.Rows)
        if (!row.LoadedSelection.isEmpty() && row.CurrentSelection.isEmpty())
            dropped << row.LoadedSelection;
    const bool renumbered = st.CurrentNumber != loadedNumber;
    if (!renumbered && dropped.isEmpty())
        return std::nullopt;
    DbStatement count = locking ? DbStatement("select count(*) from wlh_cjb force index (primary) where yhm=? and lbdm=? and sfzh=?")
                                : DbStatement("select count(*) from wlh_cjb where yhm=? and lbdm=? and sfzh=?");
    count.text(cx.EntryAccount).text(cx.SelectedCategoryCode).text(key);
    if (!renumbered) {
        count += " and mxxm in (" + DbMarks(int(dropped.size())) + ")";
        for (const QString& code : dropped)
            count.text(code);
    }
    if (locking)
        count += " lock in share mode";
    return count;
}

// The count's answer: true when the change is refused. A failed count
// refuses too: the change can then not be shown to be safe.
bool ScoresFound(const DbRows& rows) { return !rows || rows.textAt(0).toInt() > 0; }

const QString kScoresExist = QStringLiteral("此运动员报名信息中已存在成绩数据,不得删除!");

// Whether the modify would renumber an athlete who has score rows, or drop
// an event of his that has one: the dialog's check, before any write.
bool ScoresBlockChange(const EntryDialogContext& cx, const EntryDialogState& st)
{
    const std::optional<DbStatement> count = ScoresAtRisk(cx, st, st.LoadedNumber, st.AthleteKey, false);
    return count && ScoresFound(DbSelect(Session::DbConnection, *count));
}

QString EventLimitMessage(int maxEvents)
{
    return QStringLiteral("该模型类别最多可参加") + QString::number(maxEvents) + QStringLiteral("个项目！");
}

// One new event row of an athlete who has rows already: it takes his
// sequence number from them, read by the statement itself so that it can
// travel in the batch that locks them. Beside no rows it inserts nothing: a
// modify never brings back an athlete who has been deleted.
DbStatement InsertEntryRow(const EntryDialogContext& cx, const QString& name, const QString& sex,
                           const QString& number, const QString& member, const QString& event,
                           const QString& remark, const QString& sameGroup, const QString& coach)
{
    return DbStatement("insert into wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy,user3) "
                       "select ?,?,?,?,?,?,?,?,?,?,?,max(user3) from wlh_xsbm "
                       "where yhm=? and lbdm=? and sfzh=? having count(*)>0")
        .text(cx.EntryAccount)
        .text(name)
        .text(sex)
        .text(number)
        .text(member)
        .integer(cx.TeamGroupCode)
        .text(cx.SelectedCategoryCode)
        .text(event)
        .text(remark)
        .text(sameGroup)
        .text(coach)
        .text(cx.EntryAccount)
        .text(cx.SelectedCategoryCode)
        .text(number);
}

// The athlete whose member number the save writes, as it writes him: the
// number, name and sex, and the participant number of his own rows (the
// key they are found by in a modify; an add's new number, which no row holds).
struct MemberOfSave {
    QString member, name, sex;
    QString ownNumber;
};

// A member number stands for one person in every category and unit: the
// refusal of a save whose member number another athlete holds under another
// name or sex (naming him, and his category when it is another one), or whose
// member row names another person. `nothingSaved` ends the message.
QString MemberNumberHeldMessage(const QString& number, const QString& name, const QString& sex,
                                const QString& otherCategory, const QString& nothingSaved)
{
    const QString where = otherCategory.isEmpty() ? QString() : QStringLiteral("模型类别%1中").arg(otherCategory);
    return QStringLiteral("该会员编号（身份证号）已被%1参赛证号为%2的运动员%3（%4）使用，同一会员编号只能是同一人，请查看！")
               .arg(where, number, name, sex)
           + nothingSaved;
}
QString MemberRowHeldMessage(const QString& name, const QString& sex, const QString& nothingSaved)
{
    return QStringLiteral("该会员编号（身份证号）已登记为会员%1（%2）的会员编号，同一会员编号只能是同一人，请查看！")
               .arg(name, sex)
           + nothingSaved;
}

// What refuses an add under the category's lock.
struct AddGuard {
    bool read = false;
    bool numberTaken = false;
    int athletes = 0;       // distinct participant numbers of the account in the category
    bool teamRecord = true; // the account's record for the category
    // Another athlete, in any category, who holds the save's member number
    // under another name or sex (his participant number empty when none),
    // with his category when it is not the save's.
    QString memberHolderNumber, memberHolderName, memberHolderSex, memberHolderCategory;
    // The member row of the number, when it names another person.
    bool memberRowDiffers = false;
    QString memberRowName, memberRowSex;

    // The refusal of a member number held by another person; "" when none is.
    // It says that nothing was saved: of an add (`add`) or of a modify.
    QString memberRefusal(bool add) const
    {
        const QString nothingSaved = add ? QStringLiteral("未保存任何项目！") : QStringLiteral("未保存任何改动！");
        if (!memberHolderNumber.isEmpty())
            return MemberNumberHeldMessage(memberHolderNumber, memberHolderName, memberHolderSex,
                                           memberHolderCategory, nothingSaved);
        if (memberRowDiffers)
            return MemberRowHeldMessage(memberRowName, memberRowSex, nothingSaved);
        return QString();
    }

    // The refusal of a save whose team record is gone; "" while it stands.
    QString recordRefusal() const
    {
        // Deleted by another session since the page loaded it: entries
        // without their record would be lost to the page.
        return teamRecord ? QString() : QStringLiteral("当前报名信息表已不存在，请重新选择模型类别！");
    }

    // The message of a refused add; "" when nothing refuses.
    QString refusal() const
    {
        if (!teamRecord)
            return recordRefusal();
        if (AtAthleteLimit(athletes))
            return AthleteLimitMessage();
        if (numberTaken)
            return QStringLiteral("该参赛者编号已存在！");
        return memberRefusal(true);
    }
};

// The athlete of another participant number, unit or category who holds
// the save's member number under another name or sex, read like the counts:
// `column` of the first such row, those of the save's category first. The
// number's index keeps the locks to the rows of this number.
DbStatement MemberHolder(const DbIdentifier& column, const EntryDialogContext& cx, const MemberOfSave& m)
{
    DbStatement st = DbStatement("(select ") + column
                     + " from wlh_xsbm where hyh=? and hyh<>'' and (xsxm<>? or xb<>?)"
                       " and not (yhm=? and wlh_xsbm.lbdm=wlh_mxlb.lbdm and sfzh=?)"
                       " order by wlh_xsbm.lbdm<>wlh_mxlb.lbdm,wlh_xsbm.lbdm,sfzh,yhm limit 1 lock in share mode)";
    st.text(m.member).text(m.name).text(m.sex).text(cx.EntryAccount).text(m.ownNumber);
    return st;
}

// The member row of the save's member number when it names another person
// (a name or sex it leaves empty is not known, and so no other): `column`
// of it, read locked as the athletes are, so that a member row being made
// is waited for.
DbStatement MemberRowHolder(const DbIdentifier& column, const MemberOfSave& m)
{
    DbStatement st = DbStatement("(select ") + column
                     + " from wlh_hyb where hyh=? and hyh<>'' and ((xm<>'' and replace(xm,' ','')<>?) or"
                       " (xb<>'' and xb<>?)) lock in share mode)";
    st.text(m.member).text(m.name).text(m.sex);
    return st;
}

// The category's lock for an add (and for a modify, which reads the team's
// record and, when it renumbers, whether `number` is free, under it), with
// what may refuse it read in the same statement: the counts belong to the locked row and are read once it is
// held, as locking reads, so they are the rows as committed whatever the
// transaction's snapshot holds. The team's record is read the same way: its
// delete takes this lock too. So are the athletes of every category who
// hold the save's member number under another name or sex, and the number's
// member row: two saves of one number in one category queue on the lock, and
// in two categories each waits for the other's new rows of the number (or,
// both reading first, one of them is run again after a deadlock and finds
// the other's).
DbStatement LockCategoryForAdd(const EntryDialogContext& cx, const QString& number, const MemberOfSave& member)
{
    DbStatement st("select lbdm,"
                   "(select count(*) from wlh_xsbm where sfzh=? and wlh_xsbm.lbdm=wlh_mxlb.lbdm "
                   "lock in share mode) as taken,"
                   "(select count(distinct sfzh) from wlh_xsbm where wlh_xsbm.lbdm=wlh_mxlb.lbdm and yhm=? "
                   "lock in share mode) as athletes,"
                   "(select count(*) from wlh_bmxxb where wlh_bmxxb.mxlb=wlh_mxlb.lbdm and yhm=? "
                   "lock in share mode) as team,");
    st.text(number).text(cx.EntryAccount).text(cx.EntryAccount);
    st += MemberHolder("sfzh", cx, member) + " as member_sfzh," + MemberHolder("xsxm", cx, member)
          + " as member_xsxm," + MemberHolder("xb", cx, member) + " as member_xb,"
          + MemberHolder("lbdm", cx, member) + " as member_lbdm," + MemberRowHolder("hyh", member)
          + " as row_hyh," + MemberRowHolder("xm", member) + " as row_xm," + MemberRowHolder("xb", member)
          + " as row_xb";
    st += DbStatement(" from wlh_mxlb where lbdm=? for update").text(cx.SelectedCategoryCode);
    return st;
}

// What the lock's read found; not read (false) when the category has no row
// or the statement failed.
AddGuard AddGuardOf(const DbRows& rows)
{
    AddGuard g;
    if (!rows || rows.isEmpty())
        return g;
    g.read = true;
    g.numberTaken = rows.toInt(QStringLiteral("taken")) > 0;
    g.athletes = rows.toInt(QStringLiteral("athletes"));
    g.teamRecord = rows.toInt(QStringLiteral("team")) > 0;
    g.memberHolderNumber = rows.text(QStringLiteral("member_sfzh"));
    g.memberHolderName = rows.text(QStringLiteral("member_xsxm"));
    g.memberHolderSex = rows.text(QStringLiteral("member_xb"));
    const QString holderCategory = rows.text(QStringLiteral("member_lbdm"));
    if (holderCategory.compare(rows.text(QStringLiteral("lbdm")), Qt::CaseInsensitive) != 0)
        g.memberHolderCategory = holderCategory;
    g.memberRowDiffers = !rows.text(QStringLiteral("row_hyh")).isEmpty();
    g.memberRowName = rows.text(QStringLiteral("row_xm"));
    g.memberRowSex = rows.text(QStringLiteral("row_xb"));
    return g;
}

// The athlete's rows in one statement that checks again, under the category's
// lock and on the rows as committed, what the lock's read found: the number is
// still free in the category and the account below its athlete limit. The
// rows take the account's next sequence number, max(user3)+1 (0 for its first
// athlete). Writes all rows or none.
DbStatement GuardedInsert(const EntryDialogContext& cx, const QString& name, const QString& sex,
                          const QString& number, const QString& member, const QString& coach,
                          const QList<SavedEntryRow>& events)
{
    DbStatement eventRows;
    for (int i = 0; i < events.size(); ++i)
        eventRows += i == 0 ? DbStatement("select ? as mxxm,? as xmpl,? as tzbz") : DbStatement(" union all select ?,?,?");
    DbStatement st = DbStatement("insert into wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy,user3) "
                                 "select ?,?,?,?,?,?,?,v.mxxm,v.xmpl,v.tzbz,?,"
                                 "(select coalesce(max(user3)+1,0) from wlh_xsbm where lbdm=? and yhm=?) from (")
                     + eventRows
                     + ") v where not exists (select * from wlh_xsbm where sfzh=? and lbdm=?)"
                       " and (select count(distinct sfzh) from wlh_xsbm where lbdm=? and yhm=?)<?";
    st.text(cx.EntryAccount).text(name).text(sex).text(number).text(member).integer(cx.TeamGroupCode)
        .text(cx.SelectedCategoryCode).text(coach);
    st.text(cx.SelectedCategoryCode).text(cx.EntryAccount);
    for (const SavedEntryRow& e : events)
        st.text(e.Code).text(e.Remark).text(e.SameGroup);
    st.text(number).text(cx.SelectedCategoryCode);
    st.text(cx.SelectedCategoryCode).text(cx.EntryAccount).integer(Session::MaxEntriesPerCategory);
    return st;
}

// The last read of a save's transaction, once its rows and counts are
// written: the team's counts, for the opener, and whether the member sync has
// anything to write.
DbStatement AfterSaveRead(const EntryDialogContext& cx)
{
    return "select csrs,user6," + MemberSyncNeededSql(cx.SelectedCategoryCode, cx.EntryAccount)
           + DbStatement(" as sync_needed from wlh_bmxxb where yhm=? and mxlb=?")
                 .text(cx.EntryAccount)
                 .text(cx.SelectedCategoryCode);
}

// Reads AfterSaveRead's answer into `saved`; true when the sync has work. A
// read that failed or found no team record leaves the counts 0 and counts as
// work for the sync.
bool ReadAfterSave(const DbRows& rows, SavedAthlete* saved)
{
    saved->Csrs = rows.toInt(QStringLiteral("csrs"));
    saved->User6 = rows.toInt(QStringLiteral("user6"));
    return rows.isEmpty() || rows.toInt(QStringLiteral("sync_needed")) != 0;
}

// After a save's batch of writes, whose last statement is AfterSaveRead:
// false when a write failed; else the counts and whether the sync has work
// are read. The read only informs: its failure does not undo the save.
bool WritesRan(DbBatch& b, SavedAthlete* saved, bool* syncNeeded)
{
    const int read = b.size() - 1;
    if (!b.hasRun(read - 1))
        return false;
    *syncNeeded = ReadAfterSave(b.rows(read), saved);
    return true;
}

// The commit, with the member sync's statements behind it when `sync`: one
// round trip. False when the commit failed or its answer was lost; the
// transaction is then rolled back.
bool CommitSave(const EntryDialogContext& cx, DbBatchTransaction& tx, bool sync)
{
    QList<DbStatement> finish{DbStatement("commit")};
    const QList<DbStatement> members = sync ? MemberSyncStatements(cx) : QList<DbStatement>();
    finish << members;
    const DbBatch b = DbRunBatch(tx.conn, finish);
    if (!b.hasRun(0))
        return false;
    tx.open = false;
    if (!members.isEmpty())
        FinishMemberSync(b, 1, members);
    return true;
}

// With `rules`, the category's additional restrictions are counted first in
// the same round trip, before the transaction as the dialog's checks count
// them; when one refuses, `refusal` receives its message and the writes are
// rolled back.
bool WriteAdd(const EntryDialogContext& cx, EntryDialogState& st, SavedAthlete* saved,
              QString* refusal, bool syncMembers, const QList<RestrictionRule>& rules)
{
    DbConn* c = Session::DbConnection;
    const QString name = RemoveSpaces(st.NameBox);
    const QString number = RemoveSpaces(st.NumberBox);
    const QString member = RemoveSpaces(st.MemberBox);
    // Check-in keeps the coach's name as the school wrote it.
    const QString coach = cx.EntryDialogMode == 1 ? RemoveSpaces(st.CoachBox) : st.CoachBox;

    QList<SavedEntryRow> rows;
    QList<SavedEntryRow> events;
    for (const EntryEventRow& row : st.Rows) {
        rows << (row.Ticked ? SavedEntryRow{row.Code, row.RemarkCell, row.SameGroupCell} : SavedEntryRow{});
        if (row.Ticked)
            events << rows.last();
    }

    // One round trip: the category's lock comes first and holds for the rest;
    // the insert checks again, under it, what the lock's read found, so no
    // decision of ours has to come between them. The head counts change with
    // the entries: both or neither.
    QList<DbStatement> writes;
    if (!rules.isEmpty())
        writes << AllRestrictionsStatement(PendingEntries(cx, st), rules);
    const int begin = int(writes.size());
    writes << DbStatement("start transaction")
           << LockCategoryForAdd(cx, number, MemberOfSave{member, name, st.ChosenSex, number});
    const int insertAt = events.isEmpty() ? -1 : int(writes.size());
    if (!events.isEmpty())
        writes << GuardedInsert(cx, name, st.ChosenSex, number, member, coach, events);
    writes << TeamCountsUpdate(cx.EntryAccount, cx.SelectedCategoryCode) << AfterSaveRead(cx);
    DbBatchTransaction tx{c};
    DbBatch b = DbRunBatch(c, writes);
    tx.begunBy(b, begin);
    if (!rules.isEmpty()) {
        if (!b.hasRun(0)) {
            if (b.lost())
                return false;
            // The rules cannot run beside the writes or beside each other:
            // each alone, as the dialog's checks run them, then the writes.
            *refusal = RestrictionMessage(cx, st, rules);
            return refusal->isEmpty() && WriteAdd(cx, st, saved, refusal, syncMembers, {});
        }
        *refusal = RestrictionRefusal(b.rows(0), rules);
        if (!refusal->isEmpty())
            return false;
    }
    // Another session may have saved since the dialog's checks ran.
    const AddGuard guard = b.hasRun(begin + 1) ? AddGuardOf(b.rows(begin + 1)) : AddGuard{};
    if (!guard.read)
        return false;
    *refusal = guard.refusal();
    if (!refusal->isEmpty())
        return false;
    bool syncNeeded = true;
    if (!WritesRan(b, saved, &syncNeeded))
        return false;
    // The insert's own check refused what the lock's read let pass: nothing
    // is saved (the same lock held for both, so this is not expected).
    if (insertAt >= 0 && b.affected(insertAt) == 0)
        return false;
    if (!CommitSave(cx, tx, syncMembers && syncNeeded))
        return false;
    st.SavedRows = rows;

    saved->EntryDialogMode = cx.EntryDialogMode;
    // The number as stored: 修改 on the new row finds the athlete's rows by it.
    saved->Number = number;
    saved->Name = st.NameBox;
    saved->Sex = st.ChosenSex;
    saved->School = st.SchoolBox;
    saved->GroupName = st.GroupBox;
    saved->AddedRows = st.SavedRows;
    return true;
}

// The athlete's entry rows, locked for the modify. A score upload locks the
// entry rows it stores scores for (in share mode) before it inserts them, so
// the two queue here: an upload that came first has committed its scores
// when the modify counts them, and one that comes later finds the entries as
// the modify left them. The primary key keeps the lock to this athlete's rows.
DbStatement LockAthleteEntries(const QString& account, const QString& category, const QString& number)
{
    return DbStatement("select user3 from wlh_xsbm force index (primary) where yhm=? and lbdm=? and sfzh=? for update")
        .text(account)
        .text(category)
        .text(number);
}

// The modify's writes, in order: the athlete's own columns on all his rows
// (the renumbering among them), then his new events, then the dropped ones
// and the changed remarks. New rows come before any delete: they take his
// sequence number from the rows he has.
// `inserts` receives the positions of the new rows' inserts in the list.
QList<DbStatement> ModifyWrites(const EntryDialogContext& cx, const EntryDialogState& st, QList<int>* inserts)
{
    const QString& account = cx.EntryAccount;
    const QString& category = cx.SelectedCategoryCode;
    QList<DbStatement> statements;
    statements << DbStatement("update wlh_xsbm set sfzh=?,hyh=?,xsxm=?,xb=?,fdy=? where yhm=? and lbdm=? and sfzh=?")
                      .text(st.CurrentNumber)
                      .text(st.CurrentMember)
                      .text(st.CurrentName)
                      .text(st.ChosenSex)
                      .text(st.CurrentCoach)
                      .text(account)
                      .text(category)
                      .text(st.AthleteKey);
    // After the renumbering the athlete's rows are found by the new number.
    const QString& key = st.CurrentNumber;
    QList<DbStatement> later;
    for (const EntryEventRow& row : st.Rows) {
        const QString& L = row.LoadedSelection;
        const QString& C = row.CurrentSelection;
        if (L.isEmpty() && !C.isEmpty()) {
            *inserts << int(statements.size());
            statements << InsertEntryRow(cx, st.CurrentName, st.ChosenSex, key, st.CurrentMember, C,
                                         row.CurrentRemark, row.CurrentSameGroup, st.CurrentCoach);
        } else if (!L.isEmpty() && C.isEmpty()) {
            later << DbStatement("delete from wlh_xsbm where yhm=? and sfzh=? and lbdm=? and mxxm=?")
                         .text(account)
                         .text(key)
                         .text(category)
                         .text(L);
        } else if (!L.isEmpty() && L == C
                   && (row.CurrentRemark != row.LoadedRemark
                       || row.CurrentSameGroup != row.LoadedSameGroup)) {
            later << DbStatement("update wlh_xsbm set xmpl=?,tzbz=? where yhm=? and lbdm=? and mxxm=? and sfzh=?")
                         .text(row.CurrentRemark)
                         .text(row.CurrentSameGroup)
                         .text(account)
                         .text(category)
                         .text(C)
                         .text(key);
        }
    }
    // All of them and the team's head counts, or none: together, in order.
    statements << later << TeamCountsUpdate(account, category) << AfterSaveRead(cx);
    return statements;
}

// Whether the writes of ModifyWrites, run from `first` on in `b`, all ran
// and each new row's insert stored its row (beside the athlete's rows the
// lock holds, so it cannot find none; if it did, nothing is saved).
bool ModifyWritesRan(DbBatch& b, int first, const QList<int>& inserts, SavedAthlete* saved, bool* syncNeeded)
{
    if (!WritesRan(b, saved, syncNeeded))
        return false;
    for (int at : inserts)
        if (b.affected(first + at) != 1)
            return false;
    return true;
}

const QString kAthleteGone = QStringLiteral("该运动员已被删除，修改未保存！");

// One round trip before the commit, as an add's: with `rules` the category's
// additional restrictions first, then the transaction's locking reads (the
// category, with whether the team's record stands and whether the new
// number is free, as an add reads them under the same lock; the athlete's
// entry rows; the score rows a renumbering or a dropped event would leave
// without their entry) and the writes behind them. What the reads find is
// judged afterwards: an athlete with no rows left (deleted since the dialog
// loaded him) or a team record gone refuses the save whatever it changes,
// then the dialog's order (the number, the scores, the restrictions); a
// refusal rolls the writes back.
// `rulesAlone`: the rules cannot run beside the other statements, so each
// runs alone once the locking reads have passed, and the writes follow in a
// round trip of their own.
bool WriteModify(const EntryDialogContext& cx, EntryDialogState& st, SavedAthlete* saved,
                 QString* refusal, bool syncMembers, const QList<RestrictionRule>& rules, bool rulesAlone = false)
{
    DbConn* c = Session::DbConnection;
    const QString& category = cx.SelectedCategoryCode;
    const bool renumbered = st.CurrentNumber != st.AthleteKey;
    QList<DbStatement> batch;
    const bool rulesInBatch = !rules.isEmpty() && !rulesAlone;
    if (rulesInBatch)
        batch << AllRestrictionsStatement(PendingEntries(cx, st), rules);
    const int begin = int(batch.size());
    batch << DbStatement("start transaction");
    const int lockAt = int(batch.size());
    batch << LockCategoryForAdd(cx, st.CurrentNumber,
                                MemberOfSave{st.CurrentMember, st.CurrentName, st.ChosenSex, st.AthleteKey});
    const int entriesAt = int(batch.size());
    batch << LockAthleteEntries(cx.EntryAccount, category, st.AthleteKey);
    const int scoresAt = int(batch.size());
    const std::optional<DbStatement> scores = ScoresAtRisk(cx, st, st.AthleteKey, st.AthleteKey, true);
    if (scores)
        batch << *scores;
    const int readsEnd = int(batch.size());
    const bool writesInBatch = rules.isEmpty() || rulesInBatch;
    QList<int> inserts;
    if (writesInBatch)
        batch << ModifyWrites(cx, st, &inserts);
    DbBatchTransaction tx{c};
    DbBatch b = DbRunBatch(c, batch);
    tx.begunBy(b, begin);
    if (rulesInBatch && !b.hasRun(0) && !b.lost())
        return WriteModify(cx, st, saved, refusal, syncMembers, rules, true);
    // Another session may have saved since the dialog's checks ran.
    if (!b.hasRun(readsEnd - 1))
        return false;
    const AddGuard guard = AddGuardOf(b.rows(lockAt));
    if (!guard.read)
        return false;
    if (b.rows(entriesAt).isEmpty()) {
        *refusal = kAthleteGone;
        return false;
    }
    *refusal = guard.recordRefusal();
    if (!refusal->isEmpty())
        return false;
    if (renumbered && guard.numberTaken) {
        *refusal = QStringLiteral("该参赛者编号已存在！");
        return false;
    }
    *refusal = guard.memberRefusal(false);
    if (!refusal->isEmpty())
        return false;
    if (scores && ScoresFound(b.rows(scoresAt))) {
        *refusal = kScoresExist;
        return false;
    }
    if (rulesInBatch)
        *refusal = RestrictionRefusal(b.rows(0), rules);
    else if (!rules.isEmpty())
        *refusal = RestrictionMessage(cx, st, rules);
    if (!refusal->isEmpty())
        return false;
    bool syncNeeded = true;
    if (writesInBatch) {
        if (!ModifyWritesRan(b, readsEnd, inserts, saved, &syncNeeded))
            return false;
    } else {
        DbBatch writes = DbRunBatch(c, ModifyWrites(cx, st, &inserts));
        if (!ModifyWritesRan(writes, 0, inserts, saved, &syncNeeded))
            return false;
    }
    if (!CommitSave(cx, tx, syncMembers && syncNeeded))
        return false;
    st.AthleteKey = st.CurrentNumber;

    saved->EntryDialogMode = cx.EntryDialogMode;
    saved->GridRow = cx.GridRow;
    saved->Number = st.CurrentNumber;
    saved->Name = st.CurrentName;
    saved->Sex = st.ChosenSex;
    saved->Rows = st.Rows;
    return true;
}

}

bool MemberNumberValid(const QString& hyh, int currentYear)
{
    QStringEncoder toGbk("GBK");
    const QByteArray bytes = toGbk.encode(hyh);
    if (bytes.size() != 18)
        return false;
    bool ok = false;
    int birthYear = bytes.mid(6, 4).toInt(&ok);
    if (!ok)
        birthYear = 0;
    const int age = currentYear - birthYear;
    return age > 0 && age <= 100;
}

QList<PendingEntry> PendingEntries(const EntryDialogContext& cx, const EntryDialogState& st)
{
    QList<PendingEntry> out;
    for (const EntryEventRow& row : st.Rows) {
        if (!row.Ticked)
            continue;
        PendingEntry e;
        e.yhm = cx.EntryAccount;
        e.xsxm = RemoveSpaces(st.NameBox);
        e.xb = st.ChosenSex;
        e.sfzh = RemoveSpaces(st.NumberBox);
        e.hyh = RemoveSpaces(st.MemberBox);
        e.zb = cx.TeamGroupCode;
        e.lbdm = cx.SelectedCategoryCode;
        e.mxxm = row.Code;
        e.xmpl = row.RemarkCell;
        e.tzbz = row.SameGroupCell;
        e.fdy = RemoveSpaces(st.CoachBox);
        out << e;
    }
    return out;
}

namespace {

// The checks of CheckAthleteEntry before the category's additional
// restrictions; `rules` receives those restrictions when the mode checks
// them (registering), to be run after these checks pass. Without
// `countScores` a modify's score rows are left to the write, which counts
// them under its locks.
QString CheckUpToRestrictions(const EntryDialogContext& cx, const EntryDialogState& st, int currentYear,
                              QList<RestrictionRule>* rules, bool countScores)
{
    const int mode = cx.EntryDialogMode;
    const bool add = IsAddMode(mode);

    if (add) {
        if (st.NumberBox.isEmpty() || st.NameBox.isEmpty() || st.SchoolBox.isEmpty()
            || st.GroupBox.isEmpty())
            return QStringLiteral("请输入完整信息！");
    } else if (st.NumberBox.isEmpty() || st.NameBox.isEmpty()) {
        return QStringLiteral("参赛证号及姓名必须填写！");
    }

    if (cx.CategoryMembersOnly == QLatin1String("Y") && !MemberNumberValid(st.MemberBox, currentYear))
        return QStringLiteral("会员编号（身份证号）输入有误，请查看！");

    QStringList selectedCodes;
    for (const EntryEventRow& row : st.Rows) {
        if (!RowSelected(mode, row))
            continue;
        if (row.plqz == QLatin1String("Y") && row.RemarkCell.isEmpty())
            return row.Code + "." + row.Name + QStringLiteral(" 的备注信息必须填写") + row.plqzts;
        if (row.tzqz == QLatin1String("Y") && row.SameGroupCell.isEmpty())
            return row.Code + "." + row.Name + QStringLiteral(" 的同组信息必须填写") + row.tzqzts;
        selectedCodes << (add ? row.Code : row.CurrentSelection);
    }
    if (selectedCodes.isEmpty())
        return QStringLiteral("请至少选择一个项目！");
    const bool registering = mode == 1 || mode == 2;
    const QString number = add ? RemoveSpaces(st.NumberBox) : st.CurrentNumber;
    const bool checkNumber = add || st.CurrentNumber != st.LoadedNumber;
    const EntryCheckFacts facts = ReadEntryCheckFacts(cx.SelectedCategoryCode, selectedCodes,
                                                      checkNumber ? &number : nullptr, registering);
    int counted = 0;
    for (const QString& code : selectedCodes)
        if (facts.countingEvents.contains(code.toCaseFolded()))
            ++counted;

    const QString taken = QStringLiteral("该参赛者编号已存在！");
    if (add) {
        if (facts.numberTaken)
            return taken;
        if (counted > cx.CategoryMaxEvents)
            return EventLimitMessage(cx.CategoryMaxEvents);
    } else {
        if (counted > cx.CategoryMaxEvents)
            return EventLimitMessage(cx.CategoryMaxEvents);
        if (facts.numberTaken)
            return taken;
        // Score rows are found by the athlete's number and event: renumbering
        // the athlete or dropping a scored event would leave them without entry.
        if (countScores && ScoresBlockChange(cx, st))
            return kScoresExist;
    }

    if (registering)
        *rules = facts.rules;
    return QString();
}

QString RestrictionMessage(const EntryDialogContext& cx, const EntryDialogState& st,
                           const QList<RestrictionRule>& rules)
{
    QString OtherRestrictionMessage;
    if (!CheckOtherRestrictions(PendingEntries(cx, st), rules, &OtherRestrictionMessage))
        return OtherRestrictionMessage;
    return QString();
}

}

QString CheckAthleteEntry(const EntryDialogContext& cx, const EntryDialogState& st, int currentYear)
{
    QList<RestrictionRule> rules;
    const QString refusal = CheckUpToRestrictions(cx, st, currentYear, &rules, true);
    return refusal.isEmpty() ? RestrictionMessage(cx, st, rules) : refusal;
}

namespace {

// With `syncMembers` the member and dues rows the save calls for are made
// after its commit (SyncMembersAfterEntry), sent with it.
bool WriteEntry(const EntryDialogContext& context, EntryDialogState& state, SavedAthlete* saved,
                QString* refusal, bool syncMembers, const QList<RestrictionRule>& rules = {})
{
    SavedAthlete ignored;
    SavedAthlete* out = saved ? saved : &ignored;
    QString ignoredRefusal;
    QString* why = refusal ? refusal : &ignoredRefusal;
    if (!IsAddMode(context.EntryDialogMode) && !IsModifyMode(context.EntryDialogMode)) {
        *out = SavedAthlete{};
        why->clear();
        return false;
    }
    // The save's transaction runs again from its start when it conflicted
    // with another over the category's or the entries' locks.
    return DbRetryOnLockConflict(Session::DbConnection, [&] {
        *out = SavedAthlete{};
        why->clear();
        if (IsAddMode(context.EntryDialogMode))
            return WriteAdd(context, state, out, why, syncMembers, rules);
        return WriteModify(context, state, out, why, syncMembers, rules);
    });
}

}

bool WriteAthleteEntry(const EntryDialogContext& context, EntryDialogState& state,
                       SavedAthlete* saved, QString* refusal)
{
    return WriteEntry(context, state, saved, refusal, false);
}

bool SaveAthleteEntry(const EntryDialogContext& context, EntryDialogState& state, int currentYear,
                      SavedAthlete* saved)
{
    const int mode = context.EntryDialogMode;
    if (!IsAddMode(mode) && !IsModifyMode(mode))
        return false;
    QList<RestrictionRule> rules;
    // The restrictions are counted in the round trip that begins the
    // writes' transaction (rolled back when one refuses); a modify's score
    // rows are counted there too, under the transaction's locks.
    const QString refusal = CheckUpToRestrictions(context, state, currentYear, &rules, false);
    if (!refusal.isEmpty()) {
        Dialogs::Message(refusal);
        return false;
    }
    const DbWriteFate fate;
    QString lateRefusal;
    if (!WriteEntry(context, state, saved, &lateRefusal, true, rules)) {
        // Nothing of the athlete was written, or nobody can tell (the commit's
        // answer was lost); the dialog stays open as typed.
        if (!lateRefusal.isEmpty())
            Dialogs::Message(lateRefusal);
        else
            FateKnownMessage(fate, IsAddMode(mode) ? QStringLiteral("报名失败，未保存任何项目！")
                                                   : QStringLiteral("修改失败，未保存任何改动！"));
        return false;
    }
    // The member rows sent with the commit may have an unknown fate.
    FateKnownMessage(fate, IsAddMode(mode) ? QStringLiteral("报名成功") : QStringLiteral("修改成功"));
    return true;
}

DbStatement LockCategoryForImport(const QString& categoryCode, const QString& account)
{
    return DbStatement("select lbdm,(select count(*) from wlh_bmxxb where wlh_bmxxb.mxlb=wlh_mxlb.lbdm and yhm=? "
                       "lock in share mode) as team from wlh_mxlb where lbdm=? for update")
        .text(account)
        .text(categoryCode);
}
