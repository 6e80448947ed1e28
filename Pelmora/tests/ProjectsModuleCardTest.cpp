// Cards, their windows and the project editor.

#include "ProjectsModuleFixture.h"

#include "WABProjectCardView.h"
#include "WABProjectEditionController.h"
#include "WABProjectKeyNoteController.h"
#include "WABProjectLocalDetailsViewController.h"
#include "WABProjectLocalWindowController.h"

#include "WABProjectCustomField.h"
#include "WABProjectPersonRole.h"
#include "WABProjectResource.h"

#include "WABMetalOnOffButton.h"
#include "WABProjectArtwork.h"
#include "WTKMetalTextField.h"
#include "WABProjectDetailsView.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKPopUpButton.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/testmain/GalleryHelper.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QLineEdit>
#include <QMetaProperty>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QAbstractSlider>
#include <QTest>

#include <sqlite3.h>

using namespace platform;

class ProjectsModuleCardTest : public ProjectsModuleFixture
{
protected:
    void TearDown() override
    {
        windows.reset();
        ProjectsModuleFixture::TearDown();
    }
    // A card open for viewing on a saved project without values, and its view.
    void openPlainCard(WABProject *&project, WABProjectKeyNoteController *&card, WABProjectCardView *&view)
    {
        openModel();
        project = newProject(QStringLiteral("Roof"));
        ASSERT_TRUE(model->saveDataSource());
        makeWindows();
        card = qobject_cast<WABProjectKeyNoteController *>(windows->openInSeparateWindowWithProject(project));
        ASSERT_TRUE(card);
        view = card->projectWindow()->findChild<WABProjectCardView *>();
        ASSERT_TRUE(view);
    }
    // The value of the card's row with that label; empty when not shown.
    static QString rowValue(const WABProjectCardView *view, const char *label)
    {
        for (const auto &row : view->rows())
            if (row.first == QLatin1String(label))
                return row.second;
        return {};
    }
    void makeWindows()
    {
        windows = std::make_unique<WABProjectLocalWindowController>(model.get());
        windows->setScreenRect([] { return QRect(0, 0, 1400, 1000); });
        windows->setTerminator([this] { ++terminations; });
    }
    // A project with a step, a contact in a role on the step and on the
    // whole process, a task, and a custom field.
    WABProject *richProject()
    {
        WABProject *project = newProject(QStringLiteral("House"));
        project->setLocation(QStringLiteral("Lyon"));
        project->setPriority(3);
        project->setNote(QStringLiteral("Keep the old door."));
        project->setDtstart(QDateTime(QDate(2026, 4, 1), QTime(0, 0)));
        project->setDtend(QDateTime(QDate(2026, 4, 20), QTime(0, 0)));
        WABProjectStep *step = addStep(project, QStringLiteral("Walls"));
        const QList<ManagedObject *> roles = context()->executeFetchRequest(FetchRequest(QStringLiteral("ContactRole")));
        for (WABProjectStep *target : {step, project->entireProcessStep()}) {
            auto *person = context()->insertNewObject<WABProjectPerson>(QStringLiteral("Contact"));
            context()->assignObjectToPersistentStore(person, model->projectManager()->primaryStore());
            person->setUniqueId(QStringLiteral("ann:ABPerson"));
            person->setRole(qobject_cast<WABProjectPersonRole *>(roles.first()));
            person->setObjectForKey(target, QStringLiteral("step"));
        }
        auto *task = context()->insertNewObject<WABProjectTask>(QStringLiteral("Task"));
        context()->assignObjectToPersistentStore(task, model->projectManager()->primaryStore());
        task->setUniqueId(QStringLiteral("task-1"));
        task->setObjectForKey(step, QStringLiteral("step"));
        auto *field = context()->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
        context()->assignObjectToPersistentStore(field, model->projectManager()->primaryStore());
        field->setLabel(QStringLiteral("Budget"));
        field->setValue(QStringLiteral("12000"));
        project->addCustomField(field);
        EXPECT_TRUE(model->saveDataSource());
        return project;
    }
    int count(const QString &entity) const
    {
        return int(context()->executeFetchRequest(FetchRequest(entity)).size());
    }
    QStringList stepIds(WABProject *project) const
    {
        QStringList ids;
        for (WABProjectStep *step : project->steps())
            ids << step->uniqueId();
        if (project->entireProcessStep())
            ids << project->entireProcessStep()->uniqueId();
        return ids;
    }

    std::unique_ptr<WABProjectLocalWindowController> windows;
    int terminations = 0;
};

TEST_F(ProjectsModuleCardTest, AnEditorRoundTripChangesOnlyWhatWasEdited)
{
    openModel();
    WABProject *project = richProject();
    const QStringList steps = stepIds(project);
    const QString processId = project->process()->uniqueId();
    const int roles = count(QStringLiteral("ContactRole"));

    WABProjectEditionController editor(model->projectManager());
    ASSERT_TRUE(editor.isUsable());
    editor.loadFromProject(project);
    EXPECT_FALSE(editor.hasChanges());
    EXPECT_EQ(editor.duration(), 19);
    ASSERT_TRUE(editor.editedProcess());
    EXPECT_NE(editor.editedProcess()->managedObjectContext(), context()) << "the process is edited on a copy";

    WABProjectEditionValues values = editor.values();
    values.summary = QStringLiteral("Big house");
    values.dtstart = QDateTime(QDate(2026, 5, 1), QTime(0, 0));
    values.dtend = QDateTime(QDate(2026, 5, 6), QTime(0, 0));
    editor.setValues(values);
    EXPECT_TRUE(editor.hasChanges());
    editor.saveToProject(project, model->projectManager());
    ASSERT_TRUE(model->saveDataSource());

    EXPECT_EQ(project->summary(), QStringLiteral("Big house"));
    EXPECT_EQ(project->dtstart().date(), QDate(2026, 5, 1));
    EXPECT_EQ(project->location(), QStringLiteral("Lyon"));
    EXPECT_EQ(project->priority(), 3);
    EXPECT_EQ(project->note(), QStringLiteral("Keep the old door."));
    EXPECT_EQ(project->customFieldValueForLabel(QStringLiteral("Budget")), QStringLiteral("12000"));
    EXPECT_EQ(project->process()->uniqueId(), processId);
    EXPECT_EQ(stepIds(project), steps);
    EXPECT_EQ(project->contacts().size(), 2);
    EXPECT_EQ(project->tasks().size(), 1);
    EXPECT_EQ(count(QStringLiteral("ContactRole")), roles);

    // The duration of 5 reads 5 when loaded again.
    WABProjectEditionController again(model->projectManager());
    again.loadFromProject(project);
    EXPECT_EQ(again.duration(), 5);
    again.setDuration(8);
    EXPECT_EQ(again.values().dtend.date(), QDate(2026, 5, 9));
    EXPECT_EQ(again.duration(), 8);
}

