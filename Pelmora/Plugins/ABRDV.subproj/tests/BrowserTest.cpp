// The browser of a peer's shared contacts: the source the contacts module
// asks for a peer's node, the outline and table it shows, searching,
// sorting, the status line, the empty state, and how it looks.

#include "ContactSharingBrowserFixture.h"

#include "WABRDVBrowserRules.h"
#include "WABRDVContactTableModel.h"
#include "WABRDVGroupOutline.h"

#include "WCKCategoryList.h"
#include "WCKPersonCompare.h"
#include "WCKRemotePerson.h"

#include "WABBrowserArtwork.h"
#include "Pelmora/Plugins/Sharing.subproj/tests/DetailsToggleImage.h"
#include "WABContactTableView.h"
#include "WABNMGroupView.h"
#include "WTKOutlineView.h"
#include "WTKPopUpButton.h"
#include "WTKTriangleButtonCell.h"

#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/foundation/NotificationCenter.h"
#include "platform/testmain/GalleryHelper.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

QStringList firstNames(const QList<WCKPersonPtr> &people)
{
    QStringList names;
    for (const WCKPersonPtr &person : people)
        names << person->valueForProperty(kABFirstNameProperty).toString();
    return names;
}

QModelIndex entryNamed(QStandardItemModel *model, const QString &name)
{
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

} // namespace

TEST(ContactSharingBrowserRules, PaneWidthRowMetricsAndDoubleAction)
{
    using namespace WABRDVBrowserRules;
    const QList<std::pair<QVariant, int>> widths{{0, 280}, {1, 330}, {2, 380}, {3, 280}, {-1, 280}, {QVariant(), 280},
        {QStringLiteral("2"), 380}, {QStringLiteral("x"), 280}};
    for (const auto &[index, width] : widths)
        EXPECT_EQ(detailsPaneWidth(index), width) << index.toString().toStdString();
    EXPECT_EQ(rowMetrics(QStringLiteral("0")), (RowMetrics{11, 18}));
    EXPECT_EQ(rowMetrics(QStringLiteral("1")), (RowMetrics{13, 20}));
    EXPECT_EQ(rowMetrics(QStringLiteral("2")), (RowMetrics{15, 24}));
    EXPECT_EQ(rowMetrics(QString()), (RowMetrics{11, 18}));
    EXPECT_EQ(doubleAction(0), DoubleAction::Edit);
    EXPECT_EQ(doubleAction(1), DoubleAction::Open);
    EXPECT_EQ(doubleAction(2), DoubleAction::QuickEdit);
    EXPECT_EQ(doubleAction(3), DoubleAction::None);
    EXPECT_EQ(doubleAction(QVariant()), DoubleAction::None);
}

