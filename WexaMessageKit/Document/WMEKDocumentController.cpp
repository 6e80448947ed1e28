#include "WMEKDocumentController.h"

#include "WMEKDocument.h"

#include "WCMKEmail.h"

#include "platform/foundation/ClassRegistry.h"

#include <QMainWindow>
#include <QPointer>

namespace {

bool &creationAllowed()
{
    static bool allowed = false;
    return allowed;
}

QList<QPointer<WMEKDocument>> &openDocuments()
{
    static QList<QPointer<WMEKDocument>> list;
    return list;
}

WMEKDocument *track(WMEKDocument *document, bool display)
{
    openDocuments() << document;
    QObject::connect(document, &WMEKDocument::closed, document, [document] {
        openDocuments().removeAll(document);
        document->deleteLater();
    });
    // The application's mail-templates controller, when there is one, becomes
    // the delegate and hands over its templates.
    if (QObject *templates = platform::ClassRegistry::sharedInstance(QStringLiteral("WABAddressBookMailTemplates")))
        QMetaObject::invokeMethod(templates, "registerDocument", Qt::DirectConnection, Q_ARG(QObject *, document));
    if (display)
        document->emailWindow()->show();
    return document;
}

} // namespace

WMEKDocument *WMEKDocumentController::openUntitledDocumentOfType(const QString &type, bool display, const WCMKEmail *email,
                                                                 const QList<WCKPersonPtr> &recipients,
                                                                 const QStringList &emailAddresses)
{
    if (type != WMEKDocument::kTypeEmail && type != WMEKDocument::kTypeEmailing)
        return nullptr;
    auto *document = new WMEKDocument;
    if (email && !email->dictionaryRepresentation().isEmpty())
        document->loadEmail(*email);
    if (!emailAddresses.isEmpty())
        document->loadRecipientsAndEmails(recipients, emailAddresses);
    else if (!recipients.isEmpty())
        document->loadRecipients(recipients);
    return track(document, display);
}

void WMEKDocumentController::setAllowsDocumentCreation(bool allow)
{
    creationAllowed() = allow;
}

bool WMEKDocumentController::allowsDocumentCreation()
{
    return creationAllowed();
}

WMEKDocument *WMEKDocumentController::openDocumentWithContentsOfFile(const QString &path, bool display)
{
    if (!creationAllowed())
        return nullptr;
    auto *document = new WMEKDocument;
    if (!document->readFromFile(path, WMEKDocument::kTypeEmail)) {
        delete document;
        return nullptr;
    }
    return track(document, display);
}

QList<WMEKDocument *> WMEKDocumentController::documents()
{
    QList<WMEKDocument *> out;
    for (const QPointer<WMEKDocument> &d : openDocuments())
        if (d)
            out << d;
    return out;
}
