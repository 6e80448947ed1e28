#include "WABEventLocalKeyNoteController.h"
#include "WABEventLocalController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalWindowController.h"

#include "WABEventDetailsViewController.h"
#include "WABLocalKeyNoteRules.h"
#include "WABQuickEditGuard.h"
#include "WABServices.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLabel>
#include <QPushButton>

namespace {

QString calendarString(const char *key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("WCLKStrings"));
}

} // namespace

WABEventLocalKeyNoteController::WABEventLocalKeyNoteController(WBRKEventManager *manager, QObject *parent)
    : WCLKEventKeyNoteController(manager, parent)
{
    cardOriginTextField()->setText(calendarString("Local Event"));
    editionButton()->setToolTip(calendarString("Edit Event"));
}

void WABEventLocalKeyNoteController::showEvent(QObject *event)
{
    setDisplayedEvent(event);
    applyEventKind();
}

void WABEventLocalKeyNoteController::applyEventKind()
{
    WABLocalKeyNoteRules::applyRecordKind(this, calendarString("Local Event"), calendarString("Subscribed Event"));
}

void WABEventLocalKeyNoteController::labelActivated(const QString &categoryId)
{
    auto *event = qobject_cast<WBRKEvent *>(displayedEvent());
    if (!event || categoryId.isEmpty())
        return;
    markEventWithLabelActivated(categoryId);
    if (!isEdited())
        if (WBRKEventManager *store = eventManager())
            store->saveToArchive();
}

void WABEventLocalKeyNoteController::labelMenuItemActivated(const QString &categoryId, int tag)
{
    if (!categoryId.isEmpty())
        labelActivated(categoryId);
    else if (tag == 1)
        WABServices::send(QStringLiteral("WABMenuController"), "showCategoryInspectorMenuItemActivated",
                          Q_ARG(QObject *, this));
    else if (tag == 0)
        WABServices::send(QStringLiteral("WABCategoryController"), "createNewCategory", Q_ARG(QObject *, this));
    platform::NotificationCenter::defaultCenter().postNotification(
        QStringLiteral("WABLabelChangedNotification"), WABServices::find(QStringLiteral("WABCategoryController")));
}

QList<bool> WABEventLocalKeyNoteController::labelMenuMarks(const QStringList &menuCategoryIds,
                                                           const QStringList &eventCategoryIds)
{
    QList<bool> marks;
    bool any = false;
    for (const QString &id : menuCategoryIds) {
        const bool on = eventCategoryIds.contains(id);
        any = any || on;
        marks << on;
    }
    if (!any && !marks.isEmpty())
        marks.first() = true;
    return marks;
}

void WABEventLocalKeyNoteController::openSourceActivated()
{
    auto *event = qobject_cast<WBRKEvent *>(displayedEvent());
    if (WBRKEvent *source = event ? event->event() : nullptr)
        WABEventLocalWindowController::sharedInstance()->openEvent(source);
}

void WABEventLocalKeyNoteController::editSource(QObject *source)
{
    if (auto *event = qobject_cast<WBRKEvent *>(source))
        WABEventLocalWindowController::sharedInstance()->editEvent(event);
}

bool WABEventLocalKeyNoteController::isQuickEdited(QObject *element) const
{
    WABEventLocalController *pane = WABEventLocalWindowController::sharedInstance()->localPane();
    return WABQuickEditGuard::isQuickEditedIn(pane ? pane->detailsController() : nullptr,
                                                 qobject_cast<WBRKCalendarElement *>(element));
}