TEST(ContactSharingBrowserRules, StatusLines)
{
    const struct
    {
        int displayed, selected;
        const char *search, *expected;
    } cases[] = {
        {5, 0, "", ""},
        {5, 0, "an", "5 contact(s) found"},
        {5, 1, "", "1 contact selected"},
        {5, 1, "an", "5 contact(s) found - 1 contact selected"},
        {5, 2, "", "2 contacts selected"},
        {3, 2, "an", "3 contact(s) found - 2 contacts selected"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABRDVBrowserRules::selectionStatusLine(c.displayed, c.selected, QString::fromLatin1(c.search)),
            QString::fromLatin1(c.expected)) << c.displayed << " " << c.selected << " " << c.search;
}

TEST(ContactSharingBrowserRules, SortedMembersKeepTheSortAndSkipStrangers)
{
    QList<WCKPersonPtr> sorted;
    for (const char *name : {"a", "b", "c", "d"}) {
        WCKRemotePersonPtr person = WCKRemotePerson::create();
        person->setValueForProperty(QString::fromLatin1(name), kABFirstNameProperty);
        sorted << person;
    }
    const QList<WCKPersonPtr> found = WABRDVBrowserRules::sortedMembers(sorted,
        {sorted[3]->uniqueId(), sorted[1]->uniqueId(), QStringLiteral("gone:ABPerson")});
    EXPECT_EQ(firstNames(found), (QStringList{QStringLiteral("b"), QStringLiteral("d")}));
    EXPECT_TRUE(WABRDVBrowserRules::sortedMembers(sorted, {}).isEmpty());
}


TEST_F(ContactSharingBrowser, APeersNodeShowsItsOutlineAndContacts)
{
    ann->setPrimaryCategoryId(QStringLiteral("c1"));
    ASSERT_TRUE(store->save());
    // The contacts source list reloads its rows when the node changes; the
    // change comes from the controller.
    int reloads = 0;
    int fromOthers = 0;
    QObject context;
    platform::NotificationCenter::defaultCenter().addObserver(&context, QStringLiteral("WABContactNodeChangedNotification"), nullptr,
        [&](const platform::Notification &note) {
            ++reloads;
            if (note.sender != browsing() || note.object.value<QObject *>() != browsing())
                ++fromOthers;
        });
    ASSERT_TRUE(connect());
    WABContactSource *source = WABContactSourceOf(browsing());
    ASSERT_NE(source, nullptr) << "the contacts source list finds the controller as a source";
    ASSERT_EQ(source->pluginNode(), browsing()->pluginContactNode());
    EXPECT_GE(reloads, 1);
    EXPECT_EQ(fromOthers, 0);
    const QVariantMap row = source->pluginNode()->nodeData().toMap();
    EXPECT_EQ(row.value(QStringLiteral("Name")).toString(), QStringLiteral("Owner's Contacts"));
    EXPECT_EQ(row.value(QStringLiteral("Controller")).toString(), QStringLiteral("WABRDVController"));
    EXPECT_TRUE(source->isSearchable());
    EXPECT_NE(source->displayView(), nullptr);
    QWidget *groupView = source->groupView();
    // The group area holds the outline over its bar.
    ASSERT_NE(groupView, nullptr);
    EXPECT_TRUE(groupView->isAncestorOf(browser()->outlineView()));
    EXPECT_TRUE(groupView->isAncestorOf(browser()->groupActionsButton()));
    // Its groups open and close with the source lists' plain triangles, as
    // the local group outline's do.
    auto *tree = qobject_cast<WTKOutlineView *>(browser()->outlineView());
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(tree->usesTriangleCells());
    EXPECT_EQ(tree->outlineCell()->triangleState()->theme(), 0);
    EXPECT_EQ(tree->trackingOutlineCell()->triangleState()->theme(), 0);

    ASSERT_TRUE(showOwner());
    // The book arrived after the node was shown: the browser shows it, "All Contacts" first.
    EXPECT_EQ(firstNames(browser()->displayedContacts()),
        (QStringList{QStringLiteral("Ann"), QStringLiteral("Ben"), QStringLiteral("Cid")}));
    EXPECT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("All Contacts"));
    EXPECT_EQ(browser()->tableFrame()->title(), QStringLiteral("Shared Contacts - All Contacts"));
    EXPECT_TRUE(browser()->addButton()->isEnabled()) << "the owner allows editing";
    EXPECT_FALSE(browser()->removeButton()->isEnabled());

    QStandardItemModel *outline = browser()->outlineModel();
    browser()->outlineView()->setCurrentIndex(entryNamed(outline, QStringLiteral("Friends")));
    EXPECT_EQ(firstNames(browser()->displayedContacts()), QStringList{QStringLiteral("Ann")});
    EXPECT_EQ(browser()->tableFrame()->title(), QStringLiteral("Shared Contacts - Friends"));
    browser()->outlineView()->setCurrentIndex(entryNamed(outline, QStringLiteral("A")));
    EXPECT_EQ(browser()->displayedContacts().size(), 3);

    // The entry is remembered with the node: shown again, it comes back.
    source->multiPluginNeedsUpdate(browsing()->pluginContactNode());
    EXPECT_EQ(browser()->shownEntry().data().toString(), QStringLiteral("A"));

    // One row: the remove and import buttons, and the status line.
    selectRows({1});
    EXPECT_TRUE(browser()->removeButton()->isEnabled());
    EXPECT_TRUE(browser()->importButton()->isEnabled());
    EXPECT_EQ(browser()->statusLine(), QStringLiteral("1 contact selected"));
    selectRows({0, 2});
    EXPECT_EQ(firstNames(browser()->selectedObjects()), (QStringList{QStringLiteral("Ann"), QStringLiteral("Cid")}));
    EXPECT_EQ(browser()->statusLine(), QStringLiteral("2 contacts selected"));
    selectRows({});
    EXPECT_EQ(browser()->statusLine(), QString());
    EXPECT_FALSE(browser()->removeButton()->isEnabled());
}

