#pragma once

#include "WABSHCategoryController.h"
#include "WABTaskSourceRows.h"

#include <functional>
#include <optional>

// The groups a peer's events add to the filter list: one per shared
// category the events use (with the "No Category" group) and one per person
// invited to them, each with its count of events.
namespace WABHalvernFilterGroups {

struct Event
{
    QString primaryCategoryId; // empty: none
    QStringList attendeeIds;   // contact unique ids of the attendees
};

struct Input
{
    QList<Event> events;
    bool showCategories = true;
    bool showAttendees = true;
    // The peer's shared categories, in order.
    QList<WABSHCategoryController::Category> sharedCategories;
    // A contact of the local contact store by unique id.
    std::function<std::optional<WABTaskSourceRows::Contact>(const QString &uniqueId)> contact;
    QString noCategoryName;
    QString unknownPersonName;
};

// The descriptions of the groups (headings included), categories first.
QList<WABTaskSourceRows::Row> build(const Input &input);

} // namespace WABHalvernFilterGroups
