#pragma once

#include "WABTaskSourceRows.h"

#include <functional>
#include <optional>

// The groups a peer's shared tasks or events add to the filter list of a
// sharing browser: one per shared category the records use (with the "No
// Category" group) and one per person invited to them, each with its count
// of records.
namespace WABSharedFilterGroups {

struct Record
{
    QString primaryCategoryId; // empty: none
    QStringList attendeeIds;   // contact unique ids of the attendees
};

// A category the peer shares.
struct Category
{
    QString uniqueId;
    QString name;
};

struct Input
{
    QList<Record> records;
    bool showCategories = true;
    bool showAttendees = true;
    // The peer's own shared categories ("No Category" aside), in order.
    QList<Category> sharedCategories;
    // A contact of the local contact store by unique id.
    std::function<std::optional<WABTaskSourceRows::Contact>(const QString &uniqueId)> contact;
    QString noCategoryName;
    // The name of a category the records use that the peer's list lacks.
    QString sharedCategoryName = QStringLiteral("Shared Category");
    QString unknownPersonName;
};

// The descriptions of the groups (headings included), categories first.
QList<WABTaskSourceRows::Row> build(const Input &input);

} // namespace WABSharedFilterGroups