TEST_F(ProjectsModuleCardTest, AProcessWrittenBackKeepsStepIdentitiesResourcesAndTheStoreRoles)
{
    openModel();
    WABProject *project = richProject();
    const QStringList steps = stepIds(project);
    const int roles = count(QStringLiteral("ContactRole"));
    WABProjectEditionController editor(model->projectManager());
    editor.loadFromProject(project);
    editor.setProcessChanged(true);
    editor.saveToProject(project, model->projectManager());
    platform::ObjectStoreError error;
    const bool saved = model->projectManager()->saveToArchive(&error);
    for (const auto &detail : error.detailedErrors)
        ADD_FAILURE() << detail.key.toStdString() << " " << detail.objectURI.toStdString() << " " << detail.message.toStdString();
    ASSERT_TRUE(saved);
    EXPECT_EQ(stepIds(project), steps);
    EXPECT_EQ(project->contacts().size(), 2);
    EXPECT_EQ(project->tasks().size(), 1);
    EXPECT_EQ(count(QStringLiteral("ContactRole")), roles) << "no copies of the roles";
    EXPECT_EQ(count(QStringLiteral("Process")), 1);
}

TEST_F(ProjectsModuleCardTest, UnchangedEditsSaveNothingAndAnUnchangedNewCardCreatesNothing)
{
    openModel();
    WABProject *project = richProject();
    const QDateTime stamp = project->dtstamp();
    makeWindows();
    WABProjectKeyNoteController *card = windows->editInSeparateWindowWithProject(project);
    ASSERT_TRUE(card->isEditing());
    EXPECT_FALSE(card->isDocumentEdited());
    EXPECT_TRUE(card->endEditing());
    EXPECT_EQ(project->dtstamp(), stamp);
    EXPECT_TRUE(alerts.isEmpty());

    WABProjectKeyNoteController *fresh = windows->editInSeparateWindowWithProject(nullptr);
    ASSERT_TRUE(fresh->isEditing());
    EXPECT_TRUE(fresh->performClose()) << "nothing to save, nothing asked";
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(model->projectManager()->findAllProjects()->size(), 1);

    // A new card with a title creates the project under the card's key.
    WABProjectKeyNoteController *typed = windows->editInSeparateWindowWithProject(nullptr);
    const QString key = typed->projectUID();
    WABProjectEditionValues values = typed->editor()->values();
    values.summary = QStringLiteral("Garage");
    typed->editor()->setValues(values);
    EXPECT_TRUE(typed->isDocumentEdited());
    EXPECT_TRUE(typed->endEditing());
    ASSERT_TRUE(typed->displayedProject());
    EXPECT_EQ(typed->displayedProject()->uniqueId(), key);
    EXPECT_EQ(windows->windowControllerForProject(typed->displayedProject()), typed);
}

TEST_F(ProjectsModuleCardTest, CardsCascadeAndOneProjectHasOneWindow)
{
    WABProjectWindowCascade cascade;
    const QRect screen(0, 0, 740, 640);
    const QSize window(600, 500);
    QList<QPoint> corners;
    for (int i = 0; i < 5; ++i)
        corners << cascade.nextTopLeft(window, screen);
    EXPECT_EQ(corners, (QList<QPoint>{{100, 100}, {120, 120}, {140, 140}, {130, 100}, {150, 120}}));

    openModel();
    WABProject *first = newProject(QStringLiteral("One"));
    WABProject *second = newProject(QStringLiteral("Two"));
    ASSERT_TRUE(model->saveDataSource());
    makeWindows();
    auto *card = qobject_cast<WABProjectKeyNoteController *>(windows->openInSeparateWindowWithProject(first));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->projectWindow()->pos(), QPoint(100, 100));
    windows->openInSeparateWindowWithProject(second);
    EXPECT_EQ(windows->windowControllerForProject(second)->projectWindow()->pos(), QPoint(120, 120));
    // A new project's card is centred, yet it takes its step of the cascade.
    WABProjectKeyNoteController *blank = windows->editInSeparateWindowWithProject(nullptr);
    ASSERT_TRUE(blank);
    EXPECT_NE(blank->projectWindow()->pos(), QPoint(140, 140));
    WABProject *third = newProject(QStringLiteral("Three"));
    ASSERT_TRUE(model->saveDataSource());
    windows->openInSeparateWindowWithProject(third);
    EXPECT_EQ(windows->windowControllerForProject(third)->projectWindow()->pos(), QPoint(160, 160));
    blank->abortEditing();
    blank->performClose();
    QCoreApplication::processEvents();
    EXPECT_EQ(windows->openInSeparateWindowWithProject(first), card);
    windows->editInSeparateWindowWithProjectId(first->uniqueId());
    EXPECT_EQ(windows->cards().size(), 3);
    EXPECT_TRUE(windows->editedProject(first));
    EXPECT_FALSE(windows->editedProject(second));
}

TEST_F(ProjectsModuleCardTest, AQuitCancelledAtAPromptDoesNotQuitAtTheNextClose)
{
    openModel();
    WABProject *edited = newProject(QStringLiteral("Edited"));
    WABProject *viewed = newProject(QStringLiteral("Viewed"));
    ASSERT_TRUE(model->saveDataSource());
    makeWindows();
    WABProjectKeyNoteController *card = windows->editInSeparateWindowWithProject(edited);
    WABProjectEditionValues values = card->editor()->values();
    values.summary = QStringLiteral("Edited more");
    card->editor()->setValues(values);

    EXPECT_FALSE(windows->closeAllWindows());
    nextAnswer = 2; // Cancel at the save prompt
    windows->closeAllEditedWindows();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_FALSE(windows->mustCloseAllWindow());
    EXPECT_TRUE(windows->windowControllerForProject(edited));

    // Closing another card later is only a close.
    windows->openInSeparateWindowWithProject(viewed);
    windows->windowControllerForProject(viewed)->performClose();
    QCoreApplication::processEvents();
    EXPECT_EQ(terminations, 0);
    EXPECT_FALSE(windows->windowControllerForProject(viewed));

    // Quitting again and saving closes the card and asks to quit again.
    nextAnswer = 0;
    windows->closeAllEditedWindows();
    QCoreApplication::processEvents();
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(edited->summary(), QStringLiteral("Edited more"));
    EXPECT_TRUE(windows->cards().isEmpty());
}

