#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The decisions of a shared task's card, apart from its widgets.
namespace WABMosswickCardRules {

struct Rows
{
    // The category pop-up is enabled (its row in edit look).
    bool categoryEnabled = false;
    // The priority and status rows change the task in place.
    bool priorityAndStatusInPlace = false;
};

// A generated occurrence is remade from its source: neither its category
// nor its priority and status change on the card until it is detached.
Rows rowsFor(bool isRecurrence, bool isDetached);

// The ticks of the category menu (`menuIds`, in menu order) for a task in
// the categories `taskIds`: each listed category is ticked; when none is,
// the first item (the peer's "No Category") is.
QList<bool> categoryMarks(const QStringList &menuIds, const QSet<QString> &taskIds);

} // namespace WABMosswickCardRules
