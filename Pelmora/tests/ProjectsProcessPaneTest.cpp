// The process pane of the projects tab: the step strip and its segments,
// the choice of a step, the step panel and its save, driven and rendered.

#include "ProjectsModuleFixture.h"

#include "WABEventWindowController.h"
#include "WABTaskWindowController.h"

#include "WABMetalToggleButton.h"
#include "WABProjectArtwork.h"
#include "WABProjectController.h"
#include "WABProjectHUDStepView.h"
#include "WABProjectKeyNoteController.h"
#include "WABProjectLocalWindowController.h"
#include "WABProjectLocalController.h"
#include "WABProjectProcessEditionController.h"
#include "WABProjectProcessView.h"
#include "WABProjectStepGeometry.h"
#include "WABProjectStepResourceOutlineView.h"
#include "WABProjectStepResources.h"
#include "WABProjectStepsSegmentedCell.h"
#include "WABProjectStepsSegmentedControl.h"

#include "WCLKFadeWindow.h"
#include "WFKRelativeDateFormatter.h"
#include "WTKSplitView.h"
#include "WTKCalendarComboBox.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKHUDTextField.h"
#include "WTKScroller.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace WABProjectStepGeometry;

namespace {

const QString kSilentKey = QStringLiteral("WABProjectAutomaticallyCompleteProjectWhenLastStepIsCompleted");

bool near(const QColor &a, const QColor &b, int tolerance = 10)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor mix(const QColor &from, const QColor &to, qreal t)
{
    return QColor::fromRgbF(from.redF() + (to.redF() - from.redF()) * t, from.greenF() + (to.greenF() - from.greenF()) * t,
                            from.blueF() + (to.blueF() - from.blueF()) * t);
}

std::string describe(const QColor &c)
{
    return c.name().toStdString();
}

} // namespace

// The pane over a store.
class ProjectsProcessPaneTest : public ProjectsModuleFixture
{
protected:
    void SetUp() override
    {
        ProjectsModuleFixture::SetUp();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(kSilentKey);
        openModel();
        pane = std::make_unique<WABProjectProcessEditionController>(model.get());
        pane->processTabView()->resize(736, 330);
    }
    void TearDown() override
    {
        pane.reset();
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(kSilentKey);
        ProjectsModuleFixture::TearDown();
    }

    // A project with steps of these names, percentages and statuses.
    WABProject *projectWithSteps(const QString &name, const QList<std::tuple<QString, int, int>> &steps)
    {
        WABProject *project = newProject(name);
        project->process()->setIsDefaultProcess(false);
        project->process()->setName(QStringLiteral("Design"));
        for (const auto &[summary, percent, status] : steps) {
            WABProjectStep *step = addStep(project, summary);
            step->setPercent(percent);
            step->setStatus(status);
        }
        EXPECT_TRUE(model->saveDataSource());
        return project;
    }
    WABProjectStepsSegmentedControl *control() const { return pane->processView()->stepsSegmentedControl(); }
    void chooseInPopUp(int index)
    {
        // As the user chooses the item: the pop-up selects it and runs its action.
        pane->stepsPopUp()->menu()->actions().at(index)->trigger();
        pane->processView()->finishScrolling();
    }
    // Saves the panel with the status item of that tag.
    void saveStep(int tag)
    {
        pane->stepStatusButton()->setCurrentIndex(pane->stepStatusButton()->findData(tag));
        pane->stepStatusPopUpActivated();
        pane->stepValidActivated();
    }

    std::unique_ptr<WABProjectProcessEditionController> pane;
};

TEST_F(ProjectsProcessPaneTest, TheSelectionPicksTheState)
{
    WABProject *one = projectWithSteps(QStringLiteral("One"), {{QStringLiteral("A"), 50, 0}});
    WABProject *two = projectWithSteps(QStringLiteral("Two"), {{QStringLiteral("B"), 50, 0}});
    // The message a page of no or several projects shows.
    const auto message = [this] {
        auto *page = qobject_cast<WABProjectEmptyView *>(pane->processTabView()->currentWidget());
        return page ? page->messageString() : QString();
    };
    EXPECT_EQ(pane->selectedTabIdentifier(), QStringLiteral("NoProject"));
    EXPECT_EQ(message(), QStringLiteral("No Project Selected"));
    pane->setProjects({one});
    EXPECT_EQ(pane->selectedTabIdentifier(), QStringLiteral("OneProject"));
    pane->setProjects({one, two});
    EXPECT_EQ(pane->selectedTabIdentifier(), QStringLiteral("MultipleProjects"));
    EXPECT_EQ(message(), QStringLiteral("Multiple Project Selected"));
    // The last one is loaded behind the message.
    EXPECT_EQ(pane->editedProject(), two);
    EXPECT_EQ(pane->stepsPopUp()->menu()->actions().value(0)->text(), QStringLiteral("Project: Two"));
    pane->setProjects({});
    EXPECT_EQ(pane->selectedTabIdentifier(), QStringLiteral("NoProject"));
    EXPECT_EQ(message(), QStringLiteral("No Project Selected"));
}

TEST_F(ProjectsProcessPaneTest, PopUpListsTheStepsAndChoosingOneShowsIt)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 30, 0},
                                                                      {QStringLiteral("B"), 30, 1},
                                                                      {QString(), 40, 0}});
    QSignalSpy changes(pane.get(), &WABProjectProcessEditionController::stepChanged);
    pane->setProjects({project});
    const QList<QAction *> items = pane->stepsPopUp()->menu()->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Project: Launch"));
    EXPECT_FALSE(items[0]->icon().isNull()) << "the whole process has its picture";
    EXPECT_EQ(pane->stepsPopUp()->font().pixelSize(), 11) << "the pop-up reads in the group title's small type";
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("Step #1: A (30%)"));
    EXPECT_EQ(items[3]->text(), QStringLiteral("Step #2: B (30%)"));
    EXPECT_EQ(items[4]->text(), QStringLiteral("Step #3: No Step Name (40%)"));
    // Each step item shows the picture of a step in process.
    const QImage stepPicture = QIcon(WABProjectArtwork::pixmap(QStringLiteral("stepinprocess16"))).pixmap(16).toImage();
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(items[i]->icon().pixmap(16).toImage(), stepPicture) << i;
    EXPECT_EQ(pane->stepsPopUp()->shownTitle(), QStringLiteral("Project: Launch"));
    // At first the whole process: every segment selected.
    EXPECT_TRUE(pane->showsEntireProcess());
    for (qint64 i = 0; i < 3; ++i)
        EXPECT_TRUE(control()->cell().isSelectedForSegment(i));
    EXPECT_EQ(changes.last().at(0).value<WABProjectStep *>(), project->entireProcessStep());
    EXPECT_EQ(pane->processView()->title(), QStringLiteral("Project Process: Design - 3 steps"));

    chooseInPopUp(3);
    EXPECT_EQ(control()->selectedSegment(), 1);
    EXPECT_TRUE(pane->processView()->drawStepArea());
    EXPECT_EQ(pane->editedStep(), project->steps().at(1));
    EXPECT_EQ(changes.last().at(0).value<WABProjectStep *>(), project->steps().at(1));
    EXPECT_EQ(pane->processView()->stepTitle(), QStringLiteral("B"));
    EXPECT_EQ(pane->processView()->stepDate(), QStringLiteral("No due date"));

    // Reselecting the same project keeps the step; another one starts over.
    pane->setProjects({project});
    EXPECT_EQ(pane->editedStep(), project->steps().at(1));
    EXPECT_EQ(pane->stepsPopUp()->indexOfSelectedItem(), 3);
    WABProject *other = projectWithSteps(QStringLiteral("Other"), {{QStringLiteral("X"), 100, 0}});
    pane->setProjects({other});
    EXPECT_TRUE(pane->showsEntireProcess());
    pane->setProjects({project});
    EXPECT_TRUE(pane->showsEntireProcess());

    chooseInPopUp(0);
    EXPECT_TRUE(pane->showsEntireProcess());
    EXPECT_FALSE(pane->processView()->drawStepArea());
}

