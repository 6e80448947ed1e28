#include "WABContactSharingWindowController.h"

#include "WABRDVArtwork.h"
#include "WABRDVBrowser.h"
#include "WABRDVController.h"

#include "WABContactKeynote.h"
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

void WABContactSharingWindowController::openContacts(const QList<WCKPersonPtr> &contacts, bool editable)
{
    const QString origin = m_controller->documentDelegate()->contactOrigin();
    const QImage image = WABRDVArtwork::image(WABRDVArtwork::All16RDV);
    if (editable)
        openInSeparateWindow(contacts, origin, image, m_controller->documentDelegate());
    else
        openInSeparateReadOnlyWindow(contacts, origin, image, m_controller->documentDelegate());
}

WABContactKeynote *WABContactSharingWindowController::editContact(const WCKPersonPtr &contact)
{
    WABSHDetailsViewController *details = m_controller->browser()->detailsViewController();
    if (details && details->isQuickEditing() && details->owner() && contact && details->owner()->uniqueId() == contact->uniqueId())
        details->finishEditing();
    return editInSeparateWindowWithContact(contact, m_controller->documentDelegate()->contactOrigin(), WABRDVArtwork::image(WABRDVArtwork::All16RDV), m_controller->documentDelegate());
}
