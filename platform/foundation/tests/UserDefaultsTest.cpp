#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using platform::UserDefaults;

namespace {

class UserDefaultsTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    const QString app = QStringLiteral("com.example.App");
    const QString suite = QStringLiteral("com.example.Suite");

    std::unique_ptr<UserDefaults> open() { return std::make_unique<UserDefaults>(app, folder.path()); }
};

} // namespace

TEST_F(UserDefaultsTest, ValuesAreWrittenAndReloadedByANewInstance)
{
    const QVariantMap dict{{QStringLiteral("nested"), QVariantList{1, QStringLiteral("x")}}};
    {
        auto defaults = open();
        defaults->setObject(QStringLiteral("text"), QStringLiteral("WFKString"));
        defaults->setBool(true, QStringLiteral("WFKFlag"));
        defaults->setInteger(1LL << 40, QStringLiteral("WFKCount"));
        defaults->setDouble(2.5, QStringLiteral("WFKRatio"));
        defaults->setObject(dict, QStringLiteral("WFKDict"));
        defaults->setObject(QByteArray("\x01\x02"), QStringLiteral("WFKData"));
        defaults->setObject(QVariantList{QStringLiteral("a")}, QStringLiteral("WFKList"));
        defaults->setObject(QStringLiteral("gone"), QStringLiteral("WFKRemoved"));
        defaults->removeObjectForKey(QStringLiteral("WFKRemoved"));
        ASSERT_TRUE(defaults->synchronize());
    }
    const QString path = folder.path() + QStringLiteral("/com.example.App.plist");
    platform::PlistFormat format = platform::PlistFormat::Binary;
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(platform::PropertyList::read(file.readAll(), nullptr, &format).isValid());
    EXPECT_EQ(format, platform::PlistFormat::Xml);

    auto reloaded = open();
    EXPECT_EQ(reloaded->stringForKey(QStringLiteral("WFKString")), QStringLiteral("text"));
    EXPECT_TRUE(reloaded->boolForKey(QStringLiteral("WFKFlag")));
    EXPECT_EQ(reloaded->integerForKey(QStringLiteral("WFKCount")), 1LL << 40);
    EXPECT_EQ(reloaded->doubleForKey(QStringLiteral("WFKRatio")), 2.5);
    EXPECT_EQ(reloaded->dictionaryForKey(QStringLiteral("WFKDict")), dict);
    EXPECT_EQ(reloaded->dataForKey(QStringLiteral("WFKData")), QByteArray("\x01\x02"));
    EXPECT_EQ(reloaded->arrayForKey(QStringLiteral("WFKList")), QVariantList{QStringLiteral("a")});
    EXPECT_FALSE(reloaded->objectForKey(QStringLiteral("WFKRemoved")).isValid());
    // Typed getters answer nothing for values of another kind.
    EXPECT_TRUE(reloaded->arrayForKey(QStringLiteral("WFKString")).isEmpty());
    EXPECT_TRUE(reloaded->dataForKey(QStringLiteral("WFKString")).isEmpty());
    EXPECT_TRUE(reloaded->stringForKey(QStringLiteral("WFKDict")).isEmpty());
}

TEST_F(UserDefaultsTest, SuiteOverridesDomainWhichOverridesRegistration)
{
    {
        UserDefaults other(suite, folder.path());
        other.setPersistentDomain({{QStringLiteral("Key"), QStringLiteral("suite")}}, suite);
    }
    auto defaults = open();
    defaults->registerDefaults({{QStringLiteral("Key"), QStringLiteral("registration")},
                                {QStringLiteral("OnlyRegistered"), 7}});
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("Key")), QStringLiteral("registration"));
    defaults->setObject(QStringLiteral("domain"), QStringLiteral("Key"));
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("Key")), QStringLiteral("domain"));
    defaults->addSuiteNamed(suite);
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("Key")), QStringLiteral("suite"));
    EXPECT_EQ(defaults->integerForKey(QStringLiteral("OnlyRegistered")), 7);

    const QVariantMap all = defaults->dictionaryRepresentation();
    EXPECT_EQ(all.value(QStringLiteral("Key")), QVariant(QStringLiteral("suite")));
    EXPECT_EQ(all.value(QStringLiteral("OnlyRegistered")).toInt(), 7);

    defaults->removeSuiteNamed(suite);
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("Key")), QStringLiteral("domain"));
    defaults->removeObjectForKey(QStringLiteral("Key"));
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("Key")), QStringLiteral("registration"));
    // The registration domain is never written.
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_FALSE(open()->persistentDomainForName(app).contains(QStringLiteral("OnlyRegistered")));
}

