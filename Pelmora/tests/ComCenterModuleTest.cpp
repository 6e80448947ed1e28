#include "../../WexaComKit/tests/ComFixture.h"

#include "WABComCenterController.h"
#include "WABAppearanceApplier.h"
#include "WABCategory.h"
#include "WABCategoryController.h"
#include <QScrollBar>
#include <QMainWindow>
#include "WABComCenterForContactController.h"
#include "WABComCenterLayout.h"
#include "WABComCenterWindowController.h"
#include "WABComDetailsViewController.h"
#include "WABComLinksController.h"
#include "WABProjectSelectorController.h"
#include "WCLKCardImages.h"
#include "WTKButtonCellBase.h"
#include "WTKCornerPopUpButton.h"
#include "WTKCornerView.h"
#include "WTKHeaderCellView.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKIntercellSpacingDelegate.h"
#include "WABBrowserArtwork.h"
#include "WABComCenterArtwork.h"
#include "WTKSplitViewHandler.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectManagedObjectContext.h"
#include "WABProjectLocalModel.h"
#include "WABProjectProcess.h"
#include "WABProjectSpotlightQueue.h"
#include "WABProjectStep.h"
#include "WABComCenterPeopleModel.h"
#include "WABComCenterResult.h"
#include "WCMKCoreSms.h"
#include "WABComRecordActions.h"
#include "WABComCenterResultDelegate.h"
#include "WABComCenterResultsModel.h"
#include "WTKSpinningIndicator.h"
#include "platform/ui/PaletteColors.h"
#include "platform/addressbook/ABGlobals.h"

#include <functional>
#include "WABComPluginController.h"
#include "WABComCenterSmartFilter.h"
#include "WABComCenterCommands.h"
#include "WABModuleRegistration.h"
#include "WABCardsComPrintController.h"
#include "WABComPrintController.h"
#include "WABPrintTemplateStore.h"
#include "WABRecordPrintLauncher.h"
#include "PrintedPages.h"
#include "RegisteredProjectStore.h"

#include "WABCategoryPanelController.h"
#include "WABComTableView.h"
#include "WTKColumnsManagement.h"
#include "WABMetalOnOffButton.h"
#include "WTKSplitView.h"
#include "WTKPopUpButton.h"
#include "WABMetalOnOffButton.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKEnhancedCalendarView.h"
#include "WCMKConstants.h"
#include "WCMKEmailManager.h"
#include "WCMKEmailPrefController.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "WCMKDetailsView.h"
#include "WTKScrollView.h"
#include "WCMKComOwnerDetailsView.h"

#include "WCMKCoreCall.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreEmail.h"
#include "WCMKCorePerson.h"
#include "WCMKRecordKeyNoteController.h"

#include "WABFilterRowArtwork.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/ui/FilePreviewPanel.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QFontInfo>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QScopeGuard>
#include <QMouseEvent>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QStyledItemDelegate>
#include <QWindow>

namespace {

class ComCenterModule : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        contacts->contacts.insert(QStringLiteral("A:ABPerson"), {QStringLiteral("Alice Martin"), {QStringLiteral("alice@example.org")}, {}});
        contacts->contacts.insert(QStringLiteral("B:ABPerson"), {QStringLiteral("Bob Stone"), {QStringLiteral("bob@example.org")}, {}});
        alice = person(QStringLiteral("A:ABPerson"));
        bob = person(QStringLiteral("B:ABPerson"));
        fromAlice = call(0, alice, nullptr, QStringLiteral("From Alice"), 2, 59);
        toAlice = call(1, nullptr, alice, QStringLiteral("To Alice"), 1, 3661);
        toBob = call(1, nullptr, bob, QStringLiteral("To Bob"), 0, 60);
        ASSERT_TRUE(context()->save());
        controller = std::make_unique<WABComCenterController>();
        controller->pluginController()->setFolder(dir.filePath(QStringLiteral("filters")));
        controller->comMainView()->resize(1100, 650);
        controller->pluginController()->loadOutlineViewWithLocalPluginNode();
    }
    void TearDown() override
    {
        controller.reset();
        ComFixture::TearDown();
    }
    // An e-mail titled by the subject whose message file, under the home's
    // mailbox, is written with the content; null when it cannot be written.
    WCMKCoreEmail *emailWithMessage(const QString &fileName, const QString &subject, const QByteArray &content)
    {
        QDir maildir(dir.filePath(QStringLiteral("Mail/INBOX")));
        if (!maildir.mkpath(QStringLiteral("cur")))
            return nullptr;
        const QString path = maildir.filePath(QStringLiteral("cur/") + fileName);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
            return nullptr;
        auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
        email->setValueForKey(subject, QStringLiteral("subject"));
        email->setRepresentedFilePath(path);
        return email;
    }

    WCMKCoreCall *call(int direction, platform::ManagedObject *from, platform::ManagedObject *to, const QString &subject,
                       int daysAgo, double duration)
    {
        auto *record = insert<WCMKCoreCall>(QStringLiteral("Call"));
        record->setDirection(direction);
        if (from)
            record->setSender(from);
        if (to)
            record->setObjects({to}, QStringLiteral("recipients"));
        record->setValueForKey(subject, QStringLiteral("subject"));
        record->setValueForKey(QDateTime::currentDateTime().addDays(-daysAgo), QStringLiteral("date"));
        record->setValueForKey(duration, QStringLiteral("duration"));
        return record;
    }
    // The calls listed in a wide window with the details pane open.
    void showCallsBesideTheDetailsPane()
    {
        controller->comMainView()->resize(1400, 650);
        controller->startViews();
        if (!controller->detailsViewIsDisplayed())
            controller->showHideDetailsActivated();
        selectSource(QStringLiteral("WCMKCoreCall"));
    }

    void selectSource(const QString &className)
    {
        for (const WFKNodePtr &node : controller->pluginController()->pluginsArray()) {
            if (node->nodeData().toMap().value(QStringLiteral("Class")).toString() == className) {
                controller->pluginController()->selectPluginNode(node);
                return;
            }
        }
        FAIL() << "no source " << className.toStdString();
    }
    QStringList labels() const
    {
        QStringList names;
        for (int i = 0; i < controller->labelsTableView()->count(); ++i)
            names << controller->labelsTableView()->item(i)->text();
        return names;
    }
    QStringList people() const
    {
        QStringList names;
        for (int row = 0; row < controller->contactsModel()->rowCount(); ++row)
            names << controller->contactsModel()->index(row).data().toString();
        return names;
    }
    // The standard smart filter of the phone calls.
    WFKNodePtr smartFilterOfCalls() const
    {
        for (const WABComCenterSmartFilterPtr &filter : controller->pluginController()->smartFiltersArray())
            if (filter->predicateFormat().contains(QStringLiteral("Call")))
                return filter;
        return {};
    }
    QSet<platform::ManagedObject *> shown() const
    {
        const auto records = controller->resultController()->model()->arrangedRecords();
        return {records.cbegin(), records.cend()};
    }

    platform::ManagedObject *alice = nullptr, *bob = nullptr;
    WCMKCoreCall *fromAlice = nullptr, *toAlice = nullptr, *toBob = nullptr;
    std::unique_ptr<WABComCenterController> controller;
};

} // namespace

TEST(ComCenterRegistration, TheModuleAndItsSourcesAreRegisteredByName)
{
    EXPECT_TRUE(WABModuleRegistration::names().contains(QStringLiteral("WABComCenterController")));
}

TEST_F(ComCenterModule, LabelsPeopleAndRecordsFollowTheSelection)
{
    selectSource(QStringLiteral("WCMKCoreCall"));
    EXPECT_EQ(labels(), (QStringList{"All", "In", "Out"}));
    EXPECT_EQ(people(), (QStringList{"All", "Alice Martin", "Bob Stone"}));
    EXPECT_EQ(controller->contactsModel()->headerTitle(), QStringLiteral("Contacts (2)"));
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice, toAlice, toBob}));
    EXPECT_EQ(controller->resultController()->statusText(), QStringLiteral("3 com. - duration: 1h 3m 0s"));

    // "In": what the user received; for Alice, the call she made.
    controller->selectLabelRow(1);
    EXPECT_EQ(people(), (QStringList{"All", "Alice Martin"}));
    controller->selectPersonRow(1);
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice}));
    controller->selectLabelRow(2);
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{toAlice})); // Alice stays selected

    // The people search narrows the list; the "All" row stays first.
    controller->selectLabelRow(0);
    controller->browserSearchTextField()->setText(QStringLiteral("stone"));
    EXPECT_EQ(people(), (QStringList{"All", "Bob Stone"}));
    controller->browserSearchTextField()->setText(QStringLiteral("   "));
    EXPECT_EQ(people(), (QStringList{"All", "Alice Martin", "Bob Stone"}));
}

// Both lists write in the 11-point system font: the fixed labels and the
// "All" person in its bold, every other row in the plain one.
TEST_F(ComCenterModule, TheLabelsAndPeopleListsWriteInTheSmallSystemFont)
{
    selectSource(QStringLiteral("WCMKCoreCall"));
    const int small = QFontInfo(WTKButtonCellBase::systemFont(11)).pixelSize();
    QListWidget *labelsList = controller->labelsTableView();
    QListView *peopleList = controller->contactsTableView();
    EXPECT_EQ(QFontInfo(labelsList->font()).pixelSize(), small);
    EXPECT_EQ(QFontInfo(peopleList->font()).pixelSize(), small);
    ASSERT_EQ(labelsList->count(), 3);
    for (int row = 0; row < labelsList->count(); ++row) {
        const QFont font = labelsList->item(row)->font().resolve(labelsList->font());
        EXPECT_TRUE(font.bold()) << row;
        EXPECT_EQ(QFontInfo(font).pixelSize(), small) << row;
    }
    const auto rowFont = [peopleList](int row) {
        const QVariant role = peopleList->model()->index(row, 0).data(Qt::FontRole);
        return role.isValid() ? role.value<QFont>().resolve(peopleList->font()) : peopleList->font();
    };
    EXPECT_TRUE(rowFont(0).bold());
    EXPECT_EQ(QFontInfo(rowFont(0)).pixelSize(), small);
    EXPECT_FALSE(rowFont(1).bold());
    EXPECT_EQ(QFontInfo(rowFont(1)).pixelSize(), small);
}

TEST_F(ComCenterModule, TheWheelTurnsWhileTheRecordsOfAChosenLabelOrPersonAreRead)
{
    selectSource(QStringLiteral("WCMKCoreCall"));
    WABComCenterResult *result = controller->resultController();
    ASSERT_NE(result->loadProgress(), nullptr);
    bool turning = false;
    QString status;
    QObject::connect(result->model(), &QAbstractItemModel::modelAboutToBeReset, result, [&] {
        turning = result->loadProgress()->isAnimating() && !result->loadProgress()->isHidden();
        status = result->statusText();
    });
    for (const auto &choose : std::initializer_list<std::function<void()>>{[&] { controller->selectLabelRow(1); },
                                                                         [&] { controller->selectPersonRow(1); }}) {
        turning = false;
        choose();
        EXPECT_TRUE(turning);
        EXPECT_EQ(status, QStringLiteral("Loading data..."));
        // Read: the wheel is gone and the status counts the records.
        EXPECT_FALSE(result->loadProgress()->isAnimating());
        EXPECT_TRUE(result->loadProgress()->isHidden());
        EXPECT_NE(result->statusText(), QStringLiteral("Loading data..."));
    }
}

// Closing the preferences window tints the results list and the smart-filter
// list the center hands out, and switching the tint off takes it away.
TEST_F(ComCenterModule, TheAppearancesCommunicationTintReachesTheResultsAndSmartFilterLists)
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterController"),
                                           [this]() -> QObject * { return controller.get(); });
    controller->startViews();
    for (WABComCenterResult *list : {controller->resultController(), controller->smartFilterController()})
        list->resultView();
    WABAppearance chosen;
    chosen.alternateColor[WABAppearance::Communications] = QColor(Qt::red);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        chosen.alternateRows[WABAppearance::Communications] = on;
        WABAppearanceApplier::applySaved(chosen, {}, platform::defaults());
        for (WABComCenterResult *list : {controller->resultController(), controller->smartFilterController()}) {
            EXPECT_EQ(list->tableView()->usesAlternatingRowBackgroundColors(), on);
            EXPECT_EQ(list->tableView()->bgAlternateColor(), on ? QColor(Qt::red) : QColor());
        }
    }
}

TEST_F(ComCenterModule, TheBarBelowTheRecordsDrawsItsBackgroundWhileTheLinksPaneIsOpen)
{
    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->comMainView()->show();
    QWidget *view = controller->resultController()->resultView();
    auto *bar = view->findChild<QWidget *>(QStringLiteral("WABComCenterResultBar"));
    ASSERT_NE(bar, nullptr);
    const QColor drawn = platform::backgroundFor(QColor(0xe4, 0xe8, 0xec), QGuiApplication::palette());
    // A spot of the bar right of its status line.
    const auto barSpot = [&] {
        QApplication::processEvents();
        return view->grab().toImage().pixelColor(bar->mapTo(view, QPoint(bar->width() - 2, bar->height() / 2)));
    };
    for (int toggle = 0; toggle < 2; ++toggle) {
        SCOPED_TRACE(controller->tabsAreDisplayed() ? "links open" : "links closed");
        if (controller->tabsAreDisplayed())
            EXPECT_EQ(barSpot(), drawn);
        else
            EXPECT_NE(barSpot(), drawn);
        controller->showHideTabsActivated();
    }
}

TEST_F(ComCenterModule, RecordsInsertedOrDeletedUnderTheSelectionShowAtOnce)
{
    selectSource(QStringLiteral("WCMKCoreRecord"));
    controller->selectLabelRow(1);
    controller->selectPersonRow(1);
    ASSERT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice}));

    WCMKCoreCall *again = call(0, alice, nullptr, QStringLiteral("Again"), 0, 5);
    context()->processPendingChanges();
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice, again}));

    context()->deleteObject(fromAlice);
    context()->processPendingChanges();
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{again}));
}

