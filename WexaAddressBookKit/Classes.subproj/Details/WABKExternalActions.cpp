#include "WABKExternalActions.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WABKStrings.h"
#include "WEMKError.h"
#include "WEMKSendEmail.h"
#include "WMEKDocument.h"
#include "WMEKDocumentController.h"
#include "WCKMultiValue.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/UserDefaults.h"

#include "platform/ui/Alert.h"

#include <QAction>
#include <QApplication>

#include <QDesktopServices>

namespace WABKExternalActions {

namespace {

UrlOpener &urlOpener()
{
    static UrlOpener opener;
    return opener;
}

MailSender &mailSender()
{
    static MailSender sender;
    return sender;
}

TemplateMailSender &templateMailSender()
{
    static TemplateMailSender sender;
    return sender;
}

// A mail the desktop's mail program was not given: the user is told why,
// naming the addresses that cannot go into a mail link.
void reportMailNotHandedOver(const WCMKEmail &email)
{
    const QStringList unusable = WEMKSendEmail::unusableAddresses(email);
    platform::AlertRequest request;
    request.messageText = WEMKErrorText::kCannotHandOver;
    request.informativeText = unusable.isEmpty()
        ? WABKLocalized(QStringLiteral("No mail program could be opened for this message."))
        : WABKLocalized(QStringLiteral("These addresses cannot be used in a message: %1"))
              .replace(QLatin1String("%1"), unusable.join(QStringLiteral(", ")));
    platform::Alert::show(request, QApplication::activeWindow());
}

} // namespace

bool openUrl(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

bool sendMail(const QStringList &addresses, bool openEditor, const WCKPersonPtr &person, bool editTemplate)
{
    if (mailSender())
        return mailSender()(addresses, openEditor);
    if (openEditor) {
        WMEKDocument *document = nullptr;
        if (person) {
            // The recipient keeps its contact: the message's merge keys are its values.
            document = WMEKDocumentController::openUntitledDocumentOfType(QStringLiteral("NV4Email"), true, nullptr,
                                                                         {person}, addresses);
        } else {
            WCMKEmail email;
            email.setValueForProperty(addresses, kWCMKEmailRecipientsProperty);
            document = WMEKDocumentController::openUntitledDocumentOfType(QStringLiteral("NV4Email"), true, &email);
        }
        if (document && editTemplate)
            document->setTemplateEditing(true);
        return document != nullptr;
    }
    WCMKEmail email;
    email.setValueForProperty(addresses, kWCMKEmailRecipientsProperty);
    if (WEMKSendEmail::sendEmail(email))
        return true;
    reportMailNotHandedOver(email);
    return false;
}

bool sendTemplateMail(const TemplateMail &mail)
{
    if (templateMailSender())
        return templateMailSender()(mail);
    // The controller registers the document with the program's mail
    // templates, which hands it the template list; then the template is
    // chosen in it.
    QList<WCKPersonPtr> people = mail.people;
    if (mail.person)
        people.prepend(mail.person);
    WMEKDocument *document = WMEKDocumentController::openUntitledDocumentOfType(QStringLiteral("NV4Email"), true,
                                                                                mail.email, people, mail.addresses);
    if (!document)
        return false;
    if (!mail.templateUniqueId.isEmpty())
        document->selectTemplateWithUniqueId(mail.templateUniqueId);
    else if (!mail.templateDictionary.isEmpty())
        document->selectTemplate(mail.templateDictionary);
    return true;
}

bool sendMailToContacts(const QList<WCKPersonPtr> &people, const QObject *item)
{
    const auto *action = qobject_cast<const QAction *>(item);
    if (QObject *chosen = action ? action->data().value<QObject *>() : nullptr) {
        TemplateMail mail;
        mail.people = people;
        mail.templateUniqueId = platform::valueForKey(QVariant::fromValue(chosen), QStringLiteral("uniqueId")).toString();
        return sendTemplateMail(mail);
    }
    // No contact (an empty group) still gets a message, addressed to no one.
    if (platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("MailActionIndex")) == 1)
        return WMEKDocumentController::openUntitledDocumentOfType(QStringLiteral("NV4Email"), true, nullptr, people)
            != nullptr;
    QStringList addresses;
    for (const WCKPersonPtr &person : people) {
        const auto emails = WCKMultiValue::fromVariant(person->valueForProperty(platform::kABEmailProperty));
        if (const QString address = emails ? WCKMultiValue::primaryValue(*emails).toString() : QString(); !address.isEmpty())
            addresses << address;
    }
    return sendMail(addresses, false);
}

void setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void setMailSender(MailSender sender)
{
    mailSender() = std::move(sender);
}

void setTemplateMailSender(TemplateMailSender sender)
{
    templateMailSender() = std::move(sender);
}

bool showNumberInLargeType(const QString &number)
{
    if (number.isEmpty())
        return false;
    QObject *phone = platform::ClassRegistry::sharedInstance(QStringLiteral("WABPhoneController"));
    if (phone && phone->metaObject()->indexOfMethod("displayPhoneNumber(QString)") >= 0)
        return QMetaObject::invokeMethod(phone, "displayPhoneNumber", Qt::DirectConnection, Q_ARG(QString, number));
    QObject *contacts = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactController"));
    return contacts && contacts->metaObject()->indexOfMethod("displayText(QString)") >= 0
           && QMetaObject::invokeMethod(contacts, "displayText", Qt::DirectConnection, Q_ARG(QString, number));
}

bool dialContact(const WCKPersonPtr &person)
{
    if (!person)
        return false;
    // The phone controller takes the record as a variant.
    QObject *phone = platform::ClassRegistry::sharedInstance(QStringLiteral("WABPhoneController"));
    return phone && phone->metaObject()->indexOfMethod("dial(QVariant)") >= 0
           && QMetaObject::invokeMethod(phone, "dial", Qt::DirectConnection, Q_ARG(QVariant, QVariant::fromValue(person)));
}

} // namespace WABKExternalActions
