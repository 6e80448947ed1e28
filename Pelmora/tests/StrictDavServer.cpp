#include "StrictDavServer.h"

#include <libical/ical.h>

#include <QCryptographicHash>
#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTime>

namespace {

// One content line, unfolded: its name in upper case, its parameters (names
// in upper case) and its value.
struct ContentLine
{
    QByteArray name;
    QMap<QByteArray, QByteArray> parameters;
    QByteArray value;
};

// The lines of the body, unfolded; what is wrong with its form goes to
// problems (bare line ends, lines longer than 75 octets).
QList<ContentLine> contentLines(const QByteArray &body, QStringList &problems)
{
    QList<QByteArray> unfolded;
    const QList<QByteArray> physical = body.split('\n');
    for (qsizetype i = 0; i < physical.size(); ++i) {
        QByteArray line = physical[i];
        if (i == physical.size() - 1 && line.isEmpty())
            break;
        if (!line.endsWith('\r'))
            problems << QStringLiteral("line %1 does not end with CRLF").arg(i + 1);
        else
            line.chop(1);
        if (line.size() > 75)
            problems << QStringLiteral("line %1 is longer than 75 octets").arg(i + 1);
        if (!line.isEmpty() && (line[0] == ' ' || line[0] == '\t') && !unfolded.isEmpty())
            unfolded.last() += line.mid(1);
        else if (!line.isEmpty())
            unfolded << line;
    }
    static const QRegularExpression nameForm(QStringLiteral("^[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)?$"));
    QList<ContentLine> lines;
    for (const QByteArray &text : std::as_const(unfolded)) {
        // The value starts at the first colon outside a quoted parameter value.
        qsizetype colon = -1;
        bool quoted = false;
        for (qsizetype i = 0; i < text.size() && colon < 0; ++i) {
            if (text[i] == '"')
                quoted = !quoted;
            else if (text[i] == ':' && !quoted)
                colon = i;
        }
        if (colon < 0) {
            problems << QStringLiteral("no value: %1").arg(QString::fromUtf8(text.left(60)));
            continue;
        }
        ContentLine line;
        const QList<QByteArray> parts = text.left(colon).split(';');
        line.name = parts.first().toUpper();
        if (!nameForm.match(QString::fromLatin1(line.name)).hasMatch())
            problems << QStringLiteral("bad property name: %1").arg(QString::fromUtf8(line.name));
        const qsizetype dot = line.name.indexOf('.');
        if (dot >= 0)
            line.name = line.name.mid(dot + 1); // a vCard group
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const qsizetype equals = parts[i].indexOf('=');
            line.parameters.insert(parts[i].left(equals).toUpper(), equals < 0 ? QByteArray() : parts[i].mid(equals + 1));
        }
        line.value = text.mid(colon + 1);
        lines << line;
    }
    return lines;
}

// A DATE or DATE-TIME value as RFC 5545 §3.3.4/3.3.5 writes it; the form
// read goes to isUtc and isDate.
bool validTime(const QByteArray &value, bool *isUtc, bool *isDate)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})(T(\\d{2})(\\d{2})(\\d{2})(Z?))?$"));
    const QRegularExpressionMatch match = form.match(QString::fromLatin1(value));
    if (!match.hasMatch())
        return false;
    *isDate = match.captured(4).isEmpty();
    *isUtc = match.captured(8) == QLatin1String("Z");
    if (!QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt()).isValid()
        || match.captured(1).toInt() == 0)
        return false;
    // A leap second is allowed.
    return *isDate || (match.captured(5).toInt() < 24 && match.captured(6).toInt() < 60 && match.captured(7).toInt() <= 60);
}

bool isTimeProperty(const QByteArray &name)
{
    static const QSet<QByteArray> names { "DTSTART", "DTEND", "DUE", "DTSTAMP", "LAST-MODIFIED", "CREATED",
                                          "COMPLETED", "RECURRENCE-ID", "EXDATE", "RDATE" };
    return names.contains(name);
}

bool mustBeUtc(const QByteArray &name)
{
    return name == "DTSTAMP" || name == "LAST-MODIFIED" || name == "CREATED" || name == "COMPLETED";
}

QString propertyText(const ContentLine &line)
{
    return QString::fromUtf8(line.name + ':' + line.value.left(40));
}

} // namespace

