#pragma once
// The entry dialog of a unit in category C1 (group 32, at most 5 events, no
// members-only rule) as it saves (mode 1 adds, 2 modifies), and its state
// when 添加 saves a new athlete `number`, 王五, 男, of `school`, in event E1.

#include "common/db/session.h"
#include "registration/entry_save.h"

inline EntryDialogContext C1EntryDialog(int mode, const QString& account, const QString& unitName)
{
    EntryDialogContext cx;
    cx.EntryDialogMode = mode;
    cx.EntryAccount = account;
    cx.CurrentUnitName = unitName;
    cx.SelectedCategoryCode = cx.SelectedCategoryName = QStringLiteral("C1");
    cx.TeamGroupCode = 32;
    cx.CategoryMembersOnly = QStringLiteral("N");
    cx.CategoryMaxEvents = 5;
    Session::MaxEntriesPerCategory = 100;
    return cx;
}

inline EntryDialogState NewAthleteInE1(const QString& number, const QString& school)
{
    EntryDialogState st;
    st.NumberBox = number;
    st.NameBox = QStringLiteral("王五");
    st.SchoolBox = school;
    st.GroupBox = QStringLiteral("青少年");
    st.ChosenSex = QStringLiteral("男");
    EntryEventRow row;
    row.Code = row.Name = QStringLiteral("E1");
    row.Ticked = true;
    st.Rows << row;
    return st;
}
