#include "CategoryStoreFixture.h"

#include "WABCategoryArrayController.h"
#include "WABCategoryPreferences.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WCKPersonCompareCategory.h"
#include "WPKPreferenceController.h"
#include "WPKPreferencesWindow.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/ClassRegistry.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/StoreAlerts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

namespace {

struct DefaultEntry
{
    const char *id;
    const char *name;
    std::array<float, 4> color;
    qint16 index;
};

} // namespace

TEST_F(CategoryStoreTest, FirstStartMakesSevenCategoriesWithExactColoursAndIndexes)
{
    WABCategoryController &categories = open();
    ASSERT_FALSE(categories.isFallbackStore());
    // A fresh installation numbers the six defaults by name.
    const DefaultEntry expected[] = {
        { "0", "No Category", { 0, 0, 0, 1 }, 0 },
        { "1", "Work", { 0, 0, 1, 1 }, 6 },
        { "2", "Private", { 1, 0, 0, 1 }, 4 },
        { "3", "Customers", { 0.011f, 0.819f, 0.125f, 1 }, 1 },
        { "4", "Suppliers", { 1, 0.95f, 0.29f, 1 }, 5 },
        { "5", "Family", { 0.906f, 0.682f, 0, 1 }, 2 },
        { "6", "Friends", { 0.682f, 0.117f, 0.843f, 1 }, 3 },
    };
    ASSERT_EQ(categories.categories().size(), 7);
    for (const DefaultEntry &entry : expected) {
        SCOPED_TRACE(entry.id);
        WABCategory *category = categories.categoryForUniqueId(QString::fromLatin1(entry.id));
        ASSERT_EQ(category->uniqueId(), QString::fromLatin1(entry.id));
        EXPECT_EQ(category->name(), QString::fromLatin1(entry.name));
        EXPECT_EQ(category->index(), entry.index);
        EXPECT_EQ(category->types(), 127);
        EXPECT_EQ(category->colorComponents(), std::optional(entry.color));
        EXPECT_EQ(category->isEditable(), entry.index != 0);
    }
    // All of it is on disk: a second start reads the same.
    WABCategoryController &again = open();
    EXPECT_EQ(idsOf(again.categories()), (QStringList{ "0", "3", "5", "6", "2", "4", "1" }));
    EXPECT_EQ(again.categoryForUniqueId(QStringLiteral("3"))->colorComponents(),
              std::optional(std::array<float, 4>{ 0.011f, 0.819f, 0.125f, 1 }));
}

class CategoryLookupTest : public CategoryStoreTest
{
protected:
    void SetUp() override
    {
        CategoryStoreTest::SetUp();
        open();
        // "1" allows contacts and groups only, "2" everything.
        store->categoryForUniqueId(QStringLiteral("1"))->setTypes(3);
        ASSERT_TRUE(store->save());
    }
};

TEST_F(CategoryLookupTest, SingleLookupsFallBackToNoCategory)
{
    const struct {
        QString id;
        qint16 type; // -1: no type asked
        const char *expected;
    } cases[] = {
        { QString(), -1, "0" },
        { QStringLiteral("0"), -1, "0" },
        { QStringLiteral("never-stored"), -1, "0" },
        { QStringLiteral("1"), -1, "1" },
        { QStringLiteral("1"), 1, "1" },
        { QStringLiteral("1"), 64, "0" },
        { QStringLiteral("1"), 0, "0" },
        { QStringLiteral("2"), 64, "2" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.id + QLatin1Char('/') + QString::number(c.type)));
        WABCategory *found = c.type < 0 ? store->categoryForUniqueId(c.id) : store->categoryForUniqueId(c.id, c.type);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->uniqueId(), QString::fromLatin1(c.expected));
    }
}

