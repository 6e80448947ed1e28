#include "platform/addressbook/ABVCard.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPropertyRegistry.h"
#include "platform/addressbook/ABValueCodec.h"
#include "platform/foundation/Log.h"

#include <QSet>
#include <QCborValue>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QThread>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

namespace platform {

// Cards are read by the thousand and mostly stored, seldom looked at: each
// person read keeps its properties in the stored form, a fraction of the
// memory of the decoded map, which a save then writes as it is.
class ABVCardReader
{
public:
    static void keepStoredForm(ABRecord &record) { record.keepStoredForm(); }
    // A standard property read from a card's own lines, of a value the reader
    // made of the property's type: the checks setValueForProperty makes of
    // what callers give are settled by construction. The person is new and
    // not yet shared, so no lock is needed.
    static void setStandardValue(ABRecord &record, const QString &property, QVariant value)
    {
        Q_ASSERT(record.m_stored.isEmpty() && !record.m_book);
        Q_ASSERT(ABPropertyRegistry::valueFitsType(value, ABPropertyRegistry::typeOfProperty(record.className(), property)));
        Q_ASSERT(!ABMultiValue::isMultiValue(value) || value.metaType() == QMetaType::fromType<ABMultiValue>());
        record.m_properties.insert(property, std::move(value));
    }
};

} // namespace platform

namespace platform::ABVCard {

namespace {

constexpr char kGenericPropertyName[] = "X-PELMORA-PROPERTY";
const QString kGenericProperty = QString::fromLatin1(kGenericPropertyName);

struct Line
{
    QByteArrayView group; // lower case; empty when none
    QByteArrayView name; // upper case
    QByteArrayView raw; // value as found
    QVarLengthArray<QByteArrayView, 4> types; // TYPE values and bare parameters, compared without case
    QMultiHash<QByteArray, QString> params; // upper-case names
    // Bytes the views above point into when they are not the input's own:
    // folded lines, names written in lower case, rewritten types. Usually
    // empty: a plain line is read in place.
    QByteArrayList storage;
};

// ASCII case-insensitive equality with a word written in lower case.
bool equalsLower(QByteArrayView text, QByteArrayView lowerWord)
{
    if (text.size() != lowerWord.size())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? char(c + 32) : c) != lowerWord[i])
            return false;
    }
    return true;
}

bool hasType(const Line &line, QByteArrayView lowerWord)
{
    for (QByteArrayView t : line.types)
        if (equalsLower(t, lowerWord))
            return true;
    return false;
}

bool isAscii(QByteArrayView text)
{
    for (const char c : text)
        if (uchar(c) >= 0x80)
            return false;
    return true;
}

// --- reading ---------------------------------------------------------------

// Whether text holds word (upper case), whatever the case of text.
bool containsNoCase(QByteArrayView text, QByteArrayView word)
{
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
    for (qsizetype i = 0; i + word.size() <= text.size(); ++i) {
        qsizetype j = 0;
        while (j < word.size() && upper(text[i + j]) == word[j])
            ++j;
        if (j == word.size())
            return true;
    }
    return false;
}

QByteArray decodeQuotedPrintable(const QByteArray &in)
{
    auto hex = [](char c) { return std::isxdigit(uchar(c)) != 0; };
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const char c = in.at(i);
        if (c == '=' && i + 2 < in.size() && hex(in.at(i + 1)) && hex(in.at(i + 2))) {
            out.append(QByteArray::fromHex(in.mid(i + 1, 2)));
            i += 2;
        } else if (c == '=' && i + 1 == in.size()) {
            break; // a soft break at the very end
        } else {
            out.append(c); // "_" stays itself in body text
        }
    }
    return out;
}

// The values of one TYPE parameter, lower case, added to line.types. Plain
// ASCII values (nearly all) are kept in place and compared without case;
// anything else takes the general path: UTF-8 text, quotes dropped, Unicode
// lower case.
void addTypes(Line &line, QByteArrayView value)
{
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    const QByteArrayView inner = quoted ? value.sliced(1, value.size() - 2) : value;
    if (isAscii(inner) && !inner.contains('"')) {
        if (quoted) {
            line.types.append(inner);
            return;
        }
        qsizetype start = 0;
        for (qsizetype i = 0; i <= inner.size(); ++i) {
            if (i == inner.size() || inner[i] == ',') {
                line.types.append(inner.sliced(start, i - start));
                start = i + 1;
            }
        }
        return;
    }
    const QString text = QString::fromUtf8(value);
    QStringList values;
    if (quoted)
        values << text.mid(1, text.size() - 2);
    else
        values = text.split(QLatin1Char(','));
    for (QString &v : values) {
        v.remove(QLatin1Char('"'));
        line.storage.append(v.toLower().toUtf8());
        line.types.append(line.storage.constLast());
    }
}

// text in upper (or lower) ASCII case: itself when it is so already, as
// nearly every name is, else a copy kept in the line's storage.
QByteArrayView inAsciiCase(Line &line, QByteArrayView text, bool upper)
{
    const char from = upper ? 'a' : 'A';
    bool already = true;
    for (const char c : text)
        already = already && !(c >= from && c <= from + 25);
    if (already)
        return text;
    line.storage.append(upper ? text.toByteArray().toUpper() : text.toByteArray().toLower());
    return line.storage.constLast();
}

