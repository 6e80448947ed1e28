#include "platform/addressbook/ABVCard.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABValueCodec.h"
#include "platform/foundation/Log.h"

#include <QCborValue>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace platform::ABVCard {

namespace {

const QString kGenericProperty = QStringLiteral("X-PELMORA-PROPERTY");

struct Line
{
    QByteArray group;
    QByteArray name;                      // upper case
    QMultiHash<QByteArray, QString> params; // upper-case names
    QStringList types;                    // lower case, TYPE values and bare parameters
    QByteArray raw;                       // value as found
};

// --- reading ---------------------------------------------------------------

// Whether text holds word (upper case), whatever the case of text.
bool containsNoCase(QByteArrayView text, QByteArrayView word)
{
    for (qsizetype i = 0; i + word.size() <= text.size(); ++i) {
        qsizetype j = 0;
        while (j < word.size() && std::toupper(uchar(text[i + j])) == word[j])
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

// Splits "group.NAME;p1=a,b;P2="x;y":value" into its parts; false when the line has no ':'.
bool splitLine(const QByteArray &logical, Line &line)
{
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < logical.size(); ++i) {
        const char c = logical.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon <= 0)
        return false;
    const QByteArrayView head = QByteArrayView(logical).first(colon);
    line.raw = logical.mid(colon + 1);
    QList<QByteArray> parts;
    quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == ';' && !quoted) {
            parts.append(head.sliced(start, i - start).toByteArray());
            start = i + 1;
        }
    }
    parts.append(head.sliced(start).toByteArray());
    QByteArray name = parts.takeFirst().trimmed();
    const qsizetype dot = name.lastIndexOf('.');
    if (dot >= 0) {
        line.group = name.left(dot).toLower();
        name = name.mid(dot + 1);
    }
    line.name = name.toUpper();
    for (const QByteArray &p : std::as_const(parts)) {
        const qsizetype eq = p.indexOf('=');
        if (eq < 0) {
            // vCard 2.1 bare parameter: a type, or an encoding name.
            const QByteArray bare = p.trimmed().toUpper();
            if (bare == "QUOTED-PRINTABLE" || bare == "BASE64" || bare == "B")
                line.params.insert("ENCODING", QString::fromLatin1(bare));
            else if (!bare.isEmpty())
                line.types.append(QString::fromLatin1(bare).toLower());
            continue;
        }
        const QByteArray key = p.left(eq).trimmed().toUpper();
        // Values are comma lists; quotes only protect ';' ':' ','.
        QString value = QString::fromUtf8(p.mid(eq + 1).trimmed());
        QStringList values;
        if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')) && value.size() >= 2)
            values << value.mid(1, value.size() - 2);
        else
            values = value.split(QLatin1Char(','));
        for (QString &v : values) {
            v.remove(QLatin1Char('"'));
            if (key == "TYPE")
                line.types.append(v.toLower());
            else
                line.params.insert(key, v);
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
    QByteArray bytes = line.raw;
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
    if (!in.contains(QLatin1Char('\\')))
        return in.split(separator);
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

QString labelFor(const Line &line, const QHash<QByteArray, QString> &groupLabels)
{
    if (!line.group.isEmpty()) {
        const QString label = groupLabels.value(line.group);
        if (!label.isEmpty())
            return label;
    }
    const QStringList &t = line.types;
    auto has = [&](const char *type) { return t.contains(QLatin1String(type)); };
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
    return line.types.contains(QLatin1String("pref")) || line.params.contains("PREF");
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
    QByteArray raw = line.raw;
    raw.replace(' ', QByteArray()).replace('\t', QByteArray());
    if (encoding == QLatin1String("B") || encoding == QLatin1String("BASE64")) {
        if (raw.size() / 4 * 3 > kMaxPictureBytes)
            return QByteArray();
        return QByteArray::fromBase64(raw);
    }
    // "data:image/jpeg;base64,...": inline only; other URIs are never fetched.
    if (raw.startsWith("data:")) {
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
    QHash<QByteArray, QString> groupLabels, groupCountries;
    QString uid;
    for (const Line &l : lines) {
        if (l.group.isEmpty())
            continue;
        if (l.name == "X-ABLABEL")
            groupLabels.insert(l.group, unescape(decodeText(l)));
        else if (l.name == "X-ABADR")
            groupCountries.insert(l.group, unescape(decodeText(l)).trimmed().toLower());
    }
    for (const Line &l : lines)
        if (l.name == "X-ABUID" && personIdPattern().match(decodeText(l).trimmed()).hasMatch())
            uid = decodeText(l).trimmed();

    ABPersonPtr person = ABPerson::createWithUniqueId(uid);
    QHash<QString, MultiBuilder> multis;
    QList<const Line *> generic;
    bool hasName = false;
    QString formatted;
    auto setText = [&](const QString &property, const QString &text) {
        if (!text.isEmpty())
            person->setValueForProperty(text, property);
    };
    static const QHash<QByteArray, QString> simple{
        {"NICKNAME", kABNicknameProperty},     {"TITLE", kABJobTitleProperty},
        {"NOTE", kABNoteProperty},             {"X-MAIDENNAME", kABMaidenNameProperty},
        {"X-PHONETIC-FIRST-NAME", kABFirstNamePhoneticProperty},
        {"X-PHONETIC-LAST-NAME", kABLastNamePhoneticProperty},
        {"X-PHONETIC-MIDDLE-NAME", kABMiddleNamePhoneticProperty},
    };
    static const QHash<QByteArray, QString> instant{
        {"X-AIM", kABAIMInstantProperty},     {"X-JABBER", kABJabberInstantProperty},
        {"X-MSN", kABMSNInstantProperty},     {"X-YAHOO", kABYahooInstantProperty},
        {"X-ICQ", kABICQInstantProperty},     {"TEL", kABPhoneProperty},
        {"EMAIL", kABEmailProperty},          {"URL", kABURLsProperty},
        {"X-ABRELATEDNAMES", kABRelatedNamesProperty},
    };
    for (const Line &l : lines) {
        if (l.name == "N") {
            const QStringList n = splitStructured(decodeText(l));
            const QString *targets[] = {&kABLastNameProperty, &kABFirstNameProperty, &kABMiddleNameProperty,
                                        &kABTitleProperty, &kABSuffixProperty};
            for (int i = 0; i < 5 && i < n.size(); ++i) {
                setText(*targets[i], n.at(i));
                hasName = hasName || !n.at(i).isEmpty();
            }
        } else if (l.name == "FN") {
            formatted = unescape(decodeText(l));
        } else if (l.name == "ORG") {
            const QStringList org = splitStructured(decodeText(l));
            setText(kABOrganizationProperty, org.value(0));
            setText(kABDepartmentProperty, org.mid(1).join(QLatin1Char(';')));
        } else if (simple.contains(l.name)) {
            setText(simple.value(l.name), unescape(decodeText(l)));
        } else if (l.name == "BDAY") {
            const QDate d = parseDate(decodeText(l));
            if (d.isValid())
                person->setValueForProperty(d, kABBirthdayProperty);
        } else if (l.name == "X-ABDATE") {
            const QDate d = parseDate(decodeText(l));
            if (d.isValid())
                multis[kABOtherDatesProperty].add(d, labelFor(l, groupLabels), isPreferred(l));
        } else if (instant.contains(l.name)) {
            const QString v = unescape(decodeText(l)).trimmed();
            if (!v.isEmpty())
                multis[instant.value(l.name)].add(v, labelFor(l, groupLabels), isPreferred(l));
        } else if (l.name == "ADR") {
            const QStringList a = splitStructured(decodeText(l));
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
                multis[kABAddressProperty].add(address, labelFor(l, groupLabels), isPreferred(l));
        } else if (l.name == "PHOTO") {
            const QByteArray picture = pictureBytes(l);
            if (!picture.isEmpty())
                person->setImageData(picture);
        } else if (l.name == "X-ABSHOWAS") {
            if (decodeText(l).trimmed().compare(QLatin1String("COMPANY"), Qt::CaseInsensitive) == 0)
                person->setValueForProperty(kABShowAsCompany, kABPersonFlags);
        } else if (l.name == kGenericProperty.toLatin1()) {
            generic.append(&l);
        }
    }
    for (auto it = multis.cbegin(); it != multis.cend(); ++it)
        person->setValueForProperty(it.value().value.toVariant(), it.key());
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
            const QCborValue cbor = QCborValue::fromCbor(QByteArray::fromBase64(l->raw), &cborError);
            if (cborError.error != QCborError::NoError)
                continue;
            if (const auto value = ABValueCodec::decode(cbor))
                person->setValueForProperty(*value, name);
        } else {
            person->setValueForProperty(unescape(decodeText(*l)), name);
        }
    }
    if (!hasName && !formatted.isEmpty() && !person->valueForProperty(kABOrganizationProperty).isValid())
        person->setValueForProperty(formatted, kABFirstNameProperty);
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

QList<ABPersonPtr> parse(const QByteArray &data, qsizetype maxBytes)
{
    QList<ABPersonPtr> people;
    if (data.size() > maxBytes) {
        log(QStringLiteral("vCard input of %1 bytes refused (limit %2)").arg(data.size()).arg(maxBytes));
        return people;
    }
    QList<QByteArray> raw = data.split('\n');
    for (QByteArray &l : raw)
        if (l.endsWith('\r'))
            l.chop(1);

    // Logical lines: folded continuations (leading space or tab) are joined,
    // and so are quoted-printable soft breaks ("=" at the end of a line).
    QList<QByteArray> logical;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        QByteArray current = raw.at(i);
        const qsizetype colon = current.indexOf(':');
        const bool qp = colon > 0 && containsNoCase(QByteArrayView(current).first(colon), "QUOTED-PRINTABLE");
        while (i + 1 < raw.size()) {
            const QByteArray &next = raw.at(i + 1);
            if (!next.isEmpty() && (next.at(0) == ' ' || next.at(0) == '\t')) {
                current += next.mid(1);
                ++i;
            } else if (qp && current.endsWith('=')) {
                current.chop(1);
                current += next;
                ++i;
            } else {
                break;
            }
        }
        logical.append(current);
    }

    QList<Line> card;
    bool inCard = false;
    for (const QByteArray &text : std::as_const(logical)) {
        Line line;
        if (!splitLine(text, line))
            continue;
        if (line.name == "BEGIN" && line.raw.trimmed().toUpper() == "VCARD") {
            inCard = true;
            card.clear();
        } else if (line.name == "END" && line.raw.trimmed().toUpper() == "VCARD") {
            if (inCard)
                people.append(buildPerson(card));
            inCard = false;
            if (people.size() >= kMaxCards)
                break;
        } else if (inCard && card.size() < kMaxPropertiesPerCard) {
            card.append(line);
        }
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
        kABYahooInstantProperty, kABICQInstantProperty, kABBirthdayProperty, kABNoteProperty,
        kABCreationDateProperty, kABModificationDateProperty};
    const QVariantMap all = person.ABRecord::properties();
    for (auto it = all.cbegin(); it != all.cend(); ++it) {
        if (mapped.contains(it.key()) || !safeParameterValue(it.key()))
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
