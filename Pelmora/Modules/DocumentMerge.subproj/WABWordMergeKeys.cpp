#include "WABWordMergeKeys.h"

#include "WABKMergeResources.h"
#include "WCKGlobals.h"
#include "WCKMultiValue.h"
#include "WCKPersonMergeKeys.h"
#include "WFKDateFormatter.h"

#include <QRegularExpression>

#include <algorithm>

namespace WABWordMergeKeys {

namespace {

QString text(const QVariant &value)
{
    const int type = value.metaType().id();
    if (type == QMetaType::QString)
        return value.toString();
    if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double)
        return value.toString();
    return {};
}

// Reads the keys of one card under one prefix into the list.
class CardKeys
{
public:
    CardKeys(const WCKPerson *person, const QString &prefix, KeyValues &out)
        : m_person(person)
        , m_prefix(QStringLiteral("${") + prefix + QLatin1Char('.'))
        , m_out(out)
    { }

    void add(const QString &path, const QString &value) { m_out.append({m_prefix + path + QLatin1Char('}'), value}); }
    void add(const char *path, const QString &value) { add(QLatin1String(path), value); }

    QVariant property(const QString &name) const { return m_person ? m_person->valueForProperty(name) : QVariant(); }
    std::optional<platform::ABMultiValue> list(const QString &name) const
    {
        return WCKMultiValue::fromVariant(property(name));
    }
    QVariant primary(const QString &name) const
    {
        const auto values = list(name);
        return values ? WCKMultiValue::primaryValue(*values) : QVariant();
    }
    QVariant labelled(const QString &name, const QString &label) const
    {
        const auto values = list(name);
        return values ? WCKMultiValue::valueForLabel(*values, label) : QVariant();
    }

    void plain(const char *path, const QString &name) { add(path, text(property(name))); }
    // "<family>.primary", ".work" and ".home".
    void family(const QString &family, const QString &name)
    {
        add(family + QStringLiteral(".primary"), text(primary(name)));
        add(family + QStringLiteral(".work"), text(labelled(name, kWCKWorkLabel)));
        add(family + QStringLiteral(".home"), text(labelled(name, kWCKHomeLabel)));
    }
    void addresses(const QString &which, const QVariant &value)
    {
        const QVariantMap address = value.toMap();
        const bool missing = address.isEmpty();
        QVariantMap withoutCountry = address;
        withoutCountry.remove(kWCKAddressCountryKey);
        const std::pair<const char *, QString> forms[] = {
            {"fulladdress", missing ? QString() : WCKPerson::prettyPrintAddress(address)},
            {"formattedaddressnocountry", missing ? QString() : WCKPerson::prettyPrintFormattedAddress(withoutCountry)},
            {"formattedaddress", missing ? QString() : WCKPerson::prettyPrintFormattedAddress(address)},
            {"street", text(address.value(kWCKAddressStreetKey))},
            {"city", text(address.value(kWCKAddressCityKey))},
            {"postal", text(address.value(kWCKAddressZIPKey))},
            {"country", text(address.value(kWCKAddressCountryKey))},
            {"state", text(address.value(kWCKAddressStateKey))},
        };
        for (const auto &[form, part] : forms)
            add(QStringLiteral("address.%1.%2").arg(QLatin1String(form), which), part);
    }

