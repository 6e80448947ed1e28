#include "CategoryStoreFixture.h"

#include "WABCategoryRecordUpgrade.h"
#include "WABLabelController.h"

#include "WCKAddressBook.h"
#include "WCKGroup.h"
#include "WCKPerson.h"
#include "WCMKCoreCall.h"
#include "WCMKRecordManager.h"
#include "WCMKSpotlightQueue.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABGroup.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/PropertyList.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/testmain/LogCapture.h"

#include <QDir>

namespace {

QVariantList colour(const char *r, const char *g, const char *b)
{
    return { QString::fromLatin1(r), QString::fromLatin1(g), QString::fromLatin1(b), QStringLiteral("1.000000") };
}

} // namespace

class LabelMigrationTest : public CategoryStoreTest
{
protected:
    void writeLabels(const QVariantMap &labels, const QVariantMap &links = {})
    {
        ASSERT_TRUE(platform::PropertyList::writeFile(dir.filePath(QStringLiteral("labels.plist")), labels,
                                                      platform::PlistFormat::Xml));
        if (!links.isEmpty()) {
            ASSERT_TRUE(platform::PropertyList::writeFile(dir.filePath(QStringLiteral("labelsProperties.plist")),
                                                          links, platform::PlistFormat::Xml));
        }
    }
};

TEST_F(LabelMigrationTest, LabelsBecomeCategoriesWithTheirKindsAndOrder)
{
    writeLabels({
        { "LabelColors", QVariantMap{ { "A", colour("0.500000", "0.250000", "0.000000") },
                                      { "B", colour("0.000000", "1.000000", "0.000000") },
                                      { "C", colour("0.100000", "0.100000", "0.100000") } } },
        { "LabelNames", QVariantMap{ { "A", "Clients" }, { "B", "Admin" }, { "C", "Mixed" }, { "D", "Ghost" } } },
        { "LabelRepresents", QVariantMap{ { "A", "4" }, { "B", "1" }, { "D", "15" } } },
        { "LabelKeysOrder", QStringList{ "B", "D", "C", "A" } },
    });
    open();
    const struct {
        const char *id;
        const char *name;
        qint16 types;
        qint16 index;
    } expected[] = {
        { "A", "Clients", 113, 3 }, // contacts only, plus events, notes, projects
        { "B", "Admin", 116, 1 },   // tasks only, plus the same
        { "C", "Mixed", 127, 2 },   // no kinds entry: the new-category default
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.id);
        WABCategory *category = store->categoryForUniqueId(QString::fromLatin1(e.id));
        ASSERT_EQ(category->uniqueId(), QString::fromLatin1(e.id));
        EXPECT_EQ(category->name(), QString::fromLatin1(e.name));
        EXPECT_EQ(category->types(), e.types);
        EXPECT_EQ(category->index(), e.index);
    }
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("A"))->colorComponents(),
              std::optional(std::array<float, 4>{ 0.5f, 0.25f, 0.0f, 1.0f }));
    // A label without a colour gives no category.
    EXPECT_FALSE(store->categoryExistsForUniqueId(QStringLiteral("D")));
    EXPECT_EQ(idsOf(store->categories()), (QStringList{ "0", "B", "A", "C" }));
}

TEST_F(LabelMigrationTest, LabelsOfStillOlderReleasesComeFromTheDefaults)
{
    defaults->setObject(QVariantMap{ { "7", colour("1.0", "0.0", "0.0") }, { "8", colour("0.0", "0.0", "1.0") } },
                        QStringLiteral("LabelColors"));
    defaults->setObject(QVariantMap{ { "7", "Zeta" }, { "8", "alpha" } }, QStringLiteral("LabelNames"));
    open();
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("7"))->types(), 119); // no communication bit
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("8"))->index(), 1);   // ordered by name, case ignored
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("7"))->index(), 2);
    const QVariantMap written = platform::PropertyList::readFile(dir.filePath(QStringLiteral("labels.plist"))).toMap();
    EXPECT_EQ(written.value("LabelKeysOrder").toStringList(), (QStringList{ "8", "7" }));
    EXPECT_EQ(written.value("LabelRepresents").toMap().value("7").toString(), QStringLiteral("7"));
}

// The labels taken from the defaults cannot be written where "labels.plist"
// goes (something else is in its place): that is logged, and the categories
// are still made from them.
TEST_F(LabelMigrationTest, LabelsThatCannotBeWrittenAreOnlyLogged)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("labels.plist")));
    defaults->setObject(QVariantMap{ { "7", colour("1.0", "0.0", "0.0") } }, QStringLiteral("LabelColors"));
    defaults->setObject(QVariantMap{ { "7", "Zeta" } }, QStringLiteral("LabelNames"));
    LogCapture log;
    open();
    EXPECT_TRUE(log.contains(QStringLiteral("WABLabelController: init: can't write categories to file: %1")
                                 .arg(dir.filePath(QStringLiteral("labels.plist")))))
        << LogCapture::lines().join(u'\n').toStdString();
    ASSERT_TRUE(store->categoryExistsForUniqueId(QStringLiteral("7")));
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("7"))->name(), QStringLiteral("Zeta"));
}

