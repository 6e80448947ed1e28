// The project editor's Steps & Resources and Custom Fields tabs: the process
// menu and the steps pop-up, processes made from templates, the chosen
// step's due date and status, resources and roles changed on the private copy
// only, and the custom-field rows and labels.

#include "ProjectsModuleFixture.h"
#include "DefaultZoneScope.h"

#include "WABProjectCategoryChoice.h"
#include "WABProjectCustomFieldRows.h"
#include "WABProjectEditionController.h"
#include "WABProjectProcessSheet.h"
#include "WABProjectSLOutlineView.h"
#include "WABProjectStepResourceOutlineView.h"
#include "WABProjectStepResources.h"

#include "WABProjectCustomField.h"
#include "WABProjectPersonRole.h"
#include "WABProjectResource.h"
#include "WCKEditableCopyPerson.h"
#include "WABTitleController.h"
#include "WABTaskTitles.h"

#include "platform/foundation/ClassRegistry.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/FilePreviewPanel.h"
#include "platform/ui/PasteboardTypes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include "WTKCalendarComboBox.h"
#include "WTKIdentityImageView.h"
#include "WTKCalendarController.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QDesktopServices>
#include <QPushButton>
#include <QScopeGuard>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QTest>

#include "WTKCalendarComboBox.h"
#include "WTKCalendarController.h"
#include "WTKStarView.h"
#include "WTKCompletionTextField.h"
#include "WTKActionTextFieldCell.h"
#include "platform/testmain/UrlCatcher.h"
#include <QUrl>
#include <QLabel>
#include <QDropEvent>
#include <QToolButton>
#include <QPlainTextEdit>
#include <QMenu>
#include <QCompleter>
#include <QMimeData>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include "WTKTRNavigationBar.h"
#include "WCMKRecordView.h"
#include <QTableWidget>
#include <QTimer>
#include <QDialog>

namespace {

class ProjectsModuleEditorTabs : public ProjectsModuleFixture
{
protected:
    void SetUp() override
    {
        ProjectsModuleFixture::SetUp();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(
            QStringLiteral("WABProjectAutomaticallyCompleteProjectWhenLastStepIsCompleted"));
        openModel();
        project = newProject(QStringLiteral("House"));
        // A real process (a new project's own is the default one).
        project->process()->setIsDefaultProcess(false);
        project->process()->setName(QStringLiteral("Build"));
        first = addStep(project, QStringLiteral("Walls"));
        first->setPercent(30);
        second = addStep(project, QStringLiteral("Roof"));
        second->setPercent(40);
        third = addStep(project, QString());
        third->setPercent(30);
        processTemplate = context()->insertNewObject<WABProjectProcess>(QStringLiteral("Process"));
        context()->assignObjectToPersistentStore(processTemplate, model->projectManager()->primaryStore());
        processTemplate->setName(QStringLiteral("Sale"));
        processTemplate->setDomain(QStringLiteral("Shop"));
        auto *offer = context()->insertNewObject<WABProjectStep>(QStringLiteral("Step"));
        context()->assignObjectToPersistentStore(offer, model->projectManager()->primaryStore());
        offer->setSummary(QStringLiteral("Offer"));
        offer->setPercent(100);
        processTemplate->addStepsObject(offer);
        ASSERT_TRUE(model->saveDataSource());
    }
    void TearDown() override
    {
        editor.reset();
        ProjectsModuleFixture::TearDown();
    }

    WABProjectEditionController &openEditor()
    {
        editor = std::make_unique<WABProjectEditionController>(model->projectManager());
        editor->setProjectModel(model.get());
        editor->loadFromProject(project);
        return *editor;
    }
    QStringList stepTitles() const
    {
        QStringList titles;
        for (const WABProjectEditionController::StepItem &item : editor->stepItems())
            titles << item.title;
        return titles;
    }
    WABProjectStep *privateStep(const QString &summary) const
    {
        for (const WABProjectEditionController::StepItem &item : editor->stepItems())
            if (item.step && item.step->summary() == summary)
                return item.step;
        return nullptr;
    }
    int count(const QString &entity) const
    {
        return context()->countForFetchRequest(platform::FetchRequest(entity));
    }
    WABProjectPersonRole *storeRole(const QString &name) const
    {
        platform::FetchRequest request(QStringLiteral("ContactRole"),
                                       platform::Predicate::predicateWithFormat(QStringLiteral("summary == %@"), {name}));
        return qobject_cast<WABProjectPersonRole *>(context()->executeFetchRequest(request).value(0));
    }

    WABProject *project = nullptr;
    WABProjectStep *first = nullptr;
    WABProjectStep *second = nullptr;
    WABProjectStep *third = nullptr;
    WABProjectProcess *processTemplate = nullptr;
    std::unique_ptr<WABProjectEditionController> editor;
};

using ProcessEntry = WABProjectEditionController::ProcessMenuEntry;

QList<ProcessEntry::Kind> kindsOf(const QList<ProcessEntry> &entries)
{
    QList<ProcessEntry::Kind> kinds;
    for (const ProcessEntry &entry : entries)
        kinds << entry.kind;
    return kinds;
}

} // namespace

// The title field completes the titles the program offers, and a saved
// title is offered from then on.
TEST_F(ProjectsModuleEditorTabs, TheTitleCompletesOfferedTitlesAndASavedTitleIsOfferedAfter)
{
    QTemporaryDir folder;
    WABTitleController titles(folder.path());
    titles.titles().cleanCache();
    titles.addTitleToCombo(QStringLiteral("Harbour survey"));
    platform::ClassRegistry::registerClass(QStringLiteral("WABTitleController"), [&titles] { return &titles; });
    const auto unregister
        = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABTitleController")); });

    WABProjectEditionController &e = openEditor();
    // Beside it, the web address shows a sample while empty; its visit button,
    // inside the field's left end, tells what it does and opens what was typed.
    auto *url = e.projectEditionView()->findChild<WTKCompletionTextField *>(QStringLiteral("projectURLTextField"));
    ASSERT_NE(url, nullptr);
    EXPECT_FALSE(url->exampleString().isEmpty());
    EXPECT_EQ(url->cell()->toolTip(), QStringLiteral("Visit the web page"));
    UrlCatcher pages;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &pages, "open");
    const auto restoreHandler = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); });
    url->setFocus();
    QTest::keyClicks(url, QStringLiteral("www.example.org"));
    QTest::mouseClick(url, Qt::LeftButton, {}, QPoint(int(4 + url->cell()->LEFT_BUTTON_WIDTH() / 2), url->height() / 2));
    EXPECT_EQ(pages.opened, QList<QUrl>{QUrl(QStringLiteral("http://www.example.org"))});
    url->resize(260, url->sizeHint().height());
    saveGalleryImage(QStringLiteral("project-editor-web-address"), galleryGrab(*url));
    auto *field = e.projectEditionView()->findChild<QLineEdit *>(QStringLiteral("summary"));
    ASSERT_TRUE(field && field->completer());
    e.projectEditionView()->show();
    e.projectEditionView()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(e.projectEditionView()));
    field->clear();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("harb"));
    EXPECT_EQ(field->text(), QStringLiteral("harbour survey")) << "the rest of the title is proposed";
    field->setText(QStringLiteral("Garden shed"));
    e.saveToProject(project, model->projectManager());
    EXPECT_EQ(project->summary(), QStringLiteral("Garden shed"));
    EXPECT_GE(titles.indexOfItemWithStringValue(QStringLiteral("Garden shed")), 0);
    const QStringList offered = qobject_cast<QStringListModel *>(field->completer()->model())->stringList();
    EXPECT_TRUE(offered.contains(QStringLiteral("Garden shed"))) << offered.join(QLatin1Char('|')).toStdString();
}