// The task and event writers get each category's name and its colour as a
// hexadecimal code with truncated components, the form every stored code
// has (0.819 × 255 = 208.8 is D0, where rounding would give D1).
TEST_F(CategoryLookupTest, WritersGetTheNameAndTheTruncatedColourCode)
{
    WABCategoryController::setSharedInstance(std::move(store));
    const WBRKCategoryLookup lookup = WABCategoryController::calendarLookup();
    const struct {
        const char *id;
        const char *name;
        const char *code;
    } cases[] = {
        { "3", "Customers", "#02D01F" },
        { "6", "Friends", "#AD1DD6" },
        { "2", "Private", "#FF0000" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        const std::optional<WBRKCategoryInfo> found = lookup(QString::fromLatin1(c.id));
        ASSERT_TRUE(found);
        EXPECT_EQ(found->name, QString::fromLatin1(c.name));
        EXPECT_EQ(found->colorCode, QString::fromLatin1(c.code));
    }
    EXPECT_EQ(wbrkCategoryIdText(QStringLiteral("3"), lookup(QStringLiteral("3"))),
              QStringLiteral("3<![Customers]!>#02D01F"));
    // A category without a colour has no code: its text ends at the name.
    const WBRKCategoryInfo plain = WBRKCategoryInfo::fromNameAndColor(QStringLiteral("Plain"), QColor());
    EXPECT_TRUE(plain.colorCode.isEmpty());
    EXPECT_EQ(wbrkCategoryIdText(QStringLiteral("9"), plain), QStringLiteral("9<![Plain]!>"));
    WABCategoryController::setSharedInstance(nullptr);
}

TEST_F(CategoryLookupTest, ListLookups)
{
    const QString unknown = QStringLiteral("unknown");
    const struct {
        const char *what;
        QList<WABCategory *> found;
        QStringList expected;
    } cases[] = {
        { "empty", store->categoriesForUniqueIds({}), { "0" } },
        { "unknown adds No Category once", store->categoriesForUniqueIds({ "2", unknown, "x" }), { "0", "2" } },
        { "ignoring unknown", store->categoriesForUniqueIds({ "2", unknown }, true), { "2" } },
        { "repeated id", store->categoriesForUniqueIds({ "2", "2" }), { "2", "2" } },
        // Sorted by name: Customers, Private, Work.
        { "sorted", store->categoriesForUniqueIds({ "1", "2", "3" }), { "3", "2", "1" } },
        { "without the type, in place", store->categoriesForUniqueIdsContainingType({ "1", "2" }, 64), { "2", "0" } },
        { "containing 0", store->categoriesContainingType(0), { "0" } },
        { "containing 128", store->categoriesContainingType(128), { "0" } },
        { "containing 64, sorted", store->categoriesContainingType(64, true), { "0", "3", "5", "6", "2", "4" } },
        { "matching 3", store->categoriesMatchingType(3), { "0", "1" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(idsOf(c.found), c.expected);
    }

    EXPECT_FALSE(store->containsNonExistingCategoriesForUniqueIds({}, 4));
    EXPECT_TRUE(store->containsNonExistingCategoriesForUniqueIds({ "2", unknown }, 4));
    EXPECT_TRUE(store->containsNonExistingCategoriesForUniqueIds({ "1" }, 4));
    EXPECT_FALSE(store->containsNonExistingCategoriesForUniqueIds({ "1", "2" }, 2));
    EXPECT_FALSE(store->categoryExistsForUniqueId(QString()));
    EXPECT_TRUE(store->categoryExistsForUniqueId(QStringLiteral("0")));
}

TEST_F(CategoryLookupTest, PerKindListsFollowSaves)
{
    platform::ArrayController *tasks = store->taskCategoriesArrayController();
    auto ids = [](platform::ArrayController *list) {
        QStringList found;
        for (const QVariant &object : list->arrangedObjects())
            found << qobject_cast<WABCategory *>(object.value<QObject *>())->uniqueId();
        return found;
    };
    // "1" lost the task bit in SetUp.
    EXPECT_EQ(ids(tasks), (QStringList{ "0", "3", "5", "6", "2", "4" }));
    EXPECT_EQ(ids(store->groupCategoriesArrayController()), (QStringList{ "0", "3", "5", "6", "2", "4", "1" }));

    WABCategory *made = store->createCategoryWithName(QStringLiteral("Accounts"), Qt::green, 4);
    // Not saved yet: lookups still give the saved state.
    EXPECT_EQ(store->categoryForUniqueId(made->uniqueId())->uniqueId(), QStringLiteral("0"));
    ASSERT_TRUE(store->save());
    EXPECT_EQ(ids(tasks), (QStringList{ "0", made->uniqueId(), "3", "5", "6", "2", "4" }));
    EXPECT_TRUE(ids(store->contactCategoriesArrayController()).indexOf(made->uniqueId()) < 0);
    EXPECT_EQ(made->index(), 7);

    store->deleteCategory(store->categoryForUniqueId(QStringLiteral("3")));
    store->deleteCategory(store->noneCategory()); // never goes
    ASSERT_TRUE(store->save());
    EXPECT_EQ(ids(tasks), (QStringList{ "0", made->uniqueId(), "5", "6", "2", "4" }));
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("3"))->uniqueId(), QStringLiteral("0"));
    EXPECT_TRUE(store->categoryExistsForUniqueId(QStringLiteral("0")));
}

TEST_F(CategoryStoreTest, DeleteAndInsertOfOneIdInOneSaveKeepsTheNewCategory)
{
    open();
    WABCategory *old = store->categoryForUniqueId(QStringLiteral("2"));
    store->deleteCategory(old);
    WABCategory *replacement = store->createCategoryWithName(QStringLiteral("Home"), Qt::cyan, 0);
    replacement->setUniqueId(QStringLiteral("2"));
    ASSERT_TRUE(store->save());
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("2")), replacement);
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("2"))->name(), QStringLiteral("Home"));
    EXPECT_EQ(store->categoriesArrayController()->arrangedObjects().count(replacement), 1);
    EXPECT_EQ(store->categoriesArrayController()->indexOfArrangedObject(old), -1);

    // The reset does the same for all seven at once.
    store->categoryForUniqueId(QStringLiteral("1"))->setName(QStringLiteral("Job"));
    store->resetToDefaultCategories();
    EXPECT_EQ(idsOf(store->categories()), (QStringList{ "0", "3", "5", "6", "2", "4", "1" }));
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("1"))->name(), QStringLiteral("Work"));
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("1"))->index(), 1);
    EXPECT_EQ(store->categoryForUniqueId(QStringLiteral("6"))->index(), 6);
    EXPECT_EQ(store->categoriesArrayController()->arrangedObjects().size(), 7);
    WABCategoryController &again = open();
    EXPECT_EQ(again.categories().size(), 7);
}