// The resource outline remembers, step by step, the groups the user closed:
// another step shows its own, coming back finds the group closed again, and
// another project starts with every group open.
TEST_F(ProjectsProcessPaneTest, EachStepKeepsTheGroupsClosedInItUntilAnotherProject)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 50, 0},
                                                                      {QStringLiteral("B"), 50, 0}});
    WABProject *other = projectWithSteps(QStringLiteral("Other"), {{QStringLiteral("X"), 100, 0}});
    WABProjectStepResourceOutlineView view(model.get());
    const auto give = [&view](WABProject *owner, WABProjectStep *step, const QString &address) {
        view.setStep(owner, step->uniqueId());
        ASSERT_EQ(view.resources()->addFilePaths({address}), 1);
    };
    ASSERT_NO_FATAL_FAILURE(give(project, project->steps().at(0), QStringLiteral("https://example.org/a")));
    ASSERT_NO_FATAL_FAILURE(give(project, project->steps().at(1), QStringLiteral("https://example.org/b")));
    ASSERT_NO_FATAL_FAILURE(give(other, other->steps().at(0), QStringLiteral("https://example.org/x")));
    const auto filesOpenOn = [&view](WABProject *owner, WABProjectStep *step) {
        view.setStep(owner, step->uniqueId());
        return view.isGroupExpanded(WABProjectStepResources::Files);
    };
    EXPECT_TRUE(filesOpenOn(project, project->steps().at(0)));
    view.outlineView()->collapse(view.resources()->index(0, 0));
    EXPECT_FALSE(view.isGroupExpanded(WABProjectStepResources::Files));
    EXPECT_TRUE(filesOpenOn(project, project->steps().at(1))) << "another step has its own groups";
    EXPECT_FALSE(filesOpenOn(project, project->steps().at(0))) << "the step keeps the group closed in it";
    EXPECT_TRUE(filesOpenOn(other, other->steps().at(0)));
    EXPECT_TRUE(filesOpenOn(project, project->steps().at(0))) << "another project starts with every group open";

    // A group the user opens shows open at its row on the other steps too.
    view.outlineView()->collapse(view.resources()->index(0, 0));
    EXPECT_TRUE(filesOpenOn(project, project->steps().at(1)));
    view.outlineView()->collapse(view.resources()->index(0, 0));
    view.outlineView()->expand(view.resources()->index(0, 0));
    EXPECT_TRUE(filesOpenOn(project, project->steps().at(0))) << "opened at its row on another step";
}

TEST_F(ProjectsProcessPaneTest, ClickingASegmentInTheWholeProcessSwitchesToThatStep)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 50, 0},
                                                                      {QStringLiteral("B"), 50, 0}});
    pane->setProjects({project});
    pane->stepSegmentActivated(1);
    EXPECT_FALSE(pane->showsEntireProcess());
    EXPECT_EQ(pane->editedStep(), project->steps().at(1));
    EXPECT_EQ(pane->stepsPopUp()->indexOfSelectedItem(), 3);
    EXPECT_EQ(control()->cell().trackingMode(), WTKSegmentSwitchTracking::SelectOne);
}

TEST_F(ProjectsProcessPaneTest, DefaultProcessShowsOnlyTheWholeProject)
{
    WABProject *project = newProject(QStringLiteral("Plain"));
    ASSERT_TRUE(model->saveDataSource());
    pane->setProjects({project});
    EXPECT_EQ(pane->stepsPopUp()->menu()->actions().size(), 1);
    EXPECT_EQ(pane->processView()->title(), QStringLiteral("Project Process: No Defined Process"));
    EXPECT_FALSE(pane->processView()->editStepButton()->isVisibleTo(pane->processView()));
    EXPECT_TRUE(pane->showsEntireProcess());
}

// Each segment's tool tip is its own step's note; a process without steps
// shows one "Entire Process" segment across the whole steps area.
TEST_F(ProjectsProcessPaneTest, EachSegmentTellsItsOwnNoteAndTheWholeProcessFillsTheArea)
{
    WABProject *project = projectWithSteps(QStringLiteral("Notes"), {{QStringLiteral("Survey"), 50, 0},
                                                                     {QStringLiteral("Report"), 50, 1}});
    project->steps().at(0)->setTextualDescription(QStringLiteral("Walk the site"));
    project->steps().at(1)->setTextualDescription(QStringLiteral("Write it up"));
    ASSERT_TRUE(model->saveDataSource());
    pane->setProjects({project});
    ASSERT_EQ(control()->segmentCount(), 2);
    EXPECT_EQ(control()->toolTipForSegment(0), QStringLiteral("Walk the site"));
    EXPECT_EQ(control()->toolTipForSegment(1), QStringLiteral("Write it up"));

    WABProject *empty = newProject(QStringLiteral("Empty"));
    empty->process()->setIsDefaultProcess(false);
    empty->process()->setName(QStringLiteral("Blank"));
    ASSERT_TRUE(model->saveDataSource());
    pane->setProjects({empty});
    WABProjectProcessView *strip = pane->processView();
    ASSERT_EQ(control()->segmentCount(), 1);
    EXPECT_EQ(control()->labelForSegment(0), QStringLiteral("Entire Process"));
    EXPECT_EQ(control()->widthForSegment(0), strip->stepsScrollView()->width());
    EXPECT_EQ(control()->selectedSegment(), 0);
    EXPECT_FALSE(strip->isBackButtonEnabled());
    EXPECT_FALSE(strip->isNextButtonEnabled());
    // Still the whole area after the strip changes its width.
    strip->resize(strip->width() + 60, strip->height());
    EXPECT_EQ(control()->widthForSegment(0), strip->stepsScrollView()->width());
    saveGalleryImage(QStringLiteral("projects-process-strip-entire-process"), strip->grab().toImage());
}

