#pragma once

#include <QString>

// The two priority scales of calendar elements: the star count (0...5) they
// store and the iCalendar PRIORITY (1 highest ... 9 lowest, 0 undefined),
// with the localized label of each priority.
namespace WBRKPriorityScale {

// 1, 3, 5, 7, 9 -> 5, 4, 3, 2, 1 stars; anything else (even priorities
// included) -> 0.
int number2stars(int priority);
// 1, 2, 3, 4, 5 stars -> 9, 7, 5, 3, 1; anything else -> 0.
int stars2number(int stars);
// 1 "Highest Priority", 3 "High Priority", 5 "Normal Priority", 7 "Low
// Priority", 9 "Lowest Priority", any other "None"; localized.
QString number2priority(int priority);
// The inverse of number2priority for its five labels; any other text -> 0.
int priority2number(const QString &label);

} // namespace WBRKPriorityScale
