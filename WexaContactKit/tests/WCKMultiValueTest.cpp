// Multi-value additions: identifiers survive copies, reorderings and saves;
// differences, cleaning, orderings and the archived forms.

#include "WCKEditableCopyPerson.h"
#include "WCKGlobals.h"
#include "WCKLocalizedPropertyOrLabel.h"
#include "WCKMultiValue.h"
#include "WCKTestBook.h"
#include "WFKNodeCoding.h"

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

#include <QDateTime>

using namespace wcktest;

namespace {

ABMutableMultiValue list(std::initializer_list<std::pair<QString, QVariant>> entries, int primary = -1)
{
    return ABMutableMultiValue(*ABMultiValue::fromVariant(multi(entries, primary)));
}

QStringList valuesOf(const ABMultiValue &mv)
{
    QStringList out;
    for (const QVariant &v : mv.values())
        out << v.toString();
    return out;
}

} // namespace

TEST_F(SeededStore, EntryIdentifiersSurviveEditableCopyReorderAndSave)
{
    WCKPersonPtr stored = person(alice);
    const auto original = *ABMultiValue::fromVariant(stored->valueForProperty(kABEmailProperty));
    ASSERT_TRUE(group(work)->setDistributionIdentifier(original.identifierAtIndex(1), kABEmailProperty, *stored));

    auto copy = WCKEditableCopyPerson::copyOfPerson(*stored);
    EXPECT_EQ(copy->uniqueId(), stored->uniqueId());
    auto edited = ABMultiValue::fromVariant(copy->valueForProperty(kABEmailProperty))->mutableCopy();
    EXPECT_EQ(edited.identifiers(), original.identifiers());
    edited.addValue(QStringLiteral("alice@new.example"), kABOtherLabel);
    edited.replaceValueAtIndex(0, QStringLiteral("alice@job.example"));
    WCKMultiValue::rearrangeAphabeticallyMultiValue(edited);
    ASSERT_TRUE(copy->setValueForProperty(edited.toVariant(), kABEmailProperty));
    EXPECT_EQ(ABMultiValue::fromVariant(stored->valueForProperty(kABEmailProperty))->count(), 2)
        << "the copy's edits stay in the copy";

    stored->replaceWithWCKPerson(*copy);
    ASSERT_TRUE(store->save());
    const auto saved = *ABMultiValue::fromVariant(
        reopen()->recordForUniqueId(alice->uniqueId())->valueForProperty(kABEmailProperty));
    EXPECT_EQ(saved.count(), 3);
    for (const QString &id : original.identifiers())
        EXPECT_TRUE(saved.identifiers().contains(id));
    EXPECT_EQ(saved.primaryIdentifier(), original.primaryIdentifier());
    EXPECT_EQ(saved.valueAtIndex(saved.indexForIdentifier(original.identifierAtIndex(0))).toString(),
              QStringLiteral("alice@job.example"));
    EXPECT_EQ(group(work)->distributionIdentifier(kABEmailProperty, *stored), original.identifierAtIndex(1));
}

TEST(WCKMultiValue, Rearrangements)
{
    struct Case {
        const char *name;
        void (*op)(ABMutableMultiValue &);
        ABMutableMultiValue input;
        QStringList values;
        QString primaryValue;
    } cases[] = {
        {"alphabetical by value, primary last", WCKMultiValue::rearrangeAphabeticallyMultiValue,
         ABMutableMultiValue(*ABMultiValue::fromParts({"1", "2", "3"}, {"x", "x", "x"}, {"b", "A", "c"}, {})),
         {"c", "b", "A"}, {}},
        // Each entry goes in after an entry with an equal key, and the list is
        // then read backwards: of two equal values the later one comes first.
        {"alphabetical, equal values in reverse order", WCKMultiValue::rearrangeAphabeticallyMultiValue,
         ABMutableMultiValue(*ABMultiValue::fromParts({"1", "2", "3"}, {"x", "x", "x"}, {"B", "b", "a"}, {})),
         {"b", "B", "a"}, {}},
        {"phones: others, then the ranked labels", WCKMultiValue::rearrangePhoneWorkHomeOtherMultiValue,
         list({{kABWorkLabel, "w"}, {kABPhoneMobileLabel, "m"}, {QStringLiteral("custom"), "c"}}, 1),
         {"c", "w", "m"}, "m"},
        {"work / home / other", WCKMultiValue::rearrangeWorkHomeOtherMultiValue,
         list({{kABWorkLabel, "w"}, {kABHomeLabel, "h"}, {kABOtherLabel, "o"}, {kABHomeLabel, "h2"}}, 0),
         {"o", "h", "h2", "w"}, "w"},
    };
    for (Case &c : cases) {
        const QStringList ids = c.input.identifiers();
        const QString primary = c.input.primaryIdentifier();
        ABMutableMultiValue mv = c.input;
        c.op(mv);
        EXPECT_EQ(valuesOf(mv), c.values) << c.name;
        EXPECT_EQ(WCKMultiValue::primaryValue(mv).toString(), c.primaryValue) << c.name;
        QStringList sortedIds = mv.identifiers(), before = ids;
        sortedIds.sort();
        before.sort();
        EXPECT_EQ(sortedIds, before) << c.name << ": identifiers are kept";
        EXPECT_EQ(mv.primaryIdentifier(), primary) << c.name;
    }
}

