#include "WCLKEventKeyNoteController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WCLKCategoryController.h"
#include "WCLKEventPrintController.h"
#include "WCLKWorkingCopy.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"

#include <QMenu>
#include <QToolButton>

WCLKEventKeyNoteController::WCLKEventKeyNoteController(WBRKEventManager *manager, QObject *parent)
    : WCLKTaskKeyNoteController(Kind{"event", true}, parent)
    , m_eventManager(manager)
{
}

WCLKEventKeyNoteController::WCLKEventKeyNoteController(WBRKEventManager *manager, Deferred, QObject *parent)
    : WCLKTaskKeyNoteController(Kind{"event", true}, Deferred{}, parent)
    , m_eventManager(manager)
{
}

void WCLKEventKeyNoteController::setEndDate(const QDateTime &date)
{
    if (auto *copy = qobject_cast<WCLKWorkingCopy *>(editedTask()))
        copy->setValueForKey(date, kWBRKDTEndProperty);
}

void WCLKEventKeyNoteController::printActivated()
{
    auto *event = qobject_cast<WBRKEvent *>(displayedEvent());
    if (!event)
        return;
    // An event card prints its one event without saved templates: those are
    // offered where events are browsed (the task card keeps the program's
    // task templates).
    auto *controller = new WCLKEventPrintController({event}, this);
    // The program's category store, reached by class name: the month, week
    // and day pages colour the event and list its category as when printed
    // from the events' list.
    controller->setCategoryController(dynamic_cast<const WCLKCategoryController *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABCategoryController"))));
    showPrintController(controller);
}
