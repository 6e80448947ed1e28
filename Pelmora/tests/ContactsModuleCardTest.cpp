// The contacts module's card windows and the Activities pane of a card.

#include "ContactsModuleFixture.h"
#include "PrintedPages.h"
#include "RegisteredProjectStore.h"

#include "WABContactKeynote.h"
#include "WABContactReportingController.h"
#include "WABContactLocalKeyNoteController.h"
#include "WABContactLocalWindowController.h"
#include "WABContactOverview.h"
#include "WABContactOverviewModel.h"
#include "WABNamedPictures.h"
#include "WFKImageAdditions.h"
#include "WABAttachmentModel.h"
#include "WABKContactDocumentProtocol.h"
#include "WABKContactEditionController.h"
#include "WABKDetailsView.h"
#include "WABProjectLocalModel.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRowView.h"
#include "WCKGlobals.h"
#include "WCMKCoreCall.h"
#include "WCMKRecordManager.h"

#include "WBRKAttendee.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WTKIconWindow.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"
#include "platform/ui/FilePreviewPanel.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QFile>
#include <QTest>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTreeView>

namespace {

// Stands in for the tasks module: answers its store by name.
std::unique_ptr<QObject> taskModelStandIn(WBRKTodoManager *store)
{
    auto model = std::make_unique<QObject>();
    model->setProperty("todoManager", QVariant::fromValue<QObject *>(store));
    return model;
}

TEST(ContactOverviewFolding, FiveItemsShowWithoutLinkSixFoldBehindOne)
{
    struct Case
    {
        int items;
        bool showAll;
        int rows;
        int linkRow; // -1: no link shown
        const char *link;
    };
    const Case cases[] = {
        {1, false, 1, -1, ""},          {5, false, 5, -1, ""},
        {6, false, 6, 5, "1 more..."},  {6, true, 7, 6, "Show top 5"},
        {9, false, 6, 5, "4 more..."},  {9, true, 10, 9, "Show top 5"},
    };
    for (const Case &c : cases) {
        const int children = c.items + 1;
        SCOPED_TRACE(testing::Message() << c.items << " items, all " << c.showAll);
        EXPECT_EQ(WABContactOverview::visibleRowCount(children, c.showAll), c.rows);
        int linkRow = -1;
        for (int row = 0; row < c.rows; ++row) {
            if (WABContactOverview::childIndexForRow(row, children, c.showAll) == children - 1)
                linkRow = row;
        }
        EXPECT_EQ(linkRow, c.linkRow);
        if (c.linkRow >= 0) {
            EXPECT_EQ(WABContactOverview::linkText(children, c.showAll), QString::fromLatin1(c.link));
        }
    }
    EXPECT_TRUE(WABContactOverview::isTaskStruckThrough(10033, false, true));
    EXPECT_FALSE(WABContactOverview::isTaskStruckThrough(10033, true, false));
    EXPECT_TRUE(WABContactOverview::isTaskStruckThrough(10031, true, false));
    EXPECT_FALSE(WABContactOverview::isTaskStruckThrough(10030, true, true));
}

class ContactsModuleCard : public ContactsModuleTest
{
protected:
    void SetUp() override
    {
        ContactsModuleTest::SetUp();
        if (HasFatalFailure())
            return;
        tasks = std::make_unique<WBRKTodoManager>(moduleDir.filePath(QStringLiteral("Tasks.coredata")));
        standIn = taskModelStandIn(tasks.get());
        platform::ClassRegistry::registerClass(QStringLiteral("WABTaskLocalModel"), [this] { return standIn.get(); });
        windows = std::make_unique<WABContactLocalWindowController>();
        windows->setScreenGeometryProvider([] { return QRect(0, 0, 1200, 900); });
    }

    void TearDown() override
    {
        if (windows)
            windows->forceClosingAllWindows();
        windows.reset();
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskLocalModel"));
        standIn.reset();
        tasks.reset();
        ContactsModuleTest::TearDown();
    }

    WBRKTodo *addTask(const QString &summary, const QString &attendee)
    {
        WBRKManagedObjectContext *context = tasks->managedObjectContext();
        auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        context->assignObjectToPersistentStore(task, tasks->primaryStore());
        task->setSummary(summary);
        task->setUniqueId(summary);
        auto *person = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        context->assignObjectToPersistentStore(person, tasks->primaryStore());
        person->setUniqueId(attendee);
        person->setRole(20041);
        task->addAttendeesObject(person);
        return task;
    }

