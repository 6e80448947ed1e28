#include "WABLocalKeyNoteRules.h"

#include "WABCalendarDetailsViewController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WCLKDetailsView.h"
#include "WCLKTaskKeyNoteController.h"
#include "WTKRowView.h"

#include "platform/ui/Alert.h"

#include <QApplication>
#include <QLabel>

namespace WABLocalKeyNoteRules {

namespace {

// The inspector lays its rows out itself: a row stays hidden only when it
// must be.
void showRow(QWidget *row, bool shown)
{
    if (auto *rowView = qobject_cast<WTKRowView *>(row))
        rowView->setMustBeHidden(!shown);
    row->setVisible(shown);
}

} // namespace

bool isQuickEditedIn(const WABCalendarDetailsViewController *details, const WBRKCalendarElement *element)
{
    if (!details || !element || !details->isQuickEditing())
        return false;
    // A private copy while the pane edits one, else the record itself.
    const WBRKCalendarElement *edited = qobject_cast<WBRKCalendarElement *>(details->editedOwner());
    if (!edited)
        edited = details->owner();
    return edited && edited->uniqueId() == element->uniqueId();
}

bool mayOpenBesideQuickEdit(WABCalendarDetailsViewController *details, const WBRKCalendarElement *element,
                            const QString &messageText, const QString &informativeText)
{
    if (!isQuickEditedIn(details, element))
        return true;
    if (element->isRecurrence()) {
        QApplication::beep();
        platform::AlertRequest request;
        request.messageText = messageText;
        request.informativeText = informativeText;
        platform::Alert::run(request);
        return false;
    }
    details->finishEditing();
    return true;
}

void applyRecordKind(WCLKTaskKeyNoteController *card, const QString &localOrigin, const QString &subscribedOrigin)
{
    auto *element = qobject_cast<WBRKCalendarElement *>(card->displayedTask());
    if (!element)
        return;
    const bool subscribed = element->objectForKey(QStringLiteral("subscribeInfo")) != nullptr;
    WCLKDetailsView *details = card->detailsView();
    if (QWidget *subscription = details->rowForKey(QStringLiteral("SourceSubscribe")))
        showRow(subscription, subscribed);
    if (QWidget *category = details->viewForKey(kWBRKCategoryProperty)) {
        category->setEnabled(!subscribed && !element->isRecurrence());
        if (QWidget *row = details->rowForKey(kWBRKCategoryProperty))
            showRow(row, !subscribed);
    }
    if (QWidget *status = details->viewForKey(kWBRKStatusProperty))
        status->setEnabled(!subscribed);
    card->cardOriginTextField()->setText(subscribed ? subscribedOrigin : localOrigin);
    card->editButtonSetEnabled(!subscribed);
    if (subscribed) {
        for (const char *banner : {"displaySendUpdate", "displaySendInvitation", "displaySendStatus"})
            details->unbind(QString::fromLatin1(banner));
        details->disableDialogViews();
    }
    details->setEdited(false);
}

} // namespace WABLocalKeyNoteRules
