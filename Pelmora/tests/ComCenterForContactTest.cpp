#include "../../WexaComKit/tests/ComFixture.h"

#include "RegisteredProjectStore.h"
#include "WABComCenterCommands.h"
#include "WABComCenterController.h"
#include "WABComPluginController.h"
#include "WABComCenterForContactController.h"
#include "WABProject.h"
#include "WABProjectStep.h"
#include "WABComCenterResult.h"
#include "WABComCenterResultDelegate.h"
#include "WABComCenterResultsModel.h"
#include "WABComCenterWindowController.h"
#include "WABComTableView.h"
#include "WTKFilterSegmentedControl.h"

#include "WCMKCoreCall.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreEmail.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMap>
#include <QScopeGuard>
#include <QTest>

#include <memory>
#include <QMenu>
#include <QPushButton>

namespace {

class ComCenterForContact : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WABComCenterForContactDefaultClassIndex"));
        alice = person(QStringLiteral("A:ABPerson"));
        bob = person(QStringLiteral("B:ABPerson"));
        fromAlice = call(alice, nullptr);
        toBob = call(nullptr, bob);
        ASSERT_TRUE(context()->save());
        tab = std::make_unique<WABComCenterForContactController>();
        tab->displayView();
        tab->changeRecordClass(0);
    }
    void TearDown() override
    {
        tab.reset();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WABComCenterForContactDefaultClassIndex"));
        ComFixture::TearDown();
    }
    WCMKCoreCall *call(platform::ManagedObject *from, platform::ManagedObject *to)
    {
        auto *record = insert<WCMKCoreCall>(QStringLiteral("Call"));
        record->setDirection(from ? 0 : 1);
        if (from)
            record->setSender(from);
        if (to)
            record->setObjects({to}, QStringLiteral("recipients"));
        return record;
    }
    QSet<platform::ManagedObject *> shown() const
    {
        const auto records = tab->records();
        return {records.cbegin(), records.cend()};
    }

    platform::ManagedObject *alice = nullptr, *bob = nullptr;
    WCMKCoreCall *fromAlice = nullptr, *toBob = nullptr;
    std::unique_ptr<WABComCenterForContactController> tab;
};

} // namespace

TEST_F(ComCenterForContact, ShowsTheContactsRecordsByKindAndFollowsTheStore)
{
    // Hidden: nothing is loaded, and the contacts are not kept.
    tab->displayRecordsForContactUIDs({QStringLiteral("A:ABPerson")});
    EXPECT_TRUE(shown().isEmpty());
    tab->setIsVisible(true);
    EXPECT_TRUE(shown().isEmpty());
    tab->displayRecordsForContactUIDs({QStringLiteral("A:ABPerson")});
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice}));
    tab->displayRecordsForContactUIDs({QStringLiteral("A:ABPerson"), QStringLiteral("B:ABPerson")});
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice, toBob}));
    tab->setExpanded(toBob, true);

    // A new record of a shown contact shows; the list is loaded anew, every
    // row on one line.
    WCMKCoreCall *again = call(nullptr, alice);
    context()->processPendingChanges();
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice, toBob, again}));
    EXPECT_FALSE(tab->isExpanded(toBob));
    EXPECT_FALSE(tab->isExpanded(again));

    // A deleted record leaves at once.
    context()->deleteObject(fromAlice);
    context()->processPendingChanges();
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{toBob, again}));

    tab->changeRecordClass(6); // SMS
    EXPECT_EQ(tab->recordClass(), QStringLiteral("WCMKCoreSms"));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(tab->isExpanded(toBob));
    tab->changeRecordClass(5); // calls
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{toBob, again}));

    // Hidden, a change of kind loads for the contacts last shown, not for
    // those the contacts module named meanwhile.
    tab->setIsVisible(false);
    tab->displayRecordsForContactUIDs({QStringLiteral("B:ABPerson")});
    tab->changeRecordClass(0);
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{toBob, again}));
}