TEST_F(CategoryStoreTest, SorterSurvivesARestart)
{
    open();
    int changes = 0;
    QObject context;
    platform::NotificationCenter::defaultCenter().addObserver(
        &context, WABCategoryController::didChangeNotification, store.get(),
        [&](const platform::Notification &) { ++changes; });
    store->setCategoriesSorter(WABCategorySorter::indexSorter());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(idsOf(store->categories()), (QStringList{ "0", "3", "5", "6", "2", "4", "1" }));
    store->categoryForUniqueId(QStringLiteral("1"))->setIndex(1);
    store->categoryForUniqueId(QStringLiteral("3"))->setIndex(6);
    ASSERT_TRUE(store->save());

    WABCategoryController &again = open();
    EXPECT_EQ(again.categoriesSorter().key(), WABCategorySorter::Key::Index);
    EXPECT_EQ(idsOf(again.categories()), (QStringList{ "0", "1", "5", "6", "2", "4", "3" }));
    EXPECT_EQ(again.persistentStoreCoordinator()
                  ->metadataForPersistentStore(again.persistentStoreCoordinator()->persistentStores().value(0))
                  .value(WABCategoryController::sorterDefaultsKey)
                  .toByteArray(),
              WABCategorySorter::indexSorter().archived());

    again.setCategoriesSorter(WABCategorySorter::nameSorter());
    WABCategoryController &third = open();
    EXPECT_EQ(third.categoriesSorter().key(), WABCategorySorter::Key::Name);
    // By name "No Category" still leads, before "Customers".
    EXPECT_EQ(idsOf(third.categories()).first(), QStringLiteral("0"));
}

TEST_F(CategoryStoreTest, NotificationsAroundSaves)
{
    open();
    QStringList seen;
    QObject context;
    for (const QString &name : { WABCategoryController::willChangeNotification,
                                 WABCategoryController::didChangeNotification })
        platform::NotificationCenter::defaultCenter().addObserver(
            &context, name, store.get(), [&](const platform::Notification &n) {
                seen << n.name + QLatin1Char(':') + QString::number(n.userInfo.value("updated").toList().size());
            });
    store->categoryForUniqueId(QStringLiteral("4"))->setName(QStringLiteral("Vendors"));
    ASSERT_TRUE(store->save());
    EXPECT_EQ(seen, (QStringList{ "WABLabelWillChangeNotification:0", "WABLabelChangedNotification:1" }));
    // A save that changed nothing announces no change.
    seen.clear();
    ASSERT_TRUE(store->save());
    EXPECT_EQ(seen, QStringList{ "WABLabelWillChangeNotification:0" });
}

