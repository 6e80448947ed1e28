// What the plug-in hands to the program's events module, category store,
// event windows and trash, each reached by its class name only.

#include "FakeCategoryStore.h"
#include "SharingFixture.h"

#include "WABHalvernController.h"
#include "WABHalvernDefaults.h"
#include "WABHalvernEventsModule.h"
#include "WABHalvernPreferenceController.h"

#include "WABEventWindowController.h"
#include "WABSHPasswordSheet.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/KeyringDaemon.h"
#include "platform/ui/Alert.h"

#include <QListWidget>

namespace {

const QString kMeeting = QStringLiteral("UID:meeting\nSUMMARY:Team meeting\nDTSTART:20300506T090000Z\nDTEND:20300506T100000Z");

// Stands in for the program's event trash.
class FakeEventTrash : public QObject
{
    Q_OBJECT

public:
    QStringList texts;
    QStringList sourceNames;
    int saves = 0;

    Q_INVOKABLE void createTrashedEventWithComponent(const QString &text, const QString &sourceName)
    {
        texts << text;
        sourceNames << sourceName;
    }
    Q_INVOKABLE void saveEvents() { ++saves; }
};

// Registers an object under a class name for the length of a test.
class Registration
{
public:
    Registration(const QString &name, QObject *object)
        : m_name(name)
    {
        platform::ClassRegistry::registerClass(name, [object] { return object; });
    }
    ~Registration() { platform::ClassRegistry::unregisterClass(m_name); }

private:
    QString m_name;
};

QStringList rowTexts(const QListWidget *list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

} // namespace

class HalvernEventsModuleTest : public SharingFixture
{
protected:
    void SetUp() override
    {
        SharingFixture::SetUp();
        ASSERT_TRUE(insertEvent(ownerStore, kMeeting));
        ASSERT_TRUE(ownerStore.saveToArchive());
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        SharingFixture::TearDown();
    }
};

TEST_F(HalvernEventsModuleTest, TheProgramsEventCategoriesGoAheadOfTheEventsAndFillThePane)
{
    FakeCategoryStore categories;
    categories.categories.push_back(std::make_unique<FakeCategory>(QStringLiteral("0"), QStringLiteral("No Category"), QColor()));
    categories.categories.push_back(std::make_unique<FakeCategory>(QStringLiteral("c7"), QStringLiteral("Work"), QColor(Qt::blue)));
    categories.categories.push_back(std::make_unique<FakeCategory>(QStringLiteral("c8"), QStringLiteral("Home"), QColor(Qt::red)));
    EXPECT_FALSE(owner->controller->exchange().sharedCalendarData().contains("X-CATEGORYID")) << "no category store: no lines";

    const Registration registration(QStringLiteral("WABCategoryController"), &categories);
    const QByteArray answer = owner->controller->exchange().sharedCalendarData();
    EXPECT_EQ(categories.askedType, WABHalvernEventsModule::eventCategoryType);
    EXPECT_TRUE(answer.contains("X-CATEGORYID:0<![No Category]!>"));
    EXPECT_FALSE(answer.contains("X-CATEGORYID:0<![No Category]!>#")) << "no colour, no code";
    EXPECT_TRUE(answer.contains("X-CATEGORYID:c7<![Work]!>#0000FF"));
    EXPECT_TRUE(answer.contains("X-CATEGORYID:c8<![Home]!>#FF0000"));

    // The preference pane lists the same categories; one deleted from the
    // store leaves the list and the shared selection.
    WABHalvernPreferenceController *pane = owner->controller->prefController();
    pane->preferencesClientView();
    EXPECT_EQ(rowTexts(pane->shareEventsCategoriesTableView()),
        (QStringList{QStringLiteral("No Category"), QStringLiteral("Work"), QStringLiteral("Home")}));
    pane->setCategoryChecked(1, true);
    ASSERT_TRUE(pane->selectedEventCategoryIds().contains(QStringLiteral("c7")));
    categories.categories.erase(categories.categories.begin() + 1);
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"), &categories);
    EXPECT_EQ(rowTexts(pane->shareEventsCategoriesTableView()), (QStringList{QStringLiteral("No Category"), QStringLiteral("Home")}));
    EXPECT_FALSE(pane->selectedEventCategoryIds().contains(QStringLiteral("c7")));
}

// The pane made before the category store has its categories: the stored
// choice is kept whole until the store answers, then narrowed to the
// categories it knows (and saved so).
TEST(HalvernPreferenceCategoriesTest, TheStoredChoiceWaitsForTheCategoryStoreAndThenFollowsIt)
{
    using platform::defaults;
    // The pane reads the keychain: the test's secret store comes first.
    KeyringDaemon::startShared();
    defaults().setInteger(1, WABHalvernDefaults::sharing.shareAllIndex);
    defaults().setObject(QVariantList{QStringLiteral("c7"), QStringLiteral("c9")}, WABHalvernDefaults::sharedEventsCategoryIds);
    const QSet<QString> stored{QStringLiteral("c7"), QStringLiteral("c9")};
    {
        WABHalvernController controller(QStringLiteral("pane-categories-peer"));
        WABHalvernPreferenceController *pane = controller.prefController();
        pane->preferencesClientView();
        EXPECT_EQ(pane->selectedEventCategoryIds(), stored);
        EXPECT_EQ(pane->sharedEventCategoryIds().value_or(QSet<QString>()), stored);
        pane->preferencesWillDisplayPreferencesClient(nullptr);
        EXPECT_EQ(pane->selectedEventCategoryIds(), stored);
        pane->savePreferences();
        EXPECT_EQ(defaults().arrayForKey(WABHalvernDefaults::sharedEventsCategoryIds).size(), 2);

        FakeCategoryStore categories;
        categories.categories.push_back(std::make_unique<FakeCategory>(QStringLiteral("0"), QStringLiteral("No Category"), QColor()));
        categories.categories.push_back(std::make_unique<FakeCategory>(QStringLiteral("c7"), QStringLiteral("Work"), QColor(Qt::blue)));
        const Registration registration(QStringLiteral("WABCategoryController"), &categories);
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"), &categories);
        EXPECT_EQ(rowTexts(pane->shareEventsCategoriesTableView()), (QStringList{QStringLiteral("No Category"), QStringLiteral("Work")}));
        EXPECT_EQ(pane->selectedEventCategoryIds(), QSet<QString>{QStringLiteral("c7")});
        EXPECT_EQ(pane->sharedEventCategoryIds().value_or(QSet<QString>()), QSet<QString>{QStringLiteral("c7")});
    }
    defaults().removeObjectForKey(WABHalvernDefaults::sharing.shareAllIndex);
    defaults().removeObjectForKey(WABHalvernDefaults::sharedEventsCategoryIds);
    defaults().removeObjectForKey(WABHalvernDefaults::sharing.serverSharedName);
}

TEST_F(HalvernEventsModuleTest, NodeChangesAndArrivedEventsMakeTheEventsSourceListReload)
{
    int posted = 0;
    QObject observer;
    platform::NotificationCenter::defaultCenter().addObserver(&observer, WABHalvernEventsModule::nodeChangedNotification, nullptr,
        [&posted](const platform::Notification &) { ++posted; });
    ASSERT_TRUE(connect());
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->controller->pluginEventNode() != nullptr; }, kSharingWaitMs));
    EXPECT_GT(posted, 0) << "the owner's node appeared";
    const int beforeLoad = posted;
    ASSERT_TRUE(loadOwnerCalendar());
    // The owner's node stops spinning.
    EXPECT_TRUE(QTest::qWaitFor([&] { return posted > beforeLoad; }, kSharingWaitMs));
    platform::NotificationCenter::defaultCenter().removeObserver(&observer);
}

