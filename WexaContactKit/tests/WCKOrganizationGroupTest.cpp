// Enterprise groups: roles of members and copying the card onto members.

#include "AddressValueTransformer.h"
#include "WCKEditableCopyPerson.h"
#include "WCKMultiValue.h"
#include "WCKOrganizationGroup.h"
#include "WCKPersonMerge.h"
#include "WCKTestBook.h"

#include "platform/foundation/UserDefaults.h"

using namespace wcktest;

namespace {

WCKPersonPtr member(const char *id, QVariantMap values = {})
{
    values.insert(kABUIDProperty, QString::fromLatin1(id));
    return WCKEditableCopyPerson::personWithDictionary(values);
}

struct EnterpriseDefaults
{
    explicit EnterpriseDefaults(std::initializer_list<const char *> on)
    {
        for (const char *key : keys)
            UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(key));
        for (const char *key : on)
            UserDefaults::standardUserDefaults().setBool(true, QString::fromLatin1(key));
    }
    ~EnterpriseDefaults()
    {
        for (const char *key : keys)
            UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(key));
    }
    static constexpr const char *keys[] = {"AddEnterpriseValues", "AddEnterpriseAddresses",
                                           "SetEnterpriseAddressesAsPrimary", "AddEnterprisePhones",
                                           "SetEnterprisePhonesAsPrimary", "AddEnterpriseURL", "AddEnterpriseName"};
};

} // namespace

TEST(WCKOrganizationGroup, RolesOrderMembers)
{
    WCKOrganizationGroup acme;
    acme.setValueForProperty(QStringLiteral("Acme"), kABGroupNameProperty);
    EXPECT_EQ(acme.valueForProperty(kABGroupNameProperty).toString(), QStringLiteral("Acme"));
    auto a = member("a:ABPerson"), b = member("b:ABPerson"), c = member("c:ABPerson"), d = member("d:ABPerson");
    acme.setRoleLabel(kWCKSalesRoleLabel, *a);
    acme.setRoleLabel(kWCKEngineeringRoleLabel, *b);
    acme.setRoleLabel(QString(), *c); // no role, nothing to remove
    EXPECT_EQ(acme.roleLabelForMember(*a), kWCKSalesRoleLabel);
    EXPECT_TRUE(acme.roleLabelForMember(*c).isEmpty());

    QList<WCKPersonPtr> people = {a, d, b, c};
    std::stable_sort(people.begin(), people.end(), [&](const WCKPersonPtr &x, const WCKPersonPtr &y) {
        return WCKOrganizationGroupCompareRole(*x, *y, acme) < 0;
    });
    QStringList order;
    for (const auto &p : people)
        order << p->uniqueId();
    EXPECT_EQ(order, (QStringList{"c:ABPerson", "d:ABPerson", "b:ABPerson", "a:ABPerson"}));

    acme.setRoleLabel(QString(), *a);
    EXPECT_TRUE(acme.roleLabelForMember(*a).isEmpty());
    EXPECT_TRUE(acme.orgContactAsDictionary().contains(kABRelatedNamesProperty));
}

