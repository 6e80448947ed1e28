#include "platform/mime/GMimeWriter.h"

#include "platform/mime/GMimeSetup.h"
#include "platform/mime/GObjectRef.h"

#include <QDateTime>
#include <QLocale>
#include <QSysInfo>
#include <QUuid>

#include <gmime/gmime.h>

#include <vector>

namespace platform {

namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Header values never carry line breaks: a break would start a header of its own.
QByteArray headerText(const QString &text, bool keepTabs = false)
{
    QString cleaned = text;
    cleaned.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar(0));
    if (!keepTabs)
        cleaned.remove(QLatin1Char('\t'));
    return cleaned.toUtf8();
}

// A body part always in UTF-8: a text that Latin-1 could hold is not
// converted to it, so every part of a message names one charset.
GObjectRef<GMimeObject> textPart(const char *subtype, const QString &text)
{
    auto part = GObjectRef<GMimeObject>::adopt(GMIME_OBJECT(g_mime_text_part_new_with_subtype(subtype)));
    const QByteArray bytes = text.toUtf8();
    auto stream = GObjectRef<GMimeStream>::adopt(g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size())));
    auto wrapper = GObjectRef<GMimeDataWrapper>::adopt(
        g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(GMIME_PART(part.get()), wrapper.get());
    g_mime_text_part_set_charset(GMIME_TEXT_PART(part.get()), "utf-8");
    g_mime_object_encode(part.get(), GMIME_ENCODING_CONSTRAINT_7BIT);
    return part;
}

QString rfc5322Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    const int offset = now.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(now, QStringLiteral("ddd, d MMM yyyy HH:mm:ss "))
        + zone;
}

GObjectRef<GMimeObject> attachmentPart(const OutgoingAttachment &attachment, const QString &method)
{
    const QString &type = attachment.mimeType;
    const QByteArray mainType = type.section(QLatin1Char('/'), 0, 0).toLatin1();
    const QByteArray subType = type.section(QLatin1Char('/'), 1).toLatin1();

    auto part = GObjectRef<GMimePart>::adopt(g_mime_part_new_with_type(mainType.constData(), subType.constData()));
    auto stream = GObjectRef<GMimeStream>::adopt(
        g_mime_stream_mem_new_with_buffer(attachment.content.constData(), size_t(attachment.content.size())));
    auto wrapper = GObjectRef<GMimeDataWrapper>::adopt(
        g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part.get(), wrapper.get());

    const QByteArray name = headerText(attachment.fileName);
    g_mime_object_set_disposition(GMIME_OBJECT(part.get()), "attachment");
    g_mime_object_set_content_disposition_parameter(GMIME_OBJECT(part.get()), "filename", name.constData());
    const bool calendar = type == QLatin1String("text/calendar") || type == QLatin1String("text/x-vcalendar");
    if (calendar) {
        g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
        g_mime_object_set_content_type_parameter(GMIME_OBJECT(part.get()), "method", headerText(method).constData());
        g_mime_object_set_content_type_parameter(GMIME_OBJECT(part.get()), "filename", name.constData());
    } else if (mainType == "text") {
        g_mime_object_encode(GMIME_OBJECT(part.get()), GMIME_ENCODING_CONSTRAINT_7BIT);
    } else {
        g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
    }
    return GObjectRef<GMimeObject>::retain(GMIME_OBJECT(part.get()));
}

// A new message id of the form RFC 5322 asks for, left@right: a random left
// part, and the sender's domain (this machine's name without a sender) on
// the right.
QString newMessageId(const QString &sender)
{
    const qsizetype at = sender.lastIndexOf(QLatin1Char('@'));
    QString domain = at >= 0 ? sender.mid(at + 1).trimmed() : QString();
    if (domain.isEmpty())
        domain = QSysInfo::machineHostName();
    if (domain.isEmpty())
        domain = QStringLiteral("localhost");
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('@') + domain;
}

