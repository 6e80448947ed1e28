// The project editor's process sheet (name, domain, picture) and its step
// resources as they differ from the process pane's: the message under the
// outline, the record dates, the groups the user closed, and what Quick Look
// previews of a communication.

#include "ProjectsModuleFixture.h"
#include "RecordUriDrag.h"

#include "../../WexaComKit/tests/ComFixture.h"

#include "WABProjectEditionController.h"
#include "WABProjectProcessSheet.h"
#include "WABProjectRolesSheet.h"
#include "WABProjectSLOutlineView.h"
#include "WABProjectStepResourceOutlineView.h"
#include "WABProjectStepResources.h"

#include "WABProjectProcessTemplates.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WCMKCoreCall.h"
#include "WCMKCoreEmail.h"
#include "WCMKLinkDrop.h"
#include "WFKRelativeDateFormatter.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/PasteboardTypes.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// A picture the user would choose: wider than high, two colours.
QImage landscapePicture()
{
    QImage image(300, 200, QImage::Format_ARGB32);
    image.fill(QColor(40, 120, 200));
    QPainter painter(&image);
    painter.fillRect(QRect(100, 50, 100, 100), QColor(240, 180, 30));
    return image;
}

} // namespace

class ProjectsModuleEditorResources : public ProjectsModuleFixture
{
protected:
    void SetUp() override
    {
        ProjectsModuleFixture::SetUp();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WarningDateRef"));
        openModel();
        project = newProject(QStringLiteral("House"));
        project->process()->setIsDefaultProcess(false);
        project->process()->setName(QStringLiteral("Build"));
        addStep(project, QStringLiteral("Walls"))->setPercent(60);
        addStep(project, QStringLiteral("Roof"))->setPercent(40);
        ASSERT_TRUE(model->saveDataSource());

        tasks = std::make_unique<WBRKTodoManager>(QString(), WBRKOccurrenceWindows::none());
        events = std::make_unique<WBRKEventManager>(QString(), WBRKDayWindows::noExpansion());
        ASSERT_TRUE(tasks->isOpen());
        ASSERT_TRUE(events->isOpen());
        task = tasks->managedObjectContext()->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
        tasks->managedObjectContext()->assignObjectToPersistentStore(task, tasks->primaryStore());
        task->setUniqueId(QStringLiteral("call-the-roofer"));
        task->setSummary(QStringLiteral("Call the roofer"));
        task->setDtstart(QDateTime(QDate(2026, 6, 20), QTime(0, 0)));
        task->setDue(QDateTime(QDate(2026, 7, 1), QTime(0, 0)));
        event = events->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        events->managedObjectContext()->assignObjectToPersistentStore(event, events->primaryStore());
        event->setUniqueId(QStringLiteral("site-visit"));
        event->setSummary(QStringLiteral("Site visit"));
        event->setDtstart(QDateTime(QDate(2026, 6, 22), QTime(14, 0)));
        event->setDtend(QDateTime(QDate(2026, 6, 22), QTime(15, 0)));
        ASSERT_TRUE(tasks->managedObjectContext()->save());
        ASSERT_TRUE(events->managedObjectContext()->save());
    }
    void TearDown() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("WarningDateRef"));
        editor.reset();
        ProjectsModuleFixture::TearDown();
    }

    WABProjectStepResources::Stores stores()
    {
        WABProjectStepResources::Stores s;
        s.contact = [](const QString &) { return WCKPersonPtr(); };
        s.meUniqueId = [] { return QString(); };
        s.recordContext = [this](WABProjectStepResources::Group group) -> platform::ManagedObjectContext * {
            switch (group) {
            case WABProjectStepResources::Tasks:
                return tasks->managedObjectContext();
            case WABProjectStepResources::Events:
                return events->managedObjectContext();
            default:
                return nullptr;
            }
        };
        return s;
    }
    WABProjectEditionController &openEditor()
    {
        editor = std::make_unique<WABProjectEditionController>(model->projectManager());
        editor->setProjectModel(model.get());
        editor->loadFromProject(project);
        editor->resourcesView()->resources()->setStores(stores());
        return *editor;
    }
    static QModelIndex leafRow(WABProjectStepResources *resources, WABProjectStepResources::Group group)
    {
        const int groupRow = int(resources->listedGroups().indexOf(group));
        return resources->index(0, 0, resources->index(groupRow, 0));
    }
    // Drops onto the outline as the window system delivers it.
    static void dropOnOutline(WABProjectStepResourceOutlineView *view, const QMimeData &data)
    {
        QWidget *viewport = view->outlineView()->viewport();
        const QPoint at = viewport->rect().center();
        QDragEnterEvent enter(at, Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
    }

    WABProject *project = nullptr;
    std::unique_ptr<WBRKTodoManager> tasks;
    std::unique_ptr<WBRKEventManager> events;
    WBRKTodo *task = nullptr;
    WBRKEvent *event = nullptr;
    std::unique_ptr<WABProjectEditionController> editor;
};