// Moving through a list of more than two rows updates the status line and
// the buttons once, after the last change; a list of two rows or fewer
// follows each change at once.
TEST_F(ContactSharingBrowser, ASelectionInALongListIsTakenOnceItSettles)
{
    // Ann alone is a friend: that entry is a list of one row.
    ann->setPrimaryCategoryId(QStringLiteral("c1"));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    ASSERT_EQ(browser()->displayedContacts().size(), 3);
    WABContactTableView *table = browser()->tableView();
    table->selectRowIndexes({0}, false);
    table->selectRowIndexes({0, 2}, false);
    // No event has run yet: neither change is taken.
    EXPECT_EQ(browser()->statusLine(), QString());
    EXPECT_FALSE(browser()->removeButton()->isEnabled());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !browser()->statusLine().isEmpty(); }, kSharingWaitMs));
    // The pending update of the first change gave way to the last one.
    EXPECT_EQ(browser()->statusLine(), QStringLiteral("2 contacts selected"));
    EXPECT_TRUE(browser()->removeButton()->isEnabled());
    EXPECT_TRUE(browser()->importButton()->isEnabled());

    browser()->outlineView()->setCurrentIndex(entryNamed(browser()->outlineModel(), QStringLiteral("Friends")));
    ASSERT_EQ(browser()->displayedContacts().size(), 1);
    table->selectRowIndexes({0}, false);
    EXPECT_EQ(browser()->statusLine(), QStringLiteral("1 contact selected")) << "one row: taken at once";
    table->clearSelection();
    EXPECT_EQ(browser()->statusLine(), QString());
    EXPECT_FALSE(browser()->importButton()->isEnabled());
}

// The node shown again (the contacts module chosen again after another)
// keeps the contacts selected in its entry.
TEST_F(ContactSharingBrowser, ThePeerShownAgainKeepsItsSelectedContacts)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    selectRows({0, 2});
    WABContactSourceOf(browsing())->multiPluginNeedsUpdate(browsing()->pluginContactNode());
    EXPECT_EQ(firstNames(browser()->selectedObjects()), (QStringList{QStringLiteral("Ann"), QStringLiteral("Cid")}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return browser()->statusLine() == QStringLiteral("2 contacts selected"); }, kSharingWaitMs))
        << browser()->statusLine().toStdString();

    // Another entry of the peer (a group of all three) starts with none selected.
    const QModelIndex group = entryNamed(browser()->outlineModel(), QStringLiteral("A"));
    ASSERT_TRUE(group.isValid());
    browser()->outlineView()->setCurrentIndex(group);
    EXPECT_EQ(browser()->displayedContacts().size(), 3);
    EXPECT_TRUE(browser()->selectedObjects().isEmpty());
}

TEST_F(ContactSharingBrowser, SearchesAreRememberedPerEntryAndRefined)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    testDefaults().setInteger(1, QStringLiteral("WABContactControllerSearchFieldSyntaxTag"));
    browser()->search(QStringLiteral("ann"));
    EXPECT_EQ(firstNames(browser()->displayedContacts()), QStringList{QStringLiteral("Ann")});
    // Its only result is selected.
    EXPECT_EQ(firstNames(browser()->selectedObjects()), QStringList{QStringLiteral("Ann")});
    EXPECT_EQ(browser()->statusLine(), QStringLiteral("1 contact(s) found - 1 contact selected"));
    // A longer text looks through the result; two spaces count as one.
    browser()->search(QStringLiteral("ann  abel"));
    EXPECT_EQ(firstNames(browser()->displayedContacts()), QStringList{QStringLiteral("Ann")});
    selectRows({0});
    EXPECT_EQ(browser()->statusLine(), QStringLiteral("1 contact(s) found - 1 contact selected"));
    EXPECT_EQ(WABContactSourceOf(browsing())->lastResearch().value_or(QString()), QStringLiteral("ann abel"));
    // A run of five spaces counts as one too (the text kept is the cleaned one).
    browser()->search(QStringLiteral("ann     abel"));
    EXPECT_EQ(firstNames(browser()->displayedContacts()), QStringList{QStringLiteral("Ann")});
    EXPECT_EQ(WABContactSourceOf(browsing())->lastResearch().value_or(QString()), QStringLiteral("ann  abel"));
    browser()->search(QStringLiteral("ann abel"));
    EXPECT_EQ(firstNames(browser()->displayedContacts()), QStringList{QStringLiteral("Ann")});

    QStandardItemModel *outline = browser()->outlineModel();
    browser()->outlineView()->setCurrentIndex(entryNamed(outline, QStringLiteral("A")));
    EXPECT_EQ(browser()->displayedContacts().size(), 3) << "another entry starts without a search";
    browser()->outlineView()->setCurrentIndex(entryNamed(outline, QStringLiteral("All Contacts")));
    EXPECT_EQ(firstNames(browser()->displayedContacts()), QStringList{QStringLiteral("Ann")}) << "its search runs again";
    browser()->search(QString());
    EXPECT_EQ(browser()->displayedContacts().size(), 3);
}

