#include "WABSHDetailsViewController.h"

#include "WABRegisteredContactTemplate.h"

#include "WABContactSharingCategoryValueTransformer.h"
#include "WABContactSharingWindowController.h"
#include "WABRDVBrowser.h"
#include "WABRDVController.h"
#include "WABRDVLabelRow.h"

#include "WABContactKeynote.h"
#include "WABGroupView.h"
#include "WABKContactKeyNoteController.h"
#include "WABKDetailsView.h"
#include "WABKStrings.h"
#include "WCKGlobals.h"
#include "WCKRemotePerson.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKStarSlider.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/ClassRegistry.h"

#include <QCoreApplication>
#include <QMenu>

using namespace platform;

namespace {

// The lists a quick edit offers empty, so that the rows can add values.
const QStringList &offeredLists()
{
    static const QStringList lists{kABEmailProperty, kABOtherDatesProperty, kABRelatedNamesProperty, kABPhoneProperty,
        kABAddressProperty, kABURLsProperty, kABAIMInstantProperty, kABMSNInstantProperty, kABICQInstantProperty,
        kABYahooInstantProperty, kABJabberInstantProperty, kWCKIMSkypeProperty};
    return lists;
}

WCKRemotePersonPtr remote(const WCKPersonPtr &person)
{
    return std::dynamic_pointer_cast<WCKRemotePerson>(person);
}

} // namespace

WABSHDetailsViewController::WABSHDetailsViewController(WABRDVController *controller, QObject *parent)
    : WABContactDetailsViewController(parent)
    , m_controller(controller)
{
    if (auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(contactDetailsView()->view(kWCKLabelProperty)))
        connect(popUp, &WTKDetailsPopUpButton::itemChosen, this, &WABSHDetailsViewController::labelChosen);
}

WABSHDetailsViewController::~WABSHDetailsViewController() = default;

void WABSHDetailsViewController::bindDetailsViewToObject(const WCKPersonPtr &contact)
{
    // The user's contact template chooses the rows, as in the local pane.
    contactDetailsView()->setTemplateAttributes(wabRegisteredContactTemplate());
    WABContactDetailsViewController::bindDetailsViewToObject(contact);
    applyRatingAndLabelRows(contact);
}

void WABSHDetailsViewController::applyRatingAndLabelRows(const WCKPersonPtr &contact)
{
    // What decides is the contact shown: its copy has no peer of its own.
    const WCKRemotePersonPtr shown = remote(owner() ? owner() : contact);
    const bool editable = shown && m_controller->shouldEditDocument(shown.get());
    if (auto *stars = qobject_cast<WTKStarSlider *>(contactDetailsView()->view(kWCKRatingProperty)))
        stars->setReallyEnabled(editable);
    m_transformer = WABRDVLabelRow::apply(contactDetailsView(), m_controller->categoryControllerForContact(shown.get()),
        true, contact ? contact->primaryCategoryId() : QString(), editable);
}

void WABSHDetailsViewController::unbindDetailsView()
{
    WABContactDetailsViewController::unbindDetailsView();
    m_transformer.reset();
}

void WABSHDetailsViewController::labelChosen(int row)
{
    const WCKPersonPtr edited = isQuickEditing() ? editedOwner() : nullptr;
    const bool changed = WABRDVLabelRow::choose(m_controller, m_transformer.get(), row, edited, remote(owner()));
    // Shows what the contact holds now: the new label, or the old one back.
    if (!edited || !changed)
        applyRatingAndLabelRows(edited ? edited : owner());
}

void WABSHDetailsViewController::setupBirthdayMenuItem(QMenu *menu)
{
    addRepeatingBirthdayItem(menu);
}

void WABSHDetailsViewController::setCardEditButtonEnabled(bool enabled)
{
    WABContactDetailsViewController::setCardEditButtonEnabled(m_controller->windowController(), owner(), enabled);
}

void WABSHDetailsViewController::displayOwners(const QList<WCKPersonPtr> &owners)
{
    if (isQuickEditing())
        return;
    WABContactDetailsViewController::displayOwners(owners);
}

bool WABSHDetailsViewController::shouldEditDetailsView(WTKDetailsView *)
{
    const WCKRemotePersonPtr shown = remote(owner());
    if (!shown)
        return false;
    // One editor per contact: a card editing it comes forward instead.
    WABContactSharingWindowController *windows = m_controller->windowController();
    if (windows->editedContact(shown)) {
        if (WABContactKeynote *card = windows->windowControllerForContact(shown)) {
            card->window()->raise();
            card->window()->activateWindow();
        }
        return false;
    }
    return m_controller->shouldEditDocument(shown.get());
}

void WABSHDetailsViewController::detailsViewWillStartEditing(WTKDetailsView *)
{
    const WCKRemotePersonPtr shown = remote(owner());
    if (!shown)
        return;
    focusIdentityFieldForEditing(shown);
    // One editor per contact: the card of the same contact waits.
    setCardEditButtonEnabled(false);
    m_controller->willEditDocument(shown.get());
    WCKRemotePersonPtr copy = shown->copy();
    for (const QString &property : offeredLists())
        if (!ABMultiValue::fromVariant(copy->valueForProperty(property)))
            copy->setValueForProperty(ABMutableMultiValue().toVariant(), property);
    showEditedCopy(copy);
    // The edited look: the title bar inverted, the edit button on.
    showEditingLook(true);
    detailsBox()->setTitle(QCoreApplication::translate("RDVStrings", "Quick Edit"));
}

void WABSHDetailsViewController::detailsViewWillEndEditing(WTKDetailsView *)
{
    contactDetailsView()->contactDetailsView()->mustHaveFocusWidget(nullptr);
}

void WABSHDetailsViewController::detailsViewDidEndEditing(WTKDetailsView *)
{
    const WCKRemotePersonPtr edited = remote(editedOwner());
    Q_ASSERT_X(edited, "WABSHDetailsViewController", "editedOwner is nil!");
    const WCKPersonPtr shown = owner();
    setCardEditButtonEnabled(true);
    unbindDetailsView();
    setEditedOwner(nullptr);
    // Empty lists are left out of the change set; the shown contact stays
    // as it was until the owner's changes come back (or for good when the
    // change could not be sent: the user is told).
    if (edited)
        m_controller->saveDocument(*edited, m_controller->browser()->shownGroup());
    if (shown)
        bindDetailsViewToObject(shown);
    showTemplateRows();
    showEditingLook(false);
    detailsBox()->setTitle(QCoreApplication::translate("RDVStrings", "Details"));
}

void WABSHDetailsViewController::editContact()
{
    if (owner())
        m_controller->windowController()->editContact(owner());
}