// A quit with two edited cards: the quit that the first card's close asks
// for comes round while the second card's prompt waits. That card is asked
// once and closed once, and the quit after it finds every card gone.
TEST_F(ProjectsModuleCardTest, AQuitAskedAgainWhileAPromptWaitsAsksEachCardOnce)
{
    openModel();
    WABProject *first = newProject(QStringLiteral("First"));
    WABProject *second = newProject(QStringLiteral("Second"));
    ASSERT_TRUE(model->saveDataSource());
    makeWindows();
    // The shell's quit steps, queued as the program's quit is.
    int quits = 0;
    windows->setTerminator([this, &quits] {
        QMetaObject::invokeMethod(
            qApp,
            [this, &quits] {
                if (windows->closeAllWindows())
                    ++quits;
                else
                    windows->closeAllEditedWindows();
            },
            Qt::QueuedConnection);
    });
    for (WABProject *project : {first, second}) {
        WABProjectKeyNoteController *card = windows->editInSeparateWindowWithProject(project);
        ASSERT_TRUE(card);
        WABProjectEditionValues values = card->editor()->values();
        values.summary = project->summary() + QStringLiteral(" saved");
        card->editor()->setValues(values);
    }
    // Each prompt runs its own event loop before it is answered.
    QStringList asked;
    int answer = 0;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        asked << request.messageText;
        QCoreApplication::processEvents();
        return platform::AlertAnswer{answer, false};
    });

    EXPECT_FALSE(windows->closeAllWindows());
    windows->closeAllEditedWindows();
    EXPECT_TRUE(QTest::qWaitFor([&] { return quits == 1 && windows->cards().isEmpty(); }));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(windows->cards().isEmpty());
    EXPECT_EQ(first->summary(), QStringLiteral("First saved"));
    EXPECT_EQ(second->summary(), QStringLiteral("Second saved"));

    // Cancel at the second prompt keeps that card and ends the quit, even
    // though the quit came round while it waited.
    quits = 0;
    asked.clear();
    for (WABProject *project : {first, second}) {
        WABProjectKeyNoteController *card = windows->editInSeparateWindowWithProject(project);
        WABProjectEditionValues values = card->editor()->values();
        values.note = QStringLiteral("More");
        card->editor()->setValues(values);
    }
    int prompts = 0;
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        asked << request.messageText;
        QCoreApplication::processEvents();
        return platform::AlertAnswer{++prompts == 1 ? 1 : 2, false};
    });
    EXPECT_FALSE(windows->closeAllWindows());
    windows->closeAllEditedWindows();
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows->cards().size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(windows->cards().size(), 1);
    EXPECT_FALSE(windows->mustCloseAllWindow());
}

TEST_F(ProjectsModuleCardTest, TheCardDrawsItsProjectInViewAndEditMode)
{
    openModel();
    WABProject *project = richProject();
    project->setStatus(WABProjectInProgress);
    project->setPercentComplete(60);
    project->setDtend(QDateTime::currentDateTime().addDays(-2));
    ASSERT_TRUE(model->saveDataSource());
    makeWindows();
    auto *card = qobject_cast<WABProjectKeyNoteController *>(windows->openInSeparateWindowWithProject(project));
    ASSERT_TRUE(card);
    QWidget *window = card->projectWindow();
    window->resize(420, 480);
    const QImage view = window->grab().toImage();
    saveGalleryImage(QStringLiteral("project-card-view"), view);
    // The title band is a light gradient; the overdue mark is red.
    const qreal ratio = view.devicePixelRatio();
    const QColor band = view.pixelColor(QPoint(5, 5) * ratio);
    EXPECT_GT(band.lightness(), 230);
    bool red = false;
    for (int x = 300; x < 340 && !red; ++x)
        for (int y = 20; y < 45 && !red; ++y) {
            const QColor c = view.pixelColor(QPoint(x, y) * ratio);
            red = c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    EXPECT_TRUE(red) << "an overdue project shows the red mark";
    auto *cardView = window->findChild<WABProjectCardView *>();
    ASSERT_TRUE(cardView);
    QStringList labels;
    QHash<QString, QString> values;
    for (const auto &row : cardView->rows()) {
        labels << row.first;
        values.insert(row.first, row.second);
    }
    // Every value of the project: its process, priority, modification date,
    // link (or its absence) and custom fields among them.
    for (const char *label : {"Modification date", "Process", "Priority", "Status", "Location", "Url"})
        EXPECT_TRUE(labels.contains(QLatin1String(label))) << label << ": " << labels.join(u'|').toStdString();
    EXPECT_EQ(values.value(QStringLiteral("Location")), QStringLiteral("Lyon"));
    EXPECT_EQ(values.value(QStringLiteral("Url")), QStringLiteral("no url"));
    EXPECT_EQ(values.value(QStringLiteral("Budget")), QStringLiteral("12000"));
    EXPECT_TRUE(values.value(QStringLiteral("Process")).contains(QStringLiteral("1 step")))
        << values.value(QStringLiteral("Process")).toStdString();
    EXPECT_FALSE(values.value(QStringLiteral("Priority")).isEmpty());
    EXPECT_LT(labels.indexOf(QStringLiteral("Url")), labels.indexOf(QStringLiteral("Budget")))
        << "the custom fields come last";

    ASSERT_TRUE(card->editProject());
    const QImage edit = window->grab().toImage();
    saveGalleryImage(QStringLiteral("project-card-edit"), edit);
    auto *title = window->findChild<QLineEdit *>(QStringLiteral("summary"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("House"));
    EXPECT_NE(view, edit);
}

TEST_F(ProjectsModuleCardTest, TheCardTellsTheTimeLeftAsTheProjectDoes)
{
    WABProject *project = nullptr;
    WABProjectKeyNoteController *card = nullptr;
    WABProjectCardView *cardView = nullptr;
    ASSERT_NO_FATAL_FAILURE(openPlainCard(project, card, cardView));
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 0));
    cardView->setClock([now] { return now; });
    const struct {
        int status;
        int dueInDays; // 0: no due date
        const char *shown; // nullptr: no row
    } cases[] = {
        {WABProjectInProgress, 3, "Project due in 3 days"},
        {WABProjectInProgress, 1, "Project due in 1 day"},
        {WABProjectInProgress, -2, "Project overdue since 2 days"},
        {WABProjectNotStartedYet, -1, "Project overdue since 1 day"},
        {WABProjectCompleted, -2, nullptr},
        {WABProjectOnHold, -2, nullptr},
        {WABProjectInProgress, 0, nullptr},
    };
    for (const auto &c : cases) {
        project->setStatus(c.status);
        project->setDtend(c.dueInDays ? now.addDays(c.dueInDays) : QDateTime());
        card->refresh();
        EXPECT_EQ(rowValue(cardView, "Before due"), c.shown ? QString::fromLatin1(c.shown) : QString())
            << c.status << " due in " << c.dueInDays;
    }
}

