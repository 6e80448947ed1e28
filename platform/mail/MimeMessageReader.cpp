#include "platform/mail/MimeMessageReader.h"

#include "platform/mail/HtmlFlattener.h"
#include "platform/mail/MimeBackend_p.h"

namespace platform {

MailMessage MimeMessageReader::read(const char *data, qsizetype size, QString *error, MailMessage::Reading reading)
{
    const MimeBackend *backend = mimeBackend(error);
    if (!backend)
        return {};
    QString htmlBody;
    MailMessage message = backend->readMessage(data, size, error, reading, &htmlBody);
    if (!htmlBody.isEmpty())
        message.m_textBody = HtmlFlattener::toPlainText(htmlBody);
    return message;
}

} // namespace platform