TEST_F(ProjectsProcessPaneTest, StripStretchesOrScrollsItsSteps)
{
    const int bw = WABProjectProcessView::scrollButtonWidth();
    pane->processView()->resize(700 + 2 * bw, 120);

    WABProject *four = projectWithSteps(QStringLiteral("Four"), {{QStringLiteral("1"), 25, 0}, {QStringLiteral("2"), 25, 0},
                                                                 {QStringLiteral("3"), 25, 0}, {QStringLiteral("4"), 25, 0}});
    pane->setProjects({four});
    // The group view may give the strip its own height; the width is ours.
    pane->processView()->resize(700 + 2 * bw, 120);
    pane->processView()->reloadData();
    EXPECT_EQ(control()->width(), 700);
    EXPECT_EQ(control()->widthForSegment(0), 172);
    EXPECT_FALSE(pane->processView()->isBackButtonEnabled());
    EXPECT_FALSE(pane->processView()->isNextButtonEnabled());

    QList<std::tuple<QString, int, int>> six;
    for (int i = 0; i < 6; ++i)
        six.append({QString::number(i), 10, 0});
    pane->setProjects({projectWithSteps(QStringLiteral("Six"), six)});
    pane->processView()->resize(700 + 2 * bw, 120);
    pane->processView()->reloadData();
    WABProjectProcessView *strip = pane->processView();
    EXPECT_EQ(control()->width(), 900);
    EXPECT_EQ(control()->widthForSegment(0), 148);
    EXPECT_TRUE(strip->isBackButtonEnabled());
    EXPECT_TRUE(strip->isNextButtonEnabled());
    EXPECT_EQ(strip->stepsOrigin(), 0);

    strip->backButton()->click();
    EXPECT_EQ(strip->stepsOrigin(), 0);
    EXPECT_FALSE(strip->isBackButtonEnabled());
    for (qreal expected : {-150.0, -200.0}) {
        strip->nextButton()->click();
        EXPECT_EQ(strip->stepsOrigin(), expected);
    }
    EXPECT_FALSE(strip->isNextButtonEnabled());
    strip->nextButton()->click(); // disabled: nothing moves
    EXPECT_EQ(strip->stepsOrigin(), -200);
    for (qreal expected : {-50.0, 0.0}) {
        strip->backButton()->click();
        EXPECT_EQ(strip->stepsOrigin(), expected);
    }
    EXPECT_FALSE(strip->isBackButtonEnabled());
    strip->finishScrolling();
    EXPECT_EQ(control()->x(), 0);
}

TEST_F(ProjectsProcessPaneTest, SavingAStepWritesItAndMovesTheProject)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 30, 0},
                                                                      {QStringLiteral("B"), 70, 0}});
    ASSERT_EQ(project->status(), 0);
    pane->setProjects({project});
    chooseInPopUp(2);
    EXPECT_FALSE(pane->stepDueDateSwitchButton()->isChecked());
    EXPECT_FALSE(pane->stepDueDateCalendarComboBox()->isEnabled());

    // None changes nothing in the project.
    pane->stepTitleTextField()->setText(QStringLiteral("Analyse"));
    saveStep(0);
    EXPECT_EQ(project->steps().at(0)->summary(), QStringLiteral("Analyse"));
    EXPECT_EQ(project->status(), 0);

    // In process puts a not-started project in progress; the due date is kept.
    const QDateTime due(QDate(2027, 3, 8), QTime(0, 0));
    pane->stepDueDateSwitchButton()->setChecked(true);
    pane->stepDueDateSwitchButtonActivated();
    pane->stepDueDateCalendarComboBox()->setCalendarDate(due);
    pane->stepNoteTextView()->setPlainText(QStringLiteral("Ask the team"));
    saveStep(1);
    WABProjectStep *step = project->steps().at(0);
    EXPECT_EQ(step->status(), 1);
    EXPECT_EQ(step->dtend().date(), due.date());
    EXPECT_EQ(step->textualDescription(), QStringLiteral("Ask the team"));
    EXPECT_EQ(project->status(), 8);
    EXPECT_TRUE(alerts.isEmpty());

    // The panel shows the stored date again; turning it off clears it.
    chooseInPopUp(2);
    EXPECT_TRUE(pane->stepDueDateSwitchButton()->isChecked());
    pane->stepDueDateSwitchButton()->setChecked(false);
    pane->stepDueDateSwitchButtonActivated();
    saveStep(1);
    EXPECT_FALSE(step->dtend().isValid());
}

// The step panel's due-date switch is the browser base's metal check toggle,
// titled after the room of its box: a click turns the date on and enables
// its field, another turns it off.
TEST_F(ProjectsProcessPaneTest, TheDueDateSwitchIsTheMetalCheckToggle)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 100, 0}});
    pane->setProjects({project});
    chooseInPopUp(2);
    WABMetalToggleButton *toggle = pane->stepDueDateSwitchButton();
    ASSERT_NE(toggle, nullptr);
    const auto check = WABMetalToggleButton::checkMetalButton();
    EXPECT_EQ(toggle->normalImage(), check->normalImage());
    EXPECT_EQ(toggle->highlightedImage(), check->highlightedImage());
    EXPECT_EQ(toggle->text(), QStringLiteral("     Due Date:"));
    EXPECT_EQ(toggle->geometry(), QRect(6, 108, 100, 20));
    QImage looks;
    for (const bool on : {true, false}) {
        toggle->click();
        EXPECT_EQ(toggle->isChecked(), on);
        EXPECT_EQ(pane->stepDueDateCalendarComboBox()->isEnabled(), on);
        if (on)
            looks = galleryGrab(*toggle->parentWidget());
    }
    saveGalleryImage(QStringLiteral("project-step-panel-due-date"), galleryRow({looks, galleryGrab(*toggle->parentWidget())}));
}

