#pragma once

// The searchable contact properties that the smart-group rule editor
// offers: one description per property ("key", "title", "conditions",
// optionally "property" and "units"), each condition with its search
// comparison code ("key"), "title", value kind ("selectionType") and
// initial value ("values" or "popupvalues").

#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace WABSmartListRuleTable {

// Pseudo-keys: the whole card, every name part, every chat service.
inline const QString kCardKey = QStringLiteral("Card");
inline const QString kFullNameKey = QStringLiteral("WCKFullName");
inline const QString kInstantMessageKey = QStringLiteral("WCKInstantMessage");

// Value kinds of a condition.
enum ValueKind : int {
    TextValue = 0,
    PopUpValue = 1,
    IntervalValue = 2,
    DateValue = 3,
    NoValue = 4,
    RatingValue = 5,
};

// The table; date conditions start at now, the category conditions offer
// the person categories of the category store.
QVariantList createDefaultABArray(const QDateTime &now = QDateTime::currentDateTime());

// The Type pop-up's entries: "Person" (value false), "Company" (value true).
QVariantList typePopUpEntries();

} // namespace WABSmartListRuleTable