    WABContactLocalKeyNoteController *cardOf(const WCKPersonPtr &contact) const
    {
        WABContactKeynote *keynote = windows->windowControllerForContact(contact);
        return keynote ? qobject_cast<WABContactLocalKeyNoteController *>(keynote->card()) : nullptr;
    }

    // The contact's card opened in its own window on its Activities pane:
    // the outline's model, or null when no card came up.
    WABContactOverviewModel *activitiesOf(const WCKPersonPtr &contact) const
    {
        windows->openInSeparateWindowWithContact(contact);
        WABContactLocalKeyNoteController *card = cardOf(contact);
        if (!card)
            return nullptr;
        card->showActivities();
        return card->overviewModel();
    }

    // The contact list started and the contact's card opened for editing in a
    // window of its own, saved through the list's document delegate.
    WABContactLocalKeyNoteController *editedCardOf(const WCKPersonPtr &contact)
    {
        startList();
        windows->setDefaultDocumentDelegate(nullptr);
        windows->editInSeparateWindowWithContactId(contact->uniqueId());
        return cardOf(contact);
    }

    std::unique_ptr<WBRKTodoManager> tasks;
    std::unique_ptr<QObject> standIn;
    std::unique_ptr<WABContactLocalWindowController> windows;
};

TEST_F(ContactsModuleCard, IdsWithoutThePersonSuffixGetItAndUnknownIdsOpenNothing)
{
    const WCKPersonPtr dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Pike"));
    QString bare = dora->uniqueId();
    bare.remove(QStringLiteral(":ABPerson"));
    EXPECT_EQ(WABContactLocalWindowController::normalizedContactId(bare), dora->uniqueId());
    EXPECT_EQ(WABContactLocalWindowController::normalizedContactId(dora->uniqueId()), dora->uniqueId());

    windows->openInSeparateWindowWithContactId(QStringLiteral("nobody"));
    EXPECT_TRUE(windows->openContactIds().isEmpty());

    // Reached by name as the rest of the program does, with the bare id.
    QObject *byName = windows.get();
    ASSERT_TRUE(QMetaObject::invokeMethod(byName, "openInSeparateWindowWithContactId", Q_ARG(QString, bare)));
    EXPECT_EQ(windows->openContactIds(), QStringList{dora->uniqueId()});
    WABContactLocalKeyNoteController *card = cardOf(dora);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->displayedContact()->uniqueId(), dora->uniqueId());
    EXPECT_TRUE(card->contactWindow()->isVisible());
    // A second request raises the same window.
    windows->openInSeparateWindowWithContactId(dora->uniqueId());
    EXPECT_EQ(windows->openContactIds().size(), 1);
}

// A read-only card shows the origin it is given, with the origin's own
// image, or the address book's without one.
TEST_F(ContactsModuleCard, AReadOnlyCardShowsItsOriginAndTheOriginsImage)
{
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const struct
    {
        const char *origin;
        QImage image;
        bool ownImage;
    } cases[] = {{"Shared Book", red, true}, {"Directory", QImage(), false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.origin);
        const WCKPersonPtr person = addPerson(QString::fromLatin1(c.origin), QStringLiteral("Pike"));
        QObject *byName = windows.get();
        ASSERT_TRUE(QMetaObject::invokeMethod(byName, "openInSeparateReadOnlyWindowWithContact", Q_ARG(WCKPersonPtr, person),
                                              Q_ARG(QString, QString::fromLatin1(c.origin)), Q_ARG(QImage, c.image)));
        WABContactKeynote *card = windows->windowControllerForContact(person);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->isReadOnly());
        EXPECT_EQ(card->originString(), QString::fromLatin1(c.origin));
        ASSERT_FALSE(card->originImage().isNull());
        EXPECT_EQ(card->originImage().pixelColor(8, 8) == QColor(Qt::red), c.ownImage);
    }
}

TEST_F(ContactsModuleCard, EditingInTheWindowSavesTheCopyIntoTheStoredContact)
{
    const WCKPersonPtr dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Pike"));
    WABContactLocalKeyNoteController *card = editedCardOf(dora);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->isEdited());
    ASSERT_TRUE(card->editedContact());
    EXPECT_NE(card->editedContact().get(), dora.get());
    card->editedContact()->setValueForProperty(QStringLiteral("Pikeman"), platform::kABLastNameProperty);
    EXPECT_EQ(dora->valueForProperty(platform::kABLastNameProperty).toString(), QStringLiteral("Pike"));
    // The card saves through its document delegate: the contact list's.
    ASSERT_EQ(card->documentDelegate(), windows->defaultDocumentDelegate());
    card->documentDelegate()->saveDocument(card);
    EXPECT_EQ(dora->valueForProperty(platform::kABLastNameProperty).toString(), QStringLiteral("Pikeman"));
}