// The panel is dark: its labels cast their shadow below the text, the due
// date's title sits a point lower than centred, and a note too long for its
// view scrolls with the dark panels' scroller, never sideways.
TEST_F(ProjectsProcessPaneTest, TheStepPanelsTextsAreDrawnForItsDarkPanel)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 100, 0}});
    pane->setProjects({project});
    chooseInPopUp(2);
    QWidget *panel = pane->stepView();
    ASSERT_TRUE(panel);
    QStringList labels;
    for (const WTKHUDTextField *label : panel->findChildren<WTKHUDTextField *>())
        labels << label->objectName() + (label->shadowOnBottom() ? QStringLiteral(": below") : QStringLiteral(": above"));
    labels.sort();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("stepLabelNoteTextField: below"),
                                   QStringLiteral("stepLabelStatusTextField: below"),
                                   QStringLiteral("stepLabelTitleTextField: below")}));
    EXPECT_EQ(pane->stepDueDateSwitchButton()->titleBaselineOffset(), -1);

    QPlainTextEdit *note = pane->stepNoteTextView();
    const auto *scroller = qobject_cast<WTKScroller *>(note->verticalScrollBar());
    ASSERT_TRUE(scroller) << "the note keeps the platform's scroller";
    EXPECT_EQ(scroller->scrollStyle(), WTKScrollStyleHUD);
    EXPECT_EQ(note->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Laid out as when the panel is open.
    QWidget *window = panel->window();
    window->show();
    const struct
    {
        const char *what;
        QString text;
        bool scrolls;
    } cases[] = {{"short", QStringLiteral("Ask the team"), false},
                 {"long", QStringLiteral("line\n").repeated(30), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        note->setPlainText(c.text);
        EXPECT_TRUE(QTest::qWaitFor([&] { return scroller->isVisibleTo(note) == c.scrolls; }));
    }
    window->hide();
}

TEST_F(ProjectsProcessPaneTest, CompletingTheLastOpenStepAsksOnceAndHonoursTheBox)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 30, 2},
                                                                      {QStringLiteral("B"), 40, 0},
                                                                      {QStringLiteral("C"), 30, 0}});
    pane->setProjects({project});

    // Another step is still open: no question.
    chooseInPopUp(3);
    saveStep(2);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(project->steps().at(1)->completedDate().isValid());

    // The last one: one question; "Don't Complete" with the box ticked.
    platform::Alert::setResponder([this](const platform::AlertRequest &request) {
        alerts.append(request);
        return platform::AlertAnswer{1, true};
    });
    chooseInPopUp(4);
    saveStep(2);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].messageText, QStringLiteral("Do you want to complete the project?"));
    EXPECT_TRUE(alerts[0].informativeText.contains(QStringLiteral("\"Launch\"")));
    EXPECT_EQ(alerts[0].buttons, (QStringList{QStringLiteral("Complete Project"), QStringLiteral("Don't Complete Project")}));
    EXPECT_FALSE(alerts[0].suppressionText.isEmpty());
    EXPECT_NE(project->status(), 4);
    EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().boolForKey(kSilentKey));

    EXPECT_FALSE(project->completedDate().isValid());

    // From now on the last step completes the project without asking.
    saveStep(0);
    chooseInPopUp(4);
    saveStep(2);
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(project->status(), 4);
    EXPECT_EQ(project->percentComplete(), 100);
    EXPECT_TRUE(project->completedDate().isValid()) << "a completed project carries its completion date";
}

TEST_F(ProjectsProcessPaneTest, AutomaticPercentageCountsCompletedStepsAndACompletedProjectIsWhole)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 30, 0},
                                                                      {QStringLiteral("B"), 40, 0}});
    project->setAutomaticPercentComplete(true);
    pane->setProjects({project});
    chooseInPopUp(2);
    saveStep(2);
    EXPECT_EQ(project->percentComplete(), 30);

    nextAnswer = 0; // "Complete Project"
    chooseInPopUp(3);
    saveStep(2);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(project->status(), 4);
    // Steps weighing 70 in all, but the project is complete.
    EXPECT_EQ(project->percentComplete(), 100);

    // Without completing the project the weights count: 30 + 40.
    WABProject *open = projectWithSteps(QStringLiteral("Open"), {{QStringLiteral("A"), 30, 2},
                                                                 {QStringLiteral("B"), 40, 0},
                                                                 {QStringLiteral("C"), 30, 0}});
    open->setAutomaticPercentComplete(true);
    pane->setProjects({open});
    chooseInPopUp(3);
    saveStep(2);
    EXPECT_EQ(open->percentComplete(), 70);
}

TEST_F(ProjectsProcessPaneTest, ACompletedStepKeepsItsFirstCompletionDateUntilCompletedAgain)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 50, 2},
                                                                      {QStringLiteral("B"), 50, 0}});
    const QDateTime first = QDateTime::currentDateTime().addDays(-3);
    project->steps().at(0)->setCompletedDate(first);
    pane->setProjects({project});
    chooseInPopUp(2);
    EXPECT_EQ(pane->stepStatusButton()->currentData().toInt(), 2);
    // No due date: the box is off and the combo, disabled, shows today.
    EXPECT_FALSE(pane->stepDueDateSwitchButton()->isChecked());
    EXPECT_FALSE(pane->stepDueDateCalendarComboBox()->isEnabled());
    EXPECT_EQ(pane->stepDueDateCalendarComboBox()->calendarDate().date(), QDate::currentDate());

    pane->stepValidActivated();
    EXPECT_EQ(project->steps().at(0)->completedDate(), first);

    // Choosing Completed again gives the time of that choice.
    saveStep(2);
    EXPECT_GT(project->steps().at(0)->completedDate(), first.addDays(2));
    // Any other status clears it.
    saveStep(1);
    EXPECT_FALSE(project->steps().at(0)->completedDate().isValid());
}

