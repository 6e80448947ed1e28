#include "ContactsModuleFixture.h"
#include "WFKColorAdditions.h"
#include "WFKDateFormatter.h"

#include "WABCategoryPanelController.h"
#include "WABContactCellDelegate.h"
#include "WTKStarSliderCell.h"
#include "WABContactController.h"
#include "WABContactCovers.h"
#include "WABContactLocalWindowController.h"
#include "WABContactTableModel.h"
#include "WABGroupOvDelegate.h"
#include "WABInstantMessagingController.h"
#include "WABNodeListModel.h"
#include "WABiChatController.h"

#include "WABContactTableView.h"
#include "WABGroupOutlineView.h"
#include "WABKPresenceArtwork.h"
#include "WABKStrings.h"
#include "WCKGlobals.h"
#include "WCKPersonExport.h"
#include "WTKListAnimator.h"
#include "WTKOutlineView.h"
#include "WTKSplitView.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/MouseDrag.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ResponderChain.h"
#include "WABContactCoverFlowView.h"
#include "platform/ui/ImageFlowView.h"
#include "WCKEditableCopyPerson.h"

#include <QAction>
#include <QBuffer>
#include <QLineEdit>
#include <QMap>
#include <QMouseEvent>

#include <pwd.h>
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableWidget>

namespace {

// The share of pixels of an image near a colour.
double shareNear(const QImage &image, const QColor &color, int tolerance = 24)
{
    qint64 near = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) <= tolerance && std::abs(c.green() - color.green()) <= tolerance
                && std::abs(c.blue() - color.blue()) <= tolerance)
                ++near;
        }
    return double(near) / (image.width() * image.height());
}

// The list's table, the list's views shown at that size.
WABContactTableView *shownTable(WABAddressBookController &controller, const QSize &size = {900, 420})
{
    QWidget *display = controller.displayView();
    display->resize(size);
    display->show();
    QApplication::processEvents();
    return controller.contactTableView();
}

// Category "1" in that colour, made the person's primary category (the
// store is saved by the caller).
void labelWithCategoryOne(const WCKPersonPtr &who, const QColor &colour)
{
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    categories->categoryForUniqueId(QStringLiteral("1"))->setColor(colour);
    ASSERT_TRUE(categories->save());
    who->addCategoriesIds({QStringLiteral("1")});
    who->setPrimaryCategoryId(QStringLiteral("1"));
}

QVariant multiOfEmail()
{
    platform::ABMutableMultiValue list;
    list.addValue(QStringLiteral("carol@acme.example"), platform::kABWorkLabel);
    return list.toVariant();
}

} // namespace

TEST(ContactsModuleController, DividerLimitsAndTheSavedSourcesHeight)
{
    struct Vertical { int proposed; int expected; };
    for (const Vertical v : {Vertical{10, 80}, Vertical{80, 80}, Vertical{170, 170}, Vertical{400, 250}})
        EXPECT_EQ(WABContactController::constrainVertical(v.proposed), v.expected) << v.proposed;
    struct Horizontal { int proposed; int window; int expected; };
    for (const Horizontal h : {Horizontal{50, 600, 100}, Horizontal{300, 600, 300}, Horizontal{500, 600, 450}})
        EXPECT_EQ(WABContactController::constrainHorizontal(h.proposed, h.window), h.expected) << h.proposed;
    bool reset = false;
    EXPECT_EQ(WABContactController::checkedSourcesHeight(5, 600, &reset), 200);
    EXPECT_TRUE(reset);
    EXPECT_EQ(WABContactController::checkedSourcesHeight(520, 600, &reset), 200);
    EXPECT_TRUE(reset);
    EXPECT_EQ(WABContactController::checkedSourcesHeight(150, 600, &reset), 150);
    EXPECT_FALSE(reset);
}

// The contact view mode stored in the defaults is the contacts' HTML
// rendering switch from the module's creation on; without one it stays on.
TEST(ContactsModuleController, TheStoredContactViewModeSwitchesTheContactsHtmlRendering)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    const auto restore = qScopeGuard([&settings] {
        settings.removeObjectForKey(QStringLiteral("ContactViewMode"));
        WCKPersonExport::setHtmlMode(true);
    });
    for (const bool mode : {false, true, false}) {
        settings.setBool(mode, QStringLiteral("ContactViewMode"));
        WABContactController module;
        EXPECT_EQ(WCKPersonExport::htmlMode(), mode);
    }
    settings.removeObjectForKey(QStringLiteral("ContactViewMode"));
    WCKPersonExport::setHtmlMode(true);
    WABContactController module;
    EXPECT_TRUE(WCKPersonExport::htmlMode());
}

TEST_F(ContactsModuleTest, ModuleShowsTheLocalSourceAndRoutesToIt)
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookController"),
                                           [] { return WABAddressBookController::sharedInstance(); });
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactPluginController"),
                                           [] { return WABContactPluginController::sharedInstance(); });
    WABContactController module;
    QWidget *view = module.contactMainView();
    ASSERT_TRUE(view);
    EXPECT_EQ(module.contactMainView(), view);
    EXPECT_EQ(module.tabIdentifiers(), QStringList{QStringLiteral("WABAddressBookController")});
    WABAddressBookController *local = WABAddressBookController::sharedInstance();
    local->setDelayedCalls(&clock);
    WABContactPluginController::sharedInstance()->applicationIsStarting();
    local->applicationIsStarting();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !local->isSorting(); }));
    // The outline lists the local node alone, indentation 0, and it is selected.
    WTKOutlineView *outline = WABContactPluginController::sharedInstance()->contactPluginOutlineView();
    EXPECT_EQ(outline->model()->rowCount(), 1);
    EXPECT_EQ(outline->indentation(), 0);
    EXPECT_EQ(WABContactPluginController::sharedInstance()->selectedNode(), local->pluginNode());
    EXPECT_EQ(module.activeSubController(), local);
    // Showing it again adds no tab.
    module.updateContactMainViewForPluginNode(local->pluginNode());
    EXPECT_EQ(module.tabIdentifiers().size(), 1);
    // The search goes to the selected source.
    QLineEdit field;
    field.setText(QStringLiteral("durand"));
    module.searchActivated(&field);
    EXPECT_EQ(names(local->displayedContacts()), QStringList{QStringLiteral("Carol Durand")});
    // Opening in a separate window opens the source's selection.
    local->selectContacts({person(carol)});
    module.openInSeparateWindow();
    WABContactLocalWindowController *windows = WABContactLocalWindowController::sharedInstance();
    EXPECT_EQ(windows->openContactIds(), QStringList{person(carol)->uniqueId()});
    windows->closeAllWindows();
    // A rebuild keeps the selection; a badge of 0 shows no count.
    WABContactPluginController::sharedInstance()->_reloadPluginData();
    EXPECT_EQ(WABContactPluginController::sharedInstance()->selectedNode(), local->pluginNode());
    EXPECT_EQ(outline->model()->data(outline->model()->index(0, 0), WABNodeListModel::NumberRole).toInt(), 5);
    const auto badge = [outline] {
        return outline->model()->data(outline->model()->index(0, 0), WABNodeListModel::NumberRole).toInt();
    };
    local->pluginNode()->mutableDataMap()->insert(QStringLiteral("Number"), QStringLiteral("0"));
    EXPECT_EQ(badge(), 0);
    // "ShowItems" decides each time the row is drawn: off, no badge at all.
    local->pluginNode()->mutableDataMap()->insert(QStringLiteral("Number"), QStringLiteral("5"));
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setBool(false, QStringLiteral("ShowItems"));
    EXPECT_EQ(badge(), 0);
    settings.setBool(true, QStringLiteral("ShowItems"));
    EXPECT_EQ(badge(), 5);
    settings.removeObjectForKey(QStringLiteral("ShowItems"));
    // The node's help names the account's full name, as the account database has it.
    const passwd *account = getpwuid(getuid());
    const QString gecos = account && account->pw_gecos
                              ? QString::fromLocal8Bit(account->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed()
                              : QString();
    if (!gecos.isEmpty())
        EXPECT_EQ(local->pluginNode()->nodeData().toMap().value(QStringLiteral("Tooltip")).toString(),
                  gecos + QStringLiteral("'s AddressBook"));
    delete view;
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABAddressBookController"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactPluginController"));
}