// The "All" row of "In" under every communication: what was received, of
// any kind, SMS included; "Out" holds what was sent.
TEST_F(ComCenterModule, TheAllRowOfInListsEveryReceivedCommunication)
{
    auto *smsFromBob = insert<WCMKCoreSms>(QStringLiteral("Sms"));
    smsFromBob->setDirection(0);
    smsFromBob->setSender(bob);
    smsFromBob->setValueForKey(QDateTime::currentDateTime(), QStringLiteral("date"));
    auto *smsToAlice = insert<WCMKCoreSms>(QStringLiteral("Sms"));
    smsToAlice->setDirection(1);
    smsToAlice->setObjects({alice}, QStringLiteral("recipients"));
    smsToAlice->setValueForKey(QDateTime::currentDateTime(), QStringLiteral("date"));
    ASSERT_TRUE(context()->save());

    selectSource(QStringLiteral("WCMKCoreRecord"));
    ASSERT_EQ(labels().mid(0, 3), (QStringList{"All", "In", "Out"}));
    controller->selectLabelRow(1);
    controller->selectPersonRow(0);
    EXPECT_EQ(people(), (QStringList{"All", "Alice Martin", "Bob Stone"}));
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice, smsFromBob}));
    controller->selectLabelRow(2);
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{toAlice, toBob, smsToAlice}));
}

TEST_F(ComCenterModule, ThePeriodCalendarNarrowsTheRecordsAndNamesThePeriod)
{
    selectSource(QStringLiteral("WCMKCoreCall"));
    WABComCenterResult *result = controller->resultController();
    ASSERT_TRUE(result->isAllMode());
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice, toAlice, toBob}));
    const QString name = result->title();

    // A day: today's call only, and the title names the day.
    result->calendarView()->setActivateMode(kWTKEnhancedCalendarDayMode);
    ASSERT_FALSE(result->isAllMode());
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{toBob}));
    EXPECT_TRUE(result->title().startsWith(name + QStringLiteral(" ("))) << result->title().toStdString();
    EXPECT_EQ(result->startDate().time(), QTime(0, 0));
    // In the day mode the month arrows go a day back.
    controller->previousMonth();
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{toAlice}));
    controller->todayActivated();
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{toBob}));
    // The search keeps working inside the period.
    controller->searchTextActivated(QStringLiteral("Alice"));
    EXPECT_TRUE(shown().isEmpty());
    controller->searchTextActivated(QString());

    // Back to "All": every date again, the plain name.
    result->calendarView()->setActivateMode(kWTKEnhancedCalendarAllMode);
    EXPECT_TRUE(result->isAllMode());
    EXPECT_FALSE(result->startDate().isValid());
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice, toAlice, toBob}));
    EXPECT_EQ(result->title(), name);
    // Nothing moves in the "All" mode.
    controller->previousMonth();
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice, toAlice, toBob}));

    // The strip hides and shows, and the choice is kept.
    controller->showHideCalendarActivated();
    EXPECT_TRUE(result->calendarView()->isHidden());
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3.7_ComCalendarViewHidden")));
    controller->showHideCalendarActivated();
    EXPECT_FALSE(result->calendarView()->isHidden());
    EXPECT_FALSE(platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("3.7_ComCalendarViewHidden")));
}

TEST(ComCenterPeriods, APeriodRunsFromTheFirstDaysStartToTheLastDaysEnd)
{
    const QDateTime monday(QDate(2026, 3, 9), QTime(15, 20));
    const QDateTime sunday(QDate(2026, 3, 15), QTime(8, 0));
    const WABComCenterLayout::Period week = WABComCenterLayout::periodForDates({monday, sunday}, {});
    EXPECT_EQ(week.start, QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    EXPECT_EQ(week.end, QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59, 999)));
    const WABComCenterLayout::Period day = WABComCenterLayout::periodForDates({}, monday);
    EXPECT_EQ(day.start, QDateTime(QDate(2026, 3, 9), QTime(0, 0)));
    EXPECT_EQ(day.end.date(), QDate(2026, 3, 9));
    EXPECT_EQ(WABComCenterLayout::periodTitle(QStringLiteral("Calls"), true, {monday, sunday}, monday),
              QStringLiteral("Calls"));
    EXPECT_TRUE(WABComCenterLayout::periodTitle(QStringLiteral("Calls"), false, {monday, sunday}, monday)
                    .contains(QStringLiteral(" - ")));
}

namespace {

// The print module as the center reaches it by name: what it was asked.
class RecordingPrinter : public QObject
{
    Q_OBJECT
public:
    QObjectList printed;
    Q_INVOKABLE QObject *printRecords(const QObjectList &records, QWidget *)
    {
        printed = records;
        return this;
    }
};

bool isEnabled(QMenu *menu, WABComCenterCommands::Command command)
{
    for (QAction *item : menu->actions())
        if (!item->isSeparator() && item->data().toInt() == int(command))
            return item->isEnabled();
    ADD_FAILURE() << "no item " << int(command);
    return false;
}

} // namespace

TEST_F(ComCenterModule, TheActionsMenuFollowsTheSelectionAndCarriesOutItsCommands)
{
    using C = WABComCenterCommands::Command;
    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"), [&] { return &windows; });
    RecordingPrinter printer;
    platform::ClassRegistry::registerClass(QStringLiteral("WABComPrintController"), [&] { return &printer; });
    // The cards' document delegate: the center, by name.
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterController"), [this] { return controller.get(); });

    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->resultController()->selectRecords({});
    std::unique_ptr<QMenu> menu(controller->actionsMenu());
    for (C command : {C::AddCall, C::AddChat, C::AddFax, C::AddMailing, C::AddSms})
        EXPECT_TRUE(isEnabled(menu.get(), command));
    for (C command : {C::Open, C::Edit, C::QuickEdit, C::Delete, C::Print, C::CreateEvent, C::CreateTask, C::QuickLook})
        EXPECT_FALSE(isEnabled(menu.get(), command)) << int(command);

    controller->resultController()->selectRecords({toBob});
    menu.reset(controller->actionsMenu());
    for (C command : {C::Edit, C::QuickEdit, C::Delete, C::Print, C::CreateEvent, C::CreateTask})
        EXPECT_TRUE(isEnabled(menu.get(), command)) << int(command);
    EXPECT_FALSE(isEnabled(menu.get(), C::QuickLook)) << "a call has no file to preview";

    controller->performCommand(C::Print);
    EXPECT_EQ(printer.printed, QObjectList{toBob});
    // The menu bar's File > Print... reaches the center in front by name.
    printer.printed.clear();
    ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), "print", Q_ARG(QObject *, nullptr)));
    EXPECT_EQ(printer.printed, QObjectList{toBob});

    // Adding opens a card for a record still to be made, in edition.
    controller->performCommand(C::AddSms);
    ASSERT_EQ(windows.windowCount(), 1);
    controller->performCommand(C::Edit);
    EXPECT_EQ(windows.windowCount(), 2);
    auto *card = qobject_cast<WCMKRecordKeyNoteController *>(windows.windowControllerForRecord(toBob));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isEdited());

    windows.forceClosingAllWindows();
    // The program's own launcher goes back in the stand-in's place.
    WABRecordPrintLauncher::registerLaunchers();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterController"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterWindowController"));
}

// The main menu's new-communication items reach the center, or the
// communications tab of a contact while the contacts module is in front, by
// name with the menu item: each opens a card of a new record.
TEST_F(ComCenterModule, TheMainMenusNewCommunicationItemsOpenANewRecordsCard)
{
    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"), [&] { return &windows; });
    WABComCenterForContactController forContact;
    int opened = 0;
    for (const char *kind : {"Chat", "Fax", "Mailing", "Call", "Sms"}) {
        const QByteArray inCenter = QByteArray("add") + kind + "Com";
        const QByteArray forContactTab = QByteArray("add") + kind + "Record";
        QAction item;
        ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), inCenter.constData(), Qt::DirectConnection,
                                              Q_ARG(QObject *, nullptr)))
            << inCenter.constData();
        EXPECT_EQ(windows.windowCount(), ++opened) << inCenter.constData();
        ASSERT_TRUE(QMetaObject::invokeMethod(&forContact, forContactTab.constData(), Qt::DirectConnection,
                                              Q_ARG(QObject *, &item)))
            << forContactTab.constData();
        EXPECT_EQ(windows.windowCount(), ++opened) << forContactTab.constData();
    }
    windows.forceClosingAllWindows();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterWindowController"));
}

TEST_F(ComCenterModule, RecordsGoToAProjectStepFromTheProjectsMenu)
{
    ProjectStore projects(dir);
    ASSERT_TRUE(projects.isOpen());
    WABProject *zeta = projects.project(QStringLiteral("zeta"), 0, WABProjectInProgress);
    WABProjectStep *draft = projects.step(zeta, QStringLiteral("Draft"));
    projects.project(QStringLiteral("Alpha"));
    projects.project(QStringLiteral("Archived"), 1, WABProjectInProgress);
    ASSERT_TRUE(projects.save());

    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->resultController()->selectRecords({toBob});
    std::unique_ptr<QMenu> menu(controller->projectsMenu());
    const QList<QAction *> items = menu->actions();
    ASSERT_EQ(items.size(), 2) << "the project in the box 1 is left out";
    EXPECT_EQ(items.at(0)->text(), QStringLiteral("Alpha"));
    EXPECT_EQ(items.at(1)->text(), QStringLiteral("zeta"));
    ASSERT_NE(items.at(1)->menu(), nullptr);
    const QList<QAction *> steps = items.at(1)->menu()->actions();
    ASSERT_EQ(steps.size(), 3);
    EXPECT_EQ(steps.at(0)->data().value<QObject *>(), zeta->entireProcessStep());
    EXPECT_TRUE(steps.at(1)->isSeparator());
    EXPECT_EQ(steps.at(2)->text(), QStringLiteral("Draft"));

    // Option (Alt) held: only the projects in progress, still none of the box 1.
    std::unique_ptr<QMenu> inProgress(controller->projectsMenu(nullptr, Qt::AltModifier));
    ASSERT_EQ(inProgress->actions().size(), 1);
    EXPECT_EQ(inProgress->actions().at(0)->text(), QStringLiteral("zeta"));

    steps.at(2)->trigger();
    const QList<platform::ManagedObject *> held = draft->resourcesForKey(QStringLiteral("communications"));
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.first()->valueForKey(QStringLiteral("uniqueId")), toBob->valueForKey(QStringLiteral("uniqueId")));
    EXPECT_FALSE(projects.context()->hasChanges()) << "saved";
}

// A step whose project cannot be saved: the user is told, and the log names
// the failure, its line dashed when the records came from a smart filter's
// list.
TEST_F(ComCenterModule, AProjectThatCannotBeSavedIsToldAndLoggedByEachList)
{
    ProjectStore projects(dir);
    ASSERT_TRUE(projects.isOpen());
    WABProject *broken = projects.project(QStringLiteral("Broken dates"));
    projects.step(broken, QStringLiteral("Draft"));
    ASSERT_TRUE(projects.save());
    // An end before the start: the store refuses the next save.
    broken->setDtstart(QDateTime(QDate(2026, 5, 2), QTime(9, 0)));
    broken->setDtend(QDateTime(QDate(2026, 5, 1), QTime(9, 0)));
    QStringList told;
    platform::Alert::setResponder([&told](const platform::AlertRequest &request) {
        told << request.messageText;
        return platform::AlertAnswer{0, false};
    });
    const auto restore = qScopeGuard([] { platform::Alert::setResponder({}); });

    const WFKNodePtr phoneCalls = smartFilterOfCalls();
    ASSERT_TRUE(phoneCalls);
    const struct
    {
        const char *list;
        bool smart;
        const char *logged;
    } cases[] = {{"browser results", false, "-[WABComCenterResult addAsProjectResourceActivated:] error during MOC save:"},
                 {"smart filter", true,
                  "-[WABComCenterSmartFilterController addAsProjectResourceActivated:] - error during MOC save:"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.list);
        told.clear();
        LogCapture log;
        if (c.smart)
            controller->pluginController()->selectPluginNode(phoneCalls);
        else
            selectSource(QStringLiteral("WCMKCoreCall"));
        WABComCenterResult *list = c.smart ? controller->smartFilterController() : controller->resultController();
        ASSERT_EQ(controller->displayController(), list);
        list->selectRecords({toBob});
        std::unique_ptr<QMenu> menu(controller->projectsMenu());
        QAction *entire = nullptr;
        for (QAction *item : menu->actions())
            if (item->text() == QLatin1String("Broken dates") && item->menu())
                entire = item->menu()->actions().value(0);
        ASSERT_NE(entire, nullptr) << [&] {
            QStringList items;
            for (QAction *item : menu->actions())
                items << item->text() + (item->menu() ? QStringLiteral(" >") : QString());
            return items.join(u'|').toStdString();
        }();
        entire->trigger();
        EXPECT_EVENTUALLY_EQ(told, QStringList{QStringLiteral("The project could not be saved.")});
        // The list's own line, besides the store's.
        QStringList failures;
        for (const QString &line : LogCapture::lines())
            if (line.contains(QLatin1String("-[WABComCenter")))
                failures << line;
        ASSERT_EQ(failures.size(), 1) << LogCapture::lines().join(u'\n').toStdString();
        const QString line = failures.first();
        EXPECT_TRUE(line.contains(QLatin1String(c.logged))) << line.toStdString();
        EXPECT_TRUE(line.contains(QLatin1String("dtend can't be earlier than dtstart!"))) << line.toStdString();
        EXPECT_EQ(line.contains(QLatin1String(" - error")), c.smart) << line.toStdString();
    }
    projects.context()->rollback();
}

TEST_F(ComCenterModule, TheSummaryButtonOpensWithOptionOrOffersADocumentsFiles)
{
    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"), [&] { return &windows; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterController"), [this] { return controller.get(); });
    const auto cleanUp = qScopeGuard([&] {
        windows.forceClosingAllWindows();
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterController"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterWindowController"));
    });
    // A call with its recording can be opened; the others cannot.
    toBob->setRepresentedFilePath(writeTestFile(dir, QStringLiteral("bob.wav"), "RIFF"));
    auto *mailing = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    mailing->setSender(alice);
    mailing->setValueForKey(QStringLiteral("Contract"), QStringLiteral("subject"));
    mailing->setValueForKey(QDateTime::currentDateTime().addDays(-5), QStringLiteral("date"));
    platform::ManagedObject *file = context()->insertNewObjectForEntityForName(QStringLiteral("File"));
    file->setValueForKey(writeTestFile(dir, QStringLiteral("contract.pdf"), "%PDF-1.4\n"), QStringLiteral("path"));
    mailing->setObjects({file}, QStringLiteral("files"));
    ASSERT_TRUE(context()->save());

    selectSource(QStringLiteral("WCMKCoreRecord"));
    QWidget *view = controller->comMainView();
    view->show();
    QApplication::processEvents();
    WABComCenterResult *result = controller->resultController();
    WABComTableView *table = result->tableView();
    const auto buttonOf = [&](platform::ManagedObject *record) {
        const QModelIndex index = result->model()->index(result->model()->rowOfRecord(record), WABComCenterResultsModel::Summary);
        return WABComCenterResultDelegate::actionButtonRect(table->visualRect(index)).center();
    };
    result->selectRecords({toAlice});

    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::AltModifier, buttonOf(toBob));
    EXPECT_EQ(windows.windowCount(), 1) << "with Option the record shows in a window";
    EXPECT_NE(windows.windowControllerForRecord(toBob), nullptr);
    EXPECT_EQ(result->selectedObjects(), QList<platform::ManagedObject *>{toAlice}) << "the button leaves the selection";

    // Alice's call has no button: the click only selects its row.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::AltModifier, buttonOf(fromAlice));
    EXPECT_EQ(windows.windowCount(), 1);
    EXPECT_EQ(result->selectedObjects(), QList<platform::ManagedObject *>{fromAlice});

    // A document offers its files instead, with or without Option.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::AltModifier, buttonOf(mailing));
    auto *files = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->objectName(), QStringLiteral("WABComDocumentFilesMenu"));
    ASSERT_EQ(files->actions().size(), 1);
    EXPECT_EQ(files->actions().at(0)->text(), QStringLiteral("contract.pdf"));
    EXPECT_EQ(windows.windowCount(), 1);
    files->close();
}