TEST_F(ContactSharingBrowser, ColumnClicksSortBothWaysAndAreSaved)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    EXPECT_EQ(browser()->visibleColumns(), WABRDVContactTable::defaultVisibleColumns());
    EXPECT_EQ(browser()->tableModel()->columnCount(), 22);
    browser()->clickColumn(QStringLiteral("displayName"));
    EXPECT_EQ(firstNames(browser()->displayedContacts()),
        (QStringList{QStringLiteral("Cid"), QStringLiteral("Ben"), QStringLiteral("Ann")}));
    EXPECT_EQ(testDefaults().stringForKey(WABRDVDefaults::tableViewHighlightedColumn), QStringLiteral("displayName"));
    // Saved at quit, which the program asks by name.
    ASSERT_TRUE(QMetaObject::invokeMethod(browsing(), "applicationIsTerminating", Qt::DirectConnection));
    EXPECT_EQ(testDefaults().stringForKey(WABRDVDefaults::tableViewOrder), QStringLiteral("NSDescendingSortIndicator"));
    EXPECT_EQ(testDefaults().objectForKey(WABRDVDefaults::tableViewColumns).toStringList(), WABRDVContactTable::defaultVisibleColumns());
    browser()->clickColumn(QStringLiteral("displayName"));
    EXPECT_EQ(firstNames(browser()->allSortedContacts()),
        (QStringList{QStringLiteral("Ann"), QStringLiteral("Ben"), QStringLiteral("Cid")}));
    // The notes column changes nothing, not even the column saved.
    browser()->clickColumn(QStringLiteral("hasNote"));
    EXPECT_EQ(testDefaults().stringForKey(WABRDVDefaults::tableViewHighlightedColumn), QStringLiteral("displayName"));
    EXPECT_EQ(firstNames(browser()->displayedContacts()),
        (QStringList{QStringLiteral("Ann"), QStringLiteral("Ben"), QStringLiteral("Cid")}));
}

TEST_F(ContactSharingBrowser, APeerGoneBeforeTheSelectionShowsTheEmptyState)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    ASSERT_EQ(browser()->displayedContacts().size(), 3);
    auto gone = WFKNode::treeNodeWithData(QVariantMap{{QStringLiteral("UID"), QStringLiteral("no-such-peer")},
        {QStringLiteral("Name"), QStringLiteral("Gone")}, {QStringLiteral("Controller"), QStringLiteral("WABRDVController")}});
    WABContactSourceOf(browsing())->multiPluginNeedsUpdate(gone);
    EXPECT_EQ(browser()->shownPeer(), nullptr);
    EXPECT_TRUE(browser()->displayedContacts().isEmpty());
    EXPECT_EQ(browser()->outlineModel()->rowCount(), 0);
    EXPECT_FALSE(browser()->addButton()->isEnabled());
    QMenu labels;
    browsing()->fillCategoryMenu(&labels);
    EXPECT_TRUE(labels.actions().isEmpty()) << "no peer, no categories";
    selectRows({});
    EXPECT_EQ(browser()->statusLine(), QString());
}