TEST_F(HalvernEventsModuleTest, OurEventDeletedByAPeerClosesItsEditedWindowWithANoticeAndGoesToTheTrash)
{
    WABEventWindowController windows;
    FakeEventTrash trash;
    const Registration windowRegistration(QStringLiteral("WABEventLocalWindowController"), &windows);
    const Registration trashRegistration(QStringLiteral("WABTrashEventController"), &trash);
    QStringList alerts;
    platform::Alert::setResponder([&alerts](const platform::AlertRequest &request) {
        alerts << request.messageText;
        return platform::AlertAnswer{0, false};
    });

    WBRKEvent *meeting = ownerStore.findSourceEventWithUniqueId(QStringLiteral("meeting"));
    ASSERT_TRUE(windows.editInSeparateWindowWithEvent(meeting, true, &ownerStore, {}, nullptr));
    ASSERT_TRUE(windows.isEdited(meeting));

    ASSERT_TRUE(connect());
    WABHalvernModification removal(QStringLiteral("delete-1"), client->id());
    removal.setDeletedEvents({QStringLiteral("meeting")});
    ASSERT_TRUE(client->peer()->modifyPeerWithPeerMetadatas(ownerAtClient(), removal));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ownerStore.findSourceEventWithUniqueId(QStringLiteral("meeting")); }, kSharingWaitMs));

    EXPECT_TRUE(windows.controllers().isEmpty()) << "the window closed without saving";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !alerts.isEmpty(); }, kSharingWaitMs));
    EXPECT_EQ(alerts, QStringList{QStringLiteral("A event you were editing has been deleted by a collaborator!")});
    ASSERT_EQ(trash.texts.size(), 1);
    EXPECT_TRUE(trash.texts.first().contains(QStringLiteral("UID:meeting")));
    EXPECT_EQ(trash.sourceNames, QStringList{QStringLiteral("Local")});
    EXPECT_EQ(trash.saves, 1);
}

