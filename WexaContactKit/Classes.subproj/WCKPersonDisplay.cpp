// Display names, flat text, addresses and phone numbers of the contact record.

#include "WCKAddressPrinting.h"
#include "WCKGlobals.h"
#include "WCKPerson.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/LocalizedString.h"

#include <QDateTime>

#include <atomic>

using namespace platform;

namespace {

std::atomic<bool> g_firstAndLast{false};

QString noName() { return WCKLocalizedString(QStringLiteral("No Name")); }
QString noOrganizationName() { return WCKLocalizedString(QStringLiteral("No Organization Name")); }

// The parts that are not empty, a space between two. Made in one string:
// the contacts list reads a name per person when it sorts.
QString joinPresent(std::initializer_list<QStringView> parts)
{
    qsizetype length = 0;
    for (const QStringView p : parts)
        length += p.size() + 1;
    QString joined;
    joined.reserve(length);
    for (const QStringView p : parts) {
        if (p.isEmpty())
            continue;
        if (!joined.isEmpty())
            joined += QLatin1Char(' ');
        joined += p;
    }
    return joined;
}

QString fullName(const QString &first, const QString &middle, const QString &last, bool firstFirst)
{
    QString name;
    if (firstFirst)
        name = joinPresent({first, middle, last});
    else if (!last.isEmpty() && !first.isEmpty())
        name = joinPresent({last, first, middle});
    else
        name = joinPresent({first, middle, last}); // "F M", "M L" and single names read the same both ways
    if (!firstFirst && first.isEmpty() && !middle.isEmpty() && !last.isEmpty())
        name = joinPresent({last, middle});
    return name.isEmpty() ? noName() : name;
}

void appendFlat(QString &out, const QVariant &value)
{
    if (!value.isValid())
        return;
    if (auto mv = ABMultiValue::fromVariant(value)) {
        out += QLatin1Char('\n');
        appendFlat(out, QVariant(mv->values()));
        return;
    }
    switch (value.metaType().id()) {
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        for (const QVariant &v : value.toList()) {
            out += QLatin1Char('\n');
            appendFlat(out, v);
        }
        return;
    case QMetaType::QVariantMap:
        for (const QVariant &v : value.toMap()) {
            out += QLatin1Char('\n');
            appendFlat(out, v);
        }
        return;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return;
    default:
        out += value.toString();
    }
}

} // namespace

QString WCKLocalizedString(const QString &key) { return localizedString(key, kWCKStringsTable); }

bool WCKPerson::isCompany() const
{
    return (valueForProperty(kABPersonFlags).toLongLong() & kABShowAsMask) == kABShowAsCompany;
}

QString WCKPerson::displayName() const { return isCompany() ? displayOrganizationName() : displayFullName(); }

QString WCKPerson::displayFullName() const
{
    return isFirstAndLast() ? displayFullNameStartingWithFirstName() : displayFullNameStartingWithName();
}

QString WCKPerson::displayFullNameStartingWithFirstName() const
{
    return fullName(valueForProperty(kABFirstNameProperty).toString(), valueForProperty(kABMiddleNameProperty).toString(),
                    valueForProperty(kABLastNameProperty).toString(), true);
}

QString WCKPerson::displayFullNameStartingWithName() const
{
    return fullName(valueForProperty(kABFirstNameProperty).toString(), valueForProperty(kABMiddleNameProperty).toString(),
                    valueForProperty(kABLastNameProperty).toString(), false);
}

QString WCKPerson::displayPhoneticFullName() const
{
    return fullName(valueForProperty(kABFirstNamePhoneticProperty).toString(),
                    valueForProperty(kABMiddleNamePhoneticProperty).toString(),
                    valueForProperty(kABLastNamePhoneticProperty).toString(), true);
}

QString WCKPerson::displayOrganizationName() const
{
    const QString organization = valueForProperty(kABOrganizationProperty).toString();
    return organization.isEmpty() ? noOrganizationName() : organization;
}

QString WCKPerson::displayOrganizationAndUnitName() const
{
    const QString division = valueForProperty(kWCKDivisionProperty).toString();
    return division.isEmpty() ? displayOrganizationName()
                              : QStringLiteral("%1 - %2").arg(displayOrganizationName(), division);
}

QString WCKPerson::joinNames(const QString &first, const QString &firstPlaceholder, const QString &second,
                             const QString &secondPlaceholder, const QString &whenEmpty)
{
    QString text = first != firstPlaceholder ? first : QString();
    if (second != secondPlaceholder)
        text += (text.isEmpty() ? QString() : QStringLiteral(" - ")) + second;
    return text.isEmpty() ? whenEmpty : text;
}

QString WCKPerson::displayFullNameWithOrgName() const
{
    return joinNames(displayFullName(), noName(), displayOrganizationName(), noOrganizationName(), noName());
}

QString WCKPerson::displayOrgNameWithFullName() const
{
    return joinNames(displayOrganizationName(), noOrganizationName(), displayFullName(), noName(),
                     noOrganizationName());
}

QString WCKPerson::flatStringRepresentation() const
{
    QString text = displayName() + QLatin1Char('\n');
    appendFlat(text, dictionaryRepresentation());
    return text;
}

void WCKPerson::fullNameWithFirstAndLast(bool firstAndLast) { g_firstAndLast = firstAndLast; }
bool WCKPerson::isFirstAndLast() { return g_firstAndLast; }

QString WCKPerson::prettyPrintPhoneNumber(const QString &number)
{
    return WCKAddressPrinting::prettyPrintPhoneNumber(number);
}

QString WCKPerson::prettyPrintFormattedAddress(const QVariantMap &address)
{
    return WCKAddressPrinting::formattedAddress(address, QStringLiteral("Street\r\nCity State ZIP\r\nCountry"));
}

QString WCKPerson::prettyPrintAddress(const QVariantMap &address)
{
    return WCKAddressPrinting::oneLine(prettyPrintFormattedAddress(address));
}

QString WCKPerson::prettyPrintHtmlAddress(const QVariantMap &address)
{
    return WCKAddressPrinting::htmlLines(prettyPrintFormattedAddress(address));
}

QVariantMap WCKPerson::addressRepresentationDictionary() { return WCKAddressPrinting::addressFormats(); }
QVariantMap WCKPerson::formatToCountryCodeDictionary() { return WCKAddressPrinting::formatToCountryCodes(); }
