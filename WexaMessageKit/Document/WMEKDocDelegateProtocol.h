#pragma once

#include "WCKPerson.h"
#include "WEMKError.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

class WCMKEmail;
class WEMKSendEmailController;
class WMEKDocument;

// What a composition document asks of the application's mail-templates
// controller. The optional questions have defaults that keep every feature
// on and do nothing.
class WMEKDocDelegateProtocol
{
public:
    virtual ~WMEKDocDelegateProtocol() = default;

    virtual void messageDocumentWillSend(WMEKDocument *) { }
    virtual void messageDocumentWillCheckAddresses(WMEKDocument *) { }
    virtual void messageDocumentDidCheckAddresses(WMEKDocument *) { }
    virtual void messageDocumentDidSend(WMEKDocument *) { }
    // A new sender for one message, or nullptr when no outgoing server is set.
    virtual std::unique_ptr<WEMKSendEmailController> createSendEmailController() = 0;
    // Shows the error (failure reason and recovery suggestion) to the user.
    virtual void messageDocumentDidFailWithError(WMEKDocument *document, const WEMKError &error) = 0;

    // The contact, "me" and date keys of a subject, HTML body or text body
    // replaced for the given contacts (nullptr for a recipient without one).
    // Values merged into an HTML body must come back HTML-escaped.
    virtual QString mergeContactKeysWithSubject(const QString &text, const QList<WCKPersonPtr> &contacts,
                                                WMEKDocument *document) = 0;
    virtual QString mergeContactKeysWithHtmlBody(const QString &text, const QList<WCKPersonPtr> &contacts,
                                                 WMEKDocument *document) = 0;
    virtual QString mergeContactKeysWithTextBody(const QString &text, const QList<WCKPersonPtr> &contacts,
                                                 WMEKDocument *document) = 0;

    // Templates in dictionary form (keys "name", "subject", "from", "fromName",
    // "mode", "htmlBody", "textBody", "attachmentPaths", "uniqueId", "image",
    // "subtitle": what the template browser shows under the name).
    virtual QVariantList allTemplates() { return {}; }
    // Only a delegate that says yes gets the people picker: the toolbar item
    // and the add-recipient button. The items below stay unless it says no.
    virtual bool shouldEnableRecipientPickerForDocument(WMEKDocument *) { return false; }
    virtual void displayPeoplePickerForDocument(WMEKDocument *) { }
    virtual void templateWasDoubleClicked(const QVariantMap &, WMEKDocument *) { }
    virtual bool shouldHaveMassMailing() { return true; }
    virtual bool shouldHaveOpenTemplateManager() { return true; }
    virtual void openTemplateManager() { }
    virtual bool shouldHaveOpenEmailSettings() { return true; }
    virtual void openEmailSettings() { }
    virtual bool shouldHaveSaveAsModel() { return true; }
    // Saves the message as the template of that uniqueId (a new one when
    // empty) under the title.
    virtual void saveToModel(const QString &templateUniqueId, const WCMKEmail &email, const QString &title)
    {
        Q_UNUSED(templateUniqueId);
        Q_UNUSED(email);
        Q_UNUSED(title);
    }
};
