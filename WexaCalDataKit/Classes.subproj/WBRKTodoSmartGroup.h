#pragma once

#include "WBRKSmartGroup.h"
#include "WBRKTodoGroup.h"

// A smart group of the task list (entity "TodoSmartGroup"): a stored
// predicate format with relative dates, built for the current day.
class WBRKTodoSmartGroup : public WBRKSmartGroup<WBRKTodoGroup>
{
    Q_OBJECT

public:
    explicit WBRKTodoSmartGroup(QObject *parent = nullptr);
    ~WBRKTodoSmartGroup() override;
};