QStringList calendarResourceProblems(const QByteArray &body)
{
    QStringList problems;
    const QList<ContentLine> lines = contentLines(body, problems);

    // libical's reading: what it cannot read it marks with X-LIC-ERROR.
    icalcomponent *root = icalparser_parse_string(body.constData());
    if (!root)
        return problems << QStringLiteral("libical could not read the body");
    if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT)
        problems << QStringLiteral("the body is not one VCALENDAR");
    const auto errors = [&problems](icalcomponent *component, const auto &self) -> void {
        for (icalproperty *error = icalcomponent_get_first_property(component, ICAL_XLICERROR_PROPERTY); error;
             error = icalcomponent_get_next_property(component, ICAL_XLICERROR_PROPERTY))
            problems << QStringLiteral("libical: %1").arg(QString::fromUtf8(icalproperty_get_xlicerror(error)));
        for (icalcomponent *child = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); child;
             child = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
            self(child, self);
    };
    errors(root, errors);
    icalcomponent_free(root);

    // The structure, from the lines as written.
    QList<QByteArray> open;
    QSet<QByteArray> kinds;
    QSet<QByteArray> uids;
    QSet<QByteArray> zonesDefined;
    QSet<QByteArray> zonesNamed;
    QMap<QByteArray, int> itemCounts; // properties of the item open
    bool version = false, prodid = false;
    for (const ContentLine &line : lines) {
        const QByteArray within = open.isEmpty() ? QByteArray() : open.last();
        if (line.name == "BEGIN") {
            if (open.isEmpty() && line.value != "VCALENDAR")
                problems << QStringLiteral("the body does not start with BEGIN:VCALENDAR");
            open << line.value.toUpper();
            if (open.size() == 2 && open.last() != "VTIMEZONE")
                kinds.insert(open.last());
            if (open.size() == 2)
                itemCounts.clear();
            continue;
        }
        if (line.name == "END") {
            if (open.isEmpty() || open.last() != line.value.toUpper()) {
                problems << QStringLiteral("END:%1 closes nothing open").arg(QString::fromUtf8(line.value));
                continue;
            }
            if (open.size() == 2 && open.last() != "VTIMEZONE")
                for (const char *required : { "UID", "DTSTAMP" })
                    if (itemCounts.value(required) != 1)
                        problems << QStringLiteral("%1 has %2 %3").arg(QString::fromUtf8(open.last()))
                                        .arg(itemCounts.value(required)).arg(QLatin1String(required));
            open.removeLast();
            continue;
        }
        if (open.isEmpty()) {
            problems << QStringLiteral("a property outside the calendar: %1").arg(propertyText(line));
            continue;
        }
        if (open.size() == 1) {
            version = version || (line.name == "VERSION" && line.value == "2.0");
            prodid = prodid || line.name == "PRODID";
            if (line.name == "METHOD")
                problems << QStringLiteral("a calendar object resource carries no METHOD");
        }
        if (open.size() == 2)
            ++itemCounts[line.name];
        if (open.size() == 2 && line.name == "UID")
            uids.insert(line.value);
        if (within == "VTIMEZONE" && line.name == "TZID")
            zonesDefined.insert(line.value);
        if (!isTimeProperty(line.name) || within == "STANDARD" || within == "DAYLIGHT")
            continue;
        const QByteArray tzid = line.parameters.value("TZID");
        if (!tzid.isEmpty())
            zonesNamed.insert(tzid);
        for (const QByteArray &value : line.value.split(',')) {
            bool utc = false, date = false;
            if (line.name == "RDATE" && value.contains('/'))
                continue; // a period
            if (!validTime(value, &utc, &date)) {
                problems << QStringLiteral("not a date or time: %1").arg(propertyText(line));
                continue;
            }
            if (utc && !tzid.isEmpty())
                problems << QStringLiteral("a UTC time with a TZID: %1").arg(propertyText(line));
            if (mustBeUtc(line.name) && (!utc || date))
                problems << QStringLiteral("%1 is not a UTC date-time").arg(QString::fromUtf8(line.name));
            if (date != (line.parameters.value("VALUE").toUpper() == "DATE"))
                problems << QStringLiteral("the value type does not match: %1").arg(propertyText(line));
        }
    }
    if (!open.isEmpty())
        problems << QStringLiteral("%1 is not closed").arg(QString::fromUtf8(open.last()));
    if (!version)
        problems << QStringLiteral("no VERSION:2.0");
    if (!prodid)
        problems << QStringLiteral("no PRODID");
    if (kinds.size() != 1)
        problems << QStringLiteral("%1 kinds of item, not one").arg(kinds.size());
    if (uids.size() > 1)
        problems << QStringLiteral("more than one UID");
    for (const QByteArray &zone : std::as_const(zonesNamed))
        if (!zonesDefined.contains(zone))
            problems << QStringLiteral("no VTIMEZONE for TZID %1").arg(QString::fromUtf8(zone));
    return problems;
}

