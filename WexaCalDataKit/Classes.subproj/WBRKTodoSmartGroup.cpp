#include "WBRKTodoSmartGroup.h"

WBRKTodoSmartGroup::WBRKTodoSmartGroup(QObject *parent)
    : WBRKSmartGroup<WBRKTodoGroup>(parent)
{ }

WBRKTodoSmartGroup::~WBRKTodoSmartGroup() = default;