// Saving the edited card leaves no empty entry in the contact's lists: an
// emptied phone row goes, a filled one stays with its identifier.
TEST_F(ContactsModuleCard, SavingTheEditedCardDropsEmptiedEntries)
{
    const WCKPersonPtr dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Pike"));
    WABContactLocalKeyNoteController *card = editedCardOf(dora);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->editedContact());
    const auto phones = platform::ABMultiValue::fromParts(
        {QStringLiteral("emptied"), QStringLiteral("kept")}, {platform::kABHomeLabel, platform::kABWorkLabel},
        {QString(), QStringLiteral("+33 1 23 45 67 89")}, QStringLiteral("kept"));
    ASSERT_TRUE(phones);
    ASSERT_TRUE(card->editedContact()->setValueForProperty(phones->toVariant(), platform::kABPhoneProperty));
    // The card's phone rows take the edit while the card is open.
    QCoreApplication::sendPostedEvents();
    card->documentDelegate()->saveDocument(card);
    QCoreApplication::sendPostedEvents();

    const auto saved = platform::ABMultiValue::fromVariant(dora->valueForProperty(platform::kABPhoneProperty));
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->count(), 1);
    EXPECT_EQ(saved->identifierAtIndex(0), QStringLiteral("kept"));
    EXPECT_EQ(saved->valueAtIndex(0).toString(), QStringLiteral("+33 1 23 45 67 89"));
    EXPECT_EQ(saved->primaryIdentifier(), QStringLiteral("kept"));
}

namespace {
// Registered as "WABProjectLocalModel": the projects and steps of one contact.
class StepDescriptions : public QObject
{
    Q_OBJECT
public:
    QString uniqueId;
    Q_INVOKABLE QString stepDescriptionForResource(const QString &entity, const QString &id) const
    {
        return entity == QLatin1String("Contact") && id == uniqueId ? QStringLiteral("Launch: Press kit") : QString();
    }
};

// The attachments of the test's own, registered for the cards while it lives.
struct AttachedFiles
{
    explicit AttachedFiles(const QString &plist)
        : model(plist)
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"), [this] { return &model; });
    }
    ~AttachedFiles()
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABAttachmentModel"),
                                               [] { return WABAttachmentModel::sharedInstance(); });
    }
    WABAttachmentModel model;
};

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
}

TEST_F(ContactsModuleCard, TheSpaceBarPreviewsAnAttachedFileAndClosesThePreviewAgain)
{
    AttachedFiles attached(moduleDir.filePath(QStringLiteral("AttachedPathes.plist")));
    WABAttachmentModel &files = attached.model;
    const QString plan = moduleDir.filePath(QStringLiteral("plan.txt"));
    ASSERT_TRUE(writeFile(plan, "the plan\n"));
    const QString budget = moduleDir.filePath(QStringLiteral("budget.txt"));
    ASSERT_TRUE(writeFile(budget, "the budget\n"));
    const WCKPersonPtr dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Pike"));
    files.addAttachedFileToContact(plan, QVariant::fromValue(dora));
    files.addAttachedFileToContact(budget, QVariant::fromValue(dora));
    windows->openInSeparateWindowWithContact(dora);
    WABContactLocalKeyNoteController *card = cardOf(dora);
    ASSERT_NE(card, nullptr);
    card->showActivities();
    WABContactOverviewModel *model = card->overviewModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex group = model->index(0, 0);
    ASSERT_GE(model->rowCount(group), 1);
    QTreeView *outline = card->spotLightOutlineView();
    const auto panelShown = [] {
        return platform::FilePreviewPanel::sharedPanelExists() && platform::FilePreviewPanel::sharedPanel()->isVisible();
    };

    const auto rowOf = [&](const QString &path) {
        for (int row = 0; row < model->rowCount(group); ++row)
            if (model->index(row, 0, group).data().toString() == QFileInfo(path).fileName())
                return model->index(row, 0, group);
        return QModelIndex();
    };
    ASSERT_TRUE(rowOf(plan).isValid());
    ASSERT_TRUE(rowOf(budget).isValid());

    outline->setCurrentIndex(rowOf(plan));
    QTest::keyClick(outline, Qt::Key_Space);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(platform::FilePreviewPanel::sharedPanel()->file(), plan);
    // While it is shown the preview follows the selection.
    outline->setCurrentIndex(rowOf(budget));
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(platform::FilePreviewPanel::sharedPanel()->file(), budget);
    QTest::keyClick(outline, Qt::Key_Space);
    EXPECT_FALSE(panelShown());
    // Shown again, it goes away when the selection moves to a row with
    // nothing to show (the group's own row cannot be selected).
    outline->setCurrentIndex(rowOf(plan));
    QTest::keyClick(outline, Qt::Key_Space);
    ASSERT_TRUE(panelShown());
    outline->selectionModel()->clearSelection();
    EXPECT_FALSE(panelShown());
    // The group's own row has no file to show.
    outline->setCurrentIndex(group);
    QTest::keyClick(outline, Qt::Key_Space);
    EXPECT_FALSE(panelShown());

    windows->forceClosingAllWindows();
}