QStringList vCardProblems(const QByteArray &body)
{
    QStringList problems;
    const QList<ContentLine> lines = contentLines(body, problems);
    if (lines.size() < 2 || lines.first().name != "BEGIN" || lines.first().value.toUpper() != "VCARD"
        || lines.last().name != "END" || lines.last().value.toUpper() != "VCARD")
        return problems << QStringLiteral("not one BEGIN:VCARD … END:VCARD");
    // RFC 6350 wants VERSION right after BEGIN; RFC 2426 anywhere.
    QByteArray version;
    for (const ContentLine &line : lines)
        if (line.name == "VERSION")
            version = line.value;
    if (version != "3.0" && version != "4.0")
        return problems << QStringLiteral("version %1 is neither 3.0 nor 4.0").arg(QString::fromUtf8(version));
    const bool four = version == "4.0";
    if (four && lines.value(1).name != "VERSION")
        problems << QStringLiteral("VERSION does not follow BEGIN");
    QMap<QByteArray, int> counts;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const ContentLine &line = lines[i];
        ++counts[line.name];
        if (line.name == "BEGIN" || line.name == "END")
            problems << QStringLiteral("a card inside the card");
        if (line.name == "PHOTO" || line.name == "LOGO") {
            const QByteArray encoding = line.parameters.value("ENCODING").toLower();
            if (four) {
                // vCard 4: a URI, inline data as a data: URI.
                if (!encoding.isEmpty())
                    problems << QStringLiteral("vCard 4 has no ENCODING parameter");
                if (!line.value.contains(':'))
                    problems << QStringLiteral("the picture is not a URI");
            } else if (encoding == "b") {
                if (line.parameters.value("TYPE").isEmpty())
                    problems << QStringLiteral("an inline picture without TYPE");
                const auto decoded = QByteArray::fromBase64Encoding(line.value, QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded || decoded.decoded.isEmpty())
                    problems << QStringLiteral("the picture is not base64");
            } else if (line.parameters.value("VALUE").toLower() != "uri") {
                problems << QStringLiteral("a picture neither inline nor a URI");
            }
        }
        if (line.name == "REV") {
            bool utc = false, date = false;
            QByteArray compact = line.value;
            compact.replace("-", "").replace(":", "");
            if (!validTime(compact, &utc, &date))
                problems << QStringLiteral("REV is not a timestamp: %1").arg(QString::fromUtf8(line.value));
        }
    }
    if (counts.value("FN") < 1)
        problems << QStringLiteral("no FN");
    if (!four && counts.value("N") != 1)
        problems << QStringLiteral("vCard 3 needs one N");
    if (counts.value("UID") != 1)
        problems << QStringLiteral("a card of an address book needs one UID");
    if (counts.value("VERSION") != 1)
        problems << QStringLiteral("more than one VERSION");
    return problems;
}

QStringList storedResourceProblems(const QString &folder)
{
    QStringList found;
    QDirIterator files(folder, { QStringLiteral("*.ics"), QStringLiteral("*.vcf") }, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (path.contains(QLatin1String("/.")) || !file.open(QIODevice::ReadOnly))
            continue; // a server's own caches
        const QByteArray body = file.readAll();
        QStringList problems = path.endsWith(QLatin1String(".vcf")) ? vCardProblems(body) : calendarResourceProblems(body);
        // Radicale keeps what it is given as its own library writes it
        // again, which gives the UTC times of Etc/UTC both a zone and a Z:
        // that is the server's form, not the writer's.
        problems.removeIf([](const QString &problem) { return problem.startsWith(QLatin1String("a UTC time with a TZID")); });
        if (!problems.isEmpty())
            found << path + QLatin1Char('\n') + problems.join(QLatin1Char('\n')) + QLatin1Char('\n') + QString::fromUtf8(body);
    }
    return found;
}

// ---- The server ----------------------------------------------------------

