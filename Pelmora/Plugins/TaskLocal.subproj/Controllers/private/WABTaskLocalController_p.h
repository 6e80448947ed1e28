#pragma once

#include "WABLocalInvitations.h"
#include "WABLocalSourceList.h"
#include "WABTaskCalendarChanges.h"
#include "WABTaskListBox.h"
#include "WABTaskListDrops.h"
#include "WABTaskListFetch.h"
#include "WABTaskListTable.h"
#include "WABTaskLocalDetailsViewController.h"
#include "WABTaskLocalDocumentDelegate.h"
#include "WABTaskLocalModel.h"
#include "WABTaskPaneDocument.h"
#include "WABTaskPaneEditing.h"
#include "WABTaskPaneMenus.h"
#include "WABTaskPaneStatus.h"
#include "WABTaskTabsLink.h"
#include "WABUserIdentity.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

class WABTaskLocalController;

// What the tasks pane holds: the model it shows and the parts it is made
// of. The parts reach the pane and one another through the pane's public
// interface; the details pane and the tabs are made once the view tree is.
struct WABTaskLocalControllerPrivate
{
    WABTaskLocalControllerPrivate(WABTaskLocalController &pane, WABTaskLocalModel *model,
                                  WABLocalSourceList::Kind sourceListKind);

    QPointer<WABTaskLocalModel> model;
    std::unique_ptr<WABTaskLocalDocumentDelegate> documentDelegate;
    WABLocalSourceList sourceList;
    std::unique_ptr<WABTaskLocalDetailsViewController> details;
    // What the details pane's invitation banners send (made on first need).
    std::unique_ptr<WABLocalInvitations> invitations;
    std::unique_ptr<WABTaskTabsLink> tabs;
    WABTaskListFetch fetch;
    WABTaskListTable list;
    WABTaskListBox box;
    WABTaskPaneMenus menus;
    WABTaskListDrops drops;
    WABTaskPaneStatus status;
    WABTaskCalendarChanges calendars;
    WABTaskPaneEditing editing;
    WABTaskPaneDocument document;
    std::function<WABUserIdentity()> userIdentity;
    std::function<QDateTime()> now;
};
