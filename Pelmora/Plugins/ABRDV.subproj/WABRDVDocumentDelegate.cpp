#include "WABRDVDocumentDelegate.h"

#include "WABRDVBrowser.h"
#include "WABRDVController.h"
#include "WABRDVStrings.h"

#include "WCKRemotePerson.h"

#include <QVariant>

namespace {

WCKRemotePersonPtr contactOf(QObject *document, const char *key)
{
    return document ? std::dynamic_pointer_cast<WCKRemotePerson>(document->property(key).value<WCKPersonPtr>()) : nullptr;
}

} // namespace

QObject *WABRDVDocumentDelegate::objectsFor(const std::shared_ptr<const WABRDVCategoryController> &categories)
{
    if (!categories)
        return nullptr;
    std::shared_ptr<WABRDVCategoryObjects> &objects = m_objects[categories.get()];
    if (!objects)
        objects = std::make_shared<WABRDVCategoryObjects>(categories);
    return objects.get();
}

QObject *WABRDVDocumentDelegate::categoryController()
{
    const WABRDVPeerMetadataPtr peer = m_controller->browser()->shownPeer();
    return objectsFor(peer ? peer->categoryController() : nullptr);
}

QObject *WABRDVDocumentDelegate::categoryControllerForDocument(QObject *document)
{
    const WCKRemotePersonPtr shown = contactOf(document, "displayedContact");
    return shown ? objectsFor(m_controller->categoryControllerForContact(shown.get())) : categoryController();
}

QString WABRDVDocumentDelegate::contactOrigin()
{
    return rdvString("Shared AddressBook");
}

bool WABRDVDocumentDelegate::shouldEditDocument(QObject *document)
{
    const WCKRemotePersonPtr shown = contactOf(document, "displayedContact");
    return shown && m_controller->shouldEditDocument(shown.get());
}

void WABRDVDocumentDelegate::willEditDocument(QObject *document)
{
    const WCKRemotePersonPtr shown = contactOf(document, "displayedContact");
    if (!shown)
        return;
    m_controller->willEditDocument(shown.get());
    document->setProperty("editedContact", QVariant::fromValue(WCKPersonPtr(shown->copy())));
}

void WABRDVDocumentDelegate::saveDocument(QObject *document)
{
    const WCKRemotePersonPtr edited = contactOf(document, "editedContact");
    if (edited)
        m_controller->saveDocument(*edited, m_controller->browser()->shownGroup());
}

void WABRDVDocumentDelegate::unsaveDocument(QObject *document)
{
    m_controller->unsaveDocument(contactOf(document, "displayedContact").get());
}
