#pragma once

#include "WABArrayController.h"

// The list of project statuses that fills the status pop-ups: entries
// {"value": code, "displayValue": text} in the order Not Started Yet,
// Delayed, Delegated, On Hold, Completed, In Progress, Cancelled.
class WABProjectStatusArrayController : public platform::ArrayController
{
    Q_OBJECT

public:
    // A controller holding the status entries.
    static WABProjectStatusArrayController *withStatusEntries(QObject *parent = nullptr);
    using platform::ArrayController::ArrayController;

    static QVariantList statusEntries();
};