TEST_F(CategoryStoreTest, UnopenableStoreIsKeptAsideForAFreshOne)
{
    platform::installStoreProblemAlerts();
    QFile junk(storePath());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a store");
    junk.close();
    WABCategoryController &categories = open();
    EXPECT_FALSE(categories.isFallbackStore());
    QCoreApplication::processEvents(); // the alert does not wait
    platform::setStoreProblemHandler({});
    EXPECT_EQ(alerts, 1);
    const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("Categories.coredata.damaged-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_TRUE(lastAlert.informativeText.contains(dir.filePath(kept.first())));
    ASSERT_NE(categories.noneCategory(), nullptr);
    // The damaged file is kept as it was.
    QFile file(dir.filePath(kept.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("this is not a store"));
}

TEST_F(CategoryStoreTest, HelperGetsNoStoreWithoutTheFile)
{
    WABCategoryController::Options helper = options();
    helper.createsStore = false;
    EXPECT_EQ(WABCategoryController::open(helper), nullptr);
    EXPECT_FALSE(QFile::exists(storePath()));
    open();
    store.reset();
    auto opened = WABCategoryController::open(helper);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->categories().size(), 7);
}

// The copy is the store as last saved: a category saved a moment ago is in
// it, though the store keeps recent saves in its log file beside it.
TEST_F(CategoryStoreTest, BackupCopiesTheStoreOnce)
{
    open();
    ASSERT_NE(store->createCategoryWithName(QStringLiteral("Saved just now"), QColor(Qt::red), 4), nullptr);
    ASSERT_TRUE(store->save());
    QTemporaryDir target;
    EXPECT_TRUE(store->backupDBToPath(target.path()));
    const QString copy = target.filePath(QStringLiteral("Categories.coredata"));
    ASSERT_TRUE(QFile::exists(copy));
    {
        WABCategoryController::Options options;
        options.storePath = copy;
        options.createsStore = false;
        auto restored = WABCategoryController::open(options);
        ASSERT_NE(restored, nullptr);
        QStringList names;
        for (const WABCategory *category : restored->categories())
            names << category->name();
        EXPECT_TRUE(names.contains(QStringLiteral("Saved just now"))) << names.join(u'|').toStdString();
    }
    for (const char *suffix : { "-wal", "-shm" })
        QFile::remove(copy + QLatin1String(suffix));
    EXPECT_FALSE(store->backupDBToPath(target.path()));
    EXPECT_FALSE(store->restoreDBFromPath(target.path()));
}

TEST_F(CategoryLookupTest, PersonsSortByTheirPrimaryContactCategory)
{
    WCKPerson::loadDefaultProperties();
    platform::ABAddressBook book(dir.filePath(QStringLiteral("AddressBook.sqlite")));
    ASSERT_TRUE(book.isOpen());
    // Category "6" ("Friends") does not allow contacts: it sorts as none.
    store->categoryForUniqueId(QStringLiteral("6"))->setTypes(WABCategory::taskCategoryType);
    ASSERT_TRUE(store->save());
    const struct {
        const char *name;
        const char *category;
    } people[] = { { "work", "1" }, { "friends", "6" }, { "customers", "3" }, { "none", nullptr },
                   { "unknown", "zz" }, { "private", "2" } };
    QHash<QString, QString> nameOf;
    for (const auto &entry : people) {
        auto person = platform::ABPerson::create();
        ASSERT_TRUE(book.addRecord(person));
        nameOf.insert(person->uniqueId(), QString::fromLatin1(entry.name));
    }
    ASSERT_TRUE(book.save());
    WCKAddressBook::setSharedAddressBook(std::make_unique<WCKCoreDataAddressBook>(&book));
    QList<WCKPersonPtr> persons = WCKAddressBook::sharedAddressBook()->people();
    ASSERT_EQ(persons.size(), 6);
    for (const WCKPersonPtr &person : persons) {
        for (const auto &entry : people) {
            if (entry.category && nameOf.value(person->uniqueId()) == QLatin1String(entry.name))
                person->setPrimaryCategoryId(QString::fromLatin1(entry.category));
        }
    }
    std::sort(persons.begin(), persons.end(), [&](const WCKPersonPtr &a, const WCKPersonPtr &b) {
        return WCKPersonCompareCategory(*store, *a, *b) < 0;
    });
    QStringList order, firstIds;
    for (const WCKPersonPtr &person : persons)
        order << nameOf.value(person->uniqueId());
    for (int i = 0; i < 3; ++i)
        firstIds << persons.at(i)->uniqueId();
    WCKAddressBook::setSharedAddressBook(nullptr);
    // The three without a contact category come first, by unique id.
    EXPECT_EQ(QSet<QString>(order.begin(), order.begin() + 3), (QSet<QString>{ "none", "unknown", "friends" }));
    EXPECT_EQ(order.mid(3), (QStringList{ "customers", "private", "work" }));
    EXPECT_TRUE(std::is_sorted(firstIds.begin(), firstIds.end()));
}

TEST_F(CategoryStoreTest, EditCategoriesOpensThePreferencesOnThePane)
{
    WABCategoryController::setSharedInstance(WABCategoryController::open(options()));
    WABCategoryController *shared = WABCategoryController::sharedInstance();
    ASSERT_NE(shared, nullptr);
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryPreferences"),
                                           [] { return WABCategoryPreferences::sharedInstance(); });
    shared->createNewCategory(nullptr);
    WPKPreferenceController *window = WPKPreferenceController::sharedPreferenceController();
    EXPECT_EQ(window->getCurrentClient(), WABCategoryPreferences::sharedInstance());
    EXPECT_EQ(window->currentIdentifier(), QStringLiteral("CategoriesId"));
    window->close();
    WABCategoryController::setSharedInstance(nullptr);
}
