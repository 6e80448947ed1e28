#include "WABKExternalActions.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKSendEmail.h"
#include "WMEKDocument.h"
#include "WMEKDocumentController.h"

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

} // namespace

bool openUrl(const QUrl &url)
{
    if (!url.isValid() || url.isEmpty())
        return false;
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

bool sendMail(const QStringList &addresses, bool openEditor)
{
    if (mailSender())
        return mailSender()(addresses, openEditor);
    WCMKEmail email;
    email.setValueForProperty(addresses, kWCMKEmailRecipientsProperty);
    if (openEditor)
        return WMEKDocumentController::openUntitledDocumentOfType(QStringLiteral("NV4Email"), true, &email) != nullptr;
    return WEMKSendEmail::sendEmail(email);
}

bool sendTemplateMail(const TemplateMail &mail)
{
    if (templateMailSender())
        return templateMailSender()(mail);
    // The controller registers the document with the program's mail
    // templates, which hands it the template list; then the template is
    // chosen in it.
    WMEKDocument *document = WMEKDocumentController::openUntitledDocumentOfType(
        QStringLiteral("NV4Email"), true, mail.email, mail.person ? QList<WCKPersonPtr>{mail.person} : QList<WCKPersonPtr>{},
        mail.addresses);
    if (!document)
        return false;
    if (!mail.templateUniqueId.isEmpty())
        document->selectTemplateWithUniqueId(mail.templateUniqueId);
    else if (!mail.templateDictionary.isEmpty())
        document->selectTemplate(mail.templateDictionary);
    return true;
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

} // namespace WABKExternalActions
