// The contact list's layout between runs (list or cover flow, the details
// pane, the related panes' height) and the double action of a row or cover.

#include "ContactsModuleFixture.h"

#include "WABBrowserArtwork.h"

#include "WABContactListLayout.h"
#include "WABContactLocalWindowController.h"
#include "WABContactRelatedTabs.h"
#include "WABTabviewArtwork.h"
#include "WTKNMNavigationBar.h"
#include "WCKPersonExport.h"

#include "MapController.h"

#include "platform/addressbook/ABMultiValue.h"
#include "platform/testmain/GalleryHelper.h"

#include "platform/ui/ImageFlowView.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QToolButton>

using namespace WABContactListLayout;

namespace {

using platform::defaults;

} // namespace

TEST(ContactsModuleLayout, StoredValuesAtStart)
{
    const struct
    {
        QVariant stored, legacy;
        bool cover;
    } covers[] = {
        {{}, {}, false},
        {{}, true, true},          // the earlier key keeps the user's choice
        {false, true, false},      // the current key wins
        {true, {}, true},
    };
    for (const auto &c : covers)
        EXPECT_EQ(coverFlowAtStart(c.stored, c.legacy), c.cover) << c.stored.toString().toStdString();

    EXPECT_TRUE(detailsShownAtStart({}));
    EXPECT_TRUE(detailsShownAtStart(true));
    EXPECT_FALSE(detailsShownAtStart(false));

    const struct
    {
        const char *name;
        QVariant stored;
        int window;
        RelatedPanes panes;
    } heights[] = {
        {"nothing stored", {}, 800, {true, 150, false}},
        {"closed", 0.0, 800, {false, 150, false}},
        {"a height that fits", 180.5, 800, {true, 181, false}},
        {"too tall for the window", 750.0, 800, {true, 150, true}},
        {"no window", 180.0, 0, {true, 150, true}},
        {"not a number", QStringLiteral("tall"), 800, {true, 150, true}},
        {"negative", -40.0, 800, {true, 150, true}},
    };
    for (const auto &c : heights) {
        SCOPED_TRACE(c.name);
        const RelatedPanes panes = relatedPanesAtStart(c.stored, c.window);
        EXPECT_EQ(panes.open, c.panes.open);
        EXPECT_EQ(panes.height, c.panes.height);
        EXPECT_EQ(panes.reset, c.panes.reset);
    }
}

