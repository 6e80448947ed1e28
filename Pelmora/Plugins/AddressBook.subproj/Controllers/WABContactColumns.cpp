#include "WABContactColumns.h"

#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WABTypeSelect.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "Pelmora/Controllers/WABStringTables.h"
#include "platform/foundation/Collation.h"

#include <QCollator>
#include <QDateTime>
#include <QSet>

#include <algorithm>

using namespace platform;

namespace WABContactColumns {

namespace {

QVariant primaryValue(const WCKPerson &person, const QString &property)
{
    const auto values = ABMultiValue::fromVariant(person.valueForProperty(property));
    if (!values || values->isEmpty())
        return {};
    const int index = std::max(0, values->indexForIdentifier(values->primaryIdentifier()));
    return values->valueAtIndex(index);
}

} // namespace

const QList<Column> &fixedColumns()
{
    static const QList<Column> columns = [] {
        const auto localized = [](const QString &property) { return WCKLocalizedPropertyOrLabel(property); };
        return QList<Column>{
            {kABPersonFlags, abString("Type"), 24, 24, 24},
            {QStringLiteral("CONTACT_STATUS"), abString("iChat Status"), 24, 24, 24},
            {QStringLiteral("hasNote"), abString("Has Comments"), 20, 20, 20},
            {kABTitleProperty, abString("Title"), 50, -1, 180},
            {kABFirstNameProperty, abString("First Name"), 90, -1, 180},
            {kABLastNameProperty, abString("Last Name"), 90, -1, 250},
            {QStringLiteral("displayName"), abString("Full Name"), 90, -1, 300},
            {kABNicknameProperty, abString("Nickname"), 90, -1, 250},
            {kABJobTitleProperty, abString("Job Title"), 90, -1, 200},
            {kABOrganizationProperty, abString("Organization"), 90, -1, 350},
            {kWCKIdceeProperty, localized(kWCKIdceeProperty), 90, -1, 250},
            {kABDepartmentProperty, localized(kABDepartmentProperty), 90, -1, 250},
            {kWCKRatingProperty, abString("Rating"), 94, 94, 94},
            {QStringLiteral("Category"), abString("Category"), 90, -1, 250},
            {kABEmailProperty, abString("Main Email"), 90, -1, 250},
            {kABPhoneProperty, abString("Main Phone"), 90, -1, 150},
            {kABAddressProperty, abString("Postal Address"), 90, -1, 300},
            {kABAddressCityKey, abString("City"), 80, -1, 150},
            {kABAddressZIPKey, abString("ZIP Code"), 60, -1, 120},
            {kABAddressStateKey, abString("Province/State"), 80, -1, 150},
            {kABAddressCountryKey, abString("Country"), 80, -1, 150},
            {kABModificationDateProperty, localized(kABModificationDateProperty), 90, -1, 250},
            {kABOtherDatesProperty, localized(kABOtherDatesProperty), 90, -1, 250},
        };
    }();
    return columns;
}

int clampedWidth(const Column &column, int width)
{
    return std::clamp(width, column.minWidth, std::max(column.minWidth, column.maxWidth));
}

QString customFieldIdentifier(const QString &label)
{
    return QStringLiteral("%1:%2").arg(kWCKCustomFieldProperty, label);
}

Column customFieldColumn(const QString &label)
{
    const QString title = label == QLatin1String("Primary") ? abString("Primary Custom Field")
                                                            : WCKLocalizedPropertyOrLabel(label);
    return {customFieldIdentifier(label), title, 50, -1, 250};
}

QSet<QString> peopleCustomFieldLabels(const QList<WCKPersonPtr> &people)
{
    QSet<QString> labels;
    for (const WCKPersonPtr &person : people) {
        const auto fields = ABMultiValue::fromVariant(person->valueForProperty(kWCKCustomFieldProperty));
        if (!fields)
            continue;
        for (int i = 0; i < fields->count(); ++i)
            labels.insert(fields->labelAtIndex(i));
    }
    return labels;
}

QStringList customFieldLabels(const QStringList &storedLabels, const QList<WCKPersonPtr> &people)
{
    return customFieldLabels(storedLabels, peopleCustomFieldLabels(people));
}

QStringList customFieldLabels(const QStringList &storedLabels, QSet<QString> peopleLabels)
{
    QSet<QString> labels = std::move(peopleLabels);
    for (const QString &label : storedLabels)
        labels.insert(label);
    labels.remove(QString());
    QStringList sorted(labels.begin(), labels.end());
    QCollator collator = platform::makeCollator();
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(sorted.begin(), sorted.end(), [&collator](const QString &a, const QString &b) {
        return collator.compare(a, b) < 0;
    });
    // "Primary" leads only when it is added; a label of that name already
    // held keeps its place in the order.
    if (!sorted.isEmpty() && !sorted.contains(QLatin1String("Primary")))
        sorted.prepend(QStringLiteral("Primary"));
    return sorted;
}

QStringList defaultVisibleColumns()
{
    return {kABPersonFlags, QStringLiteral("CONTACT_STATUS"), QStringLiteral("displayName"), kABOrganizationProperty,
            kABEmailProperty, kABPhoneProperty, kWCKRatingProperty};
}

QVariant cellValue(const WCKPerson &person, const QString &identifier, const CategoryName &categoryName,
                   const std::function<QString(const QString &)> &phoneFormatter)
{
    if (identifier == QLatin1String("displayName"))
        return person.displayName();
    if (identifier == QLatin1String("Category"))
        return categoryName ? categoryName(person.primaryCategoryId()) : QString();
    if (identifier == QLatin1String("hasNote") || identifier == QLatin1String("CONTACT_STATUS")
        || identifier == kABPersonFlags || identifier == QLatin1String("EnterpriseGroupRole"))
        return {};
    if (identifier.startsWith(kWCKCustomFieldProperty + QLatin1Char(':')))
        return person.valueForKey(QStringLiteral("customFieldValueForLabel:")
                                  + identifier.mid(kWCKCustomFieldProperty.size() + 1));
    if (identifier == kABAddressCityKey || identifier == kABAddressStateKey || identifier == kABAddressZIPKey
        || identifier == kABAddressCountryKey)
        return primaryValue(person, kABAddressProperty).toMap().value(identifier);
    if (identifier == kABPhoneProperty) {
        const QString number = primaryValue(person, kABPhoneProperty).toString();
        return phoneFormatter && !number.isEmpty() ? phoneFormatter(number) : number;
    }
    if (identifier == kABEmailProperty)
        return primaryValue(person, kABEmailProperty);
    if (identifier == kABAddressProperty) {
        const QVariantMap address = primaryValue(person, kABAddressProperty).toMap();
        return address.isEmpty() ? QVariant() : QVariant(WCKPerson::prettyPrintAddress(address));
    }
    if (identifier == kWCKRatingProperty)
        return person.rating();
    if (identifier == kABOtherDatesProperty)
        return primaryValue(person, kABOtherDatesProperty);
    const QVariant value = person.valueForProperty(identifier);
    const int type = value.typeId();
    if (type == QMetaType::QString || type == QMetaType::QDateTime || type == QMetaType::QDate)
        return value;
    return {};
}

QList<Visible> restoreVisible(const QStringList &saved, const QVariantList &widths, const QStringList &available)
{
    QList<Visible> result;
    for (qsizetype i = 0; i < saved.size(); ++i) {
        if (!available.contains(saved[i]))
            continue;
        Visible entry{saved[i], {}};
        bool ok = false;
        const double width = i < widths.size() ? widths[i].toDouble(&ok) : 0;
        if (ok)
            entry.width = width;
        result << entry;
    }
    return result;
}

QStringList resetToDefaults(const QStringList &columns)
{
    static const QSet<QString> optional{
        kABTitleProperty,      kABFirstNameProperty,        kABLastNameProperty,   kABNicknameProperty,
        kABJobTitleProperty,   QStringLiteral("Category"),  kWCKIdceeProperty,     kABDepartmentProperty,
        kABModificationDateProperty, kABOtherDatesProperty, kABAddressProperty,    kABAddressCityKey,
        kABAddressCountryKey,  kABAddressStateKey,          kABAddressZIPKey};
    QStringList kept;
    for (const QString &id : columns)
        if (!optional.contains(id) && !id.startsWith(kWCKCustomFieldProperty))
            kept << id;
    return kept;
}

QString headerImageName(const QString &identifier)
{
    if (identifier == kABPersonFlags)
        return QStringLiteral("flagged_header");
    if (identifier == QLatin1String("CONTACT_STATUS"))
        return QStringLiteral("OnlineStatusListHeader");
    if (identifier == QLatin1String("hasNote"))
        return QStringLiteral("hasnote_header");
    return {};
}

bool columnCanHide(const QString &identifier) { return identifier != kABPersonFlags; }

bool columnTakesCategoryTextColor(const QString &identifier)
{
    return identifier != kABPersonFlags && identifier != QLatin1String("Category")
        && identifier != kABModificationDateProperty;
}

bool typeSelectAllowed(const QString &sortColumn)
{
    static const QSet<QString> refused{kABPersonFlags, QStringLiteral("CONTACT_STATUS"), QStringLiteral("hasNote"),
                                       QStringLiteral("Category"), kWCKRatingProperty};
    return !sortColumn.isEmpty() && !refused.contains(sortColumn);
}

int typeSelectRow(const QStringList &rowTexts, int selectedRow, const QString &typed, qint64 sortingOrder)
{
    // The contacts sort ascending with -1 and descending with 1.
    return WABTypeSelect::nextMatchingRow(rowTexts, selectedRow, typed, sortingOrder != 1);
}

} // namespace WABContactColumns