// Choosing a step fills the panel and the strip from what is stored: the due
// date (or today in a disabled field), the status item and its completion
// date, the title and the note; the title field takes the keyboard.
TEST_F(ProjectsProcessPaneTest, ChoosingAStepFillsThePanelAndTheStripFromTheStoredStep)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Draft"), 20, 3},
                                                                      {QString(), 20, 1},
                                                                      {QStringLiteral("Ship"), 20, 2},
                                                                      {QStringLiteral("Odd"), 20, 7},
                                                                      {QStringLiteral("Idle"), 20, 0}});
    const QDateTime due(QDate(2027, 3, 8), QTime(0, 0));
    const QDateTime done(QDate(2027, 2, 1), QTime(9, 30));
    project->steps().at(0)->setDtend(due);
    project->steps().at(0)->setTextualDescription(QStringLiteral("Ask the team"));
    for (WABProjectStep *step : project->steps())
        step->setCompletedDate(done);
    ASSERT_TRUE(model->saveDataSource());
    pane->setProjects({project});
    QWidget *window = pane->processTabView()->window();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    const QString dueText = QStringLiteral("Due on: ")
        + WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter()->stringFromDate(due);
    const struct
    {
        int item;
        QString title, note, date, status;
        int statusIndex;
        bool keepsCompletion;
    } cases[] = {
        {2, QStringLiteral("Draft"), QStringLiteral("Ask the team"), dueText, QStringLiteral("Status: On Hold"), 2, false},
        {3, QString(), QString(), QStringLiteral("No due date"), QStringLiteral("Status: In Process"), 1, false},
        {4, QStringLiteral("Ship"), QString(), QStringLiteral("No due date"), QStringLiteral("Status: Completed"), 3, true},
        {5, QStringLiteral("Odd"), QString(), QStringLiteral("No due date"), QStringLiteral("Status: "), 0, false},
        {6, QStringLiteral("Idle"), QString(), QStringLiteral("No due date"), QStringLiteral("Status: None"), 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item);
        // Something typed in the panel for the step before is not carried over.
        pane->stepTitleTextField()->setText(QStringLiteral("typed"));
        pane->stepNoteTextView()->setPlainText(QStringLiteral("typed"));
        chooseInPopUp(c.item);
        const bool hasDue = c.date == dueText;
        EXPECT_EQ(pane->stepDueDateSwitchButton()->isChecked(), hasDue);
        EXPECT_EQ(pane->stepDueDateCalendarComboBox()->isEnabled(), hasDue);
        EXPECT_EQ(pane->stepDueDateCalendarComboBox()->calendarDate().date(), hasDue ? due.date() : QDate::currentDate());
        EXPECT_EQ(pane->processView()->stepDate(), c.date);
        EXPECT_EQ(pane->stepStatusButton()->currentIndex(), c.statusIndex);
        EXPECT_EQ(pane->processView()->stepStatus(), c.status);
        EXPECT_EQ(pane->stepTitleTextField()->text(), c.title);
        EXPECT_EQ(pane->processView()->stepTitle(), c.title);
        EXPECT_EQ(pane->stepNoteTextView()->toPlainText(), c.note);
        EXPECT_EQ(pane->processView()->stepNote(), c.note);
        EXPECT_EQ(pane->stepView()->focusWidget(), pane->stepTitleTextField());
        // Saving as it was shown keeps a completed step's date and drops any other's.
        pane->stepValidActivated();
        WABProjectStep *step = pane->editedStep();
        ASSERT_TRUE(step);
        EXPECT_EQ(step->completedDate(), c.keepsCompletion ? done : QDateTime());
    }
    window->hide();
}

// The question names the project, or says it has no name.
TEST_F(ProjectsProcessPaneTest, TheLastStepsQuestionNamesAProjectWithoutTitleAsUnnamed)
{
    WABProject *project = projectWithSteps(QString(), {{QStringLiteral("A"), 100, 0}});
    pane->setProjects({project});
    chooseInPopUp(2);
    saveStep(2);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0].informativeText.endsWith(QStringLiteral("the project \"(unamed project)\"?")))
        << alerts[0].informativeText.toStdString();
}

TEST_F(ProjectsProcessPaneTest, AStepThatIsNotUniqueRefusesTheSave)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 50, 0},
                                                                      {QStringLiteral("B"), 50, 0}});
    pane->setProjects({project});
    chooseInPopUp(2);
    // Another step takes the same identity.
    project->steps().at(1)->setUniqueId(project->steps().at(0)->uniqueId());
    pane->stepTitleTextField()->setText(QStringLiteral("Changed"));
    saveStep(1);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].messageText, QStringLiteral("This step can't be changed."));
    EXPECT_EQ(project->steps().at(0)->summary(), QStringLiteral("A"));
    EXPECT_EQ(project->steps().at(0)->status(), 0);
    EXPECT_EQ(project->status(), 0);
}

TEST_F(ProjectsProcessPaneTest, TheStripDrawsEachSegmentInTheColoursOfItsLook)
{
    // Selected (A), in process (B), completed (C).
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 30, 0},
                                                                      {QStringLiteral("B"), 30, 1},
                                                                      {QStringLiteral("C"), 40, 2}});
    project->steps().at(2)->setCompletedDate(QDateTime::currentDateTime());
    const int bw = WABProjectProcessView::scrollButtonWidth();
    WABProjectProcessView *strip = pane->processView();
    pane->setProjects({project});
    chooseInPopUp(2);
    strip->resize(700 + 2 * bw, 120);
    strip->reloadData();
    control()->setSelectedSegment(0);
    strip->finishScrolling();

    const QImage image = control()->grab().toImage();
    saveGalleryImage(QStringLiteral("projects-process-segments"), image);
    const qreal h = control()->height();
    const QList<ChevronPlacement> places = chevronPlacements(control()->width(), 3, control()->widthForSegment(2));
    const SegmentLook looks[] = {SegmentLook::Selected, SegmentLook::InProcess, SegmentLook::Inactive};
    for (int i = 0; i < 3; ++i) {
        const LookColours colours = lookColours(looks[i]);
        const int x = int(places[i].x + places[i].width - 40);
        // Pixel rows centred 55.5 points up (upper half, from 38 to 58) and 27.5
        // points up (lower half, from 19 to 38).
        const QColor upper = image.pixelColor(x, int(h - 55));
        const QColor lower = image.pixelColor(x, int(h - 28));
        EXPECT_TRUE(near(upper, mix(colours.upperBottom, colours.upperTop, 17.5 / 20)))
            << i << " upper " << describe(upper);
        EXPECT_TRUE(near(lower, mix(colours.lowerBottom, colours.lowerTop, 8.5 / 19)))
            << i << " lower " << describe(lower);
        // The dark bottom line.
        EXPECT_TRUE(near(image.pixelColor(x, int(h - 19)), colours.edge, 14)) << i;
    }

    saveGalleryImage(QStringLiteral("projects-process-strip"), strip->grab().toImage());
}

