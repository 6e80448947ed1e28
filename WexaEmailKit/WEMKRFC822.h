#pragma once

#include "platform/mail/MailMessage.h"
#include "platform/mail/OutgoingMessage.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class WCMKEmail;

// The RFC 822 form of a communication e-mail: only the e-mail's own values
// enter the message, and the body always comes from the e-mail at hand.
namespace WEMKRFC822 {

// A recipient text: an address, or an address, a space and a name in
// parentheses ("ann@example.org (Ann Lee)"); "Name <address>" is read too.
platform::MailAddress parseRecipient(const QString &text);
// The recipient text of an address with the name a person knows it by,
// which parseRecipient reads back: the address alone without a name, else
// "address (Name)", or "\"Name\" <address>" for a name holding parentheses.
// The message's header carries the name (quoted or encoded as it needs).
QString recipientText(const QString &address, const QString &name);
// The bare addresses of a recipient list, in order.
QStringList bareAddresses(const QVariant &recipientList);
// The envelope: To, then Cc, then Bcc, bare addresses in that order.
QStringList envelopeRecipients(const WCMKEmail &email);

// The message with every recipient list, blind copies included.
platform::OutgoingMessage outgoingMessage(const WCMKEmail &email);
// The message text (7-bit ASCII) handed to a mail client, which reads the
// blind copies from its Bcc header and takes that header out as it sends;
// empty, with *error set, when it cannot be built (an attachment that
// cannot be read, for one).
QByteArray createRFC822(const WCMKEmail &email, QString *error = nullptr);
// The same text as this program sends it over SMTP: no Bcc header, the
// blind copies going into the envelope only (envelopeRecipients).
QByteArray smtpRFC822(const WCMKEmail &email, QString *error = nullptr);

} // namespace WEMKRFC822