// The editor stands on light grey below a band behind its title and tabs
// that fades from grey at its bottom to white at its top.
TEST_F(ProjectsModuleEditorTabs, TheEditorDrawsItsBandBehindTheTitleAndTheTabs)
{
    WABProjectEditionController &e = openEditor();
    QWidget *view = e.projectEditionView();
    view->resize(620, 480);
    view->show();
    QCoreApplication::processEvents();
    const QImage image = view->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const auto at = [&](int x, int y) { return image.pixelColor(QPoint(x, y) * ratio); };
    EXPECT_GE(at(view->width() - 3, 0).lightness(), 252) << "the band's top is white";
    EXPECT_EQ(at(view->width() - 3, view->height() - 2), QColor(242, 242, 242)) << "below the band";
    // Down the right edge the band darkens to a grey line, then the light grey.
    int line = -1;
    for (int y = 1; y < view->height() && line < 0; ++y)
        if (at(view->width() - 3, y) == QColor(128, 128, 128)) // the platform's grey, white at one half
            line = y;
    ASSERT_GT(line, 20);
    EXPECT_LT(at(view->width() - 3, line - 1).lightness(), at(view->width() - 3, 2).lightness());
    EXPECT_EQ(at(view->width() - 3, line + 1), QColor(242, 242, 242));
}

// The tabs are switched by the toolkit's Leopard button strip, one button
// per tab, in place of the tab widget's own bar; the strip lights the tab
// shown however it was chosen, and the background takes the tab's draw mode.
TEST_F(ProjectsModuleEditorTabs, ALeopardButtonStripSwitchesTheTabs)
{
    WABProjectEditionController &e = openEditor();
    QWidget *view = e.projectEditionView();
    view->resize(620, 480);
    view->show();
    QCoreApplication::processEvents();
    auto *strip = view->findChild<WTKTRNavigationBar *>();
    auto *tabs = view->findChild<QTabWidget *>();
    auto *background = dynamic_cast<WCMKRecordView *>(view);
    ASSERT_TRUE(strip && tabs && background);
    EXPECT_EQ(strip->mode(), 6);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    QStringList labels;
    for (int i = 0; i < strip->numberOfButtons(); ++i)
        labels << strip->labelForSegment(i);
    EXPECT_EQ(labels, (QStringList{QStringLiteral("General"), QStringLiteral("Comments"),
                                   QStringLiteral("Steps & Resources"), QStringLiteral("Custom Fields")}));
    EXPECT_EQ(strip->highligthedButtonIndex(), 0);
    EXPECT_EQ(tabs->currentWidget()->objectName(), QStringLiteral("main"));

    const struct {
        int button;
        const char *identifier;
    } clicks[] = {{2, "steps"}, {3, "customfields"}, {1, "note"}, {0, "main"}};
    for (const auto &c : clicks) {
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->buttonRects().at(c.button).center());
        EXPECT_EQ(tabs->currentWidget()->objectName(), QString::fromLatin1(c.identifier)) << c.button;
        EXPECT_EQ(background->drawMode(), c.button) << c.button;
        EXPECT_EQ(strip->highligthedButtonIndex(), c.button);
    }
    tabs->setCurrentIndex(3);
    EXPECT_EQ(strip->highligthedButtonIndex(), 3);
}

// The tabs are known by their identifiers; the comments and the custom
// fields draw a light grey line 261 points above the bottom edge, the general
// tab and the steps do not.
TEST_F(ProjectsModuleEditorTabs, TheCommentsAndCustomFieldsDrawALineAboveTheBottom)
{
    WABProjectEditionController &e = openEditor();
    QWidget *view = e.projectEditionView();
    view->resize(620, 480);
    view->show();
    auto *tabs = view->findChild<QTabWidget *>();
    ASSERT_NE(tabs, nullptr);
    const struct {
        const char *identifier;
        bool lined;
    } cases[] = {{"note", true}, {"main", false}, {"customfields", true}, {"steps", false}};
    for (const auto &c : cases) {
        QWidget *page = view->findChild<QWidget *>(QString::fromLatin1(c.identifier));
        ASSERT_NE(page, nullptr) << c.identifier;
        tabs->setCurrentWidget(page);
        QCoreApplication::processEvents();
        // Drawn behind the pages: the view alone, its children left out.
        QImage image(view->size(), QImage::Format_ARGB32);
        view->render(&image, {}, {}, QWidget::DrawWindowBackground);
        const QColor line = image.pixelColor(2, view->height() - 262);
        const QColor below = image.pixelColor(2, view->height() - 261);
        EXPECT_EQ(below, QColor(242, 242, 242)) << c.identifier;
        if (c.lined)
            EXPECT_EQ(line.red(), 170) << c.identifier;
        else
            EXPECT_EQ(line, QColor(242, 242, 242)) << c.identifier;
    }
}

// The comments take a time stamp of the moment their menu opens, at the
// insertion point and followed by a space; the editor is then changed.
TEST_F(ProjectsModuleEditorTabs, TheCommentsTakeATimeStampFromTheirMenu)
{
    WABProjectEditionController &e = openEditor();
    QWidget *view = e.projectEditionView();
    auto *button = view->findChild<QToolButton *>(QStringLiteral("stampPopUpButton"));
    ASSERT_TRUE(button && button->menu());
    auto *note = view->findChild<QPlainTextEdit *>();
    ASSERT_TRUE(note);
    note->setPlainText(QStringLiteral("Visited:"));
    note->moveCursor(QTextCursor::End);
    Q_EMIT button->menu()->aboutToShow();
    QStringList shape;
    for (QAction *item : button->menu()->actions())
        shape << (item->isSeparator() ? QStringLiteral("-") : QStringLiteral("d"));
    EXPECT_EQ(shape.join(QString()), QStringLiteral("dd-ddd"));
    QAction *longDate = button->menu()->actions().at(1);
    longDate->trigger();
    EXPECT_EQ(note->toPlainText(), QStringLiteral("Visited:") + longDate->text() + QLatin1Char(' '));
    e.saveToProject(project, model->projectManager());
    EXPECT_EQ(project->note(), note->toPlainText());
}

