#include "WABContactSharingWindowController.h"

#include "WABRDVArtwork.h"
#include "WABRDVBrowser.h"
#include "WABRDVController.h"

#include "WABSHDetailsViewController.h"

#include <QWidget>

WABContactSharingWindowController *WABContactSharingWindowController::sharedInstance()
{
    return WABRDVController::sharedInstance()->windowController();
}

WABContactSharingWindowController::WABContactSharingWindowController(WABRDVController *controller)
    : WABContactWindowController(controller)
    , m_controller(controller)
{
}

void WABContactSharingWindowController::openContacts(const QList<WCKPersonPtr> &contacts, bool editable, const QString &origin)
{
    const QImage image = WABRDVArtwork::image(WABRDVArtwork::All16RDV);
    if (editable)
        openInSeparateWindow(contacts, origin, image, m_controller->documentDelegate());
    else
        openInSeparateReadOnlyWindow(contacts, origin, image, m_controller->documentDelegate());
}

WABContactKeynote *WABContactSharingWindowController::editContact(const WCKPersonPtr &contact, const QString &origin)
{
    WABSHDetailsViewController *details = m_controller->browser()->detailsViewController();
    if (details && details->isQuickEditing() && details->owner() && contact && details->owner()->uniqueId() == contact->uniqueId())
        details->finishEditing();
    return editInSeparateWindowWithContact(contact, origin, WABRDVArtwork::image(WABRDVArtwork::All16RDV), m_controller->documentDelegate());
}