// A mailbox whose name, when it needs encoding, is encoded in UTF-8 like
// the subject and the bodies.
void addMailbox(GMimeMessage *message, GMimeAddressType type, const QString &name, const QByteArray &address)
{
    const QByteArray shown = headerText(name);
    InternetAddress *mailbox = internet_address_mailbox_new(shown.isEmpty() ? nullptr : shown.constData(), address.constData());
    internet_address_set_charset(mailbox, "utf-8");
    internet_address_list_add(g_mime_message_get_addresses(message, type), mailbox);
    g_object_unref(mailbox);
}

} // namespace

QByteArray GMimeWriter::build(const OutgoingMessage &outgoing, const QList<OutgoingAttachment> &attachments,
                              QString *error)
{
    initializeGMime();
    auto message = GObjectRef<GMimeMessage>::adopt(g_mime_message_new(TRUE));
    GMimeObject *messageObject = GMIME_OBJECT(message.get());

    const QByteArray id = headerText(outgoing.messageId.isEmpty() ? newMessageId(outgoing.from.address)
                                                                  : outgoing.messageId);
    g_mime_message_set_message_id(message.get(), id.constData());
    if (!outgoing.subject.isEmpty())
        g_mime_message_set_subject(message.get(), headerText(outgoing.subject, true).constData(), "utf-8");
    for (const MailAddress &a : outgoing.to)
        addMailbox(message.get(), GMIME_ADDRESS_TYPE_TO, a.name, headerText(a.address));
    for (const MailAddress &a : outgoing.cc)
        addMailbox(message.get(), GMIME_ADDRESS_TYPE_CC, a.name, headerText(a.address));
    for (const MailAddress &a : outgoing.bcc)
        addMailbox(message.get(), GMIME_ADDRESS_TYPE_BCC, a.name, headerText(a.address));
    const QByteArray date = headerText(outgoing.dateHeader.isEmpty() ? rfc5322Now() : outgoing.dateHeader);
    g_mime_object_set_header(messageObject, "Date", date.constData(), nullptr);
    const MailAddress &from = outgoing.from;
    const QByteArray sender = from.address.isEmpty()
        ? headerText(QStringLiteral("noemail@") + QSysInfo::machineHostName())
        : headerText(from.address);
    addMailbox(message.get(), GMIME_ADDRESS_TYPE_FROM, from.name, sender);

    const QByteArray subtype = outgoing.textSubtype.isEmpty() ? QByteArray("plain") : outgoing.textSubtype.toLatin1();
    GObjectRef<GMimeObject> body;
    if (outgoing.htmlBody) {
        auto alternative = GObjectRef<GMimeMultipart>::adopt(g_mime_multipart_new_with_subtype("alternative"));
        g_mime_multipart_add(alternative.get(), textPart("plain", outgoing.textBody).get());
        g_mime_multipart_add(alternative.get(), textPart("html", *outgoing.htmlBody).get());
        body = GObjectRef<GMimeObject>::retain(GMIME_OBJECT(alternative.get()));
    } else {
        body = textPart(subtype.constData(), outgoing.textBody);
    }

    if (attachments.isEmpty()) {
        g_mime_message_set_mime_part(message.get(), body.get());
    } else {
        auto mixed = GObjectRef<GMimeMultipart>::adopt(g_mime_multipart_new_with_subtype("mixed"));
        g_mime_multipart_add(mixed.get(), body.get());
        for (const OutgoingAttachment &attachment : attachments)
            g_mime_multipart_add(mixed.get(), attachmentPart(attachment, outgoing.calendarMethod).get());
        g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(mixed.get()));
    }

    auto buffer = GObjectRef<GMimeStream>::adopt(g_mime_stream_mem_new());
    if (g_mime_object_write_to_stream(messageObject, nullptr, buffer.get()) < 0) {
        setError(error, QStringLiteral("the message could not be written"));
        return {};
    }
    GByteArray *bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(buffer.get()));
    QByteArray result(reinterpret_cast<const char *>(bytes->data), qsizetype(bytes->len));
    if (result.isEmpty())
        setError(error, QStringLiteral("the message is empty"));
    return result;
}

} // namespace platform