TEST_F(ComCenterModule, TheCalendarSwitchesSizeFromTheSourcesButtonAndByDragging)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    // The start below also stores whether the details pane is shown.
    const auto cleanUp = qScopeGuard([&] {
        for (const char *key : {"3.7_ComCalendarWidth", "3.2_CommShowDetailsView"})
            defaults.removeObjectForKey(QString::fromLatin1(key));
    });
    WTKEnhancedCalendarView *calendar = controller->resultController()->calendarView();
    QToolButton *button = controller->pluginController()->resizeButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(controller->calendarControlSize(), 0);
    EXPECT_EQ(button->property("calendarSize").toInt(), 0);

    button->click();
    EXPECT_EQ(controller->calendarControlSize(), 1);
    EXPECT_EQ(controller->currentCalendarWidth(), 206);
    EXPECT_EQ(calendar->height(), WABComCenterLayout::kCalendarSmallHeight);
    EXPECT_EQ(button->property("calendarSize").toInt(), 1);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Display normal calendar"));
    button->click();
    EXPECT_EQ(controller->calendarControlSize(), 0);
    EXPECT_EQ(controller->currentCalendarWidth(), 248);
    EXPECT_EQ(calendar->height(), WABComCenterLayout::kCalendarRegularHeight);

    // Dragging: narrower than 248 turns the calendar small and is remembered;
    // then never below 206; past 248 it is regular again, at 248.
    EXPECT_EQ(controller->constrainCalendarColumn(230), 230);
    EXPECT_EQ(controller->calendarControlSize(), 1);
    EXPECT_EQ(defaults.doubleForKey(QStringLiteral("3.7_ComCalendarWidth")), 230);
    EXPECT_EQ(controller->constrainCalendarColumn(150), 206);
    EXPECT_EQ(controller->constrainCalendarColumn(300), 248);
    EXPECT_EQ(controller->calendarControlSize(), 0);
    EXPECT_EQ(defaults.doubleForKey(QStringLiteral("3.7_ComCalendarWidth")), 230);

    // A stored width below 248 starts with the small calendar.
    defaults.setObject(220.0, QStringLiteral("3.7_ComCalendarWidth"));
    controller->applicationIsStarting();
    EXPECT_EQ(controller->calendarControlSize(), 1);
    EXPECT_EQ(controller->currentCalendarWidth(), 220);
    EXPECT_EQ(button->property("calendarSize").toInt(), 1);
}

TEST_F(ComCenterModule, AWindowResizeHoldsTheThreeSplitsAndReleasesTwo)
{
    QWidget *view = controller->comMainView();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    WTKSplitView *root = controller->rootSplitView();
    WTKSplitView *middle = controller->middleSplitView();
    WTKSplitView *tabs = controller->rightMiddleSplitView();
    ASSERT_TRUE(root && middle && tabs);
    WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*root, 230, -1);
    WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*middle, 220, -1);
    WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*tabs, -1, 150);
    const int browser = middle->sizes().value(0);
    const int tabsPane = tabs->sizes().value(1);

    controller->lockSplitViews();
    view->resize(1300, 800);
    EXPECT_EQ(root->sizes().value(0), 230) << "the left column keeps its width";
    EXPECT_EQ(middle->sizes().value(0), browser) << "the people browser keeps its height";
    EXPECT_EQ(tabs->sizes().value(1), tabsPane) << "the tabs pane keeps its height";

    controller->unlockSplitViews();
    EXPECT_TRUE(root->isLocked()) << "freed only while dragged";
    EXPECT_FALSE(middle->isLocked());
    EXPECT_FALSE(tabs->isLocked());
    view->hide();
}

TEST_F(ComCenterModule, ChangedDatesPreferencesMoveTheWeekShown)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const auto cleanUp = qScopeGuard([&] { defaults.removeObjectForKey(QStringLiteral("3_FirstDay")); });
    defaults.setObject(0, QStringLiteral("3_FirstDay"));
    controller->shouldApplyDatesPreferences(true);
    selectSource(QStringLiteral("WCMKCoreCall"));
    WABComCenterResult *result = controller->resultController();
    result->calendarView()->setActivateMode(kWTKEnhancedCalendarWeekMode);
    ASSERT_TRUE(result->startDate().isValid());
    EXPECT_EQ(result->startDate().date().dayOfWeek(), Qt::Sunday);

    defaults.setObject(1, QStringLiteral("3_FirstDay"));
    // Without a change of the period the shown week stays as it is.
    controller->shouldApplyDatesPreferences(false);
    EXPECT_EQ(result->calendarView()->weekStartsOn(), 1);
    EXPECT_EQ(result->startDate().date().dayOfWeek(), Qt::Sunday);
    controller->shouldApplyDatesPreferences(true);
    EXPECT_EQ(result->startDate().date().dayOfWeek(), Qt::Monday);
    EXPECT_EQ(result->endDate().date().dayOfWeek(), Qt::Sunday);
    EXPECT_EQ(result->startDate().daysTo(result->endDate()), 6);
}

TEST_F(ComCenterModule, SearchNarrowsTheRecordsAndIsKeptWithTheSource)
{
    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->searchTextActivated(QStringLiteral("  alice  "));
    EXPECT_EQ(shown(), (QSet<platform::ManagedObject *>{fromAlice, toAlice}));
    EXPECT_EQ(controller->selectedPluginNode()->nodeData().toMap().value(QStringLiteral("Search")).toString(),
              QStringLiteral("alice"));
    controller->searchTextActivated(QString());
    EXPECT_EQ(shown().size(), 3);
    // Spaces only search for an empty word, which no record holds; the
    // source keeps no search text.
    controller->searchTextActivated(QStringLiteral("   "));
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_EQ(controller->selectedPluginNode()->nodeData().toMap().value(QStringLiteral("Search")).toString(), QString());
    controller->searchTextActivated(QString());
    EXPECT_EQ(shown().size(), 3);
}

// The main window and its search field, as the shell gives them by name.
class SearchFieldShell : public QObject
{
    Q_OBJECT
public:
    SearchFieldShell()
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [this] { return this; });
    }
    ~SearchFieldShell() override { platform::ClassRegistry::unregisterClass(QStringLiteral("WABController")); }
    Q_INVOKABLE QLineEdit *searchTextField() { return &field; }
    Q_INVOKABLE QMainWindow *mainWindow() { return &window; }
    QLineEdit field;
    QMainWindow window;
};

TEST_F(ComCenterModule, BecomingActiveGivesTheMainSearchFieldTheSourcesSearch)
{
    SearchFieldShell shell;
    shell.field.setEnabled(false);
    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->searchTextActivated(QStringLiteral("alice"));
    const WFKNodePtr calls = controller->selectedPluginNode();
    WFKNodePtr smartFilter = controller->pluginController()->smartFiltersArray().value(0);
    ASSERT_TRUE(smartFilter);

    ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), "updateSearchFieldForPluginNode", Qt::DirectConnection,
                                          Q_ARG(WFKNodePtr, calls)));
    EXPECT_EQ(shell.field.text(), QStringLiteral("alice"));
    EXPECT_FALSE(shell.field.placeholderText().isEmpty());
    EXPECT_NE(shell.field.placeholderText(), QStringLiteral("Search"));
    EXPECT_TRUE(shell.field.isEnabled());

    controller->updateSearchFieldForPluginNode(smartFilter);
    EXPECT_EQ(shell.field.text(), QString());
    EXPECT_EQ(shell.field.placeholderText(), QStringLiteral("Search"));
    EXPECT_TRUE(shell.field.isEnabled());
}

// Choosing a source while the center is on view gives the main search field
// that source's search and hint; while another module shows, its field is
// left alone.
TEST_F(ComCenterModule, ChoosingASourceGivesTheMainSearchFieldItsSearchWhileTheCenterShows)
{
    SearchFieldShell shell;
    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->searchTextActivated(QStringLiteral("alice"));
    const WFKNodePtr calls = controller->selectedPluginNode();
    const WFKNodePtr smartFilter = controller->pluginController()->smartFiltersArray().value(0);
    ASSERT_TRUE(smartFilter);

    // Another module on view: its search stays.
    shell.field.setText(QStringLiteral("typed in contacts"));
    selectSource(QStringLiteral("WCMKCoreEmail"));
    EXPECT_EQ(shell.field.text(), QStringLiteral("typed in contacts"));

    controller->comMainView()->show();
    selectSource(QStringLiteral("WCMKCoreCall"));
    EXPECT_EQ(shell.field.text(), QStringLiteral("alice"));
    EXPECT_FALSE(shell.field.placeholderText().isEmpty());
    EXPECT_NE(shell.field.placeholderText(), QStringLiteral("Search"));
    selectSource(QStringLiteral("WCMKCoreEmail"));
    EXPECT_EQ(shell.field.text(), QString());
    controller->pluginController()->selectPluginNode(smartFilter);
    EXPECT_EQ(shell.field.text(), QString());
    EXPECT_EQ(shell.field.placeholderText(), QStringLiteral("Search"));
    EXPECT_TRUE(shell.field.isEnabled());
    controller->pluginController()->selectPluginNode(calls);
    EXPECT_EQ(shell.field.text(), QStringLiteral("alice"));
    controller->comMainView()->hide();
}

// Both result lists draw the toolkit's lines between their columns and drag
// rows under the communication card; the smart list, whose columns are not
// managed, keeps the plain header corner and headers of the plain style, the
// managed list the column menu and headers with a top line.
TEST_F(ComCenterModule, ResultListsDrawColumnLinesAndDragTheCommunicationCard)
{
    WABComTableView *results = controller->resultController()->tableView();
    WABComTableView *smart = controller->smartFilterController()->tableView();
    const QImage card = WCLKCardImages::image(QStringLiteral("ComCard"));
    ASSERT_FALSE(card.isNull());
    for (WABComTableView *table : {results, smart}) {
        EXPECT_TRUE(table->drawsVerticalSeparators()) << table->objectName().toStdString();
        EXPECT_EQ(table->dragImage(), card);
    }
    EXPECT_NE(qobject_cast<WTKCornerPopUpButton *>(results->columnsManagement().cornerButton()), nullptr);
    EXPECT_NE(qobject_cast<WTKCornerView *>(smart->columnsManagement().cornerButton()), nullptr);
    const auto headerStyles = [](WABComTableView *table) {
        QList<qint64> styles;
        for (int column : {WABComCenterResultsModel::Direction, WABComCenterResultsModel::ReadStatus,
                           WABComCenterResultsModel::Summary, WABComCenterResultsModel::Date}) {
            const WTKTableHeaderCell *cell = table->tableHeaderView()->headerCell(column);
            styles << (cell ? cell->headerStyle() : -1);
        }
        return styles;
    };
    EXPECT_EQ(headerStyles(results), QList<qint64>(4, WTKTableHeaderStyleTopLine));
    EXPECT_EQ(headerStyles(smart), QList<qint64>(4, WTKTableHeaderStyleNone));
    // The read-state column is titled by its picture alone in both.
    for (WABComTableView *table : {results, smart}) {
        EXPECT_FALSE(table->tableHeaderView()->headerCell(WABComCenterResultsModel::ReadStatus)->headerImage().isNull());
        EXPECT_TRUE(table->model()->headerData(WABComCenterResultsModel::ReadStatus, Qt::Horizontal).toString().isEmpty());
    }
}

// The smart-filter results' bar has no Add pop-up and its columns are not
// managed; both lists' links buttons follow the links pane.
TEST_F(ComCenterModule, TheSmartFilterBarHasNoAddPopUpAndTheLinksButtonsFollowThePane)
{
    QWidget *results = controller->resultController()->resultView();
    QWidget *smart = controller->smartFilterController()->resultView();
    EXPECT_NE(results->findChild<QWidget *>(QStringLiteral("addRecordButton")), nullptr);
    EXPECT_EQ(smart->findChild<QWidget *>(QStringLiteral("addRecordButton")), nullptr);
    // The smart list's columns are not managed: no corner pull-down, and
    // the four main columns whatever is stored.
    EXPECT_NE(controller->resultController()->tableView()->columnsManagement().popupMenu(), nullptr);
    EXPECT_EQ(controller->smartFilterController()->tableView()->columnsManagement().popupMenu(), nullptr);
    platform::UserDefaults::standardUserDefaults().setObject(
        QStringList{QStringLiteral("summary"), QStringLiteral("sender")}, QStringLiteral("3.8_ComSmartTableViewColumns"));
    controller->smartFilterController()->loadColumns();
    EXPECT_EQ(controller->smartFilterController()->shownColumnIdentifiers(),
              (QStringList{"direction", "readStatus", "summary", "date"}));
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3.8_ComSmartTableViewColumns"));
    for (QWidget *view : {results, smart}) {
        EXPECT_NE(view->findChild<QWidget *>(QStringLiteral("removeRecordButton")), nullptr);
        EXPECT_NE(view->findChild<QWidget *>(QStringLiteral("actionsRecordButton")), nullptr);
    }
    const auto states = [&] {
        QList<bool> on;
        for (QWidget *view : {results, smart})
            on << view->findChild<WABMetalOnOffButton *>(QStringLiteral("showTabsButton"))->state();
        return on;
    };
    const bool shown = controller->tabsAreDisplayed();
    controller->showHideTabsActivated();
    EXPECT_EQ(states(), (QList<bool>{!shown, !shown}));
    controller->showHideTabsActivated();
    EXPECT_EQ(states(), (QList<bool>{shown, shown}));
}