// Splits "group.NAME;p1=a,b;P2="x;y":value" into its parts; false when the
// line has no ':'. The line's views point into logical, which must outlive it.
bool splitLine(QByteArrayView logical, Line &line)
{
    // Nearly every line has no quotes before its first ':': that is where
    // the value starts, and the head splits at each ';'. Otherwise quoted
    // parameter values may hold both.
    if (logical.isEmpty())
        return false;
    const char *const begin = logical.data();
    const char *firstColon = static_cast<const char *>(std::memchr(begin, ':', size_t(logical.size())));
    const bool plain = firstColon && !std::memchr(begin, '"', size_t(firstColon - begin));
    qsizetype colon = -1;
    if (plain) {
        colon = firstColon - begin;
    } else {
        bool quoted = false;
        for (qsizetype i = 0; i < logical.size(); ++i) {
            const char c = logical[i];
            if (c == '"')
                quoted = !quoted;
            else if (c == ':' && !quoted) {
                colon = i;
                break;
            }
        }
    }
    if (colon <= 0)
        return false;
    const QByteArrayView head = logical.first(colon);
    line.raw = logical.sliced(colon + 1);
    QVarLengthArray<QByteArrayView, 8> parts;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '"' && !plain)
            quoted = !quoted;
        else if (c == ';' && !quoted) {
            parts.append(head.sliced(start, i - start));
            start = i + 1;
        }
    }
    parts.append(head.sliced(start));
    QByteArrayView name = parts.front().trimmed();
    qsizetype dot = name.size() - 1;
    while (dot >= 0 && name[dot] != '.')
        --dot;
    if (dot >= 0) {
        line.group = inAsciiCase(line, name.first(dot), false);
        name = name.sliced(dot + 1);
    }
    line.name = inAsciiCase(line, name, true);
    for (qsizetype n = 1; n < parts.size(); ++n) {
        const QByteArrayView p = parts[n];
        const qsizetype eq = p.indexOf('=');
        if (eq < 0) {
            // vCard 2.1 bare parameter: a type, or an encoding name.
            const QByteArrayView bare = p.trimmed();
            if (equalsLower(bare, "quoted-printable") || equalsLower(bare, "base64")
                || equalsLower(bare, "b"))
                line.params.insert("ENCODING", QString::fromLatin1(bare.toByteArray().toUpper()));
            else if (!bare.isEmpty())
                line.types.append(bare);
            continue;
        }
        const QByteArrayView key = p.first(eq).trimmed();
        if (equalsLower(key, "type")) {
            addTypes(line, p.sliced(eq + 1).trimmed());
            continue;
        }
        // Values are comma lists; quotes only protect ';' ':' ','.
        QString value = QString::fromUtf8(p.sliced(eq + 1).trimmed());
        QStringList values;
        if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')) && value.size() >= 2)
            values << value.mid(1, value.size() - 2);
        else
            values = value.split(QLatin1Char(','));
        const QByteArray upperKey = key.toByteArray().toUpper();
        for (QString &v : values) {
            v.remove(QLatin1Char('"'));
            line.params.insert(upperKey, v);
        }
    }
    return true;
}

QString decodeText(const Line &line)
{
    if (line.params.isEmpty()) {
        // Plain UTF-8, the common case, or Latin-1 from older programs.
        return QUtf8StringView(line.raw).isValidUtf8() ? QString::fromUtf8(line.raw) : QString::fromLatin1(line.raw);
    }
    QByteArray bytes = line.raw.toByteArray();
    const QString encoding = line.params.value("ENCODING").toUpper();
    if (encoding == QLatin1String("QUOTED-PRINTABLE"))
        bytes = decodeQuotedPrintable(bytes);
    const QString charset = line.params.value("CHARSET");
    if (!charset.isEmpty() && charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes); // older programs wrote Latin-1 without saying so
    return text;
}

QString unescape(const QString &in)
{
    if (!in.contains(QLatin1Char('\\')))
        return in;
    QString out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c == QLatin1Char('\\') && i + 1 < in.size()) {
            const QChar n = in.at(++i);
            out.append(n == QLatin1Char('n') || n == QLatin1Char('N') ? QChar(QLatin1Char('\n')) : n);
        } else {
            out.append(c);
        }
    }
    return out;
}

// Splits at separators that are not escaped, then unescapes each part.
QStringList splitStructured(const QString &in, QChar separator = QLatin1Char(';'))
{
    if (!in.contains(QLatin1Char('\\'))) {
        // The parts counted first: the list is made once at its size.
        const QStringView text(in);
        QStringList parts;
        parts.reserve(text.count(separator) + 1);
        qsizetype start = 0;
        for (qsizetype at; (at = text.indexOf(separator, start)) >= 0; start = at + 1)
            parts.append(text.sliced(start, at - start).toString());
        parts.append(text.sliced(start).toString());
        return parts;
    }
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < in.size(); ++i) {
        const QChar c = in.at(i);
        if (c == QLatin1Char('\\') && i + 1 < in.size()) {
            current.append(c);
            current.append(in.at(++i));
        } else if (c == separator) {
            parts.append(unescape(current));
            current.clear();
        } else {
            current.append(c);
        }
    }
    parts.append(unescape(current));
    return parts;
}

