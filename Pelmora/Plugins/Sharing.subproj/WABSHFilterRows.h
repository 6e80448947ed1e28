#pragma once

#include "WABSHCategoryController.h"

#include "WABSharedFilterGroups.h"
#include "WBRKAttendee.h"

#include <QImage>

#include <functional>

class QObject;
class WABTaskSourceListRowDelegate;

// The filter list of a browser of a peer's shared events or tasks: the
// rows' images and the groups the records add (their categories, which are
// the peer's, and the people invited to them).
namespace WABSHFilterRows {

// The row delegate: "All" and smart filters show leaf, a category its
// colour as a dot on leaf (grey for a category without one); the heading of
// the categories reads headingText; the button of a person or company row
// calls rowButton.
WABTaskSourceListRowDelegate *rowDelegate(const QImage &leaf, std::function<const WABSHCategoryController *()> categories,
    const QString &headingText, std::function<void(QObject *sender)> rowButton, QObject *parent);

// A contact of our own store by unique id, as a person or company row names it.
std::optional<WABTaskSourceRows::Contact> localContact(const QString &uniqueId);

// What the groups are built from: each record's primary category and the
// contacts invited to it (Item answers primaryCategoryId and showAttendees).
template<class Item>
WABSharedFilterGroups::Input groupsInput(const QList<Item *> &records, const WABSHCategoryController &categories,
    bool showCategories, bool showAttendees, const QString &noCategoryName, const QString &sharedCategoryName,
    const QString &unknownPersonName)
{
    WABSharedFilterGroups::Input input;
    input.showCategories = showCategories;
    input.showAttendees = showAttendees;
    // "No Category" has a row of its own: only the peer's categories here.
    for (const WABSHCategoryController::Category &category : categories.categories())
        if (!category.isNoneCategory())
            input.sharedCategories << WABSharedFilterGroups::Category{category.uniqueId(), category.storedName()};
    input.contact = localContact;
    input.noCategoryName = noCategoryName;
    input.sharedCategoryName = sharedCategoryName;
    input.unknownPersonName = unknownPersonName;
    for (Item *record : records) {
        WABSharedFilterGroups::Record item;
        item.primaryCategoryId = record->primaryCategoryId();
        for (WBRKAttendee *attendee : record->showAttendees())
            if (!attendee->uniqueId().isEmpty())
                item.attendeeIds << attendee->uniqueId();
        input.records << item;
    }
    return input;
}

} // namespace WABSHFilterRows