TEST_F(ProjectsModuleCardTest, AnEmptyPlaceOnTheCardShowsItsPlaceholder)
{
    WABProject *project = nullptr;
    WABProjectKeyNoteController *card = nullptr;
    WABProjectCardView *cardView = nullptr;
    ASSERT_NO_FATAL_FAILURE(openPlainCard(project, card, cardView));
    EXPECT_EQ(rowValue(cardView, "Location"), QStringLiteral("Location"));
    project->setLocation(QStringLiteral("Lyon"));
    card->refresh();
    EXPECT_EQ(rowValue(cardView, "Location"), QStringLiteral("Lyon"));
}

TEST_F(ProjectsModuleCardTest, QuickEditWritesBackTheValuesAndKeepsResourcesAndSteps)
{
    openModel();
    WABProject *project = richProject();
    const QStringList steps = stepIds(project);
    WABProjectLocalDetailsViewController details(model.get());
    details.selectionDidChange({project});
    // The priority moved outside quick edit is saved at once.
    auto *priority = qobject_cast<QAbstractSlider *>(details.projectDetailsView()->viewForKey(QStringLiteral("priority")));
    ASSERT_TRUE(priority);
    priority->setValue(5);
    EXPECT_EQ(project->priority(), 5);
    EXPECT_FALSE(context()->hasChanges()) << "saved";
    details.quickEdit();
    ASSERT_TRUE(details.isQuickEditing());
    priority->setValue(2);
    WABProject *copy = details.editionCopy();
    EXPECT_EQ(copy->priority(), 2);
    EXPECT_EQ(project->priority(), 5);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, project);
    // A title typed in its row goes to the copy.
    QWidget *title = details.projectDetailsView()->viewForKey(QStringLiteral("summary"));
    ASSERT_TRUE(title);
    title->setProperty("objectValue", QStringLiteral("Quick"));
    const QMetaProperty value = title->metaObject()->property(title->metaObject()->indexOfProperty("objectValue"));
    ASSERT_TRUE(value.hasNotifySignal());
    value.notifySignal().invoke(title);
    EXPECT_EQ(copy->summary(), QStringLiteral("Quick"));
    QImage picture(40, 40, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    details.setCroppedImage(picture);
    // Start moved past the due date: the due date follows by the old 19 days.
    copy->setDtstart(QDateTime(QDate(2026, 4, 25), QTime(0, 0)));
    EXPECT_EQ(project->summary(), QStringLiteral("House")) << "nothing reaches the project while editing";
    details.quickEdit();
    EXPECT_FALSE(details.isQuickEditing());
    EXPECT_EQ(project->summary(), QStringLiteral("Quick"));
    EXPECT_EQ(project->priority(), 2);
    EXPECT_FALSE(project->image().isNull()) << "the picture chosen is kept";
    EXPECT_EQ(project->dtstart().date(), QDate(2026, 4, 25));
    EXPECT_EQ(project->dtend().date(), QDate(2026, 5, 14));
    EXPECT_EQ(stepIds(project), steps);
    EXPECT_EQ(project->contacts().size(), 2);
    EXPECT_EQ(project->tasks().size(), 1);
    EXPECT_EQ(project->customFieldValueForLabel(QStringLiteral("Budget")), QStringLiteral("12000"));
    EXPECT_EQ(count(QStringLiteral("Project")), 1);

    const QDateTime start(QDate(2026, 1, 10), QTime(9, 0));
    EXPECT_EQ(WABProjectLocalDetailsViewController::dueAfterEdit(start, start.addDays(2), {}, {}), start.addDays(2));
    EXPECT_EQ(WABProjectLocalDetailsViewController::dueAfterEdit(start, start, {}, {}), start.addSecs(3600));
    EXPECT_EQ(WABProjectLocalDetailsViewController::dueAfterEdit(start, start.addDays(-1), start.addDays(-9),
                                                                 start.addDays(-6)),
              start.addDays(3));

    // An aborted quick edit writes nothing back and shows the project again.
    details.quickEdit();
    ASSERT_TRUE(details.isQuickEditing());
    title->setProperty("objectValue", QStringLiteral("Dropped"));
    value.notifySignal().invoke(title);
    details.abortEditing();
    EXPECT_FALSE(details.isQuickEditing());
    EXPECT_EQ(details.editionCopy(), nullptr);
    EXPECT_EQ(project->summary(), QStringLiteral("Quick"));
    EXPECT_EQ(title->property("objectValue").toString(), QStringLiteral("Quick"));

    // The archive is not edited here: no Edit button, no status or category
    // pop-up; back in the active box they work again.
    const auto popUp = [&details](const char *key) {
        return qobject_cast<WTKDetailsPopUpButton *>(details.projectDetailsView()->viewForKey(QString::fromLatin1(key)));
    };
    details.setBoxIndex(1);
    details.quickEdit();
    EXPECT_FALSE(details.isQuickEditing());
    EXPECT_FALSE(details.editButton()->isEnabled());
    EXPECT_FALSE(popUp("status")->isReallyEnabled());
    EXPECT_FALSE(popUp("category")->isReallyEnabled());
    details.setBoxIndex(0);
    EXPECT_TRUE(details.editButton()->isEnabled());
    EXPECT_TRUE(popUp("status")->isReallyEnabled());
    EXPECT_TRUE(popUp("category")->isReallyEnabled());
}

