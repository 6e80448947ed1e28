#include "WABKDetailsLogic.h"

#include <QObject>

#include "WFKDateFormatter.h"
#include "WABKStrings.h"

#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/LocalizedString.h"

#include <QHash>
#include <QLocale>

using namespace platform;

namespace WABKDetails {


// ---- multi-value groups

QList<int> displayOrder(const platform::ABMultiValue &list, Ordering ordering)
{
    platform::ABMutableMultiValue copy = list.mutableCopy();
    switch (ordering) {
    case Ordering::None:
        break;
    case Ordering::WorkHomeOther:
        WCKMultiValue::rearrangeWorkHomeOtherMultiValue(copy);
        break;
    case Ordering::PhoneLabels:
        WCKMultiValue::rearrangePhoneWorkHomeOtherMultiValue(copy);
        break;
    case Ordering::ByValue:
        WCKMultiValue::rearrangeAphabeticallyMultiValue(copy);
        break;
    case Ordering::ByLabel:
        WCKMultiValue::rearrangeAphabeticallyLabelsMultiValue(copy);
        break;
    }
    // Looked up by identifier once, so a card of thousands of values is
    // ordered in one pass.
    QHash<QString, int> storedAt;
    storedAt.reserve(list.count());
    for (int i = list.count() - 1; i >= 0; --i)
        storedAt.insert(list.identifierAtIndex(i), i); // the first of a repeated identifier wins
    QList<int> order;
    order.reserve(list.count());
    QList<bool> placed(list.count(), false);
    for (int i = copy.count() - 1; i >= 0; --i) {
        const int stored = storedAt.value(copy.identifierAtIndex(i), -1);
        if (stored >= 0 && !placed[stored]) {
            placed[stored] = true;
            order.append(stored);
        }
    }
    // Entries the reordering lost (none expected) still show, below the others.
    for (int i = list.count() - 1; i >= 0; --i) {
        if (!placed[i])
            order.append(i);
    }
    return order;
}

QStringList offeredLabels(const QStringList &defaults, const QStringList &used, const QStringList &stored)
{
    QStringList labels;
    for (const QStringList *part : {&defaults, &used, &stored}) {
        for (const QString &label : *part) {
            if (!label.isEmpty() && !labels.contains(label))
                labels.append(label);
        }
    }
    return labels;
}

QStringList emailLabels()
{
    return {kABWorkLabel, kABHomeLabel, kABOtherLabel};
}

QStringList phoneLabels()
{
    return {kABWorkLabel, kWCKPhoneMobileWorkLabel, kWCKPhoneMainWorkLabel, kWCKPhonePagerWorkLabel,
            kABPhoneWorkFAXLabel, kABHomeLabel, kABPhoneMobileLabel, kABPhoneMainLabel,
            kABPhonePagerLabel, kABPhoneHomeFAXLabel, kABOtherLabel};
}

QStringList urlLabels()
{
    return {kABHomePageLabel, kABWorkLabel, kABHomeLabel, kABOtherLabel};
}

QStringList addressLabels()
{
    return emailLabels();
}

QStringList chatLabels()
{
    return emailLabels();
}

QStringList relatedNameLabels()
{
    return {kABMotherLabel, kABFatherLabel, kABParentLabel, kABSisterLabel, kABBrotherLabel, kABChildLabel,
            kABFriendLabel, kABSpouseLabel, kABPartnerLabel, kABAssistantLabel, kABManagerLabel};
}

bool emailAcceptableWhileTyping(const QString &value)
{
    return value.contains(QLatin1Char('@')) && !value.contains(QLatin1Char(' '))
           && !value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char(';'));
}

std::optional<QString> emailRefusal(const QString &value)
{
    if (value.contains(QLatin1Char('@')))
        return std::nullopt;
    if (value.contains(QLatin1Char(' ')) || value.contains(QLatin1Char(',')) || value.contains(QLatin1Char(';')))
        return WABKLocalized("Email address contains forbidden characters like \",\" or \";\" or \"<space>\".");
    return WABKLocalized("Email address does not contain any \"@\" character.");
}

