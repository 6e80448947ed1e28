#include "WCLKEventKeyNoteController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WCLKEventPrintController.h"
#include "WCLKWorkingCopy.h"

#include "platform/foundation/LocalizedString.h"

#include <QMenu>
#include <QToolButton>

WCLKEventKeyNoteController::WCLKEventKeyNoteController(WBRKEventManager *manager, QObject *parent)
    : WCLKTaskKeyNoteController(Kind{"event", true}, parent)
    , m_eventManager(manager)
{
    // The base constructor ran the base's hook; the event's menu is added here.
    setupActionsButton();
}

void WCLKEventKeyNoteController::setupActionsButton()
{
    if (!actionMenu()->isEmpty())
        return;
    QAction *print = actionMenu()->addAction(
        platform::localizedString(QStringLiteral("Print..."), QStringLiteral("WCLKStrings")));
    connect(print, &QAction::triggered, this, &WCLKEventKeyNoteController::printActivated);
    actionButton()->setText(QStringLiteral("⚙"));
    actionButton()->setVisible(true);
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
    // One print window per card at a time; it goes with the card.
    delete m_print;
    auto *controller = new WCLKEventPrintController({event}, this);
    m_print = controller;
    controller->window()->show();
}

QWidget *WCLKEventKeyNoteController::printWindow() const
{
    auto *controller = qobject_cast<WCLKEventPrintController *>(m_print.data());
    return controller ? controller->window() : nullptr;
}
