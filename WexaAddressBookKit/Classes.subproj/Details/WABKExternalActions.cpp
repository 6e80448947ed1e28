#include "WABKExternalActions.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKSendEmail.h"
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

void setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

void setMailSender(MailSender sender)
{
    mailSender() = std::move(sender);
}

} // namespace WABKExternalActions