// A completed project shows its completion date in a box of its own, which
// takes another day; other statuses hide the box and save no date.
TEST_F(ProjectsModuleEditorTabs, TheCompletionDateShowsWhileCompletedAndTakesAnotherDay)
{
    project->setStatus(WABProjectCompleted);
    project->setCompletedDate(QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    ASSERT_TRUE(model->saveDataSource());
    WABProjectEditionController &e = openEditor();
    QWidget *view = e.projectEditionView();
    view->show();
    auto *box = view->findChild<WTKCalendarComboBox *>(QStringLiteral("projectCompleteCalendarComboBox"));
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->calendarDate().date(), QDate(2026, 3, 2));
    box->setCalendarDate(QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    e.saveToProject(project, model->projectManager());
    EXPECT_EQ(project->completedDate(), QDateTime(QDate(2026, 3, 5), QTime(9, 30)));

    auto *status = view->findChild<QComboBox *>();
    ASSERT_TRUE(status);
    for (QComboBox *combo : view->findChildren<QComboBox *>())
        if (combo->findData(WABProjectInProgress) >= 0 && combo->findData(WABProjectCompleted) >= 0)
            status = combo;
    status->setCurrentIndex(status->findData(WABProjectInProgress));
    EXPECT_FALSE(box->isVisible());
    e.saveToProject(project, model->projectManager());
    EXPECT_FALSE(project->completedDate().isValid());
}

// The general tab's date boxes are the toolkit's calendar fields, in weeks
// that begin on the user's day; a duration typed puts the due date that many
// days after the start, and a due date picked shows its duration.
TEST_F(ProjectsModuleEditorTabs, TheDateBoxesFollowTheUsersWeekAndTheDuration)
{
    project->setDtstart(QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    project->setDtend(QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    ASSERT_TRUE(model->saveDataSource());
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(1, QStringLiteral("3_FirstDay"));
    const auto restore = qScopeGuard([&defaults] { defaults.removeObjectForKey(QStringLiteral("3_FirstDay")); });
    WABProjectEditionController &e = openEditor();
    QWidget *view = e.projectEditionView();
    WTKCalendarComboBox *boxes[3] = {};
    const char *names[] = {"projectStartCalendarComboBox", "projectEndCalendarComboBox", "projectCompleteCalendarComboBox"};
    for (int i = 0; i < 3; ++i) {
        boxes[i] = view->findChild<WTKCalendarComboBox *>(QString::fromLatin1(names[i]));
        ASSERT_TRUE(boxes[i]) << names[i];
        EXPECT_EQ(boxes[i]->calendarController()->weekStartsOn(), 1) << names[i];
    }
    EXPECT_EQ(boxes[0]->calendarDate().date(), QDate(2026, 3, 1));

    auto *duration = view->findChild<QSpinBox *>(QStringLiteral("projectDurationTextField"));
    ASSERT_TRUE(duration);
    duration->setValue(5);
    EXPECT_EQ(boxes[1]->calendarDate().date(), QDate(2026, 3, 6));
    boxes[1]->setCalendarDate(QDateTime(QDate(2026, 3, 8), QTime(0, 0)));
    EXPECT_EQ(duration->value(), 7);
    e.saveToProject(project, model->projectManager());
    EXPECT_EQ(project->dtend().date(), QDate(2026, 3, 8));
}

// Switching a date on puts the typing into its box; switching it off moves
// nothing.
TEST_F(ProjectsModuleEditorTabs, ADateSwitchedOnTakesTheFocus)
{
    WABProjectEditionController &e = openEditor();
    QWidget *view = e.projectEditionView();
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    const struct
    {
        const char *button;
        const char *box;
    } cases[] = {{"projectStartButton", "projectStartCalendarComboBox"},
                 {"projectEndButton", "projectEndCalendarComboBox"}};
    for (const auto &c : cases) {
        auto *button = view->findChild<QCheckBox *>(QString::fromLatin1(c.button));
        auto *box = view->findChild<WTKCalendarComboBox *>(QString::fromLatin1(c.box));
        ASSERT_TRUE(button && box) << c.button;
        if (button->isChecked())
            QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_FALSE(button->isChecked());
        button->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(button->isChecked()) << c.button;
        QWidget *focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == box || box->isAncestorOf(focus))) << c.button;
        button->setFocus();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), button) << c.button << ": switched off";
    }
}

// The duration counts the days of the user's zone, not of universal time:
// far from Greenwich a start just after midnight and a due date late in the
// evening fall on other universal days. A duration typed keeps the start's
// time of day across a change of summer time.
TEST_F(ProjectsModuleEditorTabs, TheDurationCountsTheDaysOfTheUsersZone)
{
    const QTimeZone auckland("Pacific/Auckland");
    ASSERT_TRUE(auckland.isValid());
    DefaultZoneScope zone(auckland);
    struct Case
    {
        QDateTime start;
        QDateTime due;
        int days;
    };
    const Case cases[] = {
        // 28 Feb 11:30 to 3 Mar 10:00 in universal time.
        {QDateTime(QDate(2026, 3, 1), QTime(0, 30), auckland), QDateTime(QDate(2026, 3, 3), QTime(23, 0), auckland), 2},
        // 1 Mar 10:00 to 3 Mar 11:00 in universal time.
        {QDateTime(QDate(2026, 3, 1), QTime(23, 0), auckland), QDateTime(QDate(2026, 3, 4), QTime(0, 0), auckland), 3},
    };
    for (const Case &c : cases) {
        project->setDtstart(c.start);
        project->setDtend(c.due);
        ASSERT_TRUE(model->saveDataSource());
        WABProjectEditionController editor(model->projectManager());
        editor.loadFromProject(project);
        QWidget *view = editor.projectEditionView();
        EXPECT_EQ(editor.duration(), c.days) << c.start.toString(Qt::ISODate).toStdString();
        auto *start = view->findChild<WTKCalendarComboBox *>(QStringLiteral("projectStartCalendarComboBox"));
        auto *due = view->findChild<WTKCalendarComboBox *>(QStringLiteral("projectEndCalendarComboBox"));
        ASSERT_TRUE(start && due);
        EXPECT_EQ(start->calendarDate().date(), c.start.date());
        EXPECT_EQ(due->calendarDate().date(), c.due.date());
    }

    // Summer time ends on 5 April 2026 in Auckland.
    project->setDtstart(QDateTime(QDate(2026, 4, 1), QTime(9, 0), auckland));
    project->setDtend(QDateTime());
    ASSERT_TRUE(model->saveDataSource());
    WABProjectEditionController editor(model->projectManager());
    editor.loadFromProject(project);
    QWidget *view = editor.projectEditionView();
    auto *duration = view->findChild<QSpinBox *>(QStringLiteral("projectDurationTextField"));
    ASSERT_TRUE(duration);
    duration->setValue(7);
    const QDateTime dueAt = editor.values().dtend.toTimeZone(auckland);
    EXPECT_EQ(dueAt.date(), QDate(2026, 4, 8));
    EXPECT_EQ(dueAt.time(), QTime(9, 0));
    EXPECT_EQ(view->findChild<WTKCalendarComboBox *>(QStringLiteral("projectEndCalendarComboBox"))->calendarDate().date(),
              QDate(2026, 4, 8));
    EXPECT_EQ(duration->value(), 7);
}

// The empty picture well shows its example and asks for a picture to be
// dragged there; a picture dropped on it, as image data or as an image file,
// goes through the crop panel, and the crop is the one the project keeps;
// a cancelled crop, or anything but a picture, changes nothing; the remove
// button takes it away again.
TEST_F(ProjectsModuleEditorTabs, APictureDroppedOnThePictureWellIsCroppedIntoTheProject)
{
    int crops = 0;
    int answer = 1;
    WTKPictureTaker::setResponder([&](const QImage &input, QWidget *) {
        ++crops;
        return WTKPictureTaker::Result{answer, WTKPictureTaker::centredSquare(input)};
    });
    const auto restore = qScopeGuard([] { WTKPictureTaker::setResponder({}); });
    WABProjectEditionController &e = openEditor();
    auto *well = e.projectEditionView()->findChild<WTKIdentityImageView *>(QStringLiteral("projectImageView"));
    ASSERT_TRUE(well);
    QTemporaryDir folder;
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString file = folder.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(file));
    QMimeData text;
    text.setText(QStringLiteral("not a picture"));
    EXPECT_FALSE(well->concludeDrop(&text));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(file)});

    answer = 0; // the crop panel cancelled
    EXPECT_TRUE(well->concludeDrop(&files));
    EXPECT_TRUE(well->image().isNull());
    EXPECT_TRUE(e.imageViewState()) << "the well takes a picture again";

    answer = 1;
    EXPECT_TRUE(well->concludeDrop(&files));
    EXPECT_EQ(crops, 2);
    EXPECT_EQ(well->image().size(), QSize(30, 30));
    e.saveToProject(project, model->projectManager());
    EXPECT_EQ(project->image().size(), QSize(30, 30));

    e.removePhotoActivated();
    EXPECT_TRUE(well->image().isNull());
    e.saveToProject(project, model->projectManager());
    EXPECT_TRUE(project->image().isNull());
}

