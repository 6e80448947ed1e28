#include "WABSmartListRuleTable.h"

#include "WABKSmartGroupCategories.h"
#include "WABKStrings.h"

#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"

#include "platform/addressbook/ABSearchElementFields.h"

using namespace platform;

namespace WABSmartListRuleTable {

namespace {

struct Condition
{
    const char *title;
    int code;
    int kind;
};

const QString kNull = QStringLiteral("<NULL>");

QVariantMap condition(const Condition &c, const QDateTime &now)
{
    QVariantMap m{{QStringLiteral("key"), c.code},
                  {QStringLiteral("title"), WABKLocalized(QString::fromLatin1(c.title))},
                  {QStringLiteral("selectionType"), c.kind}};
    switch (c.kind) {
    case TextValue:
    case IntervalValue: m.insert(QStringLiteral("values"), QVariantList{QString()}); break;
    case DateValue: m.insert(QStringLiteral("values"), QVariantList{now}); break;
    case NoValue: m.insert(QStringLiteral("values"), QVariantList{kNull}); break;
    case RatingValue: m.insert(QStringLiteral("values"), QVariantList{0}); break;
    default: break;
    }
    return m;
}

QVariantList conditions(std::initializer_list<Condition> list, const QDateTime &now)
{
    QVariantList out;
    for (const Condition &c : list)
        out.append(condition(c, now));
    return out;
}

QVariantList withPopUp(QVariantList conditions, const QVariantList &entries)
{
    for (QVariant &c : conditions) {
        QVariantMap m = c.toMap();
        m.insert(QStringLiteral("popupvalues"), entries);
        c = m;
    }
    return conditions;
}

QVariantMap row(const QString &key, const QString &title, const QVariantList &conditions,
                const QString &property = {}, bool units = false)
{
    QVariantMap m{{QStringLiteral("key"), key}, {QStringLiteral("title"), title},
                  {QStringLiteral("conditions"), conditions}};
    if (!property.isEmpty())
        m.insert(QStringLiteral("property"), property);
    if (units)
        m.insert(QStringLiteral("units"),
                 QVariantList{WABKLocalized(QStringLiteral("days")), WABKLocalized(QStringLiteral("weeks")),
                              WABKLocalized(QStringLiteral("months")), WABKLocalized(QStringLiteral("years"))});
    return m;
}

} // namespace

QVariantList typePopUpEntries()
{
    return {QVariantMap{{QStringLiteral("title"), WABKLocalized(QStringLiteral("Person"))},
                        {QStringLiteral("value"), false}},
            QVariantMap{{QStringLiteral("title"), WABKLocalized(QStringLiteral("Company"))},
                        {QStringLiteral("value"), true}}};
}

QVariantList createDefaultABArray(const QDateTime &now)
{
    const QVariantList presenceAndText = conditions({{"is set", kABNotEqual, NoValue},
                                                     {"is not set", kABEqual, NoValue},
                                                     {"is", kABEqualCaseInsensitive, TextValue},
                                                     {"is not", kABNotEqualCaseInsensitive, TextValue},
                                                     {"contains", kABContainsSubStringCaseInsensitive, TextValue},
                                                     {"does not contain", kABDoesNotContainSubStringCaseInsensitive,
                                                      TextValue}},
                                                    now);
    const QVariantList withAffixes = conditions({{"is set", kABNotEqual, NoValue},
                                                 {"is not set", kABEqual, NoValue},
                                                 {"is", kABEqualCaseInsensitive, TextValue},
                                                 {"is not", kABNotEqualCaseInsensitive, TextValue},
                                                 {"begins with", kABPrefixMatchCaseInsensitive, TextValue},
                                                 {"ends with", kABSuffixMatchCaseInsensitive, TextValue},
                                                 {"contains", kABContainsSubStringCaseInsensitive, TextValue},
                                                 {"does not contain", kABDoesNotContainSubStringCaseInsensitive,
                                                  TextValue}},
                                                now);
    const QVariantList dates = conditions({{"is in the next", kABWithinIntervalFromTodayYearless, IntervalValue},
                                           {"is within", kABWithinIntervalAroundTodayYearless, IntervalValue},
                                           {"is not within", kABNotWithinIntervalAroundTodayYearless, IntervalValue},
                                           {"is set", kABNotEqual, NoValue},
                                           {"is not set", kABEqual, NoValue}},
                                          now);
    QVariantList card = conditions({{"contains", kABContainsSubStringCaseInsensitive, TextValue},
                                    {"does not contain", kABDoesNotContainSubStringCaseInsensitive, TextValue},
                                    {"has not changed in", kABNotWithinIntervalAroundToday, IntervalValue},
                                    {"has changed in", kABWithinIntervalAroundToday, IntervalValue},
                                    {"was updated after", kABGreaterThanOrEqual, DateValue},
                                    {"was updated before", kABLessThanOrEqual, DateValue}},
                                   now);
    for (int i = 2; i < card.size(); ++i) {
        QVariantMap m = card.at(i).toMap();
        m.insert(QStringLiteral("property"), kABModificationDateProperty);
        card[i] = m;
    }
    const QVariantList type = withPopUp(conditions({{"is", kABEqual, PopUpValue}, {"is not", kABNotEqual, PopUpValue}},
                                                   now),
                                        typePopUpEntries());
    const QVariantList rating = conditions({{"is", kABEqual, RatingValue}, {"is not", kABNotEqual, RatingValue}}, now);
    // One list of categories for the whole table.
    const QVariantList category = withPopUp(
        conditions({{"is", kABEqual, PopUpValue}, {"is not", kABNotEqual, PopUpValue}}, now),
        WABKSmartGroupCategories::personCategoryEntries());

    auto t = [](const char *key) { return WABKLocalized(QString::fromLatin1(key)); };
    return {
        row(kCardKey, t("Card"), card, {}, true),
        row(kABPersonFlags, t("Type"), type),
        row(kFullNameKey, t("Name"), presenceAndText),
        row(kABOrganizationProperty, t("Organization"), presenceAndText),
        row(kABDepartmentProperty, t("Department"), presenceAndText),
        row(kWCKUnitTwoProperty, t("Second Department"), presenceAndText),
        row(kWCKUnitThreeProperty, t("Third Department"), presenceAndText),
        row(kWCKIdceeProperty, t("Company Id"), presenceAndText),
        row(kABJobTitleProperty, WCKLocalizedPropertyOrLabel(kABJobTitleProperty), presenceAndText),
        row(kABPhoneProperty, t("Phone"), withAffixes),
        row(kABEmailProperty, t("Email"), withAffixes),
        row(kABURLsProperty, t("URL"), withAffixes),
        row(kWCKCustomFieldProperty, t("Custom Fields"), withAffixes),
        row(kInstantMessageKey, t("IM Service"), withAffixes),
        row(kABBirthdayProperty, t("Birthday"), dates, {}, true),
        row(kABOtherDatesProperty, t("Anniversary"), dates, kABAnniversaryLabel, true),
        row(kABOtherDatesProperty, t("Dates"), dates, {}, true),
        row(kABAddressProperty, t("Address"), presenceAndText),
        row(kABAddressProperty, t("City"), presenceAndText, kABAddressCityKey),
        row(kABAddressProperty, t("State"), presenceAndText, kABAddressStateKey),
        row(kABAddressProperty, t("Country"), presenceAndText, kABAddressCountryKey),
        row(kABNoteProperty, t("Comments"), presenceAndText),
        row(kABFirstNameProperty, t("First"), presenceAndText),
        row(kABLastNameProperty, t("Last"), presenceAndText),
        row(kABMiddleNameProperty, t("Middle"), presenceAndText),
        row(kABAddressProperty, t("ZIP"), presenceAndText, kABAddressZIPKey),
        row(kWCKRatingProperty, WCKLocalizedPropertyOrLabel(kWCKRatingProperty), rating),
        row(kWCKLabelProperty, WCKLocalizedPropertyOrLabel(kWCKLabelProperty), category),
    };
}

} // namespace WABSmartListRuleTable
