#include "WBRKEventSmartGroup.h"

WBRKEventSmartGroup::WBRKEventSmartGroup(QObject *parent)
    : WBRKSmartGroup<WBRKEventGroup>(parent)
{ }

WBRKEventSmartGroup::~WBRKEventSmartGroup() = default;
