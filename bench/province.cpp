#include "bench/province.h"

#include "common/db/session.h"
#include "tests/support/testdb.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <functional>
#include <QStringList>

namespace {

// Sends rows in multi-row INSERTs of a few hundred rows each.
class Inserter {
public:
    Inserter(const QString& head) : m_head(head) {}
    bool add(const QString& values)
    {
        m_rows << values;
        return m_rows.size() < 500 || flush();
    }
    bool flush()
    {
        if (m_rows.isEmpty())
            return true;
        const bool ok = TestDb::ExecuteText(Session::DbConnection, m_head + m_rows.join(QLatin1Char(',')));
        if (!ok)
            qWarning("insert failed: %s", qPrintable(DbLastError(Session::DbConnection)));
        m_rows.clear();
        return ok;
    }

private:
    QString m_head;
    QStringList m_rows;
};

QString code(const char* prefix, int n, int width)
{
    return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0'));
}

const int kGroups[] = {1, 2, 4};

// A member number shaped as an identity-card number (18 characters, the
// birth year at 7..10, ages 10 to 17 in the membership year 2027).
QString memberNumber(int n)
{
    return QStringLiteral("%1%2%3%4%5")
        .arg(330100 + n / 1000)
        .arg(2010 + n % 8)
        .arg(101 + n % 28 + (n % 12) * 100, 4, 10, QLatin1Char('0'))
        .arg(n % 1000, 3, 10, QLatin1Char('0'))
        .arg(n % 10);
}

// A member of the province: number, name, sex and owning unit account.
struct Member {
    QString hyh, name, sex, unit;
};

// Members and their dues rows of the membership year; a third paid it all, a
// third half. `first` numbers the rows across the province so that join
// dates all differ, as when each member was added on its own. The first
// `bigCategoryMembers` are the big category's athletes, whose paid dues have
// a payment record for it.
bool writeMembers(const QList<Member>& rows, int first, int bigCategoryMembers)
{
    Inserter hy(QStringLiteral("insert into wlh_hyb (hyh,hyxz,sfzh,xm,xb,jg,dw,lxdh,dzyj,qq,zfb,rhrq,user3) values "));
    Inserter jf(QStringLiteral("insert into wlh_hyjf (hyh,jfnd,jfbz,jfcs,jfje) values "));
    Inserter mx(QStringLiteral("insert into wlh_hyjfmx (hyh,jfnd,jfrq,jfje,jfyhm,jflb,jfxm,jfbz,user1) values "));
    const QDateTime joined(QDate(2025, 9, 1), QTime(8, 0), Qt::UTC);
    for (int i = 0; i < rows.size(); ++i) {
        const Member& m = rows[i];
        const int n = first + i;
        const QString unitNo = QString::number(m.unit.mid(1).toInt());
        const QString rhrq = joined.addSecs(qint64(n) * 1013).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (!hy.add(QStringLiteral("('%1','个人会员','%1','%2','%3','浙江','第%4中学','1380000%5','m%5@example.cn',"
                                   "'%5','','%6','%7')")
                        .arg(m.hyh, m.name, m.sex, unitNo)
                        .arg(n, 4, 10, QLatin1Char('0'))
                        .arg(rhrq, m.unit)))
            return false;
        const int paid = n % 3 == 0 ? 100 : n % 3 == 1 ? 50 : 0;
        if (!jf.add(QStringLiteral("('%1',2027,100,%2,%3)").arg(m.hyh).arg(paid ? 1 : 0).arg(paid)))
            return false;
        if (paid && i < bigCategoryMembers
            && !mx.add(QStringLiteral("('%1',2027,'2026-10-01 09:00:00',%2,'%3','C01','E0101','','')")
                           .arg(m.hyh).arg(paid / 2).arg(m.unit)))
            return false;
    }
    return hy.flush() && jf.flush() && mx.flush();
}
}