TEST_F(ComCenterModule, ASmartFilterShowsItsRecords)
{
    const WFKNodePtr phoneCalls = smartFilterOfCalls();
    ASSERT_TRUE(phoneCalls);
    controller->pluginController()->selectPluginNode(phoneCalls);
    EXPECT_EQ(controller->displayController(), controller->smartFilterController());
    const auto records = controller->smartFilterController()->model()->arrangedRecords();
    EXPECT_EQ((QSet<platform::ManagedObject *>{records.cbegin(), records.cend()}),
              (QSet<platform::ManagedObject *>{fromAlice, toAlice, toBob}));
    // The list keeps its own title whatever the filter is called.
    EXPECT_EQ(controller->smartFilterController()->title(), QStringLiteral("Communication Results"));
}

// Choosing a smart filter starts its list with no row selected, even when
// the rows chosen last time are listed again; a store change leaves the
// selection alone.
TEST_F(ComCenterModule, ChoosingASmartFilterStartsWithNoSelection)
{
    const WFKNodePtr phoneCalls = smartFilterOfCalls();
    ASSERT_TRUE(phoneCalls);
    WABComCenterResult *smart = controller->smartFilterController();
    controller->pluginController()->selectPluginNode(phoneCalls);
    smart->selectRecords({toBob});
    ASSERT_EQ(smart->selectedObjects(), (QList<platform::ManagedObject *>{toBob}));
    toBob->setValueForKey(QStringLiteral("To Bob again"), QStringLiteral("subject"));
    ASSERT_TRUE(context()->save());
    EXPECT_EQ(smart->selectedObjects(), (QList<platform::ManagedObject *>{toBob}));

    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->pluginController()->selectPluginNode(phoneCalls);
    EXPECT_EQ(controller->displayController(), smart);
    EXPECT_EQ(smart->model()->arrangedRecords().size(), 3);
    EXPECT_TRUE(smart->selectedObjects().isEmpty());
}

// A smart filter's list: its actions menu adds records only beside a
// selection and offers Quick Look for several rows; its projects submenu
// offers every project in plain order; the search it keeps for the filter
// is the text as typed.
TEST_F(ComCenterModule, ASmartFiltersListHasItsOwnMenuRulesAndKeepsTheSearchAsTyped)
{
    ProjectStore projects(dir);
    ASSERT_TRUE(projects.isOpen());
    projects.project(QStringLiteral("beta"));
    projects.project(QStringLiteral("Alpha"));
    projects.project(QStringLiteral("Archived"), 1, WABProjectInProgress);
    ASSERT_TRUE(projects.save());
    const WFKNodePtr phoneCalls = smartFilterOfCalls();
    ASSERT_TRUE(phoneCalls);
    using C = WABComCenterCommands::Command;
    const auto enabled = [this](std::initializer_list<C> commands) {
        std::unique_ptr<QMenu> menu(controller->actionsMenu());
        QList<bool> on;
        for (C command : commands)
            for (QAction *item : menu->actions())
                if (!item->menu() && !item->isSeparator() && item->data().toInt() == int(command))
                    on << item->isEnabled();
        return on;
    };
    // The results of a source, for comparison.
    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->resultController()->selectRecords({});
    EXPECT_EQ(enabled({C::AddCall, C::QuickLook}), (QList<bool>{true, false}));

    controller->pluginController()->selectPluginNode(phoneCalls);
    ASSERT_EQ(controller->displayController(), controller->smartFilterController());
    WABComCenterResult *smart = controller->smartFilterController();
    smart->selectRecords({});
    EXPECT_EQ(enabled({C::AddCall, C::AddSms, C::QuickLook}), (QList<bool>{false, false, false}));
    smart->selectRecords({toBob});
    EXPECT_EQ(enabled({C::AddCall, C::QuickLook}), (QList<bool>{true, false})) << "a call has no preview";
    smart->selectRecords({toBob, fromAlice});
    EXPECT_EQ(enabled({C::AddCall, C::QuickLook}), (QList<bool>{true, true}));

    std::unique_ptr<QMenu> menu(controller->projectsMenu(nullptr, Qt::AltModifier));
    QStringList titles;
    for (QAction *item : menu->actions())
        titles << item->text();
    EXPECT_EQ(titles, (QStringList{"Alpha", "Archived", "beta"})) << "every project, Option or not";

    controller->searchTextActivated(QStringLiteral("  To   Bob "));
    EXPECT_EQ(phoneCalls->nodeData().toMap().value(QStringLiteral("Search")).toString(), QStringLiteral("  To   Bob "));
    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->searchTextActivated(QStringLiteral("  To   Bob "));
    EXPECT_EQ(controller->selectedPluginNode()->nodeData().toMap().value(QStringLiteral("Search")).toString(),
              QStringLiteral("To Bob"));
}

// The details pane speaks of the kind of the source shown when no record or
// several are selected, and of communications for a smart filter.
TEST_F(ComCenterModule, TheDetailsPaneNamesTheKindOfTheSourceShown)
{
    WABComDetailsViewController *details = controller->comDetailsViewController();
    // Each kind names its own records; every kind at once, communications.
    const struct
    {
        const char *source;
        const char *none;
        const char *many;
    } sources[] = {
        {"WCMKCoreCall", "No Phone Call Selected", "Multiple Phone Calls Selected"},
        {"WCMKCoreRecord", "No Communication Selected", "Multiple Communications Selected"},
    };
    for (const auto &c : sources) {
        SCOPED_TRACE(c.source);
        selectSource(QString::fromLatin1(c.source));
        controller->resultController()->selectRecords({});
        EXPECT_EQ(details->messageText(), QString::fromUtf8(c.none));
        controller->resultController()->selectRecords({toBob, toAlice});
        EXPECT_EQ(details->face(), WABComDetailsViewController::Face::Multi);
        EXPECT_EQ(details->messageText(), QString::fromUtf8(c.many));
    }
    selectSource(QStringLiteral("WCMKCoreEmail"));
    controller->resultController()->selectRecords({});
    EXPECT_EQ(details->messageText(), QStringLiteral("No Email Selected"));
    controller->pluginController()->selectPluginNode(controller->pluginController()->smartFiltersArray().value(0));
    ASSERT_EQ(controller->displayController(), controller->smartFilterController());
    controller->smartFilterController()->selectRecords({});
    EXPECT_EQ(details->messageText(), QStringLiteral("No Communication Selected"));
    // A smart filter lists communications of any kind.
    controller->pluginController()->selectPluginNode(smartFilterOfCalls());
    controller->smartFilterController()->selectRecords({toBob, toAlice});
    EXPECT_EQ(details->face(), WABComDetailsViewController::Face::Multi);
    EXPECT_EQ(details->messageText(), QStringLiteral("Multiple Communications Selected"));
}

TEST_F(ComCenterModule, HiddenColumnsStayHiddenAfterARestart)
{
    WABComCenterResult *result = controller->resultController();
    result->setColumnHidden(QStringLiteral("sender"), false);
    result->setColumnHidden(QStringLiteral("readStatus"), true);
    result->setColumnHidden(QStringLiteral("summary"), true); // never hidden
    result->saveColumns();

    WABComCenterResult restarted(QStringLiteral("3.8_ComResultTableViewColumns"));
    restarted.loadColumns();
    EXPECT_EQ(restarted.shownColumnIdentifiers(), result->shownColumnIdentifiers());
    EXPECT_FALSE(restarted.shownColumnIdentifiers().contains(QStringLiteral("readStatus")));
    EXPECT_TRUE(restarted.shownColumnIdentifiers().contains(QStringLiteral("sender")));
    EXPECT_TRUE(restarted.shownColumnIdentifiers().contains(QStringLiteral("summary")));
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("3.8_ComResultTableViewColumns"));
}

// A click on a header sorts on its column, a second one the other way; the
// sorted column and its order come back at the next start.
TEST_F(ComCenterModule, AHeaderClickSortsOnItsColumnAndTheSortIsKept)
{
    selectSource(QStringLiteral("WCMKCoreCall"));
    WABComCenterResult *result = controller->resultController();
    const auto subjects = [](WABComCenterResult *list) {
        QStringList names;
        for (platform::ManagedObject *record : list->model()->arrangedRecords())
            names << qobject_cast<WCMKCoreRecord *>(record)->subject();
        return names;
    };
    EXPECT_EQ(subjects(result), (QStringList{"To Bob", "To Alice", "From Alice"})); // newest first
    QHeaderView *header = result->tableView()->horizontalHeader();
    QWidget *view = result->resultView()->window();
    view->resize(800, 400);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    const auto clickHeader = [&](const QString &identifier) {
        const int column = WABComCenterResultsModel::columnForIdentifier(identifier);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
    };
    clickHeader(QStringLiteral("summary"));
    EXPECT_EQ(subjects(result), (QStringList{"From Alice", "To Alice", "To Bob"}));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::AscendingOrder);
    clickHeader(QStringLiteral("summary"));
    EXPECT_EQ(subjects(result), (QStringList{"To Bob", "To Alice", "From Alice"}));
    clickHeader(QStringLiteral("date"));
    EXPECT_EQ(subjects(result), (QStringList{"From Alice", "To Alice", "To Bob"})); // oldest first
    clickHeader(QStringLiteral("summary"));
    result->saveColumns();
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("3.5_ComResultTableViewHighlightedColumn")), QStringLiteral("summary"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("ComResultTableViewOrder")), QStringLiteral("NSAscendingSortIndicator"));

    WABComCenterResult restarted(QStringLiteral("3.8_ComResultTableViewColumns"));
    restarted.setSortKeys(QStringLiteral("3.5_ComResultTableViewHighlightedColumn"), QStringLiteral("ComResultTableViewOrder"));
    defaults.setObject(QStringLiteral("NSDescendingSortIndicator"), QStringLiteral("ComResultTableViewOrder"));
    restarted.loadColumns();
    EXPECT_EQ(restarted.model()->sortColumn(), int(WABComCenterResultsModel::Summary));
    EXPECT_FALSE(restarted.model()->sortAscending());
    for (const char *key : {"3.8_ComResultTableViewColumns", "3.8_ComResultTableViewColumnsSize",
                            "3.5_ComResultTableViewHighlightedColumn", "ComResultTableViewOrder"})
        defaults.removeObjectForKey(QLatin1String(key));
}

// Quick Look shows the one selected e-mail's message in the preview and
// leaves the window the user works in the key window, so its list keeps the
// keys; asked again, it closes the preview.
TEST_F(ComCenterModule, QuickLookPreviewsTheMessageAndTheListsWindowStaysKey)
{
    WCMKCoreEmail *email = emailWithMessage(QStringLiteral("2.host:2,S"), QStringLiteral("Figures"),
                                            "From: a@example.org\nSubject: Figures\n\nHi\n");
    ASSERT_TRUE(email);
    const QString path = email->representedFilePath();

    QWidget window;
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto panelShown = [] {
        return platform::FilePreviewPanel::sharedPanelExists() && platform::FilePreviewPanel::sharedPanel()->isVisible();
    };
    ASSERT_TRUE(WABComRecordActions::quickLook({email}));
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(platform::FilePreviewPanel::sharedPanel()->file(), path);
    EXPECT_EVENTUALLY(QApplication::activeWindow() == &window);
    EXPECT_TRUE(WABComRecordActions::quickLook({email}));
    EXPECT_FALSE(panelShown());
}

TEST_F(ComCenterModule, RowsDrawTheCategoryDotTintAndUnreadMark)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(true, QStringLiteral("WABLabelControllerColorIcon"));
    defaults.setObject(true, QStringLiteral("WABLabelControllerColorBackground"));
    defaults.setObject(0.7, QStringLiteral("WABLabelControllerColorBrightness"));

    WCMKCoreEmail *email = emailWithMessage(QStringLiteral("1.host:2,"), QStringLiteral("Quarterly figures"),
                                            "From: a@example.org\nSubject: Hello\n\nHi\n");
    ASSERT_TRUE(email);
    email->setValueForKey(QDateTime::currentDateTime(), QStringLiteral("date"));
    toBob->setPrimaryCategoryId(QStringLiteral("red"));

    WABComCenterResult result(QStringLiteral("ComCenterTestColumns"));
    result.model()->setCategoryColors([](const QString &id) { return id == QLatin1String("red") ? QColor(Qt::red) : QColor(); });
    QWidget *view = result.resultView();
    view->resize(640, 260);
    result.setSelectedNodeName(QStringLiteral("Phone Calls and E-mails"));
    result.setRecords({email, toBob, toAlice});
    view->show();
    QApplication::processEvents();
    const QImage image = view->grab().toImage();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("comcenter-results"), image));

    WABComTableView *table = result.tableView();
    const auto cellRect = [&](platform::ManagedObject *record, int column) {
        const QRect inTable = table->visualRect(result.model()->index(result.model()->rowOfRecord(record), column));
        return QRect(table->viewport()->mapTo(view, inTable.topLeft()), inTable.size());
    };
    // The category dot on Bob's call, the tint of its row, nothing of the kind on Alice's.
    const QRect dot = WABComCenterResultDelegate::categoryDotRect(WABComCenterResultDelegate::iconRect(cellRect(toBob, 0)));
    EXPECT_EQ(image.pixelColor(dot.center()).red(), 255);
    EXPECT_LT(image.pixelColor(dot.center()).green(), 60);
    const QColor tint = image.pixelColor(cellRect(toBob, 2).bottomRight() - QPoint(3, 3));
    EXPECT_GT(tint.red(), tint.blue() + 30) << tint.name().toStdString();
    const QColor plain = image.pixelColor(cellRect(toAlice, 2).bottomRight() - QPoint(3, 3));
    EXPECT_LT(std::abs(plain.red() - plain.blue()), 10) << plain.name().toStdString();
    const QRect aliceDot = WABComCenterResultDelegate::categoryDotRect(WABComCenterResultDelegate::iconRect(cellRect(toAlice, 0)));
    EXPECT_NE(image.pixelColor(aliceDot.center()), QColor(Qt::red));
    // The unread mark of the e-mail.
    const QColor mark = image.pixelColor(WABComCenterResultDelegate::readMarkRect(cellRect(email, 1)).center());
    EXPECT_GT(mark.blue(), 150);
    EXPECT_LT(mark.red(), 100);
    // The e-mail can be opened: its summary shows the grey action button; Alice's call none.
    const auto buttonSpot = [&](platform::ManagedObject *record) {
        const QRect button = WABComCenterResultDelegate::actionButtonRect(cellRect(record, 2));
        return image.pixelColor(button.left() + 3, button.center().y());
    };
    const QColor grey = buttonSpot(email);
    EXPECT_LT(grey.red(), 180) << grey.name().toStdString();
    EXPECT_LT(std::abs(grey.red() - grey.blue()), 12) << grey.name().toStdString();
    EXPECT_GT(buttonSpot(toAlice).red(), 200);

    // Every row size of the preferences keeps the two lines of the summary
    // and date cells inside their row.
    for (const char *size : {"", "0", "1", "2"}) {
        result.setRowSizeForTableView(QString::fromLatin1(size));
        EXPECT_GE(table->rowHeight(result.model()->rowOfRecord(toBob)),
                  WABComCenterResultDelegate::twoLineHeight(QFontMetrics(table->font())))
            << size;
    }

    for (const char *key : {"WABLabelControllerColorIcon", "WABLabelControllerColorBackground", "WABLabelControllerColorBrightness"})
        defaults.removeObjectForKey(QString::fromLatin1(key));
}

