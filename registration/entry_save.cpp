#include "registration/entry_save.h"

#include "common/db/session.h"
#include "common/ui/dialogs.h"
#include "registration/member_sync.h"
#include "registration/team_counts.h"

#include <QSet>
#include <QStringEncoder>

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
bool IsModifyMode(int mode) { return mode == 2 || mode == 4; }

// Whether a grid row takes part in this save: the tick in the add modes, the
// row's current selection in the modify modes.
bool RowSelected(int mode, const EntryEventRow& row)
{
    return IsAddMode(mode) ? row.Ticked : !row.CurrentSelection.isEmpty();
}

// The codes among `eventCodes` whose entries count towards the category's
// event limit (ljxzxm 'Y'), read in one statement. Codes are compared as the
// server compares them, without regard to case.
QSet<QString> CountingEvents(const QString& categoryCode, const QStringList& eventCodes)
{
    QSet<QString> counting;
    if (eventCodes.isEmpty())
        return counting;
    QStringList quoted;
    for (const QString& code : eventCodes)
        quoted << "'" + Q(code) + "'";
    DbRes* r = DbQuery(Session::DbConnection, "select mxxm,ljxzxm from wlh_mxxm where lbdm='"
                                                  + Q(categoryCode) + "' and mxxm in ("
                                                  + quoted.join(QLatin1Char(',')) + ")");
    for (qint64 i = 0; r && i < DbRowCount(r); ++i) {
        DbSeekRow(r, i);
        if (DbText(r, QStringLiteral("ljxzxm")) == QLatin1String("Y"))
            counting.insert(DbText(r, QStringLiteral("mxxm")).toCaseFolded());
    }
    DbFreeResult(r);
    return counting;
}

bool NumberTaken(const QString& categoryCode, const QString& number)
{
    DbRes* r = DbQuery(Session::DbConnection, "select count(*) from wlh_xsbm where  sfzh='" + Q(number)
                                                  + "' and lbdm='" + Q(categoryCode) + "'");
    int count = 0;
    DbReadField(r, "count(*)", count);
    DbFreeResult(r);
    return count > 0;
}

// Whether the modify would renumber an athlete who has score rows, or drop
// an event of his that has one. A failed count refuses too: the change can
// then not be shown to be safe.
bool ScoresBlockChange(const EntryDialogContext& cx, const EntryDialogState& st)
{
    QStringList dropped;
    for (const EntryEventRow& row : st.Rows)
        if (!row.LoadedSelection.isEmpty() && row.CurrentSelection.isEmpty())
            dropped << "'" + Q(row.LoadedSelection) + "'";
    const bool renumbered = st.CurrentNumber != st.LoadedNumber;
    if (!renumbered && dropped.isEmpty())
        return false;
    QString sql = "select count(*) from wlh_cjb where yhm='" + Q(cx.EntryAccount) + "' and lbdm='"
                  + Q(cx.SelectedCategoryCode) + "' and sfzh='" + Q(st.AthleteKey) + "'";
    if (!renumbered)
        sql += " and mxxm in (" + dropped.join(QLatin1Char(',')) + ")";
    DbRes* r = DbQuery(Session::DbConnection, sql);
    if (!r)
        return true;
    const int count = DbTextAt(r, 0).toInt();
    DbFreeResult(r);
    return count > 0;
}

QString EventLimitMessage(int maxEvents)
{
    return QStringLiteral("该模型类别最多可参加") + QString::number(maxEvents) + QStringLiteral("个项目！");
}

const QString InsertEntryHead = QStringLiteral(
    "insert into wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy,user3) values ");

// One row's values for InsertEntryHead.
QString EntryValuesSql(const EntryDialogContext& cx, const QString& name, const QString& sex,
                       const QString& number, const QString& member, const QString& event,
                       const QString& remark, const QString& sameGroup, const QString& coach,
                       int sequence)
{
    return "('" + Q(cx.EntryAccount) + "','" + Q(name) + "','" + Q(sex) + "','" + Q(number) + "','"
           + Q(member) + "'," + QString::number(cx.TeamGroupCode) + ",'" + Q(cx.SelectedCategoryCode)
           + "','" + Q(event) + "','" + Q(remark) + "','" + Q(sameGroup) + "','" + Q(coach) + "',"
           + QString::number(sequence) + ")";
}

// Saves into one category queue behind each other: the category's row is
// read with a write lock as the transaction's first statement and stays
// locked until its commit or rollback. The facts every unit's save relies on
// (a participant number is free in the category, a unit's athlete count, its
// next sequence number) are read after the lock, so they are the ones the
// previous save committed and no other save can change them before this one
// commits. False when the category has no row (nothing to lock) or the
// statement fails.
bool LockCategoryEntries(const QString& categoryCode)
{
    DbRes* r = DbQuery(Session::DbConnection,
                       "select lbdm from wlh_mxlb where lbdm='" + Q(categoryCode) + "' for update");
    const bool locked = r && DbRowCount(r) > 0;
    DbFreeResult(r);
    return locked;
}