namespace {

const QByteArray kUser = "ann";
const QByteArray kPassword = "secret";
const QByteArray kRealm = "Strict";
const QByteArray kNonce = "5d1e0a7c3b9f";

QByteArray hex(const QByteArray &text)
{
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}

QMap<QByteArray, QByteArray> authParameters(const QByteArray &header)
{
    QMap<QByteArray, QByteArray> found;
    static const QRegularExpression parameter(QStringLiteral("(\\w+)=(\"([^\"]*)\"|[^,\\s]*)"));
    for (const QRegularExpressionMatch &match : parameter.globalMatch(QString::fromLatin1(header)))
        found.insert(match.captured(1).toLower().toLatin1(),
                     (match.capturedLength(3) || match.captured(2).startsWith(QLatin1Char('"')) ? match.captured(3)
                                                                                               : match.captured(2))
                         .toLatin1());
    return found;
}

QByteArray response(const QByteArray &href, const QByteArray &properties, const QByteArray &status = "200 OK")
{
    return "<d:response><d:href>" + href + "</d:href><d:propstat><d:prop>" + properties
        + "</d:prop><d:status>HTTP/1.1 " + status + "</d:status></d:propstat></d:response>";
}

QByteArray multistatusHead()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><d:multistatus xmlns:d=\"DAV:\" "
           "xmlns:c=\"urn:ietf:params:xml:ns:caldav\" xmlns:a=\"urn:ietf:params:xml:ns:carddav\" "
           "xmlns:cs=\"http://calendarserver.org/ns/\">";
}

QByteArray escapedXml(const QByteArray &text)
{
    return QString::fromUtf8(text).toHtmlEscaped().toUtf8();
}

} // namespace

struct StrictDavServer::Private
{
    struct Collection
    {
        bool addressBook = false;
        QByteArray name;
    };
    struct Resource
    {
        QByteArray body;
        QByteArray etag;
    };

    std::unique_ptr<FakeDavServer> http;
    QMap<QString, Collection> collections;
    QMap<QString, Resource> resources;
    int version = 0;
    Refusal refusal = Refusal::Status;
    Authentication authentication = Authentication::None;
    int writeStatus = 0;
    bool omitsEtags = false;
    int challenges = 0;
    QList<std::pair<QString, QByteArray>> written;
    QStringList refused;

    QByteArray nextEtag() { return "\"v" + QByteArray::number(++version) + '"'; }

    QString collectionOf(const QString &href) const
    {
        const QString folder = href.left(href.lastIndexOf(QLatin1Char('/')) + 1);
        return collections.contains(folder) ? folder : QString();
    }

    QByteArray ctag(const QString &collection) const
    {
        QByteArray all;
        for (auto it = resources.cbegin(); it != resources.cend(); ++it)
            if (collectionOf(it.key()) == collection)
                all += it.key().toUtf8() + it->etag;
        return hex(all);
    }

    bool authorized(const RecordedRequest &request) const
    {
        const QByteArray given = request.headers.value("authorization");
        if (authentication == Authentication::Basic)
            return given == "Basic " + (kUser + ':' + kPassword).toBase64();
        if (!given.startsWith("Digest "))
            return false;
        const QMap<QByteArray, QByteArray> p = authParameters(given.mid(7));
        if (p.value("username") != kUser || p.value("realm") != kRealm || p.value("nonce") != kNonce)
            return false;
        const QByteArray first = hex(kUser + ':' + kRealm + ':' + kPassword);
        const QByteArray second = hex(request.method + ':' + p.value("uri"));
        const QByteArray expected = p.value("qop").isEmpty()
            ? hex(first + ':' + kNonce + ':' + second)
            : hex(first + ':' + kNonce + ':' + p.value("nc") + ':' + p.value("cnonce") + ':' + p.value("qop") + ':' + second);
        return p.value("response") == expected;
    }

    static CannedReply multistatusRefusal(const QByteArray &href, const QString &why)
    {
        return FakeDavServer::multistatus(multistatusHead() + "<d:response><d:href>" + href
                                          + "</d:href><d:status>HTTP/1.1 400 Bad Request</d:status><d:responsedescription>"
                                          + escapedXml(why.toUtf8()) + "</d:responsedescription></d:response></d:multistatus>");
    }
    CannedReply answer(const RecordedRequest &request);
    CannedReply propfind(const RecordedRequest &request, const QString &path);
    CannedReply multiget(const RecordedRequest &request);
    CannedReply put(const RecordedRequest &request, const QString &href);
    CannedReply remove(const RecordedRequest &request, const QString &href);
};