// The Delete key of the tab deletes after asking, except while the
// communication center has its e-mails source chosen: then it beeps and
// nothing is asked or deleted. The Remove command deletes all the same.
TEST_F(ComCenterForContact, TheDeleteKeyBeepsWhileTheCenterListsItsEmails)
{
    int asked = 0;
    platform::Alert::setResponder([&asked](const platform::AlertRequest &) {
        ++asked;
        return platform::AlertAnswer{.button = 1}; // keep the records
    });
    const auto restore = qScopeGuard([] {
        platform::Alert::setResponder({});
        WABComCenterController::resetSharedInstance();
    });
    tab->setIsVisible(true);
    tab->displayRecordsForContactUIDs({QStringLiteral("A:ABPerson")});
    tab->result()->selectRecords({fromAlice});
    const auto pressDelete = [&] {
        asked = 0;
        QTest::keyClick(tab->result()->tableView(), Qt::Key_Delete);
        return asked;
    };
    // Before the center is made, no source is chosen.
    EXPECT_EQ(pressDelete(), 1);

    WABComCenterController *center = WABComCenterController::sharedInstance();
    center->pluginController()->setFolder(dir.filePath(QStringLiteral("filters")));
    center->pluginController()->loadOutlineViewWithLocalPluginNode();
    const auto chooseSource = [center](const QString &className) {
        for (const WFKNodePtr &node : center->pluginController()->pluginsArray())
            if (node->nodeData().toMap().value(QStringLiteral("Class")).toString() == className) {
                center->pluginController()->selectPluginNode(node);
                return true;
            }
        return false;
    };
    struct Case
    {
        const char *source;
        int asks;
    };
    for (const Case &c : {Case{"WCMKCoreEmail", 0}, Case{"WCMKCoreCall", 1}, Case{"WCMKCoreRecord", 1}}) {
        ASSERT_TRUE(chooseSource(QLatin1String(c.source))) << c.source;
        EXPECT_EQ(pressDelete(), c.asks) << c.source;
        EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice})) << c.source;
    }
    ASSERT_TRUE(chooseSource(QStringLiteral("WCMKCoreEmail")));
    asked = 0;
    tab->performCommand(WABComCenterCommands::Command::Delete);
    EXPECT_EQ(asked, 1);
}

// The appearance's list colour reaches the tab's table whether it comes
// before the table is made (a tab not shown at start gets it when first
// shown) or after (the table changes at once).
TEST_F(ComCenterForContact, TheTableTakesTheListColourBeforeOrAfterItIsMade)
{
    const QColor first(200, 220, 240), second(240, 230, 200);
    WABComCenterForContactController later;
    later.setColorForTableView(first);
    auto *table = later.displayView()->findChild<WABComTableView *>();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->bgAlternateColor(), first);
    later.setColorForTableView(second);
    EXPECT_EQ(table->bgAlternateColor(), second);
}

// The tab's bar: the Add pop-up with the five kinds, a Remove button only
// when the preference asks for one, the Actions pop-up, no links button.
TEST_F(ComCenterForContact, TheBarHasARemoveButtonOnlyWhenThePreferenceAsks)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    for (const bool removeEnabled : {false, true}) {
        defaults.setObject(removeEnabled, QStringLiteral("3.8_RemoveButtonEnabled"));
        WABComCenterForContactController made;
        QWidget *view = made.displayView();
        EXPECT_EQ(view->findChild<QAbstractButton *>(QStringLiteral("removeRecordButton")) != nullptr, removeEnabled);
        EXPECT_EQ(view->findChild<QWidget *>(QStringLiteral("showTabsButton")), nullptr);
        EXPECT_NE(view->findChild<QWidget *>(QStringLiteral("actionsRecordButton")), nullptr);
        // No title band (and no details button): the tab has no title and no details pane.
        auto *band = view->findChild<QWidget *>(QStringLiteral("WABComCenterResultBand"));
        ASSERT_NE(band, nullptr);
        EXPECT_FALSE(band->isVisibleTo(view));
        auto *add = view->findChild<QPushButton *>(QStringLiteral("addRecordButton"));
        ASSERT_NE(add, nullptr);
        ASSERT_NE(add->menu(), nullptr);
        QStringList kinds;
        for (QAction *item : add->menu()->actions())
            if (!item->text().isEmpty())
                kinds << item->text();
        EXPECT_EQ(kinds, (QStringList{"New Chat", "New Fax", "New Mailing", "New Call", "SMS"}));
        EXPECT_EQ(add->menu()->actions().last()->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_4));
    }
    defaults.removeObjectForKey(QStringLiteral("3.8_RemoveButtonEnabled"));
}

