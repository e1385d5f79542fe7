#pragma once
// Rows left without the row they belong to, counted over the whole database.

// Score rows whose entry is gone.
inline constexpr char kOrphanScores[] =
    "select count(*) from wlh_cjb c where not exists (select * from wlh_xsbm x where x.yhm=c.yhm and "
    "x.lbdm=c.lbdm and x.sfzh=c.sfzh and x.mxxm=c.mxxm)";
// Entries whose team record is gone.
inline constexpr char kOrphanEntries[] =
    "select count(*) from wlh_xsbm x where not exists (select * from wlh_bmxxb b where b.yhm=x.yhm and "
    "b.mxlb=x.lbdm)";
// Payment records whose member is gone.
inline constexpr char kOrphanPayments[] =
    "select count(*) from wlh_hyjfmx p where not exists (select * from wlh_hyb m where m.hyh=p.hyh)";
// Dues rows whose member is gone.
inline constexpr char kOrphanDues[] =
    "select count(*) from wlh_hyjf d where not exists (select * from wlh_hyb m where m.hyh=d.hyh)";