// A segment's label starts at the top of its rectangle, and its number badge
// is a pill 22 points wide up to step 9, from step 10 on the number's width
// and 20 more.
TEST_F(ProjectsProcessPaneTest, SegmentsLabelFromTheTopAndWidenTheBadgeFromStepTen)
{
    QList<std::tuple<QString, int, int>> steps;
    for (int i = 0; i < 11; ++i)
        steps.append({QString(QChar(u'A' + i)), 9, 0});
    WABProject *project = projectWithSteps(QStringLiteral("Long"), steps);
    WABProjectProcessView *strip = pane->processView();
    pane->setProjects({project});
    chooseInPopUp(2);
    strip->resize(700 + 2 * WABProjectProcessView::scrollButtonWidth(), 120);
    strip->reloadData();
    control()->setSelectedSegment(0);
    const QImage image = control()->grab().toImage();
    saveGalleryImage(QStringLiteral("projects-process-segments-eleven"), image);
    const qreal h = control()->height();
    const QList<QRectF> frames = control()->segmentRects();
    ASSERT_EQ(frames.size(), 11);

    // The first row of the selected segment's white label.
    QFont bold = control()->cell().font();
    bold.setBold(true);
    bold.setPointSizeF(11);
    const QFontMetricsF metrics(bold);
    const QRectF label = toDown(labelRect(QRectF(frames[0].x(), 0, frames[0].width(), h), false), h);
    int firstRow = -1;
    for (int y = int(label.top()) - 6; y < int(label.bottom()) && firstRow < 0; ++y)
        for (int x = int(label.left()); x < int(label.right()); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 215 && c.green() > 215 && c.blue() > 215) {
                firstRow = y;
                break;
            }
        }
    EXPECT_NEAR(firstRow, label.top() + metrics.ascent() - metrics.capHeight(), 1.5);

    const QColor pill(96, 102, 112);
    for (int segment : {0, 9}) {
        const QString number = QString::number(segment + 1);
        const Badge b = badge(segment + 1, metrics.horizontalAdvance(number),
                              QRectF(frames[segment].x(), 0, frames[segment].width(), h));
        const int row = int(toDown(b.left, h).top()) + 11;
        const int left = int(b.left.x()), right = int(b.right.right()) - 1;
        EXPECT_TRUE(near(image.pixelColor(left + 2, row), pill)) << segment << describe(image.pixelColor(left + 2, row));
        EXPECT_TRUE(near(image.pixelColor(right - 2, row), pill)) << segment << describe(image.pixelColor(right - 2, row));
        EXPECT_FALSE(near(image.pixelColor(right + 3, row), pill, 30)) << segment;
    }
}

// Without a data source the strip has no process and no steps: its title
// says so, the edit-step button is hidden and neither scroll button scrolls.
TEST(ProjectsProcessStrip, WithoutADataSourceItShowsNoProcessAndNoSteps)
{
    WABProjectProcessView strip;
    strip.reloadData();
    EXPECT_EQ(strip.stepsSegmentedControl()->segmentCount(), 0);
    EXPECT_EQ(strip.title(), QStringLiteral("Project Process: No Defined Process"));
    EXPECT_FALSE(strip.editStepButton()->isVisibleTo(&strip));
    EXPECT_FALSE(strip.isBackButtonEnabled());
    EXPECT_FALSE(strip.isNextButtonEnabled());
    EXPECT_EQ(strip.stepsSegmentedControl()->width(), strip.stepsScrollView()->width());
}

// A new strip, before anyone gives it steps: the bare title, two dim scroll
// buttons that do not scroll, and an empty control waiting 40 points up in
// the steps area until the first reload brings it down to the bottom.
TEST(ProjectsProcessStrip, ANewStripWaitsWithTheBareTitleAndDimButtons)
{
    WABProjectProcessView strip;
    EXPECT_EQ(strip.title(), QStringLiteral("Project Process:"));
    EXPECT_FALSE(strip.isBackButtonEnabled());
    EXPECT_FALSE(strip.isNextButtonEnabled());
    strip.nextButton()->click();
    EXPECT_EQ(strip.stepsOrigin(), 0);
    WABProjectStepsSegmentedControl *control = strip.stepsSegmentedControl();
    const int area = strip.stepsScrollView()->height();
    EXPECT_EQ(area, 60);
    EXPECT_EQ(control->segmentCount(), 0);
    EXPECT_EQ(control->geometry(), QRect(0, area - 100, strip.stepsScrollView()->width(), 60));
    strip.reloadData();
    EXPECT_EQ(control->geometry(), QRect(0, area - 70, strip.stepsScrollView()->width(), 70));
}

// The message page paints all but its lowest 26 points and centres the
// message in what it paints.
TEST(ProjectsProcessStrip, TheMessagePageLeavesItsFootUndrawn)
{
    WABProjectEmptyView page;
    page.setAttribute(Qt::WA_TranslucentBackground);
    page.setMessageString(QStringLiteral("No Project Selected"));
    page.resize(300, 101);
    QImage image(page.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    page.render(&image, {}, {}, QWidget::DrawChildren);
    saveGalleryImage(QStringLiteral("projects-process-message-page"), image);
    EXPECT_EQ(qAlpha(image.pixel(150, 101 - 26)), 0);
    EXPECT_EQ(qAlpha(image.pixel(150, 101 - 27)), 255);
    // The text's rows: dark pixels, centred in the painted 75 points.
    int top = -1, bottom = -1;
    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 300; ++x)
            if (qGray(image.pixel(x, y)) < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
            }
    ASSERT_GE(top, 0);
    EXPECT_NEAR((top + bottom) / 2.0, 75 / 2.0, 4);
}

