#include "ProjectCategoryStoreStandIn.h"
#include "ProjectsModuleTabFixture.h"

#include "WABProjectController.h"
#include "WABProjectListModel.h"
#include "WABProjectLocalController.h"
#include "WABProjectLocalDetailsViewController.h"
#include "WABProjectLocalFilterController.h"
#include "WABProjectFilterCell.h"
#include "WABProjectKeyNoteController.h"
#include "WABProjectLocalWindowController.h"
#include "WABCategoryPanelController.h"
#include "WABProjectEditionController.h"

#include <QApplication>
#include <QDeadlineTimer>
#include "WABProjectPluginController.h"
#include "WABProjectProcessEditionController.h"

#include "WABProjectFilterArrayController.h"
#include "WABProjectGroup.h"
#include "WABProjectResource.h"
#include "WABProjectLabels.h"
#include "WABProjectStatusArrayController.h"
#include "WABProjectDetailsView.h"
#include "WABProjectStepResources.h"
#include "WABProjectSLOutlineView.h"
#include "WABProjectStepResourceOutlineView.h"
#include "WABGroupView.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKFilterSegmentedControl.h"

#include "WABProjectListRules.h"
#include "WABProjectTableView.h"
#include "WABMetalOnOffButton.h"
#include "WTKSplitView.h"

#include "platform/testmain/GalleryHelper.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/ui/ResponderChain.h"
#include "platform/ui/StoreAlerts.h"

#include <QTreeView>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

class ProjectsModuleTabTest : public ProjectsModuleTabFixture
{
};

TEST_F(ProjectsModuleTabTest, TheTabShowsTheSourcesAndTheProjectsOfTheSelectedBox)
{
    openModel();
    newProject(QStringLiteral("Beta"));
    newProject(QStringLiteral("alpha"));
    newProject(QStringLiteral("Archived"), 1);
    newProject(QStringLiteral("Thrown"), -1);
    ASSERT_TRUE(model->saveDataSource());
    start();

    QListWidget *outline = module->pluginController()->outlineView();
    ASSERT_EQ(outline->count(), 3);
    EXPECT_EQ(outline->item(0)->text(), QStringLiteral("Projects"));
    EXPECT_EQ(outline->item(1)->text(), QStringLiteral("Archived Projects"));
    EXPECT_EQ(outline->item(2)->text(), QStringLiteral("Trash"));
    EXPECT_EQ(outline->currentRow(), 0);
    EXPECT_EQ(list->boxIndex(), 0);
    EXPECT_EQ(listedSummaries(), (QStringList{QStringLiteral("alpha"), QStringLiteral("Beta")}));
    EXPECT_EQ(list->statusLine(), QStringLiteral("2 projects"));

    outline->setCurrentRow(2);
    EXPECT_EQ(list->boxIndex(), -1);
    EXPECT_EQ(listedSummaries(), QStringList{QStringLiteral("Thrown")});
    outline->setCurrentRow(1);
    EXPECT_EQ(listedSummaries(), QStringList{QStringLiteral("Archived")});
    outline->setCurrentRow(0);
    EXPECT_EQ(list->boxIndex(), 0);

    // A project added and saved elsewhere shows up.
    newProject(QStringLiteral("Gamma"));
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(listedSummaries().size(), 3);

    QWidget *view = module->projectMainView();
    view->resize(900, 420);
    view->show();
    list->setSelectedObjects({list->arrangedObjects().first()});
    const QImage image = view->grab().toImage();
    saveGalleryImage(QStringLiteral("projects-tab"), image);
    EXPECT_EQ(image.size(), QSize(900, 420) * image.devicePixelRatio());
}