// The program posts every change of the modifier keys; while Option is down
// in the outline's window the entries holding a selected contact are marked.
TEST_F(ContactSharingBrowser, OptionMarksTheEntriesHoldingTheSelectedContacts)
{
    ann->setPrimaryCategoryId(QStringLiteral("c1"));
    // Cid's first label is one the peer does not list ("No Category"), his
    // second "Friends".
    cid->setPrimaryCategoryId(QStringLiteral("gone"));
    WCKCategoryList::addCategoriesIdsTo(*cid, {QStringLiteral("c1")});
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    QStandardItemModel *outline = browser()->outlineModel();
    const auto marked = [outline] {
        QStringList names;
        for (const QString &name : {QStringLiteral("All Contacts"), QStringLiteral("Friends"), QStringLiteral("No Category"),
                 QStringLiteral("A")})
            if (entryNamed(outline, name).data(WABRDVGroupOutline::MarkedRole).toBool())
                names << name;
        return names;
    };
    const auto modifiersChange = [](Qt::KeyboardModifiers modifiers) {
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABSomeModifierKeysPressed"),
            QCoreApplication::instance(), QVariant::fromValue(int(modifiers)));
    };
    selectRows({0}); // Ann
    // Outside the active window nothing is marked.
    modifiersChange(Qt::AltModifier);
    EXPECT_TRUE(marked().isEmpty()) << marked().join(u'|').toStdString();

    QWidget window;
    auto *split = new QSplitter(&window);
    split->addWidget(browser()->groupView());
    split->addWidget(browser()->displayView());
    window.resize(800, 300);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const struct
    {
        QList<int> rows;
        Qt::KeyboardModifiers modifiers;
        QStringList expected;
    } cases[] = {
        {{0}, Qt::AltModifier, {QStringLiteral("Friends"), QStringLiteral("A")}},
        {{0}, Qt::NoModifier, {}},
        {{1}, Qt::AltModifier | Qt::ShiftModifier, {QStringLiteral("No Category"), QStringLiteral("A")}},
        {{1}, Qt::ShiftModifier, {}},
        {{2}, Qt::AltModifier, {QStringLiteral("Friends"), QStringLiteral("No Category"), QStringLiteral("A")}},
        {{}, Qt::AltModifier, {}},
    };
    for (const auto &c : cases) {
        selectRows(c.rows);
        modifiersChange(c.modifiers);
        EXPECT_EQ(marked(), c.expected) << int(c.modifiers) << " rows " << c.rows.size();
    }
}

// The details toggle hides and shows the pane, its picture saying what the
// next click does, and the choice is kept.
TEST_F(ContactSharingBrowser, TheDetailsToggleHidesAndShowsThePaneAndSaysWhichItWillDo)
{
    testDefaults().setBool(true, QStringLiteral("3.2_ContactSharingShowDetailsView"));
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    QAbstractButton *toggle = browser()->hideDetailsButton();
    ASSERT_TRUE(toggle);
    const auto showsImage = [toggle](const QImage &expected) { return toggleShowsImage(toggle, expected); };
    ASSERT_TRUE(browser()->detailsViewIsDisplayed());
    EXPECT_TRUE(showsImage(WABBrowserArtwork::hideDetailsImage()));
    for (const bool shownAfter : {false, true}) {
        SCOPED_TRACE(shownAfter);
        toggle->click();
        // The pane follows a tenth of a second after the click.
        EXPECT_NE(browser()->detailsViewIsDisplayed(), shownAfter);
        EXPECT_TRUE(QTest::qWaitFor([&] { return browser()->detailsViewIsDisplayed() == shownAfter; }, kSharingWaitMs));
        EXPECT_TRUE(showsImage(shownAfter ? WABBrowserArtwork::hideDetailsImage() : WABBrowserArtwork::showDetailsImage()));
        EXPECT_EQ(testDefaults().boolForKey(QStringLiteral("3.2_ContactSharingShowDetailsView")), shownAfter);
    }
    EXPECT_NE(WABBrowserArtwork::hideDetailsImage(), WABBrowserArtwork::showDetailsImage());

    // The view with its pane hidden, for the gallery.
    toggle->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !browser()->detailsViewIsDisplayed(); }, kSharingWaitMs));
    QWidget *view = browser()->displayView();
    view->resize(560, 200);
    view->show();
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contactsharing-browser-details-hidden"), galleryGrab(*view)));
    view->hide();
}

TEST_F(ContactSharingBrowser, TheBrowserDrawnWithAPeersContacts)
{
    ann->setPrimaryCategoryId(QStringLiteral("c1"));
    ASSERT_TRUE(store->save());
    testDefaults().setBool(true, QStringLiteral("3.2_ContactSharingShowDetailsView"));
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    QWidget window;
    auto *split = new QSplitter(&window);
    split->addWidget(browser()->groupView());
    split->addWidget(browser()->displayView());
    split->setSizes({200, 760});
    split->resize(960, 360);
    window.resize(960, 360);
    selectRows({1});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QImage image = galleryGrab(window);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("contactsharing-browser"), image));
    // Ben's row is selected; Ann's type icon carries the opaque red dot of "Friends".
    WABContactTableView *table = browser()->tableView();
    const QRect typeCell = table->visualRect(browser()->tableModel()->index(0, 0));
    ASSERT_TRUE(typeCell.isValid());
    const QImage tableImage = table->viewport()->grab().toImage();
    bool red = false;
    for (int x = typeCell.left(); x < typeCell.right(); ++x)
        for (int y = typeCell.top(); y < typeCell.bottom(); ++y) {
            const QColor c = tableImage.pixelColor(x, y);
            red = red || (c.red() > 180 && c.green() < 90 && c.blue() < 90);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(browser()->detailsViewIsDisplayed());
    // The vertical scroller stays though every row fits, as in the local
    // contacts list.
    EXPECT_TRUE(table->verticalScrollBar()->isVisible());
}

