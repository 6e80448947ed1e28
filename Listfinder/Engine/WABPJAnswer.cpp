#include "WABPJAnswer.h"

#include "WABKCountryCodes.h"
#include "WCKGlobals.h"
#include "WCKRemotePerson.h"
#include "WFKStringAdditions.h"
#include "WFKXMLEntities.h"

#include "platform/addressbook/ABMultiValue.h"

#include <QVariantMap>

namespace WABPJAnswer {

namespace {

const QString kRecordSeparator = QStringLiteral("<anyType xsi:type=\"ResultItem\">");

// The value of "<tag>*</tag>", or a null string when the element is missing.
QString element(const QString &text, const char *tag)
{
    const QString name = QLatin1String(tag);
    return WFKStringAdditions::findRegexFirstString(text, QLatin1Char('<') + name + QStringLiteral(">*</") + name
                                                              + QLatin1Char('>'));
}

QString decoded(const QString &value)
{
    return value.isNull() ? value : WFKXMLEntities::stringByDecodingXMLEntities(value);
}

QVariant oneValue(const QVariant &value, const QString &label)
{
    platform::ABMutableMultiValue list;
    list.addValue(value, label);
    return list.toVariant();
}

QVariantMap address(const QString &record, const RecordContext &context)
{
    QVariantMap address;
    if (!context.countryCode.isEmpty()) {
        address.insert(kWCKAddressCountryCodeKey, context.countryCode);
        const QString name = countryName(context.countryCode);
        if (!name.isEmpty())
            address.insert(kWCKAddressCountryKey, name);
    }
    const bool white = context.kind == Kind::White;
    QString street = element(record, "address");
    if (street.isNull()) {
        QStringList lines;
        for (const char *tag : {"address1", "address2", "address3"}) {
            const QString line = element(record, tag);
            if (!line.isNull())
                lines.append(line);
        }
        street = lines.join(QLatin1Char(' '));
        if (white)
            street = lastPart(street);
    } else {
        street = lastPart(street);
    }
    address.insert(kWCKAddressStreetKey, street);
    const QString city = element(record, "city");
    if (!city.isNull())
        address.insert(kWCKAddressCityKey, lastPart(city));
    const QString state = element(record, "state");
    if (!state.isNull())
        address.insert(kWCKAddressStateKey, state);
    QString zip = element(record, "zipcode");
    if (zip.isNull())
        zip = WFKStringAdditions::findRegexFirstString(record, QStringLiteral("postcode=\"*\""));
    if (!zip.isNull())
        address.insert(kWCKAddressZIPKey, zip);
    return address;
}

WCKPersonPtr record(const QString &text, const RecordContext &context)
{
    const bool white = context.kind == Kind::White;
    QVariantMap values;
    QString last = decoded(element(text, "last"));
    if (white) {
        const QString full = decoded(element(text, "fullname"));
        if (!full.isNull())
            last = full;
    }
    if (!last.isNull())
        values.insert(kWCKLastNameProperty, last);
    const QString first = decoded(element(text, "first"));
    if (!first.isNull())
        values.insert(kWCKFirstNameProperty, first);
    QString organization = element(text, "businessname");
    if (!organization.isNull())
        values.insert(kWCKOrganizationProperty, decoded(white ? organization : lastPart(organization)));
    values.insert(kWCKPersonFlags, white ? platform::kABShowAsPerson : platform::kABShowAsCompany);

    const QString homeOrWork = white ? kWCKHomeLabel : kWCKWorkLabel;
    values.insert(kWCKAddressProperty, oneValue(address(text, context), homeOrWork));

    // The white pages keep only values that hold something; the yellow
    // pages keep every element present, empty or not.
    const auto keep = [white](const QString &value) { return !value.isNull() && (!white || !value.isEmpty()); };
    QString phone = element(text, "phone");
    if (!phone.isNull())
        phone = lastPart(phone);
    if (keep(phone))
        values.insert(kWCKPhoneProperty, oneValue(phone, homeOrWork));
    const QString email = element(text, "email");
    if (keep(email))
        values.insert(kWCKEmailProperty, oneValue(email, kWCKWorkLabel));
    const QString url = element(text, "url");
    if (keep(url))
        values.insert(kWCKURLsProperty, oneValue(url, kWCKWorkLabel));
    return WCKRemotePerson::personFromDictionary(values);
}

} // namespace

qint64 integerValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const int digit = text.at(i).unicode() - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

bool boolValue(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QChar c = trimmed.at(0);
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') || c == QLatin1Char('t')
        || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}

QString lastPart(const QString &value)
{
    const qsizetype at = value.lastIndexOf(QLatin1Char('>'));
    return at < 0 ? value : value.mid(at + 1);
}

Head readHead(const QString &answer)
{
    Head head;
    const QString total = element(answer, "total");
    if (!total.isNull())
        head.total = integerValue(total);
    head.count = integerValue(element(answer, "count"));
    head.restricted = boolValue(element(answer, "restricted"));
    if (head.restricted)
        head.moreResultsUrl = element(answer, "rurl");
    return head;
}

QList<WCKPersonPtr> records(const QString &answer, const RecordContext &context, int maxRecords)
{
    QList<WCKPersonPtr> made;
    const QStringList parts = answer.split(kRecordSeparator);
    for (qsizetype i = 1; i < parts.size() && made.size() < maxRecords; ++i) {
        if (WCKPersonPtr person = record(parts.at(i), context))
            made.append(person);
    }
    return made;
}

QString countryName(const QString &code)
{
    return WABKCountryCodes::titleForCode(code);
}

} // namespace WABPJAnswer
