#pragma once
// A row of a code list (categories, events, groups): its code and its name.

#include <QString>

struct CodeAndName {
    QString code;
    QString name;
};