TEST_F(HalvernEventsModuleTest, OccurrencesOfOurEventsFollowTheEventsModulesPeriodAndAPeersCopyTheBrowsers)
{
    const QDateTime localFrom(QDate(2031, 3, 1), QTime(0, 0), Qt::UTC);
    const QDateTime browserFrom(QDate(2032, 3, 1), QTime(0, 0), Qt::UTC);
    owner->controller->exchange().sources().localFilterWindows = [&] { return WBRKDayWindows::between({{localFrom, localFrom.addDays(3)}}); };
    owner->controller->exchange().sources().filterWindows = [&] { return WBRKDayWindows::between({{browserFrom, browserFrom.addDays(3)}}); };
    ASSERT_TRUE(connect());

    WABHalvernModification inserted(QStringLiteral("insert-daily"), client->id());
    inserted.setInsertedEvents({QStringLiteral("BEGIN:VEVENT\r\nUID:daily\r\nSUMMARY:Stand-up\r\nDTSTART:20300101T090000Z\r\n"
                                               "DTEND:20300101T091500Z\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\n")});
    ASSERT_TRUE(client->peer()->modifyPeerWithPeerMetadatas(ownerAtClient(), inserted));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownerStore.findSourceEventWithUniqueId(QStringLiteral("daily")); }, kSharingWaitMs));
    int inLocal = 0, inBrowser = 0;
    for (WBRKEvent *occurrence : ownerStore.findSourceEventWithUniqueId(QStringLiteral("daily"))->occurences()) {
        inLocal += occurrence->dtstart() >= localFrom && occurrence->dtstart() < localFrom.addDays(3);
        inBrowser += occurrence->dtstart() >= browserFrom && occurrence->dtstart() < browserFrom.addDays(3);
    }
    EXPECT_EQ(inLocal, 3);
    EXPECT_EQ(inBrowser, 0);
}

TEST(HalvernProgramControllerTest, APeerAskingForThePasswordOpensTheSheet)
{
    WABHalvernController *controller = WABHalvernController::sharedInstance();
    Q_EMIT controller->passwordRequested(nullptr, QStringLiteral("The peer \"Ann\" requires a password"));
    ASSERT_NE(controller->passwordSheet(), nullptr);
    delete controller->passwordSheet();
}

#include "EventsModuleTest.moc"
