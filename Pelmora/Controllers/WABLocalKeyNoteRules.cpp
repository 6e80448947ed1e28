#include "WABLocalKeyNoteRules.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WABCategoryPopUp.h"
#include "WABDavSyncEngine.h"
#include "WABCalendarInvitations.h"
#include "WABServices.h"

#include "WBRKCalendarConstants.h"
#include "WBRKCalendarElement.h"
#include "WBRKEvent.h"
#include "WCLKDetailsView.h"
#include "WCLKTaskKeyNoteController.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRowView.h"

#include "platform/ui/Binder.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/NotificationCenter.h"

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

bool isSubscribed(const WBRKCalendarElement *element)
{
    return element && element->objectForKey(QStringLiteral("subscribeInfo")) != nullptr;
}

} // namespace

WABLocalInvitations *makeInvitations(WCLKTaskKeyNoteController *card, WABLocalInvitations::Kind kind,
                                     std::function<WABUserIdentity()> user, std::function<void()> save)
{
    WABLocalInvitations::Context context;
    context.element = [card] { return qobject_cast<WBRKCalendarElement *>(card->displayedTask()); };
    context.user = std::move(user);
    context.templatesEnabled = [card] { return card->enableInvitationTemplates(); };
    context.save = std::move(save);
    auto *invitations = new WABLocalInvitations(kind, std::move(context), card);
    card->detailsView()->setDelegate(invitations);
    return invitations;
}

void bindBanners(WCLKTaskKeyNoteController *card)
{
    WCLKDetailsView *details = card->detailsView();
    for (const char *banner : {"displaySendUpdate", "displaySendInvitation", "displaySendStatus"})
        details->unbind(QString::fromLatin1(banner));
    auto *element = qobject_cast<WBRKCalendarElement *>(card->displayedTask());
    if (!element || isSubscribed(element)) {
        details->disableDialogViews();
        return;
    }
    // The flags of the record concerned: the source of an occurrence.
    WBRKCalendarElement *concerned = WABCalendarInvitations::concerned(element);
    const QVariant record = QVariant::fromValue<QObject *>(concerned);
    if (concerned->isInvitation()) {
        details->bind(QStringLiteral("displaySendStatus"), record, QStringLiteral("sendStatus"));
    } else {
        details->bind(QStringLiteral("displaySendUpdate"), record, QStringLiteral("sendUpdate"));
        details->bind(QStringLiteral("displaySendInvitation"), record, QStringLiteral("sendInvitation"));
    }
    showBannersOutsideEditing(card, card->isEdited());
}

void showBannersOutsideEditing(WCLKTaskKeyNoteController *card, bool editing)
{
    auto *element = qobject_cast<WBRKCalendarElement *>(card->displayedTask());
    if (editing || !element || isSubscribed(element))
        card->detailsView()->disableDialogViews();
    else
        card->detailsView()->enableDialogViews();
}

QString serverCalendarName(const QObject *record, const QString &statePath)
{
    const auto *element = qobject_cast<const WBRKCalendarElement *>(record);
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    if (!element || !categories)
        return {};
    const QString calendar = element->primaryCategoryId();
    const auto kind = qobject_cast<const WBRKEvent *>(element) ? WABDavCollection::Kind::Events
                                                               : WABDavCollection::Kind::Tasks;
    if (calendar.isEmpty() || !WABDavSyncEngine::localMirrors(kind, statePath).contains(calendar)
        || !categories->categoryExistsForUniqueId(calendar))
        return {};
    return categories->categoryForUniqueId(calendar)->name();
}

