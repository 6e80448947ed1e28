#include "WCLKEventKeyNoteController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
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
    auto *controller = new WCLKEventPrintController({event}, this);
    // The program's event print templates, reached by class name; a program
    // without them prints without templates.
    controller->setDataSource(WCLKPrintWindowController::templateContextOf(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventPrintModel"))));
    showPrintController(controller);
}
