#include "WABSHDetailsViewController.h"

#include "WABContactSharingWindowController.h"
#include "WABRDVBrowser.h"
#include "WABRDVController.h"

#include "WABContactKeynote.h"
#include "WABGroupView.h"
#include "WABKDetailsView.h"
#include "WCKGlobals.h"
#include "WCKRemotePerson.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QCoreApplication>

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
    m_controller->willEditDocument(shown.get());
    WCKRemotePersonPtr copy = shown->copy();
    for (const QString &property : offeredLists())
        if (!ABMultiValue::fromVariant(copy->valueForProperty(property)))
            copy->setValueForProperty(ABMutableMultiValue().toVariant(), property);
    unbindDetailsView();
    setEditedOwner(copy);
    bindDetailsViewToObject(copy);
    detailsBox()->setTitle(QCoreApplication::translate("RDVStrings", "Quick Edit"));
}

void WABSHDetailsViewController::detailsViewDidEndEditing(WTKDetailsView *)
{
    const WCKRemotePersonPtr edited = remote(editedOwner());
    Q_ASSERT_X(edited, "WABSHDetailsViewController", "editedOwner is nil!");
    const WCKPersonPtr shown = owner();
    unbindDetailsView();
    setEditedOwner(nullptr);
    // Empty lists are left out of the change set; the shown contact stays
    // as it was until the owner's changes come back (or for good when the
    // change could not be sent: the user is told).
    if (edited)
        m_controller->saveDocument(*edited, m_controller->browser()->shownGroup());
    if (shown)
        bindDetailsViewToObject(shown);
    detailsBox()->setTitle(QCoreApplication::translate("RDVStrings", "Details"));
}

void WABSHDetailsViewController::editContact()
{
    if (owner())
        m_controller->windowController()->editContact(owner(), m_controller->browser()->shownNodeName());
}