TEST_F(UserDefaultsTest, ChangesPostTheNotificationAndUnchangedSetsDoNot)
{
    auto defaults = open();
    QObject context;
    int posts = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &context, QString::fromLatin1(UserDefaults::didChangeNotification), defaults.get(),
        [&](const platform::Notification &) { ++posts; });
    defaults->setObject(QStringLiteral("a"), QStringLiteral("K"));
    EXPECT_EQ(posts, 1);
    defaults->setObject(QStringLiteral("a"), QStringLiteral("K"));
    EXPECT_EQ(posts, 1);
    defaults->setObject(QStringLiteral("b"), QStringLiteral("K"));
    defaults->removeObjectForKey(QStringLiteral("K"));
    defaults->removeObjectForKey(QStringLiteral("K"));
    EXPECT_EQ(posts, 3);
}

TEST_F(UserDefaultsTest, ValuesWithoutPlistFormAreRefused)
{
    auto defaults = open();
    defaults->setObject(QStringLiteral("kept"), QStringLiteral("K"));
    defaults->setObject(QUrl(QStringLiteral("https://example.org")), QStringLiteral("K"));
    defaults->setObject(QVariantList{1, QUrl()}, QStringLiteral("Other"));
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("K")), QStringLiteral("kept"));
    EXPECT_FALSE(defaults->objectForKey(QStringLiteral("Other")).isValid());
    EXPECT_TRUE(defaults->synchronize());
}

// The complement reads the flag as boolForKey does (absent, registered, a
// "YES" string) and stores the opposite as a boolean of its own.
TEST_F(UserDefaultsTest, ComplementStoresTheOppositeOfTheFlagAsRead)
{
    auto defaults = open();
    defaults->registerDefaults({{QStringLiteral("Registered"), true}});
    defaults->setObject(QStringLiteral("YES"), QStringLiteral("Text"));
    const struct {
        const char *key;
        bool once;
    } cases[] = {{"Absent", true}, {"Registered", false}, {"Text", false}};
    for (const auto &c : cases) {
        const QString key = QLatin1String(c.key);
        const bool before = defaults->boolForKey(key);
        defaults->complementBoolForKey(key);
        EXPECT_EQ(defaults->boolForKey(key), c.once) << c.key;
        EXPECT_EQ(defaults->objectForKey(key).metaType().id(), QMetaType::Bool) << c.key;
        defaults->complementBoolForKey(key);
        EXPECT_EQ(defaults->boolForKey(key), before) << c.key;
    }
    // Written into the application domain, so a new instance reads it.
    defaults->complementBoolForKey(QStringLiteral("Absent"));
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_TRUE(open()->boolForKey(QStringLiteral("Absent")));
}

TEST_F(UserDefaultsTest, SynchronizeReloadsChangesMadeByOthers)
{
    auto first = open();
    first->setObject(QStringLiteral("one"), QStringLiteral("K"));
    ASSERT_TRUE(first->synchronize());
    auto second = open();
    second->setObject(QStringLiteral("two"), QStringLiteral("K"));
    ASSERT_TRUE(second->synchronize());
    EXPECT_EQ(first->stringForKey(QStringLiteral("K")), QStringLiteral("one"));
    ASSERT_TRUE(first->synchronize());
    EXPECT_EQ(first->stringForKey(QStringLiteral("K")), QStringLiteral("two"));
}