// The parts of a structured value (N, ORG, ADR), as
// splitStructured(decodeText(line)) gives them. A plain line without escapes,
// nearly every one, is split as bytes and each part decoded alone: no text
// of the whole line is made to be cut up again.
QStringList structuredParts(const Line &line)
{
    if (!line.params.isEmpty() || line.raw.contains('\\'))
        return splitStructured(decodeText(line));
    // The whole value's encoding decides, as decodeText would.
    const bool utf8 = QUtf8StringView(line.raw).isValidUtf8();
    const QByteArrayView raw = line.raw;
    QStringList parts;
    parts.reserve(std::count(raw.begin(), raw.end(), ';') + 1);
    qsizetype start = 0;
    for (qsizetype at = 0;; ++at) {
        if (at == raw.size() || raw[at] == ';') {
            const QByteArrayView part = raw.sliced(start, at - start);
            parts.append(utf8 ? QString::fromUtf8(part) : QString::fromLatin1(part));
            if (at == raw.size())
                break;
            start = at + 1;
        }
    }
    return parts;
}

QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-MM-dd", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(t.left(QString::fromLatin1(format).size()), QLatin1String(format));
        if (d.isValid())
            return d;
    }
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    return dt.isValid() ? dt.date() : QDate();
}

// What a card's lines give its groups (labels, country codes), looked up by
// group; a later line for the same group wins. A card has a few groups, so
// a sorted array serves better than a hash.
class GroupValues
{
public:
    void insert(QByteArrayView group, QString value) { m_entries.append({ group, std::move(value) }); }
    // Done inserting: lookups may start.
    void seal()
    {
        std::stable_sort(m_entries.begin(), m_entries.end(),
            [](const Entry &a, const Entry &b) { return a.group < b.group; });
    }
    QString value(QByteArrayView group) const
    {
        const auto it = std::upper_bound(m_entries.cbegin(), m_entries.cend(), group,
            [](QByteArrayView g, const Entry &e) { return g < e.group; });
        return it != m_entries.cbegin() && std::prev(it)->group == group ? std::prev(it)->value : QString();
    }

private:
    struct Entry
    {
        QByteArrayView group;
        QString value;
    };
    QVarLengthArray<Entry, 4> m_entries;
};

QString labelFor(const Line &line, const GroupValues &groupLabels)
{
    if (!line.group.isEmpty()) {
        const QString label = groupLabels.value(line.group);
        if (!label.isEmpty())
            return label;
    }
    auto has = [&](const char *type) { return hasType(line, type); };
    if (line.name == "TEL") {
        if (has("fax"))
            return has("home") ? kABPhoneHomeFAXLabel : kABPhoneWorkFAXLabel;
        if (has("iphone"))
            return kABPhoneiPhoneLabel;
        if (has("cell") || has("mobile"))
            return kABPhoneMobileLabel;
        if (has("pager"))
            return kABPhonePagerLabel;
        if (has("main"))
            return kABPhoneMainLabel;
    }
    if (line.name == "URL" && has("homepage"))
        return kABHomePageLabel;
    if (has("home"))
        return kABHomeLabel;
    if (has("work"))
        return kABWorkLabel;
    return kABOtherLabel;
}

bool isPreferred(const Line &line)
{
    return hasType(line, "pref") || (!line.params.isEmpty() && line.params.contains("PREF"));
}

struct MultiBuilder
{
    ABMutableMultiValue value;
    bool primarySet = false;
    void add(const QVariant &v, const QString &label, bool preferred)
    {
        const QString id = value.addValue(v, label);
        if (!id.isEmpty() && preferred && !primarySet) {
            value.setPrimaryIdentifier(id);
            primarySet = true;
        }
    }
};

QByteArray pictureBytes(const Line &line)
{
    const QString encoding = line.params.value("ENCODING").toUpper();
    QByteArray raw = line.raw.toByteArray();
    raw.replace(' ', QByteArray()).replace('\t', QByteArray());
    if (encoding == QLatin1String("B") || encoding == QLatin1String("BASE64")) {
        if (raw.size() / 4 * 3 > kMaxPictureBytes)
            return QByteArray();
        return QByteArray::fromBase64(raw);
    }
    // "data:image/jpeg;base64,...": inline only; other URIs are never fetched.
    // vCard 3 writers escape the comma ("base64\\,").
    if (raw.startsWith("data:")) {
        raw.replace("\\,", ",").replace("\\;", ";").replace("\\:", ":");
        const qsizetype comma = raw.indexOf(',');
        if (comma > 0 && raw.left(comma).endsWith(";base64") && (raw.size() - comma) / 4 * 3 <= kMaxPictureBytes)
            return QByteArray::fromBase64(raw.mid(comma + 1));
    }
    return QByteArray();
}

const QRegularExpression &personIdPattern()
{
    static const QRegularExpression re(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}:ABPerson$"));
    return re;
}