// Attached files and addresses in the Activities: a file by its name, black
// while it is there and red once it is gone; a web address whole, never red.
TEST_F(ContactsModuleCard, AttachmentsOfTheActivitiesAreNamedAndColouredAsTheAttachmentListsDo)
{
    AttachedFiles attached(moduleDir.filePath(QStringLiteral("AttachedPathes.plist")));
    const QString plan = moduleDir.filePath(QStringLiteral("plan.txt"));
    ASSERT_TRUE(writeFile(plan, "the plan\n"));
    const QString gone = moduleDir.filePath(QStringLiteral("gone.txt"));
    const QString site = QStringLiteral("https://example.org/press/kit");
    const WCKPersonPtr dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Pike"));
    for (const QString &attachment : {plan, gone, site})
        attached.model.addAttachedFileToContact(attachment, QVariant::fromValue(dora));
    WABContactOverviewModel *model = activitiesOf(dora);
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex group = model->index(0, 0);
    QMap<QString, QString> shown;
    for (int row = 0; row < model->rowCount(group); ++row) {
        const QModelIndex index = model->index(row, 0, group);
        shown.insert(index.data().toString(), index.data(Qt::ForegroundRole).value<QColor>().name());
    }
    const QMap<QString, QString> expected{
        {QStringLiteral("plan.txt"), QStringLiteral("#000000")},
        {QStringLiteral("gone.txt"), QStringLiteral("#ff0000")},
        {site, QStringLiteral("#000000")},
    };
    EXPECT_EQ(shown, expected);

    windows->forceClosingAllWindows();
}

} // namespace

TEST_F(ContactsModuleCard, TheCategoryRowSetsThePrimaryCategoryAndTheProjectsRowNamesTheSteps)
{
    const WCKPersonPtr dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Pike"));
    WABCategoryController *categories = WABCategoryController::sharedInstance();
    ASSERT_TRUE(categories);
    ASSERT_TRUE(categories->createCategoryWithName(QStringLiteral("Clients"), QColor(200, 40, 40),
                                                   WABCategory::personCategoryType));
    // The program's own registrations (when a test ran the modules' set-up) come back afterwards.
    const bool categoriesWereRegistered = platform::ClassRegistry::isRegistered(QStringLiteral("WABCategoryController"));
    const bool projectsWereRegistered = platform::ClassRegistry::isRegistered(QStringLiteral("WABProjectLocalModel"));
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [categories] { return categories; });
    StepDescriptions steps;
    steps.uniqueId = dora->uniqueId();
    platform::ClassRegistry::registerClass(QStringLiteral("WABProjectLocalModel"), [&steps] { return &steps; });
    startList();
    windows->openInSeparateWindowWithContactId(dora->uniqueId());
    WABContactLocalKeyNoteController *card = cardOf(dora);
    ASSERT_NE(card, nullptr);
    WABKDetailsView *details = card->contactDetailsView();
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(details->view(kWCKLabelProperty));
    auto *row = qobject_cast<WTKRowView *>(details->rowForKey(kWCKLabelProperty));
    ASSERT_TRUE(popUp && row);
    const QList<WABCategory *> offered = categories->categoriesContainingType(WABCategory::personCategoryType, true);
    ASSERT_EQ(popUp->menu()->actions().size(), offered.size());
    ASSERT_GE(offered.size(), 2);
    // No category yet: "No Category" shows; the row is editable outside edit mode.
    ASSERT_TRUE(popUp->selectedItem());
    EXPECT_EQ(popUp->selectedItem()->data().toString(), WABCategory::noneUniqueId);
    EXPECT_FALSE(row->mustBeHidden());
    EXPECT_TRUE(popUp->isReallyEnabled());

    int chosen = 0;
    while (offered.at(chosen)->isNoneCategory())
        ++chosen;
    popUp->menu()->actions().at(chosen)->trigger();
    EXPECT_EQ(dora->primaryCategoryId(), offered.at(chosen)->uniqueId());
    EXPECT_FALSE(store->hasUnsavedChanges()) << "the choice is saved at once";

    auto *projects = qobject_cast<QLineEdit *>(details->view(QStringLiteral("Projects")));
    ASSERT_TRUE(projects);
    EXPECT_EQ(projects->text(), "Launch: Press kit");
    windows->forceClosingAllWindows();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABProjectLocalModel"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController"));
    if (categoriesWereRegistered)
        platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"),
                                               [] { return WABCategoryController::sharedInstance(); });
    if (projectsWereRegistered)
        platform::ClassRegistry::registerClass(QStringLiteral("WABProjectLocalModel"),
                                               [] { return WABProjectLocalModel::sharedInstance(); });
}