TEST_F(ProjectsModuleEditorResources, TheProcessSheetWritesNameDomainAndPictureIntoTheProcess)
{
    WABProjectEditionController &e = openEditor();
    const auto fillSheet = [](WABProjectProcessSheet &sheet) {
        sheet.nameField()->selectAll();
        QTest::keyClicks(sheet.nameField(), QStringLiteral("Renovation"));
        QTest::keyClicks(sheet.domainField(), QStringLiteral("Works"));
        sheet.setPictureChooser([](QWidget *) { return landscapePicture(); });
        sheet.choosePictureButtonActivated();
    };

    // Cancel: what the sheet wrote is gone.
    e.setProcessSheetRunner([&fillSheet](WABProjectProcessSheet &sheet) {
        fillSheet(sheet);
        EXPECT_EQ(sheet.process()->name(), QStringLiteral("Renovation")) << "written as typed";
        return false;
    });
    EXPECT_FALSE(e.editProcess());
    EXPECT_EQ(e.editedProcess()->name(), QStringLiteral("Build"));
    EXPECT_TRUE(e.editedProcess()->domain().isEmpty());
    EXPECT_TRUE(e.editedProcess()->image().isNull());

    // OK, stored as a template as well: the template menu names its domain.
    e.setProcessSheetRunner([&fillSheet](WABProjectProcessSheet &sheet) {
        fillSheet(sheet);
        EXPECT_FALSE(sheet.pictureView()->pixmap().isNull());
        saveGalleryImage(QStringLiteral("projects-editor-process-sheet"), sheet.grab().toImage());
        sheet.setSaveAsTemplate(true);
        return true;
    });
    ASSERT_TRUE(e.editProcess());
    const QImage picture = e.editedProcess()->image();
    EXPECT_EQ(picture.size(), QSize(WABProjectProcessSheet::kPictureSide, WABProjectProcessSheet::kPictureSide))
        << "kept as a centred square";
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2).rgb(), QColor(240, 180, 30).rgb());
    bool templateListed = false;
    for (const WABProjectEditionController::ProcessMenuEntry &entry : e.processMenu())
        templateListed |= entry.kind == WABProjectEditionController::ProcessMenuEntry::Template
                          && entry.title == QStringLiteral("Renovation (Works)") && !entry.process->image().isNull();
    EXPECT_TRUE(templateListed);

    e.saveToProject(project, model->projectManager());
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(project->process()->name(), QStringLiteral("Renovation"));
    EXPECT_EQ(project->process()->domain(), QStringLiteral("Works"));
    EXPECT_EQ(project->process()->image().size(), picture.size());

    // Removing the picture in the sheet.
    e.setProcessSheetRunner([](WABProjectProcessSheet &sheet) {
        sheet.removePictureButtonActivated();
        return true;
    });
    ASSERT_TRUE(e.editProcess());
    EXPECT_TRUE(e.editedProcess()->image().isNull());
}