ABPersonPtr buildPerson(const QList<Line> &lines)
{
    // Keyed by views of the lines' group names, which outlive these.
    GroupValues groupLabels, groupCountries;
    QString uid;
    for (const Line &l : lines) {
        if (l.group.isEmpty())
            continue;
        if (l.name == "X-ABLABEL")
            groupLabels.insert(l.group, unescape(decodeText(l)));
        else if (l.name == "X-ABADR")
            groupCountries.insert(l.group, unescape(decodeText(l)).trimmed().toLower());
    }
    groupLabels.seal();
    groupCountries.seal();
    for (const Line &l : lines)
        if (l.name == "X-ABUID" && personIdPattern().match(decodeText(l).trimmed()).hasMatch())
            uid = decodeText(l).trimmed();

    ABPersonPtr person = ABPerson::createWithUniqueId(uid);
    // One builder per multi-value property a card may fill.
    struct Multi
    {
        const QString *property;
        MultiBuilder builder;
    };
    QVarLengthArray<Multi, 4> multis;
    auto multi = [&](const QString &property) -> MultiBuilder & {
        for (Multi &m : multis)
            if (m.property == &property)
                return m.builder;
        return multis.emplace_back(Multi { &property, {} }).builder;
    };
    QList<const Line *> generic;
    bool hasName = false;
    QString formatted;
    bool organization = false; // the card says it stands for a company
    QStringList categories;
    auto setText = [&](const QString &property, const QString &text) {
        if (!text.isEmpty())
            ABVCardReader::setStandardValue(*person, property, text);
    };
    struct Mapping
    {
        const char *name;
        const QString &property;
    };
    static const Mapping simple[] = {
        { "NICKNAME", kABNicknameProperty },
        { "TITLE", kABJobTitleProperty },
        { "NOTE", kABNoteProperty },
        { "X-MAIDENNAME", kABMaidenNameProperty },
        { "X-PHONETIC-FIRST-NAME", kABFirstNamePhoneticProperty },
        { "X-PHONETIC-LAST-NAME", kABLastNamePhoneticProperty },
        { "X-PHONETIC-MIDDLE-NAME", kABMiddleNamePhoneticProperty },
    };
    static const Mapping instant[] = {
        { "X-AIM", kABAIMInstantProperty },
        { "X-JABBER", kABJabberInstantProperty },
        { "X-MSN", kABMSNInstantProperty },
        { "X-YAHOO", kABYahooInstantProperty },
        { "X-ICQ", kABICQInstantProperty },
        { "TEL", kABPhoneProperty },
        { "EMAIL", kABEmailProperty },
        { "URL", kABURLsProperty },
        { "X-ABRELATEDNAMES", kABRelatedNamesProperty },
    };
    auto lookUp = [](const auto &table, QByteArrayView name) -> const QString * {
        for (const Mapping &m : table)
            if (name == m.name)
                return &m.property;
        return nullptr;
    };
    const QString *property;
    for (const Line &l : lines) {
        if (l.name == "N") {
            const QStringList n = structuredParts(l);
            const QString *targets[] = {&kABLastNameProperty, &kABFirstNameProperty, &kABMiddleNameProperty,
                                        &kABTitleProperty, &kABSuffixProperty};
            for (int i = 0; i < 5 && i < n.size(); ++i) {
                setText(*targets[i], n.at(i));
                hasName = hasName || !n.at(i).isEmpty();
            }
        } else if (l.name == "FN") {
            formatted = unescape(decodeText(l));
        } else if (l.name == "ORG") {
            const QStringList org = structuredParts(l);
            setText(kABOrganizationProperty, org.value(0));
            setText(kABDepartmentProperty, org.mid(1).join(QLatin1Char(';')));
        } else if ((property = lookUp(simple, l.name))) {
            setText(*property, unescape(decodeText(l)));
        } else if (l.name == "BDAY") {
            // A date, else words ("circa 1800"), kept as they stand.
            const QString text = unescape(decodeText(l)).trimmed();
            const QDate d = l.params.value("VALUE").compare(QLatin1String("text"), Qt::CaseInsensitive) == 0
                ? QDate()
                : parseDate(text);
            if (d.isValid())
                ABVCardReader::setStandardValue(*person, kABBirthdayProperty, d);
            else
                setText(kABBirthdayTextProperty, text);
        } else if (l.name == "CATEGORIES") {
            for (const QString &category : splitStructured(decodeText(l), QLatin1Char(','))) {
                if (const QString c = category.trimmed(); !c.isEmpty() && !categories.contains(c))
                    categories.append(c);
            }
        } else if (l.name == "KIND" || (l.name.startsWith("X-") && l.name.endsWith("-KIND"))) {
            const QString kind = decodeText(l).trimmed();
            organization = kind.compare(QLatin1String("org"), Qt::CaseInsensitive) == 0
                || kind.compare(QLatin1String("organization"), Qt::CaseInsensitive) == 0;
        } else if (l.name == "X-ABDATE") {
            const QDate d = parseDate(decodeText(l));
            if (d.isValid())
                multi(kABOtherDatesProperty).add(d, labelFor(l, groupLabels), isPreferred(l));
        } else if ((property = lookUp(instant, l.name))) {
            const QString v = unescape(decodeText(l)).trimmed();
            if (!v.isEmpty())
                multi(*property).add(v, labelFor(l, groupLabels), isPreferred(l));
        } else if (l.name == "ADR") {
            const QStringList a = structuredParts(l);
            // post office box, extended address, street, locality, region, code, country
            QStringList street;
            for (int i : {0, 1, 2})
                if (!a.value(i).isEmpty())
                    street.append(a.value(i));
            QVariantMap address;
            auto put = [&](const QString &key, const QString &v) {
                if (!v.isEmpty())
                    address.insert(key, v);
            };
            put(kABAddressStreetKey, street.join(QLatin1Char('\n')));
            put(kABAddressCityKey, a.value(3));
            put(kABAddressStateKey, a.value(4));
            put(kABAddressZIPKey, a.value(5));
            put(kABAddressCountryKey, a.value(6));
            put(kABAddressCountryCodeKey, groupCountries.value(l.group));
            if (!address.isEmpty())
                multi(kABAddressProperty).add(address, labelFor(l, groupLabels), isPreferred(l));
        } else if (l.name == "PHOTO") {
            const QByteArray picture = pictureBytes(l);
            if (!picture.isEmpty())
                person->setImageData(picture);
        } else if (l.name == "X-ABSHOWAS") {
            if (decodeText(l).trimmed().compare(QLatin1String("COMPANY"), Qt::CaseInsensitive) == 0)
                organization = true;
        } else if (l.name == kGenericPropertyName) {
            generic.append(&l);
        }
    }
    for (const Multi &m : std::as_const(multis))
        ABVCardReader::setStandardValue(*person, *m.property, m.builder.value.toVariant());
    if (!categories.isEmpty())
        ABVCardReader::setStandardValue(*person, kABCategoriesProperty, categories);
    // A card with a full name and no structured one is a person of that
    // name, even when it names a company too, unless it says it stands for
    // the company (whose name the full name is, when it gives none) or its
    // full name is the company's.
    if (!hasName && !formatted.isEmpty()) {
        const QString company = person->valueForProperty(kABOrganizationProperty).toString();
        if (organization && company.isEmpty())
            setText(kABOrganizationProperty, formatted);
        else if (!organization && formatted != company)
            ABVCardReader::setStandardValue(*person, kABFirstNameProperty, formatted);
    }
    if (organization)
        ABVCardReader::setStandardValue(*person, kABPersonFlags, kABShowAsCompany);
    // Our own properties last: they restore exact values (flags, ids).
    for (const Line *l : std::as_const(generic)) {
        const QString name = l->params.value("X-NAME");
        if (name.isEmpty())
            continue;
        if (l->params.value("ENCODING").compare(QLatin1String("b"), Qt::CaseInsensitive) == 0) {
            if (l->raw.size() > kMaxPictureBytes)
                continue;
            // A value the CBOR parser refused is never looked at: Qt answers a
            // truncated text as a string whose reading crashes.
            QCborParserError cborError;
            const QCborValue cbor
                = QCborValue::fromCbor(QByteArray::fromBase64(l->raw.toByteArray()), &cborError);
            if (cborError.error != QCborError::NoError)
                continue;
            if (const auto value = ABValueCodec::decode(cbor))
                person->setValueForProperty(*value, name);
        } else {
            person->setValueForProperty(unescape(decodeText(*l)), name);
        }
    }
    return person;
}