// Without its private store a quick edit still runs, on the project itself:
// the user is shown why, and ending the edit keeps the dates in order and
// saves.
TEST_F(ProjectsModuleCardTest, AQuickEditWithoutItsPrivateStoreIsShownAndEditsTheProjectItself)
{
    openModel();
    WABProject *project = richProject();
    WABProjectLocalDetailsViewController details(model.get());
    details.setEditionStoreMaker([](PersistentStoreCoordinator &, ObjectStoreError *error) -> PersistentStore * {
        setError(error, ObjectStoreError::PersistentStoreOpen, QStringLiteral("No room for the store"));
        return nullptr;
    });
    details.selectionDidChange({project});
    details.quickEdit();
    ASSERT_TRUE(details.isQuickEditing()) << "the edit is not refused";
    EXPECT_EQ(details.editionCopy(), project);
    QCoreApplication::processEvents();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().style, platform::AlertRequest::Style::Critical);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("No room for the store"));

    QWidget *title = details.projectDetailsView()->viewForKey(QStringLiteral("summary"));
    ASSERT_TRUE(title);
    title->setProperty("objectValue", QStringLiteral("In place"));
    const QMetaProperty value = title->metaObject()->property(title->metaObject()->indexOfProperty("objectValue"));
    value.notifySignal().invoke(title);
    EXPECT_EQ(project->summary(), QStringLiteral("In place"));
    // Start moved past the due date: the due date follows by the 19 days the
    // project had when the edit began.
    project->setDtstart(QDateTime(QDate(2026, 4, 25), QTime(0, 0)));
    details.quickEdit();
    EXPECT_FALSE(details.isQuickEditing());
    EXPECT_EQ(details.editionCopy(), nullptr);
    EXPECT_EQ(project->dtend().date(), QDate(2026, 5, 14));
    EXPECT_FALSE(context()->hasChanges()) << "saved";
    EXPECT_EQ(count(QStringLiteral("Project")), 1);
    EXPECT_EQ(alerts.size(), 1);
}

// Templates that cannot be read are told to the user; the process menu then
// offers none of them.
TEST_F(ProjectsModuleCardTest, AProcessMenuWhoseTemplatesCannotBeReadSaysSoAndListsNone)
{
    openModel();
    storedTemplate(QStringLiteral("Audit"), {100});
    WABProject *project = newProject(QStringLiteral("Shed"));
    ASSERT_TRUE(model->saveDataSource());
    WABProjectLocalDetailsViewController details(model.get());
    details.selectionDidChange({project});
    details.quickEdit();
    ASSERT_TRUE(details.isQuickEditing());
    ASSERT_EQ(details.shownProcessItems().size(), 4) << "none, the template, a separator, Edit Processes...";
    alerts.clear();

    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(storePath()).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "DROP TABLE \"t_Process\"", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    details.processMenuNeedsUpdate();
    QCoreApplication::processEvents();
    ASSERT_FALSE(alerts.isEmpty());
    EXPECT_TRUE(std::any_of(alerts.cbegin(), alerts.cend(), [](const platform::AlertRequest &alert) {
        return alert.style == platform::AlertRequest::Style::Critical && alert.messageText.contains(QLatin1String("fetch"));
    }));
    QStringList titles;
    for (const auto &item : details.shownProcessItems())
        titles << item.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("No Defined Process"), QString(), QStringLiteral("Edit Processes...")}));
    details.abortEditing();
}

TEST_F(ProjectsModuleCardTest, TheQuickEditProcessPopUpReplacesTheProcessAfterAWarningAboutResources)
{
    openModel();
    WABProjectProcess *build = storedTemplate(QStringLiteral("Build"), {60, 40});
    build->setDomain(QStringLiteral("Web"));
    WABProjectProcess *audit = storedTemplate(QStringLiteral("Audit"), {100});
    WABProject *project = richProject();
    project->process()->setName(QStringLiteral("House works"));
    project->process()->setIsDefaultProcess(false);
    const QDateTime old(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC);
    project->setDtstamp(old);
    ASSERT_TRUE(model->saveDataSource());
    int editorOpened = 0;
    WABProjectLocalDetailsViewController details(model.get());
    details.setProcessesEditor([&editorOpened] { ++editorOpened; });
    details.selectionDidChange({project});
    details.quickEdit();
    ASSERT_TRUE(details.isQuickEditing());

    // The templates by name, the project's own process, "Edit Processes..." last.
    QStringList titles;
    for (const auto &item : details.shownProcessItems())
        titles << item.title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("No Defined Process"), QStringLiteral("House works - 1 step"),
                                   QStringLiteral("Audit - 1 step"), QStringLiteral("Build (Web) - 2 steps"),
                                   QString(), QStringLiteral("Edit Processes...")}));
    auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(details.projectDetailsView()->viewForKey(QStringLiteral("processEdit")));
    ASSERT_TRUE(popUp);
    EXPECT_EQ(popUp->menu()->actions().size(), titles.size());
    EXPECT_EQ(details.processPopUpButtonSelectedIndex(), 1);
    EXPECT_EQ(popUp->shownTitle(), QStringLiteral("House works - 1 step"));
    QWidget *pane = details.projectView();
    pane->resize(320, 560);
    pane->show();
    saveGalleryImage(QStringLiteral("project-details-quick-edit-process"), pane->grab().toImage());
    popUp->menu()->adjustSize();
    saveGalleryImage(QStringLiteral("project-details-process-menu"), popUp->menu()->grab().toImage());

    // "Edit Processes..." opens the templates and stays on the process shown.
    details.processActivated(5);
    EXPECT_EQ(editorOpened, 1);
    EXPECT_EQ(popUp->indexOfSelectedItem(), 1);

    // The project holds resources: a warning first; keeping the process
    // changes nothing.
    nextAnswer = 1;
    details.processActivated(3);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].style, AlertRequest::Style::Critical);
    EXPECT_EQ(alerts[0].messageText, QStringLiteral("Changing the process will flush the resources!"));
    EXPECT_EQ(alerts[0].informativeText,
              QStringLiteral("There are resources linked to this project.\nChanging its process will break the "
                             "resource links.\n\nAre you sure you want to select the process named \"Build\"?"));
    EXPECT_EQ(alerts[0].buttons, (QStringList{QStringLiteral("Select New Process"), QStringLiteral("Keep Current Process")}));
    EXPECT_EQ(details.editionCopy()->process()->name(), QStringLiteral("House works"));
    EXPECT_EQ(popUp->indexOfSelectedItem(), 1);

    nextAnswer = 0;
    details.processActivated(3);
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_EQ(details.editionCopy()->process()->uniqueId(), build->uniqueId());
    EXPECT_EQ(popUp->indexOfSelectedItem(), 3);
    EXPECT_EQ(project->process()->name(), QStringLiteral("House works")) << "nothing reaches the project before the end";
    details.quickEdit();
    ASSERT_FALSE(details.isQuickEditing());
    EXPECT_FALSE(context()->hasChanges()) << "saved";
    EXPECT_EQ(project->process()->name(), QStringLiteral("Build"));
    EXPECT_EQ(project->process()->uniqueId(), build->uniqueId());
    QStringList summaries;
    for (WABProjectStep *step : project->process()->orderedSteps())
        summaries << step->summary();
    EXPECT_EQ(summaries, (QStringList{QStringLiteral("S0"), QStringLiteral("S1")}));
    EXPECT_TRUE(project->contacts().isEmpty()) << "the resources went with the old steps";
    EXPECT_TRUE(project->tasks().isEmpty());
    EXPECT_EQ(project->customFieldValueForLabel(QStringLiteral("Budget")), QStringLiteral("12000"));
    EXPECT_GT(project->dtstamp(), old) << "the save stamps the project";
    EXPECT_EQ(build->orderedSteps().size(), 2) << "the template keeps its steps";
    EXPECT_EQ(build->project(), nullptr);

    // Without resources there is no question; "No Defined Process" takes
    // the steps away.
    WABProject *bare = newProject(QStringLiteral("Bare"));
    ASSERT_TRUE(model->saveDataSource());
    const auto indexOf = [&details](const WABProjectProcess *process) {
        const auto items = details.shownProcessItems();
        for (int i = 0; i < items.size(); ++i)
            if (items[i].process == process)
                return i;
        return -1;
    };
    details.selectionDidChange({bare});
    details.quickEdit();
    ASSERT_GT(indexOf(audit), 0);
    details.processActivated(indexOf(audit));
    details.quickEdit();
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_EQ(bare->process()->name(), QStringLiteral("Audit"));
    details.quickEdit();
    EXPECT_EQ(details.processPopUpButtonSelectedIndex(), indexOf(audit)) << "the template the process came from";
    details.processActivated(0);
    details.quickEdit();
    EXPECT_TRUE(bare->process()->isDefaultProcess());
    EXPECT_TRUE(bare->process()->orderedSteps().isEmpty());

    // The project's own process chosen again after another one comes back
    // whole, resources and step identities included.
    WABProject *kept = richProject();
    kept->process()->setName(QStringLiteral("Kept"));
    kept->process()->setIsDefaultProcess(false);
    ASSERT_TRUE(model->saveDataSource());
    const QStringList keptSteps = stepIds(kept);
    details.selectionDidChange({kept});
    details.quickEdit();
    details.processActivated(2); // Audit, after the warning
    EXPECT_EQ(alerts.size(), 3);
    details.processActivated(1); // its own again: no resources left in the copy, no question
    EXPECT_EQ(alerts.size(), 3);
    details.quickEdit();
    EXPECT_EQ(kept->process()->name(), QStringLiteral("Kept"));
    EXPECT_EQ(stepIds(kept), keptSteps);
    EXPECT_EQ(kept->contacts().size(), 2);
}

