#include "WABCsvContactMapping.h"

#include "WFKCalendarFormat.h"

#include "WCKGlobals.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/LocalizedString.h"

using namespace platform;

namespace WABCsvContactMapping {

namespace {

QString abString(const char *key)
{
    return localizedString(QString::fromLatin1(key), QStringLiteral("ABStrings"));
}

QList<MenuItem> buildMenu()
{
    const MenuItem separator{Kind::Separator, {}, Labels::None};
    QList<MenuItem> menu{{Kind::None, {}, Labels::None}, separator};
    for (const QString &p : {kABFirstNameProperty, kABMiddleNameProperty, kABLastNameProperty, kABTitleProperty,
                             kABSuffixProperty, kABNicknameProperty, kABMaidenNameProperty,
                             kABFirstNamePhoneticProperty, kABMiddleNamePhoneticProperty,
                             kABLastNamePhoneticProperty})
        menu.append({Kind::String, p, Labels::None});
    menu.append(separator);
    menu.append({Kind::Birthday, kABBirthdayProperty, Labels::DateFormats});
    menu.append({Kind::OtherDate, kABOtherDatesProperty, Labels::DateFormats});
    menu.append(separator);
    for (const QString &p : {kABOrganizationProperty, kABDepartmentProperty, kWCKUnitTwoProperty,
                             kWCKUnitThreeProperty, kWCKIdceeProperty, kABJobTitleProperty})
        menu.append({Kind::String, p, Labels::None});
    menu.append(separator);
    menu.append({Kind::Labelled, kABPhoneProperty, Labels::Phone});
    menu.append(separator);
    menu.append({Kind::Labelled, kABEmailProperty, Labels::HomeWorkOther});
    menu.append(separator);
    for (const QString &k : {kABAddressStreetKey, kABAddressZIPKey, kABAddressCityKey, kABAddressStateKey,
                             kABAddressCountryKey})
        menu.append({Kind::AddressPart, k, Labels::HomeWorkOther});
    menu.append(separator);
    for (const QString &p : {kABAIMInstantProperty, kABICQInstantProperty, kABMSNInstantProperty,
                             kABYahooInstantProperty, kABJabberInstantProperty, kWCKIMSkypeProperty})
        menu.append({Kind::Labelled, p, Labels::HomeWorkOther});
    menu.append(separator);
    menu.append({Kind::Labelled, kABURLsProperty, Labels::HomeWorkOther});
    menu.append(separator);
    menu.append({Kind::Labelled, kABRelatedNamesProperty, Labels::Related});
    menu.append(separator);
    menu.append({Kind::String, kABNoteProperty, Labels::None});
    menu.append(separator);
    menu.append({Kind::CustomField, kWCKCustomFieldProperty, Labels::CustomFields});
    return menu;
}

} // namespace

const QList<MenuItem> &propertyMenu()
{
    static const QList<MenuItem> menu = buildMenu();
    return menu;
}

MenuItem itemAt(int position)
{
    const QList<MenuItem> &menu = propertyMenu();
    return position >= 0 && position < menu.size() ? menu.at(position) : MenuItem{};
}

QStringList labelsFor(Labels labels)
{
    switch (labels) {
    case Labels::Phone:
        return {kABHomeLabel, kABPhoneMobileLabel, kABPhoneMainLabel, kABPhoneHomeFAXLabel, kABPhonePagerLabel,
                kABWorkLabel, kWCKPhoneMobileWorkLabel, kWCKPhoneMainWorkLabel, kABPhoneWorkFAXLabel,
                kWCKPhonePagerWorkLabel};
    case Labels::HomeWorkOther:
        return {kABHomeLabel, kABWorkLabel, kABOtherLabel};
    case Labels::Related:
        return {kABFatherLabel, kABMotherLabel, kABSpouseLabel, kABBrotherLabel, kABSisterLabel, kABFriendLabel,
                kABChildLabel, kABManagerLabel, kABAssistantLabel, kABPartnerLabel};
    default:
        return {};
    }
}

const QList<DateFormat> &dateFormats()
{
    static const QList<DateFormat> formats{
        {QStringLiteral("Default"), QStringLiteral("%m/%d/%y")},
        {QStringLiteral("MM/DD/YY"), QStringLiteral("%m/%d/%y")},
        {QStringLiteral("DD/MM/YY"), QStringLiteral("%d/%m/%y")},
        {QStringLiteral("MM-DD-YY"), QStringLiteral("%m-%d-%y")},
        {QStringLiteral("DD-MM-YY"), QStringLiteral("%d-%m-%y")},
        {QStringLiteral("MM DD YY"), QStringLiteral("%m %d %y")},
        {QStringLiteral("DD MM YY"), QStringLiteral("%d %m %y")},
        {QStringLiteral("MM/DD/YYYY"), QStringLiteral("%m/%d/%Y")},
        {QStringLiteral("DD/MM/YYYY"), QStringLiteral("%d/%m/%Y")},
        {QStringLiteral("MM-DD-YYYY"), QStringLiteral("%m-%d-%Y")},
        {QStringLiteral("DD-MM-YYYY"), QStringLiteral("%d-%m-%Y")},
        {QStringLiteral("MM DD YYYY"), QStringLiteral("%m %d %Y")},
        {QStringLiteral("DD MM YYYY"), QStringLiteral("%d %m %Y")},
        {QStringLiteral("YYYYMMDD"), QStringLiteral("%Y%m%d")},
    };
    return formats;
}

QString noLabelText()
{
    return abString("No label/format");
}

QString chooseCustomFieldText()
{
    return abString("Select or create a custom field");
}

QString textForChosenItem(int position, const QString &current)
{
    const MenuItem item = itemAt(position);
    switch (item.kind) {
    case Kind::Birthday:
    case Kind::OtherDate:
        // A column that already holds a date format keeps it.
        for (const DateFormat &format : dateFormats())
            if (format.format == current)
                return current;
        return defaultDateFormat;
    case Kind::Labelled:
    case Kind::AddressPart:
        return item.labels == Labels::Related ? kABFatherLabel : kABHomeLabel;
    case Kind::CustomField:
        return chooseCustomFieldText();
    default:
        return noLabelText();
    }
}

std::optional<QDate> parseDate(const QString &text, const QString &format, const QDate &today)
{
    // The day alone: it is read as written, without placing it in a zone.
    if (const auto read = WFKCalendarFormat::parseWallClock(text, format, today))
        return read->date;
    return std::nullopt;
}

QVariantMap contactDictionary(const QStringList &fields, const QList<Column> &columns, const QString &countryCode,
                              const QDate &today)
{
    QVariantMap contact;
    auto multiValue = [&contact](const QString &property) {
        const auto existing = ABMultiValue::fromVariant(contact.value(property));
        return existing ? ABMutableMultiValue(*existing) : ABMutableMultiValue();
    };
    for (int column = 0; column < columns.size() && column < fields.size(); ++column) {
        const QString &field = fields.at(column);
        const MenuItem item = itemAt(columns.at(column).position);
        const QString &text = columns.at(column).text;
        if (field.isEmpty() || item.property.isEmpty())
            continue;
        switch (item.kind) {
        case Kind::Labelled: {
            ABMutableMultiValue values = multiValue(item.property);
            values.addValue(field, text);
            contact.insert(item.property, values.toVariant());
            break;
        }
        case Kind::CustomField: {
            // Values need a field name: a column whose name was never chosen
            // gives nothing.
            if (text.isEmpty() || text == chooseCustomFieldText())
                break;
            ABMutableMultiValue values = multiValue(item.property);
            values.addValue(field, text);
            contact.insert(item.property, values.toVariant());
            break;
        }
        case Kind::AddressPart: {
            ABMutableMultiValue addresses = multiValue(kABAddressProperty);
            int index = -1;
            for (int a = 0; a < addresses.count(); ++a) {
                if (addresses.labelAtIndex(a) == text) {
                    index = a;
                    break;
                }
            }
            // A new address only when the part has no address to go in.
            const auto fresh = [&] { return QVariantMap{{kABAddressCountryCodeKey, countryCode}, {item.property, field}}; };
            if (index < 0) {
                addresses.addValue(fresh(), text);
            } else {
                QVariantMap address = addresses.valueAtIndex(index).toMap();
                if (address.contains(item.property)) {
                    addresses.addValue(fresh(), text);
                } else {
                    address.insert(item.property, field);
                    addresses.replaceValueAtIndex(index, address);
                }
            }
            contact.insert(kABAddressProperty, addresses.toVariant());
            break;
        }
        case Kind::Birthday:
            if (const auto date = parseDate(field, text, today))
                contact.insert(item.property, *date);
            break;
        case Kind::OtherDate:
            if (const auto date = parseDate(field, text, today)) {
                ABMutableMultiValue dates;
                dates.addValue(*date, kABAnniversaryLabel);
                contact.insert(item.property, dates.toVariant());
            }
            break;
        case Kind::String:
            contact.insert(item.property, field);
            break;
        default:
            break;
        }
    }
    return contact;
}

} // namespace WABCsvContactMapping