TEST(ComCenterResultColours, ALightCategoryColourIsDarkenedForTheText)
{
    // The white level decides, not the lightness: yellow is light (0.89)
    // though its lightness is 0.5; blue is dark (0.11).
    const struct
    {
        QColor category;
        QColor text;
    } cases[] = {
        {QColor(255, 255, 0), QColor(153, 153, 0)},
        {QColor(255, 255, 255), QColor(153, 153, 153)},
        {QColor(0, 0, 255), QColor(0, 0, 255)},
        {QColor(255, 0, 0), QColor(255, 0, 0)},
        {QColor(), QColor(Qt::black)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABComCenterResultsModel::textColorForCategory(c.category).toRgb(), c.text) << c.category.name().toStdString();
    EXPECT_EQ(WABComCenterResultsModel::tintForCategory(QColor(255, 0, 0), 0.5).toRgb(), QColor::fromRgbF(1, 0.5, 0.5));
}

TEST(ComCenterResultTitle, TheListIsCalledCommunicationResultsUntilASourceNamesIt)
{
    WABComCenterResult result(QStringLiteral("3.8_ComResultTableViewColumns"));
    result.resultView();
    EXPECT_EQ(result.title(), QStringLiteral("Communication Results"));
    result.setSelectedNodeName(QStringLiteral("Phone Calls"));
    EXPECT_EQ(result.title(), QStringLiteral("Phone Calls"));
}

TEST_F(ComCenterModule, BothLinesOfTheDateTakeTheCategoryTextColour)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(true, QStringLiteral("WABLabelControllerColorText"));
    toBob->setPrimaryCategoryId(QStringLiteral("red"));

    WABComCenterResult result(QStringLiteral("ComCenterTestColumns"));
    result.model()->setCategoryColors([](const QString &id) { return id == QLatin1String("red") ? QColor(Qt::red) : QColor(); });
    QWidget *view = result.resultView();
    view->resize(640, 260);
    result.setRecords({toBob, toAlice});
    WABComTableView *table = result.tableView();
    table->setColumnWidth(WABComCenterResultsModel::Date, 180);
    view->show();
    QApplication::processEvents();
    const QImage image = view->grab().toImage();

    // The lower half of a date cell holds the time: red for Bob's call, in
    // no colour for Alice's.
    const auto redPixelsInTime = [&](platform::ManagedObject *record) {
        const QRect inTable =
            table->visualRect(result.model()->index(result.model()->rowOfRecord(record), WABComCenterResultsModel::Date));
        const QRect cell(table->viewport()->mapTo(view, inTable.topLeft()), inTable.size());
        int red = 0;
        for (int y = cell.center().y() + 1; y < cell.bottom(); ++y)
            for (int x = cell.left(); x < cell.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.red() > 150 && pixel.green() < 90 && pixel.blue() < 90)
                    ++red;
            }
        return red;
    };
    EXPECT_GT(redPixelsInTime(toBob), 5);
    EXPECT_EQ(redPixelsInTime(toAlice), 0);
    defaults.removeObjectForKey(QStringLiteral("WABLabelControllerColorText"));
}

TEST_F(ComCenterModule, TheModuleViewRenders)
{
    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->selectPersonRow(1);
    QWidget *view = controller->comMainView();
    view->show();
    QApplication::processEvents();
    const QImage image = view->grab().toImage();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("comcenter-module"), image));
    // A record selected: the details pane binds it.
    controller->resultController()->selectRecords({toAlice});
    controller->resultController()->calendarView()->setActivateMode(kWTKEnhancedCalendarMonthMode);
    QApplication::processEvents();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("comcenter-module-call-selected"), view->grab().toImage()));
    const QImage outline = controller->pluginController()->pluginView()->grab().toImage();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("comcenter-sources"), outline));
    EXPECT_FALSE(outline.isNull());
    // A smart filter's list in place of the results.
    controller->pluginController()->selectPluginNode(smartFilterOfCalls());
    QApplication::processEvents();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("comcenter-smart-filter"), view->grab().toImage()));
}


// The sources outline draws its rows with the toolkit's image-text cell, as
// the filter lists do: titles in the group look set lower, leaves at the top
// level indented after their icon, a row holding others in bold, the Find
// button on a row that keeps a search; titles below the first row are 24
// points high, every other row 19.
TEST_F(ComCenterModule, SourceRowsAreDrawnWithTheToolkitsImageTextCell)
{
    WABComPluginOutlineView *outline = controller->pluginController()->pluginOutlineView();
    auto *cells = qobject_cast<WTKImageTextCellDelegate *>(outline->itemDelegate());
    ASSERT_NE(cells, nullptr);
    QAbstractItemModel *model = outline->model();
    const auto heightOf = [&](const QString &name) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data().toString() == name)
                return cells->sizeHint(QStyleOptionViewItem(), index).height();
        }
        return -1;
    };
    EXPECT_EQ(heightOf(QStringLiteral("COMMUNICATIONS")), 19);
    EXPECT_EQ(heightOf(QStringLiteral("All Communications")), 19);
    EXPECT_EQ(heightOf(QStringLiteral("SMART FILTERS")), 24);

    const QVariantMap title{{QStringLiteral("isTitle"), true}};
    const QVariantMap searched{{QStringLiteral("Search"), QStringLiteral("alice")}};
    struct Case
    {
        const char *row;
        QVariantMap data;
        bool first, children, parent;
        bool group, bold, topAligned;
        int topOffset, tabulation;
        bool find;
    };
    const Case cases[] = {
        {"the first title", title, true, false, false, true, true, true, 5, 0, false},
        {"a later title holding rows", title, false, true, false, true, true, true, 10, 13, false},
        {"a leaf at the top level", {}, false, false, false, false, false, false, 0, 16, false},
        {"a device holding rows", {}, false, true, false, false, true, false, 0, 0, false},
        {"a row under a device, searched", searched, false, false, true, false, false, false, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row);
        const WABFilterRowLook look = WABComPluginController::rowLook(c.data, c.first, c.children, c.parent);
        EXPECT_EQ(look.groupPattern, c.group);
        EXPECT_EQ(look.bold, c.bold);
        EXPECT_EQ(look.topAligned, c.topAligned);
        EXPECT_EQ(look.topOffset, c.topOffset);
        EXPECT_EQ(look.tabulationWidth, c.tabulation);
        EXPECT_EQ(look.showFindButton, c.find);
        EXPECT_FALSE(look.showSecondAction);
    }
}

TEST_F(ComCenterModule, PrintingReachesTheCommunicationPrintWindowFromTheListAndFromACard)
{
    WABComPrintModel::resetSharedInstance();
    WABRecordPrintLauncher::registerLaunchers();
    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"), [&] { return &windows; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterController"), [this] { return controller.get(); });

    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->resultController()->selectRecords({toAlice, toBob});
    QPointer<QObject> made = controller->printRecords();
    auto *window = qobject_cast<WABComPrintController *>(made.data());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->recordCount(), 2);
    EXPECT_EQ(window->dataSource(), WABComPrintModel::sharedInstance());
    EXPECT_TRUE(window->window()->isVisible());
    window->cardsController()->selectAll();
    window->cardsController()->displayOnePerPageButton()->setChecked(true);
    window->reloadPreview();
    ASSERT_EQ(window->pageCount(), 2);
    const QStringList pages = printedPageTexts([window](QPrinter &printer) { return window->printAll(printer); });
    ASSERT_EQ(pages.size(), 2);
    const QString printed = pages.join(QLatin1Char('\n'));
    EXPECT_TRUE(printed.contains(QStringLiteral("To Alice")));
    EXPECT_TRUE(printed.contains(QStringLiteral("To Bob")));
    EXPECT_TRUE(printed.contains(QStringLiteral("01:01"))) << "3,661 s of the call to Alice";
    // Both calls went out: the value the two cards share is printed on each.
    for (const QString &page : pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Direction")) && page.contains(QStringLiteral("Out"))) << page.toStdString();
    window->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(made.isNull()) << "a closed print window releases itself";

    // The card of one record shows the window as a sheet on the card.
    controller->resultController()->selectRecords({toBob});
    controller->performCommand(WABComCenterCommands::Command::Edit);
    auto *card = qobject_cast<WCMKRecordKeyNoteController *>(windows.windowControllerForRecord(toBob));
    ASSERT_NE(card, nullptr);
    made = card->printButtonActivated();
    window = qobject_cast<WABComPrintController *>(made.data());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->recordCount(), 1);
    EXPECT_EQ(window->window()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(window->window()->windowHandle()->transientParent(), card->recordWindow()->windowHandle());
    window->window()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    windows.forceClosingAllWindows();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterController"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterWindowController"));
}


TEST_F(ComCenterModule, QuickEditOffersTheProjectStepsAndSavesTheChosenOnes)
{
    ProjectStore projects(dir);
    ASSERT_TRUE(projects.isOpen());
    WABProjectStep *quote = projects.step(projects.project(QStringLiteral("Roof")), QStringLiteral("Quote"));
    ASSERT_TRUE(projects.save());

    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->resultController()->selectRecords({toBob});
    WABComDetailsViewController *details = controller->comDetailsViewController();
    auto *projectEdited = controller->detailsView()->viewForKey(QStringLiteral("ProjectEdited"));
    ASSERT_NE(projectEdited, nullptr);
    EXPECT_EQ(details->boxTitle(), QStringLiteral("Details"));

    // The pane's quick-edit switch (the toolkit's) starts the edition and stays on meanwhile.
    auto *button = details->comView()->findChild<WABMetalOnOffButton *>(QStringLiteral("WABComQuickEditButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Quick Edit Communication"));
    ASSERT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->state());
    button->click();
    ASSERT_TRUE(details->isQuickEditing());
    EXPECT_TRUE(button->state());
    EXPECT_EQ(details->boxTitle(), QStringLiteral("Quick Edit"));
    ASSERT_NE(details->projectSelector(), nullptr);
    EXPECT_TRUE(details->projectSelector()->selectedSteps().isEmpty());
    details->projectSelector()->setSelectedSteps({quote});
    details->finishEditing();
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_FALSE(button->state());
    EXPECT_EQ(details->boxTitle(), QStringLiteral("Details"));
    const QList<platform::ManagedObject *> held = quote->resourcesForKey(QStringLiteral("communications"));
    ASSERT_EQ(held.size(), 1);
    EXPECT_EQ(held.first()->valueForKey(QStringLiteral("uniqueId")), toBob->valueForKey(QStringLiteral("uniqueId")));

    // The next quick edit starts from the steps the record belongs to.
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    EXPECT_EQ(details->projectSelector()->selectedSteps(), QList<WABProjectStep *>{quote});
    details->finishEditing();
}

namespace {

// The category store as the menus read it: records with a name and a unique id.
class CategoryStandIn : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString uniqueId MEMBER uniqueId CONSTANT)
public:
    CategoryStandIn(const QString &id, const QString &title)
        : name(title)
        , uniqueId(id)
    {
    }
    QString name, uniqueId;
};

class CategoryStoreStandIn : public QObject
{
    Q_OBJECT
public:
    CategoryStandIn work{QStringLiteral("c-work"), QStringLiteral("Work")};
    CategoryStandIn home{QStringLiteral("c-home"), QStringLiteral("Home")};
    int editRequests = 0;
    Q_INVOKABLE QList<QObject *> categoryObjectsContainingType(int type, bool)
    {
        return type == 8 ? QList<QObject *>{&work, &home} : QList<QObject *>{};
    }
    Q_INVOKABLE void createNewCategory(QObject *) { ++editRequests; }
};

QMenu *submenuTitled(QMenu *menu, const QString &title)
{
    for (QAction *item : menu->actions())
        if (item->menu() && item->text() == title)
            return item->menu();
    return nullptr;
}

} // namespace

TEST_F(ComCenterModule, CategoriesAreSetFromTheActionsMenuAndTheDetailsPopUp)
{
    CategoryStoreStandIn store;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });
    const auto restore = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController")); });
    selectSource(QStringLiteral("WCMKCoreCall"));

    // No selection: the categories are there but off.
    controller->resultController()->selectRecords({});
    std::unique_ptr<QMenu> menu(controller->actionsMenu());
    QMenu *categories = submenuTitled(menu.get(), QStringLiteral("Categories"));
    ASSERT_NE(categories, nullptr);
    QStringList titles;
    for (QAction *item : categories->actions())
        titles << item->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Work"), QStringLiteral("Home"), QString(),
                                   QStringLiteral("Edit Categories..."), QStringLiteral("Show/Hide Category Inspector")}));
    EXPECT_FALSE(categories->actions().at(0)->isEnabled());
    categories->actions().at(3)->trigger();
    EXPECT_EQ(store.editRequests, 1);

    // One record: its category is ticked; choosing another makes that one its primary category.
    toBob->setPrimaryCategoryId(QStringLiteral("c-home"));
    controller->resultController()->selectRecords({toBob});
    menu.reset(controller->actionsMenu());
    categories = submenuTitled(menu.get(), QStringLiteral("Categories"));
    ASSERT_NE(categories, nullptr);
    EXPECT_FALSE(categories->actions().at(0)->isChecked());
    EXPECT_TRUE(categories->actions().at(1)->isChecked());
    categories->actions().at(0)->trigger();
    EXPECT_EQ(toBob->primaryCategoryId(), QStringLiteral("c-work"));
    // The category panel shows the list's records again.
    EXPECT_EQ(WABCategoryPanelController::sharedInstance()->currentResponder(), controller->resultController()->tableView());

    // The details pane shows the primary category and sets the selection's from its pop-up.
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(controller->detailsView()->viewForKey(kWCMKCategoryProperty));
    ASSERT_NE(popUp, nullptr);
    controller->resultController()->selectRecords({toAlice});
    controller->resultController()->selectRecords({toBob});
    EXPECT_EQ(popUp->shownTitle(), QStringLiteral("Work"));
    ASSERT_EQ(popUp->menu()->actions().size(), 2);
    popUp->menu()->actions().at(1)->trigger();
    EXPECT_EQ(toBob->primaryCategoryId(), QStringLiteral("c-home"));
    EXPECT_EQ(popUp->shownTitle(), QStringLiteral("Home"));
    // Not while quick editing: the record is the edition's.
    controller->comDetailsViewController()->quickEdit();
    ASSERT_TRUE(controller->comDetailsViewController()->isQuickEditing());
    popUp->menu()->actions().at(0)->trigger();
    EXPECT_EQ(toBob->primaryCategoryId(), QStringLiteral("c-home"));
    controller->comDetailsViewController()->finishEditing();
}