TEST_F(ContactsModuleTest, TheSourcesGripDragsTheLeftColumnAndWindowResizesHoldTheDividers)
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABAddressBookController"),
                                           [] { return WABAddressBookController::sharedInstance(); });
    const auto cleanup = qScopeGuard([] {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABAddressBookController"));
    });
    WABContactController module;
    std::unique_ptr<QWidget> view(module.contactMainView());
    view->resize(900, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    WTKSplitView *vert = module.verticalSplitView();
    WTKSplitView *horiz = module.horizontalSplitView();
    WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*vert, 180, -1);
    WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*horiz, 250, -1);

    // The grip in the corner of the sources' title band is a second handle
    // of the one-point divider, inside the same limits (80 to 250).
    QWidget *grip = WABContactPluginController::sharedInstance()->splitHandler();
    ASSERT_TRUE(grip && grip->isVisible());
    EXPECT_EQ(vert->additionalEffectiveRectOfDivider(0), QRect(grip->mapTo(vert, QPoint(0, 0)), grip->size()));
    EXPECT_TRUE(horiz->additionalEffectiveRectOfDivider(0).isEmpty());
    const struct
    {
        int dx;
        int left;
    } drags[] = {{-40, 140}, {300, 250}, {-400, 80}, {100, 180}};
    for (const auto &d : drags) {
        dragWidgetBy(grip, QPoint(d.dx, 0));
        EXPECT_EQ(vert->sizes().value(0), d.left) << "dragged by " << d.dx;
    }
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleSourcesAndGrip"), galleryGrab(*view)));

    // A live resize of the window: the left column and the sources keep their
    // extents; released, the dividers follow drags again.
    module.lockSplitViews();
    EXPECT_TRUE(vert->isLocked());
    EXPECT_TRUE(horiz->isLocked());
    view->resize(1040, 720);
    QApplication::processEvents();
    EXPECT_EQ(vert->sizes().value(0), 180);
    EXPECT_EQ(horiz->sizes().value(0), 250);
    module.unlockSplitViews();
    EXPECT_FALSE(vert->isLocked());
    EXPECT_FALSE(horiz->isLocked());

    // A group view lower than 100 points is given 100 and then follows the
    // window (the sources' divider is left free).
    const int both = horiz->sizes().value(0) + horiz->sizes().value(1);
    horiz->setSizes({both - 70, 70});
    ASSERT_LT(horiz->sizes().value(1), 100);
    module.lockSplitViews();
    EXPECT_EQ(horiz->sizes().value(1), 100);
    EXPECT_FALSE(horiz->isLocked());
    EXPECT_TRUE(vert->isLocked());
    module.unlockSplitViews();
}

