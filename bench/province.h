#pragma once
// A generated province for benchmarks: 300 units, 12 categories, 80 events,
// 15,000 athletes and 40,000 entries, each with its score row, with one
// event of 2,000 entries, and 16,000 members with their dues. Deterministic: the same
// seed gives the same rows. A scale of N makes everything outside the big
// category N times as large (units, their registrations, athletes, entries
// and members); the big category and its event stay as they are.

#include <QString>

struct ProvinceFacts {
    QString bigCategory = QStringLiteral("C01");
    QString bigEvent = QStringLiteral("E0101");
    QString unitWith60 = QStringLiteral("u0001");   // 60 athletes in bigCategory
    QString designatedUnit;                           // where bigCategory is held for all
    QString designatedAccount;                        // the account linked to it
    // A member of unitWith60 that is not entered in bigCategory (the save step
    // enters it: bigCategory registers by member number).
    QString freeMember;
    QString freeMemberName, freeMemberSex;            // as his member row holds them
    int scale = 1;
    int members = 0, bigCategoryMembers = 0;
    int units = 0, categories = 0, events = 0, athletes = 0, entries = 0, bigEventEntries = 0;
    int scoreRows = 0;        // one for every entry of every event
    int webCategories = 0;    // categories the web site shows (cms_mxlb, sfxs 'Y')
};

// Fills the (empty) database of the session connection. False on any failure.
bool GenerateProvince(ProvinceFacts* facts, int scale = 1);
