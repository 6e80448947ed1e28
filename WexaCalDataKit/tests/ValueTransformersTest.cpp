#include "CalDataTestSupport.h"
#include "WBRKChoiceList.h"
#include "WBRKCalendarModel.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKOrganizer.h"
#include "WBRKTypeTokens.h"
#include "WBRKValueTransformers.h"
#include "WFKDateFormatter.h"

#include "platform/objectstore/PersistentStoreCoordinator.h"

#include <QScopeGuard>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

class ValueTransformersTest : public ::testing::Test
{
protected:
    void SetUp() override { WBRKValueTransformers::registerAll(); }
    static QVariant forward(const char *name, const QVariant &value)
    {
        return WBRKValueTransformers::transformedValue(QString::fromLatin1(name), value);
    }
    static QVariant reverse(const char *name, const QVariant &value)
    {
        return WBRKValueTransformers::reverseTransformedValue(QString::fromLatin1(name), value);
    }
};

TEST_F(ValueTransformersTest, forwardValues)
{
    // The warning sign compares with this moment, not with the machine's.
    static const QDateTime kNow(QDate(2024, 3, 4), QTime(9, 30), QTimeZone::utc());
    const struct {
        const char *name;
        QVariant in;
        QVariant out;
    } cases[] = {
        {"WBRKRecurrenceValueTransformer", QStringLiteral("FREQ=DAILY;COUNT=2"),
         QStringLiteral("Every day\nEnd after 2 time(s)")},
        {"WBRKRecurrenceValueTransformer", QVariant(), QStringLiteral("None")},
        {"WBRKTypeValueTransformer", kWBRKTypePhoneCall, QStringLiteral("Phone call")},
        {"WBRKTypeEditableValueTransformer", kWBRKTypeSms, QStringLiteral("SMS")},
        {"WBRKTypeOtherValueTransformer", kWBRKTypeChat + QStringLiteral("Team"), QStringLiteral("Team (Chat)")},
        {"WBRKStatusValueTransformer", 10033, QStringLiteral("Cancelled")},
        {"WBRKStatusValueTransformer", 10035, QStringLiteral("*** Unknow Property 10035 ***")},
        {"WBRKPartStatusValueTransformer", 20019, QStringLiteral("Accepted")},
        {"WBRKRoleValueTransformer", 20040, QStringLiteral("Chair")},
        {"WBRKRoleValueTransformer", QVariant(), QStringLiteral("None")},
        {"WBRKPriorityValueTransformer", 5, QStringLiteral("Highest Priority")},
        {"WBRKPriorityValueTransformer", 1, QStringLiteral("Lowest Priority")},
        {"WBRKPriorityValueTransformer", QVariant(), QStringLiteral("None")},
        {"WBRKTypeAlarmValueTransformer", 10001, QStringLiteral("Message & sound")},
        {"WBRKTypeAlarmValueTransformer", 10002, QStringLiteral("Message")},
        {"WBRKAlarmValueTransformer", QVariant(), QStringLiteral("no date")},
        {"WBRKAlarmValueTransformer", QStringLiteral("-PT15M"), QStringLiteral("15 minute(s) before")},
        {"WBRKIsRecurrenceValueTransformer", true, QStringLiteral("Occurrence of")},
        {"WBRKIsRecurrenceValueTransformer", false, QStringLiteral("Recurrence")},
        {"WBRKWarningStatusValueTransformer", 10031, true},
        {"WBRKWarningStatusValueTransformer", 10033, true},
        {"WBRKWarningStatusValueTransformer", 10032, false},
        {"WBRKWarningDateValueTransformer", QVariant(), true},
        {"WBRKWarningDateValueTransformer", kNow.addSecs(1), true},
        {"WBRKWarningDateValueTransformer", kNow, true},
        {"WBRKWarningDateValueTransformer", kNow.addSecs(-1), false},
    };
    WBRKValueTransformers::setClock([] { return kNow; });
    const auto unpin = qScopeGuard([] { WBRKValueTransformers::setClock({}); });
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.in.toString().toStdString());
        EXPECT_EQ(forward(c.name, c.in), c.out);
    }
    EXPECT_FALSE(forward("NoSuchTransformer", 1).isValid());
}

TEST_F(ValueTransformersTest, alarmDatesShowDateAndTime)
{
    const QDateTime date(QDate(2008, 3, 20), QTime(9, 45));
    EXPECT_EQ(forward("WBRKAlarmValueTransformer", date),
              WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(date) + QStringLiteral(" at ")
                  + WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(date));
}

TEST_F(ValueTransformersTest, organizers)
{
    WBRKValueTransformers::setContactDisplayNameLookup([](const QString &uniqueId) {
        return uniqueId == QLatin1String("A:ABPerson") ? QStringLiteral("Ann Smith") : QString();
    });
    // The stored organizer itself, as the details pane binds it.
    const auto coordinator = std::make_shared<platform::PersistentStoreCoordinator>(WBRKCalendarModel::model());
    ASSERT_TRUE(coordinator->addPersistentStore(platform::PersistentStore::Type::InMemory));
    WBRKManagedObjectContext context(coordinator);
    auto *stored = context.insertNewObject<WBRKOrganizer>(QStringLiteral("Organizer"));
    stored->setEmail(QStringLiteral("carol@example.org"));
    stored->setCn(QStringLiteral("Carol"));
    const struct {
        QVariant organizer;
        QVariant text;
    } cases[] = {
        {QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("A:ABPerson")},
                     {QStringLiteral("email"), QStringLiteral("x@example.org")}},
         QStringLiteral("Ann Smith")},
        {QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("gone")}}, QVariant()},
        {QVariantMap{{QStringLiteral("email"), QStringLiteral("bob@example.org")},
                     {QStringLiteral("cn"), QStringLiteral("Bob")}},
         QStringLiteral("bob@example.org \"Bob\"")},
        {QVariantMap{{QStringLiteral("email"), QStringLiteral("bob@example.org")}},
         QStringLiteral("bob@example.org")},
        {QVariantMap{{QStringLiteral("cn"), QStringLiteral("Bob")}}, QStringLiteral("Unknown person")},
        {QVariant::fromValue<QObject *>(stored), QStringLiteral("carol@example.org \"Carol\"")},
        {QVariant(), QVariant()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(forward("WBRKOrganizerValueTransformer", c.organizer), c.text);
    WBRKValueTransformers::setContactDisplayNameLookup({});
}