TEST_F(ContactsModuleTest, SourceGroupsSelectOnlyTheirChildren)
{
    WABContactPluginController sources;
    auto group = WFKNode::treeNodeWithData(QVariantMap{{"Name", "Shared"}, {"Controller", "WABRDVController"}});
    auto child = WFKNode::treeNodeWithData(QVariantMap{{"Name", "Peer"}, {"Controller", "WABRDVController"}});
    group->appendChild(child);
    WTKOutlineView *outline = sources.contactPluginOutlineView();
    ASSERT_NE(outline, nullptr);
    sources.treeDelegate()->setPluginsArray({group});
    WABNodeListModel *model = sources.treeDelegate()->model();
    EXPECT_FALSE(model->flags(model->indexForNode(group)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(model->flags(model->indexForNode(child)) & Qt::ItemIsSelectable);
    EXPECT_EQ(WABContactPluginController::indentationFor({group}), 16);
    // Offline with progress: the progress shows, not the offline mark (drawn by role).
    child->mutableDataMap()->insert(QStringLiteral("Status"), 1);
    sources.startProgressAnimationForNode(child);
    EXPECT_TRUE(model->data(model->indexForNode(child), WABNodeListModel::ProgressRole).toBool());
    EXPECT_TRUE(model->data(model->indexForNode(child), WABNodeListModel::OfflineRole).toBool());
    // The outline redraws the row's progress square on its timer until the work ends.
    EXPECT_TRUE(outline->animator().isProgressing());
    EXPECT_EQ(outline->progressedColumn(), 0);
    sources.stopProgressAnimationForNode(child);
    EXPECT_FALSE(model->data(model->indexForNode(child), WABNodeListModel::ProgressRole).toBool());
    EXPECT_FALSE(outline->animator().isProgressing());
}

TEST(ContactsModulePresence, EachPersonStatusHasItsOwnImageAndTheRestAreDisconnected)
{
    WABiChatController provider;
    const QImage idle = provider.imageForStatus(2);
    const QImage away = provider.imageForStatus(3);
    const QImage available = provider.imageForStatus(4);
    const QImage disconnected = provider.imageForStatus(1);
    for (const QImage *image : {&idle, &away, &available})
        EXPECT_NE(*image, disconnected);
    EXPECT_NE(idle, away);
    EXPECT_NE(away, available);
    for (int other : {0, 1, 5, 9})
        EXPECT_EQ(provider.imageForStatus(other), disconnected) << other;
    // The pictures are the contact views' own, as the card's presence shows them.
    EXPECT_EQ(available, wabkChatStatusImage(QStringLiteral("chat_available")));
    EXPECT_EQ(away, wabkChatStatusImage(QStringLiteral("chat_away")));
    EXPECT_EQ(idle, wabkChatStatusImage(QStringLiteral("chat_idle")));
    EXPECT_EQ(disconnected, wabkChatStatusImage(QStringLiteral("chat_disconnected")));
}

TEST(ContactsModulePresence, NoServiceAnswersNone)
{
    WCKPersonPtr someone = WCKPerson::create();
    WABiChatController provider;
    EXPECT_FALSE(provider.isConnected(*someone));
    EXPECT_FALSE(provider.hasChatAccount(*someone));
    EXPECT_EQ(provider.connectedBuddyAccount(*someone),
              (QVariantMap{{QStringLiteral("name"), QString()}, {QStringLiteral("service"), QString()}}));
    WABInstantMessagingController presence;
    ManualDelayedCalls clock;
    presence.setDelayedCalls(&clock);
    EXPECT_TRUE(presence.statusImageForPerson(*someone).isNull()); // no image, not the offline one
    EXPECT_EQ(presence.connectedBuddyAccount(*someone).keys(), QStringList{QString()});
    // Ten reports 0.5 s apart: one redisplay one second after the last.
    for (int i = 0; i < 10; ++i) {
        presence.buddyStatusControllerStatusDidChange(&provider);
        clock.advance(500);
    }
    EXPECT_EQ(presence.redisplays(), 0);
    clock.advance(500);
    EXPECT_EQ(presence.redisplays(), 1);
}

namespace {

// A provider whose answers the test sets: connected or not, with an account
// on a named service and a plain image of its own colour.
class FakePresence : public WABInstantMessagingProtocol
{
public:
    FakePresence(QString service, Qt::GlobalColor colour)
        : m_service(std::move(service))
    {
        m_image = QImage(4, 4, QImage::Format_ARGB32);
        m_image.fill(colour);
    }
    bool connected = false;
    bool account = false;
    bool isConnected(const WCKPerson &) const override { return connected; }
    bool hasChatAccount(const WCKPerson &) const override { return account; }
    QVariantMap connectedBuddyAccount(const WCKPerson &) const override
    {
        return {{QStringLiteral("name"), connected ? QStringLiteral("ann") : QString()},
                {QStringLiteral("service"), connected ? m_service : QString()}};
    }
    QImage statusImageForPerson(const WCKPerson &) const override { return m_image; }
    QImage imageForStatus(int) const override { return m_image; }
    QImage m_image;

private:
    QString m_service;
};

} // namespace

TEST(ContactsModulePresence, TheSecondProviderAnswersWhenTheFirstDoesNotAndReportsAreCoalescedPerProvider)
{
    WCKPersonPtr someone = WCKPerson::create();
    ManualDelayedCalls clock;
    WABInstantMessagingController presence(&clock);
    auto firstOwned = std::make_unique<FakePresence>(QStringLiteral("AIM"), Qt::red);
    auto secondOwned = std::make_unique<FakePresence>(QStringLiteral("Jabber"), Qt::blue);
    FakePresence *first = firstOwned.get();
    FakePresence *second = secondOwned.get();
    presence.setProviders(std::move(firstOwned), std::move(secondOwned));

    // Offline everywhere, with an account on the second: an account, no image.
    second->account = true;
    EXPECT_TRUE(presence.hasChatAccount(*someone));
    EXPECT_FALSE(presence.isConnected(*someone));
    EXPECT_TRUE(presence.statusImageForPerson(*someone).isNull());

    // Connected on the second only: its image, and both providers' accounts by service.
    second->connected = true;
    EXPECT_TRUE(presence.isConnected(*someone));
    EXPECT_EQ(presence.statusImageForPerson(*someone), second->m_image);
    const QVariantMap accounts = presence.connectedBuddyAccount(*someone);
    EXPECT_EQ(accounts.keys(), (QStringList{QString(), QStringLiteral("Jabber")}));
    EXPECT_EQ(accounts.value(QStringLiteral("Jabber")).toMap().value(QStringLiteral("name")).toString(),
              QStringLiteral("ann"));

    // Connected on both: the first provider's image wins.
    first->connected = true;
    EXPECT_EQ(presence.statusImageForPerson(*someone), first->m_image);

    // Each provider's reports are held back on their own: a later report from
    // the second does not push back the first's redisplay.
    presence.buddyStatusControllerStatusDidChange(first);
    clock.advance(600);
    presence.buddyStatusControllerStatusDidChange(second);
    clock.advance(400);
    EXPECT_EQ(presence.redisplays(), 1);
    clock.advance(599);
    EXPECT_EQ(presence.redisplays(), 1);
    clock.advance(1);
    EXPECT_EQ(presence.redisplays(), 2);
}

TEST(ContactsModulePresence, TheProviderEnablesItselfFifteenSecondsAfterCreationAndReportsOnce)
{
    WCKPersonPtr someone = WCKPerson::create();
    ManualDelayedCalls clock;
    QList<WABInstantMessagingProtocol *> reports;
    WABiChatController provider(&clock, [&](WABInstantMessagingProtocol *p) { reports.append(p); });
    const QImage disconnected = provider.imageForStatus(1);
    const QVariantMap noAccount{{QStringLiteral("name"), QString()}, {QStringLiteral("service"), QString()}};
    clock.advance(WABiChatController::kEnableDelayMilliseconds - 1);
    EXPECT_FALSE(provider.isEnabled());
    EXPECT_FALSE(provider.isConnected(*someone));
    EXPECT_EQ(provider.statusImageForPerson(*someone), disconnected);
    EXPECT_EQ(provider.connectedBuddyAccount(*someone), noAccount); // answered while disabled
    EXPECT_TRUE(reports.isEmpty());
    clock.advance(1);
    EXPECT_TRUE(provider.isEnabled());
    EXPECT_EQ(reports, QList<WABInstantMessagingProtocol *>{&provider});
    clock.advance(60000);
    EXPECT_EQ(reports.size(), 1); // enabled for good, reported once
    EXPECT_EQ(provider.statusImageForPerson(*someone), disconnected);
}

TEST(ContactsModulePresence, TheProvidersEnablingRedisplaysTheMainWindowOnceASecondLater)
{
    ManualDelayedCalls clock;
    {
        WABInstantMessagingController presence(&clock);
        clock.advance(WABiChatController::kEnableDelayMilliseconds + 999);
        EXPECT_EQ(presence.redisplays(), 0);
        clock.advance(1);
        EXPECT_EQ(presence.redisplays(), 1);
        clock.advance(60000);
        EXPECT_EQ(presence.redisplays(), 1);
    }
    // A controller gone before its provider enables itself leaves nothing to run.
    {
        WABInstantMessagingController presence(&clock);
    }
    clock.advance(60000);
}

TEST_F(ContactsModuleTest, CoverTitlesAndSubtitlesFollowTheKindOfCardAndTheMode)
{
    const WCKPersonPtr company = addPerson(QStringLiteral("Ann"), QStringLiteral("Lee"), [](WCKPerson &p) {
        p.setValueForProperty(QStringLiteral("Acme"), platform::kABOrganizationProperty);
        p.setValueForProperty(1, platform::kABPersonFlags);
        p.setRating(3);
    });
    const WCKPersonPtr employee = addPerson(QStringLiteral("Bo"), QStringLiteral("Kim"), [](WCKPerson &p) {
        p.setValueForProperty(QStringLiteral("Acme"), platform::kABOrganizationProperty);
        platform::ABMutableMultiValue addresses;
        addresses.addValue(QVariantMap{{platform::kABAddressStreetKey, QStringLiteral("1 Main St")},
                                       {platform::kABAddressCityKey, QStringLiteral("Springfield")}},
                           QStringLiteral("_$!<Work>!$_"));
        p.setValueForProperty(addresses.toVariant(), platform::kABAddressProperty);
    });
    const auto restoreMode = qScopeGuard([] { WABContactCovers::setDisplayCoverMode(0); });
    EXPECT_EQ(WABContactCovers::imageTitle(*company), company->displayOrgNameWithFullName());
    EXPECT_EQ(WABContactCovers::imageTitle(*employee), employee->displayFullNameWithOrgName());

    struct Case { int mode; WCKPersonPtr contact; QString subtitle; };
    const QVariantMap address = platform::ABMultiValue::fromVariant(
        employee->valueForProperty(platform::kABAddressProperty))->primaryValue().toMap();
    const Case cases[] = {
        {0, employee, WCKPerson::prettyPrintAddress(address)},
        {0, company, QString()},
        {1, company, WABKLocalized(QStringLiteral("RATING_3"))},
        {1, employee, WABKLocalized(QStringLiteral("RATING_0"))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.contact->displayName().toStdString());
        WABContactCovers::setDisplayCoverMode(c.mode);
        EXPECT_EQ(WABContactCovers::imageSubtitle(*c.contact), c.subtitle);
    }
}

TEST_F(ContactsModuleTest, PictureCoversOfContactsWithoutAPictureShareOnePerKind)
{
    const WCKPersonPtr company = addPerson(QString(), QString(), [](WCKPerson &p) {
        p.setValueForProperty(QStringLiteral("Acme"), platform::kABOrganizationProperty);
        p.setValueForProperty(1, platform::kABPersonFlags);
    });
    const QSize size(128, 128);
    const QImage alicePicture = WABContactCovers::coverImage(*person(alice), size, 0);
    EXPECT_EQ(alicePicture, WABContactCovers::coverImage(*person(bob), size, 0)) << "two persons share one";
    EXPECT_EQ(alicePicture, WABContactCovers::anonymousPicture(false));
    EXPECT_EQ(WABContactCovers::coverImage(*company, size, 0), WABContactCovers::anonymousPicture(true));
    EXPECT_NE(WABContactCovers::anonymousPicture(true), WABContactCovers::anonymousPicture(false));
    EXPECT_NE(WABContactCovers::coverImage(*person(alice), size, 1), alicePicture) << "a card in mode 1";

    // The flow keeps one image per kind for them: one id and one version,
    // however differently the contacts were last edited.
    const WCKPersonPtr pictured = addPerson(QStringLiteral("Pia"), QStringLiteral("Lens"), [](WCKPerson &p) {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
        p.setImageData(data);
    });
    person(alice)->setValueForProperty(QDateTime(QDate(2026, 3, 1), QTime(10, 15)), platform::kABModificationDateProperty);
    person(bob)->setValueForProperty(QDateTime(QDate(2026, 5, 9), QTime(8, 0)), platform::kABModificationDateProperty);
    const int mode = WABContactCovers::displayCoverMode();
    struct Case
    {
        int mode;
        WCKPersonPtr contact;
        QString uid;
    };
    const Case cases[] = {
        {0, person(alice), QStringLiteral("AnonymousPictureUID")},
        {0, person(bob), QStringLiteral("AnonymousPictureUID")},
        {0, company, QStringLiteral("AnonymousPictureOrgUID")},
        {0, pictured, pictured->uniqueId()},
        {1, person(alice), person(alice)->uniqueId()},
        {1, company, company->uniqueId()},
    };
    for (const Case &c : cases) {
        WABContactCovers::setDisplayCoverMode(c.mode);
        EXPECT_EQ(WABContactCovers::imageUID(*c.contact), c.uid) << c.mode << " " << c.uid.toStdString();
    }
    WABContactCovers::setDisplayCoverMode(0);
    EXPECT_EQ(WABContactCovers::imageVersion(*person(alice)), WABContactCovers::imageVersion(*person(bob)));
    WABContactCovers::setDisplayCoverMode(1);
    EXPECT_NE(WABContactCovers::imageVersion(*person(alice)), WABContactCovers::imageVersion(*person(bob)))
        << "cards are drawn for each contact's edits";
    WABContactCovers::setDisplayCoverMode(mode);
}

// The business cards of the cover flow: a company's organization at the top
// left with its address, phone and e-mail below, the name and job title at
// the right and a placeholder picture at the top right; a person's name,
// organization and job title at the top right, the e-mail and phone at the
// bottom; fields a contact lacks are left out.
TEST_F(ContactsModuleTest, BusinessCardsLayTheFieldsOutByKind)
{
    const WCKPersonPtr company = addPerson(QStringLiteral("Ada"), QStringLiteral("Byron"), [](WCKPerson &p) {
        p.setValueForProperty(QStringLiteral("Acme"), platform::kABOrganizationProperty);
        p.setValueForProperty(QStringLiteral("Director"), platform::kABJobTitleProperty);
        p.setValueForProperty(1, platform::kABPersonFlags);
    });
    const WCKPersonPtr employee = addPerson(QStringLiteral("Grace"), QStringLiteral("Hopper"), [](WCKPerson &p) {
        p.setValueForProperty(QStringLiteral("Navy"), platform::kABOrganizationProperty);
    });
    // Each kind has its background picture; both cards are laid out on the same size.
    ASSERT_FALSE(WABContactCovers::cardBackground(true).isNull());
    ASSERT_FALSE(WABContactCovers::cardBackground(false).isNull());
    EXPECT_NE(WABContactCovers::cardBackground(true), WABContactCovers::cardBackground(false));
    const QSize background = WABContactCovers::cardBackgroundSize(true);
    ASSERT_EQ(WABContactCovers::cardBackgroundSize(false), background);
    const int W = background.width();
    const auto fieldsOf = [&](const WCKPersonPtr &contact) {
        QMap<QString, WABContactCovers::CardText> fields;
        for (const WABContactCovers::CardText &text : WABContactCovers::cardLayout(*contact, background).texts)
            fields.insert(text.field, text);
        return fields;
    };

    const auto firm = fieldsOf(company);
    EXPECT_EQ(QStringList(firm.keys()), (QStringList{"job", "name", "organization"})) << "no address, phone or e-mail";
    const int ho = firm.value(QStringLiteral("organization")).rect.height();
    EXPECT_GE(ho, 20);
    EXPECT_EQ(firm.value(QStringLiteral("organization")).rect.topLeft(), QPoint(20, 30));
    EXPECT_EQ(firm.value(QStringLiteral("organization")).rect.width(), 2 * W / 3);
    EXPECT_EQ(firm.value(QStringLiteral("name")).text, QStringLiteral("Ada Byron"));
    EXPECT_EQ(firm.value(QStringLiteral("name")).rect.topLeft(), QPoint(W / 2 + 10, 220));
    const int hn = firm.value(QStringLiteral("name")).rect.height();
    EXPECT_EQ(firm.value(QStringLiteral("job")).rect, QRect(W / 2 + 10, 220 + hn, W / 2 - 30, 30));
    EXPECT_TRUE(firm.value(QStringLiteral("name")).alignment.testFlag(Qt::AlignRight));
    const WABContactCovers::CardLayout firmCard = WABContactCovers::cardLayout(*company, background);
    EXPECT_TRUE(firmCard.placeholderPicture) << "a company without a picture";
    EXPECT_EQ(firmCard.picture.top(), 30);
    EXPECT_EQ(firmCard.picture.right() + 1, W - 30);

    const auto someone = fieldsOf(employee);
    EXPECT_EQ(QStringList(someone.keys()), (QStringList{"name", "organization"}));
    const int personName = someone.value(QStringLiteral("name")).rect.height();
    EXPECT_EQ(someone.value(QStringLiteral("name")).rect.topLeft(), QPoint(150, 30));
    EXPECT_EQ(someone.value(QStringLiteral("organization")).rect, QRect(150, 30 + personName, W - 180, 30));
    EXPECT_TRUE(WABContactCovers::cardLayout(*employee, background).picture.isNull()) << "no picture, no placeholder";
    EXPECT_EQ(WABContactCovers::cardImage(*employee, QSize()).size(), background);

    // A company's organization and name carry the metal text shadow, no other text does.
    for (const WABContactCovers::CardText &text : firm)
        EXPECT_EQ(text.metalShadow, text.field == "organization" || text.field == "name") << text.field.toStdString();
    for (const WABContactCovers::CardText &text : someone)
        EXPECT_FALSE(text.metalShadow) << text.field.toStdString();
    // The card is its background with the texts on it: the corners are the
    // picture's, and the white of the shadow (lighter than any of the
    // company background) shows under the organization.
    const QImage firmImage = WABContactCovers::cardImage(*company, QSize());
    const QImage firmBackground = WABContactCovers::cardBackground(true).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (const QPoint corner : {QPoint(0, 0), QPoint(W - 1, background.height() - 1), QPoint(W / 2, background.height() - 2)})
        EXPECT_EQ(firmImage.pixel(corner), firmBackground.pixel(corner));
    const QRect organization = firm.value(QStringLiteral("organization")).rect;
    int backgroundWhite = 0, cardWhite = 0;
    for (int y = organization.top(); y <= organization.bottom() + 2; ++y)
        for (int x = organization.left(); x <= organization.right(); ++x) {
            backgroundWhite += qGray(firmBackground.pixel(x, y)) >= 250;
            cardWhite += qGray(firmImage.pixel(x, y)) >= 250;
        }
    EXPECT_EQ(backgroundWhite, 0);
    EXPECT_GT(cardWhite, 10) << "the metal text shadow";
    EXPECT_NE(firmImage.pixel(organization.topLeft()), qRgb(255, 0, 0)) << "no frames without the debug default";

    // With the debug default on, each text box is framed in red, the
    // address of a company in blue.
    const WCKPersonPtr located = addPerson(QStringLiteral("Lin"), QStringLiteral("Post"), [](WCKPerson &p) {
        p.setValueForProperty(QStringLiteral("Postal"), platform::kABOrganizationProperty);
        p.setValueForProperty(1, platform::kABPersonFlags);
        platform::ABMutableMultiValue addresses;
        addresses.addValue(QVariantMap{{platform::kABAddressStreetKey, QStringLiteral("1 Main Street")},
                                       {platform::kABAddressCityKey, QStringLiteral("Springfield")}},
                           platform::kABAddressWorkLabel);
        p.setValueForProperty(addresses.toVariant(), platform::kABAddressProperty);
    });
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("3.6_CoverFlowDebugEnabled"));
    for (const WCKPersonPtr &contact : {company, employee, located}) {
        const QImage framed = WABContactCovers::cardImage(*contact, QSize());
        for (const WABContactCovers::CardText &text : WABContactCovers::cardLayout(*contact, background).texts) {
            const bool blue = contact->isCompany() && text.field == "address";
            EXPECT_EQ(framed.pixel(text.rect.topLeft()), blue ? qRgb(0, 0, 255) : qRgb(255, 0, 0))
                << text.field.toStdString();
            EXPECT_EQ(framed.pixel(text.rect.bottomRight()), blue ? qRgb(0, 0, 255) : qRgb(255, 0, 0))
                << text.field.toStdString();
        }
    }
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3.6_CoverFlowDebugEnabled"));
    saveGalleryImage(QStringLiteral("contacts-business-card-company"), firmImage);
    saveGalleryImage(QStringLiteral("contacts-business-card-person"), WABContactCovers::cardImage(*employee, QSize()));

}

TEST_F(ContactsModuleTest, TheCoverFlowShowsItsSelectionInTheCategoryPanel)
{
    person(alice)->addCategoriesIds({QStringLiteral("1")});
    ASSERT_TRUE(store->save());
    WABAddressBookController &controller = startList();
    WABCategoryPanelController panel([](qint16) {
        return QList<WABCategoryPanelModel::Category>{{"0", "No Category", Qt::black}, {"1", "Work", Qt::blue}};
    });
    panel.categoryPanel();
    controller.selectContacts({person(alice)});
    platform::ImageFlowView *flow = controller.coverFlowView();
    ASSERT_TRUE(flow);
    panel.reloadWithSelectedObjectsFromResponder(flow);
    ASSERT_EQ(panel.currentResponder(), flow);
    ASSERT_EQ(panel.model().records().size(), 1);
    EXPECT_EQ(panel.model().categoryType(), 1);
    EXPECT_EQ(panel.categoriesTableView()->item(1, 0)->checkState(), Qt::Checked);
}

TEST_F(ContactsModuleTest, CoverVersionsUseTheWholeModificationTimeAndTheCompanyFlag)
{
    // Business cards: each contact's cover is drawn from its own fields.
    const int mode = WABContactCovers::displayCoverMode();
    WABContactCovers::setDisplayCoverMode(1);
    const auto restore = qScopeGuard([mode] { WABContactCovers::setDisplayCoverMode(mode); });
    WCKPersonPtr a = WCKEditableCopyPerson::copyOfPerson(*person(alice));
    WCKPersonPtr b = WCKEditableCopyPerson::copyOfPerson(*person(alice));
    const QDateTime time(QDate(2026, 3, 1), QTime(10, 15));
    a->setValueForProperty(time, platform::kABModificationDateProperty);
    b->setValueForProperty(time.addDays(1), platform::kABModificationDateProperty);
    EXPECT_NE(WABContactCovers::imageVersion(*a), WABContactCovers::imageVersion(*b));
    // Shown as a company at the same time: another card.
    b->setValueForProperty(time, platform::kABModificationDateProperty);
    ASSERT_EQ(WABContactCovers::imageVersion(*a), WABContactCovers::imageVersion(*b));
    b->setValueForProperty(1, platform::kABPersonFlags);
    ASSERT_TRUE(b->isCompany());
    EXPECT_NE(WABContactCovers::imageVersion(*a), WABContactCovers::imageVersion(*b));

    // The flow asks for an image again only when the version changed.
    QList<WCKPersonPtr> people{person(alice), person(bob), person(carol)};
    platform::ImageFlowView flow;
    flow.resize(600, 300);
    flow.setDataSource(WABContactCovers::dataSource(&people));
    flow.grab();
    const int first = flow.imageRequests();
    EXPECT_EQ(first, 3);
    flow.grab();
    EXPECT_EQ(flow.imageRequests(), first);
    flow.clearCache();
    flow.grab();
    EXPECT_EQ(flow.imageRequests(), first + 3);
}

// The date columns: the modification date reads as its day (a word when it
// is near) with its time as the cell's second part, at the cell's right
// end; the other date as a long date with no time. The dates are fixed and
// far from today, so no word applies whatever the clock.
TEST_F(ContactsModuleTest, TheDateColumnsShowTheDayThenTheTimeOrTheLongDate)
{
    WABAddressBookController &controller = startList();
    const QDateTime modified(QDate(2019, 3, 4), QTime(9, 5));
    const QDateTime other(QDate(2018, 7, 14), QTime(0, 0));
    person(alice)->setValueForProperty(modified, platform::kABModificationDateProperty);
    platform::ABMutableMultiValue dates;
    dates.addValue(other, QStringLiteral("anniversary"));
    person(alice)->setValueForProperty(dates.toVariant(), platform::kABOtherDatesProperty);
    const WABContactTableModel *model = controller.tableModel();
    const int row = int(controller.displayedContacts().indexOf(person(alice)));
    ASSERT_GE(row, 0);
    const auto shown = [&](const QString &identifier) {
        return model->index(row, model->columnForIdentifier(identifier)).data(Qt::DisplayRole).toString();
    };
    const QString day = WFKDateFormatter::noTimeAndShortDateFormatter()->stringFromDate(modified);
    const QString time = WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(modified);
    EXPECT_EQ(shown(platform::kABModificationDateProperty), day);
    const QModelIndex modifiedCell = model->index(row, model->columnForIdentifier(platform::kABModificationDateProperty));
    EXPECT_EQ(modifiedCell.data(WABContactTableModel::SecondPartRole).toString(), time);
    EXPECT_EQ(shown(platform::kABOtherDatesProperty), WFKDateFormatter::noTimeAndLongDateFormatter()->stringFromDate(other));
    EXPECT_TRUE(model->index(row, model->columnForIdentifier(platform::kABOtherDatesProperty))
                    .data(WABContactTableModel::SecondPartRole)
                    .toString()
                    .isEmpty());

    // Drawn in a wide column, the time stands at the right end, in the
    // colour of the day: the cell's right quarter holds dark ink, its
    // middle none.
    WABContactTableView *table = shownTable(controller, {1400, 420});
    QHeaderView *header = table->horizontalHeader();
    const int column = modifiedCell.column();
    header->setSectionHidden(column, false);
    header->resizeSection(column, 250);
    table->scrollTo(modifiedCell);
    QApplication::processEvents();
    const QImage cell = table->viewport()->grab(table->visualRect(modifiedCell)).toImage();
    ASSERT_GE(cell.width(), 240);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleModificationDate"), cell));
    const auto darkIn = [&cell](int from, int to) {
        int dark = 0;
        for (int y = 0; y < cell.height(); ++y)
            for (int x = from; x < to; ++x)
                if (qGray(cell.pixel(x, y)) < 110)
                    ++dark;
        return dark;
    };
    EXPECT_GT(darkIn(cell.width() * 3 / 4, cell.width() - 3), 5) << "the time at the right end";
    EXPECT_EQ(darkIn(cell.width() * 2 / 5, cell.width() * 3 / 5), 0) << "nothing in the middle";
}

// With the text coloured by category, a labelled contact's text columns take
// the colour, but the Category column (its picture shows the category) and
// the modification date stay black.
TEST_F(ContactsModuleTest, TheCategoryAndModificationDateColumnsStayBlackWhenTextIsColoured)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setBool(true, QStringLiteral("WABLabelControllerColorText"));
    const auto restore = qScopeGuard([&] { settings.removeObjectForKey(QStringLiteral("WABLabelControllerColorText")); });
    labelWithCategoryOne(person(alice), QColor(0, 0, 200));
    person(alice)->setValueForProperty(QDateTime(QDate(2019, 3, 4), QTime(9, 5)), platform::kABModificationDateProperty);
    ASSERT_TRUE(store->save());
    WABAddressBookController &controller = startList();
    const WABContactTableModel *model = controller.tableModel();
    const int row = int(controller.displayedContacts().indexOf(person(alice)));
    ASSERT_GE(row, 0);
    const QColor black(Qt::black);
    const struct
    {
        QString column;
        QColor text;
    } cases[] = {{QStringLiteral("displayName"), QColor(0, 0, 200)},
                 {platform::kABEmailProperty, QColor(0, 0, 200)},
                 {QStringLiteral("Category"), black},
                 {platform::kABModificationDateProperty, black}};
    for (const auto &c : cases)
        EXPECT_EQ(model->index(row, model->columnForIdentifier(c.column)).data(Qt::ForegroundRole).value<QColor>(),
                  c.text)
            << c.column.toStdString();
}

