#include "platform/mail/MimeMessageReader.h"

#include "platform/mail/GObjectRef.h"
#include "platform/mail/HtmlFlattener.h"

#include <QStringDecoder>
#include <QTimeZone>

#include <gmime/gmime.h>

#include <memory>
#include <mutex>

namespace platform {

namespace {

struct GFreeDeleter
{
    void operator()(char *p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<char, GFreeDeleter>;

// Parser options shared by every read: liberal with the broken headers real
// mail carries, and raw 8-bit header text read as UTF-8, else Latin-1.
GMimeParserOptions *parserOptions()
{
    static GMimeParserOptions *const options = [] {
        GMimeParserOptions *o = g_mime_parser_options_new();
        g_mime_parser_options_set_rfc2047_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_address_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
        g_mime_parser_options_set_parameter_compliance_mode(o, GMIME_RFC_COMPLIANCE_LOOSE);
        static const char *fallback[] = {"UTF-8", "ISO-8859-1", nullptr};
        g_mime_parser_options_set_fallback_charsets(o, fallback);
        return o;
    }();
    return options;
}

// Text from GMime is UTF-8 when it could convert it; a part whose charset it
// could not convert comes back as its raw bytes, which we read as Latin-1.
QString textFromBytes(const char *data, qsizetype size = -1)
{
    if (!data)
        return {};
    if (size < 0)
        size = qsizetype(qstrlen(data));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(data, size));
    if (utf8.hasError())
        text = QString::fromLatin1(data, size);
    return text;
}

QList<MailAddress> addressesOf(InternetAddressList *list, int depth = 0)
{
    QList<MailAddress> result;
    if (!list || depth > 4)
        return result;
    const int n = internet_address_list_length(list);
    for (int i = 0; i < n; ++i) {
        InternetAddress *ia = internet_address_list_get_address(list, i);
        if (INTERNET_ADDRESS_IS_MAILBOX(ia)) {
            const char *addr = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(ia));
            const QString address = textFromBytes(addr).trimmed();
            if (address.isEmpty())
                continue;
            result.append({textFromBytes(internet_address_get_name(ia)).trimmed(), address});
        } else if (INTERNET_ADDRESS_IS_GROUP(ia)) {
            // "Team: a@x, b@y;" lists its members; an empty group lists nobody.
            result += addressesOf(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(ia)), depth + 1);
        }
    }
    return result;
}

QDateTime dateOf(GMimeMessage *message)
{
    GDateTime *date = g_mime_message_get_date(message);
    if (!date)
        return {};
    const qint64 secs = g_date_time_to_unix(date);
    const int offset = int(g_date_time_get_utc_offset(date) / G_USEC_PER_SEC);
    return QDateTime::fromSecsSinceEpoch(secs, QTimeZone(offset));
}

QString mimeTypeOf(GMimeObject *object)
{
    GMimeContentType *type = g_mime_object_get_content_type(object);
    if (!type)
        return QStringLiteral("application/octet-stream");
    GCharPtr mime(g_mime_content_type_get_mime_type(type));
    return textFromBytes(mime.get()).toLower();
}

// Walks the MIME tree once, in document order, collecting the part list, the
// body text and the calendar text. One bad part never stops the walk.
class PartWalker
{
public:
    PartWalker(QList<MailPart> &parts, bool &truncated) : m_parts(parts), m_truncated(truncated) {}

    void walk(GMimeObject *object, int depth, int parent)
    {
        if (!object)
            return;
        if (depth > MailMessage::MaximumDepth || m_parts.size() >= MailMessage::MaximumParts) {
            m_truncated = true;
            return;
        }
        MailPart part;
        part.mimeType = mimeTypeOf(object);
        part.contentType = textFromBytes(g_mime_object_get_header(object, "Content-Type")).simplified();
        if (part.contentType.isEmpty())
            part.contentType = part.mimeType;
        part.depth = depth;
        part.parent = parent;
        const int index = int(m_parts.size());

        if (GMIME_IS_MULTIPART(object)) {
            m_parts.append(part);
            GMimeMultipart *multipart = GMIME_MULTIPART(object);
            const int count = g_mime_multipart_get_count(multipart);
            for (int i = 0; i < count; ++i)
                walk(g_mime_multipart_get_part(multipart, i), depth + 1, index);
            return;
        }
        if (GMIME_IS_MESSAGE_PART(object)) {
            // A forwarded message is listed as one part; its own parts are its business.
            part.isAttachment = true;
            GObjectRef<GMimeStream> null = GObjectRef<GMimeStream>::adopt(g_mime_stream_null_new());
            GMimeMessage *inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
            part.size = inner ? g_mime_object_write_to_stream(GMIME_OBJECT(inner), nullptr, null.get()) : 0;
            m_parts.append(part);
            return;
        }
        if (!GMIME_IS_PART(object)) {
            part.readable = false;
            m_parts.append(part);
            return;
        }
        GMimePart *leaf = GMIME_PART(object);
        part.fileName = textFromBytes(g_mime_part_get_filename(leaf));
        part.isAttachment = g_mime_part_is_attachment(leaf);
        readLeaf(leaf, part);
        m_parts.append(part);
    }

