#include "registration/athlete_import.h"

#include "common/db/db.h"
#include "common/db/db_statement.h"
#include "common/export/job_slot.h"
#include "common/export/sheet_reader.h"


const QStringList& AthleteImportHeadings()
{
    static const QStringList headings = {"参赛编号", "姓名", "性别", "身份证号",
                                         "辅导教师", "项目", "频率", "同组备注"};
    return headings;
}

AthleteImportResult ImportEntriesWorker(DbConn* conn, const AthleteImportInput& input, JobContext* job)
{
    AthleteImportResult result;
    if (!conn)
        return result;
    SheetReader sheet;
    switch (sheet.Open(input.path)) {
    case SheetReader::Opened::CannotRead:
        result.outcome = AthleteImportResult::Outcome::CannotOpen;
        return result;
    case SheetReader::Opened::NoSheet1:
        result.outcome = AthleteImportResult::Outcome::NoSheet;
        return result;
    case SheetReader::Opened::Ok:
        break;
    }
    if (!sheet.HasHeadings(AthleteImportHeadings(), &result.missingHeadings)) {
        result.outcome = AthleteImportResult::Outcome::NoSheet;
        return result;
    }

    int base = DbSelect(conn, DbStatement("select max(user3) from wlh_xsbm where yhm=? and lbdm=?")
                                  .text(input.userName)
                                  .text(input.categoryCode))
                   .toInt(QStringLiteral("max(user3)"));

    result.outcome = AthleteImportResult::Outcome::Imported;
    for (int k = 0; k < sheet.RecordCount(); ++k) {
        ++base;
        const QString number = sheet.TextFromAny(k, "参赛编号");
        const QString name = sheet.Text(k, "姓名");
        const QString sex = sheet.Text(k, "性别");
        const QString memberNumber = sheet.Text(k, "身份证号");
        const QString coach = sheet.Text(k, "辅导教师");
        const QString event = sheet.Text(k, "项目");
        const QString remark = sheet.Text(k, "频率");
        const QString sameGroup = sheet.Text(k, "同组备注");
        bool ok = true;
        // A text the GBK tables cannot hold would reach the database with
        // question marks in place of its characters; such a record is refused.
        for (const QString& v : {number, name, sex, memberNumber, coach, event, remark, sameGroup})
            ok = ok && DbFitsGbk(v);
        ok = ok && DbRun(conn, DbStatement("insert into wlh_xsbm (yhm,xsxm,xb,sfzh,hyh,zb,lbdm,mxxm,xmpl,tzbz,fdy,user3) "
                                           "values (?,?,?,?,?,?,?,?,?,?,?,?)")
                                   .text(input.userName)
                                   .text(name)
                                   .text(sex)
                                   .text(number)
                                   .text(memberNumber)
                                   .integer(input.teamGroupCode)
                                   .text(input.categoryCode)
                                   .text(event)
                                   .text(remark)
                                   .text(sameGroup)
                                   .text(coach)
                                   .integer(base));
        if (!ok) {
            result.outcome = AthleteImportResult::Outcome::RowFailed;
            result.failedRecord = k;
            return result;
        }
        ++result.inserted;
        if (job && result.inserted % 100 == 0)
            job->Report(QStringLiteral("已导入%1条").arg(result.inserted));
    }
    return result;
}
