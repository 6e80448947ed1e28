#include "WABLocalKeyNoteRules.h"

#include "WABCalendarDetailsViewController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WCLKDetailsView.h"
#include "WCLKTaskKeyNoteController.h"
#include "WTKRowView.h"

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