TEST(WCKMultiValue, DifferencesAndCleaning)
{
    const auto ab = list({{kABHomeLabel, "a"}, {kABWorkLabel, "b"}});
    const auto bc = list({{kABHomeLabel, "b"}, {kABOtherLabel, "c"}});
    const auto diff = WCKMultiValue::differenceWithMultiValue(ab, bc);
    EXPECT_EQ(valuesOf(diff), QStringList{"c"});
    EXPECT_EQ(diff.labelAtIndex(0), kABOtherLabel);
    EXPECT_TRUE(WCKMultiValue::differenceWithMultiValue(ab, ABMultiValue()).isEmpty());

    const QDateTime morning(QDate(2024, 5, 1), QTime(8, 0)), evening(QDate(2024, 5, 1), QTime(21, 0));
    const auto dates = list({{kABAnniversaryLabel, morning}});
    EXPECT_FALSE(WCKMultiValue::differenceDateWithMultiValue(dates, list({{kABOtherLabel, evening}})));
    EXPECT_TRUE(WCKMultiValue::differenceDateWithMultiValue(dates, list({{kABOtherLabel, evening.addDays(1)}})));

    auto dirty = list({{kABHomeLabel, QString()}, {kABWorkLabel, "kept"}});
    EXPECT_EQ(WCKMultiValue::clean(dirty), 1);
    EXPECT_EQ(valuesOf(dirty), QStringList{"kept"});
    EXPECT_EQ(WCKMultiValue::valueForLabel(dirty, kABWorkLabel).toString(), QStringLiteral("kept"));
    EXPECT_FALSE(WCKMultiValue::valueForLabel(dirty, kABHomeLabel).isValid());
}

TEST(WCKMultiValue, ArchivesKeepEveryPart)
{
    WCKMultiValueCoding::registerArchiveClass();
    const auto original = list({{kABHomeLabel, "a"}, {kABWorkLabel, "b"}, {kABOtherLabel, "c"}}, 1);
    for (bool sequential : {false, true}) {
        std::optional<WFKSequentialNodeCoding> scope;
        if (sequential)
            scope.emplace();
        WCKMultiValueCoding coding(original);
        const QByteArray data = KeyedArchiver::archivedDataWithRootObject(&coding);
        scope.reset();
        QString error;
        const QVariant root = KeyedUnarchiver::unarchiveObjectWithData(data, {WCKMultiValueCoding::className()}, &error);
        auto decoded = std::dynamic_pointer_cast<WCKMultiValueCoding>(root.value<CodingPtr>());
        ASSERT_TRUE(decoded) << error.toStdString();
        EXPECT_EQ(decoded->multiValue(), original) << (sequential ? "sequential" : "keyed");
        EXPECT_EQ(decoded->multiValue().primaryIdentifier(), original.identifierAtIndex(1));
    }
}

