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