TEST_F(ValueTransformersTest, reverseValues)
{
    const QStringList reversible = {QStringLiteral("WBRKTypeEditableValueTransformer"),
                                    QStringLiteral("WBRKStatusValueTransformer"),
                                    QStringLiteral("WBRKPartStatusValueTransformer")};
    const QStringList names = WBRKValueTransformers::names();
    EXPECT_EQ(names.filter(QStringLiteral("WBRK")).size(), 14);
    for (const QString &name : names)
        EXPECT_EQ(WBRKValueTransformers::allowsReverseTransformation(name), reversible.contains(name))
            << name.toStdString();

    EXPECT_EQ(reverse("WBRKStatusValueTransformer", WBRKChoiceList::codeEntry(10034)), QVariant(10034));
    EXPECT_EQ(reverse("WBRKStatusValueTransformer", QStringLiteral("Confirmed")), QVariant(10030));
    EXPECT_EQ(reverse("WBRKPartStatusValueTransformer", QStringLiteral("Delegated")), QVariant(20022));
    EXPECT_EQ(reverse("WBRKTypeEditableValueTransformer",
                      QVariantMap{{QStringLiteral("label"), kWBRKTypeFax}}),
              QVariant(kWBRKTypeFax));
    EXPECT_EQ(reverse("WBRKTypeEditableValueTransformer", QStringLiteral("Meeting")), QVariant(kWBRKTypeMeeting));
    EXPECT_FALSE(reverse("WBRKStatusValueTransformer", QStringLiteral("Nothing like it")).isValid());
    EXPECT_FALSE(reverse("WBRKRoleValueTransformer", QStringLiteral("Chair")).isValid());
}

QList<int> codesOf(const QVariantList &entries)
{
    QList<int> codes;
    for (const QVariant &entry : entries)
        codes.append(entry.toMap().value(QStringLiteral("value")).toInt());
    return codes;
}

TEST(ChoiceLists, filledOnceListsFillTheirContentOnce)
{
    const struct {
        const char *controller;
        QList<int> codes;
    } cases[] = {
        {"WBRKTaskPartStatusArrayController", {20025, 20018, 20019, 20020, 20021, 20022, 20023, 20024}},
        {"WBRKEventPartStatusArrayController", {20025, 20018, 20019, 20020, 20021, 20022}},
        {"WBRKTaskStatusArrayController", {10037, 10032, 10033, 10034, 10031}},
        {"WBRKEventStatusArrayController", {10037, 10033, 10029, 10030}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.controller);
        const auto list = WBRKChoiceList::named(QString::fromLatin1(c.controller));
        ASSERT_TRUE(list);
        EXPECT_EQ(codesOf(list->arrangedObjects()), c.codes);
        EXPECT_EQ(codesOf(list->arrangedObjects()), c.codes);
        EXPECT_EQ(codesOf(list->content()), c.codes);
    }
    EXPECT_EQ(WBRKChoiceList::codeEntry(10030).value(QStringLiteral("displayValue")), QVariant(QStringLiteral("Confirmed")));
    EXPECT_FALSE(WBRKChoiceList::named(QStringLiteral("NSArrayController")));
}

TEST(ChoiceLists, defaultWhenEmptyListsKeepTheirOwnersContent)
{
    const auto roles = WBRKChoiceList::named(QStringLiteral("WBRKRoleArrayController"));
    EXPECT_EQ(codesOf(roles->arrangedObjects()), QList<int>({20044, 20043, 20042, 20041}));
    EXPECT_TRUE(roles->content().isEmpty());
    roles->setContent({WBRKChoiceList::codeEntry(20040)});
    EXPECT_EQ(codesOf(roles->arrangedObjects()), QList<int>({20040}));

    const auto types = WBRKChoiceList::named(QStringLiteral("WBRKTypeArrayController"));
    const QVariantList typeEntries = types->arrangedObjects();
    ASSERT_EQ(typeEntries.size(), 8);
    EXPECT_EQ(typeEntries.first().toMap().value(QStringLiteral("label")), QVariant(kWBRKTypeNone));
    EXPECT_EQ(typeEntries.last().toMap().value(QStringLiteral("displayLabel")), QVariant(QStringLiteral("Meeting")));

    const auto zones = WBRKChoiceList::named(QStringLiteral("WBRKTimeZoneArrayController"));
    const QVariantList zoneEntries = zones->arrangedObjects();
    EXPECT_TRUE(zoneEntries.contains(QVariantMap{{QStringLiteral("name"), QStringLiteral("Europe/Paris")},
                                                 {QStringLiteral("displayName"), QStringLiteral("Europe/Paris")}}));
}

} // namespace
