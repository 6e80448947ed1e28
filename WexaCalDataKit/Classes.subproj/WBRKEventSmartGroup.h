#pragma once

#include "WBRKEventGroup.h"
#include "WBRKSmartGroup.h"

// A smart group of the event list (entity "EventSmartGroup"): a stored
// predicate format with relative dates, built for the current day.
class WBRKEventSmartGroup : public WBRKSmartGroup<WBRKEventGroup>
{
    Q_OBJECT

public:
    explicit WBRKEventSmartGroup(QObject *parent = nullptr);
    ~WBRKEventSmartGroup() override;
};