// With the text coloured by category, a light category colour (by its white
// level, so yellow too) is shaded by 0.4 to stay readable; a dark one is kept.
TEST_F(ContactsModuleTest, ALightCategoryColourIsShadedForTheText)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("WABLabelControllerColorText"));
    person(alice)->addCategoriesIds({QStringLiteral("1")});
    person(alice)->setPrimaryCategoryId(QStringLiteral("1"));
    ASSERT_TRUE(store->save());
    WABAddressBookController &controller = startList();
    WABCategory *work = WABCategoryController::sharedInstance()->categoryForUniqueId(QStringLiteral("1"));
    ASSERT_NE(work, nullptr);
    const QColor before = work->color();
    const struct
    {
        QColor category, text;
    } cases[] = {
        {QColor::fromRgbF(1, 1, 0), QColor::fromRgbF(0.6f, 0.6f, 0)},       // yellow: white level 0.886
        {QColor::fromRgbF(0.8f, 0.8f, 0.8f), QColor::fromRgbF(0.48f, 0.48f, 0.48f)},
        {QColor::fromRgbF(0, 0, 0.5f), QColor::fromRgbF(0, 0, 0.5f)},       // navy: kept
        {QColor::fromRgbF(0, 1, 0), QColor::fromRgbF(0, 1, 0)},             // green: white level 0.587, kept
    };
    const int row = int(controller.displayedContacts().indexOf(person(alice)));
    const int column = controller.tableModel()->columnForIdentifier(QStringLiteral("displayName"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.category.name().toStdString());
        work->setColor(c.category);
        controller.reloadContactTableViewAfterLabelActivated();
        const QColor shown =
            controller.tableModel()->index(row, column).data(Qt::ForegroundRole).value<QColor>();
        EXPECT_NEAR(shown.redF(), c.text.redF(), 0.01);
        EXPECT_NEAR(shown.greenF(), c.text.greenF(), 0.01);
        EXPECT_NEAR(shown.blueF(), c.text.blueF(), 0.01);
    }
    work->setColor(before);
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WABLabelControllerColorText"));
}

