#include "WDVKAnswers.h"

#include "WDVKCalendarCollection.h"
#include "WDVKResource.h"
#include "WDVKXMLNode.h"

#include "WFKColorAdditions.h"
#include "WFKStringAdditions.h"

#include <QTimeZone>

#include <limits>

namespace {

// NSString's last path component: the part after the last "/", trailing
// slashes ignored.
QString lastPathComponent(QString path)
{
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 || path.size() == 1 ? path : path.mid(slash + 1);
}

// The leading sign and digits, after white space; 0 when there are none,
// the nearest bound when they do not fit.
qint64 leadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    qsizetype end = i;
    const bool negative = end < text.size() && text[end] == QLatin1Char('-');
    if (end < text.size() && (text[end] == QLatin1Char('+') || negative))
        ++end;
    const qsizetype digits = end;
    while (end < text.size() && text[end].isDigit() && text[end].unicode() < 128)
        ++end;
    if (end == digits)
        return 0;
    bool fits = false;
    const qint64 value = QStringView(text).mid(i, end - i).toLongLong(&fits);
    if (!fits)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return value;
}

// The zone of a VTIMEZONE text: its TZID up to the line end (else the next
// blank), line breaks trimmed.
QTimeZone timeZoneFromCalendar(const QString &text)
{
    QString zone = WFKStringAdditions::findRegexFirstString(text, QStringLiteral("TZID:*\n"));
    if (zone.isNull())
        zone = WFKStringAdditions::findRegexFirstString(text, QStringLiteral("TZID:* "));
    while (!zone.isEmpty() && (zone.front() == QLatin1Char('\r') || zone.front() == QLatin1Char('\n')))
        zone.remove(0, 1);
    while (!zone.isEmpty() && (zone.back() == QLatin1Char('\r') || zone.back() == QLatin1Char('\n')))
        zone.chop(1);
    if (zone.isEmpty())
        return {};
    const QTimeZone found(zone.toUtf8());
    return found.isValid() ? found : QTimeZone();
}

} // namespace