// What the save must recheck under the category's lock in the add modes.
struct AddGuard {
    bool read = false;
    bool numberTaken = false;
    int athletes = 0;       // distinct participant numbers of the account in the category
    int nextSequence = 0;   // the account's max(user3)+1; 0 for its first athlete
};

AddGuard ReadAddGuard(const EntryDialogContext& cx, const QString& number)
{
    const QString category = Q(cx.SelectedCategoryCode);
    DbRes* r = DbQuery(Session::DbConnection,
                       "select (select count(*) from wlh_xsbm where  sfzh='" + Q(number) + "' and lbdm='" + category
                           + "') as taken,count(distinct sfzh) as athletes,max(user3)+1 from wlh_xsbm where lbdm='"
                           + category + "' and yhm='" + Q(cx.EntryAccount) + "'");
    AddGuard g;
    if (!r)
        return g;
    g.read = true;
    g.numberTaken = DbInt(r, QStringLiteral("taken")) > 0;
    g.athletes = DbInt(r, QStringLiteral("athletes"));
    DbReadField(r, QStringLiteral("max(user3)+1"), g.nextSequence);
    DbFreeResult(r);
    return g;
}

// Runs the statements and the team's recount as one unit: all of them or
// none, so the head counts never disagree with the entries. The transaction
// is already open, with the category locked where the save needs it.
bool RunAll(const QStringList& statements, const EntryDialogContext& cx, SavedAthlete* saved)
{
    DbConn* c = Session::DbConnection;
    for (const QString& sql : statements) {
        if (!DbExecute(c, sql)) {
            DbRollback(c);
            return false;
        }
    }
    if (!RecountTeamEntries(cx.EntryAccount, cx.SelectedCategoryCode, nullptr, &saved->Csrs,
                            &saved->User6)
        || !DbCommit(c)) {
        DbRollback(c);
        return false;
    }
    return true;
}

