#pragma once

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

} // namespace WABMosswickCardRules
