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
#include "WABProjectDetailsView.h"
#include "WTKDetailsPopUpButton.h"

#include "platform/objectstore/FetchRequest.h"
#include "platform/testmain/GalleryHelper.h"

#include <QApplication>
#include <QLineEdit>
#include <QMetaProperty>
#include <QSlider>

using namespace platform;

class ProjectsModuleCardTest : public ProjectsModuleFixture
{
protected:
    void TearDown() override
    {
        windows.reset();
        ProjectsModuleFixture::TearDown();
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
    EXPECT_EQ(windows->openInSeparateWindowWithProject(first), card);
    windows->editInSeparateWindowWithProjectId(first->uniqueId());
    EXPECT_EQ(windows->cards().size(), 2);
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
    nextAnswer = 1; // Cancel at the save prompt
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
    for (const auto &row : cardView->rows())
        labels << row.first;
    EXPECT_TRUE(labels.contains(QStringLiteral("Location")));

    ASSERT_TRUE(card->editProject());
    const QImage edit = window->grab().toImage();
    saveGalleryImage(QStringLiteral("project-card-edit"), edit);
    auto *title = window->findChild<QLineEdit *>(QStringLiteral("summary"));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("House"));
    EXPECT_NE(view, edit);
}

TEST_F(ProjectsModuleCardTest, QuickEditWritesBackTheValuesAndKeepsResourcesAndSteps)
{
    openModel();
    WABProject *project = richProject();
    const QStringList steps = stepIds(project);
    WABProjectLocalDetailsViewController details(model.get());
    details.selectionDidChange({project});
    // The priority moved outside quick edit is saved at once.
    auto *priority = qobject_cast<QSlider *>(details.projectDetailsView()->viewForKey(QStringLiteral("priority")));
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