// The panel's callout: the rounded body over all but the lowest 7 points and
// a pointer 12 wide whose tip is on the bottom edge, offset from the middle.
TEST(ProjectsStepPanelCallout, PointerHangsBelowTheBodyAtItsOffset)
{
    const QRectF bounds(0, 0, 100, 50);
    const QPainterPath callout = WABProjectHUDStepView::calloutPath(bounds, 10);
    const struct {
        QPointF point;
        bool inside;
    } cases[] = {
        {{50, 1}, true},     // the body reaches the top edge
        {{0.5, 0.5}, false}, // its corners are round (radius 6)
        {{20, 45}, false},   // nothing but the pointer below the body
        {{60, 49}, true},    // the tip, 10 right of the middle
        {{55, 44}, true},    // the pointer's base, 6 either side of the tip
        {{66.5, 44}, false},
        {{50, 49}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(callout.contains(c.point), c.inside) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(callout.boundingRect(), bounds);
}

TEST_F(ProjectsProcessPaneTest, StepPanelOpensOverItsSegment)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Draft"), 30, 1},
                                                                      {QStringLiteral("Review"), 70, 0}});
    project->steps().at(0)->setTextualDescription(QStringLiteral("First pass over the plan"));
    QWidget *tab = pane->processTabView();
    tab->resize(736, 330);
    pane->setProjects({project});
    tab->show();
    chooseInPopUp(2);
    ASSERT_TRUE(pane->processView()->editStepButton()->isEnabled());
    pane->processView()->editStepButton()->click();
    WCLKFadeWindow *panel = control()->editHUDPanel();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_TRUE(pane->processView()->editStepButton()->isChecked());
    EXPECT_EQ(pane->stepTitleTextField()->text(), QStringLiteral("Draft"));
    EXPECT_EQ(pane->stepStatusButton()->currentData().toInt(), 1);

    // Pane and panel together, the panel placed where it floats (above the
    // pane, over the list the pane sits under).
    const QPoint at = tab->mapFromGlobal(panel->pos());
    const int above = std::max(0, -at.y());
    QImage canvas = galleryCanvas(QSize(tab->width(), tab->height() + above));
    QPainter painter(&canvas);
    painter.drawImage(QPoint(0, above), tab->grab().toImage());
    painter.drawImage(at + QPoint(0, above), panel->grab().toImage());
    painter.end();
    saveGalleryImage(QStringLiteral("projects-process-step-panel"), canvas);
    // The panel's pointer tip is over the segment, 10 points right of its centre.
    const QPoint tip = control()->mapTo(tab, QPoint(int(panelAnchorX(0, control()->widthForSegment(0))), 70 - 55));
    EXPECT_NEAR(at.x() + panel->width() / 2, tip.x(), 1);

    pane->stepCancelActivated();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(pane->processView()->editStepButton()->isChecked());
}

TEST_F(ProjectsProcessPaneTest, TheListsSelectionDrivesThePaneBelowIt)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("Draft"), 40, 2},
                                                                      {QStringLiteral("Review"), 30, 1},
                                                                      {QStringLiteral("Ship"), 30, 0}});
    project->steps().at(0)->setCompletedDate(QDateTime::currentDateTime());
    auto list = std::make_unique<WABProjectLocalController>(model.get());
    auto module = std::make_unique<WABProjectController>(model.get(), list.get());
    module->applicationIsStarting();
    WABProjectProcessEditionController *below = list->processEditionController();
    ASSERT_TRUE(below);
    EXPECT_EQ(below->processTabView()->parentWidget(), list->middleSplitView());
    EXPECT_EQ(below->selectedTabIdentifier(), QStringLiteral("NoProject"));

    list->setSelectedObjects({QVariant::fromValue<QObject *>(project)});
    // The pane loads once the selection has rested.
    ASSERT_TRUE(QTest::qWaitFor([&list] { return !list->hasPendingSelectionChange(); }, 2000));
    EXPECT_EQ(below->selectedTabIdentifier(), QStringLiteral("OneProject"));
    EXPECT_EQ(below->editedProject(), project);
    WABProjectStepsSegmentedControl *steps = below->processView()->stepsSegmentedControl();
    EXPECT_EQ(steps->segmentCount(), 3);
    EXPECT_TRUE(below->shouldEditObjectForSegment(steps, 1));

    QWidget *view = module->projectMainView();
    view->resize(980, 640);
    view->show();
    below->stepsPopUp()->menu()->actions().at(3)->trigger();
    below->processView()->finishScrolling();
    saveGalleryImage(QStringLiteral("projects-tab-process-pane"), view->grab().toImage());

    // Archived projects are read-only here.
    list->setBoxIndex(1);
    EXPECT_FALSE(below->shouldEditObjectForSegment(steps, 1));
    view->hide();
    module.reset();
    list.reset();
    WABProjectController::setStartStopper({});
}

// The pane as the project list assembles it, with the resources below the
// strip, showing one project.
struct ListedPane
{
    std::unique_ptr<WABProjectLocalController> list;
    std::unique_ptr<WABProjectController> module;
    WABProjectProcessEditionController *pane = nullptr;
    WABProjectStepResourceOutlineView *resources = nullptr;

    ListedPane(WABProjectLocalModel *model, WABProject *project)
        : list(std::make_unique<WABProjectLocalController>(model))
        , module(std::make_unique<WABProjectController>(model, list.get()))
    {
        module->applicationIsStarting();
        pane = list->processEditionController();
        resources = qobject_cast<WABProjectStepResourceOutlineView *>(pane->resourceView());
        list->setSelectedObjects({QVariant::fromValue<QObject *>(project)});
        EXPECT_TRUE(QTest::qWaitFor([this] { return !list->hasPendingSelectionChange(); }, 2000));
    }
    ~ListedPane()
    {
        module.reset();
        list.reset();
        WABProjectController::setStartStopper({});
    }
    void choose(int item)
    {
        pane->stepsPopUp()->menu()->actions().at(item)->trigger();
        pane->processView()->finishScrolling();
    }
    // The first row of the files group, selected.
    void selectFirstFile()
    {
        const QModelIndex group = resources->resources()->index(0, 0);
        const QModelIndex leaf = resources->resources()->index(0, 0, group);
        ASSERT_TRUE(resources->resources()->leafAt(leaf));
        resources->outlineView()->selectionModel()->select(
            leaf, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    QAbstractButton *removeButton() const
    {
        return resources->findChild<QAbstractButton *>(QStringLiteral("removeResourcesButton"));
    }
};

// The remove button below follows whether the shown project takes changes
// (the details pane edits it, then saves), whichever came first: the
// selection or the change.
TEST_F(ProjectsProcessPaneTest, TheResourcesRemoveButtonFollowsWhetherTheProjectTakesChanges)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 50, 0},
                                                                      {QStringLiteral("B"), 50, 0}});
    ListedPane shown(model.get(), project);
    ASSERT_TRUE(shown.resources);
    shown.choose(2);
    ASSERT_EQ(shown.resources->resources()->addFilePaths({QStringLiteral("https://example.org/plan")}), 1);
    ASSERT_TRUE(shown.removeButton());

    ASSERT_NO_FATAL_FAILURE(shown.selectFirstFile());
    EXPECT_TRUE(shown.removeButton()->isEnabled());
    shown.pane->setIsEditable(false);
    EXPECT_FALSE(shown.removeButton()->isEnabled()) << "the details pane edits the project";
    shown.pane->setIsEditable(true);
    EXPECT_TRUE(shown.removeButton()->isEnabled()) << "selected while read-only, enabled once editable";
    EXPECT_TRUE(shown.pane->processView()->editStepButton()->isEnabled());

    // Back in the whole process the edit-step button stays off.
    shown.choose(0);
    shown.pane->setIsEditable(false);
    shown.pane->setIsEditable(true);
    EXPECT_FALSE(shown.pane->processView()->editStepButton()->isEnabled());
}