// --- writing ---------------------------------------------------------------

QString escape(const QString &in)
{
    QString out;
    out.reserve(in.size());
    for (const QChar c : in) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case ';':
            out += QLatin1String("\\;");
            break;
        case ',':
            out += QLatin1String("\\,");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Folds at 75 octets without cutting a UTF-8 sequence; lines end in CRLF.
void appendFolded(QByteArray &out, const QByteArray &line)
{
    qsizetype start = 0, width = 75;
    while (line.size() - start > width) {
        qsizetype cut = start + width;
        while (cut > start && (uchar(line.at(cut)) & 0xC0) == 0x80)
            --cut;
        out += line.mid(start, cut - start);
        out += "\r\n ";
        start = cut;
        width = 74; // the leading space counts
    }
    out += line.mid(start);
    out += "\r\n";
}

struct Writer
{
    QByteArray out;
    int item = 0;

    void line(const QByteArray &head, const QString &value) { appendFolded(out, head + ':' + value.toUtf8()); }

    // One entry of a multi-value: TYPE parameters when the label maps back
    // exactly, otherwise a group with an X-ABLabel line.
    void entry(const QByteArray &name, const QByteArray &extraTypes, const QString &label, bool primary,
               const QString &value, const QString &countryCode = QString())
    {
        QByteArray types = extraTypes;
        auto addType = [&](const char *t) {
            types += types.isEmpty() ? "" : ",";
            types += t;
        };
        bool mapped = true;
        if (label == kABHomeLabel)
            addType("HOME");
        else if (label == kABWorkLabel)
            addType("WORK");
        else if (label == kABOtherLabel)
            addType("OTHER");
        else if (name == "TEL" && label == kABPhoneMobileLabel)
            addType("CELL");
        else if (name == "TEL" && label == kABPhoneMainLabel)
            addType("MAIN");
        else if (name == "TEL" && label == kABPhonePagerLabel)
            addType("PAGER");
        else if (name == "TEL" && label == kABPhoneHomeFAXLabel)
            addType("HOME"), addType("FAX");
        else if (name == "TEL" && label == kABPhoneWorkFAXLabel)
            addType("WORK"), addType("FAX");
        else if (name == "TEL" && label == kABPhoneiPhoneLabel)
            addType("IPHONE");
        else
            mapped = false;
        if (primary)
            addType("pref");
        const bool grouped = !mapped || !countryCode.isEmpty();
        const QByteArray group = grouped ? "item" + QByteArray::number(++item) + '.' : QByteArray();
        line(group + name + (types.isEmpty() ? QByteArray() : ";TYPE=" + types), value);
        if (!countryCode.isEmpty())
            line(group + "X-ABADR", escape(countryCode));
        if (!mapped)
            line(group + "X-ABLabel", escape(label));
    }

    void multi(const ABPerson &person, const QString &property, const QByteArray &name, const QByteArray &types = {})
    {
        const auto mv = ABMultiValue::fromVariant(person.valueForProperty(property));
        if (!mv)
            return;
        for (int i = 0; i < mv->count(); ++i) {
            const QVariant v = mv->valueAtIndex(i);
            const bool primary = mv->identifierAtIndex(i) == mv->primaryIdentifier() && mv->count() > 1;
            QString text, country;
            if (property == kABAddressProperty) {
                const QVariantMap a = v.toMap();
                text = QStringList{QString(), QString(), escape(a.value(kABAddressStreetKey).toString()),
                                   escape(a.value(kABAddressCityKey).toString()),
                                   escape(a.value(kABAddressStateKey).toString()),
                                   escape(a.value(kABAddressZIPKey).toString()),
                                   escape(a.value(kABAddressCountryKey).toString())}
                           .join(QLatin1Char(';'));
                country = a.value(kABAddressCountryCodeKey).toString();
            } else if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
                const QDate d = v.typeId() == QMetaType::QDate ? v.toDate() : v.toDateTime().toUTC().date();
                text = d.toString(Qt::ISODate);
            } else {
                text = escape(v.toString());
            }
            entry(name, types, mv->labelAtIndex(i), primary, text, country);
        }
    }
};