TEST_F(ProjectsModuleEditorTabs, TheProcessMenuAndTheStepsPopUpFollowTheChosenProcess)
{
    WABProjectEditionController &e = openEditor();
    QList<ProcessEntry> menu = e.processMenu();
    EXPECT_EQ(kindsOf(menu),
              (QList<ProcessEntry::Kind>{ProcessEntry::NoProcess, ProcessEntry::Separator, ProcessEntry::Current, ProcessEntry::Separator,
                                  ProcessEntry::EditCurrent, ProcessEntry::CreateNew, ProcessEntry::CreateWithoutTemplate,
                                  ProcessEntry::Separator, ProcessEntry::Template, ProcessEntry::Separator, ProcessEntry::EditTemplates}));
    EXPECT_EQ(menu.at(2).title, QStringLiteral("Build"));
    EXPECT_EQ(menu.at(2).process, e.editedProcess());
    EXPECT_TRUE(menu.at(4).enabled);
    EXPECT_EQ(menu.at(8).title, QStringLiteral("Sale (Shop)"));
    EXPECT_EQ(menu.at(8).process, processTemplate) << "templates are the store's";
    EXPECT_TRUE(e.stepsPopUpEnabled());
    EXPECT_EQ(stepTitles(), (QStringList{QStringLiteral("Entire Process"), QStringLiteral("Step #1: Walls (30%)"),
                                         QStringLiteral("Step #2: Roof (40%)"),
                                         QStringLiteral("Step #3: No Step Name (30%)")}));

    // "No Defined Process": only the whole process, the real one put aside
    // and still offered.
    WABProjectProcess *build = e.editedProcess();
    e.chooseProcess(menu.at(0).process);
    EXPECT_TRUE(e.editedProcess()->isDefaultProcess());
    EXPECT_EQ(e.backupProcess(), build);
    EXPECT_FALSE(e.stepsPopUpEnabled());
    EXPECT_EQ(stepTitles(), QStringList{QStringLiteral("Entire Process")});
    EXPECT_TRUE(e.hasChanges());
    menu = e.processMenu();
    ASSERT_EQ(menu.at(2).kind, ProcessEntry::Current);
    EXPECT_EQ(menu.at(2).process, build);
    EXPECT_FALSE(menu.at(4).enabled) << "no process to edit";

    // Back to the process put aside: saving keeps its steps and their identities.
    const QStringList ids{first->uniqueId(), second->uniqueId(), third->uniqueId()};
    e.chooseProcess(build);
    e.saveToProject(project, model->projectManager());
    ASSERT_TRUE(model->saveDataSource());
    QStringList saved;
    for (WABProjectStep *step : project->process()->orderedSteps())
        saved << step->uniqueId();
    EXPECT_EQ(saved, ids);
    EXPECT_EQ(project->process()->name(), QStringLiteral("Build"));
}

TEST_F(ProjectsModuleEditorTabs, AProcessFromATemplateReplacesTheProjectsOnlyWhenTheSheetIsConfirmed)
{
    WABProjectEditionController &e = openEditor();
    WABProjectProcess *build = e.editedProcess();
    QStringList sheetTitles;
    e.setProcessSheetRunner([&sheetTitles](WABProjectProcessSheet &sheet) {
        sheetTitles << sheet.windowTitle();
        return false;
    });
    EXPECT_FALSE(e.createProcess(processTemplate));
    EXPECT_EQ(e.editedProcess(), build);
    EXPECT_FALSE(e.hasChanges()) << "a cancelled sheet changes nothing";
    EXPECT_EQ(stepTitles().size(), 4);

    e.setProcessSheetRunner([](WABProjectProcessSheet &) { return true; });
    ASSERT_TRUE(e.createProcess(processTemplate));
    WABProjectProcess *made = e.editedProcess();
    ASSERT_NE(made, build);
    EXPECT_EQ(made->uniqueId(), processTemplate->uniqueId()) << "the copy keeps the template's identity";
    EXPECT_EQ(e.backupProcess(), build);
    EXPECT_EQ(stepTitles(), (QStringList{QStringLiteral("Entire Process"), QStringLiteral("Step #1: Offer (100%)")}));

    const int processes = count(QStringLiteral("Process"));
    e.saveToProject(project, model->projectManager());
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(project->process()->name(), QStringLiteral("Sale"));
    ASSERT_EQ(project->process()->orderedSteps().size(), 1);
    EXPECT_EQ(count(QStringLiteral("Process")), processes) << "one process replaced the other";
    EXPECT_EQ(processTemplate->project(), nullptr);
    EXPECT_EQ(processTemplate->stepSet().size(), 1) << "the template is left as it was";
}

TEST_F(ProjectsModuleEditorTabs, StepDueDateAndStatusAndCompletingTheLastStep)
{
    WABProjectEditionController &e = openEditor();
    WABProjectEditionValues values = e.values();
    values.automaticPercentComplete = true;
    e.setValues(values);
    EXPECT_EQ(e.values().status, int(WABProjectNotStartedYet));
    e.chooseStep(privateStep(QStringLiteral("Walls")));
    ASSERT_TRUE(e.chosenStep());
    const QDateTime due(QDate(2026, 7, 1), QTime(0, 0));
    e.setStepDueDate(due);
    EXPECT_EQ(e.chosenStep()->dtend(), due);
    EXPECT_FALSE(first->dtend().isValid()) << "the store's step waits for the save";

    e.setStepStatus(2);
    EXPECT_EQ(e.values().status, int(WABProjectInProgress)) << "a project not started goes in progress";
    EXPECT_EQ(e.values().percentComplete, 30);
    EXPECT_TRUE(e.chosenStep()->completedDate().isValid());
    EXPECT_TRUE(alerts.isEmpty());

    e.chooseStep(privateStep(QStringLiteral("Roof")));
    e.setStepStatus(3);
    EXPECT_FALSE(e.chosenStep()->completedDate().isValid());
    e.setStepStatus(2);
    EXPECT_EQ(e.values().percentComplete, 70) << "30 + 40";
    EXPECT_TRUE(alerts.isEmpty()) << "one step is still open";

    e.chooseStep(e.stepItems().at(3).step);
    nextAnswer = 0; // "Complete Project"
    e.setStepStatus(2);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("Do you want to complete the project?"));
    EXPECT_TRUE(alerts.first().informativeText.contains(QStringLiteral("\"House\"")));
    EXPECT_EQ(e.values().status, int(WABProjectCompleted));
    EXPECT_EQ(e.values().percentComplete, 100);

    // The entire process has no step controls.
    e.chooseStep(nullptr);
    EXPECT_EQ(e.resourceStep(), e.editedProcess()->entireProcessStep());

    e.saveToProject(project, model->projectManager());
    ASSERT_TRUE(model->saveDataSource());
    const QList<WABProjectStep *> saved = project->process()->orderedSteps();
    ASSERT_EQ(saved.size(), 3);
    EXPECT_EQ(saved.at(0)->dtend(), due);
    EXPECT_EQ(saved.at(0)->status(), 2);
    EXPECT_EQ(saved.at(1)->status(), 2);
    EXPECT_EQ(project->status(), int(WABProjectCompleted));
    EXPECT_EQ(qRound(project->percentComplete()), 100);
}