CannedReply StrictDavServer::Private::answer(const RecordedRequest &request)
{
    if (authentication != Authentication::None && !authorized(request)) {
        ++challenges;
        const QByteArray challenge = authentication == Authentication::Basic
            ? "Basic realm=\"" + kRealm + '"'
            : "Digest realm=\"" + kRealm + "\", qop=\"auth\", nonce=\"" + kNonce + "\", algorithm=MD5";
        return { 401, { { "WWW-Authenticate", challenge } }, {} };
    }
    const QString path = QUrl::fromPercentEncoding(request.path);
    if (request.method == "PROPFIND")
        return propfind(request, path);
    if (request.method == "REPORT") {
        if (request.body.contains("multiget"))
            return multiget(request);
        return { 403, {}, {} }; // no sync-collection here
    }
    if (request.method == "PUT")
        return put(request, path);
    if (request.method == "DELETE")
        return remove(request, path);
    if (request.method == "GET") {
        const auto found = resources.constFind(path);
        if (found == resources.constEnd())
            return { 404, {}, {} };
        return { 200, { { "ETag", found->etag }, { "Content-Type", "text/calendar" } }, found->body };
    }
    if (request.method == "PROPPATCH")
        return FakeDavServer::multistatus(multistatusHead() + response(request.path, "<d:displayname/>") + "</d:multistatus>");
    return { 405, {}, {} };
}

CannedReply StrictDavServer::Private::propfind(const RecordedRequest &request, const QString &path)
{
    const auto collection = collections.constFind(path);
    if (collection == collections.constEnd())
        return { 404, {}, {} };
    const QByteArray type = collection->addressBook ? "<a:addressbook/>" : "<c:calendar/>";
    QByteArray own = "<d:displayname>" + collection->name + "</d:displayname><cs:getctag>" + ctag(path)
        + "</cs:getctag><d:resourcetype><d:collection/>" + type + "</d:resourcetype>";
    if (request.body.contains("supported-report-set"))
        own += "<d:supported-report-set><d:supported-report><d:report>"
            + QByteArray(collection->addressBook ? "<a:addressbook-multiget/>" : "<c:calendar-multiget/>")
            + "</d:report></d:supported-report></d:supported-report-set>";
    QByteArray out = multistatusHead() + response(path.toUtf8(), own);
    if (request.headers.value("depth") == "1")
        for (auto it = resources.cbegin(); it != resources.cend(); ++it)
            if (collectionOf(it.key()) == path)
                out += response(it.key().toUtf8(), "<d:getetag>" + it->etag + "</d:getetag><d:resourcetype/>");
    return FakeDavServer::multistatus(out + "</d:multistatus>");
}

CannedReply StrictDavServer::Private::multiget(const RecordedRequest &request)
{
    const bool calendar = request.body.contains("calendar-multiget");
    const QByteArray data = calendar ? "c:calendar-data" : "a:address-data";
    QByteArray out = multistatusHead();
    static const QRegularExpression href(QStringLiteral("<d:href>([^<]*)</d:href>"));
    for (const QRegularExpressionMatch &match : href.globalMatch(QString::fromUtf8(request.body))) {
        const QString wanted = QUrl::fromPercentEncoding(match.captured(1).replace(QLatin1String("&amp;"), QLatin1String("&")).toUtf8());
        const auto found = resources.constFind(wanted);
        if (found == resources.constEnd()) {
            out += "<d:response><d:href>" + match.captured(1).toUtf8() + "</d:href><d:status>HTTP/1.1 404 Not Found</d:status></d:response>";
            continue;
        }
        out += response(match.captured(1).toUtf8(), "<d:getetag>" + found->etag + "</d:getetag><" + data + '>'
                                                        + escapedXml(found->body) + "</" + data + '>');
    }
    return FakeDavServer::multistatus(out + "</d:multistatus>");
}

