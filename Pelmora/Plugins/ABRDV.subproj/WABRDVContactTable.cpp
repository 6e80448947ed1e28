#include "WABRDVContactTable.h"

#include "WABKContactSearchQuery.h"
#include "WABKPeoplePickerSearch.h"
#include "WABTypeSelect.h"
#include "WCKCompare.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKMultiValue.h"
#include "WCKPersonCompare.h"
#include "WABRDVLog.h"
#include "WABRDVStrings.h"
#include "WFKColorAdditions.h"
#include "WFKRelativeDateFormatter.h"

#include "platform/foundation/ClassRegistry.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

using namespace platform;

namespace {

const QString kHasNote = QStringLiteral("hasNote");
const QString kDisplayName = QStringLiteral("displayName");
const QString kCategory = QStringLiteral("Category");

QVariant primaryOf(const WCKPerson &person, const QString &property)
{
    const auto list = ABMultiValue::fromVariant(person.valueForProperty(property));
    return list ? WCKMultiValue::primaryValue(*list) : QVariant();
}

// Case, accents and character width ignored.
QString folded(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    for (const QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_SpacingCombining)
            out.append(c);
    return out.toCaseFolded();
}

} // namespace

const QList<WABRDVContactTable::Column> &WABRDVContactTable::columns()
{
    // Four headers are the properties' own localized names.
    static const QList<Column> all{
        {kABPersonFlags, rdvString("Type"), 24, 24},
        {kHasNote, rdvString("Has Comments"), 20, 20},
        {kABTitleProperty, rdvString("Title"), 50, 180},
        {kABFirstNameProperty, rdvString("First Name"), 90, 180},
        {kABLastNameProperty, rdvString("Last Name"), 90, 250},
        {kDisplayName, rdvString("Full Name"), 90, 300},
        {kABNicknameProperty, rdvString("Nickname"), 90, 250},
        {kABJobTitleProperty, rdvString("Job Title"), 90, 200},
        {kABOrganizationProperty, rdvString("Organization"), 90, 350},
        {kWCKIdceeProperty, WCKLocalizedPropertyOrLabel(kWCKIdceeProperty), 90, 350},
        {kABDepartmentProperty, WCKLocalizedPropertyOrLabel(kABDepartmentProperty), 90, 250},
        {kWCKRatingProperty, rdvString("Rating"), 94, 94},
        {kCategory, rdvString("Category"), 90, 250},
        {kABEmailProperty, rdvString("Main Email"), 90, 250},
        {kABPhoneProperty, rdvString("Main Phone"), 90, 150},
        {kABAddressProperty, rdvString("Postal Address"), 90, 300},
        {kABAddressCityKey, rdvString("City"), 80, 150},
        {kABAddressZIPKey, rdvString("ZIP Code"), 60, 120},
        {kABAddressStateKey, rdvString("Province/State"), 80, 150},
        {kABAddressCountryKey, rdvString("Country"), 80, 150},
        {kABModificationDateProperty, WCKLocalizedPropertyOrLabel(kABModificationDateProperty), 90, 250},
        {kABOtherDatesProperty, WCKLocalizedPropertyOrLabel(kABOtherDatesProperty), 90, 250},
    };
    return all;
}

QStringList WABRDVContactTable::defaultVisibleColumns()
{
    return {kABPersonFlags, kDisplayName, kABOrganizationProperty, kABEmailProperty, kABPhoneProperty};
}

QStringList WABRDVContactTable::resetColumns()
{
    static const QSet<QString> hidden{kABTitleProperty, kABFirstNameProperty, kABLastNameProperty, kABNicknameProperty,
        kABJobTitleProperty, kCategory, kWCKIdceeProperty, kABDepartmentProperty, kABModificationDateProperty,
        kABOtherDatesProperty, kABAddressProperty, kABAddressCityKey, kABAddressCountryKey, kABAddressStateKey, kABAddressZIPKey};
    QStringList shown;
    for (const Column &column : columns())
        if (!hidden.contains(column.identifier))
            shown.append(column.identifier);
    return shown;
}

bool WABRDVContactTable::columnCanHide(const QString &identifier)
{
    return identifier != kABPersonFlags;
}