// The editor's project pop-up over a real project store: it lists the
// projects and steps with check boxes, ticks the contact's steps, a tick marks
// the editor edited, and saving leaves the contact a resource of exactly the
// ticked steps.
TEST_F(ContactsModuleCard, TheEditorsProjectPopUpTicksTheContactsStepsAndSavingKeepsExactlyTheTickedOnes)
{
    const bool projectsWereRegistered = platform::ClassRegistry::isRegistered(QStringLiteral("WABProjectLocalModel"));
    {
        QTemporaryDir projectDir;
        ASSERT_TRUE(projectDir.isValid());
        ProjectStore projects(projectDir);
        ASSERT_TRUE(projects.isOpen());
        const WCKPersonPtr dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Pike"));
        WABProject *launch = projects.project(QStringLiteral("Launch"));
        WABProjectStep *draft = projects.step(launch, QStringLiteral("Draft"));
        WABProjectStep *press = projects.step(launch, QStringLiteral("Press kit"));
        projects.contact(draft, dora->uniqueId());
        ASSERT_TRUE(projects.save());
        const auto holders = [&] {
            QStringList names;
            for (WABProjectStep *step : {draft, press})
                for (platform::ManagedObject *resource : step->resourcesForKey(QStringLiteral("contacts")))
                    if (resource->valueForKey(QStringLiteral("uniqueId")).toString() == dora->uniqueId())
                        names << step->summary();
            return names;
        };
        startList();
        windows->setDefaultDocumentDelegate(nullptr);

        // Opens the editor's pop-up menu; answers the menu's list.
        const auto openPopUp = [](WABContactLocalKeyNoteController *card) -> QListWidget * {
            if (!card->contactEdition())
                return nullptr;
            WTKDetailsPopUpButton *popUp = card->contactEdition()->contactProjectPopUpButton();
            EXPECT_FALSE(popUp->isHidden());
            QTest::mouseClick(popUp, Qt::LeftButton, {}, QPoint(4, popUp->height() / 2));
            EXPECT_TRUE(popUp->menu()->isVisible());
            return popUp->menu()->findChild<QListWidget *>();
        };
        const auto ticks = [](QListWidget *list) {
            QStringList ticked;
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->checkState() == Qt::Checked)
                    ticked << list->item(row)->text().trimmed();
            return ticked;
        };
        const auto click = [](QListWidget *list, int row) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        };

        windows->editInSeparateWindowWithContactId(dora->uniqueId());
        WABContactLocalKeyNoteController *card = cardOf(dora);
        ASSERT_NE(card, nullptr);
        QListWidget *list = openPopUp(card);
        ASSERT_NE(list, nullptr);
        WTKDetailsPopUpButton *popUp = card->contactEdition()->contactProjectPopUpButton();
        ASSERT_EQ(list->count(), 4) << "the project, its whole process and its two steps";
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("Launch"));
        EXPECT_FALSE(list->item(0)->data(Qt::CheckStateRole).isValid()) << "a project row has no check";
        EXPECT_TRUE(list->item(3)->data(Qt::CheckStateRole).isValid());
        EXPECT_EQ(ticks(list), QStringList{QStringLiteral("Draft")});
        EXPECT_EQ(popUp->shownTitle(), QStringLiteral("Draft"));
        EXPECT_FALSE(card->isDocumentEdited());

        click(list, 3); // Press kit
        EXPECT_EQ(ticks(list), (QStringList{QStringLiteral("Draft"), QStringLiteral("Press kit")}));
        EXPECT_EQ(popUp->shownTitle(), QStringLiteral("2 Projects/Steps"));
        EXPECT_TRUE(card->contactEdition()->isDocumentEdited());
        EXPECT_TRUE(card->isDocumentEdited()) << "the card's window is marked edited";
        EXPECT_EQ(holders(), QStringList{QStringLiteral("Draft")}) << "nothing is kept before saving";
        popUp->menu()->hide();
        card->saveDocument();
        ASSERT_FALSE(card->isEdited());
        EXPECT_EQ(holders(), (QStringList{QStringLiteral("Draft"), QStringLiteral("Press kit")}));
        EXPECT_FALSE(projects.context()->hasChanges()) << "the project store is saved";

        // The next edit starts from the saved steps; unticking one removes the contact from it.
        card->editContact();
        list = openPopUp(card);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(ticks(list), (QStringList{QStringLiteral("Draft"), QStringLiteral("Press kit")}));
        click(list, 2); // Draft
        EXPECT_EQ(ticks(list), QStringList{QStringLiteral("Press kit")});
        card->contactEdition()->contactProjectPopUpButton()->menu()->hide();
        card->saveDocument();
        EXPECT_EQ(holders(), QStringList{QStringLiteral("Press kit")});
        EXPECT_EQ(press->resourcesForKey(QStringLiteral("contacts")).size(), 1) << "kept once";
        windows->forceClosingAllWindows();
    }
    if (projectsWereRegistered)
        platform::ClassRegistry::registerClass(QStringLiteral("WABProjectLocalModel"),
                                               [] { return WABProjectLocalModel::sharedInstance(); });
}