// ---- plain clicks

Action mailAction(qint64 index)
{
    if (index == 2)
        return Action::LargeType;
    if (index == 4)
        return Action::Copy;
    return Action::NewMessage;
}

Action phoneAction(qint64 index)
{
    switch (index) {
    case 1: return Action::LargeType;
    case 3: return Action::Copy;
    case 4: return Action::Fax;
    case 2: return Action::None;
    default: return index <= 0 ? Action::Dial : Action::None;
    }
}

Action urlAction(qint64 index)
{
    switch (index) {
    case 1: return Action::LargeType;
    case 3: return Action::Copy;
    default: return index <= 0 ? Action::OpenWebSite : Action::None;
    }
}

Action addressAction(qint64 index)
{
    static const Action table[] = {Action::MapOf, Action::WebMap, Action::LargeType, Action::MailingLabel,
                                   Action::None, Action::Copy};
    if (index < 0)
        return Action::MapOf;
    return index < 6 ? table[index] : Action::None;
}

Action dateAction(qint64 index)
{
    static const Action table[] = {Action::RememberAsTask, Action::LargeType, Action::None, Action::Copy};
    if (index < 0)
        return Action::RememberAsTask;
    return index < 4 ? table[index] : Action::None;
}

Action customFieldAction(qint64 index)
{
    if (index < 0 || index == 1)
        return Action::Copy;
    return index == 0 ? Action::LargeType : Action::None;
}

Action chatAction(const QString &service, qint64 index)
{
    if (index < 0)
        return Action::OpenServiceUrl;
    if (service == QLatin1String("aim")) {
        static const Action table[] = {Action::ChatText, Action::ChatAudio, Action::ChatVideo, Action::MountIDisk,
                                       Action::LargeType, Action::None, Action::Copy};
        return index < 7 ? table[index] : Action::None;
    }
    if (service == QLatin1String("skype")) {
        static const Action table[] = {Action::ChatText, Action::ChatAudio, Action::ChatVideo, Action::LargeType,
                                       Action::None, Action::Copy};
        return index < 6 ? table[index] : Action::None;
    }
    static const Action table[] = {Action::StartChat, Action::LargeType, Action::None, Action::Copy};
    return index < 4 ? table[index] : Action::None;
}

// ---- texts and addresses