// A category renamed elsewhere (the category panel, another module) shows
// under its new name in the details pane of the record on view.
TEST_F(ComCenterModule, ACategoryRenamedElsewhereShowsItsNewNameInTheDetailsPane)
{
    CategoryStoreStandIn store;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });
    const auto restore = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController")); });
    selectSource(QStringLiteral("WCMKCoreCall"));
    toBob->setPrimaryCategoryId(QStringLiteral("c-work"));
    controller->resultController()->selectRecords({toAlice});
    controller->resultController()->selectRecords({toBob});
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(controller->detailsView()->viewForKey(kWCMKCategoryProperty));
    ASSERT_NE(popUp, nullptr);
    ASSERT_EQ(popUp->shownTitle(), QStringLiteral("Work"));

    store.work.name = QStringLiteral("Office");
    QObject elsewhere;
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"), &elsewhere);
    EXPECT_EQ(popUp->shownTitle(), QStringLiteral("Office"));
    ASSERT_EQ(popUp->menu()->actions().size(), 2);
    EXPECT_EQ(popUp->menu()->actions().at(0)->text(), QStringLiteral("Office"));
}

// Categories changed elsewhere (recoloured in their preferences, records
// marked in a contact's tab) read the rows again; a marking made by the
// center itself, already stored and read, only redraws them.
TEST_F(ComCenterModule, CategoriesChangedElsewhereReloadTheRowsAndTheCentersOwnOnlyRedraw)
{
    // The source's list and a smart filter's alike.
    const auto showSource = [this] { selectSource(QStringLiteral("WCMKCoreCall")); };
    const auto showSmartFilter = [this] { controller->pluginController()->selectPluginNode(smartFilterOfCalls()); };
    for (const auto &[show, list] :
         {std::pair{std::function<void()>(showSource), controller->resultController()},
          std::pair{std::function<void()>(showSmartFilter), controller->smartFilterController()}}) {
        show();
        ASSERT_EQ(controller->displayController(), list);
        WABComCenterResultsModel *model = list->model();
        int resets = 0;
        const QMetaObject::Connection counting =
            QObject::connect(model, &QAbstractItemModel::modelReset, model, [&resets] { ++resets; });
        QObject elsewhere;
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"),
                                                                       &elsewhere);
        EXPECT_GE(resets, 1) << (list == controller->smartFilterController() ? "smart filter" : "source");
        resets = 0;
        platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"),
                                                                       controller.get());
        EXPECT_EQ(resets, 0) << (list == controller->smartFilterController() ? "smart filter" : "source");
        QObject::disconnect(counting);
    }
}

// A record's category colours its row in the source's list only when the
// category holds communications; a smart filter's list takes the category
// whatever types it holds.
TEST_F(ComCenterModule, ASmartFiltersListColoursARowByItsCategoryOfAnyType)
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"),
                                           [] { return WABCategoryController::sharedInstance(); });
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    WABCategory *errands = categories->createCategoryWithName(QStringLiteral("Errands only"), QColor(Qt::green),
                                                              WABCategory::taskCategoryType);
    WABCategory *calls = categories->createCategoryWithName(QStringLiteral("Calls"), QColor(Qt::blue),
                                                            WABCategory::recordCategoryType);
    categories->save();
    toBob->setPrimaryCategoryId(errands->uniqueId());
    toAlice->setPrimaryCategoryId(calls->uniqueId());
    ASSERT_TRUE(context()->save());
    const auto colourOf = [](WABComCenterResult *list, platform::ManagedObject *record) {
        WABComCenterResultsModel *model = list->model();
        return model->index(model->rowOfRecord(record), WABComCenterResultsModel::Direction)
            .data(WABComCenterResultsModel::CategoryColorRole)
            .value<QColor>();
    };
    selectSource(QStringLiteral("WCMKCoreCall"));
    EXPECT_FALSE(colourOf(controller->resultController(), toBob).isValid());
    EXPECT_EQ(colourOf(controller->resultController(), toAlice), QColor(Qt::blue));
    controller->pluginController()->selectPluginNode(smartFilterOfCalls());
    EXPECT_EQ(colourOf(controller->smartFilterController(), toBob), QColor(Qt::green));
    EXPECT_EQ(colourOf(controller->smartFilterController(), toAlice), QColor(Qt::blue));
}

// Deleting records asks first; a quick edit in the details pane ends only
// once the deletion is agreed and only when its record is among those
// going.
TEST_F(ComCenterModule, DeletingEndsTheQuickEditOnlyOfARecordThatGoes)
{
    int answer = 1; // Cancel
    platform::Alert::setResponder([&answer](const platform::AlertRequest &) { return platform::AlertAnswer{.button = answer}; });
    const auto restore = qScopeGuard([] { platform::Alert::setResponder({}); });
    using C = WABComCenterCommands::Command;
    selectSource(QStringLiteral("WCMKCoreCall"));
    WABComCenterResult *list = controller->resultController();
    WABComDetailsViewController *details = controller->comDetailsViewController();
    list->selectRecords({toBob});
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    ASSERT_EQ(details->editedOwner(), toBob);

    // Another record goes: the edition goes on.
    list->selectRecords({toAlice});
    answer = 0;
    controller->performCommand(C::Delete);
    EXPECT_FALSE(shown().contains(toAlice));
    EXPECT_TRUE(details->isQuickEditing());

    // The edited record kept by the user: the edition goes on.
    list->selectRecords({toBob, fromAlice});
    answer = 1;
    controller->performCommand(C::Delete);
    EXPECT_TRUE(shown().contains(toBob));
    EXPECT_TRUE(details->isQuickEditing());

    // Agreed: the edition ends, then the records go.
    answer = 0;
    controller->performCommand(C::Delete);
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_FALSE(shown().contains(toBob));
    EXPECT_FALSE(shown().contains(fromAlice));
}

// A record's card offers the communication categories in its category
// pop-up, the record's own ticked; choosing one makes it the record's
// primary category, stores it and shows the card's record in the category panel.
TEST_F(ComCenterModule, ACardsCategoryPopUpSetsAndStoresTheRecordsCategory)
{
    CategoryStoreStandIn store;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });
    const auto restore = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController")); });
    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    toBob->setPrimaryCategoryId(QStringLiteral("c-home"));
    ASSERT_TRUE(context()->save());
    const QList<QObject *> cards = windows.openInSeparateWindow({toBob});
    ASSERT_EQ(cards.size(), 1);
    auto *card = qobject_cast<WCMKRecordKeyNoteController *>(cards.first());
    ASSERT_NE(card, nullptr);
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(card->comDetailsView()->viewForKey(kWCMKCategoryProperty));
    ASSERT_NE(popUp, nullptr);
    Q_EMIT popUp->menu()->aboutToShow();
    QStringList titles;
    for (QAction *item : popUp->menu()->actions())
        titles << item->text() + (item->isChecked() ? QStringLiteral("*") : QString());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Work"), QStringLiteral("Home*")}));
    EXPECT_EQ(popUp->shownTitle(), QStringLiteral("Home"));

    popUp->menu()->actions().at(0)->trigger();
    EXPECT_EQ(toBob->primaryCategoryId(), QStringLiteral("c-work"));
    EXPECT_FALSE(context()->hasChanges()) << "stored";
    // The category panel shows the card's record.
    QObject *responder = WABCategoryPanelController::sharedInstance()->currentResponder();
    ASSERT_NE(responder, nullptr);
    EXPECT_EQ(qobject_cast<QWidget *>(responder->parent()), card->recordWindow());
    ASSERT_EQ(WABCategoryPanelController::sharedInstance()->model().records().size(), 1);
    windows.forceClosingAllWindows();
}

// Opening the record the details pane quick-edits ends the quick edit (it
// is stored) and shows the record's window in view mode; a card for a new
// record under an id already open is that card; no e-mail is made in a card.
TEST_F(ComCenterModule, SeparateWindowsEndAQuickEditAndReuseTheCardOfAnId)
{
    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterController"), [this] { return controller.get(); });
    const auto restore = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterController")); });
    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->resultController()->selectRecords({toBob});
    WABComDetailsViewController *details = controller->comDetailsViewController();
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    const QList<QObject *> cards = windows.openInSeparateWindow({toBob});
    ASSERT_EQ(cards.size(), 1);
    EXPECT_FALSE(details->isQuickEditing());
    auto *card = qobject_cast<WCMKRecordKeyNoteController *>(cards.first());
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->isEdited());

    QObject *fresh = windows.createInSeparateWindow(QStringLiteral("U-new-call"), QStringLiteral("Call"));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(windows.createInSeparateWindow(QStringLiteral("U-new-call"), QStringLiteral("Call")), fresh);
    EXPECT_EQ(windows.createInSeparateWindow(QStringLiteral("U-new-mail"), QStringLiteral("Email")), nullptr);
    EXPECT_EQ(windows.windowCount(), 2);
    windows.forceClosingAllWindows();
}

TEST_F(ComCenterModule, TheCategoryPanelShowsAndChangesTheSelectedCommunications)
{
    WABCategoryPanelController panel([](qint16) {
        return QList<WABCategoryPanelModel::Category>{
            {"0", "No Category", Qt::black}, {"c-work", "Work", Qt::blue}, {"c-home", "Home", Qt::red}};
    });
    panel.categoryPanel();
    selectSource(QStringLiteral("WCMKCoreCall"));
    toBob->addCategoriesIds({QStringLiteral("c-work")});
    ASSERT_TRUE(context()->save());
    WABComCenterResult *result = controller->resultController();
    result->selectRecords({toBob, toAlice});
    WABComTableView *table = result->tableView();
    panel.reloadWithSelectedObjectsFromResponder(table);
    ASSERT_EQ(panel.currentResponder(), table);
    EXPECT_EQ(panel.model().categoryType(), 8);
    ASSERT_EQ(panel.model().records().size(), 2);
    QTableWidget *rows = panel.categoriesTableView();
    ASSERT_EQ(rows->rowCount(), 3);
    EXPECT_EQ(rows->item(1, 0)->checkState(), Qt::PartiallyChecked) << "only Bob's call carries Work";

    // A category checked in the panel goes on both records and is stored.
    panel.setCheckedAtRow(2, true);
    EXPECT_TRUE(toBob->categoryIds().contains(QStringLiteral("c-home")));
    EXPECT_TRUE(toAlice->categoryIds().contains(QStringLiteral("c-home")));
    EXPECT_FALSE(context()->hasChanges()) << "stored";

    // The stored change redraws the rows; the same two stay selected, and
    // the panel, asked again (a move of the focus, a selection followed),
    // still shows them.
    QCoreApplication::processEvents();
    const QList<platform::ManagedObject *> selected = result->selectedObjects();
    EXPECT_EQ(QSet<platform::ManagedObject *>(selected.begin(), selected.end()),
              (QSet<platform::ManagedObject *>{toBob, toAlice}));
    panel.reloadWithSelectedObjectsFromResponder(table);
    ASSERT_EQ(panel.model().records().size(), 2);
    EXPECT_EQ(rows->item(2, 0)->checkState(), Qt::Checked);

    // Another list's responder gets nothing from this table's delegate.
    QObject stranger;
    EXPECT_TRUE(result->categoryPanelRecordsForResponder(&stranger).isEmpty());
}

namespace {

// The contact windows as the center reaches them by name: what they were asked.
class ComCenterContactWindowsRecorder : public QObject
{
    Q_OBJECT
public:
    ComCenterContactWindowsRecorder()
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"), [this] { return this; });
    }
    ~ComCenterContactWindowsRecorder() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactLocalWindowController"));
    }
    Q_INVOKABLE void editInSeparateWindowWithContactId(const QString &id) { asked << QStringLiteral("edit ") + id; }
    Q_INVOKABLE void openInSeparateWindowWithContactId(const QString &id) { asked << QStringLiteral("open ") + id; }
    QStringList asked;
};

} // namespace

// Dragging the divider above the links: the pane above stays as high as the
// lists plus 10, and a drag near the bottom closes the links.
TEST_F(ComCenterModule, DraggingAboveTheLinksKeepsTheListsAndCanCloseTheLinks)
{
    controller->startViews();
    WTKSplitView *split = controller->rightMiddleSplitView();
    if (!controller->tabsAreDisplayed())
        controller->showHideTabsActivated();
    ASSERT_TRUE(controller->tabsAreDisplayed());
    Q_EMIT split->splitterMoved(5, 1);
    EXPECT_GT(split->sizes().value(0), 5);
    EXPECT_TRUE(controller->tabsAreDisplayed());
    Q_EMIT split->splitterMoved(split->height() - 20, 1);
    EXPECT_FALSE(controller->tabsAreDisplayed());

    WTKSplitView *middle = controller->middleSplitView();
    // The results keep 120 under the people browser.
    middle->setSizes({middle->height() - 30, 30});
    Q_EMIT middle->splitterMoved(middle->height() - 30, 1);
    EXPECT_GE(middle->sizes().value(1), 120);
}

// The main window asks the module in front, by name, for the rows that
// follow its mouse moves: the details pane's.
TEST_F(ComCenterModule, TheDetailsPanesRowsFollowTheMouse)
{
    QObject *asked = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), "trackingDetailsView", Qt::DirectConnection,
                                          Q_RETURN_ARG(QObject *, asked)));
    ASSERT_NE(controller->detailsView(), nullptr);
    EXPECT_EQ(asked, controller->detailsView()->detailsView());
    EXPECT_NE(asked, nullptr);
}