void applyRecordKind(WCLKTaskKeyNoteController *card, const QString &localOrigin, const QString &subscribedOrigin)
{
    auto *element = qobject_cast<WBRKCalendarElement *>(card->displayedTask());
    if (!element) {
        // A record being made belongs to no step and no subscription yet.
        for (const QString &key : {QStringLiteral("SourceSubscribe"), QString(kWBRKProjectsStepsProperty)})
            if (QWidget *row = card->detailsView()->viewForKey(key))
                platform::Binder::unbind(row, "objectValue");
        return;
    }
    const bool subscribed = isSubscribed(element);
    WCLKDetailsView *details = card->detailsView();
    if (QWidget *subscription = details->rowForKey(QStringLiteral("SourceSubscribe")))
        showRow(subscription, subscribed);
    // The subscription row names the calendar the record came from; the
    // projects row the steps the record belongs to. Both only read.
    platform::Binder::Options readOnly;
    readOnly.readOnly = true;
    const QVariant record = QVariant::fromValue<QObject *>(element);
    if (QWidget *subscription = details->viewForKey(QStringLiteral("SourceSubscribe"))) {
        if (subscribed)
            platform::Binder::bind(subscription, "objectValue", record, QStringLiteral("subscribeInfoSummary"),
                                   readOnly);
        else
            platform::Binder::unbind(subscription, "objectValue");
    }
    if (QWidget *projects = details->viewForKey(kWBRKProjectsStepsProperty))
        platform::Binder::bind(projects, "objectValue", record, QStringLiteral("stepdescription"), readOnly);
    if (QWidget *category = details->viewForKey(kWBRKCategoryProperty)) {
        // The pop-up works outside editing too (a choice is saved at once),
        // so its row keeps the edited look; not on an occurrence, whose
        // category is its series'.
        const bool choosable = !subscribed && !element->isRecurrence();
        if (auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(category))
            popUp->setReallyEnabled(choosable);
        else
            category->setEnabled(choosable);
        if (QWidget *row = details->rowForKey(kWBRKCategoryProperty)) {
            if (auto *rowView = qobject_cast<WTKRowView *>(row))
                rowView->setAlwaysEdited(choosable);
            showRow(row, !subscribed);
        }
    }
    if (QWidget *status = details->viewForKey(kWBRKStatusProperty))
        status->setEnabled(!subscribed);
    // A task's status is changed in place, outside editing too (the list
    // applies it and saves); a subscribed task's only shows.
    if (!qobject_cast<WBRKEvent *>(element))
        if (auto *row = qobject_cast<WTKRowView *>(details->rowForKey(kWBRKStatusProperty)))
            row->setAlwaysEdited(!subscribed);
    const QString server = subscribed ? QString() : serverCalendarName(element, WABDavSyncEngine::defaultStatePath());
    card->cardOriginTextField()->setText(subscribed ? subscribedOrigin : server.isEmpty() ? localOrigin : server);
    card->editButtonSetEnabled(!subscribed);
    if (subscribed) {
        for (const char *banner : {"displaySendUpdate", "displaySendInvitation", "displaySendStatus"})
            details->unbind(QString::fromLatin1(banner));
        details->disableDialogViews();
    }
    // The rows are laid out again in the card's mode: a card opened to edit
    // keeps its fields editable.
    details->setEdited(card->isEdited());
}

void fillCategoryPopUp(WCLKTaskKeyNoteController *card, qint16 type)
{
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(card->detailsView()->viewForKey(kWBRKCategoryProperty));
    auto *element = qobject_cast<WBRKCalendarElement *>(card->displayedTask());
    const WABCategoryController *store = WABCategoryController::sharedInstance();
    QList<WABCategoryPopUp::Item> items;
    QSet<QString> held;
    QString primary;
    // A record being made has no element yet: its window still offers the
    // categories (the calendars and task lists synced with a server among
    // them), the chosen one kept by the edited copy.
    QObject *edited = card->editedTask();
    if ((element || edited) && store) {
        for (const WABCategory *category : store->categoriesContainingType(type, true))
            items << WABCategoryPopUp::Item{category->uniqueId(), category->name(), category->image()};
        if (element) {
            for (const QString &id : element->categoryIds())
                if (const WABCategory *category = store->categoryForUniqueId(id))
                    held.insert(category->uniqueId());
            primary = element->primaryCategoryId();
        }
        if (edited)
            primary = platform::valueForKey(QVariant::fromValue(edited), kWBRKPrimaryCategoryProperty).toString();
        if (!element && !primary.isEmpty())
            held.insert(primary);
    }
    WABCategoryPopUp::fill(popUp, items, held, primary);
}

void labelMenuItemActivated(QObject *card, const QString &categoryId, int tag,
                            const std::function<void(const QString &)> &apply, QObject *notificationObject)
{
    if (!categoryId.isEmpty()) {
        if (apply)
            apply(categoryId);
    } else if (tag == 1) {
        WABServices::send(QStringLiteral("WABMenuController"), "showCategoryInspectorMenuItemActivated",
                          Q_ARG(QObject *, card));
    } else if (tag == 0) {
        WABServices::send(QStringLiteral("WABCategoryController"), "createNewCategory", Q_ARG(QObject *, card));
    }
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"),
                                                                   notificationObject);
}

} // namespace WABLocalKeyNoteRules