// The chosen step's controls: its due date in a calendar box, switched on
// with today and off again, and its status among the step statuses; the
// entire process hides them.
TEST_F(ProjectsModuleEditorTabs, TheStepControlsShowAndSetTheChosenStep)
{
    first->setDtend(QDateTime(QDate(2026, 7, 1), QTime(0, 0)));
    first->setStatus(3);
    // The user's weeks begin on Monday.
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setInteger(1, QStringLiteral("3_FirstDay"));
    const auto restore = qScopeGuard([&defaults] { defaults.removeObjectForKey(QStringLiteral("3_FirstDay")); });
    WABProjectEditionController &e = openEditor();
    QWidget *view = e.projectEditionView();
    view->show();
    view->findChild<QTabWidget *>()->setCurrentWidget(view->findChild<QWidget *>(QStringLiteral("steps")));
    auto *steps = view->findChild<QComboBox *>(QStringLiteral("resourcesStepsPopUpButton"));
    auto *dueSwitch = view->findChild<QCheckBox *>(QStringLiteral("stepDueDateSwitchButton"));
    auto *dueBox = view->findChild<WTKCalendarComboBox *>(QStringLiteral("stepDueDateCalendarComboBox"));
    auto *status = view->findChild<QComboBox *>(QStringLiteral("stepStatusPopUp"));
    ASSERT_TRUE(steps && dueSwitch && dueBox && status);
    EXPECT_EQ(dueBox->calendarController()->weekStartsOn(), 1);
    QStringList titles;
    for (int i = 0; i < status->count(); ++i)
        titles << status->itemText(i) + QLatin1Char('=') + status->itemData(i).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("None=0"), QStringLiteral("In Process=1"),
                                   QStringLiteral("Completed=2"), QStringLiteral("On Hold=3")}));
    const auto choose = [steps](const QString &summary) {
        for (int i = 0; i < steps->count(); ++i)
            if (steps->itemText(i).contains(summary)) {
                steps->setCurrentIndex(i);
                Q_EMIT steps->activated(i);
            }
    };
    EXPECT_FALSE(dueSwitch->isVisibleTo(view)) << "the entire process has no step controls";
    choose(QStringLiteral("Walls"));
    EXPECT_TRUE(dueSwitch->isVisibleTo(view));
    EXPECT_TRUE(dueSwitch->isChecked());
    EXPECT_TRUE(dueBox->isEnabled());
    EXPECT_EQ(dueBox->calendarDate().date(), QDate(2026, 7, 1));
    EXPECT_EQ(status->currentData().toInt(), 3);

    choose(QStringLiteral("Roof"));
    EXPECT_FALSE(dueSwitch->isChecked());
    EXPECT_FALSE(dueBox->isEnabled());
    dueSwitch->click();
    EXPECT_TRUE(dueBox->isEnabled());
    EXPECT_EQ(e.chosenStep()->dtend().date(), QDate::currentDate()) << "switched on with today";
    dueBox->setCalendarDate(QDateTime(QDate(2026, 9, 3), QTime(0, 0)));
    EXPECT_EQ(e.chosenStep()->dtend().date(), QDate(2026, 9, 3));
    dueSwitch->click();
    EXPECT_FALSE(e.chosenStep()->dtend().isValid());
    EXPECT_FALSE(second->dtend().isValid()) << "the store's step waits for the save";
    EXPECT_TRUE(e.hasChanges());
}

// The status pop-up of the General tab: the percentage is typed only while
// the project is under way; not started puts it at 0, completed at 100 and
// offers to complete the open steps, named in step order.
TEST_F(ProjectsModuleEditorTabs, TheStatusPopUpSetsThePercentageAndCompletesOpenSteps)
{
    WABProjectEditionController &e = openEditor();
    QWidget *view = e.projectEditionView();
    QComboBox *status = nullptr;
    for (QComboBox *box : view->findChildren<QComboBox *>())
        if (box->findText(QStringLiteral("Not Started Yet")) >= 0)
            status = box;
    ASSERT_TRUE(status);
    QSpinBox *percent = nullptr;
    for (QSpinBox *box : view->findChildren<QSpinBox *>())
        if (box->suffix() == QLatin1String(" %"))
            percent = box;
    ASSERT_TRUE(percent);
    const auto choose = [status](int code) { status->setCurrentIndex(status->findData(code)); };

    const struct
    {
        int status;
        bool editable;
    } cases[] = {{WABProjectInProgress, true}, {1, false}, {2, true}, {16, false}, {32, false}};
    for (const auto &c : cases) {
        choose(c.status);
        EXPECT_EQ(percent->isEnabled(), c.editable) << c.status;
    }
    choose(WABProjectInProgress);
    percent->setValue(40);
    EXPECT_EQ(e.values().percentComplete, 40);
    choose(WABProjectNotStartedYet);
    EXPECT_EQ(e.values().percentComplete, 0);
    EXPECT_EQ(percent->value(), 0);
    EXPECT_FALSE(percent->isEnabled());
    EXPECT_TRUE(alerts.isEmpty());

    // "Don't complete steps": the steps stay open, the project is complete.
    nextAnswer = 1;
    choose(WABProjectCompleted);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("Do you want to complete non completed steps?"));
    EXPECT_TRUE(alerts.first().informativeText.contains(QStringLiteral("(Walls, Roof, )")))
        << alerts.first().informativeText.toStdString();
    EXPECT_EQ(e.values().percentComplete, 100);
    EXPECT_TRUE(percent->isEnabled());
    EXPECT_NE(privateStep(QStringLiteral("Walls"))->status(), 2);

    // "Complete all steps": every open step is completed, and so saved.
    choose(WABProjectInProgress);
    nextAnswer = 0;
    choose(WABProjectCompleted);
    ASSERT_EQ(alerts.size(), 2);
    for (WABProjectStep *step : e.editedProcess()->orderedSteps()) {
        EXPECT_EQ(step->status(), 2) << step->summary().toStdString();
        EXPECT_TRUE(step->completedDate().isValid());
    }
    e.saveToProject(project, model->projectManager());
    ASSERT_TRUE(model->saveDataSource());
    for (WABProjectStep *step : project->process()->orderedSteps())
        EXPECT_EQ(step->status(), 2) << step->summary().toStdString();
    EXPECT_EQ(project->status(), int(WABProjectCompleted));
}