TEST_F(LabelMigrationTest, DefaultLabelsDropLinksToOtherLabels)
{
    ASSERT_TRUE(platform::PropertyList::writeFile(dir.filePath(QStringLiteral("labelsProperties.plist")),
                                                  QVariantMap{ { "p1", "3" }, { "p2", "gone" } },
                                                  platform::PlistFormat::Xml));
    const WABLabelController labels(dir.path(), *defaults);
    EXPECT_EQ(labels.linkForKey(QStringLiteral("p1")), QStringLiteral("3"));
    EXPECT_TRUE(labels.linkForKey(QStringLiteral("p2")).isEmpty());
    EXPECT_EQ(labels.coreDataMigrationCategoriesDictionary().value("LabelKeysOrder").toStringList(),
              (QStringList{ "3", "5", "6", "2", "4", "1" }));
}

TEST_F(LabelMigrationTest, RecordsGetTheCategoriesOfTheirLabels)
{
    WCKPerson::loadDefaultProperties();
    WCKGroup::loadDefaultProperties();
    platform::ABAddressBook book(dir.filePath(QStringLiteral("AddressBook.sqlite")));
    ASSERT_TRUE(book.isOpen());
    auto anna = platform::ABPerson::create();
    anna->setValueForProperty(QStringLiteral("Anna"), platform::kABFirstNameProperty);
    auto ben = platform::ABPerson::create();
    ben->setValueForProperty(QStringLiteral("Ben"), platform::kABFirstNameProperty);
    auto club = platform::ABGroup::create();
    club->setValueForProperty(QStringLiteral("Club"), platform::kABGroupNameProperty);
    for (const platform::ABRecordPtr &record : std::initializer_list<platform::ABRecordPtr>{ anna, ben, club })
        ASSERT_TRUE(book.addRecord(record));
    ASSERT_TRUE(book.save());
    WCKAddressBook::setSharedAddressBook(std::make_unique<WCKCoreDataAddressBook>(&book));
    WCKAddressBook *contacts = WCKAddressBook::sharedAddressBook();
    // A call the user had labelled, in the communication store.
    WCMKRecordManager::setSharedInstance(std::make_unique<WCMKRecordManager>(dir.filePath(QStringLiteral("Communications"))));
    platform::ManagedObjectContext *communications = WCMKRecordManager::sharedInstance()->managedObjectContext();
    auto *call = communications->insertNewObject<WCMKCoreCall>(QStringLiteral("Call"));
    ASSERT_TRUE(communications->save());

    writeLabels(
        {
            { "LabelColors", QVariantMap{ { "A", colour("0.5", "0.5", "0.5") } } },
            { "LabelNames", QVariantMap{ { "A", "Clients" }, { "D", "Ghost" } } },
            { "LabelRepresents", QVariantMap{ { "A", "6" } } },
            { "LabelKeysOrder", QStringList{ "A" } },
        },
        { { anna->uniqueId(), "A" }, { ben->uniqueId(), "D" }, { club->uniqueId(), "A" }, { call->uniqueId(), "A" } });
    // Ben had a category the old label replaces with none.
    auto benRecord = std::dynamic_pointer_cast<WCKPerson>(contacts->recordForUniqueId(ben->uniqueId()));
    ASSERT_TRUE(benRecord);
    benRecord->setPrimaryCategoryId(QStringLiteral("A"));

    WABCategoryController::Options withRecords = options();
    withRecords.upgradeRecords = &WABCategoryRecordUpgrade::upgradeRecords;
    store = WABCategoryController::open(withRecords);
    auto person = [&](const platform::ABRecordPtr &record) {
        return std::dynamic_pointer_cast<WCKPerson>(contacts->recordForUniqueId(record->uniqueId()));
    };
    EXPECT_EQ(person(anna)->primaryCategoryId(), QStringLiteral("A"));
    EXPECT_TRUE(person(ben)->categoryIds().isEmpty());
    auto group = std::dynamic_pointer_cast<WCKGroup>(contacts->recordForUniqueId(club->uniqueId()));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->primaryCategoryId(), QStringLiteral("A"));
    EXPECT_FALSE(contacts->hasUnsavedChanges());
    EXPECT_EQ(call->primaryCategoryId(), QStringLiteral("A"));
    EXPECT_FALSE(communications->hasChanges());
    WCMKSpotlightQueue::shared().waitUntilIdle();
    WCMKRecordManager::setSharedInstance(nullptr);
    WCKAddressBook::setSharedAddressBook(nullptr);
}