namespace {

// The row of a team registration of unit number `u`.
QString registrationRow(const QString& yhm, int u, const QString& lb, int zb, int athletes, int entries,
                        const QString& dddw)
{
    return QStringLiteral("('%1','第%2中学','学府路%2号','0571-8000%2','%3',%4,%5,%5,%6,'%7','领队%2','139000%2','教练%2','138000%2')")
        .arg(yhm).arg(u).arg(lb).arg(zb).arg(athletes).arg(entries).arg(dddw);
}

// The row of an athlete's entry; `seq` is his sequence in the unit's team.
QString entryRow(const QString& yhm, const QString& xm, const QString& xb, const QString& sfzh, const QString& hyh,
                 int zb, const QString& lb, const QString& event, int seq)
{
    return QStringLiteral("('%1','%2','%3','%4','%5',%6,'%7','%8','','','',%9,0)")
        .arg(yhm, xm, xb, sfzh, hyh).arg(zb).arg(lb, event).arg(seq);
}

QString athleteNumber(const QString& lb, int athleteNo)
{
    return QStringLiteral("%1%2").arg(lb).arg(athleteNo, 6, 10, QLatin1Char('0'));
}

QString designatedUnitOf(int u) { return QStringLiteral("第%1赛区").arg(1 + (u % 10)); }

// A registration outside the big category, as the province made it: its unit,
// its category's index, and how many events each of its athletes entered.
struct RestRegistration {
    int unit = 0;
    int category = 0;
    QList<int> entriesPerAthlete;
};

const int kBaseUnits = 300;
const int kBaseMembers = 16000;

}

