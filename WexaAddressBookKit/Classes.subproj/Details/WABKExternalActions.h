#pragma once

// The doors the contact rows open to the rest of the desktop: addresses
// opened by the desktop's handlers, mail handed to the mail program or the
// message editor. Each is a replaceable function so tests see what would
// have opened instead of opening it.

#include <QStringList>
#include <QUrl>

#include <functional>

class WCMKEmail;

namespace WABKExternalActions {

using UrlOpener = std::function<bool(const QUrl &)>;
// recipients: the clicked addresses; openEditor: the message editor (else
// the mail program).
using MailSender = std::function<bool(const QStringList &addresses, bool openEditor)>;

bool openUrl(const QUrl &url);
bool sendMail(const QStringList &addresses, bool openEditor);

// Empty functions restore the desktop's.
void setUrlOpener(UrlOpener opener);
void setMailSender(MailSender sender);

} // namespace WABKExternalActions
