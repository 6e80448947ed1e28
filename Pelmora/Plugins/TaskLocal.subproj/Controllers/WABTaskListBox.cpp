#include "WABTaskListBox.h"

#include "WABTaskArtwork.h"
#include "WABTaskLocalController.h"
#include "WABTaskLocalFilterController.h"
#include "WABTasksString.h"

#include "WABBrowserArtwork.h"
#include "WABFilterSegments.h"
#include "WABBrowserGroupView.h"
#include "WABFilterPeriod.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectStep.h"
#include "WABServices.h"
#include "WBRKTodoGroup.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKFilterSegmentedControl.h"
#include "WTKPopUpButton.h"
#include "WABMetalButton.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

#include <QVBoxLayout>

#include <iterator>

WABTaskListBox::WABTaskListBox(WABTaskLocalController &pane)
    : m_pane(pane)
{
}

void WABTaskListBox::makeProjectHeader()
{
    WABBrowserGroupView *group = m_pane.groupView();
    QWidget *content = group ? group->contentView() : nullptr;
    if (!content)
        return;
    // The header stands between the bar of the status segments and the list.
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("taskListHolder"));
    group->setContentView(holder);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_projectHeader = new WABListHeaderView(WABTasksString("Show Project"), holder);
    m_projectHeader->setObjectName(QStringLiteral("projectHeaderView"));
    m_projectHeader->setPlaceholders(WABTasksString("No Title"), WABTasksString("No description"));
    m_projectHeader->setImageSize(32);
    m_projectHeader->setButtonImage(WABTaskArtwork::image(WABTaskArtwork::ZoomShow));
    layout->addWidget(m_projectHeader);
    layout->addWidget(content, 1);
    content->show();
    WABTaskLocalController *pane = &m_pane;
    QObject::connect(m_projectHeader, &WABListHeaderView::showDetailsActivated, pane,
                     &WABTaskLocalController::headerShowDetailsButtonActivated);
    QObject::connect(m_pane.localFilterController(), &WABTaskLocalFilterController::sourcePredicateChanged, pane,
                     &WABTaskLocalController::updateHeaderView);
}

std::optional<WABListHeaderView::Content> WABTaskListBox::projectHeaderContent(const WBRKTodoGroup *source,
                                                                              const WABProject *project)
{
    if (!source || source->order() != 7)
        return std::nullopt;
    WABListHeaderView::Content content;
    content.image = WABBrowserArtwork::projectImage();
    if (project) {
        content.title = project->summary();
        content.subtitle = project->textualDescription();
    }
    return content;
}

void WABTaskListBox::updateHeaderView()
{
    if (!m_projectHeader)
        return;
    WBRKTodoGroup *source = m_pane.localFilterController()->selectedSource();
    m_projectHeader->setContent(projectHeaderContent(source, WABTaskLocalFilterController::projectOfRow(source)));
}

void WABTaskListBox::updateTitle()
{
    WABBrowserGroupView *box = m_pane.groupView();
    if (!box)
        return;
    // The month view of tasks, when shown, is titled without a period.
    const QString name = WABTasksString("Tasks");
    if (m_pane.hasCalendarPages() && m_pane.state().page() != WABBrowserState::TablePage) {
        box->setTitle(name);
        return;
    }
    const WTKEnhancedCalendarView *calendar = m_pane.navigationCalendar();
    box->setTitle(WABPeriodTitle(name, calendar ? calendar->activateMode() : QString(),
                                 m_pane.localFilterController()->filteredDatesBounds()));
}

void WABTaskListBox::showProject()
{
    const WBRKTodoGroup *source = m_pane.localFilterController()->selectedSource();
    WABProjectLocalManager *manager = WABTaskLocalFilterController::projectManager();
    if (!source || !manager || source->refUID().isEmpty())
        return;
    // The reference names a step (its project opens) or a project.
    const WABProjectStep *step = manager->findStepWithUniqueId(source->refUID());
    const WABProject *project = step ? step->project() : nullptr;
    if (!project)
        project = manager->findProjectWithUniqueId(source->refUID());
    if (project)
        WABServices::send(QStringLiteral("WABProjectLocalWindowController"), "openInSeparateWindowWithProjectId",
                          Q_ARG(QString, project->uniqueId()));
}

void WABTaskListBox::followMonthMode()
{
    const WTKEnhancedCalendarView *calendar = m_pane.navigationCalendar();
    if (calendar && calendar->activateMode() == kWTKEnhancedCalendarMonthMode && m_pane.calendarTabView()) {
        const bool monthView = platform::defaults().boolForKey(
            WABBrowserState::displayDefaultsKey(WABBrowserState::Kind::Tasks, WABBrowserState::MonthPage));
        if (monthView && m_pane.state().page() != WABBrowserState::MonthPage)
            m_pane.displayMonthActivated(&m_pane);
        else if (!monthView && m_pane.state().page() != WABBrowserState::TablePage)
            m_pane.tableButtonActivated(&m_pane);
    }
}

void WABTaskListBox::setButtonToolTips()
{
    if (m_pane.addButton())
        m_pane.addButton()->setToolTip(WABTasksString("Add Task"));
    if (m_pane.removeButton())
        m_pane.removeButton()->setToolTip(WABTasksString("Remove Task"));
    if (m_pane.actionsButton())
        m_pane.actionsButton()->setToolTip(WABTasksString("Actions on Tasks"));
    if (WTKFilterSegmentedControl *segments = m_pane.statusSegmentControl()) {
        segments->setToolTip(WABTasksString("Not Cancelled and Not Completed"), 1);
        segments->setToolTip(WABTasksString("Not Cancelled and Not Completed and Not In Process"), 2);
    }
}

qreal WABTaskListBox::fillStatusSegments(WTKFilterSegmentedControl *control, const QList<int> &statuses)
{
    // Label key, width key and the width without one, by status segment.
    static const WABFilterSegments::Segment all[] = {{"All_TASKS", "All_TASKS_WIDTH", 40},
                                                      {"Uncompleted_TASKS", "Uncompleted_TASKS_WIDTH", 90},
                                                      {"NotStarted_TASKS", "NotStarted_TASKS_WIDTH", 90},
                                                      {"InProcess_TASKS", "InProcess_TASKS_WIDTH", 70},
                                                      {"Completed_TASKS", "Completed_TASKS_WIDTH", 70},
                                                      {"Cancelled_TASKS", "Cancelled_TASKS_WIDTH", 70}};
    QList<WABFilterSegments::Segment> segments;
    for (int status : statuses) {
        Q_ASSERT(status >= 0 && status < int(std::size(all)));
        segments << all[status];
    }
    return WABFilterSegments::fill(control, segments, [](const char *key) {
        return platform::localizedString(key, QStringLiteral("TasksStrings"));
    });
}

void WABTaskListBox::labelStatusSegments()
{
    if (WTKFilterSegmentedControl *segments = m_pane.statusSegmentControl())
        segments->setFixedWidth(int(fillStatusSegments(segments, {0, 1, 2, 3, 4, 5})) + 2);
}
