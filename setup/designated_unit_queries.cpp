/*
 * Reads and writes a designated unit's data with DbSelect and DbRun: its own wlh_dddw row, its
 * wlh_mxjsdw row for one category, and the wlh_bmxxb teams registered with it. The two FromRow
 * helpers copy named columns of a result into the plain structs that the read functions fill.
 * WriteDesignatedUnitSettings runs the unit update and the category upsert inside one
 * DbTransaction and commits only after both statements have run. The read and write functions take
 * their connection from the caller and report failure through their bool result.
 */
#include "setup/designated_unit_queries.h"

#include "common/db/db_statement.h"
#include "common/db/db_transaction.h"
#include "common/groups/groups.h"

// Columns are looked up by name, so the select may list them in any order. The brace order must
// follow DesignatedUnitRecord's field order: name, address, region, head, headPhone, contestHead,
// contestPhone, intro.
DesignatedUnitRecord DesignatedUnitFromRow(const DbRows& r)
{
    return {r.text(QStringLiteral("dwmc")), r.text(QStringLiteral("dwdz")), r.text(QStringLiteral("szqy")),
            r.text(QStringLiteral("xxfz")), r.text(QStringLiteral("xxdh")), r.text(QStringLiteral("jsfz")),
            r.text(QStringLiteral("jsdh")), r.text(QStringLiteral("xxjj"))};
}

UnitCategorySettings UnitCategorySettingsFromRow(const DbRows& r)
{
    UnitCategorySettings s;
    // Only an exact "Y" gives true. "N", an empty value or any other text gives false, and the
    // same holds for xxcjlr below.
    s.takesPart = r.text(QStringLiteral("sfcy")) == QLatin1String("Y");
    s.selfEntry = r.text(QStringLiteral("xxcjlr")) == QLatin1String("Y");
    s.notice = r.text(QStringLiteral("jsgg"));
    s.date = r.toDateTime(QStringLiteral("jsrq"));
    s.deadline = r.toDateTime(QStringLiteral("jsbmjz"));
    return s;
}

bool ReadDesignatedUnit(DbConn* conn, const QString& unit, DesignatedUnitRecord* out)
{
    // The record is copied into out before the emptiness check, so out is overwritten even when no
    // unit has this name. The result only tells whether a row came back.
    const DbRows r = DbSelect(conn, DbStatement("select * from wlh_dddw where dwmc=?").text(unit));
    *out = DesignatedUnitFromRow(r);
    return !r.isEmpty();
}

bool ReadUnitCategorySettings(DbConn* conn, const QString& unit, const QString& categoryCode,
                              UnitCategorySettings* out)
{
    const DbRows r = DbSelect(
        conn, DbStatement("select sfcy,jsgg,jsrq,jsbmjz,xxcjlr from wlh_mxjsdw where mxlb=? and dddw=?")
                  .text(categoryCode)
                  .text(unit));
    *out = UnitCategorySettingsFromRow(r);
    // Unlike ReadDesignatedUnit, this returns r.ok(). A query that succeeds but finds no row for
    // this unit and category still returns true.
    return r.ok();
}

bool WriteDesignatedUnitSettings(DbConn* conn, const DesignatedUnitRecord& u, const QString& categoryCode,
                                 const UnitCategorySettings& s)
{
    // Both statements run inside this transaction. If it cannot begin, the function returns false
    // before anything is sent.
    DbTransaction tx(conn);
    if (!tx.begun())
        return false;
    // The category row's values, once for a new row and once for an existing one.
    auto categoryValues = [&s](DbStatement& st) {
        st.text(s.takesPart ? QStringLiteral("Y") : QStringLiteral("N"))
            .text(s.notice)
            .date(s.date, 12)
            .date(s.deadline, 12);
    };
    DbStatement category("insert into wlh_mxjsdw set mxlb=?,dddw=?,sfcy=?,jsgg=?,jsrq=?,jsbmjz=?,"
                                        "xxcjlr='' on duplicate key update sfcy=?,jsgg=?,jsrq=?,jsbmjz=?,xxcjlr=''");
    // Placeholders are filled strictly in order, ten in all: mxlb and dddw first, then four insert
    // values, then four update values. These two bindings must stay ahead of the two lambda calls.
    category.text(categoryCode).text(u.name);
    categoryValues(category);
    categoryValues(category);
    // The unit row is updated before the category row. The && chain stops at the first failure, so
    // commit is reached only after both statements ran. This update changes only an existing
    // wlh_dddw row whose dwmc equals u.name; it never inserts one.
    return DbRun(conn, DbStatement("update wlh_dddw set dwdz=?,szqy=?,xxfz=?,xxdh=?,jsfz=?,jsdh=?,xxjj=? "
                                                  "where dwmc=?")
                           .text(u.address)
                           .text(u.region)
                           .text(u.head)
                           .text(u.headPhone)
                           .text(u.contestHead)
                           .text(u.contestPhone)
                           .text(u.intro)
                           .text(u.name))
           && DbRun(conn, category) && tx.commit();
}

bool ReadUnitTeams(DbConn* conn, const QString& unit, const QString& categoryCode, QList<UnitTeamRow>* out)
{
    // Cleared first, so a failed query leaves out empty instead of holding teams from an earlier
    // call.
    out->clear();
    // GroupNameCaseSql turns zb into the group's name under the alias zbmc. The sort still uses
    // the raw zb value, then xx.
    DbRows r = DbSelect(conn, DbStatement("select xx," + GroupNameCaseSql("zb")
                                          + " zbmc,lxdh,ldxm,lddh,jlxm,jldh,csrs from wlh_bmxxb "
                                                           "where dddw=? and mxlb=? order by zb,xx")
                                  .text(unit)
                                  .text(categoryCode));
    while (r.next())
        out->append({r.text(QStringLiteral("xx")), r.text(QStringLiteral("zbmc")), r.text(QStringLiteral("lxdh")),
                     r.text(QStringLiteral("ldxm")), r.text(QStringLiteral("lddh")), r.text(QStringLiteral("jlxm")),
                     r.text(QStringLiteral("jldh")), r.text(QStringLiteral("csrs"))});
    // The query's ok state is checked only after every returned row has been appended.
    return r.ok();
}