QVariant WABRDVContactTable::cellValue(const WCKPerson &person, const QString &identifier, const WABRDVCategoryController *categories)
{
    if (identifier == kABPersonFlags || identifier == kHasNote)
        return {};
    if (identifier == kDisplayName)
        return person.displayName();
    if (identifier == kCategory) {
        WABRDVCategoryController none;
        return (categories ? categories : &none)->categoryForUniqueId(person.primaryCategoryId())->name();
    }
    if (identifier == kABAddressCityKey || identifier == kABAddressZIPKey || identifier == kABAddressStateKey
        || identifier == kABAddressCountryKey)
        return primaryOf(person, kABAddressProperty).toMap().value(identifier);
    if (identifier == kABAddressProperty) {
        const QVariantMap address = primaryOf(person, kABAddressProperty).toMap();
        return address.isEmpty() ? QVariant() : QVariant(WCKPerson::prettyPrintAddress(address).simplified());
    }
    if (identifier == kABEmailProperty || identifier == kABPhoneProperty || identifier == kABOtherDatesProperty)
        return primaryOf(person, identifier);
    const QVariant value = person.valueForProperty(identifier);
    if (identifier == kWCKRatingProperty)
        return value.isValid() ? value.toInt() : 0;
    const int type = value.metaType().id();
    return type == QMetaType::QString || type == QMetaType::QDateTime || type == QMetaType::QDate ? value : QVariant();
}

QString WABRDVContactTable::cellText(const WCKPerson &person, const QString &identifier, const WABRDVCategoryController *categories)
{
    const QVariant value = cellValue(person, identifier, categories);
    if (!value.isValid() || identifier == kWCKRatingProperty)
        return {};
    if (identifier == kABPhoneProperty) {
        // Through the program's phone formats, found by name.
        QObject *formats = platform::ClassRegistry::sharedInstance(QStringLiteral("WABPhoneFormatModel"));
        QString formatted;
        if (!formats
            || !QMetaObject::invokeMethod(formats, "autoFormatPhoneNumber", Qt::DirectConnection, Q_RETURN_ARG(QString, formatted),
                Q_ARG(QString, value.toString())))
            return {};
        return formatted;
    }
    if (identifier == kABModificationDateProperty && value.typeId() == QMetaType::QDateTime)
        return WFKRelativeDateFormatter::shortTimeAndRelativeShortDateFormatter()->stringFromDate(value.toDateTime());
    if (value.typeId() == QMetaType::QDate)
        return QLocale().toString(value.toDate(), QLocale::LongFormat);
    if (value.typeId() == QMetaType::QDateTime)
        return identifier == kABOtherDatesProperty ? QLocale().toString(value.toDateTime().date(), QLocale::LongFormat)
                                                   : QLocale().toString(value.toDateTime(), QLocale::ShortFormat);
    return value.toString();
}

namespace {

// The contact's primary category as the peer lists it; null for "No
// Category" and for an id the peer does not know.
WABCategorySharedPtr listedCategoryOf(const WCKPerson &person, const WABRDVCategoryController *categories)
{
    const QString id = person.primaryCategoryId();
    if (!categories || id.isEmpty() || id == QLatin1String("0"))
        return nullptr;
    const WABCategorySharedPtr category = categories->categoryForUniqueId(id);
    return category == categories->noneCategory() ? nullptr : category;
}

} // namespace

QColor WABRDVContactTable::textColor(const WCKPerson &person, const WABRDVCategoryController *categories, bool colorText)
{
    const WABCategorySharedPtr category = colorText ? listedCategoryOf(person, categories) : nullptr;
    QColor color = category && category->color().isValid() ? category->color() : QColor(Qt::black);
    // A light colour (its grey level above 0.6) is shaded to stay readable.
    if (qGray(color.rgb()) / 255.0 > 0.6)
        color = WFKColorAdditions::shadowWithLevel(color, 0.4);
    return color;
}

bool WABRDVContactTable::columnTakesCategoryTextColor(const QString &identifier)
{
    return identifier != kABPersonFlags && identifier != kCategory && identifier != kABModificationDateProperty;
}

QColor WABRDVContactTable::rowBackground(const WCKPerson &person, const WABRDVCategoryController *categories, bool colorBackground,
    double brightness)
{
    const WABCategorySharedPtr category = colorBackground ? listedCategoryOf(person, categories) : nullptr;
    if (!category || !category->color().isValid())
        return {};
    return WFKColorAdditions::highlightWithLevel(category->color(), std::clamp(brightness, 0.0, 1.0));
}

WABRDVContactTable::Sort WABRDVContactTable::clickColumn(const Sort &sort, const QString &identifier)
{
    if (identifier == kHasNote)
        return sort;
    if (identifier == sort.property)
        return {sort.property, -sort.order};
    return {identifier, sort.order};
}