TEST_F(ProjectsModuleEditorTabs, ResourcesAndRolesChangeThePrivateCopyUntilTheProjectIsSaved)
{
    const QString file = dir.filePath(QStringLiteral("plan.txt"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("plan");
    }
    WCKPersonPtr ann = WCKEditableCopyPerson::copyOfPerson(*WCKPerson::create());
    ann->setValueForProperty(QStringLiteral("Ann"), platform::kABFirstNameProperty);
    const auto stores = [&ann] {
        WABProjectStepResources::Stores s;
        s.contact = [ann](const QString &id) { return id == ann->uniqueId() ? ann : WCKPersonPtr(); };
        s.meUniqueId = [] { return QString(); };
        s.recordContext = [](WABProjectStepResources::Group) -> platform::ManagedObjectContext * { return nullptr; };
        return s;
    };
    const int roles = count(QStringLiteral("ContactRole"));

    // Dropped and then dropped again by closing the card without saving.
    {
        WABProjectEditionController &e = openEditor();
        WABProjectStepResources *resources = e.resourcesView()->resources();
        resources->setStores(stores());
        QMimeData drop;
        drop.setUrls({QUrl::fromLocalFile(file)});
        EXPECT_EQ(resources->acceptDrop(&drop), 1);
        EXPECT_EQ(resources->listedGroups(), QList<WABProjectStepResources::Group>{WABProjectStepResources::Files});
        EXPECT_EQ(e.editedProcess()->entireProcessStep()->resourcesForKey(QStringLiteral("files")).size(), 1);
        EXPECT_TRUE(project->entireProcessStep()->resourcesForKey(QStringLiteral("files")).isEmpty());
        EXPECT_TRUE(e.hasChanges());
        editor.reset();
    }
    EXPECT_TRUE(project->entireProcessStep()->resourcesForKey(QStringLiteral("files")).isEmpty());
    EXPECT_FALSE(context()->hasChanges());

    // A contact on the second step with a role of the store, then saved.
    WABProjectEditionController &e = openEditor();
    e.chooseStep(privateStep(QStringLiteral("Roof")));
    WABProjectStepResources *resources = e.resourcesView()->resources();
    resources->setStores(stores());
    QMimeData contacts;
    contacts.setData(platform::mimeTypeForPasteboardType(QStringLiteral("ABPeopleUIDsPboardType")),
                     QJsonDocument(QJsonArray{ann->uniqueId()}).toJson(QJsonDocument::Compact));
    ASSERT_EQ(resources->acceptDrop(&contacts), 1);
    const QModelIndex contactRow = resources->index(0, 0, resources->index(0, 0));
    WABProjectPersonRole *sales = storeRole(QStringLiteral("Sales"));
    ASSERT_TRUE(sales);
    ASSERT_TRUE(resources->setRoleOfLeaf(contactRow, sales));
    auto *privateContact = qobject_cast<WABProjectPerson *>(
        e.chosenStep()->resourcesForKey(QStringLiteral("contacts")).value(0));
    ASSERT_TRUE(privateContact && privateContact->role());
    EXPECT_NE(privateContact->role(), sales) << "the private copy holds its own copy of the role";
    EXPECT_EQ(privateContact->role()->uniqueId(), sales->uniqueId());
    EXPECT_TRUE(second->resourcesForKey(QStringLiteral("contacts")).isEmpty());

    e.saveToProject(project, model->projectManager());
    ASSERT_TRUE(model->saveDataSource());
    WABProjectStep *savedRoof = project->process()->orderedSteps().value(1);
    ASSERT_TRUE(savedRoof);
    auto *savedContact = qobject_cast<WABProjectPerson *>(savedRoof->resourcesForKey(QStringLiteral("contacts")).value(0));
    ASSERT_TRUE(savedContact);
    EXPECT_EQ(savedContact->role(), sales) << "saved with the store's role";
    EXPECT_EQ(count(QStringLiteral("ContactRole")), roles);
}

TEST_F(ProjectsModuleEditorTabs, CustomFieldRowsAndLabels)
{
    auto *budget = context()->insertNewObject<WABProjectCustomField>(QStringLiteral("CustomField"));
    context()->assignObjectToPersistentStore(budget, model->projectManager()->primaryStore());
    budget->setLabel(QStringLiteral("Budget"));
    budget->setValue(QStringLiteral("b"));
    project->addCustomField(budget);
    ASSERT_TRUE(model->saveDataSource());
    WABProjectEditionController &e = openEditor();
    QTableWidget *table = e.projectEditionView()->findChild<QTableWidget *>(QStringLiteral("customFieldsTableView"));
    ASSERT_TRUE(table);

    const int row = e.addCustomField();
    QVariantMap added = e.customFieldRows().value(row).toMap();
    EXPECT_EQ(added.value(QStringLiteral("value")).toString(), QStringLiteral("A New Value"));
    EXPECT_TRUE(added.value(QStringLiteral("label")).toString().isEmpty());
    EXPECT_FALSE(added.value(QStringLiteral("uniqueId")).toString().isEmpty());
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_TRUE(e.hasChanges());

    // Same label: ordered by value, ignoring case.
    e.setCustomFieldLabel(row, QStringLiteral("budget"));
    e.setCustomFieldValue(0, QStringLiteral("C"));
    e.addCustomField();
    QStringList order;
    for (const QVariant &r : e.customFieldRows())
        order << r.toMap().value(QStringLiteral("label")).toString() + QLatin1Char('=')
                     + r.toMap().value(QStringLiteral("value")).toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("=A New Value"), QStringLiteral("Budget=b"), QStringLiteral("budget=C")}));
    EXPECT_EQ(table->rowCount(), 3);

    // A label for every project, defined with no row using it.
    e.defineCustomLabel(QStringLiteral("Architect"), true, -1);
    e.defineCustomLabel(QStringLiteral("Private"), false, -1);
    EXPECT_TRUE(e.customFieldMenuLabels().contains(QStringLiteral("Architect")));
    e.removeCustomFields({0});
    e.saveToProject(project, model->projectManager());
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(project->customFields().size(), 2);
    EXPECT_TRUE(model->allLabels().contains(QStringLiteral("Architect")));
    EXPECT_FALSE(model->allLabels().contains(QStringLiteral("Private")));

    WABProject *other2 = newProject(QStringLiteral("Shed"));
    ASSERT_TRUE(model->saveDataSource());
    WABProjectEditionController shed(model->projectManager());
    shed.loadFromProject(other2);
    EXPECT_TRUE(shed.customFieldMenuLabels().contains(QStringLiteral("Architect")));
    EXPECT_FALSE(shed.customFieldMenuLabels().contains(QStringLiteral("Private")));
}