TEST_F(ContactsModuleTest, RenderedOutlineTableCoversAndDetails)
{
    platform::UserDefaults::standardUserDefaults().setInteger(1 | 4, QStringLiteral("WABGroupViewFilter"));
    platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("WABLabelControllerColorText"));
    person(alice)->addCategoriesIds({QStringLiteral("1")});
    person(alice)->setPrimaryCategoryId(QStringLiteral("1"));
    person(alice)->setRating(4);
    person(bob)->setRating(2);
    person(carol)->setValueForProperty(QStringLiteral("Met at the fair"), platform::kABNoteProperty);
    person(carol)->setValueForProperty(multiOfEmail(), platform::kABEmailProperty);
    ASSERT_TRUE(store->save());
    WABAddressBookController &controller = startList();

    // The group outline: headers, badges, the category dot, a search mark.
    QWidget *groupView = controller.groupView();
    groupView->resize(220, 380);
    groupView->show();
    controller.groups()->selectNode(controller.groups()->ABNode(), true);
    controller.search(QStringLiteral("mar"));
    const QImage outline = galleryGrab(*groupView);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleGroupOutline"), outline));
    const QColor workColor = WABCategoryController::sharedInstance()->categoryForUniqueId(QStringLiteral("1"))->color();
    // The dot lays the category colour at alpha 0.7 over the outline.
    const QColor outlineBackground(214, 221, 229);
    const auto blend = [](int colour, int under) { return int(0.7 * colour + 0.3 * under); };
    const QColor dotColor(blend(workColor.red(), outlineBackground.red()),
                          blend(workColor.green(), outlineBackground.green()),
                          blend(workColor.blue(), outlineBackground.blue()));
    EXPECT_GT(shareNear(outline, dotColor, 30), 0.0) << "category dot";
    EXPECT_GT(shareNear(outline, QColor(130, 145, 175), 10), 0.0) << "count badges";
    controller.search(QString());

    // The table: category-coloured text of Alice, stars.
    QWidget *display = controller.displayView();
    display->resize(900, 420);
    display->show();
    QApplication::processEvents();
    controller.selectContacts({person(bob)});
    clock.advance(300);
    const QImage page = galleryGrab(*display);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleList"), page));
    WABContactTableView *table = controller.contactTableView();
    const int aliceRow = int(controller.displayedContacts().indexOf(person(alice)));
    const int nameColumn = controller.tableModel()->columnForIdentifier(QStringLiteral("displayName"));
    const QRect nameCell = table->visualRect(controller.tableModel()->index(aliceRow, nameColumn));
    const QImage cell = table->viewport()->grab(nameCell).toImage();
    const QColor expectedText = WFKColorAdditions::whiteComponent(workColor) > 0.6
        ? WFKColorAdditions::shadowWithLevel(workColor, 0.4)
        : workColor;
    EXPECT_GT(shareNear(cell, expectedText, 60), 0.0) << "Alice's name in her category's colour";
    const int ratingColumn = controller.tableModel()->columnForIdentifier(kWCKRatingProperty);
    const QRect stars = table->visualRect(controller.tableModel()->index(aliceRow, ratingColumn));
    EXPECT_GT(shareNear(table->viewport()->grab(stars).toImage(), QColor(90, 90, 100), 20), 0.02) << "stars";
    // Alice's Type icon carries her category's colour mark while the icon
    // colouring of the Appearance settings is on, and none while it is off.
    const int typeColumn = controller.tableModel()->columnForIdentifier(platform::kABPersonFlags);
    const QRect typeCell = table->visualRect(controller.tableModel()->index(aliceRow, typeColumn));
    for (const bool icon : {true, false}) {
        platform::UserDefaults::standardUserDefaults().setBool(icon, QStringLiteral("WABLabelControllerColorIcon"));
        controller.reloadContactTableViewAfterLabelActivated();
        QApplication::processEvents();
        const double marked = shareNear(table->viewport()->grab(typeCell).toImage(), workColor, 30);
        if (icon)
            EXPECT_GT(marked, 0.0) << "colour mark";
        else
            EXPECT_EQ(marked, 0.0) << "no colour mark";
    }
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WABLabelControllerColorIcon"));

    // The cover flow.
    controller.showCoverFlow(true);
    const QImage covers = galleryGrab(*display);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleCoverFlow"), covers));
    EXPECT_GT(shareNear(covers, QColor(255, 255, 252), 8), 0.002) << "card paper";
    controller.showCoverFlow(false);

    // The details pane of one contact.
    controller.selectContacts({person(carol)});
    clock.advance(300);
    QWidget *details = controller.detailsViewController()->contactView();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleDetails"), galleryGrab(*details)));
    EXPECT_EQ(controller.detailsViewController()->currentPageIdentifier(), QStringLiteral("details"));
}

