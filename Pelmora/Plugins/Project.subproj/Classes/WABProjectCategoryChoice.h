#pragma once

#include <QString>
#include <QStringList>

// The categories chosen in the project editor: the chosen ids (none: "No
// Category") and the primary one, which is always among them.
namespace WABProjectCategoryChoice {

struct Choice
{
    QStringList chosen; // sorted, never "No Category"
    QString primary;    // empty with no category

    bool operator==(const Choice &other) const = default;
};

// "No Category" (empty or "0").
bool isNone(const QString &uniqueId);
// Picked in the pop-up (or made primary in the sheet): it becomes primary
// and is chosen; "No Category" empties the choice.
Choice pick(Choice choice, const QString &uniqueId);
// A check box of the sheet: on adds the category (the first one chosen
// becomes primary; "No Category" empties the choice); off takes it out, and
// when it was primary another chosen one becomes primary, or none is left.
Choice setSelected(Choice choice, const QString &uniqueId, bool on);

} // namespace WABProjectCategoryChoice