bool safeParameterValue(const QString &v)
{
    for (const QChar c : v)
        if (c == QLatin1Char('"') || c.unicode() < 0x20 || c == QLatin1Char(';') || c == QLatin1Char(':')
            || c == QLatin1Char(','))
            return false;
    return !v.isEmpty();
}

QByteArray pictureType(const QByteArray &data)
{
    if (data.startsWith("\x89PNG"))
        return "PNG";
    if (data.startsWith("GIF8"))
        return "GIF";
    return "JPEG";
}

} // namespace

namespace {

// Every card of a run of lines, up to kMaxCards; the cards that had more
// lines than a card keeps go into leftOut.
QList<ABPersonPtr> readCards(QByteArrayView all, QList<LeftOut> &leftOut)
{
    QList<ABPersonPtr> people;
    // Physical lines end in "\n", an "\r" before it dropped. Logical lines:
    // folded continuations (leading space or tab) are joined, and so are
    // quoted-printable soft breaks ("=" at the end of a line). A line that
    // needs neither, nearly every one, is read in place.
    qsizetype next = 0;
    auto physical = [&](QByteArrayView &line) {
        if (next > all.size())
            return false;
        qsizetype end = all.indexOf('\n', next);
        if (end < 0)
            end = all.size();
        line = all.sliced(next, end - next);
        if (line.endsWith('\r'))
            line.chop(1);
        next = end + 1;
        return true;
    };

    QList<Line> card;
    Line outside; // lines out of any card, or past a card's limit: only BEGIN and END matter
    bool inCard = false;
    int cardLinesLeftOut = 0;
    QByteArrayView text;
    while (physical(text)) {
        QByteArray joined;
        bool isJoined = false;
        const qsizetype colon = text.indexOf(':');
        const bool qp = colon > 0 && containsNoCase(text.first(colon), "QUOTED-PRINTABLE");
        for (;;) {
            if (next > all.size())
                break;
            // Whether the next line continues this one shows in its first
            // byte, or in this line's last: the next line is only read when
            // it is joined.
            const char first = next < all.size() ? all[next] : '\n';
            const bool folded = first == ' ' || first == '\t';
            const QByteArrayView current = isJoined ? QByteArrayView(joined) : text;
            if (!folded && !(qp && current.endsWith('=')))
                break;
            QByteArrayView following;
            physical(following); // moves past the line joined
            if (!isJoined)
                joined = text.toByteArray();
            if (folded) {
                joined += following.sliced(1);
            } else {
                joined.chop(1);
                joined += following;
            }
            isJoined = true;
        }

        const bool keep = inCard && card.size() < kMaxPropertiesPerCard;
        if (!keep)
            outside = Line();
        Line &line = keep ? card.emplaceBack() : outside;
        QByteArrayView logical = text;
        if (isJoined) {
            line.storage.append(joined);
            logical = line.storage.constLast();
        }
        if (!splitLine(logical, line)) {
            if (keep)
                card.removeLast();
            continue;
        }
        if (line.name == "BEGIN" && equalsLower(line.raw.trimmed(), "vcard")) {
            inCard = true;
            card.clear();
            cardLinesLeftOut = 0;
        } else if (line.name == "END" && equalsLower(line.raw.trimmed(), "vcard")) {
            if (keep)
                card.removeLast();
            if (inCard) {
                ABPersonPtr person = buildPerson(card);
                ABVCardReader::keepStoredForm(*person);
                if (cardLinesLeftOut > 0)
                    leftOut.append({ person, cardLinesLeftOut });
                people.append(std::move(person));
            }
            inCard = false;
        } else if (inCard && !keep) {
            ++cardLinesLeftOut;
            if (people.size() >= kMaxCards)
                break;
        }
    }
    return people;
}

// Below this size, data is read in one run.
constexpr qsizetype kBytesPerRun = 256 * 1024;

// Runs of lines each read alone gives the cards a reading of the whole
// gives, in order: a run after the first starts at a line "BEGIN:VCARD"
// right after a line "END:VCARD". There a reader of the whole holds nothing
// it read before: the end line is no continuation of its own (a folded line
// starts with a space or tab, and a soft break only carries a line into the
// next, which the begin line then is not), and a begin line starts a card
// afresh even inside one. About `runs` runs of similar size.
QList<QByteArrayView> cardRuns(QByteArrayView all, qsizetype runs)
{
    static constexpr QByteArrayView kCut = "END:VCARD\n";
    static constexpr QByteArrayView kCutCrLf = "END:VCARD\r\n";
    static constexpr QByteArrayView kBegin = "BEGIN:VCARD\r\n";
    static constexpr QByteArrayView kBeginLf = "BEGIN:VCARD\n";
    QList<QByteArrayView> out;
    qsizetype start = 0;
    for (qsizetype i = 1; i < runs; ++i) {
        qsizetype from = std::max(start, all.size() / runs * i);
        qsizetype cut = -1;
        while (cut < 0) {
            const qsizetype end = all.indexOf("\nEND:VCARD", from);
            if (end < 0)
                break;
            const QByteArrayView line = all.sliced(end + 1);
            const qsizetype after = line.startsWith(kCutCrLf) ? kCutCrLf.size()
                : line.startsWith(kCut)                       ? kCut.size()
                                                              : -1;
            if (after >= 0) {
                const QByteArrayView following = line.sliced(after);
                if (following.startsWith(kBegin) || following.startsWith(kBeginLf))
                    cut = end + 1 + after;
            }
            from = end + 1;
        }
        if (cut < 0)
            break;
        out << all.sliced(start, cut - start);
        start = cut;
    }
    out << all.sliced(start);
    return out;
}

} // namespace