// The details pane's size switch: 280 and 500 in turn, only while it shows;
// the wide pane has regular controls, the narrow one small, and each switch
// brings the rows back to the top.
TEST_F(ComCenterModule, TheDetailsSizeSwitchAlternatesNarrowAndWide)
{
    showCallsBesideTheDetailsPane();
    controller->resultController()->selectRecords({toBob});
    WABComDetailsViewController *details = controller->comDetailsViewController();
    ASSERT_EQ(controller->detailsViewWidth(), 280);
    EXPECT_EQ(details->controlSize(), 1);
    QScrollBar *rows = details->comDetailsView()->scrollView()->verticalScrollBar();
    rows->setRange(0, 400);
    rows->setValue(200);
    controller->resizeAndSaveDetailsViewActivated();
    EXPECT_EQ(controller->detailsViewWidth(), 500);
    EXPECT_EQ(details->controlSize(), 0);
    EXPECT_EQ(rows->value(), 0);
    controller->resizeAndSaveDetailsViewActivated();
    EXPECT_EQ(controller->detailsViewWidth(), 280);
    EXPECT_EQ(details->controlSize(), 1);
    // A closed pane stays closed.
    controller->showHideDetailsActivated();
    controller->resizeAndSaveDetailsViewActivated();
    controller->showHideDetailsActivated();
    EXPECT_EQ(controller->detailsViewWidth(), 280);

    // An e-mail shown takes the wide pane with regular controls.
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    email->setValueForKey(QStringLiteral("Quarterly figures"), QStringLiteral("subject"));
    selectSource(QStringLiteral("WCMKCoreEmail"));
    controller->resultController()->selectRecords({email});
    EXPECT_EQ(controller->detailsViewWidth(), 500);
    EXPECT_EQ(details->controlSize(), 0);
}

// The details pane opened again with its button takes the width of what it
// shows now: an e-mail chosen while it was closed gets the wide pane with
// regular controls, a call the narrow one with small controls.
TEST_F(ComCenterModule, TheDetailsPaneOpenedAgainFitsWhatItShows)
{
    auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
    email->setValueForKey(QStringLiteral("Quarterly figures"), QStringLiteral("subject"));
    showCallsBesideTheDetailsPane();
    auto *button = controller->comMainView()->findChild<QToolButton *>(QStringLiteral("WABComCenterDetailsButton"));
    ASSERT_NE(button, nullptr);
    WABComDetailsViewController *details = controller->comDetailsViewController();
    controller->resultController()->selectRecords({toBob});
    ASSERT_EQ(controller->detailsViewWidth(), 280);

    button->click();
    ASSERT_FALSE(controller->detailsViewIsDisplayed());
    selectSource(QStringLiteral("WCMKCoreEmail"));
    controller->resultController()->selectRecords({email});
    button->click();
    ASSERT_TRUE(controller->detailsViewIsDisplayed());
    EXPECT_EQ(details->owner(), email);
    EXPECT_EQ(controller->detailsViewWidth(), 500);
    EXPECT_EQ(details->controlSize(), 0);

    button->click();
    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->resultController()->selectRecords({toBob});
    button->click();
    EXPECT_EQ(details->owner(), toBob);
    EXPECT_EQ(controller->detailsViewWidth(), 280);
    EXPECT_EQ(details->controlSize(), 1);
}

// The one record the details pane shows stays as the user left it while
// other records come and go around it (a search, a store change): the pane
// keeps its width and its rows their place, and the status line still
// counts what is listed. Another record chosen leads the pane again.
TEST_F(ComCenterModule, ThePaneKeepsItsRecordWhileTheRecordsAroundItChange)
{
    showCallsBesideTheDetailsPane();
    WABComCenterResult *result = controller->resultController();
    result->selectRecords({toBob});
    WABComDetailsViewController *details = controller->comDetailsViewController();
    ASSERT_EQ(details->owner(), toBob);
    controller->resizeAndSaveDetailsViewActivated();
    ASSERT_EQ(controller->detailsViewWidth(), 500);
    QScrollBar *rows = details->comDetailsView()->scrollView()->verticalScrollBar();
    rows->setRange(0, 400);
    rows->setValue(200);

    controller->searchTextActivated(QStringLiteral("Bob"));
    ASSERT_EQ(shown(), (QSet<platform::ManagedObject *>{toBob}));
    EXPECT_TRUE(result->statusText().startsWith(QStringLiteral("1 com. of 1"))) << result->statusText().toStdString();
    controller->searchTextActivated(QString());
    EXPECT_TRUE(result->statusText().startsWith(QStringLiteral("1 com. of 3"))) << result->statusText().toStdString();
    result->model()->invalidate();
    EXPECT_EQ(details->owner(), toBob);
    EXPECT_EQ(controller->detailsViewWidth(), 500);
    EXPECT_EQ(rows->value(), 200);

    result->selectRecords({toAlice});
    EXPECT_EQ(details->owner(), toAlice);
    EXPECT_EQ(controller->detailsViewWidth(), 280);
    result->selectRecords({toBob});
    EXPECT_EQ(details->owner(), toBob);
}

// A record saved from its card while the main window is in front: the
// category panel shows the categories of the main window's focused list.
TEST_F(ComCenterModule, ASavedRecordLeavesTheCategoryPanelOnTheFocusedList)
{
    SearchFieldShell shell;
    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->resultController()->selectRecords({toBob});
    shell.window.setCentralWidget(controller->comMainView());
    shell.window.show();
    shell.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window));
    WABComTableView *table = controller->resultController()->tableView();
    table->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == table; }));
    WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance();
    panel->reloadWithSelectedObjectsFromResponder(nullptr);
    ASSERT_EQ(panel->currentResponder(), nullptr);

    controller->saveDocument(nullptr);
    EXPECT_EQ(panel->currentResponder(), table);
    panel->reloadWithSelectedObjectsFromResponder(nullptr);
}

#include "ComCenterModuleTest.moc"

// The appearance's details background reaches the center at start, before
// its view is built (it is built on the first showing): the details pane
// takes it when built, and a later change at once.
TEST_F(ComCenterModule, TheDetailsBackgroundAskedBeforeTheViewIsBuiltIsTakenWithTheView)
{
    WABComCenterController fresh;
    const QColor asked(0xF0, 0xE4, 0xD0);
    fresh.setColorForDetailView(asked);
    fresh.comMainView();
    ASSERT_NE(fresh.detailsView(), nullptr);
    EXPECT_EQ(fresh.detailsView()->detailsView()->backgroundColor(), asked);
    const QColor changed(0xD8, 0xE8, 0xF8);
    fresh.setColorForDetailView(changed);
    EXPECT_EQ(fresh.detailsView()->detailsView()->backgroundColor(), changed);
}

// The links pane, and the link manager it asks for, wait for the center's
// view or for a command on links: a start that never shows the center makes
// neither. Made, the pane is the one the view holds.
TEST_F(ComCenterModule, TheLinksPaneIsMadeWithTheViewOrOnACommand)
{
    QObject manager;
    int made = 0;
    platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [&] {
        ++made;
        return &manager;
    });

    const struct
    {
        const char *what;
        std::function<void(WABComCenterController &)> firstNeed;
    } needs[] = {
        {"the view", [](WABComCenterController &center) { center.comMainView(); }},
        {"showing the tabs", [](WABComCenterController &center) { center.showHideTabsActivated(); }},
    };
    for (const auto &need : needs) {
        SCOPED_TRACE(need.what);
        made = 0;
        WABComCenterController fresh;
        EXPECT_EQ(made, 0);
        need.firstNeed(fresh);
        EXPECT_GT(made, 0);
        WABComLinksController *links = fresh.comLinksController();
        ASSERT_NE(links, nullptr);
        EXPECT_TRUE(fresh.comMainView()->isAncestorOf(links->linksComView()));
        EXPECT_EQ(fresh.comLinksController(), links);
    }
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABLinkManager"));
}

TEST_F(ComCenterModule, StartingMakesThePagesFolderAndQuittingRemovesIt)
{
    WCMKRecordManager::cleanHtmlCache();
    const QString folder = WCMKRecordManager::htmlCacheFolder();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_FALSE(QDir(folder).exists());
    controller->applicationIsStarting();
    ASSERT_TRUE(QDir(folder).exists());
    // The pages' style sheet and pictures are there to be loaded.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/showview.css")).size() > 0);
    EXPECT_FALSE(QImage(folder + QStringLiteral("/email64.png")).isNull());
    controller->applicationIsTerminating();
    EXPECT_FALSE(QDir(folder).exists());
}

TEST_F(ComCenterModule, PeopleRowsShowTheIconOfTheirKindOfCard)
{
    const auto iconOf = [this](int row) {
        return controller->contactsModel()->index(row).data(Qt::DecorationRole).value<QPixmap>().toImage();
    };
    const auto artwork = [](const char *name) {
        return QPixmap::fromImage(WABFilterRowArtwork::image(QString::fromLatin1(name))).toImage();
    };
    selectSource(QStringLiteral("WCMKCoreCall"));
    ASSERT_EQ(people(), (QStringList{"All", "Alice Martin", "Bob Stone"}));
    EXPECT_EQ(iconOf(0), artwork("contacts"));
    EXPECT_EQ(iconOf(1), artwork("Person16"));
    EXPECT_EQ(iconOf(2), artwork("Person16"));

    // The user's own card and a company's card each have their own icon.
    contacts->me = QStringLiteral("A:ABPerson");
    contacts->companies = {QStringLiteral("B:ABPerson")};
    EXPECT_EQ(iconOf(1), artwork("Me16"));
    EXPECT_EQ(iconOf(2), artwork("Company16"));
    EXPECT_NE(artwork("Me16"), artwork("Person16"));
    EXPECT_NE(artwork("contacts"), artwork("Person16"));
}

// The people follow their full names: a company's card by its organization
// first, so it sorts apart from the name of its contact person.
TEST_F(ComCenterModule, PeopleAreInTheOrderOfTheirFullNames)
{
    const QString carl = QStringLiteral("C:ABPerson");
    contacts->contacts.insert(carl, {QStringLiteral("Carl Young"), {}, {}});
    contacts->organizations.insert(carl, QStringLiteral("Acme"));
    contacts->properties[carl].insert(platform::kABPersonFlags, qint64(platform::kABShowAsCompany));
    call(0, person(carl), nullptr, QStringLiteral("From Acme"), 0, 10);
    ASSERT_TRUE(context()->save());
    selectSource(QStringLiteral("WCMKCoreCall"));
    EXPECT_EQ(people(), (QStringList{"All", "Carl Young", "Alice Martin", "Bob Stone"}));

    // Without the company flag the person's own name leads.
    contacts->properties[carl].insert(platform::kABPersonFlags, qint64(0));
    controller->selectLabelRow(1);
    controller->selectLabelRow(0);
    EXPECT_EQ(people(), (QStringList{"All", "Alice Martin", "Bob Stone", "Carl Young"}));
}

TEST_F(ComCenterModule, TheLabelsListIsHeadedBrowserAndNeitherListIsDraggedAway)
{
    // Each list is headed by the toolkit's header cell without separators,
    // its title centred: "Browser" over the labels, the count over the people.
    for (const auto &[name, title] : {std::pair{"WABComCenterLabelsHeader", "Browser"},
                                      std::pair{"WABComCenterPeopleHeader", "Contacts ("}}) {
        SCOPED_TRACE(name);
        auto *header = controller->comMainView()->findChild<WTKHeaderCellView *>(QLatin1String(name));
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->title().startsWith(QLatin1String(title))) << header->title().toStdString();
        EXPECT_EQ(header->cell().headerStyle(), WTKTableHeaderStyleNoSeparator);
        EXPECT_EQ(header->cell().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    QWidget *view = controller->comMainView();
    view->show();
    auto *lists = qobject_cast<QSplitter *>(controller->labelsTableView()->parentWidget()->parentWidget());
    ASSERT_NE(lists, nullptr);
    const int total = lists->sizes().value(0) + lists->sizes().value(1);
    ASSERT_GT(total, 200);
    lists->setSizes({5, total - 5});
    EXPECT_GE(lists->sizes().value(0), 80);
    lists->setSizes({total - 5, 5});
    EXPECT_GE(lists->sizes().value(1), 80);

    // The divider between the lists is locked: a drag on it moves nothing.
    lists->setSizes({150, total - 150});
    QSplitterHandle *divider = lists->handle(1);
    ASSERT_NE(divider, nullptr);
    QTest::mousePress(divider, Qt::LeftButton, Qt::NoModifier, QPoint(1, 20));
    QTest::mouseMove(divider, QPoint(60, 20));
    QTest::mouseRelease(divider, Qt::LeftButton, Qt::NoModifier, QPoint(60, 20));
    EXPECT_EQ(lists->sizes().value(0), 150);

    // The grip in the labels header's corner moves the divider with the
    // mouse, never past either list's minimum.
    auto *grip = view->findChild<WTKSplitViewHandler *>(QStringLiteral("WABComCenterLabelsGrip"));
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->hasMetalBackground());
    EXPECT_EQ(grip->minWidth(), 50);
    lists->setSizes({150, total - 150});
    const auto dragGrip = [grip](int dx) {
        const QPointF start = grip->mapToGlobal(QPointF(8, 8));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(8, 8), start, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grip, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(8 + dx, 8), start + QPointF(dx, 0), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grip, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(8 + dx, 8), start + QPointF(dx, 0), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grip, &release);
    };
    const int start = lists->sizes().value(0);
    dragGrip(30);
    EXPECT_EQ(lists->sizes().value(0), start + 30);
    dragGrip(-1000);
    EXPECT_GE(lists->sizes().value(0), 80);
    dragGrip(5000);
    EXPECT_GE(lists->sizes().value(1), 80);
    view->hide();
}