TEST_F(ContactsModuleCard, ActivitiesListTheContactsOwnTasksFoldedToFiveAndUnfoldOnTheLink)
{
    // The program's pictures, as its start registers them.
    WABNamedPictures::registerAll();
    const WCKPersonPtr dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Pike"));
    const QString uid = dora->uniqueId();
    for (int i = 1; i <= 6; ++i)
        addTask(QStringLiteral("Task %1").arg(i), uid);
    addTask(QStringLiteral("Someone else's"), QStringLiteral("other:ABPerson"));
    ASSERT_TRUE(tasks->managedObjectContext()->save());

    windows->openInSeparateWindowWithContact(dora);
    WABContactLocalKeyNoteController *card = cardOf(dora);
    ASSERT_NE(card, nullptr);
    card->showActivities();
    WABContactOverviewModel *model = card->overviewModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(card->spotLightOutlineView()->model(), model);
    EXPECT_EQ(card->tasksArray().size(), 6);
    ASSERT_EQ(model->rowCount(), 1) << "only groups with items are shown";
    const QModelIndex group = model->index(0, 0);
    EXPECT_EQ(model->data(group).toString(), QStringLiteral("Tasks"));
    ASSERT_EQ(model->rowCount(group), 6);
    EXPECT_EQ(model->data(model->index(0, 0, group)).toString(), QStringLiteral("Task 1"));
    // A task row shows the program's task picture.
    const QImage taskPicture = WFKImageAdditions::namedImage(QStringLiteral("onetask"));
    ASSERT_FALSE(taskPicture.isNull());
    EXPECT_EQ(model->data(model->index(0, 0, group), Qt::DecorationRole).value<QImage>(), taskPicture);
    // The group's row is 19 points high, an item's 18.
    QTreeView *outline = card->spotLightOutlineView();
    outline->expandAll();
    EXPECT_EQ(outline->visualRect(group).height(), 19);
    EXPECT_EQ(outline->visualRect(model->index(0, 0, group)).height(), 18);
    const QModelIndex link = model->index(5, 0, group);
    EXPECT_TRUE(model->isLinkRow(link));
    EXPECT_EQ(model->data(link).toString(), QStringLiteral("1 more..."));

    card->click(link);
    ASSERT_EQ(model->rowCount(model->index(0, 0)), 7);
    const QModelIndex linkAgain = model->index(6, 0, model->index(0, 0));
    EXPECT_EQ(model->data(linkAgain).toString(), QStringLiteral("Show top 5"));
    saveGalleryImage(QStringLiteral("ContactCardActivities"), card->contactWindow()->grab().toImage());
    card->click(linkAgain);
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 6);
    // A click on an item row changes nothing.
    card->click(model->index(0, 0, model->index(0, 0)));
    EXPECT_EQ(model->rowCount(model->index(0, 0)), 6);
}