TEST(ContactSharingBrowserRules, TheNameSortKeepsTheContactKitsOrder)
{
    QList<WCKPersonPtr> people;
    for (const char *name : {"b", "", "a", "a", "C"}) {
        WCKRemotePersonPtr person = WCKRemotePerson::create();
        if (*name)
            person->setValueForProperty(QString::fromLatin1(name), kABFirstNameProperty);
        people << person;
    }
    QList<WCKPersonPtr> expected = people;
    WCKSortPersons(expected, WCKPersonCompareDisplayName, nullptr);
    for (int order : {-1, 1}) {
        QList<WCKPersonPtr> sorted = people;
        WABRDVContactTable::sortContacts(sorted, {QStringLiteral("displayName"), order}, nullptr);
        QList<WCKPersonPtr> wanted = expected;
        if (order == 1)
            std::reverse(wanted.begin(), wanted.end());
        EXPECT_EQ(sorted, wanted) << order;
    }
}

// Type select in the sort column from the selected row; none in the picture
// and category columns. The table keeps out of the category panel.
TEST_F(ContactSharingBrowser, TypingSelectsInTheSortColumn)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    WABContactTableView *table = browser()->tableView();
    const auto selectedFirstName = [&] {
        const QList<WCKPersonPtr> selected = browser()->selectedObjects();
        return selected.size() == 1 ? selected.first()->valueForProperty(kABFirstNameProperty).toString() : QString();
    };
    ASSERT_EQ(browser()->sort().property, QStringLiteral("displayName"));
    EXPECT_EQ(browser()->tableViewNextTypeSelectMatch(table, QStringLiteral("c")), -1) << "no row selected: no match";
    selectRows({0}); // Abel Ann
    table->keyboardSearch(QStringLiteral("c"));
    EXPECT_EQ(selectedFirstName(), QStringLiteral("Cid"));
    browser()->clickColumn(QStringLiteral("Category"));
    EXPECT_EQ(browser()->tableViewNextTypeSelectMatch(table, QStringLiteral("a")), -1) << "not in the category column";
    EXPECT_FALSE(browser()->responderIsCompatibleWithCategoryPanel(table).value_or(true));
}

// Sorted by category, a contact given a label moves and stays in view.
TEST_F(ContactSharingBrowser, ALabelledContactStaysInViewWhenSortedByCategory)
{
    testDefaults().setInteger(0, WABRDVDefaults::sharing.shareAllIndex);
    ann->setPrimaryCategoryId(QStringLiteral("c1"));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(connect());
    ASSERT_TRUE(showOwner());
    ASSERT_EQ(browser()->displayedContacts().size(), 5);
    // Descending: "No Category" first, "Friends" at the end.
    browser()->clickColumn(QStringLiteral("Category"));
    browser()->clickColumn(QStringLiteral("Category"));
    ASSERT_EQ(browser()->sort().order, 1);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(browser()->displayView());
    window.resize(600, 150);
    window.show();
    WABContactTableView *table = browser()->tableView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table->viewport()->height() > 0; }));
    // A shown column: the full name.
    int nameColumn = 0;
    while (browser()->tableModel()->identifierOfColumn(nameColumn) != QLatin1String("displayName"))
        ++nameColumn;
    selectRows({0});
    const WCKPersonPtr moved = browser()->selectedObjects().value(0);
    ASSERT_TRUE(moved);
    ASSERT_EQ(browsing()->markContactsWithCategory(QStringLiteral("c1")), 1);
    const int row = int(browser()->displayedContacts().indexOf(moved));
    ASSERT_GE(row, 3) << "the labelled contact moved down among the friends";
    const QRect shown = table->visualRect(browser()->tableModel()->index(row, nameColumn));
    EXPECT_TRUE(table->viewport()->rect().intersects(shown)) << "row " << row << " at " << shown.y();
    ASSERT_GT(table->verticalScrollBar()->maximum(), 0) << "the table is too tall for the test";
}