// Written as made: while the instance that made them has not synchronized
// (as when a crash ends it), its changes are in the file already, with what
// the file held before.
TEST_F(UserDefaultsTest, ChangesWrittenAsMadeReachTheFileWithoutASynchronize)
{
    const auto fileHolds = [this](const QString &key, const QVariant &value) {
        return UserDefaults(app, folder.path()).objectForKey(key) == value;
    };
    auto other = open();
    other->setObject(QStringLiteral("theirs"), QStringLiteral("Elsewhere"));
    ASSERT_TRUE(other->synchronize());

    auto defaults = open();
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("Elsewhere")), QStringLiteral("theirs"));
    defaults->setWritesChangesWhenMade(true);
    defaults->setInteger(3, QStringLiteral("SharingStatus"));
    defaults->setBool(true, QStringLiteral("Shown"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return fileHolds(QStringLiteral("SharingStatus"), 3); }, 5000));
    EXPECT_TRUE(fileHolds(QStringLiteral("Shown"), true));
    EXPECT_TRUE(fileHolds(QStringLiteral("Elsewhere"), QStringLiteral("theirs")));
    defaults->removeObjectForKey(QStringLiteral("Shown"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !fileHolds(QStringLiteral("Shown"), true); }, 5000));

    // Without the flag a change waits for synchronize().
    defaults->setWritesChangesWhenMade(false);
    defaults->setInteger(4, QStringLiteral("SharingStatus"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(fileHolds(QStringLiteral("SharingStatus"), 3));
}

TEST_F(UserDefaultsTest, DomainNamesStayInsideTheFolder)
{
    auto defaults = open();
    const QString hostile = QStringLiteral("../../escaped");
    defaults->setPersistentDomain({{QStringLiteral("K"), 1}}, hostile);
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_FALSE(QFile::exists(folder.path() + QStringLiteral("/../../escaped.plist")));
    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(open()->persistentDomainForName(hostile).value(QStringLiteral("K")).toInt(), 1);
}

// A snapshot gives back every layer and the folder's files as they were:
// what was registered, set, added as a suite or written after it is gone,
// in memory and on disk, and only a real change is announced.
TEST_F(UserDefaultsTest, RestoringASnapshotGivesBackLayersAndFiles)
{
    auto defaults = open();
    defaults->registerDefaults({{QStringLiteral("Registered"), 1}});
    defaults->setObject(QStringLiteral("before"), QStringLiteral("Key"));
    ASSERT_TRUE(defaults->synchronize());
    defaults->setObject(QStringLiteral("unsaved"), QStringLiteral("Pending"));
    const QStringList filesBefore = QDir(folder.path()).entryList(QDir::Files);
    const UserDefaults::Snapshot snapshot = defaults->snapshot();

    defaults->registerDefaults({{QStringLiteral("Registered"), 2}, {QStringLiteral("Later"), 3}});
    defaults->setObject(QStringLiteral("after"), QStringLiteral("Key"));
    defaults->removeObjectForKey(QStringLiteral("Pending"));
    defaults->setPersistentDomain({{QStringLiteral("FromSuite"), true}}, suite);
    defaults->addSuiteNamed(suite);
    ASSERT_TRUE(defaults->synchronize());
    ASSERT_NE(QDir(folder.path()).entryList(QDir::Files), filesBefore);

    QObject context;
    int posts = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &context, QString::fromLatin1(UserDefaults::didChangeNotification), defaults.get(),
        [&](const platform::Notification &) { ++posts; });
    defaults->restore(snapshot);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(defaults->integerForKey(QStringLiteral("Registered")), 1);
    EXPECT_FALSE(defaults->objectForKey(QStringLiteral("Later")).isValid());
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("Key")), QStringLiteral("before"));
    EXPECT_EQ(defaults->stringForKey(QStringLiteral("Pending")), QStringLiteral("unsaved"));
    EXPECT_FALSE(defaults->objectForKey(QStringLiteral("FromSuite")).isValid());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), filesBefore);
    // The restored files are what the next reader finds, and the change not
    // saved before the snapshot is still waiting to be written.
    EXPECT_EQ(open()->stringForKey(QStringLiteral("Key")), QStringLiteral("before"));
    EXPECT_FALSE(open()->objectForKey(QStringLiteral("Pending")).isValid());
    EXPECT_TRUE(open()->persistentDomainForName(suite).isEmpty());
    ASSERT_TRUE(defaults->synchronize());
    EXPECT_EQ(open()->stringForKey(QStringLiteral("Pending")), QStringLiteral("unsaved"));

    defaults->restore(defaults->snapshot());
    EXPECT_EQ(posts, 1) << "nothing changed";
}

// What the test main does after each test: the settings go back, the
// defaults registered meanwhile (by an object that lives on) stay.
TEST_F(UserDefaultsTest, RestoringASnapshotCanKeepTheDefaultsRegisteredSince)
{
    auto defaults = open();
    defaults->registerDefaults({{QStringLiteral("Registered"), 1}});
    const UserDefaults::Snapshot snapshot = defaults->snapshot();

    defaults->registerDefaults({{QStringLiteral("Registered"), 2}, {QStringLiteral("ShowCategories"), true}});
    defaults->setObject(false, QStringLiteral("ShowCategories"));
    defaults->setObject(QStringLiteral("set"), QStringLiteral("Key"));
    defaults->restore(snapshot, UserDefaults::Registrations::Kept);

    EXPECT_TRUE(defaults->boolForKey(QStringLiteral("ShowCategories"))) << "the setting made went, the registration stayed";
    EXPECT_EQ(defaults->integerForKey(QStringLiteral("Registered")), 2);
    EXPECT_FALSE(defaults->objectForKey(QStringLiteral("Key")).isValid());
}

TEST(UserDefaultsStandard, UsesTheApplicationDomainUnderXdgConfig)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    EXPECT_EQ(&defaults, &UserDefaults::standardUserDefaults());
    EXPECT_EQ(defaults.applicationDomain(), QStringLiteral("com.norvale.Pelmora"));
    defaults.setObject(QStringLiteral("v"), QStringLiteral("StandardKey"));
    ASSERT_TRUE(defaults.synchronize());
    EXPECT_TRUE(QFile::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Pelmora/com.norvale.Pelmora.plist")));
}