// A source's project count is drawn at the right of its row while "Show
// items" is on; a source without projects never shows one, and the name
// stays where it is either way.
TEST_F(ProjectsModuleTabTest, ASourceShowsItsCountOnlyWhileShowItemsIsOnAndNeverZero)
{
    openModel();
    for (const char *name : {"One", "Two", "Three"})
        newProject(QString::fromLatin1(name));
    ASSERT_TRUE(model->saveDataSource());
    start();
    QListWidget *outline = module->pluginController()->outlineView();
    ASSERT_EQ(outline->count(), 3);
    EXPECT_EQ(model->pluginProjectNode()->nodeData().toMap().value(QStringLiteral("Number")).toInt(), 3);
    QWidget *view = module->projectMainView();
    view->resize(900, 420);
    view->show();
    // The selection is moved to the trash so that the rows compared are
    // drawn the same way in every grab.
    outline->setCurrentRow(2);

    platform::UserDefaults &settings = platform::UserDefaults::standardUserDefaults();
    const QVariant kept = settings.objectForKey(QStringLiteral("ShowItems"));
    const auto grabRow = [&](int row, bool showItems, bool rightPart) {
        settings.setBool(showItems, QStringLiteral("ShowItems"));
        const QRect rect = outline->visualItemRect(outline->item(row));
        const QRect part = rightPart ? QRect(rect.right() - 40, rect.top(), 40, rect.height())
                                     : QRect(rect.left(), rect.top(), 80, rect.height());
        return outline->viewport()->grab(part).toImage();
    };
    struct Case
    {
        int row;
        bool rightPart;
        bool differs;
        const char *what;
    };
    const Case cases[] = {
        {0, true, true, "three projects: the count comes and goes"},
        {0, false, false, "the name does not move"},
        {1, true, false, "no archived project: no count either way"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(grabRow(c.row, true, c.rightPart) != grabRow(c.row, false, c.rightPart), c.differs) << c.what;
    if (kept.isValid())
        settings.setObject(kept, QStringLiteral("ShowItems"));
    else
        settings.removeObjectForKey(QStringLiteral("ShowItems"));
}

// The main window selects the active projects when a drag hovers over the
// module's button: a source already shown is not shown again (its list is
// not reloaded under the drag), another one is.
TEST_F(ProjectsModuleTabTest, SelectingTheShownSourceAgainLeavesItAlone)
{
    openModel();
    newProject(QStringLiteral("Active"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    WABProjectPluginController *sources = module->pluginController();
    ASSERT_EQ(sources->outlineView()->currentRow(), 0);
    QSignalSpy shown(sources, &WABProjectPluginController::nodeSelected);
    sources->selectPluginNode(model->pluginProjectNode());
    EXPECT_EQ(shown.count(), 0);
    sources->selectPluginNode(model->projectArchivePluginNode());
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.at(0).at(0).toInt(), 1);
    EXPECT_EQ(list->boxIndex(), 1);
    sources->selectPluginNode(model->pluginProjectNode());
    EXPECT_EQ(sources->outlineView()->currentRow(), 0);
    EXPECT_EQ(list->boxIndex(), 0);
}

TEST_F(ProjectsModuleTabTest, AStoreThatCannotBeOpenedIsKeptAsideAndTheStartGoesOn)
{
    platform::installStoreProblemAlerts();
    QFile file(storePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is not a project store");
    file.close();
    model = std::make_unique<WABProjectLocalModel>(storePath());
    EXPECT_TRUE(model->open());
    QString stoppedWith;
    WABProjectController::setStartStopper([&](const QString &message) { stoppedWith = message; });
    start();
    QCoreApplication::processEvents();
    platform::setStoreProblemHandler({});
    const QStringList kept = QFileInfo(storePath()).dir().entryList(
        {QFileInfo(storePath()).fileName() + QStringLiteral(".damaged-*")});
    ASSERT_EQ(kept.size(), 1);
    const QString keptPath = QFileInfo(storePath()).dir().filePath(kept.first());
    const auto told = std::find_if(alerts.cbegin(), alerts.cend(), [&](const platform::AlertRequest &alert) {
        return alert.informativeText.contains(keptPath);
    });
    ASSERT_NE(told, alerts.cend());
    EXPECT_EQ(told->style, platform::AlertRequest::Style::Critical);
    EXPECT_TRUE(told->messageText.contains(QStringLiteral("Projects.coredata")));
    EXPECT_TRUE(stoppedWith.isEmpty());
    QFile again(keptPath);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray("this is not a project store"));
}

TEST_F(ProjectsModuleTabTest, StoredDividerPositionsAreKeptWithinTheirLimits)
{
    const struct
    {
        double stored;
        int width;
    } widths[] = {{0, 200}, {60, 200}, {300, 250}, {180, 180}};
    for (const auto &row : widths)
        EXPECT_EQ(WABProjectController::leftColumnWidth(row.stored), row.width) << row.stored;
    EXPECT_EQ(WABProjectController::sourcesHeight(0, 800), 200);
    EXPECT_EQ(WABProjectController::sourcesHeight(-5, 800), 200);
    EXPECT_EQ(WABProjectController::sourcesHeight(700, 800), 200);
    EXPECT_EQ(WABProjectController::sourcesHeight(150, 800), 150);
    EXPECT_FALSE(WABProjectController::sourcesHeightIsKept(200, 250)) << "replaced, though by the same value";
    EXPECT_EQ(WABProjectController::constrainVertical(30), 80);
    EXPECT_EQ(WABProjectController::constrainVertical(400), 250);
    EXPECT_EQ(WABProjectController::constrainHorizontal(50, 800), 100);
    EXPECT_EQ(WABProjectController::constrainHorizontal(700, 800), 600);
}

// The start lays the tab out from the stored dividers, each brought within
// its limits (a sources height that no window could hold is replaced and
// said so); the quit stores the layout the user leaves.
TEST_F(ProjectsModuleTabTest, TheStartLaysTheDividersOutFromTheStoredOnesAndTheQuitStoresThem)
{
    const QString leftKey = QStringLiteral("3.2_ProjectVerticalSplitPosition");
    const QString sourcesKey = QStringLiteral("3.2_ProjectHorizSplitViewPosition");
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setDouble(300, leftKey);
    defaults.setDouble(-5, sourcesKey);
    static QStringList logged;
    logged.clear();
    platform::setLogSink([](const QString &line) { logged << line; });
    openModel();
    start();
    platform::setLogSink(nullptr);
    EXPECT_EQ(module->mainSplitView()->sizes().value(0), 250);
    EXPECT_EQ(module->horizSplitView()->sizes().value(0), 200);
    EXPECT_TRUE(logged.join(u'\n').contains(
        QLatin1String("*** Project splitter filter position was ugly, value has been reseted ***")))
        << logged.join(u'|').toStdString();

    module->applicationIsTerminating();
    EXPECT_EQ(defaults.doubleForKey(leftKey), 250);
    EXPECT_EQ(defaults.doubleForKey(sourcesKey), 200);
    defaults.removeObjectForKey(leftKey);
    defaults.removeObjectForKey(sourcesKey);
}

// The dividers of the tab, dragged by the mouse, stop at their limits: the
// left column between 80 and 250, the sources at least 100 high and at most
// three quarters of the window.
TEST_F(ProjectsModuleTabTest, DraggedDividersStopAtTheirLimits)
{
    openModel();
    start();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(module->projectMainView());
    window.resize(900, 700);
    window.show();
    QCoreApplication::processEvents();
    const auto drag = [](QSplitter *split, int to) {
        QSplitterHandle *divider = split->handle(1);
        const QPoint from = divider->rect().center();
        const QPoint start = divider->mapTo(split, from);
        const QPoint target = split->orientation() == Qt::Horizontal ? QPoint(to, start.y()) : QPoint(start.x(), to);
        const auto send = [&](QEvent::Type type, const QPoint &inSplit, Qt::MouseButtons buttons) {
            const QPoint local = divider->mapFrom(split, inSplit);
            QMouseEvent event(type, local, divider->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(divider, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        send(QEvent::MouseMove, (start + target) / 2, Qt::LeftButton);
        send(QEvent::MouseMove, target, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, target, Qt::NoButton);
        return split->sizes().value(0);
    };
    const int windowHeight = window.frameGeometry().height();
    const struct
    {
        QSplitter *split;
        int to, expected;
    } drags[] = {{module->mainSplitView(), 30, 80},
                 {module->mainSplitView(), 400, 250},
                 {module->mainSplitView(), 180, -1},
                 {module->horizSplitView(), 50, 100},
                 {module->horizSplitView(), 680, windowHeight * 3 / 4},
                 {module->horizSplitView(), 220, -1}};
    for (const auto &d : drags) {
        SCOPED_TRACE(d.to);
        // -1: inside the limits, the divider goes where the mouse took it
        // (give or take the grip's own offset).
        if (d.expected < 0)
            EXPECT_NEAR(drag(d.split, d.to), d.to, 3);
        else
            EXPECT_EQ(drag(d.split, d.to), d.expected);
    }
    layout->removeWidget(module->projectMainView());
    module->projectMainView()->setParent(nullptr);
}

// The main window as the list asks it: the module shown and the search field.
class ProjectsTabSearchShell : public QObject
{
    Q_OBJECT
public:
    explicit ProjectsTabSearchShell(QObject *shown)
        : m_shown(shown)
    {
        platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [this] { return this; });
        platform::ClassRegistry::registerClass(QStringLiteral("WABProjectController"), [shown] { return shown; });
    }
    ~ProjectsTabSearchShell() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABController"));
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABProjectController"));
    }
    Q_INVOKABLE QObject *activeMainController() { return m_active ? m_shown : nullptr; }
    Q_INVOKABLE QLineEdit *searchTextField() { return &field; }
    QLineEdit field;
    bool m_active = true;

private:
    QObject *m_shown;
};

// A save while the active projects are shown puts the shown filter's search
// back into the main search field; in another box or another module the
// field is left alone.
TEST_F(ProjectsModuleTabTest, ASaveGivesTheSearchFieldTheSearchOfTheShownFilter)
{
    openModel();
    newProject(QStringLiteral("Garden"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    ProjectsTabSearchShell shell(module.get());
    shell.field.setText(QStringLiteral("Gar"));
    list->searchActivated(&shell.field);
    const auto saveWith = [&](const QString &typed) {
        shell.field.setText(typed);
        newProject(QStringLiteral("Orchard"));
        ASSERT_TRUE(model->saveDataSource());
        QCoreApplication::processEvents();
    };
    ASSERT_NO_FATAL_FAILURE(saveWith(QStringLiteral("elsewhere")));
    EXPECT_EQ(shell.field.text(), QStringLiteral("Gar"));
    shell.m_active = false;
    ASSERT_NO_FATAL_FAILURE(saveWith(QStringLiteral("contacts' search")));
    EXPECT_EQ(shell.field.text(), QStringLiteral("contacts' search"));
    shell.m_active = true;
    module->pluginController()->outlineView()->setCurrentRow(1);
    ASSERT_NO_FATAL_FAILURE(saveWith(QStringLiteral("archive")));
    EXPECT_EQ(shell.field.text(), QStringLiteral("archive"));
}

TEST_F(ProjectsModuleTabTest, CompletingAProjectAsksOnceAboutItsOpenStepsInStepOrder)
{
    openModel();
    WABProject *project = newProject(QStringLiteral("House"));
    WABProjectStep *a = addStep(project, QStringLiteral("A"));
    WABProjectStep *done = addStep(project, QStringLiteral("Done"));
    done->setStatus(2);
    WABProjectStep *b = addStep(project, QStringLiteral("B"));
    project->setPercentComplete(40);
    ASSERT_TRUE(model->saveDataSource());
    start();

    nextAnswer = 1; // "Don't complete steps"
    list->applyStatus(WABProjectCompleted, project);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts.first().informativeText.contains(QStringLiteral("(A, B)")))
        << alerts.first().informativeText.toStdString();
    EXPECT_EQ(alerts.first().buttons.value(0), QStringLiteral("Complete all steps"));
    EXPECT_EQ(a->status(), 0);
    EXPECT_EQ(project->status(), int(WABProjectCompleted));
    EXPECT_TRUE(project->completedDate().isValid());
    EXPECT_EQ(project->percentComplete(), 100.0) << "a completed project is done in full";

    list->applyStatus(WABProjectInProgress, project);
    EXPECT_FALSE(project->completedDate().isValid());
    nextAnswer = 0;
    list->applyStatus(WABProjectCompleted, project);
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_EQ(a->status(), 2);
    EXPECT_EQ(b->status(), 2);
    // Nothing left open: no question.
    list->applyStatus(WABProjectCompleted, project);
    EXPECT_EQ(alerts.size(), 2);
}

// Leaving Completed: not started again takes the percentage to 0, a
// computed percentage goes back to the share of the completed steps, a typed
// one stays; the completion date goes in every case.
TEST_F(ProjectsModuleTabTest, AProjectSetBackFromCompletedTakesThePercentageOfItsNewStatus)
{
    openModel();
    const struct
    {
        bool computed;
        int to;
        double percent;
    } cases[] = {
        {false, WABProjectNotStartedYet, 0}, {false, WABProjectInProgress, 100}, {false, WABProjectOnHold, 100},
        {true, WABProjectNotStartedYet, 30}, {true, WABProjectInProgress, 30},   {true, WABProjectCancelled, 30},
    };
    QList<WABProject *> projects;
    for (const auto &c : cases) {
        WABProject *project = newProject(QStringLiteral("House"));
        addStep(project, QStringLiteral("Walls"))->setPercent(70);
        WABProjectStep *done = addStep(project, QStringLiteral("Plans"));
        done->setPercent(30);
        done->setStatus(2);
        project->setAutomaticPercentComplete(c.computed);
        project->setPercentComplete(c.computed ? 30 : 40);
        projects << project;
    }
    ASSERT_TRUE(model->saveDataSource());
    start();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(testing::Message() << (c.computed ? "computed, to " : "typed, to ") << c.to);
        nextAnswer = 1; // "Don't complete steps"
        list->applyStatus(WABProjectCompleted, projects.at(i));
        EXPECT_EQ(projects.at(i)->percentComplete(), 100.0);
        list->applyStatus(c.to, projects.at(i));
        EXPECT_EQ(projects.at(i)->percentComplete(), c.percent);
        EXPECT_FALSE(projects.at(i)->completedDate().isValid());
    }
}

namespace {

// What a change of status left on a project: its status, whether it has a
// completion date, its percentage, its steps' statuses and whether it was saved.
struct StatusOutcome
{
    int status;
    bool completedDate;
    double percent;
    QList<int> steps;
    bool saved;
    bool operator==(const StatusOutcome &) const = default;
};

std::ostream &operator<<(std::ostream &out, const StatusOutcome &o)
{
    out << "status " << o.status << (o.completedDate ? ", completed date" : ", no completed date") << ", "
        << o.percent << " %, steps";
    for (int step : o.steps)
        out << ' ' << step;
    return out << (o.saved ? ", saved" : ", not saved");
}

} // namespace

TEST_F(ProjectsModuleTabTest, AStatusChosenInTheDetailsPaneHasTheEffectsOfTheSameChoiceInTheList)
{
    openModel();
    // Twin projects with open steps A and B: one is changed from the list's
    // check box, the other from the details pane's status pop-up.
    const auto twin = [this](const QString &name, int status) {
        WABProject *project = newProject(name);
        addStep(project, QStringLiteral("A"));
        addStep(project, QStringLiteral("B"));
        project->setStatus(status);
        project->setPercentComplete(40);
        if (status == WABProjectCompleted)
            project->setCompletedDate(QDateTime(QDate(2026, 1, 5), QTime(9, 0)));
        return project;
    };
    int saves = 0;
    const auto outcome = [&saves](WABProject *project) {
        QList<int> steps;
        for (WABProjectStep *step : project->steps())
            steps << step->status();
        const StatusOutcome result{project->status(), project->completedDate().isValid(), project->percentComplete(),
                                   steps, saves > 0};
        saves = 0;
        return result;
    };
    WABProjectLocalDetailsViewController *details = nullptr;
    const auto popUp = [&details] {
        return qobject_cast<WTKDetailsPopUpButton *>(
            details->projectDetailsView()->viewForKey(QStringLiteral("status")));
    };
    const auto choose = [&popUp](int status) {
        const QVariantList entries = WABProjectStatusArrayController::statusEntries();
        for (int i = 0; i < entries.size(); ++i)
            if (entries.at(i).toMap().value(QStringLiteral("value")).toInt() == status) {
                popUp()->menu()->actions().at(i)->trigger();
                return;
            }
        ADD_FAILURE() << "no item for status " << status;
    };

    const struct
    {
        int from;
        int flag; // the check box's new state in mode 0
        int answer;
        StatusOutcome expected;
    } cases[] = {
        {WABProjectNotStartedYet, WABProjectListRules::On, 0, {WABProjectCompleted, true, 100, {2, 2}, true}},
        {WABProjectOnHold, WABProjectListRules::On, 1, {WABProjectCompleted, true, 100, {0, 0}, true}},
        {WABProjectCompleted, WABProjectListRules::Off, 0, {WABProjectNotStartedYet, false, 0, {0, 0}, true}},
    };
    WABProject *listed[std::size(cases)];
    WABProject *paned[std::size(cases)];
    for (size_t i = 0; i < std::size(cases); ++i) {
        listed[i] = twin(QStringLiteral("List %1").arg(i), cases[i].from);
        paned[i] = twin(QStringLiteral("Pane %1").arg(i), cases[i].from);
    }
    ASSERT_TRUE(model->saveDataSource());
    start();
    QObject::connect(model.get(), &WABProjectLocalModel::dataSourceSaved, list.get(), [&saves] { ++saves; });
    details = list->localDetailsController();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto &c = cases[i];
        const int status = WABProjectListRules::statusForFlag(c.flag, 0);
        nextAnswer = c.answer;
        alerts.clear();
        saves = 0;
        list->statusFromCheckActivated(listed[i], c.flag);
        const QList<platform::AlertRequest> fromList = alerts;
        EXPECT_EQ(outcome(listed[i]), c.expected) << "list, case " << i;

        alerts.clear();
        list->setSelectedObjects({QVariant::fromValue<QObject *>(paned[i])});
        ASSERT_EQ(details->owner(), paned[i]);
        saves = 0;
        choose(status);
        EXPECT_EQ(outcome(paned[i]), c.expected) << "pane, case " << i;
        ASSERT_EQ(alerts.size(), fromList.size()) << "case " << i;
        if (!alerts.isEmpty()) {
            EXPECT_EQ(alerts.first().informativeText, fromList.first().informativeText);
        }
        EXPECT_EQ(popUp()->shownTitle(), WABHumanReadableProjectStatus(status));
    }

    // Chosen while quick-editing, the status is part of the edit: nothing
    // moves until the edit ends, then it has the same effects.
    WABProject *quick = twin(QStringLiteral("Quick"), WABProjectInProgress);
    ASSERT_TRUE(model->saveDataSource());
    list->setSelectedObjects({QVariant::fromValue<QObject *>(quick)});
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    alerts.clear();
    nextAnswer = 0;
    saves = 0;
    choose(WABProjectCompleted);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(quick->status(), int(WABProjectInProgress));
    EXPECT_EQ(popUp()->shownTitle(), WABHumanReadableProjectStatus(WABProjectCompleted));
    details->quickEdit();
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(outcome(quick), (StatusOutcome{WABProjectCompleted, true, 100, {2, 2}, true}));

    // A project its card is editing keeps its status; the card comes forward.
    const auto followed = followedWindows();
    WABProjectLocalWindowController &windows = *followed;
    WABProject *carded = twin(QStringLiteral("Carded"), WABProjectInProgress);
    ASSERT_TRUE(model->saveDataSource());
    list->setSelectedObjects({QVariant::fromValue<QObject *>(carded)});
    WABProjectKeyNoteController *card = windows.editInSeparateWindowWithProject(carded);
    ASSERT_TRUE(card && card->isEditing());
    card->projectWindow()->hide();
    alerts.clear();
    saves = 0;
    choose(WABProjectCompleted);
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(carded->status(), int(WABProjectInProgress));
    EXPECT_TRUE(card->projectWindow()->isVisible()) << "the card is brought forward";
    EXPECT_EQ(popUp()->shownTitle(), WABHumanReadableProjectStatus(WABProjectInProgress));
    card->abortEditing();
}

TEST_F(ProjectsModuleTabTest, TheSidebarListsContactsAndNarrowsTheListAndKeepsTheStatusFilter)
{
    openModel();
    WABProject *withBob = newProject(QStringLiteral("With Bob"));
    auto *bob = context()->insertNewObject<WABProjectPerson>(QStringLiteral("Contact"));
    context()->assignObjectToPersistentStore(bob, model->projectManager()->primaryStore());
    bob->setUniqueId(QStringLiteral("bob"));
    bob->setObjectForKey(withBob->entireProcessStep(), QStringLiteral("step"));
    WABProject *alone = newProject(QStringLiteral("Alone"));
    alone->setStatus(WABProjectInProgress);
    withBob->setStatus(WABProjectInProgress);
    ASSERT_TRUE(model->saveDataSource());
    list = std::make_unique<WABProjectLocalController>(model.get());
    list->localFilterController()->setContactLookup([](const QString &id) -> WABProjectSidebarRows::Contact {
        return {id == QLatin1String("bob") ? QStringLiteral("Bob Brown") : QString(), QLatin1Char('p')};
    });
    module = std::make_unique<WABProjectController>(model.get(), list.get());
    module->applicationIsStarting();

    QStringList names;
    WABProjectGroup *bobRow = nullptr;
    for (WABProjectGroup *row : list->localFilterController()->rows()) {
        names << WABProjectLocalFilterController::displayName(row);
        if (row->refUID() == QLatin1String("bob"))
            bobRow = row;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("CONTACTS"))) << names.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(names.contains(QStringLiteral("Important Projects to do")));
    ASSERT_TRUE(bobRow);
    EXPECT_EQ(bobRow->name(), QStringLiteral("Bob Brown"));

    // The button at the right of a contact's row opens the contact; the rest
    // of the row only selects it.
    WTKTableView *sidebar = list->localFilterController()->projectFilterTableView();
    auto *cells = qobject_cast<WABProjectFilterCell *>(sidebar->itemDelegate());
    ASSERT_TRUE(cells);
    WABProjectGroup *opened = nullptr;
    cells->setRowButtonAction([&opened](WABProjectGroup *row) { opened = row; });
    const int bobIndex = int(list->localFilterController()->rows().indexOf(bobRow));
    const QModelIndex bobCell = sidebar->model()->index(bobIndex, 0);
    QStyleOptionViewItem option;
    option.rect = QRect(0, 0, 200, 20);
    const auto releaseAt = [&](const QPoint &at, const QModelIndex &cell) {
        QMouseEvent release(QEvent::MouseButtonRelease, at, sidebar->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        return cells->editorEvent(&release, sidebar->model(), option, cell);
    };
    EXPECT_FALSE(releaseAt(QPoint(40, 10), bobCell));
    EXPECT_EQ(opened, nullptr);
    EXPECT_TRUE(releaseAt(WABProjectFilterCell::buttonRect(option.rect).center(), bobCell));
    EXPECT_EQ(opened, bobRow);
    opened = nullptr;
    EXPECT_FALSE(releaseAt(WABProjectFilterCell::buttonRect(option.rect).center(), sidebar->model()->index(1, 0)))
        << "All Projects has no contact button";
    EXPECT_EQ(opened, nullptr);
    // The Find mark of a row that holds a search reaches the same answer:
    // left of a contact row's button, at the right of another row.
    WABProjectGroup *allRow = list->localFilterController()->rows().value(1);
    ASSERT_TRUE(allRow);
    const QModelIndex allCell = sidebar->model()->index(1, 0);
    EXPECT_FALSE(releaseAt(WABProjectFilterCell::findRect(option.rect, false).center(), allCell))
        << "no mark without a search";
    for (WABProjectGroup *row : {bobRow, allRow})
        row->setSearchPredicate(WABProjectListRules::searchPredicate(QStringLiteral("plan"), false, false));
    EXPECT_TRUE(releaseAt(WABProjectFilterCell::findRect(option.rect, true).center(), bobCell));
    EXPECT_EQ(opened, bobRow);
    opened = nullptr;
    EXPECT_TRUE(releaseAt(WABProjectFilterCell::findRect(option.rect, false).center(), allCell));
    EXPECT_EQ(opened, allRow);
    opened = nullptr;
    for (WABProjectGroup *row : {bobRow, allRow})
        row->setSearchPredicate({});

    list->statusSegmentControl()->setSelectedSegment(2);
    list->statusSegmentControlActivated(nullptr);
    list->filterController()->projectsFilterArrayController()->setSelectedObjects({QVariant::fromValue<QObject *>(bobRow)});
    EXPECT_EQ(listedSummaries(), QStringList{QStringLiteral("With Bob")});
    withBob->setStatus(WABProjectOnHold);
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_TRUE(listedSummaries().isEmpty()) << "the in-process restriction holds in the contact's row";

    // The archive has no sections.
    module->pluginController()->outlineView()->setCurrentRow(1);
    for (WABProjectGroup *row : list->localFilterController()->rows())
        EXPECT_GT(row->order(), 3) << WABProjectLocalFilterController::displayName(row).toStdString();
}

// The category section's "No Category" row: it lists the projects without a
// project category (none, or "0" as primary), follows categories made since
// it was made, and goes once no project of the box needs it. A box without
// projects shows "All Projects" uncounted and no section.
TEST_F(ProjectsModuleTabTest, TheNoCategoryRowListsTheProjectsWithoutAProjectCategoryOnly)
{
    CategoryStoreStandIn store;
    platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [&store] { return &store; });
    const auto restore
        = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController")); });
    openModel();
    WABProject *plain = newProject(QStringLiteral("Plain"));
    WABProject *zeroed = newProject(QStringLiteral("Zeroed"));
    zeroed->setValueForKey(QStringLiteral("0"), QStringLiteral("primaryCategoryId"));
    newProject(QStringLiteral("Worked"))->setPrimaryCategoryId(QStringLiteral("c-work"));
    ASSERT_TRUE(model->saveDataSource());
    start();

    WABProjectLocalFilterController *sidebar = list->localFilterController();
    const auto categoryRows = [sidebar] {
        QStringList names;
        for (WABProjectGroup *row : sidebar->rows())
            if (row->order() == 3 || row->order() == 2)
                names << WABProjectLocalFilterController::displayName(row);
        return names;
    };
    const auto noCategoryRow = [sidebar]() -> WABProjectGroup * {
        for (WABProjectGroup *row : sidebar->rows())
            if (row->order() == 2 && row->reference() == QLatin1String("0"))
                return row;
        return nullptr;
    };
    const auto listedUnder = [&](WABProjectGroup *row) {
        sidebar->projectsFilterArrayController()->setSelectedObjects({QVariant::fromValue<QObject *>(row)});
        return listedSummaries();
    };
    EXPECT_EQ(categoryRows().size(), 3) << categoryRows().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(categoryRows().contains(QStringLiteral("CATEGORIES")));
    EXPECT_TRUE(categoryRows().contains(QStringLiteral("Work")));
    ASSERT_TRUE(noCategoryRow());
    EXPECT_EQ(noCategoryRow()->name(), QStringLiteral("No Category"));
    EXPECT_EQ(listedUnder(noCategoryRow()), (QStringList{QStringLiteral("Plain"), QStringLiteral("Zeroed")}));
    EXPECT_EQ(sidebar->allProjectGroup()->nbElements(), 3);

    // A category made after the row: its project is listed under it and no
    // longer under "No Category".
    store.add(QStringLiteral("c-new"), QStringLiteral("Fresh"));
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"), &store);
    plain->setPrimaryCategoryId(QStringLiteral("c-new"));
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_TRUE(categoryRows().contains(QStringLiteral("Fresh"))) << categoryRows().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(noCategoryRow());
    EXPECT_EQ(listedUnder(noCategoryRow()), QStringList{QStringLiteral("Zeroed")});

    // The last project without a category gets one: the row goes.
    zeroed->setPrimaryCategoryId(QStringLiteral("c-home"));
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(noCategoryRow(), nullptr) << categoryRows().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(categoryRows().size(), 4) << categoryRows().join(QLatin1Char('|')).toStdString();

    // The empty trash: no count, no section.
    module->pluginController()->outlineView()->setCurrentRow(2);
    EXPECT_EQ(list->boxIndex(), -1);
    EXPECT_EQ(sidebar->allProjectGroup()->nbElements(), 0);
    EXPECT_TRUE(categoryRows().isEmpty()) << categoryRows().join(QLatin1Char('|')).toStdString();
}

// Quitting saves what is left to save, and that last save is not followed:
// the list is not fetched again on the way out.
TEST_F(ProjectsModuleTabTest, TheSaveAtQuitIsTheLastTheListFollows)
{
    openModel();
    newProject(QStringLiteral("First"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    newProject(QStringLiteral("Second"));
    ASSERT_TRUE(model->saveDataSource());
    EXPECT_EQ(listedSummaries(), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));

    newProject(QStringLiteral("Unsaved"));
    list->applicationIsTerminating();
    EXPECT_FALSE(context()->hasChanges()) << "the quit saves the store";
    EXPECT_EQ(listedSummaries(), (QStringList{QStringLiteral("First"), QStringLiteral("Second")}))
        << "the quit's own save fetches nothing";
}

TEST_F(ProjectsModuleTabTest, MenuCommandsAreOfferedOnlyWhenTheyCanRun)
{
    openModel();
    newProject(QStringLiteral("One"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    QGuiApplication::clipboard()->clear();
    const auto enabled = [this](const char *selector) {
        QAction action;
        platform::ResponderChain::bindAction(&action, selector);
        return module->validateMenuItem(&action);
    };
    EXPECT_FALSE(enabled("import:")) << "import is not offered";
    EXPECT_FALSE(enabled("copy:"));
    EXPECT_FALSE(enabled("paste:"));
    EXPECT_FALSE(enabled("markProjectWithLabelActivated:"));
    EXPECT_FALSE(enabled("exportAll:")) << "Export All starts from a selected project";
    list->setSelectedObjects({list->arrangedObjects().first()});
    EXPECT_TRUE(enabled("markProjectWithLabelActivated:"));
    EXPECT_TRUE(enabled("exportAll:"));
    list->localDetailsController()->quickEdit();
    ASSERT_TRUE(list->localDetailsController()->isQuickEditing());
    EXPECT_FALSE(enabled("markProjectWithLabelActivated:")) << "not on the project quick-edited";
    list->localDetailsController()->abortEditing();
    EXPECT_TRUE(enabled("copy:"));
    list->copy(nullptr);
    EXPECT_TRUE(enabled("paste:"));
    list->paste(nullptr);
    EXPECT_EQ(listedSummaries(), (QStringList{QStringLiteral("One"), QStringLiteral("One")}));
    EXPECT_TRUE(enabled("newSmartFolder:"));
}

TEST_F(ProjectsModuleTabTest, MenuItemsFollowTheBoxTheSelectionAndTheQuickEditedProject)
{
    openModel();
    WABProject *active = newProject(QStringLiteral("Active"));
    WABProject *second = newProject(QStringLiteral("Second"));
    active->setPriority(3);
    WABProject *archived = newProject(QStringLiteral("Archived"));
    archived->setBoxIndex(1);
    WABProject *trashed = newProject(QStringLiteral("Trashed"));
    trashed->setBoxIndex(-1);
    ASSERT_TRUE(model->saveDataSource());
    start();
    struct Item
    {
        bool enabled;
        QString text;
        bool checked;
    };
    const auto item = [this](const char *selector, int tag = 0) {
        QAction action;
        platform::ResponderChain::bindAction(&action, selector);
        action.setCheckable(true);
        action.setChecked(true);
        action.setData(tag);
        const bool enabled = module->validateMenuItem(&action);
        return Item{enabled, action.text(), action.isChecked()};
    };
    const auto select = [this](std::initializer_list<WABProject *> projects) {
        QVariantList chosen;
        for (WABProject *project : projects)
            chosen.append(QVariant::fromValue<QObject *>(project));
        list->setSelectedObjects(chosen);
    };
    auto *outline = module->pluginController()->outlineView();

    // Nothing selected: the commands on a selection are off.
    list->setSelectedObjects({});
    for (const char *selector : {"edit:", "quickEdit:", "delete:", "completeProject:", "archiveProject:", "print:",
                                 "changePriority:"})
        EXPECT_FALSE(item(selector).enabled) << selector;
    EXPECT_FALSE(item("changePriority:", 0).checked) << "a priority item loses its check mark first";

    // One active project: its priority alone is ticked.
    select({active});
    EXPECT_TRUE(item("changePriority:", 3).checked);
    EXPECT_FALSE(item("changePriority:", 2).checked);
    EXPECT_TRUE(item("changePriority:", 3).enabled);
    EXPECT_EQ(item("archiveProject:").text, QStringLiteral("Archive Project"));
    EXPECT_TRUE(item("quickEdit:").enabled);

    // Two rows: no quick edit, no priority check mark, completing is offered.
    select({active, second});
    EXPECT_FALSE(item("quickEdit:").enabled);
    EXPECT_FALSE(item("changePriority:", 3).checked);
    EXPECT_TRUE(item("changePriority:", 3).enabled);
    EXPECT_TRUE(item("completeProject:").enabled);

    // The project quick-edited in the details pane is not completed, archived
    // or marked from the menus.
    select({active});
    list->localDetailsController()->quickEdit();
    ASSERT_TRUE(list->localDetailsController()->isQuickEditing());
    EXPECT_FALSE(item("completeProject:").enabled);
    EXPECT_FALSE(item("archiveProject:").enabled);
    EXPECT_FALSE(item("markProjectWithLabelActivated:").enabled);
    list->localDetailsController()->abortEditing();

    // One project in the archive: not edited nor completed, brought back.
    outline->setCurrentRow(1);
    ASSERT_EQ(list->boxIndex(), 1);
    select({archived});
    EXPECT_FALSE(item("edit:").enabled);
    EXPECT_FALSE(item("quickEdit:").enabled);
    EXPECT_FALSE(item("completeProject:").enabled);
    EXPECT_FALSE(item("changePriority:", 0).enabled);
    const Item unarchive = item("archiveProject:");
    EXPECT_TRUE(unarchive.enabled);
    EXPECT_EQ(unarchive.text, QStringLiteral("Unarchive Project"));
    EXPECT_TRUE(item("delete:").enabled);
    // Copied in the archive, it is pasted back as an active project.
    list->copy(nullptr);
    EXPECT_TRUE(item("paste:").enabled);
    list->paste(nullptr);
    int activeCopies = 0;
    platform::FetchRequest copies(QStringLiteral("Project"),
                                  platform::Predicate::predicateWithFormat(QStringLiteral("summary == %@"),
                                                                           {QStringLiteral("Archived")}));
    for (platform::ManagedObject *object : context()->executeFetchRequest(copies))
        if (auto *copy = qobject_cast<WABProject *>(object); copy && copy != archived && copy->boxIndex() == 0)
            ++activeCopies;
    EXPECT_EQ(activeCopies, 1);
    EXPECT_EQ(archived->boxIndex(), 1);

    // In the trash neither deleting nor archiving is offered.
    outline->setCurrentRow(2);
    ASSERT_EQ(list->boxIndex(), -1);
    select({trashed});
    EXPECT_FALSE(item("delete:").enabled);
    EXPECT_FALSE(item("archiveProject:").enabled);
}

// Once a card's editor saved its project, the category inspector reads the
// categories again from the key window: in the main window, from the
// control that has the keyboard.
TEST_F(ProjectsModuleTabTest, ACardsSaveReloadsTheCategoryInspectorFromTheKeyWindow)
{
    openModel();
    WABProject *project = newProject(QStringLiteral("Saved"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    const auto followed = followedWindows();
    WABProjectLocalWindowController &windows = *followed;
    WABProjectKeyNoteController *card = windows.editInSeparateWindowWithProject(project);
    ASSERT_TRUE(card && card->editor());
    QTableView *table = list->projectTableView();
    QWidget *main = table->window();
    main->show();
    main->activateWindow();
    table->setFocus();
    QDeadlineTimer deadline(5000);
    while ((QApplication::activeWindow() != main || main->focusWidget() != table) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(QApplication::activeWindow(), main);
    WABCategoryPanelController *panel = WABCategoryPanelController::sharedInstance();
    ASSERT_TRUE(panel);
    QObject elsewhere;
    panel->reloadWithSelectedObjectsFromResponder(&elsewhere);
    ASSERT_EQ(panel->currentResponder(), nullptr);
    WABProjectEditionValues values = card->editor()->values();
    values.summary = QStringLiteral("Saved again");
    card->editor()->setValues(values);
    ASSERT_TRUE(card->endEditing());
    EXPECT_EQ(project->summary(), QStringLiteral("Saved again"));
    EXPECT_EQ(panel->currentResponder(), table);
}

TEST_F(ProjectsModuleTabTest, CommandsOnTheSelectionOpenCardsAndSaveThePriority)
{
    openModel();
    WABProject *first = newProject(QStringLiteral("First"));
    WABProject *second = newProject(QStringLiteral("Second"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    const auto followed = followedWindows();
    WABProjectLocalWindowController &windows = *followed;
    int saves = 0;
    QObject::connect(model.get(), &WABProjectLocalModel::dataSourceSaved, list.get(), [&saves] { ++saves; });

    list->setSelectedObjects({QVariant::fromValue<QObject *>(first), QVariant::fromValue<QObject *>(second)});
    QObject star;
    star.setProperty("tag", 4);
    list->changePriority(&star);
    EXPECT_EQ(first->priority(), 4);
    EXPECT_EQ(second->priority(), 4);
    EXPECT_EQ(saves, 1) << "the new priority is saved";

    list->openInSeparateWindow(nullptr);
    ASSERT_EQ(windows.cards().size(), 2);
    EXPECT_FALSE(windows.editedProject(first));
    list->edit(nullptr);
    EXPECT_EQ(windows.cards().size(), 2) << "the same cards, now editing";
    EXPECT_TRUE(windows.editedProject(first));
    EXPECT_TRUE(windows.editedProject(second));
    for (WABProjectKeyNoteController *card : windows.cards())
        card->abortEditing();

    // While the details pane quick-edits a project, its card cannot enter
    // edit mode and its steps below the list are read-only.
    list->setSelectedObjects({QVariant::fromValue<QObject *>(first)});
    list->delayedTableViewSelectionDidChange();
    WABProjectKeyNoteController *card = windows.windowControllerForProject(first);
    ASSERT_TRUE(card);
    WABProjectLocalDetailsViewController *details = list->localDetailsController();
    EXPECT_EQ(details->titledPane()->title(), QStringLiteral("Details"));
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    EXPECT_EQ(details->titledPane()->title(), QStringLiteral("Quick Edit"));
    EXPECT_FALSE(card->editButton()->isEnabled());
    EXPECT_FALSE(list->processEditionController()->isEditable());
    details->quickEdit();
    EXPECT_EQ(details->titledPane()->title(), QStringLiteral("Details"));
    EXPECT_TRUE(card->editButton()->isEnabled());
    EXPECT_TRUE(list->processEditionController()->isEditable());

    // While the pane quick-edits the project, its step's resources take no
    // change: no roles sheet, no removal.
    auto *resources = qobject_cast<WABProjectStepResourceOutlineView *>(list->processEditionController()->resourceView());
    ASSERT_TRUE(resources);
    resources->setShowsRolesSheet(false);
    int rolesSheets = 0;
    QObject::connect(resources, &WABProjectStepResourceOutlineView::rolesSheetRequested, [&rolesSheets] { ++rolesSheets; });
    ASSERT_EQ(resources->resources()->addFilePaths({QStringLiteral("/tmp/plan.txt")}), 1);
    const auto selectTheFile = [resources] {
        QTreeView *outline = resources->outlineView();
        outline->expandAll();
        const QModelIndex group = outline->model()->index(0, 0);
        outline->selectionModel()->select(outline->model()->index(0, 0, group),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    const auto fileLeaves = [resources] { return resources->resources()->leaves(WABProjectStepResources::Files).size(); };
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    resources->editRoles();
    selectTheFile();
    resources->removeSelectedResources();
    EXPECT_EQ(rolesSheets, 0) << "refused while quick-edited";
    EXPECT_EQ(fileLeaves(), 1) << "refused while quick-edited";
    details->quickEdit();
    resources->editRoles();
    EXPECT_EQ(rolesSheets, 1);

    // While the card edits the project, the pane's Edit button brings the
    // card forward and stays off.
    list->edit(nullptr);
    ASSERT_TRUE(windows.editedProject(first));
    card->projectWindow()->hide();
    details->editButton()->setChecked(true);
    details->quickEdit();
    EXPECT_FALSE(details->isQuickEditing());
    EXPECT_FALSE(details->editButton()->isChecked());
    EXPECT_TRUE(card->projectWindow()->isVisible()) << "the editing card comes forward";
    EXPECT_EQ(details->titledPane()->title(), QStringLiteral("Details"));
    // The resources likewise: the card comes forward, nothing changes.
    card->projectWindow()->hide();
    resources->editRoles();
    selectTheFile();
    resources->removeSelectedResources();
    EXPECT_EQ(rolesSheets, 1);
    EXPECT_EQ(fileLeaves(), 1);
    EXPECT_TRUE(card->projectWindow()->isVisible()) << "the editing card comes forward";
    card->abortEditing();
    selectTheFile();
    resources->removeSelectedResources();
    EXPECT_EQ(fileLeaves(), 0) << "taken once nothing else edits the project";
}

TEST_F(ProjectsModuleTabTest, BusyProjectsKeepTheirStatusAndBoxAndTheTrashIsEmptiedAfterOneQuestion)
{
    openModel();
    WABProject *edited = newProject(QStringLiteral("Edited"));
    WABProject *other = newProject(QStringLiteral("Other"));
    WABProject *third = newProject(QStringLiteral("Third"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    int beeps = 0;
    list->setBeeper([&] { ++beeps; });
    const auto followed = followedWindows();
    WABProjectLocalWindowController &windows = *followed;
    ASSERT_TRUE(windows.editInSeparateWindowWithProject(edited)->isEditing());

    // The complete command steps the others; the edited project keeps its
    // status (its card's save would put the old one back).
    list->setSelectedObjects({QVariant::fromValue<QObject *>(edited), QVariant::fromValue<QObject *>(other)});
    list->completeProject(nullptr);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(edited->status(), int(WABProjectNotStartedYet));
    EXPECT_FALSE(edited->completedDate().isValid());
    EXPECT_EQ(other->status(), int(WABProjectCompleted));
    EXPECT_TRUE(other->completedDate().isValid());
    beeps = 0;

    // A drop on the trash node moves the edited project too, its card left
    // open; the remove command skips it.
    EXPECT_TRUE(list->moveProjectsToBox({edited, other}, -1));
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(edited->boxIndex(), -1);
    EXPECT_EQ(other->boxIndex(), -1);
    EXPECT_TRUE(windows.editedProject(edited)) << "its card stays open in edit mode";
    EXPECT_FALSE(edited->hasChanges()) << "saved";
    EXPECT_FALSE(list->moveProjectsToBox({third}, 0)) << "a drop on the box shown does nothing";
    edited->setBoxIndex(0);
    list->removeProjects({third, edited});
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(edited->boxIndex(), 0);
    EXPECT_EQ(third->boxIndex(), -1);

    // The edited project reaches the trash by other means; emptying skips it.
    edited->setBoxIndex(-1);
    ASSERT_TRUE(model->saveDataSource());
    module->pluginController()->outlineView()->setCurrentRow(2);
    ASSERT_EQ(listedSummaries().size(), 3);
    nextAnswer = 0;
    list->deleteProjects();
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(listedSummaries(), QStringList{QStringLiteral("Edited")});
    EXPECT_EQ(model->projectManager()->findAllProjects()->size(), 1);
}

TEST_F(ProjectsModuleTabTest, ArchivingAsksOnceWhenTheAnswerAppliesToAll)
{
    openModel();
    QList<WABProject *> projects;
    for (const char *name : {"A", "B", "C"})
        projects << newProject(QString::fromLatin1(name));
    ASSERT_TRUE(model->saveDataSource());
    start();
    QVariantList all;
    for (WABProject *project : projects)
        all << QVariant::fromValue<QObject *>(project);
    list->setSelectedObjects(all);
    platform::Alert::setResponder([this](const platform::AlertRequest &request) {
        alerts.append(request);
        return platform::AlertAnswer{0, request.suppressionText.contains(QStringLiteral("Apply"))};
    });
    list->archiveProject(nullptr);
    EXPECT_EQ(alerts.size(), 1) << "one question for the three projects";
    for (WABProject *project : projects) {
        EXPECT_EQ(project->boxIndex(), 1);
        EXPECT_EQ(project->status(), int(WABProjectCompleted));
    }
    // From the archive they come back without a question.
    module->pluginController()->outlineView()->setCurrentRow(1);
    list->setSelectedObjects(all);
    list->archiveProject(nullptr);
    EXPECT_EQ(alerts.size(), 1);
    for (WABProject *project : projects)
        EXPECT_EQ(project->boxIndex(), 0);
}

TEST_F(ProjectsModuleTabTest, TheStepsViewKeepsItsHeightAndItsDividerLimits)
{
    // The divider between the list and the steps view, in a view 800 high.
    const struct { int proposed, position; } drags[] = {
        {40, 100}, {700, 800}, {600, 530}, {400, 400}, {651, 800}, {531, 530}};
    for (const auto &d : drags)
        EXPECT_EQ(WABProjectListRules::middleSplitPosition(d.proposed, 800), d.position) << d.proposed;
    // The steps view at launch, in a main window 900 high.
    const struct { QVariant kept; bool shown; int height; bool reset; } starts[] = {
        {QVariant(), true, 270, false}, {120.0, false, 260, false}, {320.0, true, 320, false},
        {760.0, true, 270, true}, {QStringLiteral("tall"), true, 270, false}};
    for (const auto &s : starts) {
        const WABProjectListRules::StepsViewStart start = WABProjectListRules::stepsViewAtStart(s.kept, 900);
        EXPECT_EQ(start.shown, s.shown) << s.kept.toString().toStdString();
        EXPECT_EQ(start.height, s.height) << s.kept.toString().toStdString();
        EXPECT_EQ(start.reset, s.reset) << s.kept.toString().toStdString();
    }

    // Quitting with the steps view hidden: the next launch shows it hidden,
    // its button off; the button shows it again as high as before.
    const QString key = QStringLiteral("3_ProjectMiddleSplitViewPosition");
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(key);
    openModel();
    start();
    // Heights within the divider's thickness.
    list->mainView()->resize(900, 700);
    EXPECT_NEAR(list->stepsViewHeight(), 270, 6);
    EXPECT_TRUE(list->showTabsButton()->state());
    list->showHideTabs(false);
    EXPECT_EQ(list->stepsViewHeight(), 0);
    EXPECT_FALSE(list->showTabsButton()->state());
    list->applicationIsTerminating();
    EXPECT_LT(platform::UserDefaults::standardUserDefaults().objectForKey(key).toDouble(), 260);
    module.reset();
    list.reset();
    start();
    EXPECT_EQ(list->stepsViewHeight(), 0);
    EXPECT_FALSE(list->showTabsButton()->state());
    EXPECT_TRUE(list->middleSplitView()->isSplitterHidden());
    list->showHideTabs(false);
    EXPECT_NEAR(list->stepsViewHeight(), 260, 6);
    EXPECT_TRUE(list->showTabsButton()->state());
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(key);
}

TEST_F(ProjectsModuleTabTest, ASaveLeavesNothingToSaveWhileTheTabShowsTheProject)
{
    openModel();
    WABProject *first = newProject(QStringLiteral("First"));
    addStep(first, QStringLiteral("Plan"));
    newProject(QStringLiteral("Second"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    // What is left to save: "Entity: key,key" for each changed object.
    const auto pending = [this] {
        QStringList left;
        for (platform::ManagedObject *object : context()->insertedObjects())
            left << QStringLiteral("new %1").arg(object->entity()->name());
        for (platform::ManagedObject *object : context()->updatedObjects())
            left << QStringLiteral("%1: %2").arg(object->entity()->name(), object->changedValues().keys().join(u','));
        return left.join(QStringLiteral("; "));
    };
    list->setSelectedObjects({QVariant::fromValue<QObject *>(first)});
    list->delayedTableViewSelectionDidChange();
    QCoreApplication::processEvents();

    QObject star;
    star.setProperty("tag", 2);
    list->changePriority(&star);
    QCoreApplication::processEvents();
    EXPECT_EQ(pending(), QString());

    WABProjectLocalDetailsViewController *details = list->localDetailsController();
    details->quickEdit();
    ASSERT_TRUE(details->isQuickEditing());
    details->editionCopy()->setSummary(QStringLiteral("First, renamed"));
    details->quickEdit();
    QCoreApplication::processEvents();
    EXPECT_EQ(first->summary(), QStringLiteral("First, renamed"));
    EXPECT_EQ(pending(), QString());

    list->applyStatus(WABProjectInProgress, first);
    QCoreApplication::processEvents();
    EXPECT_EQ(pending(), QString());
}

#include "ProjectsModuleTabTest.moc"

// The steps below the list are read-only while the selected project is
// edited in its card, whether the card began editing before or after the
// project was selected, and take changes again once the card's edit ends.
TEST_F(ProjectsModuleTabTest, TheStepsFollowTheCardEditingTheSelectedProject)
{
    openModel();
    WABProject *project = newProject(QStringLiteral("Porch"));
    WABProject *other = newProject(QStringLiteral("Path"));
    ASSERT_TRUE(model->saveDataSource());
    start();
    const auto followed = followedWindows();
    WABProjectLocalWindowController &windows = *followed;
    const auto select = [this](WABProject *chosen) {
        list->setSelectedObjects({QVariant::fromValue<QObject *>(chosen)});
        list->delayedTableViewSelectionDidChange();
    };
    WABProjectProcessEditionController *steps = list->processEditionController();

    select(project);
    ASSERT_TRUE(steps->isEditable());
    WABProjectKeyNoteController *card = windows.editInSeparateWindowWithProject(project);
    ASSERT_TRUE(card && card->isEditing());
    EXPECT_FALSE(steps->isEditable()) << "edited in its card";
    card->abortEditing();
    EXPECT_TRUE(steps->isEditable()) << "the card's edit was dropped";

    // Selected while its card already edits: read-only until the card closes.
    select(other);
    ASSERT_TRUE(card->editProject());
    select(project);
    EXPECT_FALSE(steps->isEditable());
    EXPECT_TRUE(card->performClose());
    EXPECT_TRUE(steps->isEditable()) << "the card closed";

    // Another project's card leaves the selected project's steps alone.
    WABProjectKeyNoteController *otherCard = windows.editInSeparateWindowWithProject(other);
    ASSERT_TRUE(otherCard && otherCard->isEditing());
    EXPECT_TRUE(steps->isEditable());
    otherCard->abortEditing();
}
