#include "platform/mime/GMimeReader.h"

#include "platform/mime/GMimeSetup.h"
#include "platform/mime/GObjectRef.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>

#include <gmime/gmime.h>

#include <QScopeGuard>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>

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

// The parser and the byte buffer of one thread's reads, kept from one
// message to the next: a new parser (with the read buffer it holds) and a new
// buffer for each of many small messages cost about as much as their parse.
// A large message gets its own, so that its bytes are not held afterwards.
class ThreadReader
{
public:
    static ThreadReader &current()
    {
        thread_local ThreadReader reader;
        return reader;
    }
    ~ThreadReader()
    {
        m_parser.reset();
        g_byte_array_unref(m_bytes);
    }

    // A parser of a copy of the bytes, until the next call on this thread.
    GMimeParser *parserOf(const QByteArray &bytes)
    {
        GObjectRef<GMimeStream> stream;
        if (bytes.size() > KeptBufferSize) {
            stream = GObjectRef<GMimeStream>::adopt(
                g_mime_stream_mem_new_with_buffer(bytes.constData(), size_t(bytes.size())));
            m_parser = GObjectRef<GMimeParser>::adopt(g_mime_parser_new_with_stream(stream.get()));
            m_parserIsShared = false;
        } else {
            g_byte_array_set_size(m_bytes, 0);
            g_byte_array_append(m_bytes, reinterpret_cast<const guint8 *>(bytes.constData()), guint(bytes.size()));
            stream = GObjectRef<GMimeStream>::adopt(g_mime_stream_mem_new_with_byte_array(m_bytes));
            g_mime_stream_mem_set_owner(GMIME_STREAM_MEM(stream.get()), FALSE);
            if (m_parser && m_parserIsShared)
                g_mime_parser_init_with_stream(m_parser.get(), stream.get());
            else
                m_parser = GObjectRef<GMimeParser>::adopt(g_mime_parser_new_with_stream(stream.get()));
            m_parserIsShared = true;
        }
        g_mime_parser_set_format(m_parser.get(), GMIME_FORMAT_MESSAGE);
        return m_parser.get();
    }
    // Done with a message: a parser of a large one goes with its bytes.
    void finish()
    {
        if (!m_parserIsShared)
            m_parser.reset();
    }

private:
    static constexpr qsizetype KeptBufferSize = 256 * 1024;
    ThreadReader() : m_bytes(g_byte_array_new()) {}

    GObjectRef<GMimeParser> m_parser;
    bool m_parserIsShared = false;
    GByteArray *m_bytes;
};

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

// The raw (folded) value of a top-level header, unfolded; empty when absent.
QByteArray rawHeader(GMimeObject *object, const char *name)
{
    GMimeHeaderList *list = g_mime_object_get_header_list(object);
    GMimeHeader *header = list ? g_mime_header_list_get_header(list, name) : nullptr;
    const char *raw = header ? g_mime_header_get_raw_value(header) : nullptr;
    if (!raw)
        return {};
    QByteArray value(raw);
    value.replace("\r\n", "").replace('\n', "");
    return value.trimmed();
}