bool GenerateProvince(ProvinceFacts* f, int scale)
{
    QRandomGenerator rng(20261212);
    DbConn* c = Session::DbConnection;
    const QString surnames = QStringLiteral("赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨朱秦尤许何吕施张孔曹严华金魏陶姜");
    const QString given = QStringLiteral("伟芳娜敏静丽强磊军洋勇艳杰娟涛明超秀霞平刚桂英华玉兰");
    auto nameFrom = [&](QRandomGenerator& g) {
        return QString(surnames[g.bounded(surnames.size())]) + given[g.bounded(given.size())]
               + given[g.bounded(given.size())];
    };
    auto name = [&] { return nameFrom(rng); };
    f->scale = qMax(1, scale);

    // Accounts: 300 units, the first ten of which are designated units.
    f->units = kBaseUnits;
    {
        Inserter acc(QStringLiteral("insert into wlh_yhb (yhm,mm,yhlx,xm,gzdw,sfsh,sqrq) values "));
        for (int u = 1; u <= f->units; ++u)
            if (!acc.add(QStringLiteral("('%1','-','1','%2','第%3中学','Y','2026-09-01 08:00:00')")
                             .arg(code("u", u, 4), name()).arg(u)))
                return false;
        if (!acc.flush())
            return false;
        Inserter dw(QStringLiteral("insert into wlh_dddw (dwmc,dwdz,szqy,user2) values "));
        for (int d = 1; d <= 10; ++d)
            dw.add(QStringLiteral("('第%1赛区','赛区路%1号','城东区','第%1中学|%2')").arg(d).arg(code("u", d, 4)));
        if (!dw.flush())
            return false;
        f->designatedUnit = QStringLiteral("第1赛区");
        f->designatedAccount = code("u", 1, 4);
    }

    // Categories and events: 8 events in the first four categories, 6 in the rest.
    f->categories = 12;
    QList<QStringList> eventsOf;
    {
        Inserter cat(QStringLiteral("insert into wlh_mxlb (lbdm,lbmc,sfqy,qsrq,jsrq,zdxzxm,hyz,scrq) values "));
        Inserter held(QStringLiteral("insert into wlh_mxjsdw (mxlb,dddw,qzcs,sfcy) values "));
        // Every category is shown on the association's web site with its counts.
        Inserter web(QStringLiteral("insert into cms_mxlb (mxlb,lbsm,sfxs) values "));
        Inserter ev(QStringLiteral("insert into wlh_mxxm (lbdm,lbmc,mxxm,xmmc,xmpl,tzbz,xmdyzb,cjs,lc,lrfs,cjbt,cjgs,pmfs,pmfs1,pmfs2,jjbl1,jjbl2,jjbl3,sftt,hhtt,boytt,girltt,ljxzxm) values "));
        for (int k = 1; k <= f->categories; ++k) {
            const QString lb = code("C", k, 2);
            // The big category registers by member number (its fees are queried).
            cat.add(QStringLiteral("('%1','模型类别%2','Y','2026-09-01','2027-06-30',3,'%3','2026-09-01')")
                        .arg(lb).arg(k).arg(k == 1 ? QStringLiteral("Y") : QStringLiteral("N")));
            for (int d = 1; d <= 10; ++d)
                held.add(QStringLiteral("('%1','第%2赛区','Y','Y')").arg(lb).arg(d));
            web.add(QStringLiteral("('%1','模型类别%2','Y')").arg(lb).arg(k));
            ++f->webCategories;
            QStringList codes;
            const int n = k <= 4 ? 8 : 6;
            for (int e = 1; e <= n; ++e) {
                const QString xm = QStringLiteral("E%1%2").arg(k, 2, 10, QLatin1Char('0')).arg(e, 2, 10, QLatin1Char('0'));
                codes << xm;
                ev.add(QStringLiteral("('%1','模型类别%2','%3','项目%3','N','N',7,4,2,1,"
                                      "'第1轮成绩,第1轮用时,第2轮成绩,第2轮用时|总成绩,总用时','cj1+cj3|cj2+cj4',"
                                      "'cj11 DESC,cj12 ASC',1,1,20,50,80,'%4',3,0,0,'Y')")
                           .arg(lb).arg(k).arg(xm, e == 1 ? QStringLiteral("Y") : QStringLiteral("N")));
                ++f->events;
            }
            eventsOf << codes;
        }
        if (!cat.flush() || !held.flush() || !ev.flush() || !web.flush())
            return false;
        // The big category's entry restrictions: two events that exclude each
        // other, and a number that may not stand in another unit's team.
        if (!TestDb::ExecuteText(c, QStringLiteral(
                "insert into wlh_lbqttj (lbdm,xh,tjxx,tjjg,message) values "
                "('C01',1,'select count(*) from bmsj_tmp where mxxm in (&E0107&,&E0108&)',1,"
                "'项目E0107与E0108只能选报其中一项！'),"
                "('C01',2,'select count(*) from bmsj_tmp,wlh_xsbm where bmsj_tmp.sfzh=wlh_xsbm.sfzh "
                "and bmsj_tmp.lbdm=wlh_xsbm.lbdm and bmsj_tmp.yhm<>wlh_xsbm.yhm',0,"
                "'该运动员已在其他单位报名！')")))
            return false;
    }

    // Registrations and athletes. The first category is registered by 100
    // units with 20 athletes each (u0001 with 60), every one of them entering
    // its first event: the big event. The other categories share the rest.
    QList<Member> members;
    QList<RestRegistration> rest;
    Inserter reg(QStringLiteral("insert into wlh_bmxxb (yhm,xx,xxdz,lxdh,mxlb,zb,yjcsrs,csrs,user6,dddw,ldxm,lddh,jlxm,jldh) values "));
    Inserter ent(QStringLiteral("insert into wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy,user3,user4) values "));
    Inserter sc(QStringLiteral("insert into wlh_cjb (yhm,lbdm,sfzh,mxxm,xsxm,xb,zb,cj1,cj2,cj3,cj4,sfyx,scrq,scyh) values "));
    // Every entry has its score row. The big event's scores come from the
    // province's generator; the other events' from one of their own, so the
    // rest of the province is the same whatever they hold.
    QRandomGenerator scoreRng(20261214);
    auto scoreRow = [&](const QString& yhm, const QString& lb, const QString& sfzh, const QString& xmCode,
                        const QString& xm, const QString& xb, int zb, QRandomGenerator& g) {
        const int c1 = 50 + g.bounded(50), c2 = 10 + g.bounded(50), c3 = 50 + g.bounded(50), c4 = 10 + g.bounded(50);
        ++f->scoreRows;
        return sc.add(QStringLiteral("('%1','%2','%3','%4','%5','%6',%7,%8,%9,%10,%11,'Y','2026-11-01 10:00:00','%12')")
                          .arg(yhm, lb, sfzh, xmCode, xm, xb).arg(zb)
                          .arg(c1).arg(c2).arg(c3).arg(c4)
                          .arg(f->designatedAccount));
    };
    const int totalAthletes = 15000, totalEntries = 40000;
    int athleteNo = 0, entryNo = 0;
    QList<QPair<int, int>> regs;   // (unit, category index)
    for (int u = 1; u <= 100; ++u)
        regs << qMakePair(u, 0);
    for (int u = 1; u <= f->units; ++u)
        for (int k = 0; k < 4; ++k) {
            const int cat = 1 + ((u + k * 3) % 11);
            regs << qMakePair(u, cat);
        }
    // Athletes per registration: the big category first, then an even share.
    const int bigAthletes = 99 * 20 + 60;
    const int restRegs = regs.size() - 100;
    const int restAthletes = totalAthletes - bigAthletes;
    for (int r = 0; r < regs.size(); ++r) {
        const int u = regs[r].first, k = regs[r].second;
        const QString yhm = code("u", u, 4);
        const QString lb = code("C", k + 1, 2);
        const int zb = kGroups[u % 3];
        int nAthletes;
        if (k == 0)
            nAthletes = (u == 1) ? 60 : 20;
        else
            nAthletes = restAthletes / restRegs + ((r - 100) < restAthletes % restRegs ? 1 : 0);
        const QString dddw = k == 0 ? designatedUnitOf(0) : designatedUnitOf(u);
        if (k != 0)
            rest << RestRegistration{u, k, {}};
        int regEntries = 0;
        for (int a = 1; a <= nAthletes; ++a) {
            ++athleteNo;
            const QString sfzh = athleteNumber(lb, athleteNo);
            const QString xm = name();
            const QString xb = rng.bounded(2) ? QStringLiteral("男") : QStringLiteral("女");
            // Spread the remaining entries so that the totals come out exact.
            const int athletesLeft = totalAthletes - athleteNo + 1;
            const int entriesLeft = totalEntries - entryNo;
            int nEntries = qBound(1, entriesLeft / athletesLeft + (rng.bounded(athletesLeft) < entriesLeft % athletesLeft ? 1 : 0), 4);
            if (athleteNo == totalAthletes)
                nEntries = entriesLeft;
            QString hyh;
            if (k == 0) {
                hyh = memberNumber(int(members.size()));
                members << Member{hyh, xm, xb, yhm};
            }
            const QStringList& codes = eventsOf[k];
            QStringList chosen;
            if (k == 0 && f->bigEventEntries < 2000) {
                chosen << codes[0];
                ++f->bigEventEntries;
            }
            for (int i = 1; chosen.size() < qMin(nEntries, int(codes.size())) && i < codes.size(); ++i)
                chosen << codes[i];
            if (k != 0)
                rest.last().entriesPerAthlete << int(chosen.size());
            for (const QString& xmCode : chosen) {
                ent.add(entryRow(yhm, xm, xb, sfzh, hyh, zb, lb, xmCode, a));
                ++entryNo;
                ++regEntries;
                scoreRow(yhm, lb, sfzh, xmCode, xm, xb, zb, k == 0 && xmCode == f->bigEvent ? rng : scoreRng);
            }
        }
        reg.add(registrationRow(yhm, u, lb, zb, nAthletes, regEntries, dddw));
    }
    if (!reg.flush() || !ent.flush() || !sc.flush())
        return false;

    // 16,000 members with their dues: the big category's athletes, then
    // others spread over the units.
    f->bigCategoryMembers = int(members.size());
    for (int n = f->bigCategoryMembers; n < kBaseMembers; ++n) {
        const QString xm = name();
        const QString xb = rng.bounded(2) ? QStringLiteral("男") : QStringLiteral("女");
        members << Member{memberNumber(n), xm, xb, code("u", 1 + n % kBaseUnits, 4)};
    }
    if (!writeMembers(members, 0, f->bigCategoryMembers))
        return false;
    for (int n = f->bigCategoryMembers; n < members.size(); ++n)
        if (members[n].unit == f->unitWith60) {
            f->freeMember = members[n].hyh;
            f->freeMemberName = members[n].name;
            f->freeMemberSex = members[n].sex;
            break;
        }
    f->members = int(members.size());

    // A larger province: everything outside the big category again, under
    // new unit accounts (units, their registrations of the other categories
    // with the same athlete and entry counts, their members and dues), from
    // a generator of its own so that the big category stays as it is. The
    // designated units and their accounts stay the same ten.
    QRandomGenerator more(20261213);
    for (int copy = 1; copy < f->scale; ++copy) {
        const int offset = copy * kBaseUnits;
        Inserter acc(QStringLiteral("insert into wlh_yhb (yhm,mm,yhlx,xm,gzdw,sfsh,sqrq) values "));
        for (int u = offset + 1; u <= offset + kBaseUnits; ++u)
            if (!acc.add(QStringLiteral("('%1','-','1','%2','第%3中学','Y','2026-09-01 08:00:00')")
                             .arg(code("u", u, 4), nameFrom(more)).arg(u)))
                return false;
        if (!acc.flush())
            return false;
        for (const RestRegistration& r : rest) {
            const int u = offset + r.unit;
            const QString yhm = code("u", u, 4);
            const QString lb = code("C", r.category + 1, 2);
            const int zb = kGroups[u % 3];
            const QStringList& codes = eventsOf[r.category];
            int a = 0, regEntries = 0;
            for (int events : r.entriesPerAthlete) {
                ++a;
                ++athleteNo;
                const QString sfzh = athleteNumber(lb, athleteNo);
                const QString xm = nameFrom(more);
                const QString xb = more.bounded(2) ? QStringLiteral("男") : QStringLiteral("女");
                for (int i = 1; i <= events; ++i) {
                    if (!ent.add(entryRow(yhm, xm, xb, sfzh, QString(), zb, lb, codes[i], a))
                        || !scoreRow(yhm, lb, sfzh, codes[i], xm, xb, zb, scoreRng))
                        return false;
                    ++entryNo;
                    ++regEntries;
                }
            }
            if (!reg.add(registrationRow(yhm, u, lb, zb, a, regEntries, designatedUnitOf(u))))
                return false;
        }
        if (!reg.flush() || !ent.flush() || !sc.flush())
            return false;
        QList<Member> copyMembers;
        for (int n = f->bigCategoryMembers; n < kBaseMembers; ++n) {
            const QString xm = nameFrom(more);
            const QString xb = more.bounded(2) ? QStringLiteral("男") : QStringLiteral("女");
            copyMembers << Member{memberNumber(copy * kBaseMembers + n), xm, xb,
                                  code("u", offset + 1 + n % kBaseUnits, 4)};
        }
        if (!writeMembers(copyMembers, copy * kBaseMembers + f->bigCategoryMembers, 0))
            return false;
        f->units += kBaseUnits;
        f->members += int(copyMembers.size());
    }
    f->athletes = athleteNo;
    f->entries = entryNo;

    // The big category's competition fees per event and the yearly standard by age.
    QString ages;
    for (int age = 6; age <= 18; ++age)
        ages += QStringLiteral("/%1/").arg(age);
    return TestDb::ExecuteText(c, QStringLiteral("insert into wlh_hyxmsf (sflb,sfxm,sffs,sfje) values "
                                       "('C01','E0101',2,20),('C01','E0102',2,10),('C01','E0103',2,10),('C01','E0104',2,15)"))
           && TestDb::ExecuteText(c, QStringLiteral("insert into wlh_hysfbz (hyxz,hylx,hfbz,bztj) values ('个人会员','学生',100,'%1')")
                               .arg(ages));
}