// Rows of one line that expand to three: the right and left arrows expand
// and collapse the selected row, the summary's info button toggles its row;
// the expansion stays with its record when the list is sorted again.
TEST_F(ComCenterForContact, RowsExpandWithTheArrowsAndTheInfoButtonAndKeepTheirPlaceWhenSorted)
{
    tab->setIsVisible(true);
    tab->displayRecordsForContactUIDs({QStringLiteral("A:ABPerson"), QStringLiteral("B:ABPerson")});
    WABComCenterResult *result = tab->result();
    WABComTableView *table = result->tableView();
    WABComCenterResultsModel *model = result->model();
    ASSERT_EQ(model->rowCount(), 2);
    const auto heights = [&] { return QList<int>{table->rowHeight(0), table->rowHeight(1)}; };
    const int compact = WABComCenterResult::compactRowHeight, tall = WABComCenterResult::expandedRowHeight;
    EXPECT_EQ(heights(), (QList<int>{compact, compact}));

    WCMKCoreRecord *second = model->recordAt(1);
    table->selectRow(1);
    const auto press = [&](Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(table, &event);
    };
    press(Qt::Key_Right);
    EXPECT_TRUE(tab->isExpanded(second));
    EXPECT_EQ(heights(), (QList<int>{compact, tall}));
    EXPECT_TRUE(model->index(1, WABComCenterResultsModel::Summary).data(WABComCenterResultsModel::ExpandedRole).toBool());
    press(Qt::Key_Left);
    EXPECT_FALSE(tab->isExpanded(second));
    EXPECT_EQ(heights(), (QList<int>{compact, compact}));

    // The info button of the first row's summary cell.
    WCMKCoreRecord *first = model->recordAt(0);
    const auto clickInfo = [&](int row) {
        const QRect cell = table->visualRect(model->index(row, WABComCenterResultsModel::Summary));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, WABComCenterResultDelegate::actionButtonRect(cell).center());
    };
    table->resize(600, 300);
    table->show();
    clickInfo(0);
    EXPECT_TRUE(tab->isExpanded(first));
    EXPECT_EQ(heights(), (QList<int>{tall, compact}));

    // Sorted so that the record moves down (the call from Alice and the one
    // to Bob differ in direction), the first row stays expanded: it now
    // shows the other record.
    for (int turn = 0; turn < 2 && model->rowOfRecord(first) == 0; ++turn)
        result->sortOnColumn(QStringLiteral("direction"));
    ASSERT_EQ(model->rowOfRecord(first), 1);
    EXPECT_EQ(heights(), (QList<int>{tall, compact}));
    EXPECT_FALSE(tab->isExpanded(first));
    EXPECT_TRUE(tab->isExpanded(model->recordAt(0)));
    clickInfo(0);
    EXPECT_FALSE(tab->isExpanded(model->recordAt(0)));
    EXPECT_EQ(heights(), (QList<int>{compact, compact}));

    // A new load of the same contacts, and a change of kind, start with every
    // row on one line.
    const QStringList contacts{QStringLiteral("A:ABPerson"), QStringLiteral("B:ABPerson")};
    const std::function<void()> loads[] = {[&] { tab->displayRecordsForContactUIDs(contacts); },
                                           [&] { tab->changeRecordClass(0); }};
    for (const std::function<void()> &load : loads) {
        clickInfo(0);
        ASSERT_TRUE(tab->isExpanded(model->recordAt(0)));
        load();
        ASSERT_EQ(model->rowCount(), 2);
        EXPECT_FALSE(tab->isExpanded(model->recordAt(0)));
        EXPECT_FALSE(tab->isExpanded(model->recordAt(1)));
        EXPECT_EQ(heights(), (QList<int>{compact, compact}));
    }
}