TEST_F(ProjectsModuleCardTest, ACardChangesPriorityAndStatusOutsideEditModeInTheActiveBoxOnly)
{
    openModel();
    WABProject *project = richProject();
    makeWindows();
    QList<int> applied;
    windows->setStatusApplier([&](int status, WABProject *target) {
        applied << status;
        target->setStatus(status);
        model->saveDataSource();
    });
    auto *card = qobject_cast<WABProjectKeyNoteController *>(windows->openInSeparateWindowWithProject(project));
    ASSERT_TRUE(card);
    QWidget *window = card->projectWindow();
    window->resize(420, 480);
    auto *view = window->findChild<WABProjectCardView *>();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isChangeable());
    const QImage image = window->grab().toImage();
    saveGalleryImage(QStringLiteral("project-card-view-changes"), image);

    // A click on the fifth star; the same star again clears the priority.
    const QPoint fifth = view->starsRect().topRight() + QPoint(-6, 8);
    QTest::mouseClick(view, Qt::LeftButton, {}, fifth);
    EXPECT_EQ(project->priority(), 5);
    EXPECT_FALSE(context()->hasChanges()) << "saved at once";
    QTest::mouseClick(view, Qt::LeftButton, {}, fifth);
    EXPECT_EQ(project->priority(), 0);

    // A click on the status opens the status menu, the project's ticked; a
    // choice goes to the list's status rules.
    QSignalSpy statusClicks(view, &WABProjectCardView::statusClicked);
    const QRect status = view->valueRect("Status");
    ASSERT_FALSE(status.isEmpty());
    QTest::mouseClick(view, Qt::LeftButton, {}, status.center());
    EXPECT_EQ(statusClicks.size(), 1);
    QMenu *menu = card->statusMenu();
    QAction *completed = nullptr;
    for (QAction *item : menu->actions()) {
        EXPECT_EQ(item->isChecked(), item->data().toInt() == project->status()) << item->text().toStdString();
        if (item->data().toInt() == WABProjectCompleted)
            completed = item;
    }
    ASSERT_TRUE(completed);
    completed->trigger();
    EXPECT_EQ(applied, QList<int>{WABProjectCompleted});
    menu->hide();

    // In edit mode the card's values are part of the edit.
    ASSERT_TRUE(card->editProject());
    EXPECT_FALSE(card->mayChangeInViewMode());
    card->priorityActivated(2);
    EXPECT_EQ(project->priority(), 0);
    card->abortEditing();

    // Archived: read-only.
    project->setBoxIndex(1);
    ASSERT_TRUE(model->saveDataSource());
    card->refresh();
    EXPECT_FALSE(view->isChangeable());
    QTest::mouseClick(view, Qt::LeftButton, {}, fifth);
    EXPECT_EQ(project->priority(), 0);
    for (QAction *item : card->statusMenu()->actions())
        EXPECT_FALSE(item->isEnabled());
    card->statusFromPopUpActivated(WABProjectInProgress);
    EXPECT_EQ(applied.size(), 1);
}