// A call the contact made and one made to someone else: the card lists the
// contact's own communications.
TEST_F(ContactsModuleCard, ActivitiesListTheContactsCommunications)
{
    const WCKPersonPtr dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Pike"));
    WCMKRecordManager *communications = WCMKRecordManager::sharedInstance();
    platform::ManagedObjectContext *context = communications->managedObjectContext();
    ASSERT_NE(context, nullptr);
    platform::ManagedObject *doraRow = communications->personsForUniqueIds({dora->uniqueId()}, true).value(0);
    platform::ManagedObject *otherRow = communications->personsForUniqueIds({QStringLiteral("other:ABPerson")}, true).value(0);
    ASSERT_TRUE(doraRow && otherRow);
    auto *fromDora = context->insertNewObject<WCMKCoreCall>(QStringLiteral("Call"));
    fromDora->setValueForKey(QStringLiteral("Quote for the roof"), QStringLiteral("subject"));
    fromDora->setSender(doraRow);
    auto *toOther = context->insertNewObject<WCMKCoreCall>(QStringLiteral("Call"));
    toOther->setDirection(1);
    toOther->setObjects({otherRow}, QStringLiteral("recipients"));
    ASSERT_TRUE(context->save());

    windows->openInSeparateWindowWithContact(dora);
    WABContactLocalKeyNoteController *card = cardOf(dora);
    ASSERT_NE(card, nullptr);
    card->showActivities();
    EXPECT_EQ(card->comsArray(), QList<QObject *>{fromDora});
    WABContactOverviewModel *model = card->overviewModel();
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->rowCount(), 1);
    const QModelIndex group = model->index(0, 0);
    EXPECT_EQ(model->data(group).toString(), QStringLiteral("Communications"));
    ASSERT_EQ(model->rowCount(group), 1);
    EXPECT_TRUE(model->data(model->index(0, 0, group)).toString().startsWith(QStringLiteral("Quote for the roof")));
    context->deleteObject(fromDora);
    context->deleteObject(toOther);
    EXPECT_TRUE(context->save());
}

TEST_F(ContactsModuleCard, AContactWithoutRelatedRecordsShowsNoGroup)
{
    const WCKPersonPtr dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Pike"));
    windows->openInSeparateWindowWithContact(dora);
    WABContactLocalKeyNoteController *card = cardOf(dora);
    ASSERT_NE(card, nullptr);
    card->showActivities();
    ASSERT_NE(card->overviewModel(), nullptr);
    EXPECT_EQ(card->overviewModel()->rowCount(), 0);
}

} // namespace


TEST_F(ContactsModuleCard, TheActivitiesReportIsOfferedOnlyWhileItsDefaultIsOnAndPrintsTheCardsRecords)
{
    const QString key = QStringLiteral("3.5_UltraAlphaReportingTest");
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const auto reportItem = [](WABContactLocalKeyNoteController *card) -> QAction * {
        for (QAction *item : card->contactMenu()->actions())
            if (item->text() == QLatin1String("Activities Report..."))
                return item;
        return nullptr;
    };
    const WCKPersonPtr dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Pike"));
    addTask(QStringLiteral("Order bricks"), dora->uniqueId());
    addTask(QStringLiteral("Someone else's"), QStringLiteral("other:ABPerson"));
    ASSERT_TRUE(tasks->managedObjectContext()->save());

    defaults.removeObjectForKey(key);
    windows->openInSeparateWindowWithContact(dora);
    WABContactLocalKeyNoteController *card = cardOf(dora);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(reportItem(card), nullptr);
    card->displayReportActivated();
    EXPECT_EQ(card->report(), nullptr);
    windows->forceClosingAllWindows();

    defaults.setBool(true, key);
    windows->openInSeparateWindowWithContact(dora);
    card = cardOf(dora);
    ASSERT_NE(card, nullptr);
    QAction *item = reportItem(card);
    ASSERT_NE(item, nullptr);
    item->trigger();
    defaults.removeObjectForKey(key);
    WABContactReportingController *report = card->report();
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(card->currentPane(), WABKContactKeyNoteController::Pane::Activities);
    EXPECT_TRUE(report->reportPanel()->isVisible());
    EXPECT_EQ(report->reportTitle(), QStringLiteral("Activities Report for ") + dora->displayName());
    EXPECT_EQ(report->contactsArray(), QList<WCKPersonPtr>{card->displayedContact()});
    ASSERT_EQ(report->tasksArray().size(), 1);
    EXPECT_EQ(report->tasksArray().first()->summary(), QStringLiteral("Order bricks"));

    // The printout carries the contact's card and its task, not the others'.
    const QString text =
        printedPageTexts([report](QPrinter &printer) { return report->printReport(printer); }).join(QLatin1Char('\n'));
    EXPECT_TRUE(text.contains(QStringLiteral("Order bricks")));
    EXPECT_FALSE(text.contains(QStringLiteral("Someone else")));
}