QList<ABPersonPtr> parse(const QByteArray &data, qsizetype maxBytes, QList<LeftOut> *leftOut)
{
    QList<LeftOut> ignored;
    QList<LeftOut> &cut = leftOut ? *leftOut : ignored;
    if (data.size() > maxBytes) {
        log(QStringLiteral("vCard input of %1 bytes refused (limit %2)").arg(data.size()).arg(maxBytes));
        return {};
    }
    // Files of thousands of cards are read in runs side by side, one per
    // processor the program may use.
    const qsizetype runs = std::min<qsizetype>(QThread::idealThreadCount(), data.size() / kBytesPerRun);
    if (runs < 2)
        return readCards(data, cut);
    const QList<QByteArrayView> parts = cardRuns(data, runs);
    std::vector<QList<ABPersonPtr>> read(size_t(parts.size()));
    std::vector<QList<LeftOut>> cuts(size_t(parts.size()));
    std::vector<std::thread> readers;
    readers.reserve(size_t(parts.size()));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const auto readRun = [&read, &cuts, &parts, i] { read[size_t(i)] = readCards(parts.at(i), cuts[size_t(i)]); };
        try {
            readers.emplace_back(readRun);
        } catch (const std::system_error &) {
            readRun(); // no thread to be had: read here
        }
    }
    read[0] = readCards(parts.first(), cuts[0]);
    for (std::thread &reader : readers)
        reader.join();
    QList<ABPersonPtr> people = std::move(read[0]);
    cut += std::move(cuts[0]);
    for (size_t i = 1; i < read.size() && people.size() < kMaxCards; ++i) {
        people += std::move(read[i]);
        cut += std::move(cuts[i]);
    }
    if (people.size() > kMaxCards) {
        people.resize(kMaxCards);
        // Only the cards kept are reported.
        const QSet<const ABPerson *> kept = [&people] {
            QSet<const ABPerson *> set;
            for (const ABPersonPtr &person : std::as_const(people))
                set.insert(person.get());
            return set;
        }();
        cut.removeIf([&kept](const LeftOut &entry) { return !kept.contains(entry.person.get()); });
    }
    return people;
}