std::optional<QUrl> webPageUrl(const QString &value)
{
    QString text = value.trimmed();
    const QString marker = QStringLiteral("/ABPerson/");
    const qsizetype at = text.lastIndexOf(marker);
    if (at >= 0)
        text = QStringLiteral("http://") + text.mid(at + marker.size());
    if (text.isEmpty())
        return std::nullopt;
    // A scheme is letters, digits, "+", "-" or "." before the first ":" and
    // before any "/"; "host:port" (digits after the colon) is no scheme.
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    bool hasScheme = false;
    if (colon > 0) {
        const QString head = text.left(colon);
        bool schemeChars = head.at(0).isLetter();
        for (const QChar c : head)
            schemeChars = schemeChars && (c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.');
        const QString rest = text.mid(colon + 1);
        const bool port = !rest.isEmpty() && rest.at(0).isDigit();
        hasScheme = schemeChars && !port;
    }
    if (!hasScheme)
        text.prepend(QStringLiteral("http://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto"))
        return std::nullopt;
    if (scheme != QLatin1String("mailto") && url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QString> webPageText(const QString &value)
{
    QString text = value;
    const QString marker = QStringLiteral("/ABPerson/");
    if (const qsizetype at = text.lastIndexOf(marker); at >= 0)
        text = QStringLiteral("http://") + text.mid(at + marker.size());
    if (text.isEmpty() || !QUrl(text, QUrl::StrictMode).isValid())
        return std::nullopt;
    return text;
}

QUrl chatUrl(const QString &service, const QString &screenName)
{
    if (screenName.isEmpty() || service.isEmpty())
        return {};
    // "service://name": the name is encoded (its "@" kept), so "/", "?" or
    // "#" typed into it cannot start a path, query or fragment; a name that
    // makes no valid address opens nothing.
    const QUrl url(QString::fromLatin1(QUrl::toPercentEncoding(service)) + QStringLiteral("://")
                       + QString::fromLatin1(QUrl::toPercentEncoding(screenName, "@")),
                   QUrl::StrictMode);
    if (!url.isValid() || !url.path().isEmpty() || url.hasQuery() || url.hasFragment())
        return {};
    return url;
}

QString webMapQuery(const QVariantMap &address)
{
    const auto part = [&](const QString &key) { return address.value(key).toString(); };
    // Each part is encoded on its own, so a "&" or "=" typed in a field stays
    // text; blanks become "+" as the search page expects.
    const auto encode = [](const QString &text) {
        QStringList words = text.split(QLatin1Char(' '));
        for (QString &word : words)
            word = QString::fromLatin1(QUrl::toPercentEncoding(word));
        return words.join(QLatin1Char('+'));
    };
    const QStringList parts{encode(part(kABAddressStreetKey)), QString(), QString(), encode(part(kABAddressZIPKey)),
                            encode(part(kABAddressCityKey)), encode(part(kABAddressStateKey)),
                            encode(part(kABAddressCountryKey))};
    return parts.join(QLatin1Char('+'));
}

QUrl webMapUrl(const QVariantMap &address, const QString &host)
{
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host);
    url.setPath(QStringLiteral("/maps"));
    url.setQuery(QStringLiteral("f=q&hl=en&q=") + webMapQuery(address), QUrl::StrictMode);
    return url;
}

QString withoutLeadingBlank(const QString &text)
{
    return text.startsWith(QLatin1Char(' ')) ? text.mid(1) : text;
}

QString mailingLabel(const QString &displayName, const QString &formattedAddress)
{
    return withoutLeadingBlank(displayName + QLatin1Char('\n') + formattedAddress);
}

int ageOn(const QDate &birthday, const QDate &today)
{
    if (!birthday.isValid() || !today.isValid())
        return 0;
    // A birthday still ahead counts its whole years towards zero too: less
    // than a year ahead is 0, not -1.
    if (birthday > today)
        return -ageOn(today, birthday);
    int years = today.year() - birthday.year();
    if (today.month() < birthday.month() || (today.month() == birthday.month() && today.day() < birthday.day()))
        --years;
    return years;
}

QString birthdayText(const QDate &birthday, const QDate &today)
{
    if (!birthday.isValid())
        return {};
    const QString date = WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(QDateTime(birthday, QTime(12, 0)));
    return WABKLocalized("%@ - %d years old")
        .replace(QStringLiteral("%@"), date)
        .replace(QStringLiteral("%d"), QString::number(ageOn(birthday, today)));
}

bool isCompanyFlags(qint64 flags)
{
    return (flags & kABShowAsMask) == kABShowAsCompany;
}

qint64 flagsWithCompany(qint64 flags, bool company)
{
    return (flags & ~qint64(kABShowAsMask)) | (company ? kABShowAsCompany : kABShowAsPerson);
}

// ---- template

const QList<QPair<QString, QString>> &templateRows()
{
    static const QList<QPair<QString, QString>> rows{
        {kABNicknameProperty, QStringLiteral("withNickName")},
        {kABMaidenNameProperty, QStringLiteral("withMaidenName")},
        {kABFirstNamePhoneticProperty, QStringLiteral("withPhonetic")},
        {kABMiddleNamePhoneticProperty, QStringLiteral("withPhonetic")},
        {kABLastNamePhoneticProperty, QStringLiteral("withPhonetic")},
        {kWCKRatingProperty, QStringLiteral("withRating")},
        {kWCKIdceeProperty, QStringLiteral("withCompanyId")},
        {kABModificationDateProperty, QStringLiteral("withLastUpdate")},
        {kABBirthdayProperty, QStringLiteral("withBirthday")},
        {kABEmailProperty, QStringLiteral("withEmail")},
        {kABPhoneProperty, QStringLiteral("withPhones")},
        {kABOtherDatesProperty, QStringLiteral("withDates")},
        {kABURLsProperty, QStringLiteral("withWebPage")},
        {kABAddressProperty, QStringLiteral("withAddresses")},
        {QStringLiteral("chat"), QStringLiteral("withChat")},
        {kABRelatedNamesProperty, QStringLiteral("withNames")},
        {kWCKCustomFieldProperty, QStringLiteral("withCustomFields")},
    };
    return rows;
}

QSet<QString> rowsHiddenByTemplate(const std::optional<QStringList> &attributes)
{
    QSet<QString> hidden;
    const bool all = attributes && attributes->contains(QStringLiteral("withAll"));
    for (const auto &[key, attribute] : templateRows()) {
        if (!all && (!attributes || !attributes->contains(attribute)))
            hidden.insert(key);
    }
    return hidden;
}

std::optional<QStringList> templateAttributesOfSender(const QVariant &sender)
{
    QStringList attributes;
    auto *controller = sender.value<QObject *>();
    if (!controller
        || !QMetaObject::invokeMethod(controller, "localAttributes", Qt::DirectConnection,
                                      Q_RETURN_ARG(QStringList, attributes)))
        return std::nullopt;
    return attributes;
}

// ---- identity row

QString identityTemplateAttribute(IdentityField field)
{
    switch (field) {
    case Prefix: return QStringLiteral("withPrefix");
    case MiddleName: return QStringLiteral("withMiddle");
    case Suffix: return QStringLiteral("withSuffix");
    case JobTitle: return QStringLiteral("withJobTitle");
    case UnitOne:
    case UnitTwo:
    case UnitThree: return QStringLiteral("withDepartments");
    default: return {};
    }
}

bool identityFieldVisible(IdentityField field, bool edited, bool empty, const std::optional<QStringList> &attributes)
{
    if (edited)
        return true;
    if (empty)
        return false;
    const QString attribute = identityTemplateAttribute(field);
    return !attributes || attribute.isEmpty() || attributes->contains(attribute);
}

namespace {

struct FlowResult
{
    QList<QPointF> origins; // relative to the block's top
    qreal height = 0;
};

// Fields side by side while they fit (strictly less than the room), each
// block opening a line of its own.
FlowResult flow(const QList<IdentityFieldInfo> &fields, qreal room, qreal x0)
{
    FlowResult result;
    qreal lineTop = 0;
    qreal lineWidth = 0;
    qreal lineHeight = 0;
    bool first = true;
    for (const IdentityFieldInfo &f : fields) {
        const qreal w = f.hidden ? 0 : f.width;
        // A line holding only hidden fields takes the next one whatever its width.
        if (!first && lineWidth > 0 && !(lineWidth + w < room)) {
            lineTop += lineHeight;
            lineWidth = 0;
            lineHeight = 0;
        }
        result.origins.append(QPointF(x0 + lineWidth, lineTop));
        lineWidth += w;
        lineHeight = qMax(lineHeight, f.height);
        first = false;
    }
    result.height = lineTop + lineHeight;
    return result;
}

} // namespace

IdentityLayout identityLayout(const std::array<IdentityFieldInfo, IdentityFieldCount> &fields, qreal rowWidth,
                              bool company, bool sticker, qreal x0)
{
    const qreal room = rowWidth - 56 - 20 - (sticker ? 80 : 0);
    const FlowResult a = flow({fields[Prefix], fields[FirstName], fields[MiddleName], fields[LastName], fields[Suffix]},
                              room, x0);
    const FlowResult b = flow({fields[JobTitle], fields[UnitOne], fields[UnitTwo], fields[UnitThree]}, room, x0);
    const qreal companyHeight = fields[Company].height;
    qreal aTop = 0, bTop = a.height, companyTop = a.height + b.height;
    if (company) {
        companyTop = 0;
        bTop = companyHeight;
        aTop = companyHeight + b.height;
    }
    IdentityLayout layout;
    for (int i = 0; i < 5; ++i)
        layout.origins[Prefix + i] = a.origins[i] + QPointF(0, aTop);
    for (int i = 0; i < 4; ++i)
        layout.origins[JobTitle + i] = b.origins[i] + QPointF(0, bTop);
    layout.origins[Company] = QPointF(x0, companyTop);
    layout.contentHeight = a.height + b.height + companyHeight;
    layout.rowHeight = qMax<qreal>(75, layout.contentHeight);
    return layout;
}

QList<IdentityField> identityKeyOrder(bool company)
{
    if (company)
        return {Company, JobTitle, UnitOne, UnitTwo, UnitThree, Prefix, FirstName, MiddleName, LastName, Suffix};
    return {Prefix, FirstName, MiddleName, LastName, Suffix, JobTitle, UnitOne, UnitTwo, UnitThree, Company};
}

// ---- address fields

namespace {

struct KnownFormat
{
    const char *format;
    const char *method;
    QList<QList<AddressField>> lines;
    bool cityAboveState = false;
};

const QList<KnownFormat> &knownFormats()
{
    static const QList<KnownFormat> formats{
        {"Street\nZIP City\nCountry", "_formatUsingStreetReturnZIPSpaceCityReturnCountry",
         {{Street}, {ZIP, City}, {Country}}},
        {"Street\nZIP City\nState\nCountry", "_formatUsingStreetReturnZIPSpaceCityReturnStateReturnCountry",
         {{Street}, {ZIP, City}, {State}, {Country}}},
        {"Street\nZIP City State\nCountry", "_formatUsingStreetReturnZIPSpaceCitySpaceStateReturnCountry",
         {{Street}, {ZIP, City, State}, {Country}}},
        {"ZIP\nState City\nStreet\nCountry", "_formatUsingZIPReturnStateSpaceCityReturnStreetReturnCountry",
         {{ZIP}, {State, City}, {Street}, {Country}}, true},
        {"Street\nState\nCity ZIP\nCountry", "_formatUsingStreetReturnStateReturnCitySpaceZIPReturnCountry",
         {{Street}, {State}, {City, ZIP}, {Country}}},
        {"Street\nCity ZIP\nCountry", "_formatUsingStreetReturnCitySpaceZIPReturnCountry",
         {{Street}, {City, ZIP}, {Country}}},
        {"Street\nCity State ZIP\nCountry", "_formatUsingStreetReturnCitySpaceStateSpaceZIPReturnCountry",
         {{Street}, {City, State, ZIP}, {Country}}},
        {"Street\nCity State\nZIP\nCountry", "_formatUsingStreetReturnCitySpaceStateReturnZIPReturnCountry",
         {{Street}, {City, State}, {ZIP}, {Country}}},
        {"Street\nState City\nZIP\nCountry", "_formatUsingStreetReturnCitySpaceStateReturnZIPReturnCountry",
         {{Street}, {City, State}, {ZIP}, {Country}}},
        {"City\nStreet\nZIP\nCountry", "_formatUsingCityReturnStreetReturnZIPReturnCountry",
         {{City}, {Street}, {ZIP}, {Country}}},
        {"Country ZIP\nState City\nStreet", "_formatUsingCountrySpaceZIPReturnStateSpaceCityReturnStreet",
         {{Country, ZIP}, {State, City}, {Street}}},
        {"Street\nCity\nState\nZIP\nCountry", "_formatUsingStreetReturnCityReturnStateReturnZIPReturnCountry",
         {{Street}, {City}, {State}, {ZIP}, {Country}}},
        {"Street\nCity\nState ZIP\nCountry", "_formatUsingStreetReturnCityReturnStateSpaceZIPReturnCountry",
         {{Street}, {City}, {State, ZIP}, {Country}}},
        {"Street\nCity Region State\nZIP\nCountry", "_formatUsingStreetReturnCitySpaceStateReturnZIPReturnCountry",
         {{Street}, {City, State}, {ZIP}, {Country}}},
    };
    return formats;
}

std::optional<AddressField> fieldForWord(const QString &word)
{
    static const QMap<QString, AddressField> words{{QStringLiteral("Street"), Street},
                                                    {QStringLiteral("City"), City},
                                                    {QStringLiteral("ZIP"), ZIP},
                                                    {QStringLiteral("State"), State},
                                                    {QStringLiteral("Country"), Country}};
    const auto it = words.find(word);
    if (it == words.end())
        return std::nullopt;
    return *it;
}

} // namespace

std::optional<AddressLines> addressLinesForFormat(const QString &format)
{
    for (const KnownFormat &known : knownFormats()) {
        if (format == QLatin1String(known.format))
            return AddressLines{known.lines, QString::fromLatin1(known.method), known.cityAboveState};
    }
    // Any other format is laid out by its own lines and words.
    AddressLines own;
    QSet<int> seen;
    for (const QString &line : format.split(QLatin1Char('\n'))) {
        QList<AddressField> fields;
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const std::optional<AddressField> field = fieldForWord(word);
            if (field && !seen.contains(*field) && fields.size() < 3) {
                seen.insert(*field);
                fields.append(*field);
            }
        }
        if (!fields.isEmpty())
            own.lines.append(fields);
    }
    if (own.lines.isEmpty())
        return std::nullopt;
    return own;
}

std::optional<AddressLayout> addressLayout(const QString &format,
                                           const std::array<AddressFieldInfo, AddressFieldCount> &fields,
                                           qreal x, qreal room, qreal popupHeight)
{
    const std::optional<AddressLines> lines = addressLinesForFormat(format);
    if (!lines)
        return std::nullopt;
    const auto width = [&](AddressField f) { return fields[f].hidden ? 0 : fields[f].width; };
    const auto fits = [&](const QList<AddressField> &line) {
        qreal sum = 0;
        for (AddressField f : line)
            sum += width(f);
        return room >= sum;
    };
    // The screen lines, top first.
    QList<QList<AddressField>> screen;
    for (const QList<AddressField> &line : lines->lines) {
        if (line.size() <= 1 || fits(line)) {
            screen.append(line);
        } else if (line.size() == 3 && fits(line.mid(0, 2))) {
            screen.append(line.mid(0, 2));
            screen.append(QList<AddressField>{line[2]});
        } else if (lines->cityAboveStateSplit && line.size() == 2) {
            screen.append(QList<AddressField>{line[1]});
            screen.append(QList<AddressField>{line[0]});
        } else {
            for (AddressField f : line)
                screen.append(QList<AddressField>{f});
        }
    }
    AddressLayout layout;
    layout.method = lines->method;
    qreal bottom = popupHeight + 2;
    qreal total = 0;
    for (qsizetype i = screen.size() - 1; i >= 0; --i) {
        qreal height = 0;
        for (AddressField f : screen[i])
            height = qMax(height, fields[f].height);
        const qreal top = bottom + height;
        qreal left = x;
        for (AddressField f : screen[i]) {
            layout.origins[f] = QPointF(left, top - fields[f].height);
            left += width(f);
        }
        bottom = top;
        total += height;
    }
    layout.rowHeight = total + popupHeight + 4;
    for (const QList<AddressField> &line : lines->lines)
        layout.keyOrder.append(line);
    return layout;
}

} // namespace WABKDetails
