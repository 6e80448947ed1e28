// The enterprise group store: what a save writes comes back at the next
// start, the older file is migrated safely, and entries of groups missing
// from the book are kept until their group is deleted.

#include "WABEnterpriseGroupController.h"
#include "WABEnterpriseGroupPrefController.h"

#include "WCKGlobals.h"
#include "WCKOrganizationGroup.h"

#include "WexaContactKit/tests/WCKTestBook.h"

#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class EnterpriseGroupStoreTest : public wcktest::SeededStore
{
protected:
    std::unique_ptr<WABEnterpriseGroupController> open()
    {
        return std::make_unique<WABEnterpriseGroupController>(folder.path());
    }
    // The root dictionary of the store file as written.
    QVariantMap fileContents() const
    {
        QFile file(folder.filePath(QStringLiteral("EnterpriseGroup.data")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return platform::KeyedUnarchiver::unarchiveObjectWithData(file.readAll(), {}).toMap();
    }
    // Work as an enterprise: a department, a phone, Alice in sales, a logo.
    std::unique_ptr<WCKOrganizationGroup> acme(const QByteArray &logo)
    {
        auto record = std::make_unique<WCKOrganizationGroup>();
        record->setGroupRef(group(work));
        record->setValueForProperty(QStringLiteral("Research"), kWCKDivisionProperty);
        record->setValueForProperty(wcktest::multi({{platform::kABWorkLabel, QStringLiteral("+33 1 23 45 67 89")}}),
                                    platform::kABPhoneProperty);
        record->setRoleLabel(kWCKSalesRoleLabel, *person(alice));
        record->setRoleLabel(QStringLiteral("Night watch"), *person(carol));
        if (!logo.isEmpty())
            record->setImageData(logo);
        return record;
    }
    QTemporaryDir folder;
};

TEST_F(EnterpriseGroupStoreTest, SaveAndLoadKeepCardRolesAndPicture)
{
    for (const QByteArray &logo : {QByteArray("PNG-logo-bytes"), QByteArray()}) {
        SCOPED_TRACE(logo.isEmpty() ? "without picture" : "with picture");
        {
            auto store = open();
            ASSERT_TRUE(store->addEnterpriseGroup(acme(logo)));
        }
        const QString uid = work->uniqueId();
        EXPECT_EQ(fileContents().contains(uid + QStringLiteral("-Image")), !logo.isEmpty());
        auto again = open();
        WCKOrganizationGroup *record = again->entGroupWithGroupUid(uid);
        ASSERT_TRUE(record);
        EXPECT_TRUE(again->containsGroupUID(uid));
        EXPECT_EQ(record->valueForProperty(kWCKDivisionProperty).toString(), "Research");
        EXPECT_EQ(record->valueForProperty(platform::kABGroupNameProperty).toString(), "Work");
        const auto phones = platform::ABMultiValue::fromVariant(record->valueForProperty(platform::kABPhoneProperty));
        ASSERT_TRUE(phones);
        EXPECT_EQ(phones->valueAtIndex(0).toString(), "+33 1 23 45 67 89");
        EXPECT_EQ(record->roleLabelForMember(*person(alice)), kWCKSalesRoleLabel);
        EXPECT_EQ(record->roleLabelForMember(*person(carol)), "Night watch");
        EXPECT_TRUE(record->roleLabelForMember(*person(bob)).isEmpty());
        EXPECT_EQ(record->imageData(), logo);
        EXPECT_EQ(again->allEnterpriseGroups().size(), 1);
        QFile::remove(folder.filePath(QStringLiteral("EnterpriseGroup.data")));
    }
}

TEST_F(EnterpriseGroupStoreTest, UnknownIdsAnswerNothing)
{
    auto store = open();
    EXPECT_FALSE(store->containsGroupUID(QString()));
    EXPECT_FALSE(store->entGroupWithGroupUid(QString()));
    EXPECT_FALSE(store->entGroupWithGroupUid(work->uniqueId()));
    EXPECT_TRUE(store->allEnterpriseGroups().isEmpty());
}

TEST_F(EnterpriseGroupStoreTest, EntriesOfMissingGroupsStayUntilTheGroupIsDeleted)
{
    {
        auto store = open();
        ASSERT_TRUE(store->addEnterpriseGroup(acme("logo")));
    }
    // The book loses the group for a while (not yet synchronised, say).
    const QString uid = work->uniqueId();
    ASSERT_TRUE(store->removeRecord(group(work)));
    {
        auto enterprise = open();
        EXPECT_FALSE(enterprise->containsGroupUID(uid));
        ASSERT_TRUE(enterprise->save());
        EXPECT_TRUE(fileContents().contains(uid));
        EXPECT_TRUE(fileContents().contains(uid + QStringLiteral("-Image")));
        // Deleting the group here drops its entry at the next save.
        enterprise->removeEnterpriseGroupWithUIDGroup(uid);
        EXPECT_TRUE(fileContents().contains(uid));
        ASSERT_TRUE(enterprise->save());
        EXPECT_FALSE(fileContents().contains(uid));
        EXPECT_FALSE(fileContents().contains(uid + QStringLiteral("-Image")));
    }
}

TEST_F(EnterpriseGroupStoreTest, LegacyFileMigratesAndSurvivesAFailedWrite)
{
    // The older file: a property list of cards in the address book's
    // dictionary form, one for a group that is gone.
    const QString uid = work->uniqueId();
    const QVariantMap card = acme({})->orgContact()->abDictionaryRepresentation();
    const QVariantMap legacy{{uid, card},
                             {uid + QStringLiteral("-Image"), QByteArray("old logo")},
                             {QStringLiteral("gone:ABGroup"), card}};
    const QString legacyPath = folder.filePath(QStringLiteral("EnterpriseGroup.plist"));
    ASSERT_TRUE(platform::PropertyList::writeFile(legacyPath, legacy, platform::PlistFormat::Xml));

    // The new file cannot be written (a folder stands in its way): the older one stays.
    const QString dataPath = folder.filePath(QStringLiteral("EnterpriseGroup.data"));
    ASSERT_TRUE(QDir().mkpath(dataPath));
    {
        auto store = open();
        ASSERT_TRUE(store->entGroupWithGroupUid(uid));
        EXPECT_EQ(store->entGroupWithGroupUid(uid)->imageData(), QByteArray("old logo"));
    }
    EXPECT_TRUE(QFile::exists(legacyPath));

    ASSERT_TRUE(QDir(dataPath).removeRecursively());
    {
        auto store = open();
        WCKOrganizationGroup *record = store->entGroupWithGroupUid(uid);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->valueForProperty(kWCKDivisionProperty).toString(), "Research");
        EXPECT_EQ(record->roleLabelForMember(*person(alice)), kWCKSalesRoleLabel);
        EXPECT_EQ(record->imageData(), QByteArray("old logo"));
    }
    EXPECT_FALSE(QFile::exists(legacyPath));
    const QVariantMap written = fileContents();
    EXPECT_TRUE(written.contains(uid));
    EXPECT_TRUE(written.contains(QStringLiteral("gone:ABGroup")));

    // The next start reads the new file alone.
    auto store = open();
    ASSERT_TRUE(store->entGroupWithGroupUid(uid));
    EXPECT_EQ(store->entGroupWithGroupUid(uid)->imageData(), QByteArray("old logo"));
}

TEST_F(EnterpriseGroupStoreTest, PreferencePaneEnablesDependentSwitches)
{
    using P = WABEnterpriseGroupPrefController;
    auto &settings = platform::UserDefaults::standardUserDefaults();
    for (int i = 0; i < P::SwitchCount; ++i)
        settings.setBool(true, P::defaultsKey(P::Switch(i)));
    settings.setBool(false, P::defaultsKey(P::CopyPhones));
    P pane;
    pane.loadPreferences();
    const auto enabled = [&pane] {
        QString out;
        for (int i = 0; i < P::SwitchCount; ++i)
            out += pane.checkBox(P::Switch(i))->isEnabled() ? QLatin1Char('E') : QLatin1Char('-');
        return out;
    };
    // Master on, phones off: its primary switch is disabled.
    EXPECT_EQ(enabled(), "EEEEE-E");
    // The defaults button turns the master off: the dependent ones are
    // disabled and keep their states; nothing is written yet.
    pane.defaultsActivated(nullptr);
    EXPECT_EQ(enabled(), "E------");
    EXPECT_TRUE(pane.checkBox(P::CopyName)->isChecked());
    EXPECT_TRUE(settings.boolForKey(P::defaultsKey(P::CopyData)));
    pane.checkBox(P::CopyPhones)->setChecked(true);
    pane.checkBox(P::CopyData)->setChecked(true);
    EXPECT_EQ(enabled(), "EEEEEEE");
    pane.checkBox(P::CopyData)->setChecked(false);
    pane.savePreferences();
    EXPECT_FALSE(settings.boolForKey(P::defaultsKey(P::CopyData)));
    EXPECT_TRUE(settings.boolForKey(P::defaultsKey(P::CopyPhones)));
    for (int i = 0; i < P::SwitchCount; ++i)
        settings.removeObjectForKey(P::defaultsKey(P::Switch(i)));
}