void WABRDVContactTable::sortContacts(QList<WCKPersonPtr> &people, const Sort &sort, const WABRDVCategoryController *categories)
{
    if (sort.order != 1 && sort.order != -1)
        return;
    WABRDVCategoryController none;
    const WABRDVCategoryController &known = categories ? *categories : none;
    if (sort.property == kDisplayName) {
        // The order of WCKPersonCompareDisplayName (names first, then by
        // unique id), with each name made once rather than at every comparison.
        struct Keyed
        {
            WCKPersonPtr person;
            QVariant name;
            QString uniqueId;
            bool present;
        };
        QList<Keyed> keyed;
        keyed.reserve(people.size());
        for (const WCKPersonPtr &person : std::as_const(people)) {
            const QVariant name = person->displayName();
            keyed.append({person, name, person->uniqueId(), name.isValid() && !WCKIsEmptyValue(name)});
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
            int order = 0;
            if (a.present && b.present)
                order = WCKCompareValues(a.name, b.name);
            else if (a.present != b.present)
                order = a.present ? -1 : 1;
            return (order ? order : WCKCompareStrings(a.uniqueId, b.uniqueId)) < 0;
        });
        for (qsizetype i = 0; i < keyed.size(); ++i)
            people[i] = keyed[i].person;
    } else {
        std::stable_sort(people.begin(), people.end(), [&](const WCKPersonPtr &a, const WCKPersonPtr &b) {
            if (sort.property == kCategory)
                return WCKRemotePersonCompareCategory(*a, *b, known) < 0;
            return WCKPersonCompareABProperty(*a, *b, &sort.property) < 0;
        });
    }
    if (sort.order == 1)
        std::reverse(people.begin(), people.end());
}

bool WABRDVContactTable::typeSelectAllowed(const QString &sortProperty)
{
    return !sortProperty.isEmpty() && sortProperty != kABPersonFlags && sortProperty != kHasNote && sortProperty != kCategory
        && sortProperty != kWCKRatingProperty;
}

int WABRDVContactTable::nextTypeSelectMatch(const QStringList &texts, int selectedRow, const QString &typed, int sortingOrder)
{
    // The sort order is -1 ascending, 1 descending.
    return WABTypeSelect::nextMatchingRow(texts, selectedRow, typed, sortingOrder != 1);
}

QStringList WABRDVContactTable::searchWords(const QString &text, QString *stored)
{
    const QString cleaned = WABKContactSearchQuery::normalizedQuery(text);
    if (stored) {
        // The entry remembers the text without its quotes when it begins
        // with one.
        *stored = cleaned;
        if (cleaned.startsWith(QLatin1Char('"')))
            stored->remove(QLatin1Char('"'));
    }
    return WABKContactSearchQuery::queryWords(cleaned);
}

const QString &WABRDVContactTable::SearchTexts::textOf(const WCKPerson &person, bool caseSensitive)
{
    QHash<const WCKPerson *, QString> &texts = caseSensitive ? m_plain : m_folded;
    auto found = texts.find(&person);
    if (found == texts.end()) {
        const QString flat = person.flatStringRepresentation();
        found = texts.insert(&person, caseSensitive ? flat : folded(flat));
    }
    return *found;
}

void WABRDVContactTable::SearchTexts::clear()
{
    m_plain.clear();
    m_folded.clear();
}

QList<WCKPersonPtr> WABRDVContactTable::search(const QList<WCKPersonPtr> &entryContacts, const QList<WCKPersonPtr> &displayed,
    const QString &text, const QString &previous, bool allWords, bool caseSensitive, QString *stored, SearchTexts *texts)
{
    const QStringList words = searchWords(text, stored);
    if (words.isEmpty())
        return entryContacts;
    using namespace WABKContactSearchQuery;
    const QString cleaned = normalizedQuery(text);
    // The previous text is taken literally out of the beginning of a text
    // that continues it (a beginning that differs only in case stays).
    if (!previous.isEmpty() && continuesSearch(cleaned, previous)) {
        qsizetype removed = 0;
        withoutPrevious(cleaned, previous, Removal::Leading, &removed);
        if (removed != 1)
            rdvLog(QStringLiteral("searchActivated: ") + removalProblem(removed));
    }
    const bool refines = !previous.isEmpty() && narrows(cleaned, previous, allWords, Removal::Leading);
    const QList<WCKPersonPtr> &searched = refines ? displayed : entryContacts;
    QStringList wanted;
    for (const QString &word : words)
        wanted << (caseSensitive ? word : folded(word));
    QList<WCKPersonPtr> found;
    for (const WCKPersonPtr &person : searched) {
        SearchTexts once;
        const QString &flat = (texts ? *texts : once).textOf(*person, caseSensitive);
        if (WABKPeoplePickerSearch::matches(flat, wanted, allWords))
            found.append(person);
    }
    return found;
}

QList<int> WABRDVContactTable::rowsSelectedAfterSearch(const QList<WCKPersonPtr> &displayed,
    const QList<WCKPersonPtr> &selectedBefore)
{
    if (displayed.size() == 1)
        return {0};
    QList<int> rows;
    for (int row = 0; row < displayed.size(); ++row)
        if (selectedBefore.contains(displayed.at(row)))
            rows << row;
    return rows;
}

QString WABRDVContactTable::statusLine(qsizetype found)
{
    return QStringLiteral("%1 %2").arg(found).arg(rdvString("contact(s) found"));
}