// The custom fields table as the user works it: a double click below the
// rows adds a field being edited, Tab and Backtab edit the value of the
// next or previous row (wrapping), Return ends the edit in place, Delete
// removes the selected row, and a cancelled label sheet leaves the label.
TEST_F(ProjectsModuleEditorTabs, CustomFieldsTableKeysClicksAndLabelSheet)
{
    WABProjectEditionController &e = openEditor();
    QWidget *view = e.projectEditionView();
    auto *tabs = view->findChild<QTabWidget *>();
    ASSERT_TRUE(tabs);
    tabs->setCurrentIndex(3);
    view->resize(620, 480);
    view->show();
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view));
    auto *table = view->findChild<QTableWidget *>(QStringLiteral("customFieldsTableView"));
    ASSERT_TRUE(table);
    e.setCustomFieldValue(e.addCustomField(), QStringLiteral("one"));
    e.setCustomFieldValue(e.addCustomField(), QStringLiteral("two"));
    ASSERT_EQ(table->rowCount(), 2);
    // The row whose value has an editor open, and that editor.
    const auto editor = [table]() -> QWidget * {
        for (int row = 0; row < table->rowCount(); ++row)
            if (QWidget *open = table->indexWidget(table->model()->index(row, 1)))
                return open;
        return nullptr;
    };
    const auto editingRow = [table] {
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->indexWidget(table->model()->index(row, 1)))
                return row;
        return -1;
    };

    // Below the rows: a new field, its value being edited.
    const QRect last = table->visualRect(table->model()->index(1, 1));
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 30));
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(e.customFieldRows().value(0).toMap().value(QStringLiteral("value")).toString(), QStringLiteral("A New Value"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editingRow() == 0; })) << "the new row sorts first and is edited";
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editingRow() == -1; }));

    // One key after another from the last row's value, as the user moves.
    table->setCurrentCell(2, 1);
    table->editItem(table->item(2, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return editingRow() == 2; }));
    const struct
    {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int to;
    } moves[] = {{"Tab on the last row wraps", Qt::Key_Tab, Qt::NoModifier, 0},
                 {"Tab again", Qt::Key_Tab, Qt::NoModifier, 1},
                 {"Backtab", Qt::Key_Backtab, Qt::ShiftModifier, 0},
                 {"Backtab on the first row wraps", Qt::Key_Backtab, Qt::ShiftModifier, 2},
                 {"Tab held with Shift goes back too", Qt::Key_Tab, Qt::ShiftModifier, 1},
                 {"and Tab forward again", Qt::Key_Tab, Qt::NoModifier, 2}};
    for (const auto &m : moves) {
        SCOPED_TRACE(m.what);
        ASSERT_TRUE(editor());
        QTest::keyClick(editor(), m.key, m.modifiers);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editingRow() == m.to; }));
        EXPECT_EQ(table->currentColumn(), 1) << "the value column stays the current one";
        EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);
        EXPECT_TRUE(table->selectionModel()->isRowSelected(m.to));
    }

    // Return: the edit ends where it is, the row still selected.
    QTest::keyClick(editor(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return editingRow() == -1; }));
    EXPECT_EQ(table->currentRow(), 2);
    EXPECT_TRUE(table->selectionModel()->isRowSelected(2));
    EXPECT_EQ(QApplication::focusWidget(), table);

    // Delete removes the selected row.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 1)).center());
    ASSERT_TRUE(table->selectionModel()->isRowSelected(0));
    QTest::keyClick(table, Qt::Key_Delete);
    ASSERT_EQ(table->rowCount(), 2);
    QStringList values;
    for (const QVariant &row : e.customFieldRows())
        values << row.toMap().value(QStringLiteral("value")).toString();
    EXPECT_EQ(values, (QStringList{QStringLiteral("one"), QStringLiteral("two")}));

    // "Custom..." cancelled: the row keeps its label.
    e.setCustomFieldLabel(0, QStringLiteral("Budget"));
    // Labelled rows sort after the unlabelled one.
    const int budget = 1;
    ASSERT_EQ(e.customFieldRows().value(budget).toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Budget"));
    auto *label = qobject_cast<QComboBox *>(table->cellWidget(budget, 0));
    ASSERT_TRUE(label);
    ASSERT_EQ(label->itemText(label->count() - 1), QStringLiteral("Custom..."));
    bool cancelled = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            cancelled = true;
            sheet->reject();
        }
    });
    closer.start(10);
    label->setCurrentIndex(label->count() - 1);
    Q_EMIT label->activated(label->count() - 1);
    closer.stop();
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(e.customFieldRows().value(budget).toMap().value(QStringLiteral("label")).toString(), QStringLiteral("Budget"));
    EXPECT_EQ(qobject_cast<QComboBox *>(table->cellWidget(budget, 0))->currentText(), QStringLiteral("Budget"));
    view->hide();
}

TEST(ProjectsCustomFieldRows, TabAndBacktabWrap)
{
    struct Case { int row; int count; bool backwards; int next; };
    for (const Case &c : {Case{0, 3, false, 1}, Case{2, 3, false, 0}, Case{0, 3, true, 2}, Case{1, 3, true, 0},
                          Case{0, 1, false, 0}, Case{0, 0, false, -1}})
        EXPECT_EQ(WABProjectCustomFieldRows::nextEditRow(c.row, c.count, c.backwards), c.next)
            << c.row << " of " << c.count << (c.backwards ? " back" : "");
}

TEST_F(ProjectsModuleEditorTabs, TabsRenderIntoTheGallery)
{
    WABProjectEditionController &e = openEditor();
    e.chooseStep(privateStep(QStringLiteral("Roof")));
    e.setCustomFieldValue(e.addCustomField(), QStringLiteral("12 000"));
    QWidget *view = e.projectEditionView();
    view->resize(620, 480);
    auto *tabs = view->findChild<QTabWidget *>();
    ASSERT_TRUE(tabs);
    for (const auto &[index, name] : {std::pair{2, "projects-editor-steps-tab"}, std::pair{3, "projects-editor-custom-fields-tab"},
                                      std::pair{0, "projects-editor-general-tab"}}) {
        tabs->setCurrentIndex(index);
        view->show();
        const QImage image = view->grab().toImage();
        saveGalleryImage(QString::fromLatin1(name), image);
        EXPECT_FALSE(image.isNull());
    }
}

TEST(ProjectsCategoryChoice, PickingAndTickingKeepThePrimaryAmongTheChosen)
{
    using namespace WABProjectCategoryChoice;
    struct Case { const char *what; Choice before; bool pickIt; QString id; bool on; Choice after; };
    const Choice none;
    const Choice work{{QStringLiteral("w")}, QStringLiteral("w")};
    const Choice both{{QStringLiteral("h"), QStringLiteral("w")}, QStringLiteral("w")};
    const Case cases[] = {
        {"pick from none", none, true, QStringLiteral("w"), true, work},
        {"pick adds and makes primary", work, true, QStringLiteral("h"), true,
         {{QStringLiteral("h"), QStringLiteral("w")}, QStringLiteral("h")}},
        {"pick No Category empties", both, true, QStringLiteral("0"), true, none},
        {"first ticked becomes primary", none, false, QStringLiteral("w"), true, work},
        {"ticking keeps the primary", work, false, QStringLiteral("h"), true, both},
        {"unticking the primary passes it on", both, false, QStringLiteral("w"), false,
         {{QStringLiteral("h")}, QStringLiteral("h")}},
        {"unticking the last leaves none", work, false, QStringLiteral("w"), false, none},
        {"ticking No Category empties", both, false, QString(), true, none},
    };
    for (const Case &c : cases) {
        const Choice after = c.pickIt ? pick(c.before, c.id) : setSelected(c.before, c.id, c.on);
        EXPECT_EQ(after.chosen, c.after.chosen) << c.what;
        EXPECT_EQ(after.primary, c.after.primary) << c.what;
    }
}

// The category pop-up ticks the chosen categories; a project whose only
// category the store no longer offers shows "No Category" ticked.
TEST_F(ProjectsModuleEditorTabs, TheCategoryPopUpTicksNoCategoryWhenNothingElseIsTicked)
{
    project->setCategoryIds({QStringLiteral("no-such-category")});
    ASSERT_TRUE(model->saveDataSource());
    WABProjectEditionController &e = openEditor();
    auto *button = e.projectEditionView()->findChild<QPushButton *>(QStringLiteral("categoryPopUpButton"));
    ASSERT_TRUE(button && button->menu());
    Q_EMIT button->menu()->aboutToShow();
    const QList<QAction *> items = button->menu()->actions();
    ASSERT_FALSE(items.isEmpty());
    EXPECT_EQ(items.first()->text(), QStringLiteral("No Category"));
    QStringList ticked;
    for (QAction *item : items)
        if (item->isChecked())
            ticked << item->text();
    EXPECT_EQ(ticked, QStringList{QStringLiteral("No Category")});
}

