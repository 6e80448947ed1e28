#include "WABAddressBookDetailsViewController.h"

#include "WABAddressBookController.h"
#include "WABCategoryController.h"
#include "WABContactCategoryRow.h"
#include "WABContactCustomLabelModel.h"
#include "WABAddressBookDocumentDelegate.h"
#include "WABContactLocalWindowController.h"
#include "WABKProjectStepSelector.h"
#include "WFKStepDescription.h"
#include "WABContactTemplateController.h"

#include "WABKDetailsServiceController.h"
#include "WABKDetailsView.h"
#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKRowView.h"
#include "WTKStarSlider.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

WABAddressBookDetailsViewController::WABAddressBookDetailsViewController(WABAddressBookController *list, QObject *parent)
    : WABContactDetailsViewController(parent)
    , m_list(list)
{
    contactDetailsView()->setLabelDataSource(WABContactCustomLabelModel::sharedInstance());
    // Later changes of the new-contact template reach the view by notification.
    contactDetailsView()->setTemplateAttributes(WABContactTemplateController::registeredLocalAttributes());
    m_presence = std::make_unique<WABKAIMDetailsServiceController>();
    contactDetailsView()->setStatusView(m_presence->statusView());
    m_presence->setPerson(nullptr);
}

WABAddressBookDetailsViewController::~WABAddressBookDetailsViewController() = default;

namespace {

// The row of the project-steps pop-up shown while a quick edit runs.
WTKRowView *projectEditedRow(WABKDetailsView *details)
{
    return qobject_cast<WTKRowView *>(details->rowForKey(QStringLiteral("ProjectEdited")));
}

} // namespace

void WABAddressBookDetailsViewController::setOwner(const WCKPersonPtr &contact)
{
    WABContactDetailsViewController::setOwner(contact);
    // The strip follows the contact itself, not the copy a quick edit binds.
    if (m_presence)
        m_presence->setPerson(contact);
}

void WABAddressBookDetailsViewController::displayOwners(const QList<WCKPersonPtr> &owners)
{
    if (isQuickEditing())
        return;
    WABContactDetailsViewController::displayOwners(owners);
}

bool WABAddressBookDetailsViewController::shouldEditDetailsView(WTKDetailsView *)
{
    const WCKPersonPtr contact = owner();
    if (!contact)
        return false;
    WABContactLocalWindowController *windows = WABContactLocalWindowController::sharedInstance();
    if (windows->editedContact(contact)) {
        windows->openInSeparateWindowWithContact(contact);
        return false;
    }
    return true;
}

void WABAddressBookDetailsViewController::editContact()
{
    if (const WCKPersonPtr contact = owner())
        WABContactLocalWindowController::sharedInstance()->editInSeparateWindow(QList<WCKPersonPtr>{contact});
}

void WABAddressBookDetailsViewController::pictureDidChange()
{
    if (m_list)
        m_list->saveAddressBook();
}

void WABAddressBookDetailsViewController::detailsViewWillStartEditing(WTKDetailsView *)
{
    const WCKPersonPtr contact = owner();
    if (!contact)
        return;
    focusIdentityFieldForEditing(contact);
    // One editor per contact: its own window waits.
    setCardEditButtonEnabled(WABContactLocalWindowController::sharedInstance(), contact, false);
    showEditingLook(true);
    // The steps the contact is a resource of, ticked in a pop-up of its own.
    if (WTKRowView *row = projectEditedRow(contactDetailsView())) {
        m_projectSelector = WABAddressBookDocumentDelegate::sharedInstance()->createProjectSelectorForContact(*contact);
        auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(contactDetailsView()->view(QStringLiteral("ProjectEdited")));
        if (m_projectSelector && popUp) {
            m_projectSelector->setPopUpButton(popUp);
            row->setMustBeHidden(false);
        }
    }
    WCKPersonPtr copy = WCKEditableCopyPerson::copyOfPerson(*contact);
    for (const QString &property : WABAddressBookController::multiValueProperties())
        if (!platform::ABMultiValue::fromVariant(copy->valueForProperty(property)))
            copy->setValueForProperty(platform::ABMutableMultiValue().toVariant(), property);
    showEditedCopy(copy);
}

void WABAddressBookDetailsViewController::detailsViewWillEndEditing(WTKDetailsView *)
{
    contactDetailsView()->contactDetailsView()->mustHaveFocusWidget(nullptr);
    if (WTKRowView *row = projectEditedRow(contactDetailsView()))
        row->setMustBeHidden(true);
}

void WABAddressBookDetailsViewController::detailsViewDidEndEditing(WTKDetailsView *)
{
    const WCKPersonPtr contact = owner();
    setCardEditButtonEnabled(WABContactLocalWindowController::sharedInstance(), contact, true);
    showEditingLook(false);
    const WCKPersonPtr edited = editedOwner();
    Q_ASSERT_X(edited, "WABAddressBookDetailsViewController,detailsViewDidEndEditing", "editedOwner is nil!");
    if (!edited)
        return;
    unbindDetailsView();
    setEditedOwner(nullptr);
    const WCKPersonPtr saved = m_list ? m_list->saveEditedContact(edited, contact) : contact;
    if (const std::unique_ptr<WABKProjectStepSelector> steps = std::move(m_projectSelector); steps && saved)
        steps->saveStepsToContact(*saved);
    if (saved) {
        setOwner(saved);
        bindDetailsViewToObject(saved);
    }
    showTemplateRows();
}

void WABAddressBookDetailsViewController::bindDetailsViewToObject(const WCKPersonPtr &contact)
{
    WABContactDetailsViewController::bindDetailsViewToObject(contact);
    WABKDetailsView *details = contactDetailsView();
    if (auto *projects = qobject_cast<QLineEdit *>(details->view(QStringLiteral("Projects"))))
        projects->setText(contact ? WFKStepDescription(QStringLiteral("Contact"), contact->uniqueId()) : QString());
    // The stars change the shown contact outside a quick edit too; the list
    // re-sorts when it is sorted by rating, and the change is saved.
    if (auto *stars = qobject_cast<WTKStarSlider *>(details->view(kWCKRatingProperty))) {
        if (auto *row = qobject_cast<WTKRowView *>(stars->parentWidget()))
            row->setAlwaysEdited(true);
        if (!m_ratingRowWired && m_list) {
            m_ratingRowWired = true;
            // Queued: the details view writes the value into the contact first.
            connect(stars, &QSlider::valueChanged, this, [this] {
                if (isQuickEditing() || !m_list)
                    return;
                m_list->reloadContactTableViewAfterRatingActivated();
                m_list->saveAddressBook();
            }, Qt::QueuedConnection);
        }
    }
    WTKDetailsPopUpButton *popUp = fillContactCategoryRow(details, WABCategoryController::sharedInstance(), contact);
    if (!popUp)
        return;
    if (!m_categoryRowWired) {
        m_categoryRowWired = true;
        connect(popUp, &WTKDetailsPopUpButton::itemChosen, this, [this, popUp](int index) {
            // An edit in progress keeps its own copy: the pop-up waits.
            if (isQuickEditing() || !m_list)
                return;
            const QList<QAction *> items = popUp->menu()->actions();
            if (index >= 0 && index < items.size())
                m_list->markSelectedContactsWithCategory(
                    QVariantMap{{QStringLiteral("uniqueId"), items.at(index)->data()}});
        });
    }
    if (auto *row = qobject_cast<WTKRowView *>(details->rowForKey(kWCKLabelProperty)))
        row->setAlwaysEdited(true);
    popUp->setReallyEnabled(true);
    popUp->sizeToFit();
    details->contactDetailsView()->adjustSubviews();
}