    QString plainBody;
    QString htmlBody;
    bool hasPlain = false;
    bool hasHtml = false;

private:
    void readLeaf(GMimePart *leaf, MailPart &part)
    {
        GMimeDataWrapper *content = g_mime_part_get_content(leaf);
        if (!content) {
            part.size = 0; // headers only: an empty part
            return;
        }
        const bool wantText = GMIME_IS_TEXT_PART(leaf) && !part.isAttachment
            && ((!hasPlain && part.mimeType == QLatin1String("text/plain"))
                || (!hasHtml && part.mimeType == QLatin1String("text/html")));
        if (!wantText && !part.isCalendar()) {
            GObjectRef<GMimeStream> null = GObjectRef<GMimeStream>::adopt(g_mime_stream_null_new());
            const ssize_t written = g_mime_data_wrapper_write_to_stream(content, null.get());
            part.size = written < 0 ? -1 : qint64(written);
            part.readable = written >= 0;
            return;
        }
        // Decoded (transfer encoding and charset) text of the part.
        GCharPtr text(g_mime_text_part_get_text(GMIME_TEXT_PART(leaf)));
        if (!text) {
            part.readable = false;
            return;
        }
        const qsizetype length = qsizetype(qstrlen(text.get()));
        const QString decoded = textFromBytes(text.get(), length);
        part.size = length;
        if (part.isCalendar())
            part.text = decoded;
        // An empty text part does not hide a later one.
        if (part.isAttachment || decoded.trimmed().isEmpty())
            return;
        if (part.mimeType == QLatin1String("text/plain") && !hasPlain) {
            plainBody = decoded;
            hasPlain = true;
        } else if (part.mimeType == QLatin1String("text/html") && !hasHtml) {
            htmlBody = decoded;
            hasHtml = true;
        }
    }

    QList<MailPart> &m_parts;
    bool &m_truncated;
};

} // namespace

void MimeMessageReader::initialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_mime_init();
        parserOptions();
    });
}

MailMessage MimeMessageReader::read(const char *data, qsizetype size, QString *error)
{
    initialize();
    MailMessage message;
    if (!data || size <= 0) {
        if (error)
            *error = QStringLiteral("empty message");
        return message;
    }
    auto stream = GObjectRef<GMimeStream>::adopt(g_mime_stream_mem_new_with_buffer(data, size_t(size)));
    auto parser = GObjectRef<GMimeParser>::adopt(g_mime_parser_new_with_stream(stream.get()));
    g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
    auto parsed = GObjectRef<GMimeMessage>::adopt(g_mime_parser_construct_message(parser.get(), parserOptions()));
    if (!parsed) {
        if (error)
            *error = QStringLiteral("not a MIME message");
        return message;
    }
    GMimeMessage *m = parsed.get();
    // A file with no header at all parses as a body-only message; that is not mail.
    GMimeHeaderList *headers = g_mime_object_get_header_list(GMIME_OBJECT(m));
    if (!headers || g_mime_header_list_get_count(headers) == 0) {
        if (error)
            *error = QStringLiteral("no message header");
        return message;
    }

    message.m_valid = true;
    message.m_messageId = textFromBytes(g_mime_message_get_message_id(m));
    message.m_subject = textFromBytes(g_mime_message_get_subject(m)).trimmed();
    message.m_date = dateOf(m);
    message.m_from = addressesOf(g_mime_message_get_from(m));
    message.m_to = addressesOf(g_mime_message_get_to(m));
    message.m_cc = addressesOf(g_mime_message_get_cc(m));
    message.m_bcc = addressesOf(g_mime_message_get_bcc(m));
    message.m_replyTo = addressesOf(g_mime_message_get_reply_to(m));

    PartWalker walker(message.m_parts, message.m_partsTruncated);
    walker.walk(g_mime_message_get_mime_part(m), 0, -1);
    if (walker.hasPlain)
        message.m_textBody = walker.plainBody;
    else if (walker.hasHtml)
        message.m_textBody = HtmlFlattener::toPlainText(walker.htmlBody);
    return message;
}

} // namespace platform