bool WriteAdd(const EntryDialogContext& cx, EntryDialogState& st, SavedAthlete* saved,
              QString* refusal)
{
    DbConn* c = Session::DbConnection;
    const QString name = RemoveSpaces(st.NameBox);
    const QString number = RemoveSpaces(st.NumberBox);
    if (!DbBegin(c))
        return false;
    if (!LockCategoryEntries(cx.SelectedCategoryCode)) {
        DbRollback(c);
        return false;
    }
    // Another session may have saved since the dialog's checks ran.
    const AddGuard guard = ReadAddGuard(cx, number);
    if (!guard.read || AtAthleteLimit(guard.athletes) || guard.numberTaken) {
        DbRollback(c);
        if (guard.read)
            *refusal = AtAthleteLimit(guard.athletes) ? AthleteLimitMessage()
                                                      : QStringLiteral("该参赛者编号已存在！");
        return false;
    }
    const int sequence = guard.nextSequence;

    const QString member = RemoveSpaces(st.MemberBox);
    // Check-in keeps the coach's name as the school wrote it.
    const QString coach = cx.EntryDialogMode == 1 ? RemoveSpaces(st.CoachBox) : st.CoachBox;

    QList<SavedEntryRow> rows;
    QStringList values;
    for (const EntryEventRow& row : st.Rows) {
        if (!row.Ticked) {
            rows << SavedEntryRow{};
            continue;
        }
        rows << SavedEntryRow{row.Code, row.RemarkCell, row.SameGroupCell};
        values << EntryValuesSql(cx, name, st.ChosenSex, number, member, row.Code, row.RemarkCell,
                                 row.SameGroupCell, coach, sequence);
    }
    // The athlete's rows in one statement: the category stays locked for
    // fewer round trips.
    QStringList statements;
    if (!values.isEmpty())
        statements << InsertEntryHead + values.join(QLatin1Char(','));
    if (!RunAll(statements, cx, saved))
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

bool WriteModify(const EntryDialogContext& cx, EntryDialogState& st, SavedAthlete* saved,
                 QString* refusal)
{
    DbConn* c = Session::DbConnection;
    const QString account = Q(cx.EntryAccount);
    const QString category = Q(cx.SelectedCategoryCode);
    if (!DbBegin(c))
        return false;
    // A new number must still be free when the rows take it.
    if (st.CurrentNumber != st.AthleteKey) {
        if (!LockCategoryEntries(cx.SelectedCategoryCode)) {
            DbRollback(c);
            return false;
        }
        if (NumberTaken(cx.SelectedCategoryCode, st.CurrentNumber)) {
            DbRollback(c);
            *refusal = QStringLiteral("该参赛者编号已存在！");
            return false;
        }
    }
    // New event rows take the athlete's sequence, found by the number as loaded.
    DbRes* r = DbQuery(Session::DbConnection, "select distinct user3 from wlh_xsbm where sfzh='"
                                                  + Q(st.AthleteKey) + "'and lbdm='" + category
                                                  + "' and yhm='" + account + "'");
    int sequence = 0;
    DbReadField(r, "user3", sequence);
    DbFreeResult(r);

    QStringList statements;
    statements << "update wlh_xsbm set sfzh='" + Q(st.CurrentNumber) + "',hyh='" + Q(st.CurrentMember)
                      + "',xsxm='" + Q(st.CurrentName) + "',xb='" + Q(st.ChosenSex) + "',fdy='"
                      + Q(st.CurrentCoach) + "' where yhm='" + account + "' and lbdm='" + category
                      + "' and sfzh='" + Q(st.AthleteKey) + "'";
    // After the renumbering the athlete's rows are found by the new number.
    const QString key = st.CurrentNumber;
    for (const EntryEventRow& row : st.Rows) {
        const QString& L = row.LoadedSelection;
        const QString& C = row.CurrentSelection;
        if (L.isEmpty() && !C.isEmpty()) {
            statements << InsertEntryHead
                              + EntryValuesSql(cx, st.CurrentName, st.ChosenSex, key, st.CurrentMember, C,
                                               row.CurrentRemark, row.CurrentSameGroup, st.CurrentCoach,
                                               sequence);
        } else if (!L.isEmpty() && C.isEmpty()) {
            statements << "delete from wlh_xsbm where yhm='" + account + "' and sfzh='" + Q(key)
                              + "' and lbdm='" + category + "' and mxxm='" + Q(L) + "'";
        } else if (!L.isEmpty() && L == C
                   && (row.CurrentRemark != row.LoadedRemark
                       || row.CurrentSameGroup != row.LoadedSameGroup)) {
            statements << "update wlh_xsbm set xmpl='" + Q(row.CurrentRemark) + "',tzbz='"
                              + Q(row.CurrentSameGroup) + "' where yhm='" + account + "' and lbdm='"
                              + category + "' and mxxm='" + Q(C) + "'and sfzh='" + Q(key) + "'";
        }
    }
    if (!RunAll(statements, cx, saved))
        return false;
    st.AthleteKey = key;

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

QString CheckAthleteEntry(const EntryDialogContext& cx, const EntryDialogState& st, int currentYear)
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
    const QSet<QString> counting = CountingEvents(cx.SelectedCategoryCode, selectedCodes);
    int counted = 0;
    for (const QString& code : selectedCodes)
        if (counting.contains(code.toCaseFolded()))
            ++counted;

    const QString taken = QStringLiteral("该参赛者编号已存在！");
    if (add) {
        if (NumberTaken(cx.SelectedCategoryCode, RemoveSpaces(st.NumberBox)))
            return taken;
        if (counted > cx.CategoryMaxEvents)
            return EventLimitMessage(cx.CategoryMaxEvents);
    } else {
        if (counted > cx.CategoryMaxEvents)
            return EventLimitMessage(cx.CategoryMaxEvents);
        if (st.CurrentNumber != st.LoadedNumber && NumberTaken(cx.SelectedCategoryCode, st.CurrentNumber))
            return taken;
        // Score rows are found by the athlete's number and event: renumbering
        // the athlete or dropping a scored event would leave them without entry.
        if (ScoresBlockChange(cx, st))
            return QStringLiteral("此运动员报名信息中已存在成绩数据,不得删除!");
    }

    if (mode == 1 || mode == 2) {
        QString OtherRestrictionMessage;
        if (!CheckOtherRestrictions(PendingEntries(cx, st), cx.SelectedCategoryCode,
                                    &OtherRestrictionMessage))
            return OtherRestrictionMessage;
    }
    return QString();
}

bool WriteAthleteEntry(const EntryDialogContext& context, EntryDialogState& state,
                       SavedAthlete* saved, QString* refusal)
{
    SavedAthlete ignored;
    SavedAthlete* out = saved ? saved : &ignored;
    *out = SavedAthlete{};
    QString ignoredRefusal;
    QString* why = refusal ? refusal : &ignoredRefusal;
    why->clear();
    if (IsAddMode(context.EntryDialogMode))
        return WriteAdd(context, state, out, why);
    if (IsModifyMode(context.EntryDialogMode))
        return WriteModify(context, state, out, why);
    return false;
}

bool SaveAthleteEntry(const EntryDialogContext& context, EntryDialogState& state, int currentYear,
                      SavedAthlete* saved)
{
    const int mode = context.EntryDialogMode;
    if (!IsAddMode(mode) && !IsModifyMode(mode))
        return false;
    const QString refusal = CheckAthleteEntry(context, state, currentYear);
    if (!refusal.isEmpty()) {
        Dialogs::Message(refusal);
        return false;
    }
    QString lateRefusal;
    if (!WriteAthleteEntry(context, state, saved, &lateRefusal)) {
        // Nothing of the athlete was written; the dialog stays open as typed.
        if (!lateRefusal.isEmpty())
            Dialogs::Message(lateRefusal);
        else
            Dialogs::Message(IsAddMode(mode) ? QStringLiteral("报名失败，未保存任何项目！")
                                             : QStringLiteral("修改失败，未保存任何改动！"));
        return false;
    }
    SyncMembersAfterEntry(context);
    Dialogs::Message(IsAddMode(mode) ? QStringLiteral("报名成功") : QStringLiteral("修改成功"));
    return true;
}