    void all(bool labelledCustomFields)
    {
        plain("firstname", kWCKFirstNameProperty);
        plain("lastname", kWCKLastNameProperty);
        plain("middlename", kWCKMiddleNameProperty);
        plain("title", kWCKTitleProperty);
        plain("suffix", kWCKSuffixProperty);
        plain("organization", kWCKOrganizationProperty);
        plain("jobtitle", kWCKJobTitleProperty);
        plain("department1", kWCKDepartmentProperty);
        plain("department2", kWCKUnitTwoProperty);
        plain("department3", kWCKUnitThreeProperty);
        plain("companyid", kWCKIdceeProperty);
        plain("note", kWCKNoteProperty);
        const int rating = std::clamp(property(kWCKRatingProperty).toInt(), 0, 5);
        add("rating", WABKMergeResources::localized(QStringLiteral("RATING_%1").arg(rating)));
        plain("nickname", kWCKNicknameProperty);
        plain("maidenname", kWCKMaidenNameProperty);
        add("fullname", m_person ? m_person->displayFullName() : QString());
        add("name", m_person ? m_person->displayFullNameStartingWithFirstName() : QString());
        QString nameAndSpouse = text(property(kWCKFirstNameProperty));
        if (const QString spouse = text(labelled(kWCKRelatedNamesProperty, kWCKSpouseLabel)); !spouse.isEmpty())
            nameAndSpouse += WABKMergeResources::localized(QStringLiteral(" and ")) + spouse;
        add("name_and_spouse", nameAndSpouse);
        family(QStringLiteral("email"), kWCKEmailProperty);
        family(QStringLiteral("url"), kWCKURLsProperty);
        family(QStringLiteral("aim"), kWCKAIMInstantProperty);
        family(QStringLiteral("icq"), kWCKICQInstantProperty);
        family(QStringLiteral("msn"), kWCKMSNInstantProperty);
        family(QStringLiteral("jabber"), kWCKJabberInstantProperty);
        family(QStringLiteral("yahoo"), kWCKYahooInstantProperty);
        family(QStringLiteral("skype"), kWCKIMSkypeProperty);

        const auto fields = list(kWCKCustomFieldProperty);
        add("customfield.primary", text(primary(kWCKCustomFieldProperty)));
        for (int i = 0; i < 6; ++i)
            add(QStringLiteral("customfield.#%1").arg(i + 1), fields ? text(fields->valueAtIndex(i)) : QString());
        if (labelledCustomFields && fields)
            for (int i = 0; i < fields->count(); ++i) {
                const QString label = fields->labelAtIndex(i);
                add(QStringLiteral("customfield.label[%1]").arg(label),
                    text(WCKMultiValue::valueForLabel(*fields, label)));
            }

        add("phone.primary", text(primary(kWCKPhoneProperty)));
        const std::pair<const char *, QString> phones[] = {
            {"phone.home", kWCKPhoneHomeLabel},
            {"phone.voice.home", kWCKPhoneHomeLabel},
            {"phone.mobile.home", kWCKPhoneMobileLabel},
            {"phone.fax.home", kWCKPhoneHomeFAXLabel},
            {"phone.pager.home", kWCKPhonePagerLabel},
            {"phone.main.home", kWCKPhoneMainLabel},
            {"phone.work", kWCKPhoneWorkLabel},
            {"phone.voice.work", kWCKPhoneWorkLabel},
            {"phone.mobile.work", kWCKPhoneMobileWorkLabel},
            {"phone.fax.work", kWCKPhoneWorkFAXLabel},
            {"phone.pager.work", kWCKPhonePagerWorkLabel},
            {"phone.main.work", kWCKPhoneMainWorkLabel},
        };
        for (const auto &[path, label] : phones)
            add(path, text(labelled(kWCKPhoneProperty, label)));

        addresses(QStringLiteral("primary"), primary(kWCKAddressProperty));
        addresses(QStringLiteral("work"), labelled(kWCKAddressProperty, kWCKWorkLabel));
        addresses(QStringLiteral("home"), labelled(kWCKAddressProperty, kWCKHomeLabel));

        add("relatedname.primary", text(primary(kWCKRelatedNamesProperty)));
        const std::pair<const char *, QString> related[] = {
            {"assistant", kWCKAssistantLabel}, {"manager", kWCKManagerLabel}, {"mother", kWCKMotherLabel},
            {"father", kWCKFatherLabel},       {"parent", kWCKParentLabel},   {"sister", kWCKSisterLabel},
            {"brother", kWCKBrotherLabel},     {"child", kWCKChildLabel},     {"friend", kWCKFriendLabel},
            {"spouse", kWCKSpouseLabel},
        };
        for (const auto &[name, label] : related)
            add(QStringLiteral("relatedname.") + QLatin1String(name), text(labelled(kWCKRelatedNamesProperty, label)));

        const QVariant birthday = property(kWCKBirthdayProperty);
        using WCKPersonMerge::dateText;
        add("date.short.birthday", dateText(birthday, WFKDateFormatter::noTimeAndShortDateFormatter()));
        add("date.long.birthday", dateText(birthday, WFKDateFormatter::noTimeAndLongDateFormatter()));
    }

private:
    const WCKPerson *m_person;
    QString m_prefix;
    KeyValues &m_out;
};

} // namespace

KeyValues keysForContact(const WCKPerson *contact, const WCKPerson *me, bool labelledCustomFields)
{
    KeyValues keys;
    keys.reserve(2 * 130 + 9);
    CardKeys(contact, QStringLiteral("contact"), keys).all(labelledCustomFields);
    // The date keys read the clock at each contact.
    for (const char *key : {"date.long", "date.short", "time.long", "time.short", "date.thisday", "date.thismonth",
                            "date.thisyear", "date.previousmonth", "date.nextmonth"}) {
        const QString text = QStringLiteral("${") + QLatin1String(key) + QLatin1Char('}');
        keys.append({text, WCKPersonMerge::mergeDatesFromTemplate(text)});
    }
    CardKeys(me, QStringLiteral("me"), keys).all(labelledCustomFields);
    return keys;
}

bool isLabelledCustomFieldKey(const QString &key)
{
    static const QRegularExpression pattern(QStringLiteral("^\\$\\{(contact|me)\\.customfield\\.label\\[.*\\]\\}$"));
    return pattern.match(key).hasMatch();
}

} // namespace WABWordMergeKeys