// The kind segments: seven, from every kind to SMS; the one kept in the
// defaults is chosen at the next start (a value beyond the seven: the chats),
// and a click on another one lists that kind and is kept.
TEST_F(ComCenterForContact, TheKindSegmentsChooseTheKindAndKeepIt)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("WABComCenterForContactDefaultClassIndex");
    struct Case
    {
        int stored;
        int selected;
        const char *recordClass;
    };
    // A value past the last segment chooses the chats; one before the
    // first chooses no segment, and every kind is listed.
    for (const Case &c : {Case{9, 1, "WCMKCoreChat"}, Case{5, 5, "WCMKCoreCall"}, Case{0, 0, "WCMKCoreRecord"},
                          Case{-2, -1, "WCMKCoreRecord"}}) {
        defaults.setObject(c.stored, key);
        WABComCenterForContactController made;
        auto *segments = made.displayView()->findChild<WTKFilterSegmentedControl *>(QStringLiteral("navigButtonsView"));
        ASSERT_NE(segments, nullptr);
        EXPECT_EQ(segments->segmentCount(), 7);
        QStringList labels;
        for (int i = 0; i < segments->segmentCount(); ++i)
            labels << segments->labelForSegment(i);
        EXPECT_EQ(labels, (QStringList{"All", "Chats", "Emails", "Faxes", "Mailings", "Calls", "SMS"}));
        EXPECT_EQ(segments->selectedSegment(), c.selected) << c.stored;
        EXPECT_EQ(made.recordClass(), QLatin1String(c.recordClass)) << c.stored;
    }

    // Hidden, the tab still lists the kind clicked for the contacts last shown.
    tab->setIsVisible(true);
    tab->displayRecordsForContactUIDs({QStringLiteral("A:ABPerson")});
    tab->setIsVisible(false);
    auto *segments = tab->displayView()->findChild<WTKFilterSegmentedControl *>(QStringLiteral("navigButtonsView"));
    ASSERT_NE(segments, nullptr);
    const QRectF calls = segments->segmentRects().value(5);
    QTest::mouseClick(segments, Qt::LeftButton, {}, calls.center().toPoint());
    EXPECT_EQ(tab->recordClass(), QStringLiteral("WCMKCoreCall"));
    EXPECT_EQ(defaults.integerForKey(key), 5);
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice}));
}