TEST_F(ProjectsModuleEditorResources, TheMessageUnderTheOutlineShowsOnceTheStepHasResources)
{
    WABProjectEditionController &e = openEditor();
    WABProjectStepResourceOutlineView *view = e.resourcesView();
    WABProjectStepResources *resources = view->resources();
    EXPECT_FALSE(view->isHintVisible());
    EXPECT_TRUE(view->outlineView()->drawEmptyMessage());
    EXPECT_TRUE(view->outlineView()->emptyMessageString().startsWith(QStringLiteral("Drag any Contact")));

    ASSERT_EQ(resources->acceptDrop(recordUriDrag(QStringLiteral("WABURITask"), {task}).get()), 1);
    EXPECT_TRUE(view->isHintVisible());
    EXPECT_EQ(view->hintText(), QStringLiteral("Drag any Contact, Task, Event, Communication, File or URL above."))
        << "no missing kinds are named";
    EXPECT_FALSE(view->outlineView()->drawEmptyMessage());

    view->resize(420, 260);
    view->show();
    saveGalleryImage(QStringLiteral("projects-editor-resources-filled"), view->grab().toImage());

    resources->removeLeaves({leafRow(resources, WABProjectStepResources::Tasks)});
    EXPECT_FALSE(view->isHintVisible());
    EXPECT_TRUE(view->outlineView()->drawEmptyMessage());
}