// The people list's rows are spaced 3 by 2 and its header's corner holds
// the details button; the browser results' title has none, the smart-filter
// list's keeps its own. Each button's face follows the pane.
TEST_F(ComCenterModule, ThePeopleListsCornerHoldsTheDetailsButtonAndItsRowsAreSpaced)
{
    QWidget *view = controller->comMainView();
    view->show();
    selectSource(QStringLiteral("WCMKCoreCall"));
    QApplication::processEvents();
    QListView *list = controller->contactsTableView();
    auto *spacing = qobject_cast<WTKIntercellSpacingDelegate *>(list->itemDelegate());
    ASSERT_NE(spacing, nullptr);
    EXPECT_EQ(spacing->spacing(), QSize(3, 2));
    ASSERT_GE(controller->contactsModel()->rowCount(), 2);
    const QRect first = list->visualRect(controller->contactsModel()->index(0));
    const QRect second = list->visualRect(controller->contactsModel()->index(1));
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.widget = list;
    EXPECT_EQ(second.top() - first.top(),
              QStyledItemDelegate().sizeHint(option, controller->contactsModel()->index(1)).height() + 2);

    auto *header = view->findChild<WTKHeaderCellView *>(QStringLiteral("WABComCenterPeopleHeader"));
    auto *corner = view->findChild<QToolButton *>(QStringLiteral("WABComCenterDetailsButton"));
    ASSERT_NE(header, nullptr);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->toolTip(), QStringLiteral("Show/Hide Details View"));
    EXPECT_EQ(corner->size(), QSize(16, 17));
    // At the header's right end, on its line, over the list's right edge.
    const QRect headerRect(header->mapTo(view, QPoint(0, 0)), header->size());
    const QRect cornerRect(corner->mapTo(view, QPoint(0, 0)), corner->size());
    const QRect listRect(list->mapTo(view, QPoint(0, 0)), list->size());
    EXPECT_EQ(cornerRect.left(), headerRect.right() + 1);
    EXPECT_EQ(cornerRect.top(), headerRect.top());
    EXPECT_EQ(cornerRect.right(), listRect.right());
    QWidget *results = controller->resultController()->resultView();
    QWidget *smart = controller->smartFilterController()->resultView();
    EXPECT_EQ(results->findChild<QToolButton *>(QStringLiteral("WABComCenterResultDetailsButton")), nullptr);
    auto *smartButton = smart->findChild<QToolButton *>(QStringLiteral("WABComCenterResultDetailsButton"));
    ASSERT_NE(smartButton, nullptr);

    const auto faces = [&] {
        return std::pair{corner->icon().pixmap(QSize(16, 17)).toImage(),
                         smartButton->icon().pixmap(QSize(16, 17)).toImage()};
    };
    const auto same = [](const QImage &a, const QImage &b) {
        return a.convertToFormat(QImage::Format_ARGB32) == b.convertToFormat(QImage::Format_ARGB32);
    };
    for (int press = 0; press < 2; ++press) {
        const bool shown = controller->detailsViewIsDisplayed();
        SCOPED_TRACE(shown ? "pane shown" : "pane closed");
        const auto [cornerFace, smartFace] = faces();
        EXPECT_TRUE(same(cornerFace, WABComCenterArtwork::paneSizeIcon(shown).toImage()));
        EXPECT_TRUE(same(smartFace, shown ? WABBrowserArtwork::hideDetailsImage() : WABBrowserArtwork::showDetailsImage()));
        corner->click();
        EXPECT_NE(controller->detailsViewIsDisplayed(), shown);
    }
    EXPECT_FALSE(same(WABComCenterArtwork::paneSizeIcon(true).toImage(), WABComCenterArtwork::paneSizeIcon(false).toImage()));
    // The smart-filter list's button opens and closes the same pane.
    const bool before = controller->detailsViewIsDisplayed();
    smartButton->click();
    EXPECT_NE(controller->detailsViewIsDisplayed(), before);
    EXPECT_TRUE(same(faces().first, WABComCenterArtwork::paneSizeIcon(!before).toImage()));
    smartButton->click();
    view->hide();
}

TEST_F(ComCenterModule, TheCalendarMovesAreOffWhileASmartFilterShows)
{
    const auto enabled = [this](const char *selector) {
        QAction item;
        platform::ResponderChain::bindAction(&item, selector);
        return controller->validateMenuItem(&item);
    };
    const char *moves[] = {"nextMonth:", "nextYear:", "previousMonth:", "previousYear:", "todayActivated:"};
    selectSource(QStringLiteral("WCMKCoreCall"));
    // Every date shown: only "Today" is on; a period turns the moves on,
    // titled by it.
    ASSERT_TRUE(controller->resultController()->isAllMode());
    for (const char *selector : moves)
        EXPECT_EQ(enabled(selector), QByteArray(selector) == "todayActivated:") << selector;
    const auto title = [this](const char *selector) {
        QAction item;
        platform::ResponderChain::bindAction(&item, selector);
        controller->validateMenuItem(&item);
        return item.text();
    };
    controller->resultController()->calendarView()->setActivateMode(kWTKEnhancedCalendarWeekMode);
    EXPECT_EQ(title("nextMonth:"), QStringLiteral("Next Week"));
    EXPECT_EQ(title("previousYear:"), QStringLiteral("Previous Year"));
    controller->resultController()->calendarView()->setActivateMode(kWTKEnhancedCalendarDayMode);
    EXPECT_EQ(title("nextMonth:"), QStringLiteral("Next Day"));
    EXPECT_EQ(title("nextYear:"), QStringLiteral("Next Week"));
    controller->resultController()->calendarView()->setActivateMode(kWTKEnhancedCalendarMonthMode);
    EXPECT_EQ(title("previousMonth:"), QStringLiteral("Previous Month"));
    for (const char *selector : moves)
        EXPECT_TRUE(enabled(selector)) << selector;

    const QList<WABComCenterSmartFilterPtr> filters = controller->pluginController()->smartFiltersArray();
    ASSERT_FALSE(filters.isEmpty());
    controller->pluginController()->selectPluginNode(filters.first());
    ASSERT_EQ(controller->displayController(), controller->smartFilterController());
    for (const char *selector : moves)
        EXPECT_FALSE(enabled(selector)) << selector;
    // Other commands stay as they were.
    EXPECT_TRUE(enabled("addCallCom:"));

    selectSource(QStringLiteral("WCMKCoreCall"));
    EXPECT_TRUE(enabled("nextMonth:"));
}

TEST_F(ComCenterModule, ThePeopleListsMenuOpensTheSelectedContactButNotAll)
{
    ComCenterContactWindowsRecorder windows;
    const auto titlesAndStates = [this] {
        std::unique_ptr<QMenu> menu(controller->contactsBrowserContextualMenu(nullptr));
        QStringList items;
        for (QAction *item : menu->actions())
            items << item->text() + (item->isEnabled() ? QStringLiteral(" +") : QStringLiteral(" -"));
        return items;
    };
    const auto trigger = [this](const QString &title) {
        std::unique_ptr<QMenu> menu(controller->contactsBrowserContextualMenu(nullptr));
        for (QAction *item : menu->actions())
            if (item->text() == title)
                item->trigger();
    };
    const auto valid = [this](const char *selector) {
        QAction item;
        platform::ResponderChain::bindAction(&item, selector);
        return controller->validateMenuItem(&item);
    };
    selectSource(QStringLiteral("WCMKCoreCall"));
    QListView *list = controller->contactsTableView();
    list->setCurrentIndex(list->model()->index(0, 0));
    EXPECT_EQ(titlesAndStates(), (QStringList{"Edit Contact -", "Open in Separate Window -"}));
    EXPECT_FALSE(valid("editContactActivated:"));
    EXPECT_FALSE(valid("openContactInSeparateWindowActivated:"));
    controller->editContactActivated();
    EXPECT_TRUE(windows.asked.isEmpty());

    list->setCurrentIndex(list->model()->index(2, 0));
    EXPECT_EQ(titlesAndStates(), (QStringList{"Edit Contact +", "Open in Separate Window +"}));
    EXPECT_TRUE(valid("editContactActivated:"));
    EXPECT_TRUE(valid("openContactInSeparateWindowActivated:"));
    trigger(QStringLiteral("Edit Contact"));
    trigger(QStringLiteral("Open in Separate Window"));
    EXPECT_EQ(windows.asked, (QStringList{"edit B:ABPerson", "open B:ABPerson"}));
    EXPECT_EQ(list->contextMenuPolicy(), Qt::CustomContextMenu);
}

TEST_F(ComCenterModule, TheSourcesBarOffersTheSmartFilterCommandsAndHidesTheCalendar)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const auto cleanUp = qScopeGuard([&] { defaults.removeObjectForKey(QStringLiteral("3.7_ComCalendarViewHidden")); });
    WTKPopUpButton *actions = controller->sourcesActionsButton();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->toolTip(), QStringLiteral("Actions on Communication Sources"));
    const auto states = [actions] {
        QMenu *menu = actions->menu();
        Q_EMIT menu->aboutToShow();
        QStringList items;
        for (QAction *item : menu->actions())
            if (!item->text().isEmpty()) // the button's own face
                items << item->text() + (item->isEnabled() ? QStringLiteral(" +") : QStringLiteral(" -"));
        return items;
    };
    selectSource(QStringLiteral("WCMKCoreCall"));
    EXPECT_EQ(states(), (QStringList{"New Smart Filter… +", "Edit Smart Filter… -", "Delete Smart Filter -"}));
    const QList<WABComCenterSmartFilterPtr> filters = controller->pluginController()->smartFiltersArray();
    ASSERT_FALSE(filters.isEmpty());
    controller->pluginController()->selectPluginNode(filters.first());
    EXPECT_EQ(states(), (QStringList{"New Smart Filter… +", "Edit Smart Filter… +", "Delete Smart Filter +"}));
    EXPECT_EQ(controller->pluginController()->pluginOutlineView()->contextMenuPolicy(), Qt::CustomContextMenu);

    // The switch hides the calendar, remembers it, and shows it again.
    WABMetalOnOffButton *calendarSwitch = controller->showCalendarButton();
    ASSERT_NE(calendarSwitch, nullptr);
    WTKEnhancedCalendarView *calendar = controller->resultController()->calendarView();
    EXPECT_TRUE(calendarSwitch->state());
    calendarSwitch->click();
    EXPECT_TRUE(calendar->isHidden());
    EXPECT_FALSE(calendarSwitch->state());
    EXPECT_TRUE(defaults.boolForKey(QStringLiteral("3.7_ComCalendarViewHidden")));
    calendarSwitch->click();
    EXPECT_FALSE(calendar->isHidden());
    EXPECT_TRUE(calendarSwitch->state());
    EXPECT_FALSE(defaults.boolForKey(QStringLiteral("3.7_ComCalendarViewHidden")));
}

TEST_F(ComCenterModule, AMassImportLetsGoOfTheLabelAndDeletingEveryEmailEmptiesTheList)
{
    selectSource(QStringLiteral("WCMKCoreCall"));
    controller->selectLabelRow(1);
    ASSERT_FALSE(shown().isEmpty());
    platform::NotificationCenter::defaultCenter().postNotification(kWCMKMassRecordsWillBeImportedNotification, nullptr);
    EXPECT_EQ(controller->labelsTableView()->currentRow(), -1);
    EXPECT_TRUE(shown().isEmpty());
    // Without a label the people list is empty, its "All" row included.
    EXPECT_EQ(people(), QStringList{});
    // Records made meanwhile stay out of the list until a label is chosen again.
    call(0, alice, nullptr, QStringLiteral("Imported"), 0, 5);
    context()->processPendingChanges();
    EXPECT_TRUE(shown().isEmpty());
    controller->selectLabelRow(0);
    EXPECT_EQ(shown().size(), 4);

    platform::NotificationCenter::defaultCenter().postNotification(kWCMKAllEmailRecordsWillBeDeletedNotification, nullptr);
    EXPECT_TRUE(shown().isEmpty());
}

// The day change, sent by name as the missed-alarm watcher sends it: a smart
// filter's "today" counts from the new day; the period calendar returns to today.
TEST_F(ComCenterModule, ANewDayRecomputesTheSmartFilterAndBringsTheCalendarBackToToday)
{
    const QDateTime base = toBob->valueForKey(QStringLiteral("date")).toDateTime();
    QDateTime clock = base;
    controller->setClock([&clock] { return clock; });
    WFKNodePtr today;
    for (const WABComCenterSmartFilterPtr &filter : controller->pluginController()->smartFiltersArray())
        if (filter->nodeData().toMap().value(QStringLiteral("Name")).toString() == QStringLiteral("Today's Communications"))
            today = filter;
    ASSERT_TRUE(today);
    const auto listed = [&] {
        const auto records = controller->smartFilterController()->model()->arrangedRecords();
        return QSet<platform::ManagedObject *>(records.cbegin(), records.cend());
    };
    controller->pluginController()->selectPluginNode(today);
    EXPECT_EQ(listed(), (QSet<platform::ManagedObject *>{toBob}));
    WTKEnhancedCalendarView *calendar = controller->resultController()->calendarView();
    calendar->setCalendarDate(QDateTime::currentDateTime().addYears(-1));
    clock = base.addDays(-1);
    ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), "dayHasChanged"));
    EXPECT_EQ(listed(), (QSet<platform::ManagedObject *>{toAlice}));
    // The period calendar, off while the filter shows, is back on today too.
    EXPECT_EQ(calendar->calendarDate().date(), QDate::currentDate());
    EXPECT_FALSE(calendar->isEnabledAll());

    selectSource(QStringLiteral("WCMKCoreCall"));
    calendar->setCalendarDate(QDateTime::currentDateTime().addYears(-1));
    ASSERT_TRUE(QMetaObject::invokeMethod(controller.get(), "dayHasChanged"));
    EXPECT_EQ(calendar->calendarDate().date(), QDate::currentDate());
}

// A deletion notice closes the record's window; one without its record is
// logged and closes nothing.
TEST_F(ComCenterModule, ADeletionNoticeClosesTheRecordsWindowAndOneWithoutItsRecordIsLogged)
{
    static QStringList lines;
    lines.clear();
    platform::setLogSink([](const QString &line) { lines << line; });
    WABComCenterWindowController windows;
    windows.setScreenGeometry(QRect(0, 0, 1600, 1000));
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"), [&] { return &windows; });
    windows.openInSeparateWindow({toBob});
    ASSERT_NE(windows.windowControllerForRecord(toBob), nullptr);

    platform::NotificationCenter::defaultCenter().postNotification(kWCMKRecordWillBeDeletedNotification, nullptr, {}, {});
    EXPECT_NE(windows.windowControllerForRecord(toBob), nullptr);
    EXPECT_TRUE(lines.join(u'\n').contains(QStringLiteral(
        "-[WABComCenterController recordWillBeDeleted:] - WABComCenterController informed of a record deletion, but "
        "record was not present in the notification! The delete will occur.")))
        << lines.join(u'\n').toStdString();

    platform::NotificationCenter::defaultCenter().postNotification(
        kWCMKRecordWillBeDeletedNotification, nullptr, {},
        {{QStringLiteral("Record"), QVariant::fromValue<QObject *>(toBob)}});
    EXPECT_EQ(windows.windowControllerForRecord(toBob), nullptr);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterWindowController"));
    platform::setLogSink(nullptr);
}
