#include "WABSharedFilterGroups.h"

#include <QHash>
#include <QSet>

namespace WABSharedFilterGroups {

namespace {

using WABTaskSourceRows::Row;

bool hasNoCategory(const Record &event)
{
    return !WABTaskSourceRows::namesACategory(event.primaryCategoryId);
}

void addCategories(const Input &input, QList<Row> &rows)
{
    QHash<QString, int> counts;
    int uncategorised = 0;
    for (const Record &event : input.records) {
        if (hasNoCategory(event))
            ++uncategorised;
        else
            ++counts[event.primaryCategoryId];
    }
    Row heading;
    heading.section = WABTaskSourceRows::Categories;
    heading.key = WABTaskSourceRows::categorySeparator;
    heading.order = 3;
    heading.selectable = false;
    heading.reference = heading.key;
    rows << heading;

    Row none;
    none.section = WABTaskSourceRows::Categories;
    none.key = WABTaskSourceRows::noCategoryId;
    none.order = 2;
    none.name = input.noCategoryName;
    none.reference = none.key;
    none.refUID = none.key;
    none.format = QStringLiteral("(primaryCategoryId == NIL) OR (primaryCategoryId == %@)");
    none.arguments = {WABTaskSourceRows::noCategoryId};
    none.badge = uncategorised;
    rows << none;

    // A group per category only when the peer shares categories of its own
    // (its list holds more than "No Category").
    if (counts.isEmpty() || input.sharedCategories.isEmpty())
        return;
    QStringList ids(counts.keyBegin(), counts.keyEnd());
    ids.sort();
    for (const QString &id : ids) {
        Row row;
        row.section = WABTaskSourceRows::Categories;
        row.key = id;
        row.order = 2;
        row.name = input.sharedCategoryName;
        for (const Category &category : input.sharedCategories)
            if (category.uniqueId == id && !category.name.isEmpty())
                row.name = category.name;
        row.reference = id;
        row.refUID = id;
        row.format = QStringLiteral("primaryCategoryId == %@");
        row.arguments = {id};
        row.badge = counts.value(id);
        rows << row;
    }
}

void addAttendees(const Input &input, QList<Row> &rows)
{
    // The person groups are those of the local event list.
    WABTaskSourceRows::Input people;
    people.allMode = false;
    people.showCategories = false;
    people.showAttendees = true;
    people.contact = input.contact;
    people.unknownPersonName = input.unknownPersonName;
    QHash<QString, int> counts;
    for (const Record &event : input.records) {
        WABTaskSourceRows::Task task;
        task.attendeeIds = event.attendeeIds;
        people.tasks << task;
        for (const QString &id : QSet<QString>(event.attendeeIds.begin(), event.attendeeIds.end()))
            ++counts[id];
    }
    for (Row row : WABTaskSourceRows::build(people).section(WABTaskSourceRows::Contacts)) {
        if (row.selectable)
            row.badge = counts.value(row.key);
        rows << row;
    }
}

} // namespace

QList<WABTaskSourceRows::Row> build(const Input &input)
{
    QList<Row> rows;
    if (input.showCategories)
        addCategories(input, rows);
    if (input.showAttendees)
        addAttendees(input, rows);
    return rows;
}

} // namespace WABSharedFilterGroups
