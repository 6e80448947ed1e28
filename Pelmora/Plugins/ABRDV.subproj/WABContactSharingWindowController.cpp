#include "WABContactSharingWindowController.h"

#include "WABRDVArtwork.h"
#include "WABRDVBrowser.h"
#include "WABRDVController.h"

#include "WABContactKeynote.h"
#include "WABFilterRowArtwork.h"
#include "WABContactSharingKeyNoteController.h"
#include "WABSHDetailsViewController.h"

#include "platform/foundation/ClassRegistry.h"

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

QString WABContactSharingWindowController::mapPluginsFolder()
{
    QObject *maps = platform::ClassRegistry::sharedInstance(QStringLiteral("WABMapController"));
    return maps ? maps->property("builtInPlugInsPath").toString() : QString();
}

std::unique_ptr<WABContactKeynote> WABContactSharingWindowController::createKeynoteController(const Options &options)
{
    auto card = std::make_unique<WABContactSharingKeyNoteController>(m_controller, mapPluginsFolder(), options.readOnly);
    return std::make_unique<WABContactKeynote>(std::move(card));
}

QString WABContactSharingWindowController::shownNodeName() const
{
    return m_controller->browser()->shownNodeName();
}

void WABContactSharingWindowController::endQuickEditOf(const WCKPersonPtr &contact)
{
    WABSHDetailsViewController *details = m_controller->browser()->detailsViewController();
    if (details && details->isQuickEditing() && details->owner() && contact && details->owner()->uniqueId() == contact->uniqueId())
        details->finishEditing();
}

void WABContactSharingWindowController::openContacts(const QList<WCKPersonPtr> &contacts, bool editable)
{
    const QImage image = WABRDVArtwork::image(WABRDVArtwork::All16RDV);
    if (editable)
        openInSeparateWindow(contacts, shownNodeName(), image, m_controller->documentDelegate());
    else
        openInSeparateReadOnlyWindow(contacts, shownNodeName(), image, m_controller->documentDelegate());
}

void WABContactSharingWindowController::editContacts(const QList<WCKPersonPtr> &contacts)
{
    for (const WCKPersonPtr &contact : contacts)
        endQuickEditOf(contact);
    editInSeparateWindow(contacts, shownNodeName(), WABRDVArtwork::image(WABRDVArtwork::All16RDV), m_controller->documentDelegate());
}

WABContactKeynote *WABContactSharingWindowController::editContact(const WCKPersonPtr &contact)
{
    endQuickEditOf(contact);
    // The address book's picture ("smallAB").
    return editInSeparateWindowWithContact(contact, m_controller->documentDelegate()->contactOrigin(),
        WABFilterRowArtwork::image(QStringLiteral("contacts")), m_controller->documentDelegate());
}