// The Type icon's category mark is the lists' label dot: 9 points square at
// the icon's lower right, in the category's colour, while icons are
// coloured; a person without a category has none.
TEST_F(ContactsModuleTest, TheTypeIconsCategoryDotFillsItsLowerRightNinePoints)
{
    auto &settings = platform::UserDefaults::standardUserDefaults();
    settings.setBool(true, QStringLiteral("WABLabelControllerColorIcon"));
    const auto restore = qScopeGuard([&] { settings.removeObjectForKey(QStringLiteral("WABLabelControllerColorIcon")); });
    labelWithCategoryOne(person(alice), QColor(255, 0, 0));
    ASSERT_TRUE(store->save());
    WABAddressBookController &controller = startList();
    WABContactTableView *table = shownTable(controller);
    const int typeColumn = controller.tableModel()->columnForIdentifier(platform::kABPersonFlags);
    const auto typeCell = [&](const WCKPersonPtr &who) {
        const int row = int(controller.displayedContacts().indexOf(who));
        EXPECT_GE(row, 0);
        const QRect cell = table->visualRect(controller.tableModel()->index(row, typeColumn));
        return table->viewport()->grab(cell).toImage();
    };
    const QImage alicesIcon = typeCell(person(alice));
    const QRect dot = redPixelBounds(alicesIcon);
    ASSERT_FALSE(dot.isNull());
    // The icon stands 16 points square in the middle of its cell.
    const QPoint icon = QRect(QPoint(0, 0), alicesIcon.deviceIndependentSize().toSize()).center() - QPoint(8, 8);
    EXPECT_LE(dot.left() - icon.x(), 8);
    EXPECT_GE(dot.left() - icon.x(), 7);
    EXPECT_LE(dot.top() - icon.y(), 8);
    EXPECT_GE(dot.top() - icon.y(), 7);
    EXPECT_EQ(dot.right() - icon.x(), 15);
    EXPECT_EQ(dot.bottom() - icon.y(), 15);
    EXPECT_TRUE(redPixelBounds(typeCell(person(bob))).isNull());
}

