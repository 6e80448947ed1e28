#include "WBRKEventGroup.h"

WBRKEventGroup::WBRKEventGroup(QObject *parent)
    : WBRKTodoGroup(parent)
{ }

WBRKEventGroup::~WBRKEventGroup() = default;