TEST_F(ProjectsModuleEditorTabs, CategoriesAndPictureAreSavedAndNoCategoryClearsThePrimary)
{
    ASSERT_TRUE(project->setPrimaryCategoryId(QStringLiteral("cat-1")));
    ASSERT_TRUE(model->saveDataSource());
    ASSERT_EQ(project->primaryCategoryId(), QStringLiteral("cat-1"));

    WABProjectEditionController &e = openEditor();
    EXPECT_EQ(e.values().categoryIds, QStringList{QStringLiteral("cat-1")});
    e.pickCategory(QStringLiteral("0"));
    EXPECT_TRUE(e.values().categoryIds.isEmpty());
    QImage wide(300, 200, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    e.setPicture(wide);
    EXPECT_EQ(e.values().image.size(), QSize(200, 200)) << "the centred square";
    e.saveToProject(project, model->projectManager());
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_TRUE(project->primaryCategoryId().isEmpty()) << "No Category leaves no primary category";
    EXPECT_TRUE(project->categoryIds().isEmpty());
    ASSERT_FALSE(project->image().isNull());
    EXPECT_EQ(project->image().width(), project->image().height()) << "stored square";

    WABProjectEditionController again(model->projectManager());
    again.loadFromProject(project);
    EXPECT_FALSE(again.hasChanges()) << "a stored picture loads as it was";
    again.pickCategory(QStringLiteral("cat-2"));
    again.setCategorySelected(QStringLiteral("cat-3"), true);
    again.setPicture(QImage());
    again.saveToProject(project, model->projectManager());
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(project->primaryCategoryId(), QStringLiteral("cat-2"));
    EXPECT_EQ(project->categoryIds(), (QSet<QString>{QStringLiteral("cat-2"), QStringLiteral("cat-3")}));
    EXPECT_TRUE(project->image().isNull());
}

TEST_F(ProjectsModuleEditorTabs, QuickLookShowsTheSelectedFileAndNothingElse)
{
    const QString file = dir.filePath(QStringLiteral("notes.txt"));
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("some notes");
    }
    WABProjectEditionController &e = openEditor();
    WABProjectStepResourceOutlineView *view = e.resourcesView();
    WABProjectStepResources *resources = view->resources();
    QMimeData drop;
    drop.setUrls({QUrl::fromLocalFile(file), QUrl(QStringLiteral("https://example.org/plan"))});
    ASSERT_GE(resources->acceptDrop(&drop), 1);
    const QModelIndex group = resources->index(0, 0);
    QModelIndex fileRow, addressRow;
    for (int row = 0; row < resources->rowCount(group); ++row) {
        const QModelIndex leaf = resources->index(row, 0, group);
        (leaf.data(WABProjectStepResources::UniqueIdRole).toString() == file ? fileRow : addressRow) = leaf;
    }
    ASSERT_TRUE(fileRow.isValid());
    EXPECT_EQ(resources->previewPath(fileRow), QFileInfo(file).absoluteFilePath());
    EXPECT_TRUE(resources->previewPath(group).isEmpty()) << "a group row";
    if (addressRow.isValid()) {
        EXPECT_TRUE(resources->previewPath(addressRow).isEmpty()) << "an address is not previewed";
    }

    view->outlineView()->selectionModel()->select(fileRow, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->quicklook();
    ASSERT_TRUE(platform::FilePreviewPanel::sharedPanelExists());
    platform::FilePreviewPanel *panel = platform::FilePreviewPanel::sharedPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->file(), QFileInfo(file).absoluteFilePath());
    view->quicklook();
    EXPECT_FALSE(panel->isVisible()) << "the same command closes it";
    // The space key and the outline's own preview command reach the same
    // preview through the outline's delegate.
    QTest::keyClick(view->outlineView(), Qt::Key_Space);
    EXPECT_TRUE(panel->isVisible()) << "the space key previews";
    EXPECT_EQ(panel->file(), QFileInfo(file).absoluteFilePath());
    QTest::keyClick(view->outlineView(), Qt::Key_Space);
    EXPECT_FALSE(panel->isVisible()) << "a second space closes it";
    view->outlineView()->quicklook();
    EXPECT_TRUE(panel->isVisible()) << "the outline's preview command";
    view->outlineView()->quicklook();
    EXPECT_FALSE(panel->isVisible());
    QFile::remove(file);
    resources->reload();
}

// The priority is a row of level squares named beside it, changed only by
// this editor's own squares; the percentage is typed or computed from the
// completed steps and then told in words.
TEST_F(ProjectsModuleEditorTabs, PriorityLevelsAndTheComputedPercentage)
{
    project->setPriority(0);
    first->setStatus(2);
    WABProjectEditionController &e = openEditor();
    QWidget *view = e.projectEditionView();
    auto *stars = view->findChild<WTKStarView *>(QStringLiteral("projectStarView"));
    auto *priorityText = view->findChild<QLabel *>(QStringLiteral("projectPriorityTextField"));
    ASSERT_TRUE(stars && priorityText);
    EXPECT_EQ(priorityText->text(), QStringLiteral("None"));
    const auto clickLevel = [](WTKStarView *row, int level) {
        const qreal x = wtkStarViewSlotX(level - 1, row->imageWidth(), row->delta()) + row->imageWidth() / 2.0;
        QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(int(x), row->height() / 2));
    };
    const struct {
        int level;
        const char *name;
    } levels[] = { { 1, "Lowest Priority" }, { 3, "Normal Priority" }, { 5, "Highest Priority" } };
    for (const auto &c : levels) {
        clickLevel(stars, c.level);
        EXPECT_EQ(e.values().priority, c.level);
        EXPECT_EQ(priorityText->text(), QString::fromLatin1(c.name));
    }
    // Another window's squares are not this editor's.
    WTKStarView elsewhere;
    elsewhere.setSquareMode(true);
    elsewhere.resize(stars->size());
    clickLevel(&elsewhere, 2);
    EXPECT_EQ(e.values().priority, 5);
    EXPECT_EQ(priorityText->text(), QStringLiteral("Highest Priority"));

    auto *mode = view->findChild<QComboBox *>(QStringLiteral("projectPercentAutomaticButton"));
    auto *told = view->findChild<QLabel *>(QStringLiteral("projectPercentAutomaticTextField"));
    QSpinBox *percent = nullptr;
    for (QSpinBox *box : view->findChildren<QSpinBox *>())
        if (box->suffix() == QLatin1String(" %"))
            percent = box;
    ASSERT_TRUE(mode && told && percent);
    view->show();
    EXPECT_FALSE(e.values().automaticPercentComplete);
    EXPECT_TRUE(percent->isVisibleTo(view));
    EXPECT_FALSE(told->isVisibleTo(view));
    const auto chooseMode = [mode](int tag) {
        mode->setCurrentIndex(mode->findData(tag));
        Q_EMIT mode->activated(mode->currentIndex());
    };
    chooseMode(1);
    EXPECT_TRUE(e.values().automaticPercentComplete);
    EXPECT_EQ(e.values().percentComplete, 30) << "the weight of the one completed step";
    EXPECT_FALSE(percent->isVisibleTo(view));
    EXPECT_TRUE(told->isVisibleTo(view));
    EXPECT_EQ(told->text(), QStringLiteral("30 % (1 of 3 steps completed)"));
    chooseMode(0);
    EXPECT_FALSE(e.values().automaticPercentComplete);
    EXPECT_TRUE(percent->isVisibleTo(view));
    EXPECT_EQ(percent->value(), 30);
}

// A project that computes its percentage opens on what its completed steps
// make now, not on a percentage stored before a step was completed; opening
// alone changes nothing.
TEST_F(ProjectsModuleEditorTabs, AComputedPercentageOpensOnTheCompletedSteps)
{
    project->setAutomaticPercentComplete(true);
    project->setPercentComplete(0);
    first->setStatus(2);
    second->setStatus(2);
    ASSERT_TRUE(model->saveDataSource());
    WABProjectEditionController &e = openEditor();
    EXPECT_EQ(e.values().percentComplete, 70);
    EXPECT_FALSE(e.hasChanges());
    e.setValues([&] {
        WABProjectEditionValues values = e.values();
        values.summary = QStringLiteral("Cottage");
        return values;
    }());
    e.saveToProject(project, model->projectManager());
    EXPECT_EQ(qRound(project->percentComplete()), 70);
}