namespace WDVKAnswers {

WDVKError documentError(const QString &description, const std::shared_ptr<const WDVKXMLNode> &document)
{
    WDVKError error = WDVKError::make(WDVKCalDAVErrorDomain, -1, description);
    error.xmlDocument = document;
    return error;
}

QStringList principalCollectionSet(const std::shared_ptr<const WDVKXMLNode> &document, WDVKError &error)
{
    const WDVKXMLNode *set = document->firstNodeWithName(QStringLiteral("principal-collection-set"));
    if (!set) {
        error = documentError(QStringLiteral("Can't find \"principal-collection-set\" node!"), document);
        return {};
    }
    QStringList paths;
    for (qsizetype i = 0; i < set->childCount(); ++i)
        paths.append(set->childAt(i)->stringValue());
    return paths;
}

QString currentUserPrincipal(const std::shared_ptr<const WDVKXMLNode> &document, WDVKError &error)
{
    const WDVKXMLNode *current = document->firstNodeWithName(QStringLiteral("current-user-principal"));
    if (!current || current->childCount() != 1) {
        error = documentError(QStringLiteral("Too many or Zero principal(s)!"), document);
        return {};
    }
    // Never null, so that an empty href still names a principal.
    const QString url = current->childAt(0)->stringValue();
    return url.isNull() ? QStringLiteral("") : url;
}

PrincipalFields principalFields(const std::shared_ptr<const WDVKXMLNode> &document)
{
    PrincipalFields fields;
    fields.document = document;
    if (const WDVKXMLNode *name = document->firstNodeWithName(QStringLiteral("displayname")))
        fields.displayName = name->stringValue();
    const WDVKXMLNode *home = document->firstNodeWithName(QStringLiteral("calendar-home-set"));
    if (home && home->childCount() > 0)
        fields.calendarHome = home->childAt(0)->stringValue();
    if (const WDVKXMLNode *addresses = document->firstNodeWithName(QStringLiteral("calendar-user-address-set"))) {
        for (qsizetype i = 0; i < addresses->childCount(); ++i) {
            QString address = addresses->childAt(i)->stringValue();
            if (address.contains(QLatin1String("mailto:"), Qt::CaseInsensitive)) {
                fields.mailto = address.remove(QLatin1String("mailto:"), Qt::CaseInsensitive);
                break;
            }
        }
    }
    return fields;
}

std::shared_ptr<WDVKCalendarCollection> calendarCollection(const WDVKXMLNode &response)
{
    const WDVKXMLNode *type = response.firstNodeWithName(QStringLiteral("resourcetype"));
    if (!type || !type->firstNodeWithName(QStringLiteral("calendar")))
        return nullptr;
    auto calendar = std::make_shared<WDVKCalendarCollection>();
    auto find = [&response](const char *name) { return response.firstNodeWithName(QString::fromLatin1(name)); };
    if (const WDVKXMLNode *node = find("href"))
        calendar->setPath(node->stringValue());
    if (const WDVKXMLNode *node = find("calendar-description")) {
        const QString text = node->stringValue();
        calendar->setCalendarDescription(text.isEmpty() ? QString() : text);
    }
    if (const WDVKXMLNode *node = find("calendar-color"))
        calendar->setColor(WFKColorAdditions::colorWithHexadecimalCode(node->stringValue()));
    if (const WDVKXMLNode *node = find("calendar-timezone"); node && !node->stringValue().isEmpty())
        calendar->setTimeZone(timeZoneFromCalendar(node->stringValue()));
    if (const WDVKXMLNode *node = find("calendar-order")) {
        const QString text = node->stringValue();
        calendar->setOrder(text.isEmpty() ? -1 : leadingInteger(text));
    }
    if (const WDVKXMLNode *node = find("displayname"))
        calendar->setDisplayName(node->stringValue());
    if (const WDVKXMLNode *node = find("supported-calendar-component-set")) {
        QStringList components;
        for (qsizetype i = 0; i < node->childCount(); ++i) {
            // A child without a name names no component.
            const QString name = node->childAt(i)->attribute(QStringLiteral("name"));
            if (!name.isNull())
                components.append(name);
        }
        calendar->setSupportedCalendarComponents(components);
    }
    if (const WDVKXMLNode *node = find("getctag"))
        calendar->setCtag(node->stringValue());
    return calendar;
}

QList<std::shared_ptr<WDVKCalendarCollection>> calendarCollections(const WDVKXMLNode &document)
{
    QList<std::shared_ptr<WDVKCalendarCollection>> calendars;
    for (const WDVKXMLNode *response : document.nodesWithName(QStringLiteral("response"))) {
        if (std::shared_ptr<WDVKCalendarCollection> calendar = calendarCollection(*response))
            calendars.append(std::move(calendar));
    }
    return calendars;
}

std::shared_ptr<WDVKResource> resource(const WDVKXMLNode &response,
                                       const std::shared_ptr<WDVKCalendarCollection> &calendar, bool withData)
{
    auto resource = std::make_shared<WDVKResource>();
    resource->setCollection(calendar);
    if (const WDVKXMLNode *node = response.firstNodeWithName(QStringLiteral("href")))
        resource->setPath(lastPathComponent(node->stringValue()));
    // The calendar's own entry of the Depth 1 answer is not a resource.
    if (resource->path().isEmpty() || resource->path() == lastPathComponent(calendar ? calendar->path() : QString()))
        return nullptr;
    if (const WDVKXMLNode *node = response.firstNodeWithName(QStringLiteral("getetag")))
        resource->setEtag(node->stringValue());
    if (withData) {
        if (const WDVKXMLNode *node = response.firstNodeWithName(QStringLiteral("calendar-data"))) {
            // toUtf8 keeps room for three bytes a character: tens of
            // thousands of resources would hold that room for nothing.
            QByteArray data = node->stringValue().toUtf8();
            data.squeeze();
            resource->setData(data);
        }
    }
    return resource;
}

QList<std::shared_ptr<WDVKResource>> resources(const WDVKXMLNode &document,
                                               const std::shared_ptr<WDVKCalendarCollection> &calendar, bool withData)
{
    QList<std::shared_ptr<WDVKResource>> found;
    const QList<const WDVKXMLNode *> responses = document.nodesWithName(QStringLiteral("response"));
    found.reserve(responses.size());
    for (const WDVKXMLNode *response : responses) {
        if (std::shared_ptr<WDVKResource> one = resource(*response, calendar, withData))
            found.append(std::move(one));
    }
    return found;
}

} // namespace WDVKAnswers