// While the project is edited in its card, choosing a step brings the card
// forward and leaves the edit-step button off; once the card stops editing
// the button is on again.
TEST_F(ProjectsProcessPaneTest, ChoosingAStepOfAProjectEditedInItsCardBringsTheCardForward)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 50, 0},
                                                                      {QStringLiteral("B"), 50, 0}});
    WABProjectLocalWindowController windows(model.get());
    windows.setScreenRect([] { return QRect(0, 0, 1400, 1000); });
    ListedPane shown(model.get(), project);
    shown.list->setWindowController(&windows);
    auto *card = qobject_cast<WABProjectKeyNoteController *>(windows.openInSeparateWindowWithProject(project));
    ASSERT_TRUE(card);
    ASSERT_TRUE(card->editProject());
    EXPECT_FALSE(shown.pane->isEditable()) << "the card's editing makes the pane read-only";
    card->projectWindow()->hide();
    QAbstractButton *editStep = shown.pane->processView()->editStepButton();

    shown.choose(3);
    EXPECT_EQ(shown.pane->editedStep(), project->steps().at(1)) << "the step is still shown";
    EXPECT_TRUE(card->projectWindow()->isVisible()) << "the card came forward";
    EXPECT_FALSE(editStep->isEnabled());

    card->abortEditing();
    EXPECT_TRUE(shown.pane->isEditable());
    shown.choose(2);
    EXPECT_TRUE(editStep->isEnabled());
    card->projectWindow()->hide();
}

// A chosen step whose identity another step took is still shown with its
// resources after the project is shown again; a removal is refused with a
// message and the store keeps both steps' resources.
TEST_F(ProjectsProcessPaneTest, AStepNoLongerUniqueStaysShownAndRefusesARemoval)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 50, 0},
                                                                      {QStringLiteral("B"), 50, 0}});
    ListedPane shown(model.get(), project);
    ASSERT_TRUE(shown.resources);
    const QString address = QStringLiteral("https://example.org/plan");
    for (int item : {3, 2}) {
        shown.choose(item);
        ASSERT_EQ(shown.resources->resources()->addFilePaths({address}), 1);
    }
    project->steps().at(1)->setUniqueId(project->steps().at(0)->uniqueId());
    ASSERT_TRUE(model->saveDataSource());
    shown.pane->setProjects({project});
    EXPECT_FALSE(shown.pane->showsEntireProcess()) << "the chosen step is kept";
    EXPECT_EQ(shown.pane->editedStep(), nullptr);
    ASSERT_EQ(shown.resources->resources()->leaves(WABProjectStepResources::Files).size(), 1)
        << "the step's resources are still shown";

    ASSERT_NO_FATAL_FAILURE(shown.selectFirstFile());
    alerts.clear();
    shown.resources->removeSelectedResources();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first().messageText, QStringLiteral("This step can't be changed."));
    for (WABProjectStep *step : project->steps())
        EXPECT_EQ(step->resourcesForKey(QStringLiteral("files")).size(), 1) << step->summary().toStdString();
}

namespace {

// Stands for the task and event modules' record makers: records what it is
// asked to make and makes nothing.
// The task and event modules' windows, as a step's menu reaches them by
// class name: what each was asked to open.
class ProcessPaneNewRecordWindows : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE QObject *editNewTaskWithOptions(const QVariantMap &options)
    {
        asked.append({QStringLiteral("task"), options});
        return nullptr;
    }
    Q_INVOKABLE QObject *editNewEventWithOptions(const QVariantMap &options)
    {
        asked.append({QStringLiteral("event"), options});
        return nullptr;
    }
    struct Request
    {
        QString kind;
        QVariantMap options;
    };
    QList<Request> asked;
};

} // namespace

// A step's menu opens a new task and a new event in their modules'
// windows, in edition mode with the step ticked; nothing is stored or
// linked before those windows save.
TEST_F(ProjectsProcessPaneTest, TasksAndEventsFromAStepOpenInTheirModulesWindowsWithTheStep)
{
    WABProject *project = projectWithSteps(QStringLiteral("Launch"), {{QStringLiteral("A"), 50, 0},
                                                                      {QStringLiteral("B"), 50, 0}});
    pane->setProjects({project});
    ProcessPaneNewRecordWindows windows;
    platform::ClassRegistry::registerClass(QStringLiteral("WABTaskLocalWindowController"), [&] { return &windows; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABEventLocalWindowController"), [&] { return &windows; });
    chooseInPopUp(3);
    // From the second segment's menu.
    QMenu *menu = control()->menuForSegment(1);
    ASSERT_TRUE(menu);
    for (QAction *item : menu->actions())
        if (item->text() == QStringLiteral("New Task for Step") || item->text() == QStringLiteral("New Event for Step"))
            item->trigger();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskLocalWindowController"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABEventLocalWindowController"));

    ASSERT_EQ(windows.asked.size(), 2);
    WABProjectStep *second = project->steps().at(1);
    const struct
    {
        const char *kind;
        QString editionKey, stepsKey;
    } cases[] = {{"task", kWABTaskWindowControllerIsEditionMode, kWABTaskWindowControllerSetProjectsSteps},
                 {"event", kWABEventWindowControllerIsEditionMode, kWABEventWindowControllerSetProjectsSteps}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].kind);
        const ProcessPaneNewRecordWindows::Request &request = windows.asked.at(i);
        EXPECT_EQ(request.kind, QLatin1String(cases[i].kind));
        EXPECT_TRUE(request.options.value(cases[i].editionKey).toBool());
        const QVariantList steps = request.options.value(cases[i].stepsKey).toList();
        ASSERT_EQ(steps.size(), 1);
        EXPECT_EQ(steps.first().value<QObject *>(), second);
    }
    // The event gets an hour, from a whole hour within the next one.
    const QDateTime start = windows.asked.at(1).options.value(kWABEventWindowControllerSetStartDate).toDateTime();
    ASSERT_TRUE(start.isValid());
    EXPECT_EQ(start.time().minute(), 0);
    EXPECT_GT(start, QDateTime::currentDateTime());
    EXPECT_LE(start, QDateTime::currentDateTime().addSecs(3600));
    EXPECT_EQ(start.secsTo(windows.asked.at(1).options.value(kWABEventWindowControllerSetEndDate).toDateTime()), 3600);
    // Nothing was saved, so nothing is linked.
    EXPECT_TRUE(second->resourcesForKey(QStringLiteral("tasks")).isEmpty());
    EXPECT_TRUE(second->resourcesForKey(QStringLiteral("events")).isEmpty());
}

#include "ProjectsProcessPaneTest.moc"