QString decodeWithCharset(const QByteArray &bytes, QByteArray charset)
{
    // RFC 2231 language suffix: "utf-8*en".
    const qsizetype star = charset.indexOf('*');
    if (star >= 0)
        charset.truncate(star);
    QStringDecoder decoder(charset.constData(), QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return textFromBytes(bytes.constData(), bytes.size());
    return decoder.decode(bytes);
}

QByteArray decodeQ(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '_') {
            out += ' ';
        } else if (unsigned byte = 0; c == '=' && i + 2 < text.size()
                   && std::from_chars(text.constData() + i + 1, text.constData() + i + 3, byte, 16).ptr
                       == text.constData() + i + 3) {
            // Only "=" and two hex digits is a byte (no sign, no blank): "=-1" or "=+F" stand as written.
            out += char(byte);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// One encoded word of a header, "=?charset?B|Q?payload?=": where it stands
// in the header and its pieces.
struct EncodedWord
{
    qsizetype start = -1;
    qsizetype end = -1;
    QByteArrayView charset;
    char encoding = 0;
    QByteArrayView payload;
};

// The first encoded word at or after `from`, found by a plain scan: neither
// the charset nor the payload holds a "?" or white space, so at each "=?"
// the word either reads straight through or is no word at all.
std::optional<EncodedWord> nextEncodedWord(QByteArrayView raw, qsizetype from)
{
    const auto ends = [](char c) {
        return c == '?' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    const qsizetype size = raw.size();
    for (qsizetype at = raw.indexOf("=?", from); at >= 0; at = raw.indexOf("=?", at + 1)) {
        qsizetype i = at + 2;
        const qsizetype charsetStart = i;
        while (i < size && !ends(raw[i]))
            ++i;
        if (i == charsetStart || i + 2 >= size || raw[i] != '?' || raw[i + 2] != '?')
            continue;
        const char encoding = raw[i + 1];
        if (encoding != 'B' && encoding != 'b' && encoding != 'Q' && encoding != 'q')
            continue;
        const qsizetype charsetEnd = i;
        i += 3;
        const qsizetype payloadStart = i;
        while (i < size && !ends(raw[i]))
            ++i;
        if (i + 1 >= size || raw[i] != '?' || raw[i + 1] != '=')
            continue;
        return EncodedWord { at, i + 2, raw.sliced(charsetStart, charsetEnd - charsetStart), encoding,
            raw.sliced(payloadStart, i - payloadStart) };
    }
    return std::nullopt;
}

// Decodes the encoded words of an unstructured header (RFC 2047). Words next
// to each other, with only white space between them, are joined; the bytes of
// neighbours in the same charset are decoded together, since clients split a
// character across two words. GMime drops the text of such neighbours when
// the first ends in base64 padding. In the stateful ISO-2022 charsets each
// word returns to ASCII at its end and leaves it again at the start of the
// next: the return is dropped where the runs are joined, since decoders read
// an escape straight after another as a fault ("\uFFFD").
QString decodeEncodedWords(const QByteArray &raw)
{
    QString out;
    QByteArray pendingBytes, pendingCharset;
    const auto flush = [&] {
        if (!pendingBytes.isEmpty())
            out += decodeWithCharset(pendingBytes, pendingCharset);
        pendingBytes.clear();
        pendingCharset.clear();
    };
    qsizetype last = 0;
    bool previousWasWord = false;
    for (auto word = nextEncodedWord(raw, 0); word; word = nextEncodedWord(raw, word->end)) {
        const QByteArrayView between = QByteArrayView(raw).sliced(last, word->start - last);
        if (!(previousWasWord && between.trimmed().isEmpty())) {
            flush();
            out += textFromBytes(between.data(), between.size());
        }
        const QByteArray charset = word->charset.toByteArray().toLower();
        const QByteArray payload = word->payload.toByteArray();
        const QByteArray bytes
            = word->encoding == 'B' || word->encoding == 'b' ? QByteArray::fromBase64(payload) : decodeQ(payload);
        if (charset != pendingCharset)
            flush();
        pendingCharset = charset;
        if (bytes.startsWith('\x1b') && charset.startsWith("iso-2022-")) {
            for (const char *toAscii : { "\x1b(B", "\x1b(J" }) {
                if (pendingBytes.endsWith(toAscii)) {
                    pendingBytes.chop(3);
                    break;
                }
            }
        }
        pendingBytes += bytes;
        last = word->end;
        previousWasWord = true;
    }
    flush();
    const QByteArrayView rest = QByteArrayView(raw).sliced(last);
    out += textFromBytes(rest.data(), rest.size());
    return out;
}

// A Date header as clients write it, in the form the date parser reads:
// comments (which may nest, quote with "\\" and stand anywhere, even inside
// the time, "09(comment):55:06") go, and so do blanks around the time's
// colons ("09 : 55"); zone names may be in lower case ("cst"). A military
// zone letter says nothing sure of the offset (RFC 5322 4.3, as its senders
// got its signs wrong): it reads as "-0000", a time in UTC.
QByteArray normalizedDate(const QByteArray &raw)
{
    // Most dates are written as they should be: no comment, single spaces
    // only, none by a colon, and a zone that is no word. They stand as they are.
    const qsizetype zoneStart = raw.lastIndexOf(' ') + 1;
    const bool fine = !raw.isEmpty() && raw.front() != ' ' && raw.back() != ' ' && !raw.contains('(')
        && !raw.contains("  ") && !raw.contains(" :") && !raw.contains(": ")
        && std::none_of(raw.cbegin(), raw.cend(), [](char c) { return c != ' ' && g_ascii_isspace(c); })
        && !std::all_of(raw.cbegin() + zoneStart, raw.cend(), [](char c) { return g_ascii_isalpha(c); });
    if (fine)
        return raw;
    QByteArray out;
    int depth = 0;
    bool quoted = false;
    for (const char c : raw) {
        if (depth > 0) {
            if (quoted)
                quoted = false;
            else if (c == '\\')
                quoted = true;
            else if (c == '(')
                ++depth;
            else if (c == ')')
                --depth;
            continue;
        }
        if (c == '(') {
            ++depth;
            out += ' '; // a comment separates what stands on either side
        } else {
            out += c;
        }
    }
    out = out.simplified();
    out.replace(" :", ":").replace(": ", ":");
    QList<QByteArray> tokens = out.split(' ');
    if (!tokens.isEmpty()) {
        QByteArray &zone = tokens.last();
        if (std::all_of(zone.cbegin(), zone.cend(), [](char c) { return g_ascii_isalpha(c); }))
            zone = zone.toUpper();
        if (zone.size() == 1 && g_ascii_isalpha(zone.at(0)) && zone != "J")
            zone = "-0000";
    }
    return tokens.join(' ');
}

// "Big Bug bb@example.com": a name and a bare address without angle brackets,
// which the address parser cannot split. The last word holding an "@" is the
// address, what stands before it the name.
QList<MailAddress> recoverAddress(const QByteArray &raw)
{
    const QString text = decodeEncodedWords(raw).trimmed();
    QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return {};
    QString address = words.takeLast();
    address.remove(QLatin1Char('<')).remove(QLatin1Char('>'));
    while (address.endsWith(QLatin1Char(',')) || address.endsWith(QLatin1Char(';')))
        address.chop(1);
    static const QRegularExpression plausible(QStringLiteral("^[^@\\s\"(),:;<>\\[\\]]+@[^@\\s\"(),:;<>\\[\\]]+$"));
    if (!plausible.match(address).hasMatch())
        return {};
    QString name = words.join(QLatin1Char(' '));
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    return {{name.trimmed(), address}};
}

// The boundaries that the message's Content-Type headers name.
QList<QByteArray> boundariesOf(const QByteArray &data)
{
    static const QRegularExpression boundary(QStringLiteral("boundary\\s*=\\s*\"?([^\";\\r\\n]+)\"?"),
                                             QRegularExpression::CaseInsensitiveOption);
    QList<QByteArray> found;
    const QString text = QString::fromLatin1(data);
    for (auto it = boundary.globalMatch(text); it.hasNext();) {
        const QByteArray b = it.next().captured(1).trimmed().toLatin1();
        if (!b.isEmpty() && !found.contains(b))
            found.append(b);
    }
    return found;
}

bool isHeaderLine(QByteArrayView line)
{
    if (line.startsWith(' ') || line.startsWith('\t'))
        return true; // a continuation
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return false;
    for (qsizetype i = 0; i < colon; ++i) {
        const uchar c = uchar(line.at(i));
        if (c <= 32 || c >= 127)
            return false;
    }
    return true;
}

// A MIME part whose headers run straight into its body, without the blank
// line between them, is dropped by the parser (and its attachment with it):
// the blank line is put back before the first line that is no header.
// Answers the bytes unchanged when nothing is missing.
QByteArray withBlankLinesAfterPartHeaders(const QByteArray &data)
{
    if (!data.contains("boundary") && !data.contains("BOUNDARY") && !data.contains("Boundary"))
        return data;
    const QList<QByteArray> boundaries = boundariesOf(data);
    if (boundaries.isEmpty())
        return data;
    QList<qsizetype> insertions;
    bool inHeaders = false;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArrayView line(data.constData() + start, end - start);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.startsWith("--")) {
            const QByteArray rest = line.sliced(2).toByteArray().trimmed();
            bool opening = false;
            for (const QByteArray &b : boundaries) {
                if (rest == b)
                    opening = true;
                else if (rest == b + "--")
                    inHeaders = false;
            }
            if (opening) {
                inHeaders = true;
                start = end + 1;
                continue;
            }
        }
        if (inHeaders) {
            if (line.toByteArray().trimmed().isEmpty()) {
                inHeaders = false;
            } else if (!isHeaderLine(line)) {
                insertions.append(start);
                inHeaders = false;
            }
        }
        start = end + 1;
    }
    if (insertions.isEmpty())
        return data;
    QByteArray repaired;
    repaired.reserve(data.size() + insertions.size() * 2);
    qsizetype from = 0;
    for (const qsizetype at : std::as_const(insertions)) {
        repaired.append(data.constData() + from, at - from);
        repaired.append("\r\n");
        from = at;
    }
    repaired.append(data.constData() + from, data.size() - from);
    return repaired;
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

// How many top-level headers of the name the object holds.
int headersNamed(GMimeObject *object, const char *name)
{
    GMimeHeaderList *list = g_mime_object_get_header_list(object);
    const int count = list ? g_mime_header_list_get_count(list) : 0;
    int found = 0;
    for (int i = 0; i < count; ++i)
        found += g_ascii_strcasecmp(g_mime_header_get_name(g_mime_header_list_get_header_at(list, i)), name) == 0;
    return found;
}

QDateTime dateOf(GMimeMessage *message)
{
    GDateTime *date = nullptr;
    GDateTime *ours = nullptr;
    const QByteArray raw = rawHeader(GMIME_OBJECT(message), "Date");
    if (!raw.isEmpty()) {
        // The parser has read the (last) header as it stands already; it is
        // read again unless that is the one header and normalizing left it
        // as it was.
        const QByteArray normalized = normalizedDate(raw);
        if (normalized != raw || raw.contains("=?") || headersNamed(GMIME_OBJECT(message), "Date") != 1)
            date = ours = g_mime_utils_header_decode_date(normalized.constData());
    }
    if (!date)
        date = g_mime_message_get_date(message);
    if (!date)
        return {};
    const auto release = qScopeGuard([ours] {
        if (ours)
            g_date_time_unref(ours);
    });
    const qint64 secs = g_date_time_to_unix(date);
    const int offset = int(g_date_time_get_utc_offset(date) / G_USEC_PER_SEC);
    // Mail of one sender or one place shares its offset: its zone is made once.
    thread_local int lastOffset = 0;
    thread_local QTimeZone lastZone(0);
    if (offset != lastOffset) {
        lastZone = QTimeZone(offset);
        lastOffset = offset;
    }
    return QDateTime::fromSecsSinceEpoch(secs, lastZone);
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
    PartWalker(QList<MailPart> &parts, bool &truncated, bool bodies)
        : m_parts(parts), m_truncated(truncated), m_bodies(bodies)
    {
    }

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
        const bool wantText = m_bodies && GMIME_IS_TEXT_PART(leaf) && !part.isAttachment
            && ((!hasPlain && part.mimeType == QLatin1String("text/plain"))
                || (!hasHtml && part.mimeType == QLatin1String("text/html")));
        if (!wantText && !part.isCalendar()) {
            // Decoding a part only to measure it is left out of a read
            // that does not want the bodies.
            if (!m_bodies)
                return;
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
    const bool m_bodies;
};

} // namespace

void initializeGMime()
{
    static std::once_flag once;
    std::call_once(once, [] {
        g_mime_init();
        parserOptions();
    });
}

MailMessage GMimeReader::read(const char *data, qsizetype size, QString *error, MailMessage::Reading reading,
                              QString *htmlBody)
{
    initializeGMime();
    MailMessage message;
    if (!data || size <= 0) {
        if (error)
            *error = QStringLiteral("empty message");
        return message;
    }
    // A byte-order mark some Windows programs put first would hide the first header.
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        data += 3;
        size -= 3;
    }
    const QByteArray repaired = withBlankLinesAfterPartHeaders(QByteArray::fromRawData(data, size));
    ThreadReader &reader = ThreadReader::current();
    const auto finish = qScopeGuard([&reader] { reader.finish(); });
    auto parsed = GObjectRef<GMimeMessage>::adopt(
        g_mime_parser_construct_message(reader.parserOf(repaired), parserOptions()));
    if (!parsed) {
        if (error)
            *error = QStringLiteral("not a MIME message");
        return message;
    }
    GMimeMessage *m = parsed.get();
    // A file with no header at all parses as a body-only message; that is not mail.
    // The Content-* headers go to the top part, so a message may hold its
    // only header there.
    const auto headerCount = [](GMimeObject *object) {
        GMimeHeaderList *headers = object ? g_mime_object_get_header_list(object) : nullptr;
        return headers ? g_mime_header_list_get_count(headers) : 0;
    };
    if (headerCount(GMIME_OBJECT(m)) == 0 && headerCount(g_mime_message_get_mime_part(m)) == 0) {
        if (error)
            *error = QStringLiteral("no message header");
        return message;
    }

    message.m_valid = true;
    message.m_messageId = textFromBytes(g_mime_message_get_message_id(m));
    const QByteArray rawSubject = rawHeader(GMIME_OBJECT(m), "Subject");
    message.m_subject = (rawSubject.contains("=?") ? decodeEncodedWords(rawSubject)
                                                    : textFromBytes(g_mime_message_get_subject(m)))
                            .trimmed();
    message.m_date = dateOf(m);
    const auto addresses = [m](InternetAddressList *list, const char *header) {
        QList<MailAddress> found = addressesOf(list);
        if (found.isEmpty())
            found = recoverAddress(rawHeader(GMIME_OBJECT(m), header));
        return found;
    };
    message.m_from = addresses(g_mime_message_get_from(m), "From");
    message.m_to = addresses(g_mime_message_get_to(m), "To");
    message.m_cc = addresses(g_mime_message_get_cc(m), "Cc");
    message.m_bcc = addresses(g_mime_message_get_bcc(m), "Bcc");
    message.m_replyTo = addresses(g_mime_message_get_reply_to(m), "Reply-To");

    PartWalker walker(message.m_parts, message.m_partsTruncated, reading == MailMessage::Reading::Whole);
    walker.walk(g_mime_message_get_mime_part(m), 0, -1);
    if (walker.hasPlain)
        message.m_textBody = walker.plainBody;
    else if (walker.hasHtml && htmlBody)
        *htmlBody = walker.htmlBody;
    return message;
}

} // namespace platform