TEST_F(ContactsModuleTest, TheLayoutLeftAtQuitComesBackAtStart)
{
    for (const char *key : {coverFlowKey, detailsShownKey, relatedPanesKey})
        defaults().removeObjectForKey(QString::fromLatin1(key));
    // A user who chose the cover flow under the earlier key keeps it.
    defaults().setBool(true, QString::fromLatin1(legacyCoverFlowKey));
    // A card printed in an earlier run is gone once the views are built, and
    // the cards' scratch folder itself once the program quits.
    ASSERT_TRUE(WCKPersonExport::createCache());
    const QString earlierCard = QDir(WCKPersonExport::cacheFolder()).filePath(QStringLiteral("earlier.html"));
    {
        QFile file(earlierCard);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    WABAddressBookController *first = &startList();
    EXPECT_TRUE(first->isCoverFlowShown());
    EXPECT_TRUE(first->isDetailsViewShown());
    EXPECT_FALSE(QFileInfo::exists(earlierCard));
    EXPECT_TRUE(QFileInfo(WCKPersonExport::cacheFolder()).isDir());

    // Closing the details pane is stored at once, from its button too.
    auto *button = first->displayView()->findChild<QToolButton *>(QStringLiteral("WABHideDetailsButton"));
    ASSERT_NE(button, nullptr);
    // Its face says what a click does: close the pane while it shows, open it while closed.
    const auto shows = [](const QToolButton *b, const QImage &face) {
        return b->icon().pixmap(QSize(16, 17)).toImage().convertToFormat(QImage::Format_ARGB32)
               == face.convertToFormat(QImage::Format_ARGB32);
    };
    ASSERT_NE(WABBrowserArtwork::hideDetailsImage(), WABBrowserArtwork::showDetailsImage());
    EXPECT_TRUE(shows(button, WABBrowserArtwork::hideDetailsImage()));
    button->click();
    // The pane closes a tenth of a second after the click.
    EXPECT_TRUE(first->isDetailsViewShown());
    clock.advance(100);
    EXPECT_FALSE(first->isDetailsViewShown());
    EXPECT_TRUE(shows(button, WABBrowserArtwork::showDetailsImage()));
    EXPECT_FALSE(defaults().boolForKey(QString::fromLatin1(detailsShownKey)));
    first->applicationIsTerminating();
    EXPECT_FALSE(QFileInfo::exists(WCKPersonExport::cacheFolder()));
    EXPECT_TRUE(defaults().boolForKey(QString::fromLatin1(coverFlowKey)));
    EXPECT_FALSE(defaults().objectForKey(QString::fromLatin1(legacyCoverFlowKey)).isValid());

    WABAddressBookController *second = &startList();
    EXPECT_TRUE(second->isCoverFlowShown());
    EXPECT_FALSE(second->isDetailsViewShown());
    auto *secondButton = second->displayView()->findChild<QToolButton *>(QStringLiteral("WABHideDetailsButton"));
    ASSERT_NE(secondButton, nullptr);
    EXPECT_TRUE(shows(secondButton, WABBrowserArtwork::showDetailsImage())) << "closed at start: the face to open it";
    second->showCoverFlow(false);
    second->setDetailsViewShown(true);
    EXPECT_TRUE(shows(secondButton, WABBrowserArtwork::hideDetailsImage()));
    second->applicationIsTerminating();
    EXPECT_FALSE(defaults().boolForKey(QString::fromLatin1(coverFlowKey)));

    WABAddressBookController *third = &startList();
    EXPECT_FALSE(third->isCoverFlowShown());
    EXPECT_TRUE(third->isDetailsViewShown());
}

TEST_F(ContactsModuleTest, CoversMayTakeTheDetailsPlaceWhileTheyAreShown)
{
    const QString hideKey = QStringLiteral("3.6_ContactCoverFlowHideDetailView");
    const struct
    {
        const char *what;
        bool hide, openBefore, openWithCovers, openAfter;
    } cases[] = {
        {"the preference off: the details stay", false, true, true, true},
        {"open details close with the covers and come back", true, true, false, true},
        {"closed details stay closed", true, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        defaults().setBool(c.hide, hideKey);
        defaults().removeObjectForKey(QString::fromLatin1(detailsShownKey));
        WABAddressBookController &book = startList();
        book.setDetailsViewShown(c.openBefore);
        book.showCoverFlow(true);
        EXPECT_EQ(book.isDetailsViewShown(), c.openWithCovers);
        book.showCoverFlow(false);
        EXPECT_EQ(book.isDetailsViewShown(), c.openAfter);
    }
    defaults().removeObjectForKey(hideKey);
    defaults().removeObjectForKey(QString::fromLatin1(detailsShownKey));
}

TEST_F(ContactsModuleTest, ADoubleClickDoesWhatTheActionsPreferencesSay)
{
    WABAddressBookController &book = startList();
    QWidget *display = book.displayView();
    display->resize(900, 420);
    display->show();
    const WCKPersonPtr carol = person(this->carol);
    WABContactLocalWindowController *windows = WABContactLocalWindowController::sharedInstance();
    struct Outcome
    {
        bool window, edited, quickEdit;
    };
    const auto doubleClickCarol = [&](const Outcome &expected) {
        book.selectContacts({carol});
        clock.advance(300);
        book.performDoubleAction();
        EXPECT_EQ(windows->openContactIds().contains(carol->uniqueId()), expected.window);
        EXPECT_EQ(windows->editedContact(carol), expected.edited);
        EXPECT_EQ(book.detailsViewController()->isQuickEditing(), expected.quickEdit);
        book.detailsViewController()->abortEditing();
        windows->forceClosingWindowForContact(carol);
    };
    const struct
    {
        QVariant index;
        Outcome outcome;
    } stored[] = {
        {{}, {true, true, false}}, // unset reads as 0: edit
        {0, {true, true, false}},
        {1, {true, false, false}},
        {2, {false, false, true}},
        {7, {false, false, false}},
    };
    for (const auto &c : stored) {
        SCOPED_TRACE(c.index.toString().toStdString());
        if (c.index.isValid())
            defaults().setInteger(c.index.toInt(), QStringLiteral("ContactDoubleActionIndex"));
        else
            defaults().removeObjectForKey(QStringLiteral("ContactDoubleActionIndex"));
        doubleClickCarol(c.outcome);
    }
    // A double click on a cover is the same action.
    defaults().setInteger(1, QStringLiteral("ContactDoubleActionIndex"));
    book.showCoverFlow(true);
    Q_EMIT book.coverFlowView()->itemActivated(0);
    EXPECT_FALSE(windows->openContactIds().isEmpty());
    windows->forceClosingWindowsForContacts(book.displayedContacts());
    book.showCoverFlow(false);
    defaults().setInteger(7, QStringLiteral("ContactDoubleActionIndex"));

    // Once the Actions pane has set an action, that one is done, even with a
    // stored value no item of the pane names (written by another program):
    // the pane then shows "Edit" and sets that.
    const struct
    {
        const char *action;
        Outcome outcome;
    } set[] = {
        {"edit", {true, true, false}},
        {"openInSeparateWindow", {true, false, false}},
        {"quickEdit", {false, false, true}},
        {"noSuchAction", {false, false, true}}, // ignored: the last one set stays
    };
    for (const auto &c : set) {
        SCOPED_TRACE(c.action);
        book.setDoubleAction(QString::fromLatin1(c.action));
        doubleClickCarol(c.outcome);
    }

    defaults().removeObjectForKey(QStringLiteral("ContactDoubleActionIndex"));
}

TEST_F(ContactsModuleTest, TheShowAsItemNamesTheOtherDisplayWhateverIsSelected)
{
    WABAddressBookController &book = startList();
    QAction item;
    platform::ResponderChain::bindAction(&item, "showContactsAsMenuItemActivated:");
    const QList<QList<WCKPersonPtr>> selections{{}, book.displayedContacts().mid(0, 1), book.displayedContacts().mid(0, 2)};
    for (const QList<WCKPersonPtr> &selection : selections) {
        SCOPED_TRACE(selection.size());
        book.selectContacts(selection);
        book.showCoverFlow(false);
        EXPECT_TRUE(book.validateMenuItem(&item));
        EXPECT_EQ(item.text(), "Show as Cover Flow View");
        book.showCoverFlow(true);
        EXPECT_TRUE(book.validateMenuItem(&item));
        EXPECT_EQ(item.text(), "Show as List");
    }
}

TEST_F(ContactsModuleTest, TheMapPaneShowsTheAddressesOfTheOneSelectedContact)
{
    platform::ABMutableMultiValue addresses;
    addresses.addValue(QVariantMap{{platform::kABAddressStreetKey, QStringLiteral("1 Main Street")},
                                   {platform::kABAddressCityKey, QStringLiteral("Springfield")}},
                       platform::kABHomeLabel);
    addresses.addValue(QVariantMap{{platform::kABAddressStreetKey, QStringLiteral("9 Dock Road")},
                                   {platform::kABAddressCityKey, QStringLiteral("Shelbyville")}},
                       platform::kABWorkLabel);
    person(carol)->setValueForProperty(addresses.toVariant(), platform::kABAddressProperty);
    ASSERT_TRUE(store->save());
    WABAddressBookController &book = startList();
    book.selectContacts({person(carol)});
    book.delayedTableViewSelectionDidChange();
    EXPECT_EQ(book.contactMapController(), nullptr) << "made on the pane's first activation";

    book.mapsButtonActivated();
    MapController *map = book.contactMapController();
    ASSERT_NE(map, nullptr);
    WABContactRelatedTabs *panes = book.relatedTabs();
    ASSERT_NE(panes, nullptr);
    EXPECT_EQ(panes->tabView(panes->shownTab()), map->mapView());
    EXPECT_EQ(defaults().stringForKey(WABContactRelatedTabs::tabKey), QStringLiteral("Map"));
    EXPECT_EQ(map->addressCount(), 2) << "the selection at activation is shown";
    // The list over its panes: the bar with the details button, the panes' bar
    // (tasks, events, communications, attachments, maps) and the map.
    QWidget *display = book.displayView();
    display->resize(900, 600);
    display->show();
    QApplication::processEvents();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleMapPane"), galleryGrab(*display)));
    EXPECT_TRUE(map->mapView()->isVisible());

    const struct
    {
        const char *what;
        QList<WCKPersonPtr> selection;
        int addresses;
    } cases[] = {
        {"a contact without address", {person(bob)}, 0},
        {"carol again", {person(carol)}, 2},
        {"two contacts: the map keeps what it shows", {person(carol), person(bob)}, 2},
        {"nobody", {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        book.selectContacts(c.selection);
        book.delayedTableViewSelectionDidChange();
        EXPECT_EQ(map->addressCount(), c.addresses);
    }
    // With another pane shown, no selection still empties the map, so the
    // map pane opened later shows no contact that is no longer chosen.
    book.selectContacts({person(carol)});
    book.delayedTableViewSelectionDidChange();
    ASSERT_EQ(map->addressCount(), 2);
    book.filesButtonActivated();
    ASSERT_NE(panes->tabView(panes->shownTab()), map->mapView());
    book.selectContacts({});
    book.delayedTableViewSelectionDidChange();
    EXPECT_EQ(map->addressCount(), 0);
    book.mapsButtonActivated();
    EXPECT_EQ(map->addressCount(), 0);
    defaults().removeObjectForKey(WABContactRelatedTabs::tabKey);
}

// The strip over the panes under the list: each tab's title, the shorter
// one a narrow tab shows, its picture and its tag, in order; pictures of the
// strip wide and narrow go to the gallery.
TEST_F(ContactsModuleTest, TheRelatedPanesTabsHaveTheirTitlesShortTitlesAndPictures)
{
    WABAddressBookController &book = startList();
    book.startTabViews();
    WABContactRelatedTabs *panes = book.relatedTabs();
    ASSERT_NE(panes, nullptr);
    WTKNMNavigationBar *bar = panes->navigationBar();
    const struct
    {
        const char *title, *shortTitle, *image;
    } tabs[] = {
        {"Tasks", "Tasks", "Tabview_tasks"},
        {"Events", "Events", "Tabview_events"},
        {"Communications", "Comms.", "Tabview_comcenter"},
        {"Attachments", "Attach.", "Tabview_attach"},
        {"Maps", "Maps", "Tabview_map"},
    };
    ASSERT_EQ(bar->segmentCount(), qint64(std::size(tabs)));
    QList<QImage> pictures;
    for (qint64 i = 0; i < bar->segmentCount(); ++i) {
        SCOPED_TRACE(tabs[i].title);
        EXPECT_EQ(bar->labelForSegment(i), QLatin1String(tabs[i].title));
        EXPECT_EQ(bar->shortLabelForSegment(i), QLatin1String(tabs[i].shortTitle));
        EXPECT_EQ(bar->tagForSegment(i), i);
        const QImage picture = bar->imageForSegment(i);
        EXPECT_EQ(picture.size(), QSize(14, 14));
        EXPECT_EQ(picture, WABTabviewArtwork::image(QLatin1String(tabs[i].image)));
        EXPECT_FALSE(pictures.contains(picture)) << "each tab has a picture of its own";
        pictures << picture;
        EXPECT_EQ(bar->buttonCellAtIndex(i)->imagePosition(), WTKImagePosition::ImageLeft);
    }
    EXPECT_EQ(bar->height(), 21);
    EXPECT_TRUE(bar->selectSegmentWithTag(4));
    EXPECT_EQ(bar->selectedSegment(), 4);
    QWidget *display = book.displayView();
    book.setDetailsViewShown(false);
    display->resize(640, 500);
    display->show();
    QApplication::processEvents();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleRelatedTabsWide"), galleryGrab(*bar)));
    display->resize(430, 500);
    QApplication::processEvents();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("ContactsModuleRelatedTabsNarrow"), galleryGrab(*bar)));
}
