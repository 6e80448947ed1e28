#pragma once

#include "WABEventCalendarChanges.h"
#include "WABEventDeletion.h"
#include "WABEventDragsOut.h"
#include "WABEventListDropActions.h"
#include "WABEventListTable.h"
#include "WABEventLocalModel.h"
#include "WABEventNewEvents.h"
#include "WABEventPaneDetails.h"
#include "WABEventPaneEditing.h"
#include "WABEventPaneMenus.h"
#include "WABEventTabsLink.h"
#include "WABEventTaskPanelLink.h"
#include "WABLocalSourceList.h"

#include <QPointer>

#include <memory>

class WABEventLocalController;

// What the events pane holds: the model it shows and the parts it is made
// of. The parts reach the pane and one another through the pane's public
// interface; the tabs are made once the view tree is.
struct WABEventLocalControllerPrivate
{
    WABEventLocalControllerPrivate(WABEventLocalController &pane, WABEventLocalModel *model,
                                   WABLocalSourceList::Kind sourceListKind);

    QPointer<WABEventLocalModel> model;
    WABLocalSourceList sourceList;
    std::unique_ptr<WABEventDeletion> deletion;
    WABEventPaneDetails details;
    WABEventCalendarChanges calendars;
    WABEventNewEvents newEvents;
    WABEventListDropActions listDrops;
    WABEventPaneEditing editing;
    WABEventPaneMenus menus;
    WABEventListTable list;
    WABEventDragsOut drags;
    WABEventTaskPanelLink taskPanel;
    std::unique_ptr<WABEventTabsLink> tabs;
    // The source row's count waits for the first showing (fetches held).
    bool countWaiting = false;
};