TEST(ContactsModuleRating, AClickAnswersByTheStarCellsBar)
{
    // The star cell's bar: 65 points centred in the cell, five 13-point
    // stars. In a 94-point column f = 14 + 1 = 15: below 15 is 0, up to 28
    // is 1, ..., beyond 67 is 5; nothing outside the cell.
    const struct {
        int x;
        int width;
        std::optional<int> rating;
    } cases[] = {{0, 94, 0},  {14, 94, 0}, {15, 94, 1}, {28, 94, 1}, {29, 94, 2}, {67, 94, 4},
                 {68, 94, 5}, {93, 94, 5}, {94, 94, std::nullopt}, {-1, 94, std::nullopt},
                 // A cell as wide as the bar starts it at its left edge.
                 {0, 65, 0},  {1, 65, 1}, {64, 65, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(WABContactCellDelegate::ratingAt(c.x, c.width), c.rating) << c.x << " in " << c.width;

    // The stars drawn are the star cell's pictures, centred in the cell.
    QImage cell(94, 20, QImage::Format_ARGB32_Premultiplied);
    cell.fill(Qt::white);
    {
        QPainter painter(&cell);
        WABContactCellDelegate::drawStars(&painter, cell.rect(), 5, false);
    }
    const QSizeF star(starImage().size());
    const QPointF first = wtkStarPlaceOrigin(0, QRectF(cell.rect()), star, true);
    const QImage expected = starImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QColor want = QColor::fromRgba(expected.pixel(x, y));
            const QColor shown = cell.pixelColor(int(first.x()) + x, int(first.y()) + y);
            if (want.alpha() == 255 && std::abs(want.lightness() - shown.lightness()) > 8)
                ++differing;
        }
    EXPECT_EQ(differing, 0);
}

// The rating and type cells draw their marks through kept pixmaps: each
// cell, painted in turn over one table (so that the marks of the others are
// kept already), shows what drawing its mark straight into the cell does.
TEST(ContactsModuleCells, KeptMarksMatchTheirDrawing)
{
    struct Cell
    {
        QString identifier;
        int role;
        int value;
        QColor category;
        bool selected;
    };
    QList<Cell> cells;
    for (int rating = 0; rating <= 5; ++rating)
        for (bool selected : {false, true})
            cells << Cell{kWCKRatingProperty, WABContactTableModel::RatingRole, rating, {}, selected};
    for (int kind = 0; kind <= 2; ++kind)
        for (const QColor &category : {QColor(), QColor(Qt::red), QColor(20, 160, 60)})
            cells << Cell{platform::kABPersonFlags, WABContactTableModel::PersonKindRole, kind, category, false};

    const QSize size(90, 20);
    QStandardItemModel model(1, 2);
    model.setHeaderData(0, Qt::Horizontal, kWCKRatingProperty, WABContactTableModel::IdentifierRole);
    model.setHeaderData(1, Qt::Horizontal, platform::kABPersonFlags, WABContactTableModel::IdentifierRole);
    WABContactCellDelegate delegate;
    const auto blank = [&] {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        return image;
    };
    // Twice over: the first pass fills the kept marks, the second reads them.
    for (int pass = 0; pass < 2; ++pass)
        for (const Cell &c : cells) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4 pass %5")
                             .arg(c.identifier)
                             .arg(c.value)
                             .arg(c.category.name())
                             .arg(c.selected)
                             .arg(pass)
                             .toStdString());
            const int column = c.identifier == kWCKRatingProperty ? 0 : 1;
            model.setData(model.index(0, column), c.value, c.role);
            model.setData(model.index(0, column), c.category, WABContactTableModel::CategoryColorRole);
            QStyleOptionViewItem option;
            option.rect = QRect(QPoint(0, 0), size);
            option.state = c.selected ? QStyle::State_Selected : QStyle::State_None;
            QImage painted = blank();
            {
                QPainter painter(&painted);
                delegate.paint(&painter, option, model.index(0, column));
            }
            QImage drawn = blank();
            {
                QPainter painter(&drawn);
                if (c.selected)
                    painter.fillRect(option.rect, option.palette.highlight());
                if (column == 0)
                    WABContactCellDelegate::drawStars(&painter, option.rect, c.value, c.selected);
                else
                    WABContactCellDelegate::drawTypeIcon(&painter, option.rect, c.value, c.category);
            }
            int worst = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const QRgb a = painted.pixel(x, y), b = drawn.pixel(x, y);
                    worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                      std::abs(qBlue(a) - qBlue(b))});
                }
            // Blending a drawn mark rounds once more than drawing it does.
            EXPECT_LE(worst, 2);
        }
}

