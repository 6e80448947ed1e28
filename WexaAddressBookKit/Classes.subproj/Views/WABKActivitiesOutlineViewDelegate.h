#pragma once

class QTreeView;

// What the activities outline of a contact card hands its owner: the
// preview command (the space bar or a menu command) for the selected item;
// by default nothing happens.
class WABKActivitiesOutlineViewDelegate
{
public:
    virtual ~WABKActivitiesOutlineViewDelegate();

    virtual void spaceKeyPressedForOutlineView(QTreeView *outline);
};