// The editor's copy of the process cannot be kept (here: a step of another
// store chained to one of its steps): a drop still shows what it added, the
// process sheet still opens and closes, and each time the user is told why
// the copy was not kept instead of nothing happening.
TEST_F(ProjectsModuleEditorResources, ACopyThatCannotBeKeptIsToldToTheUser)
{
    struct Case
    {
        const char *name;
        std::function<void(WABProjectEditionController &)> act;
    };
    const Case cases[] = {
        {"drop",
         [this](WABProjectEditionController &e) {
             WABProjectStepResources *resources = e.resourcesView()->resources();
             ASSERT_EQ(resources->acceptDrop(recordUriDrag(QStringLiteral("WABURITask"), {task}).get()), 1);
             EXPECT_EQ(resources->leaves(WABProjectStepResources::Tasks).size(), 1) << "the copy keeps the task";
         }},
        {"process sheet OK",
         [](WABProjectEditionController &e) {
             e.setProcessSheetRunner([](WABProjectProcessSheet &) { return true; });
             EXPECT_TRUE(e.editProcess());
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        WABProjectEditionController &e = openEditor();
        platform::ManagedObjectContext *copy = e.editionContext();
        ASSERT_TRUE(copy);
        platform::PersistentStore *other
            = copy->persistentStoreCoordinator()->addPersistentStore(platform::PersistentStore::Type::InMemory);
        ASSERT_TRUE(other);
        auto *stray = copy->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
        ASSERT_TRUE(stray);
        copy->assignObjectToPersistentStore(stray, other);
        stray->setPrevious(e.editedProcess()->orderedSteps().last());

        c.act(e);
        EXPECT_TRUE(QTest::qWaitFor([this] { return !alerts.isEmpty(); }));
        ASSERT_FALSE(alerts.isEmpty());
        EXPECT_EQ(alerts.first().style, platform::AlertRequest::Style::Critical);
        EXPECT_TRUE(alerts.first().informativeText.contains(QStringLiteral("relates objects of different stores")))
            << alerts.first().informativeText.toStdString();
        editor.reset();
    }
}

TEST_F(ProjectsModuleEditorResources, RecordDatesFollowTheWarningDateAndWhoShowsThem)
{
    // Drop into the editor's copy, save, and list the same step in the pane.
    WABProjectEditionController &e = openEditor();
    WABProjectStepResources *editorResources = e.resourcesView()->resources();
    ASSERT_EQ(editorResources->acceptDrop(recordUriDrag(QStringLiteral("WABURITask"), {task}).get()), 1);
    ASSERT_EQ(editorResources->acceptDrop(recordUriDrag(QStringLiteral("WABURIEvent"), {event}).get()), 1);
    e.saveToProject(project, model->projectManager());
    ASSERT_TRUE(model->saveDataSource());
    WABProjectStepResources pane(model.get());
    pane.setStores(stores());
    pane.setStep(project);
    ASSERT_EQ(pane.listedGroups().size(), 2) << "the saved project holds both";

    WFKRelativeDateFormatter *day = WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter();
    const QString start = day->stringFromDate(task->dtstart());
    const QString due = day->stringFromDate(task->due());
    const QString dueOn = QStringLiteral("Due on: %1");
    struct Case
    {
        int warningDateRef;
        WABProjectStepResources *resources;
        QString task;
    };
    const Case cases[] = {
        {0, editorResources, due},
        {1, editorResources, start},
        {0, &pane, dueOn.arg(due)},
        {1, &pane, dueOn.arg(start)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "WarningDateRef " << c.warningDateRef
                                        << (c.resources == &pane ? " pane" : " editor"));
        platform::UserDefaults::standardUserDefaults().setInteger(c.warningDateRef, QStringLiteral("WarningDateRef"));
        c.resources->reload();
        EXPECT_EQ(leafRow(c.resources, WABProjectStepResources::Tasks).data(WABProjectStepResources::DetailRole).toString(),
                  c.task);
    }
    // An event: its start in the editor, its schedule in the pane.
    EXPECT_EQ(leafRow(editorResources, WABProjectStepResources::Events).data(WABProjectStepResources::DetailRole),
              WFKRelativeDateFormatter::shortTimeAndRelativeShortDateFormatter()->stringFromDate(event->dtstart()));
    EXPECT_EQ(leafRow(&pane, WABProjectStepResources::Events).data(WABProjectStepResources::DetailRole),
              event->prettyPrintSchedule());
    EXPECT_FALSE(event->prettyPrintSchedule().isEmpty());

    // A task the store no longer has is left out; the project store keeps it.
    tasks->managedObjectContext()->deleteObject(task);
    ASSERT_TRUE(tasks->managedObjectContext()->save());
    pane.reload();
    EXPECT_FALSE(pane.listedGroups().contains(WABProjectStepResources::Tasks));
    EXPECT_TRUE(pane.listedGroups().contains(WABProjectStepResources::Events));
}

TEST_F(ProjectsModuleEditorResources, AClosedGroupStaysClosedUntilADropAddsToIt)
{
    WABProjectEditionController &e = openEditor();
    WABProjectStepResourceOutlineView *view = e.resourcesView();
    WABProjectStepResources *resources = view->resources();
    dropOnOutline(view, *recordUriDrag(QStringLiteral("WABURITask"), {task}));
    QMimeData address;
    address.setUrls({QUrl(QStringLiteral("https://example.org/plan"))});
    dropOnOutline(view, address);
    ASSERT_EQ(resources->listedGroups(),
              (QList<WABProjectStepResources::Group>{WABProjectStepResources::Tasks, WABProjectStepResources::Files}));
    EXPECT_TRUE(view->isGroupExpanded(WABProjectStepResources::Tasks));
    EXPECT_TRUE(view->isGroupExpanded(WABProjectStepResources::Files));

    view->outlineView()->collapse(resources->index(0, 0));
    view->outlineView()->collapse(resources->index(1, 0));
    resources->reload();
    EXPECT_FALSE(view->isGroupExpanded(WABProjectStepResources::Tasks)) << "kept closed over a reload";
    EXPECT_FALSE(view->isGroupExpanded(WABProjectStepResources::Files));

    dropOnOutline(view, *recordUriDrag(QStringLiteral("WABURIEvent"), {event}));
    EXPECT_TRUE(view->isGroupExpanded(WABProjectStepResources::Events)) << "a new group opens";
    EXPECT_FALSE(view->isGroupExpanded(WABProjectStepResources::Tasks)) << "the others stay as they were";
    address.setUrls({QUrl(QStringLiteral("https://example.org/budget"))});
    dropOnOutline(view, address);
    EXPECT_TRUE(view->isGroupExpanded(WABProjectStepResources::Files)) << "a group that received a resource opens";
    EXPECT_FALSE(view->isGroupExpanded(WABProjectStepResources::Tasks));
}

TEST_F(ProjectsModuleEditorResources, TheEditorsRolesSheetOnlyAddsAndRenames)
{
    WABProjectRolesSheet paneSheet(model.get());
    WABProjectRolesSheet editorSheet(model.get(), nullptr, WABProjectRolesSheet::Style::ProjectEditor);
    EXPECT_FALSE(paneSheet.defaultRolesButton()->isHidden());
    EXPECT_FALSE(paneSheet.cancelButton()->isHidden());
    EXPECT_TRUE(editorSheet.defaultRolesButton()->isHidden());
    EXPECT_TRUE(editorSheet.cancelButton()->isHidden());

    const int roles = context()->countForFetchRequest(platform::FetchRequest(QStringLiteral("ContactRole")));
    editorSheet.addRoleButtonActivated();
    editorSheet.accept();
    EXPECT_EQ(context()->countForFetchRequest(platform::FetchRequest(QStringLiteral("ContactRole"))), roles + 1)
        << "OK stores the new role for every project";
    EXPECT_FALSE(context()->hasChanges());
}

// Quick Look of communications: a message the communication store keeps as
// a file is previewed; a record without one is not.
class ProjectsModuleCommunicationPreview : public ProjectsModuleFixture
{
protected:
    void SetUp() override
    {
        ProjectsModuleFixture::SetUp();
        openModel();
        project = newProject(QStringLiteral("Launch"));
        ASSERT_TRUE(model->saveDataSource());
        auto source = std::make_unique<FakeContacts>();
        WCMKContactSource::setShared(std::move(source));
        WCMKCoreRecord::setMetadataDirectoryPath(dir.filePath(QStringLiteral("commeta")));
        communications = std::make_unique<WCMKRecordManager>(dir.filePath(QStringLiteral("Communications")));
    }
    void TearDown() override
    {
        WCMKSpotlightQueue::shared().waitUntilIdle();
        communications.reset();
        WCMKPersonConverter::resetSharedInstance();
        WCMKContactSource::setShared(nullptr);
        ProjectsModuleFixture::TearDown();
    }

    WABProject *project = nullptr;
    std::unique_ptr<WCMKRecordManager> communications;
};

TEST_F(ProjectsModuleCommunicationPreview, AStoredMessageIsPreviewedAndACallIsNot)
{
    platform::ManagedObjectContext *records = communications->managedObjectContext();
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Mail/cur")));
    const QString messageFile = writeTestFile(dir, QStringLiteral("Mail/cur/1.host:2,S"),
                                              "Message-ID: <m1@test>\r\nFrom: a@test\r\nSubject: Plan\r\n\r\nbody\r\n");
    auto *email = records->insertNewObject<WCMKCoreEmail>(QStringLiteral("Email"));
    email->setRepresentedFilePath(messageFile);
    auto *lost = records->insertNewObject<WCMKCoreEmail>(QStringLiteral("Email"));
    lost->setRepresentedFilePath(dir.filePath(QStringLiteral("Mail/cur/gone")));
    auto *call = records->insertNewObject<WCMKCoreCall>(QStringLiteral("Call"));
    ASSERT_TRUE(records->save());

    WABProjectStepResources resources(model.get());
    WABProjectStepResources::Stores stores;
    stores.contact = [](const QString &) { return WCKPersonPtr(); };
    stores.meUniqueId = [] { return QString(); };
    stores.recordContext = [records](WABProjectStepResources::Group group) {
        return group == WABProjectStepResources::Communications ? records : nullptr;
    };
    resources.setStores(stores);
    resources.setStep(project);
    ASSERT_EQ(resources.acceptDrop(recordUriDrag(QStringLiteral("WABURICom"), {email, lost, call}).get()), 3);
    const QModelIndex group = resources.index(0, 0);
    ASSERT_EQ(resources.rowCount(group), 3);
    QHash<QString, QString> previews;
    for (int row = 0; row < 3; ++row) {
        const QModelIndex leaf = resources.index(row, 0, group);
        previews.insert(leaf.data(WABProjectStepResources::UniqueIdRole).toString(), resources.previewPath(leaf));
    }
    EXPECT_EQ(previews.value(email->uniqueId()), QFileInfo(messageFile).absoluteFilePath());
    EXPECT_TRUE(previews.value(lost->uniqueId()).isEmpty()) << "its file is gone";
    EXPECT_TRUE(previews.value(call->uniqueId()).isEmpty()) << "a call has nothing to preview";
}
