// A contact edited and saved carries the date the book stamped at the save,
// whichever way it was edited, so lists, date filters and peers see the edit.

#include "WCKEditableCopyPerson.h"
#include "WCKRemotePerson.h"
#include "WCKTestBook.h"

#include <QTest>

using namespace wcktest;

TEST_F(SeededStore, EditedContactCarriesTheDateOfItsSave)
{
    struct Case {
        const char *name;
        void (*edit)(WCKPerson &stored);
    } cases[] = {
        {"through the editing copy",
         [](WCKPerson &stored) {
             auto copy = WCKEditableCopyPerson::copyOfPerson(stored);
             copy->setValueForProperty(QStringLiteral("Edited"), kABJobTitleProperty);
             stored.replaceWithWCKPerson(*copy);
         }},
        {"in place", [](WCKPerson &stored) { stored.setValueForProperty(QStringLiteral("Again"), kABJobTitleProperty); }},
    };
    WCKPersonPtr stored = person(alice);
    ASSERT_TRUE(stored);
    const QDateTime created = stored->valueForProperty(kABCreationDateProperty).toDateTime();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QDateTime before = stored->valueForProperty(kABModificationDateProperty).toDateTime();
        // The clock moves past the stored date first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QDateTime::currentDateTime() > before; }, 5000));
        c.edit(*stored);
        ASSERT_TRUE(store->save());
        const QDateTime saved =
            reopen()->recordForUniqueId(alice->uniqueId())->valueForProperty(kABModificationDateProperty).toDateTime();
        EXPECT_GT(saved, before);
        EXPECT_EQ(stored->valueForProperty(kABModificationDateProperty).toDateTime(), saved);
        EXPECT_EQ(stored->valueForKey(QStringLiteral("modificationDate")).toDateTime(), saved);
        EXPECT_EQ(stored->dictionaryRepresentation().value(kABModificationDateProperty).toDateTime(), saved);
        EXPECT_EQ(stored->remoteCopy()->valueForProperty(kABModificationDateProperty).toDateTime(), saved);
        EXPECT_EQ(stored->valueForProperty(kABCreationDateProperty).toDateTime(), created);
    }
}

// Views bound to the computed names refresh when a part of the name changes.
TEST(WCKPerson, ComputedKeysAreNotifiedWithTheKeysTheyFollow)
{
    auto person = WCKEditableCopyPerson::personWithDictionary({{kABUIDProperty, QStringLiteral("p:ABPerson")}});
    QStringList changed;
    person->addChangeObserver([&](const QString &key, bool prior) {
        if (!prior)
            changed << key;
    });
    struct Case {
        QString property;
        QStringList notified;
    } cases[] = {
        {kABFirstNameProperty, {"firstName", "fullname", "fullName", "name"}},
        {kABLastNameProperty, {"lastName", "fullname", "fullName", "name"}},
        {kABOrganizationProperty, {"organization", "name", "organizationAndUnit"}},
        {kABDepartmentProperty, {"unit", "organizationAndUnit"}},
        {kWCKDivisionProperty, {"division", "organizationAndUnit"}},
        {kABNoteProperty, {"note"}},
    };
    for (const Case &c : cases) {
        changed.clear();
        person->setValueForProperty(QStringLiteral("x"), c.property);
        EXPECT_EQ(changed, c.notified) << c.property.toStdString();
    }
}

// Key-value writes: a key of the key table writes its property (nil removes
// it), the picture goes through setImageData (kept by an editable copy,
// refused by a record outside the book) and the primary category by its id.
TEST(WCKPerson, KeyValueWritesReachTheirProperties)
{
    const QByteArray picture("not really a picture");
    auto copy = WCKEditableCopyPerson::personWithDictionary(
        {{kABUIDProperty, QStringLiteral("c:ABPerson")}, {kABNoteProperty, QStringLiteral("old")}});
    EXPECT_TRUE(copy->setValueForKey(QStringLiteral("Ann"), QStringLiteral("firstName")));
    EXPECT_EQ(copy->valueForProperty(kABFirstNameProperty).toString(), QStringLiteral("Ann"));
    copy->setValueForKey(QVariant(), QStringLiteral("note"));
    EXPECT_FALSE(copy->valueForProperty(kABNoteProperty).isValid());

    QStringList changed;
    copy->addChangeObserver([&](const QString &key, bool prior) {
        if (!prior)
            changed << key;
    });
    EXPECT_TRUE(copy->setValueForKey(picture, QStringLiteral("imageData")));
    EXPECT_EQ(copy->imageData(), picture);
    EXPECT_EQ(copy->valueForKey(QStringLiteral("imageData")).toByteArray(), picture);
    EXPECT_TRUE(changed.contains(QStringLiteral("rawImageData")));

    const QVariant category = QVariantMap{{QStringLiteral("uniqueId"), QStringLiteral("42")}};
    EXPECT_TRUE(copy->setValueForKey(category, QStringLiteral("primaryCategory")));
    EXPECT_EQ(copy->valueForKey(QStringLiteral("primaryCategoryId")).toString(), QStringLiteral("42"));

    const WCKPersonPtr free = WCKPerson::personFromNewDictionary({{kABFirstNameProperty, QStringLiteral("Bo")}});
    EXPECT_FALSE(free->setValueForKey(picture, QStringLiteral("imageData")));
    EXPECT_TRUE(free->imageData().isEmpty());
}
