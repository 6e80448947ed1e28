#pragma once

#include "WBRKTodoGroup.h"

// A row of the event list (entity "EventGroup"): the task row's members on
// the event side.
class WBRKEventGroup : public WBRKTodoGroup
{
    Q_OBJECT

public:
    explicit WBRKEventGroup(QObject *parent = nullptr);
    ~WBRKEventGroup() override;
};
