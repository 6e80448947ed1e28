#pragma once

#include "WCKPerson.h"

#include <QList>
#include <QString>
#include <QStringList>

class WCMKEmail;
class WMEKDocument;

// Opens composition windows: the only way other parts of the program make
// a message document. The controller keeps every open document and lets it
// go when its window closes. Each new document is handed to the
// application's "WABAddressBookMailTemplates" (its invokable
// registerDocument(QObject *)) when that class is registered.
class WMEKDocumentController
{
public:
    WMEKDocumentController() = delete;

    // A new document of the type ("NV4Email"), shown when display is set;
    // a message with at least one property is loaded into it, then the
    // persons become To recipients, then persons with their chosen addresses.
    static WMEKDocument *openUntitledDocumentOfType(const QString &type, bool display, const WCMKEmail *email = nullptr,
                                                    const QList<WCKPersonPtr> &recipients = {},
                                                    const QStringList &emailAddresses = {});
    // Documents are opened from files only once the application allows it.
    static void setAllowsDocumentCreation(bool allow);
    static bool allowsDocumentCreation();
    // A document read from a "NV4Email" file; nullptr when creation is not
    // allowed or the file is no message.
    static WMEKDocument *openDocumentWithContentsOfFile(const QString &path, bool display);
    static QList<WMEKDocument *> documents();
};