// The save prompt's three answers and its "don't warn again" box: a ticked
// box stores the setting, and later edited cards save without asking.
TEST_F(ProjectsModuleCardTest, TheSavePromptAnswersAndItsDontWarnAgainBox)
{
    openModel();
    WABProject *project = newProject(QStringLiteral("Roof"));
    ASSERT_TRUE(model->saveDataSource());
    makeWindows();
    auto &defaults = UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("WCLKProjectKeynoteController_DontWarnAgain");
    auto editTitle = [&](const QString &title) {
        WABProjectKeyNoteController *card = windows->editInSeparateWindowWithProject(project);
        WABProjectEditionValues values = card->editor()->values();
        values.summary = title;
        card->editor()->setValues(values);
        return card;
    };

    // Cancel keeps the card in edit mode with its edits.
    WABProjectKeyNoteController *card = editTitle(QStringLiteral("Roof 1"));
    nextAnswer = 2;
    EXPECT_FALSE(card->performClose());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].messageText, QStringLiteral("Do you want to save the changes you made to the project?"));
    EXPECT_EQ(alerts[0].informativeText, QStringLiteral("Your changes will be lost if you don't save them."));
    EXPECT_EQ(alerts[0].buttons,
              (QStringList{QStringLiteral("Save"), QStringLiteral("Don't Save"), QStringLiteral("Cancel")}));
    EXPECT_EQ(alerts[0].suppressionText, QStringLiteral("Don't warn me again and always save changes."));
    EXPECT_TRUE(card->isEditing());
    EXPECT_FALSE(defaults.boolForKey(key));

    // "Don't Save" with the box left unticked drops the edits; the prompt stays.
    nextAnswer = 1;
    EXPECT_TRUE(card->performClose());
    QCoreApplication::processEvents();
    EXPECT_EQ(project->summary(), QStringLiteral("Roof"));
    EXPECT_FALSE(defaults.boolForKey(key));

    // "Don't Save" with the box ticked drops these edits but stores the setting...
    card = editTitle(QStringLiteral("Roof 2"));
    nextAnswer = 1;
    nextSuppressed = true;
    EXPECT_TRUE(card->performClose());
    QCoreApplication::processEvents();
    EXPECT_EQ(project->summary(), QStringLiteral("Roof"));
    EXPECT_TRUE(defaults.boolForKey(key));
    EXPECT_EQ(alerts.size(), 3);

    // ...so the next edited card saves without asking.
    card = editTitle(QStringLiteral("Roof 3"));
    EXPECT_TRUE(card->performClose());
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.size(), 3) << "no prompt once the box was ticked";
    EXPECT_EQ(project->summary(), QStringLiteral("Roof 3"));

    // "Save" with the box unticked saves and brings the prompt back.
    defaults.setBool(false, key);
    nextSuppressed = false;
    card = editTitle(QStringLiteral("Roof 4"));
    nextAnswer = 0;
    EXPECT_TRUE(card->performClose());
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.size(), 4);
    EXPECT_EQ(project->summary(), QStringLiteral("Roof 4"));
    EXPECT_FALSE(defaults.boolForKey(key));
}

// Edit mode takes the editor's size plus the bottom bar; the top edge stays.
TEST_F(ProjectsModuleCardTest, EditModeSizesKeepTheWindowsTopEdge)
{
    struct Case {
        QSize editor;
        int bar;
        QSize expected;
    } const sizes[] = {
        {{600, 500}, 26, {600, 526}},
        {{400, 374}, 26, {400, 400}},
        {{300, 0}, 30, {300, 30}},
    };
    for (const Case &c : sizes)
        EXPECT_EQ(WABProjectKeyNoteController::editModeSize(c.editor, c.bar), c.expected) << c.editor.width();

    struct Frame {
        QRect frame;
        QSize size;
        QRect expected;
    } const frames[] = {
        {{100, 120, 400, 400}, {600, 526}, {100, 120, 600, 526}}, // grows downwards
        {{100, 120, 600, 526}, {400, 400}, {100, 120, 400, 400}}, // shrinks back
        {{0, 0, 10, 10}, {10, 10}, {0, 0, 10, 10}},
    };
    for (const Frame &f : frames)
        EXPECT_EQ(WABProjectKeyNoteController::resizedKeepingTop(f.frame, f.size), f.expected) << f.frame.width();

    // On a card: edit mode resizes from the top edge, leaving it restores the size exactly.
    openModel();
    WABProject *project = newProject(QStringLiteral("Garden"));
    ASSERT_TRUE(model->saveDataSource());
    makeWindows();
    auto *card = qobject_cast<WABProjectKeyNoteController *>(windows->openInSeparateWindowWithProject(project));
    ASSERT_TRUE(card);
    QWidget *window = card->projectWindow();
    window->setGeometry(150, 160, 420, 480);
    const QRect before = window->geometry();
    ASSERT_TRUE(card->editProject());
    EXPECT_EQ(window->geometry().topLeft(), before.topLeft());
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable while editing";
    const QImage edit = window->grab().toImage();
    saveGalleryImage(QStringLiteral("project-card-edit-size"), edit);
    EXPECT_TRUE(card->endEditing());
    EXPECT_EQ(window->geometry(), before);
    EXPECT_NE(window->minimumSize(), window->maximumSize());
}

// The actions pull-down: its items are enabled for the card's state.
TEST_F(ProjectsModuleCardTest, TheActionsPullDownFollowsTheCardsState)
{
    openModel();
    WABProject *project = newProject(QStringLiteral("Shed"));
    WABProject *archived = newProject(QStringLiteral("Old shed"));
    archived->setBoxIndex(1);
    ASSERT_TRUE(model->saveDataSource());
    makeWindows();
    auto *card = qobject_cast<WABProjectKeyNoteController *>(windows->openInSeparateWindowWithProject(project));
    ASSERT_TRUE(card && card->actionButton());
    QMenu *menu = card->actionButton()->menu();
    auto item = [&](const QString &title) -> QAction * {
        for (QAction *action : menu->actions())
            if (action->text() == title)
                return action;
        return nullptr;
    };
    QAction *edit = item(QStringLiteral("Edit Project"));
    QAction *save = item(QStringLiteral("Save Project"));
    QAction *print = item(QStringLiteral("Print..."));
    QAction *category = item(QStringLiteral("Category"));
    ASSERT_TRUE(edit && save && print && category);
    EXPECT_TRUE(menu->actions().first()->text().isEmpty()) << "the pull-down's title item comes first";

    struct State {
        const char *name;
        bool edit, save, print, category;
    };
    auto check = [&](const State &s) {
        card->validateActions();
        EXPECT_EQ(edit->isEnabled(), s.edit) << s.name;
        EXPECT_EQ(save->isEnabled(), s.save) << s.name;
        EXPECT_EQ(print->isEnabled(), s.print) << s.name;
        EXPECT_EQ(category->isEnabled(), s.category) << s.name;
    };
    check({"view mode", true, false, true, true});
    card->editButton()->setEnabled(false);
    check({"quick-edited in the details pane", false, false, true, true});
    card->editButton()->setEnabled(true);

    card->validateActions(); // as when the menu opens
    edit->trigger();
    ASSERT_TRUE(card->isEditing());
    check({"editing, unchanged", false, false, true, true});
    WABProjectEditionValues values = card->editor()->values();
    values.summary = QStringLiteral("Big shed");
    card->editor()->setValues(values);
    check({"editing, changed", false, true, true, true});
    save->trigger();
    EXPECT_FALSE(card->isEditing());
    EXPECT_EQ(project->summary(), QStringLiteral("Big shed"));

    auto *old = qobject_cast<WABProjectKeyNoteController *>(windows->openInSeparateWindowWithProject(archived));
    ASSERT_TRUE(old);
    card = old;
    menu = old->actionButton()->menu();
    edit = item(QStringLiteral("Edit Project"));
    save = item(QStringLiteral("Save Project"));
    print = item(QStringLiteral("Print..."));
    category = item(QStringLiteral("Category"));
    check({"archived", false, false, true, false});

    QWidget *window = old->projectWindow();
    window->resize(420, 480);
    saveGalleryImage(QStringLiteral("project-card-actions"), window->grab().toImage());
}