QByteArray write(const ABPerson &person, bool includeNote)
{
    Writer w;
    w.out += "BEGIN:VCARD\r\nVERSION:3.0\r\n";
    auto text = [&](const QString &property) { return person.valueForProperty(property).toString(); };
    QStringList n;
    for (const QString *p : {&kABLastNameProperty, &kABFirstNameProperty, &kABMiddleNameProperty,
                             &kABTitleProperty, &kABSuffixProperty})
        n.append(escape(text(*p)));
    w.line("N", n.join(QLatin1Char(';')));
    const bool company = person.valueForProperty(kABPersonFlags).toInt() & kABShowAsCompany;
    QStringList fullName;
    for (const QString *p : {&kABTitleProperty, &kABFirstNameProperty, &kABMiddleNameProperty,
                             &kABLastNameProperty, &kABSuffixProperty})
        if (!text(*p).isEmpty())
            fullName.append(text(*p));
    const QString fn = company || fullName.isEmpty() ? text(kABOrganizationProperty) : fullName.join(QLatin1Char(' '));
    w.line("FN", escape(fn));
    const struct {
        const QString &property;
        const char *name;
    } simple[] = {
        {kABNicknameProperty, "NICKNAME"},
        {kABMaidenNameProperty, "X-MAIDENNAME"},
        {kABFirstNamePhoneticProperty, "X-PHONETIC-FIRST-NAME"},
        {kABLastNamePhoneticProperty, "X-PHONETIC-LAST-NAME"},
        {kABMiddleNamePhoneticProperty, "X-PHONETIC-MIDDLE-NAME"},
        {kABJobTitleProperty, "TITLE"},
    };
    for (const auto &s : simple)
        if (!text(s.property).isEmpty())
            w.line(s.name, escape(text(s.property)));
    if (!text(kABOrganizationProperty).isEmpty() || !text(kABDepartmentProperty).isEmpty())
        w.line("ORG", escape(text(kABOrganizationProperty))
                          + (text(kABDepartmentProperty).isEmpty() ? QString()
                                                                   : QLatin1Char(';') + escape(text(kABDepartmentProperty))));
    w.multi(person, kABEmailProperty, "EMAIL", "INTERNET");
    w.multi(person, kABPhoneProperty, "TEL");
    w.multi(person, kABAddressProperty, "ADR");
    w.multi(person, kABURLsProperty, "URL");
    w.multi(person, kABOtherDatesProperty, "X-ABDATE");
    w.multi(person, kABRelatedNamesProperty, "X-ABRELATEDNAMES");
    w.multi(person, kABAIMInstantProperty, "X-AIM");
    w.multi(person, kABJabberInstantProperty, "X-JABBER");
    w.multi(person, kABMSNInstantProperty, "X-MSN");
    w.multi(person, kABYahooInstantProperty, "X-YAHOO");
    w.multi(person, kABICQInstantProperty, "X-ICQ");
    const QVariant birthday = person.valueForProperty(kABBirthdayProperty);
    if (birthday.isValid()) {
        const QDate d = birthday.typeId() == QMetaType::QDate ? birthday.toDate() : birthday.toDateTime().toUTC().date();
        w.line("BDAY", d.toString(Qt::ISODate));
    } else if (const QString words = text(kABBirthdayTextProperty); !words.isEmpty()) {
        w.line("BDAY;VALUE=text", escape(words));
    }
    if (const QStringList categories = person.valueForProperty(kABCategoriesProperty).toStringList();
        !categories.isEmpty()) {
        QStringList escaped;
        for (const QString &category : categories)
            escaped << escape(category);
        w.line("CATEGORIES", escaped.join(QLatin1Char(',')));
    }
    if (includeNote && !text(kABNoteProperty).isEmpty())
        w.line("NOTE", escape(text(kABNoteProperty)));
    if (company)
        w.line("X-ABShowAs", QStringLiteral("COMPANY"));

    // Every other property in our own form, so that our round trip is exact.
    static const QStringList mapped{
        kABFirstNameProperty, kABLastNameProperty, kABMiddleNameProperty, kABTitleProperty, kABSuffixProperty,
        kABNicknameProperty, kABMaidenNameProperty, kABFirstNamePhoneticProperty, kABLastNamePhoneticProperty,
        kABMiddleNamePhoneticProperty, kABJobTitleProperty, kABOrganizationProperty, kABDepartmentProperty,
        kABEmailProperty, kABPhoneProperty, kABAddressProperty, kABURLsProperty, kABOtherDatesProperty,
        kABRelatedNamesProperty, kABAIMInstantProperty, kABJabberInstantProperty, kABMSNInstantProperty,
        kABYahooInstantProperty, kABICQInstantProperty, kABBirthdayProperty, kABCategoriesProperty,
        kABNoteProperty,
        kABCreationDateProperty, kABModificationDateProperty};
    const QVariantMap all = person.ABRecord::properties();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (mapped.contains(it.key()) || !safeParameterValue(it.key()))
            continue;
        // Words for a birthday went out as BDAY unless a date did.
        if (it.key() == kABBirthdayTextProperty && !birthday.isValid())
            continue;
        const QByteArray head = kGenericProperty.toLatin1() + ";X-NAME=" + it.key().toUtf8();
        if (it.value().typeId() == QMetaType::QString)
            w.line(head, escape(it.value().toString()));
        else
            w.line(head + ";ENCODING=b", QString::fromLatin1(ABValueCodec::encode(it.value()).toCbor().toBase64()));
    }
    const QByteArray picture = person.imageData();
    if (!picture.isEmpty())
        w.line("PHOTO;ENCODING=b;TYPE=" + pictureType(picture), QString::fromLatin1(picture.toBase64()));
    w.line("X-ABUID", person.uniqueId());
    w.out += "END:VCARD\r\n";
    return w.out;
}

} // namespace platform::ABVCard