TEST(WCKOrganizationGroup, CopiesTheCardOntoMembersAsTheDefaultsSay)
{
    WCKOrganizationGroup acme;
    acme.setValueForProperty(QStringLiteral("Acme"), kABGroupNameProperty);
    const QVariantMap office{{kABAddressStreetKey, "1 Rue"}, {kABAddressCityKey, "Lyon"}};
    acme.setValueForProperty(multi({{kABWorkLabel, office}}), kABAddressProperty);
    acme.setValueForProperty(multi({{kABWorkLabel, "+33 1"}}), kABPhoneProperty);

    auto newcomer = member("n:ABPerson");
    auto settled = member("s:ABPerson", {{kABAddressProperty, multi({{kABWorkLabel, office}})},
                                         {kABPhoneProperty, multi({{kABHomeLabel, "06"}})}});
    {
        EnterpriseDefaults off({});
        EXPECT_FALSE(acme.updateContactsIfNecessary({newcomer, settled}));
        EXPECT_FALSE(newcomer->valueForProperty(kABAddressProperty).isValid());
    }
    EnterpriseDefaults on({"AddEnterpriseValues", "AddEnterpriseAddresses", "AddEnterprisePhones", "AddEnterpriseName"});
    ASSERT_TRUE(acme.updateContactsIfNecessary({newcomer, settled}));
    const auto added = *ABMultiValue::fromVariant(newcomer->valueForProperty(kABAddressProperty));
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(added.primaryIdentifier(), added.identifierAtIndex(0));
    EXPECT_EQ(ABMultiValue::fromVariant(settled->valueForProperty(kABAddressProperty))->count(), 1)
        << "an address the member has in the same form is not added twice";
    const auto phones = *ABMultiValue::fromVariant(settled->valueForProperty(kABPhoneProperty));
    EXPECT_EQ(phones.count(), 2);
    EXPECT_EQ(phones.primaryValue().toString(), QStringLiteral("06")) << "the member's primary phone stays";
    EXPECT_EQ(settled->valueForProperty(kABOrganizationProperty).toString(), QStringLiteral("Acme"));

    AddressValueTransformer transformer;
    EXPECT_EQ(transformer.transformedValue({}), QStringLiteral("No Address"));
    EXPECT_TRUE(transformer.transformedValue(newcomer->valueForProperty(kABAddressProperty)).contains(QStringLiteral("Lyon")));
}

// Entries without a label are legal in stored lists and in peers' archives:
// every copy of entries keeps them, with their empty label.
TEST(WCKOrganizationGroup, EntriesWithoutALabelSurviveEveryCopy)
{
    const auto unlabelled = [](const QVariantList &values) {
        QStringList ids, labels;
        for (int i = 0; i < values.size(); ++i) {
            ids << QStringLiteral("id%1").arg(i);
            labels << QString();
        }
        return ABMultiValue::fromParts(ids, labels, values, ids.value(0))->toVariant();
    };
    const QDateTime day(QDate(2026, 3, 5), QTime(9, 0));
    const ABMultiValue a = *ABMultiValue::fromVariant(multi({{kABWorkLabel, "a"}}));
    const ABMultiValue ab = *ABMultiValue::fromVariant(unlabelled({"a", "b"}));

    struct Case {
        const char *name;
        std::optional<ABMultiValue> result;
        QVariant expectedValue;
    };
    WCKOrganizationGroup acme;
    acme.setValueForProperty(QStringLiteral("Acme"), kABGroupNameProperty);
    acme.setValueForProperty(unlabelled({"+33 1"}), kABPhoneProperty);
    auto newcomer = member("n:ABPerson");
    EnterpriseDefaults on({"AddEnterpriseValues", "AddEnterprisePhones"});
    ASSERT_TRUE(acme.updateContactsIfNecessary({newcomer}));

    const Case cases[] = {
        {"difference", WCKMultiValue::differenceWithMultiValue(a, ab), "b"},
        {"difference of dates",
         WCKMultiValue::differenceDateWithMultiValue(*ABMultiValue::fromVariant(multi({{kABOtherLabel, day.addDays(1)}})),
                                                     *ABMultiValue::fromVariant(unlabelled({day}))),
         day},
        {"enterprise copy", ABMultiValue::fromVariant(newcomer->valueForProperty(kABPhoneProperty)), "+33 1"},
        {"merge", WCKPersonMerge::mergeMultiValues(a.toVariant(), unlabelled({"c"}), nullptr), "c"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.result);
        int found = -1;
        for (int i = 0; i < c.result->count(); ++i)
            if (c.result->valueAtIndex(i) == c.expectedValue)
                found = i;
        ASSERT_GE(found, 0);
        EXPECT_TRUE(c.result->labelAtIndex(found).isEmpty());
    }
}