// An openable record's summary also offers the button that opens it, left
// of the row's info button: a mailing offers its files; the info button
// still expands the row.
TEST_F(ComCenterForContact, AnOpenableRowOffersItsOpenButtonBesideTheInfoButton)
{
    auto *mailing = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    mailing->setSender(alice);
    mailing->setValueForKey(QStringLiteral("Contract"), QStringLiteral("subject"));
    platform::ManagedObject *file = context()->insertNewObjectForEntityForName(QStringLiteral("File"));
    file->setValueForKey(writeTestFile(dir, QStringLiteral("contract.pdf"), "%PDF-1.4\n"), QStringLiteral("path"));
    mailing->setObjects({file}, QStringLiteral("files"));
    ASSERT_TRUE(context()->save());
    tab->setIsVisible(true);
    tab->displayRecordsForContactUIDs({QStringLiteral("A:ABPerson")});
    WABComCenterResult *result = tab->result();
    WABComTableView *table = result->tableView();
    WABComCenterResultsModel *model = result->model();
    ASSERT_GE(model->rowOfRecord(mailing), 0);
    ASSERT_TRUE(mailing->isOpenable());
    QWidget *view = tab->displayView();
    view->resize(700, 300);
    view->show();
    QApplication::processEvents();
    const auto cell = [&] { return table->visualRect(model->index(model->rowOfRecord(mailing), WABComCenterResultsModel::Summary)); };
    const QRect open = WABComCenterResultDelegate::openButtonRect(cell(), true);
    const QRect info = WABComCenterResultDelegate::actionButtonRect(cell());
    EXPECT_LT(open.right(), info.left());
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("comcenter-for-contact-open-and-info-buttons"), galleryGrab(*view)));

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, open.center());
    auto *files = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->objectName(), QStringLiteral("WABComDocumentFilesMenu"));
    ASSERT_EQ(files->actions().size(), 1);
    EXPECT_EQ(files->actions().at(0)->text(), QStringLiteral("contract.pdf"));
    EXPECT_FALSE(tab->isExpanded(mailing));
    files->close();

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, info.center());
    EXPECT_TRUE(tab->isExpanded(mailing));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The tab's actions menu: new events and tasks and the quick edit are off
// (the tab carries none of them out), Quick Look stays on for several rows;
// its projects submenu offers every project, archived ones too, in plain
// (case-sensitive) order, and a step takes the selected records.
TEST_F(ComCenterForContact, TheActionsMenuOffersTheTabsCommandsAndEveryProject)
{
    ProjectStore projects(dir);
    ASSERT_TRUE(projects.isOpen());
    projects.project(QStringLiteral("beta"));
    WABProject *lower = projects.project(QStringLiteral("alpha"));
    WABProjectStep *draft = projects.step(lower, QStringLiteral("Draft"));
    projects.project(QStringLiteral("Alpha"));
    projects.project(QStringLiteral("Zed"), 1, WABProjectInProgress);
    ASSERT_TRUE(projects.save());

    tab->setIsVisible(true);
    tab->displayRecordsForContactUIDs({QStringLiteral("A:ABPerson"), QStringLiteral("B:ABPerson")});
    using C = WABComCenterCommands::Command;
    const auto enabled = [](QMenu *menu) {
        QMap<int, bool> items;
        for (QAction *item : menu->actions())
            if (!item->isSeparator() && !item->menu())
                items.insert(item->data().toInt(), item->isEnabled());
        return items;
    };
    struct Case
    {
        QList<platform::ManagedObject *> selected;
        bool quickLook;
    };
    for (const Case &c : {Case{{fromAlice}, false}, Case{{fromAlice, toBob}, true}}) {
        tab->result()->selectRecords(c.selected);
        std::unique_ptr<QMenu> menu(tab->actionsMenu());
        const QMap<int, bool> items = enabled(menu.get());
        EXPECT_EQ(items.value(int(C::QuickLook)), c.quickLook) << c.selected.size();
        for (C off : {C::CreateEvent, C::CreateTask, C::QuickEdit})
            EXPECT_FALSE(items.value(int(off), true)) << int(off);
        for (C on : {C::Edit, C::OpenInSeparateWindow, C::AddCall, C::Print, C::Delete})
            EXPECT_TRUE(items.value(int(on))) << int(on);
    }

    tab->result()->selectRecords({toBob});
    std::unique_ptr<QMenu> menu(tab->actionsMenu());
    QMenu *projectMenu = nullptr;
    for (QAction *item : menu->actions())
        if (item->menu() && item->text() == QLatin1String("Add to Project"))
            projectMenu = item->menu();
    ASSERT_NE(projectMenu, nullptr);
    QStringList titles;
    for (QAction *item : projectMenu->actions())
        titles << item->text();
    EXPECT_EQ(titles, (QStringList{"Alpha", "Zed", "alpha", "beta"}));
    QAction *step = nullptr;
    for (QAction *item : projectMenu->actions())
        if (item->menu())
            for (QAction *inner : item->menu()->actions())
                if (inner->text() == QLatin1String("Draft"))
                    step = inner;
    ASSERT_NE(step, nullptr);
    step->trigger();
    const QList<platform::ManagedObject *> held = draft->resourcesForKey(QStringLiteral("communications"));
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.first()->valueForKey(QStringLiteral("uniqueId")), toBob->valueForKey(QStringLiteral("uniqueId")));
}