CannedReply StrictDavServer::Private::put(const RecordedRequest &request, const QString &href)
{
    written.append({ href, request.body });
    const QString collection = collectionOf(href);
    if (collection.isEmpty())
        return { 409, {}, {} };
    if (writeStatus == 207)
        return multistatusRefusal(request.path, QStringLiteral("told to refuse every write"));
    if (writeStatus)
        return { writeStatus, {}, {} };
    const auto existing = resources.constFind(href);
    if (request.headers.value("if-none-match") == "*" && existing != resources.constEnd())
        return { 412, {}, {} };
    if (request.headers.contains("if-match")
        && (existing == resources.constEnd() || existing->etag != request.headers.value("if-match")))
        return { 412, {}, {} };

    const bool addressBook = collections.value(collection).addressBook;
    QStringList problems = addressBook ? vCardProblems(request.body) : calendarResourceProblems(request.body);
    QByteArray precondition = addressBook ? "a:valid-address-data" : "c:valid-calendar-data";
    if (problems.isEmpty()) {
        // RFC 4791 §5.3.2.1, RFC 6352 §6.3.2.1: one UID per collection.
        static const QRegularExpression uidLine(QStringLiteral("(?:^|\\n)UID:([^\\r\\n]*)"));
        const QString uid = uidLine.match(QString::fromUtf8(request.body)).captured(1);
        for (auto it = resources.cbegin(); it != resources.cend(); ++it)
            if (it.key() != href && collectionOf(it.key()) == collection
                && uidLine.match(QString::fromUtf8(it->body)).captured(1) == uid) {
                problems << QStringLiteral("the UID %1 is taken by %2").arg(uid, it.key());
                precondition = addressBook ? "a:no-uid-conflict" : "c:no-uid-conflict";
            }
    }
    if (!problems.isEmpty()) {
        refused << href + QStringLiteral(": ") + problems.join(QStringLiteral("; "));
        if (refusal == Refusal::MultiStatus)
            return multistatusRefusal(request.path, problems.join(QStringLiteral("; ")));
        return { 403, { { "Content-Type", "application/xml; charset=utf-8" } },
                 "<?xml version=\"1.0\" encoding=\"utf-8\"?><d:error xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\" "
                 "xmlns:a=\"urn:ietf:params:xml:ns:carddav\"><" + precondition + "/></d:error>" };
    }
    const bool made = existing == resources.constEnd();
    const QByteArray etag = nextEtag();
    resources.insert(href, { request.body, etag });
    CannedReply reply { made ? 201 : 204, {}, {} };
    if (!omitsEtags)
        reply.headers.append({ "ETag", etag });
    return reply;
}

CannedReply StrictDavServer::Private::remove(const RecordedRequest &request, const QString &href)
{
    if (writeStatus)
        return { writeStatus, {}, {} };
    const auto existing = resources.constFind(href);
    if (existing == resources.constEnd())
        return { 404, {}, {} };
    if (request.headers.contains("if-match") && existing->etag != request.headers.value("if-match"))
        return { 412, {}, {} };
    resources.remove(href);
    return { 204, {}, {} };
}

StrictDavServer::StrictDavServer() : d(std::make_unique<Private>())
{
    d->http = std::make_unique<FakeDavServer>([this](const RecordedRequest &request) { return d->answer(request); });
}

StrictDavServer::~StrictDavServer() = default;

bool StrictDavServer::isListening() const { return d->http->isListening(); }
QUrl StrictDavServer::url(const QString &path) const { return d->http->url(path); }

void StrictDavServer::addCalendar(const QString &path, const QByteArray &name)
{
    d->collections.insert(path, { false, name });
}

void StrictDavServer::addAddressBook(const QString &path, const QByteArray &name)
{
    d->collections.insert(path, { true, name });
}

void StrictDavServer::store(const QString &href, const QByteArray &body)
{
    d->resources.insert(href, { body, d->nextEtag() });
}

QByteArray StrictDavServer::body(const QString &href) const { return d->resources.value(href).body; }

QStringList StrictDavServer::members(const QString &collection) const
{
    QStringList found;
    for (auto it = d->resources.cbegin(); it != d->resources.cend(); ++it)
        if (d->collectionOf(it.key()) == collection)
            found << it.key();
    return found;
}

void StrictDavServer::setRefusal(Refusal refusal) { d->refusal = refusal; }
void StrictDavServer::setAuthentication(Authentication authentication) { d->authentication = authentication; }
void StrictDavServer::setWriteStatus(int status) { d->writeStatus = status; }
void StrictDavServer::setOmitsEtags(bool omits) { d->omitsEtags = omits; }
const QList<RecordedRequest> &StrictDavServer::requests() const { return d->http->requests(); }
int StrictDavServer::challenges() const { return d->challenges; }
const QList<std::pair<QString, QByteArray>> &StrictDavServer::written() const { return d->written; }
const QStringList &StrictDavServer::refused() const { return d->refused; }
