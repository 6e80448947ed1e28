#include "WABKActivitiesOutlineViewDelegate.h"

WABKActivitiesOutlineViewDelegate::~WABKActivitiesOutlineViewDelegate() = default;

void WABKActivitiesOutlineViewDelegate::spaceKeyPressedForOutlineView(QTreeView *) {}