// Cleaning removes empty texts and empty addresses, never dates; the lookups
// answer nothing without a primary entry or a matching label; the dictionary
// form and a keyed archive without a primary entry come back as they went.
TEST(WCKMultiValue, CleaningLookupsAndTheDictionaryForm)
{
    const QDateTime day(QDate(2024, 5, 1), QTime(8, 0));
    // Built from its parts: an editable list takes one kind of value only.
    ABMutableMultiValue mixed(*ABMultiValue::fromParts({"s", "a", "d"}, {kABHomeLabel, kABWorkLabel, kABOtherLabel},
                                                       {QString(), QVariantMap(), day}, QString()));
    EXPECT_EQ(WCKMultiValue::clean(mixed), 2);
    ASSERT_EQ(mixed.count(), 1);
    EXPECT_EQ(mixed.valueAtIndex(0).toDateTime(), day);

    const auto noPrimary = ABMultiValue::fromParts({"i1", "i2"}, {kABHomeLabel, kABWorkLabel}, {"a", "b"}, QString());
    ASSERT_TRUE(noPrimary);
    EXPECT_FALSE(WCKMultiValue::primaryValue(*noPrimary).isValid());
    EXPECT_TRUE(WCKMultiValue::primaryLabel(*noPrimary).isEmpty());
    EXPECT_EQ(WCKMultiValue::identifierForLabel(*noPrimary, kABWorkLabel), QStringLiteral("i2"));
    EXPECT_TRUE(WCKMultiValue::identifierForLabel(*noPrimary, kABOtherLabel).isEmpty());
    EXPECT_TRUE(WCKMultiValue::identifierForLabel(ABMultiValue(), kABWorkLabel).isEmpty());

    const auto withPrimary = list({{kABHomeLabel, "a"}, {kABWorkLabel, "b"}}, 1);
    EXPECT_EQ(WCKMultiValue::primaryValue(withPrimary).toString(), QStringLiteral("b"));
    EXPECT_EQ(WCKMultiValue::primaryLabel(withPrimary), kABWorkLabel);
    const QVariantMap form = WCKMultiValue::abDictionaryRepresentation(withPrimary);
    for (const char *key : {"identifiers", "labels", "values", "primaryIdentifier"})
        EXPECT_TRUE(form.contains(QString::fromLatin1(key))) << key;
    EXPECT_EQ(WCKMultiValue::initWithDictionaryRepresentation(form), ABMultiValue(withPrimary));

    WCKMultiValueCoding::registerArchiveClass();
    WCKMultiValueCoding coding(*noPrimary);
    QString error;
    const QVariant root = KeyedUnarchiver::unarchiveObjectWithData(KeyedArchiver::archivedDataWithRootObject(&coding),
                                                                   {WCKMultiValueCoding::className()}, &error);
    auto decoded = std::dynamic_pointer_cast<WCKMultiValueCoding>(root.value<CodingPtr>());
    ASSERT_TRUE(decoded) << error.toStdString();
    EXPECT_EQ(decoded->multiValue().identifiers(), noPrimary->identifiers());
    EXPECT_TRUE(decoded->multiValue().primaryIdentifier().isEmpty());
}

// The editing copy answers its contact's id and keeps its writes and its
// picture to itself until the contact takes them.
TEST_F(SeededStore, TheEditingCopyKeepsItsChangesToItself)
{
    WCKPersonPtr stored = person(bob);
    ASSERT_TRUE(stored->setImageData(QByteArrayLiteral("old picture")));
    auto copy = WCKEditableCopyPerson::copyOfPerson(*stored);
    EXPECT_EQ(copy->uniqueId(), stored->uniqueId());
    EXPECT_EQ(copy->imageData(), QByteArrayLiteral("old picture"));

    EXPECT_TRUE(copy->setValueForProperty(QStringLiteral("Robert"), kABFirstNameProperty));
    EXPECT_TRUE(copy->removeValueForProperty(kABLastNameProperty));
    EXPECT_TRUE(copy->setImageData(QByteArrayLiteral("new picture")));
    EXPECT_TRUE(copy->vCardRepresentation().isEmpty());
    EXPECT_EQ(copy->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Robert"));
    EXPECT_FALSE(copy->valueForProperty(kABLastNameProperty).isValid());

    EXPECT_EQ(stored->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Bob"));
    EXPECT_EQ(stored->valueForProperty(kABLastNameProperty).toString(), QStringLiteral("marchand"));
    EXPECT_EQ(stored->imageData(), QByteArrayLiteral("old picture"));
    ASSERT_TRUE(store->save());
    const auto reopened = reopen();
    EXPECT_EQ(reopened->recordForUniqueId(bob->uniqueId())->valueForProperty(kABFirstNameProperty).toString(),
              QStringLiteral("Bob"));
    EXPECT_EQ(reopened->people().size(), 5) << "the copy never enters the book";
}

// Display names come from three places: the note property from the library's
// table under its own key, the system's own properties and labels from the
// library's table, and every other name from the address book's names (a
// name neither knows stays as it is).
TEST(WCKLocalizedPropertyOrLabel, EachNameIsAskedWhereItBelongs)
{
    const struct {
        QString name;
        QString shown;
    } cases[] = {
        {kABNoteProperty, QStringLiteral("Note")},
        {kWCKUnitTwoProperty, QStringLiteral("Unit 2")},
        {kWCKIdceeProperty, QStringLiteral("Company ID")},
        {kWCKPhoneMobileWorkLabel, QStringLiteral("work mobile")},
        {kWCKSalesRoleLabel, QStringLiteral("Sales")},
        {kWCKLabelProperty, QStringLiteral("Categories")},
        {kABFirstNameProperty, QStringLiteral("First Name")},
        {kABWorkLabel, QStringLiteral("work")},
        {kABOrganizationProperty, QStringLiteral("Company")},
        {QStringLiteral("a custom label"), QStringLiteral("a custom label")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WCKLocalizedPropertyOrLabel(c.name), c.shown) << c.name.toStdString();
}