// The program's menus reach the tab through the focus chain from its table:
// Edit, Open in Separate Window, Quick Look and Print are the tab's, on as
// its actions menu says them (Quick Look stays on for several rows), and
// Print stays with the tab instead of going on to the window behind it.
// A list whose owner takes none of them leaves them to the chain.
TEST_F(ComCenterForContact, TheMenusCommandsReachTheTabThroughItsTable)
{
    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"), [&] { return &windows; });
    tab->setIsVisible(true);
    tab->displayRecordsForContactUIDs({QStringLiteral("A:ABPerson"), QStringLiteral("B:ABPerson")});
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    WABComTableView *table = tab->result()->tableView();
    ASSERT_NE(table, nullptr);
    QAction item;
    const auto enabled = [&](const char *selector, QWidget *from) {
        platform::ResponderChain::bindAction(&item, selector);
        return platform::ResponderChain::validateAction(&item, from);
    };

    struct Case
    {
        QList<platform::ManagedObject *> selected;
        bool edit, open, quickLook, print;
    };
    const Case cases[] = {
        {{}, false, false, false, false},
        {{fromAlice}, true, true, false, true}, // a call: editable, nothing to preview
        {{email}, false, true, true, true},     // an e-mail: previewed, never edited here
        {{fromAlice, toBob}, true, true, true, true},
    };
    tab->result()->setRecords({fromAlice, toBob, email});
    for (const Case &c : cases) {
        tab->result()->selectRecords(c.selected);
        const auto size = c.selected.size();
        EXPECT_EQ(enabled("edit:", table), c.edit) << size;
        EXPECT_EQ(enabled("openInSeparateWindow:", table), c.open) << size;
        EXPECT_EQ(enabled("quicklook:", table), c.quickLook) << size;
        EXPECT_EQ(enabled("print:", table), c.print) << size;
        EXPECT_EQ(platform::ResponderChain::targetForAction("print:", table), table) << size;
    }
    // The tab offers no quick edit, calendar or today.
    tab->result()->selectRecords({fromAlice});
    for (const char *off : {"quickEdit:", "todayActivated:", "nextMonth:"})
        EXPECT_FALSE(enabled(off, table)) << off;

    // Edit and Open in Separate Window open the selected records' cards.
    platform::ResponderChain::bindAction(&item, "edit:");
    EXPECT_TRUE(platform::ResponderChain::sendAction("edit:", &item, table));
    EXPECT_EQ(windows.windowCount(), 1);
    EXPECT_NE(windows.windowControllerForRecord(fromAlice), nullptr);
    tab->result()->selectRecords({toBob, email});
    platform::ResponderChain::bindAction(&item, "openInSeparateWindow:");
    EXPECT_TRUE(platform::ResponderChain::sendAction("openInSeparateWindow:", &item, table));
    EXPECT_EQ(windows.windowCount(), 3);
    EXPECT_NE(windows.windowControllerForRecord(email), nullptr);

    // A list whose owner takes none of these commands.
    WABComCenterResult plain(QStringLiteral("ComCenterForContactTestColumns"));
    plain.resultView();
    plain.setRecords({fromAlice});
    plain.selectRecords({fromAlice});
    EXPECT_FALSE(enabled("edit:", plain.tableView()));
    EXPECT_NE(platform::ResponderChain::targetForAction("print:", plain.tableView()), plain.tableView());

    windows.forceClosingAllWindows();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterWindowController"));
}