#include "ContactsModuleCardTest.moc"

namespace {

// A project holding the contact in two of its steps is listed once; a
// resource whose step belongs to no project is logged with the resource and
// the step, and left out. The pointer is a pointing hand over the link row
// of a folded group only.
TEST_F(ContactsModuleCard, ProjectsAreListedOnceAStepWithoutProjectIsLoggedAndTheLinkRowPointsAHand)
{
    const WCKPersonPtr dora = addPerson(QStringLiteral("Dora"), QStringLiteral("Pike"));
    const QString uid = dora->uniqueId();
    QTemporaryDir projectsDir;
    ASSERT_TRUE(projectsDir.isValid());
    ProjectStore projects(projectsDir);
    ASSERT_TRUE(projects.isOpen());
    WABProject *launch = projects.project(QStringLiteral("Launch"));
    projects.contact(projects.step(launch, QStringLiteral("Press kit")), uid);
    projects.contact(projects.step(launch, QStringLiteral("Party")), uid);
    auto *orphan = projects.context()->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
    projects.context()->assignObjectToPersistentStore(orphan, projects.manager()->primaryStore());
    orphan->setSummary(QStringLiteral("Orphan"));
    // Kept unsaved: the store refuses to save a step outside any process.
    projects.contact(orphan, uid);
    for (int i = 1; i <= 6; ++i)
        addTask(QStringLiteral("Task %1").arg(i), uid);
    ASSERT_TRUE(tasks->managedObjectContext()->save());

    LogCapture log;
    windows->openInSeparateWindowWithContact(dora);
    WABContactLocalKeyNoteController *card = cardOf(dora);
    ASSERT_NE(card, nullptr);
    card->showActivities();
    ASSERT_EQ(card->projectsArray().size(), 1);
    EXPECT_EQ(card->projectsArray().first(), launch);
    EXPECT_TRUE(log.contains(QStringLiteral("a step uniqueId is nil! this should not be possible! resource:")));
    EXPECT_TRUE(log.contains(QStringLiteral("\nstep:") + orphan->objectID().URIString()))
        << log.lines().join(QLatin1Char('|')).toStdString();

    WABContactOverviewModel *model = card->overviewModel();
    ASSERT_EQ(model->rowCount(), 2);
    const QModelIndex taskGroup = model->index(0, 0);
    const QModelIndex projectGroup = model->index(1, 0);
    EXPECT_EQ(model->data(projectGroup).toString(), QStringLiteral("Projects & Steps"));
    ASSERT_EQ(model->rowCount(projectGroup), 1);
    EXPECT_TRUE(model->data(model->index(0, 0, projectGroup)).toString().startsWith(QStringLiteral("Launch - ")));

    QTreeView *outline = card->spotLightOutlineView();
    card->contactWindow()->show();
    outline->resize(400, 400);
    outline->expandAll();
    QWidget *viewport = outline->viewport();
    const auto moveOver = [&](const QModelIndex &index) {
        const QPoint at = outline->visualRect(index).center();
        QMouseEvent move(QEvent::MouseMove, at, viewport->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        return viewport->cursor().shape();
    };
    const QModelIndex link = model->index(5, 0, taskGroup);
    ASSERT_TRUE(model->isLinkRow(link));
    EXPECT_EQ(moveOver(link), Qt::PointingHandCursor);
    EXPECT_EQ(moveOver(model->index(0, 0, taskGroup)), Qt::ArrowCursor);
    EXPECT_EQ(moveOver(taskGroup), Qt::ArrowCursor);
    EXPECT_EQ(moveOver(link), Qt::PointingHandCursor);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    EXPECT_EQ(viewport->cursor().shape(), Qt::ArrowCursor);
    windows->forceClosingAllWindows();
}

} // namespace