TEST_F(ContactsModuleTest, AClickInTheWideRatingColumnSetsTheStarUnderThePointerOnly)
{
    person(alice)->setRating(4);
    ASSERT_TRUE(store->save());
    WABAddressBookController &controller = startList();
    WABContactTableView *table = shownTable(controller);
    const int row = int(controller.displayedContacts().indexOf(person(alice)));
    const int column = controller.tableModel()->columnForIdentifier(kWCKRatingProperty);
    ASSERT_GE(row, 0);
    ASSERT_GE(column, 0);
    QApplication::processEvents();
    const QRect cell = table->visualRect(controller.tableModel()->index(row, column));
    const auto clickAt = [&](int x) {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + x, cell.center().y()));
        QApplication::processEvents();
    };
    const auto rating = [&] { return person(alice)->rating().toInt(); };

    // Where the star cell's bar, centred in the wide column, answers with
    // that many stars (a few points into that stretch).
    const auto starX = [&](int stars) {
        for (int x = 0; x < cell.width(); ++x)
            if (WABContactCellDelegate::ratingAt(x, cell.width()) == stars)
                return x + 3;
        return -1;
    };
    ASSERT_GT(starX(1), 0);

    // The first click on a row only selects it, whatever it hits.
    controller.selectContacts({person(bob)});
    clickAt(starX(1));
    EXPECT_EQ(rating(), 4) << "a click that selects the row does not rate";
    // On the second star of the selected row.
    clickAt(starX(2));
    EXPECT_EQ(rating(), 2);
    // Left of the bar: no star.
    clickAt(starX(1) - 6);
    EXPECT_EQ(rating(), 0);

    // A drag that starts on the stars drags no contact out: it rates, by
    // the star under the pointer, as it goes. Anywhere else the row drags.
    const int nameColumn = controller.tableModel()->columnForIdentifier(QStringLiteral("displayName"));
    EXPECT_TRUE(controller.tableModel()->flags(controller.tableModel()->index(row, nameColumn)) & Qt::ItemIsDragEnabled);
    ASSERT_FALSE(controller.tableModel()->flags(controller.tableModel()->index(row, column)) & Qt::ItemIsDragEnabled);
    // Sent as plain events: a press right after the clicks above is no
    // double click here.
    const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPointF at(cell.left() + x, cell.center().y());
        QMouseEvent event(type, at, table->viewport()->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(table->viewport(), &event);
    };
    send(QEvent::MouseButtonPress, starX(1), Qt::LeftButton);
    for (int x = starX(1); x <= starX(4); x += 7)
        send(QEvent::MouseMove, x, Qt::LeftButton);
    send(QEvent::MouseMove, starX(4), Qt::LeftButton);
    EXPECT_EQ(rating(), 4) << "while dragging";
    send(QEvent::MouseMove, starX(5), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, starX(5), Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(rating(), 5);
}

namespace {

// A list controller that takes two of the covers' commands and refuses one
// of them in its menus.
class CoverCommandsController : public QObject
{
    Q_OBJECT
public:
    QStringList received;
public Q_SLOTS:
    void edit(QObject *) { received << QStringLiteral("edit"); }
    void print(QObject *) { received << QStringLiteral("print"); }
    bool validateMenuItem(QAction *item)
    {
        return platform::ResponderChain::selectorOfAction(item) != "print:";
    }
};

} // namespace

// The contact commands sent to the cover flow reach the list controller; a
// menu item is on only for a command the controller takes and as the
// controller validates it; commands that are not the covers' stay off them.
TEST(ContactCoverFlowCommands, TheCoversPassTheirContactCommandsToTheListController)
{
    CoverCommandsController controller;
    WABContactCoverFlowView flow;
    flow.setPanelDelegate(&controller);
    struct Case
    {
        const char *selector;
        bool enabled;
        bool sent;
    };
    const Case cases[] = {
        {"edit:", true, true},   // taken and validated
        {"print:", false, true}, // taken, refused by the controller's validation
        {"fax:", false, false},  // a covers' command the controller does not take
        {"copy:", false, false}, // not a covers' command
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector);
        QAction item;
        platform::ResponderChain::bindAction(&item, c.selector);
        EXPECT_EQ(platform::ResponderChain::validateAction(&item, &flow), c.enabled);
        controller.received.clear();
        EXPECT_EQ(platform::ResponderChain::sendAction(c.selector, &item, &flow), c.sent);
        EXPECT_EQ(controller.received.size(), c.sent ? 1 : 0);
    }
    // Without a controller nothing is taken.
    flow.setPanelDelegate(nullptr);
    QAction edit;
    platform::ResponderChain::bindAction(&edit, "edit:");
    EXPECT_FALSE(platform::ResponderChain::validateAction(&edit, &flow));
}

#include "ContactsModuleViewsTest.moc"