// The card's window: its icon and the bottom bar's caption; the Edit
// button is off for an archived or trashed project and while the details
// pane quick-edits it; a new project's card whose edit ends without a
// change closes and makes nothing.
TEST_F(ProjectsModuleCardTest, TheCardsWindowItsEditButtonAndAnUnchangedNewCard)
{
    openModel();
    WABProject *active = newProject(QStringLiteral("Barn"));
    WABProject *archived = newProject(QStringLiteral("Old barn"));
    archived->setBoxIndex(1);
    WABProject *trashed = newProject(QStringLiteral("Shack"));
    trashed->setBoxIndex(-1);
    ASSERT_TRUE(model->saveDataSource());
    makeWindows();

    struct Case
    {
        WABProject *project;
        bool editable;
    } const cases[] = {{active, true}, {archived, false}, {trashed, false}};
    for (const Case &c : cases) {
        auto *card = qobject_cast<WABProjectKeyNoteController *>(windows->openInSeparateWindowWithProject(c.project));
        ASSERT_TRUE(card);
        QWidget *window = card->projectWindow();
        EXPECT_EQ(card->editButton()->isEnabled(), c.editable) << c.project->summary().toStdString();
        EXPECT_EQ(window->windowIcon().pixmap(32).toImage(),
                  WABProjectArtwork::pixmap(QStringLiteral("localProjectAll"), 32).toImage());
        QStringList captions;
        for (const WTKMetalTextField *label : window->findChildren<WTKMetalTextField *>())
            captions << label->text();
        EXPECT_TRUE(captions.contains(QStringLiteral("Local Project"))) << captions.join(u'|').toStdString();
    }

    // A project without a title is named by the title's placeholder.
    WABProject *untitled = newProject(QString());
    ASSERT_TRUE(model->saveDataSource());
    auto *blank = qobject_cast<WABProjectKeyNoteController *>(windows->openInSeparateWindowWithProject(untitled));
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->projectWindow()->windowTitle(), QStringLiteral("Project Title"));
    blank->performClose();
    QCoreApplication::processEvents();

    // Quick-edited in the pane: off until the quick edit ends; the box still decides.
    WABProjectKeyNoteController *card = windows->windowControllerForProject(active);
    card->editButtonSetEnabled(false);
    EXPECT_FALSE(card->editButton()->isEnabled());
    card->editButtonSetEnabled(true);
    EXPECT_TRUE(card->editButton()->isEnabled());
    active->setBoxIndex(1);
    card->refresh();
    EXPECT_FALSE(card->editButton()->isEnabled());
    card->editButton()->click();
    EXPECT_FALSE(card->isEditing());

    const int before = int(model->projectManager()->findAllProjects()->size());
    WABProjectKeyNoteController *fresh = windows->editInSeparateWindowWithProject(nullptr);
    ASSERT_TRUE(fresh->isEditing());
    fresh->editButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(int(model->projectManager()->findAllProjects()->size()), before);
    EXPECT_EQ(windows->cards().size(), 3) << "the new project's card closed";
}

// Typing a title renames the editing card's window and keeps its edited
// mark in the title, where the user sees it.
TEST_F(ProjectsModuleCardTest, TypingATitleRenamesTheWindowAndKeepsItsEditedMark)
{
    openModel();
    WABProject *project = newProject(QStringLiteral("Barn"));
    ASSERT_TRUE(model->saveDataSource());
    makeWindows();
    WABProjectKeyNoteController *card = windows->editInSeparateWindowWithProject(project);
    ASSERT_TRUE(card && card->isEditing());
    QWidget *window = card->projectWindow();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Edition: Barn[*]"));
    EXPECT_FALSE(window->isWindowModified());

    auto *title = window->findChild<QLineEdit *>(QStringLiteral("summary"));
    ASSERT_TRUE(title);
    QTest::keyClicks(title, QStringLiteral(" 2"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Edition: Barn 2[*]"));
    EXPECT_TRUE(window->isWindowModified());

    // Typed back as it was: nothing is left to save and the mark goes.
    QTest::keyClick(title, Qt::Key_Backspace);
    QTest::keyClick(title, Qt::Key_Backspace);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Edition: Barn[*]"));
    EXPECT_FALSE(window->isWindowModified());
}

// While the card edits, its category menu speaks to the editor: the choice
// is part of the edit and reaches the store with it. The card's window is
// 400 by 400 at least.
TEST_F(ProjectsModuleCardTest, WhileEditingTheCategoryMenuGoesToTheEditor)
{
    openModel();
    WABProject *project = newProject(QStringLiteral("Dock"));
    project->setPrimaryCategoryId(QStringLiteral("c-work"));
    ASSERT_TRUE(model->saveDataSource());
    makeWindows();
    auto *card = qobject_cast<WABProjectKeyNoteController *>(windows->openInSeparateWindowWithProject(project));
    ASSERT_TRUE(card);
    QWidget *window = card->projectWindow();
    window->resize(100, 100);
    EXPECT_GE(window->width(), 400);
    EXPECT_GE(window->height(), 400);

    ASSERT_TRUE(card->editProject());
    card->validateActions();
    QMenu *categories = nullptr;
    for (QAction *item : card->actionButton()->menu()->actions())
        if (item->menu() && item->text() == QStringLiteral("Category"))
            categories = item->menu();
    ASSERT_TRUE(categories);
    ASSERT_FALSE(categories->actions().isEmpty());
    QAction *none = categories->actions().first();
    EXPECT_EQ(none->text(), QStringLiteral("No Category"));
    ASSERT_TRUE(none->isEnabled());
    none->trigger();
    EXPECT_NE(card->editor()->values().primaryCategoryId, QStringLiteral("c-work"));
    EXPECT_EQ(project->primaryCategoryId(), QStringLiteral("c-work")) << "nothing is stored before the edit ends";
    card->validateActions();
    EXPECT_TRUE(categories->actions().first()->isChecked()) << "the edited project's category is ticked";

    ASSERT_TRUE(card->leaveEditMode());
    EXPECT_FALSE(card->isEditing());
    EXPECT_NE(project->primaryCategoryId(), QStringLiteral("c-work"));
    EXPECT_FALSE(context()->hasChanges()) << "saved with the edit";
}
