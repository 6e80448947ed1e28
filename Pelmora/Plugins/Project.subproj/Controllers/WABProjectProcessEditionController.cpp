#include "WABProjectProcessEditionController.h"
#include "WABProjectCompletion.h"

#include "WABProjectLocalController.h"
#include "WABProjectLocalDetailsViewController.h"
#include "WABProjectLocalModel.h"
#include "WABProjectLocalWindowController.h"
#include "WABProjectArtwork.h"
#include "WABProjectProcessArtwork.h"
#include "WABProjectProcessView.h"
#include "WABMetalToggleButton.h"
#include "WABProjectStepGeometry.h"
#include "WABProjectRealStep.h"
#include "WABProjectStepLookup.h"
#include "WABProjectStepsSegmentedCell.h"

#include "WABProjectGroupView.h"

#include "WABProject.h"
#include "WABProjectLabels.h"
#include "WABProjectProcess.h"
#include "WABProjectStep.h"
#include "WCLKFadeWindow.h"
#include "WABEventWindowController.h"
#include "WFKCalendar.h"
#include "WABTaskWindowController.h"
#include "WFKRelativeDateFormatter.h"
#include "WTKBorderView.h"
#include "WTKButtonArtwork.h"
#include "WTKCalendarComboBox.h"
#include "WTKHUDTextField.h"
#include "WTKRollOverButton.h"
#include "WTKScroller.h"
#include "WTKShadowAdditions.h"
#include "WFKImageAdditions.h"
#include "WTKDetailsPopUpButton.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Alert.h"
#include "WABProjectStrings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using platform::log;

namespace {

bool debugEnabled()
{
    return WABProjectStepsSegmentedCell::drawingDebugEnabled();
}

// A label of the dark step panel: the toolkit's HUD label, white over its
// near-black copy.
WTKHUDTextField *hudLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new WTKHUDTextField(parent);
    label->setObjectName(name);
    label->setText(text);
    QFont font = label->font();
    font.setPointSizeF(11);
    font.setBold(true);
    label->setFont(font);
    label->setShadowOnBottom(true);
    return label;
}

} // namespace

WABProjectProcessEditionController::WABProjectProcessEditionController(WABProjectLocalModel *model, QObject *parent)
    : QObject(parent)
    , m_model(model)
{
    buildInterface();
}

WABProjectProcessEditionController::~WABProjectProcessEditionController()
{
    if (m_tabView) {
        m_processView->stepsSegmentedControl()->setDataSource(nullptr);
        m_processView->stepsSegmentedControl()->setDelegate(nullptr);
    }
    if (m_tabView && !m_tabView->parent())
        delete m_tabView.data();
    delete m_stepView.data();
}

void WABProjectProcessEditionController::buildInterface()
{
    m_tabView = new QStackedWidget;
    m_tabView->resize(700, 330);

    // 1. The message pages.
    m_emptyView = new WABProjectEmptyView;
    m_emptyView->setMessageString(projectString("No Project Selected"));
    m_multipleView = new WABProjectEmptyView;
    m_multipleView->setMessageString(projectString("Multiple Project Selected"));

    // The strip over the resources.
    m_processView = new WABProjectProcessView;
    m_processView->resize(700, 120);
    m_resourceSlot = new QWidget;
    m_resourceLayout = new QVBoxLayout(m_resourceSlot);
    m_resourceLayout->setContentsMargins(0, 0, 0, 0);
    m_groupView = new WABProjectGroupView(projectString("Resources"), m_resourceSlot, m_processView);

    m_tabView->addWidget(m_emptyView);
    m_tabView->addWidget(m_groupView);
    m_tabView->addWidget(m_multipleView);

    // 2. The step panel.
    buildStepPanel();

    // 3. The steps pop-up, in the resources group's title bar.
    // A borderless small pop-up that reads as the rest of the group's title.
    m_stepsPopUp = new WTKDetailsPopUpButton(QRect(0, 0, 73, 17), m_groupView->pluginTitleView());
    m_stepsPopUp->setCellEmbeddedMode(true);
    {
        QFont font = QApplication::font();
        font.setPixelSize(11);
        m_stepsPopUp->setFont(font);
    }
    m_stepsPopUp->setMaxWidth(360);
    connect(m_stepsPopUp, &WTKDetailsPopUpButton::itemChosen, this, [this] { resourcesStepsActivated(); });
    m_groupView->adjustInternalSubviews();

    // 4. No project at start.
    selectTab(0);

    // 5. The strip's control and the edit-step button.
    WABProjectStepsSegmentedControl *control = m_processView->stepsSegmentedControl();
    control->setDataSource(this);
    control->setDelegate(this);
    connect(control, &WTKSegmentedControlBase::activated, this, &WABProjectProcessEditionController::stepSegmentActivated);
    connect(control, &WABProjectStepsSegmentedControl::stepValidRequested, this,
            &WABProjectProcessEditionController::stepValidActivated);
    connect(control, &WABProjectStepsSegmentedControl::stepCancelRequested, this,
            &WABProjectProcessEditionController::stepCancelActivated);
    m_stepMenu = new QMenu(m_tabView);
    QAction *edit = m_stepMenu->addAction(projectString("Edit Step…"));
    connect(edit, &QAction::triggered, this, [this, edit] { stepEditActivated(edit->property("tag").toLongLong()); });
    m_stepMenu->addSeparator();
    // The new records go to the step whose segment the menu was opened on.
    QAction *newTask = m_stepMenu->addAction(projectString("New Task for Step"));
    connect(newTask, &QAction::triggered, this, [this, newTask] {
        m_menuSegment = newTask->property("tag").toLongLong();
        stepCreateTaskActivated();
        m_menuSegment = -1;
    });
    QAction *newEvent = m_stepMenu->addAction(projectString("New Event for Step"));
    connect(newEvent, &QAction::triggered, this, [this, newEvent] {
        m_menuSegment = newEvent->property("tag").toLongLong();
        stepCreateEventActivated();
        m_menuSegment = -1;
    });
    control->setStepMenu(m_stepMenu);
    // Only the step edit depends on the project: it is refused while the
    // project is edited elsewhere or the pane is read-only.
    connect(control, &WABProjectStepsSegmentedControl::stepMenuAboutToShow, this,
            [this, edit, control] { edit->setEnabled(shouldEditObjectForSegment(control, -1)); });
    control->setHUDStepView(m_stepView);
    connect(m_processView->editStepButton(), &QAbstractButton::clicked, this,
            &WABProjectProcessEditionController::stepEditButtonActivated);

    // 6. The group's title.
    m_groupView->setTitle(projectString("Resources"));
}

void WABProjectProcessEditionController::buildStepPanel()
{
    m_stepView = new QWidget;
    m_stepView->resize(320, 196);
    m_stepView->setAttribute(Qt::WA_TranslucentBackground);
    const QString field = QStringLiteral("background: rgba(255,255,255,40); color: white; border: 1px solid "
                                         "rgba(255,255,255,70); border-radius: 3px;");

    // The HUD title bar's close picture, as the other dark panels show it.
    WTKButtonArtwork::registerImages();
    auto *close = new WTKRollOverButton(m_stepView);
    close->setObjectName(QStringLiteral("stepCloseButton"));
    close->setAccessibleName(projectString("Close"));
    close->setImage(WFKImageAdditions::imageNamedInBundleForClass(QStringLiteral("hud_titlebar-close"),
                                                                 QStringLiteral("WTKTableView")));
    close->setGeometry(4, 2, 16, 16);
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QAbstractButton::clicked, this, &WABProjectProcessEditionController::stepCancelActivated);

    hudLabel(projectString("Title:"), QStringLiteral("stepLabelTitleTextField"), m_stepView)->setGeometry(8, 26, 66, 18);
    m_stepTitle = new QLineEdit(m_stepView);
    m_stepTitle->setObjectName(QStringLiteral("stepTitleTextField"));
    m_stepTitle->setGeometry(74, 25, 236, 20);
    m_stepTitle->setStyleSheet(field);

    hudLabel(projectString("Note:"), QStringLiteral("stepLabelNoteTextField"), m_stepView)->setGeometry(8, 52, 66, 18);
    m_stepNote = new QPlainTextEdit(m_stepView);
    m_stepNote->setGeometry(74, 51, 236, 50);
    m_stepNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stepNote->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A long note scrolls with the dark panels' scroller.
    auto *scroller = new WTKScroller;
    scroller->setScrollStyle(WTKScrollStyleHUD);
    m_stepNote->setVerticalScrollBar(scroller);
    m_stepNote->setStyleSheet(QStringLiteral("background: rgba(57,57,57,217); color: white; border: none;"));
    QFont note = m_stepNote->font();
    note.setPointSizeF(10);
    m_stepNote->setFont(note);

    // The browser base's metal check toggle, its box at the left of its
    // title.
    m_dueSwitch = WABMetalToggleButton::checkMetalButton().release();
    m_dueSwitch->setParent(m_stepView);
    m_dueSwitch->setObjectName(QStringLiteral("stepDueDateSwitchButton"));
    m_dueSwitch->setText(QStringLiteral("     ") + projectString("Due Date:"));
    m_dueSwitch->setGeometry(6, 108, 100, 20);
    m_dueSwitch->setFocusPolicy(Qt::NoFocus);
    {
        QFont font = m_dueSwitch->font();
        font.setPointSizeF(11);
        m_dueSwitch->setFont(font);
        m_dueSwitch->setTitleBaselineOffset(-1);
        QPalette palette = m_dueSwitch->palette();
        palette.setColor(QPalette::ButtonText, Qt::white);
        m_dueSwitch->setPalette(palette);
        m_dueSwitch->setGraphicsEffect(
            WTKShadowAdditions::dropShadowEffect(WTKShadowAdditions::defaultTextShadow(), m_dueSwitch));
    }
    connect(m_dueSwitch, &QAbstractButton::clicked, this, &WABProjectProcessEditionController::stepDueDateSwitchButtonActivated);
    m_dueDate = new WTKCalendarComboBox(m_stepView);
    m_dueDate->setGeometry(110, 107, 200, 22);
    m_dueDate->setHUDMode(true);
    m_dueDate->setEnabled(false);
    m_dueDate->setCalendarDate(QDateTime(QDate::currentDate(), QTime(0, 0)));
    m_dueDate->setWeekStartsOn(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("3_FirstDay")));
    {
        QFont font = QApplication::font();
        font.setPointSizeF(11);
        m_dueDate->setFont(font);
    }
    connect(m_dueDate, &WTKCalendarComboBox::calendarDateChanged, this, [](const QDateTime &) {
        // Only the panel changes until the step is saved.
    });

    hudLabel(projectString("Status:"), QStringLiteral("stepLabelStatusTextField"), m_stepView)->setGeometry(8, 138, 66, 18);
    m_statusPopUp = new QComboBox(m_stepView);
    m_statusPopUp->setGeometry(74, 136, 140, 22);
    // Items in this order, tagged with the step status codes.
    const QList<QPair<int, QString>> statuses{{0, WABHumanReadableStepStatus(0)}, {1, WABHumanReadableStepStatus(1)},
                                              {3, WABHumanReadableStepStatus(3)}, {2, WABHumanReadableStepStatus(2)}};
    for (const auto &status : statuses)
        m_statusPopUp->addItem(status.second, status.first);
    connect(m_statusPopUp, &QComboBox::activated, this, &WABProjectProcessEditionController::stepStatusPopUpActivated);

    auto *cancel = new QPushButton(projectString("Cancel"), m_stepView);
    cancel->setGeometry(150, 166, 76, 22);
    connect(cancel, &QPushButton::clicked, this, &WABProjectProcessEditionController::stepCancelActivated);
    auto *save = new QPushButton(projectString("Save"), m_stepView);
    save->setGeometry(234, 166, 76, 22);
    save->setDefault(true);
    connect(save, &QPushButton::clicked, this, &WABProjectProcessEditionController::stepValidActivated);
}

void WABProjectProcessEditionController::setListController(WABProjectLocalController *list)
{
    m_list = list;
}

void WABProjectProcessEditionController::setResourceView(QWidget *view)
{
    if (m_resourceView == view)
        return;
    if (m_resourceView)
        m_resourceView->hide();
    m_resourceView = view;
    if (view) {
        m_resourceLayout->addWidget(view);
        view->show();
    }
}

QString WABProjectProcessEditionController::selectedTabIdentifier() const
{
    static const QStringList identifiers{QStringLiteral("NoProject"), QStringLiteral("OneProject"),
                                         QStringLiteral("MultipleProjects")};
    return identifiers.value(m_tabView ? m_tabView->currentIndex() : 0);
}

void WABProjectProcessEditionController::selectTab(int index)
{
    if (m_tabView)
        m_tabView->setCurrentIndex(index);
}

void WABProjectProcessEditionController::setProjects(const QList<WABProject *> &projects)
{
    m_projects = projects;
    setEditedProject(projects.isEmpty() ? nullptr : projects.last());
    selectTab(projects.isEmpty() ? 0 : projects.size() == 1 ? 1 : 2);
}

void WABProjectProcessEditionController::setEditedProject(WABProject *project)
{
    if (project != m_editedProject) {
        m_editedProject = project;
        m_selectedStepUid.clear();
    }
    loadProject();
}

void WABProjectProcessEditionController::setIsEditable(bool editable)
{
    if (m_isEditable == editable)
        return;
    m_isEditable = editable;
    m_processView->editStepButton()->setEnabled(editable && !m_showsEntireProcess);
    if (m_resourceView)
        m_resourceView->update();
    Q_EMIT isEditableChanged(editable);
}

WABProjectStep *WABProjectProcessEditionController::editedStep() const
{
    if (!m_editedProject)
        return nullptr;
    if (m_showsEntireProcess)
        return m_editedProject->entireProcessStep();
    // A step branch without a chosen step (a strip with no segments) shows
    // no step rather than the whole process.
    if (m_selectedStepUid.isEmpty())
        return nullptr;
    return WABProjectRealStep::find(m_editedProject, m_selectedStepUid).step;
}

void WABProjectProcessEditionController::loadProject()
{
    if (!m_editedProject)
        return;
    refreshPopUpAndStrip();
    if (m_editedProject->process() && !m_selectedStepUid.isEmpty()) {
        entireProcessButtonActivated();
    } else {
        selectStepsPopUpItem(0);
        entireProcessButtonActivated();
    }
}

void WABProjectProcessEditionController::refreshPopUpAndStrip()
{
    WABProject *project = m_editedProject;
    QMenu *items = m_stepsPopUp->menu();
    items->clear();
    items->addAction(QIcon(QPixmap::fromImage(WABProjectProcessArtwork::image(QStringLiteral("entireprocess16")))),
                     projectString("Project: %@").replace(QLatin1String("%@"), project->summary()));
    WABProjectProcess *process = project->process();
    if (!process || process->isDefaultProcess()) {
        selectStepsPopUpItem(0);
        m_groupView->setTopHeight(0);
        m_processView->setDrawStepArea(false);
        m_processView->stepsScrollView()->hide();
    } else {
        items->addSeparator();
        m_processView->stepsScrollView()->show();
        const QList<WABProjectStep *> steps = process->orderedSteps();
        int chosen = -1;
        for (int i = 0; i < steps.size(); ++i) {
            WABProjectStep *step = steps.at(i);
            QAction *item = items->addAction(
                QIcon(WABProjectArtwork::pixmap(QStringLiteral("stepinprocess16"))),
                WABProjectStepGeometry::stepsPopUpTitle(i, step->summary(), step->percent()));
            item->setData(step->uniqueId());
            if (!m_selectedStepUid.isEmpty() && step->uniqueId() == m_selectedStepUid)
                chosen = i;
        }
        m_stepsPopUp->setReallyEnabled(true);
        m_processView->setDrawStepArea(chosen >= 0);
        selectStepsPopUpItem(chosen >= 0 ? chosen + 2 : 0);
        m_groupView->setTopHeight(135);
    }
    m_processView->reloadData();
    m_groupView->adjustInternalSubviews();
    m_groupView->update();
}

void WABProjectProcessEditionController::selectStepsPopUpItem(int index)
{
    m_stepsPopUp->selectItemAtIndex(index);
}

void WABProjectProcessEditionController::resourcesStepsActivated()
{
    showStep(true, m_stepsPopUp->indexOfSelectedItem());
}

void WABProjectProcessEditionController::entireProcessButtonActivated()
{
    showStep(false, m_stepsPopUp->indexOfSelectedItem());
}

void WABProjectProcessEditionController::showStep(bool fromPopUp, qint64 index)
{
    WABProjectStepsSegmentedControl *control = m_processView->stepsSegmentedControl();
    QAbstractButton *editButton = m_processView->editStepButton();
    if (index <= 0) {
        control->setTrackingMode(WTKSegmentSwitchTracking::SelectAny);
        for (qint64 i = 0; i < control->segmentCount(); ++i)
            control->cell().setSelected(true, i);
        m_selectedStepUid.clear();
        m_showsEntireProcess = true;
        m_processView->setDrawStepArea(false);
        editButton->setEnabled(false);
    } else {
        qint64 segment = index - 2;
        control->setTrackingMode(WTKSegmentSwitchTracking::SelectOne);
        // Asked even while read-only: a card that edits the project comes forward.
        editButton->setEnabled(shouldEditObjectForSegment(control, segment));
        if (!fromPopUp) {
            // Keep the chosen step: the segment that carries its id.
            for (qint64 i = 0; i < control->segmentCount(); ++i)
                if (control->representedObjectForSegment(i).toString() == m_selectedStepUid)
                    segment = i;
        }
        if (control->segmentCount() > 0 && segment >= 0 && segment < control->segmentCount()) {
            m_selectedStepUid = control->representedObjectForSegment(segment).toString();
            control->setSelectedSegment(segment);
        }
        m_showsEntireProcess = false;
        m_processView->setDrawStepArea(true);
        if (fromPopUp) {
            control->update();
            m_processView->scrollToSelectedStep();
        }
    }
    afterStepChange();
    if (fromPopUp)
        control->setFocus();
}

void WABProjectProcessEditionController::afterStepChange()
{
    fillStepPanel();
    m_processView->update();
    m_groupView->setTitle(projectString("Resources - "));
    Q_EMIT stepChanged(editedStep());
}

void WABProjectProcessEditionController::stepSegmentActivated(qint64 segment)
{
    WABProjectStepsSegmentedControl *control = m_processView->stepsSegmentedControl();
    if (control->cell().trackingMode() == WTKSegmentSwitchTracking::SelectAny) {
        // The whole process was shown: switch to the clicked step alone.
        selectStepsPopUpItem(int(segment) + 2);
        resourcesStepsActivated();
        return;
    }
    m_processView->scrollToSelectedStep();
    const qint64 selected = control->selectedSegment();
    const QString uid = control->representedObjectForSegment(selected).toString();
    if (uid.isEmpty()) {
        log(QStringLiteral("%1 - no represented object for segment %2!")
                .arg(QStringLiteral("WABProjectProcessEditionController::stepSegmentActivated"))
                .arg(selected));
    } else if (WABProjectStepLookup::stepWithUniqueId(m_editedProject, uid).count == 0) {
        log(QStringLiteral("%1 - no editable step referenced for represented object:%2!")
                .arg(QStringLiteral("WABProjectProcessEditionController::stepSegmentActivated"), uid));
    } else {
        m_selectedStepUid = uid;
    }
    selectStepsPopUpItem(int(selected) + 2);
    afterStepChange();
}

void WABProjectProcessEditionController::moveLeft()
{
    m_processView->stepsSegmentedControl()->moveLeft();
}

void WABProjectProcessEditionController::moveRight()
{
    m_processView->stepsSegmentedControl()->moveRight();
}

void WABProjectProcessEditionController::bottomViewHasBeenCollapsed()
{
    if (debugEnabled())
        log(QStringLiteral("--> bottomViewHasBeenCollapsed"));
    m_processView->stepsSegmentedControl()->clearTrackingRect();
}

void WABProjectProcessEditionController::bottomViewHasBeenDisplayed()
{
    if (debugEnabled())
        log(QStringLiteral("--> bottomViewHasBeenDisplayed"));
    m_processView->stepsSegmentedControl()->resetTrackingRect();
    if (selectedTabIdentifier() == QLatin1String("OneProject")) {
        m_groupView->adjustInternalSubviews();
        m_groupView->update();
    }
}

// The strip's data source.

bool WABProjectProcessEditionController::segmentedControlShouldDisplayEntireProcessSegmentOnly(
    WABProjectStepsSegmentedControl *)
{
    return !m_editedProject || !m_editedProject->process() || m_editedProject->process()->orderedSteps().isEmpty();
}

qint64 WABProjectProcessEditionController::numberOfSegmentsInSegmentedControl(WABProjectStepsSegmentedControl *)
{
    return m_editedProject ? m_editedProject->steps().size() : 0;
}

WABProjectProcess *WABProjectProcessEditionController::processForSegmentedControl(WABProjectStepsSegmentedControl *)
{
    return m_editedProject ? m_editedProject->process() : nullptr;
}

WABProjectStep *WABProjectProcessEditionController::stepObjectForSegment(WABProjectStepsSegmentedControl *control,
                                                                         qint64 segment)
{
    if (!m_editedProject)
        return nullptr;
    if (segmentedControlShouldDisplayEntireProcessSegmentOnly(control))
        return m_editedProject->process() ? m_editedProject->process()->entireProcessStep() : nullptr;
    return m_editedProject->steps().value(segment);
}

int WABProjectProcessEditionController::stateForSegment(qint64 segment, WABProjectStepsSegmentedControl *)
{
    const WABProjectStep *step = m_editedProject ? m_editedProject->steps().value(segment) : nullptr;
    return step ? step->status() : 0;
}

bool WABProjectProcessEditionController::isSegmentEnabled(qint64, WABProjectStepsSegmentedControl *)
{
    return true;
}

bool WABProjectProcessEditionController::shouldEditObjectForSegment(WABProjectStepsSegmentedControl *, qint64)
{
    if (!m_isEnabled)
        return false;
    if (!m_list || !m_editedProject)
        return m_isEditable;
    QAbstractButton *editButton = m_processView->editStepButton();
    if (WABProjectLocalWindowController *windows = m_list->windowController();
        windows && windows->editedProject(m_editedProject)) {
        editButton->setChecked(false);
        windows->openInSeparateWindowWithProject(m_editedProject);
        return false;
    }
    const WABProjectLocalDetailsViewController *details = m_list->localDetailsController();
    if (details && details->isQuickEditing() && details->owner()
        && details->owner()->uniqueId() == m_editedProject->uniqueId()) {
        editButton->setChecked(false);
        return false;
    }
    // A pane made read-only otherwise (the project is busy elsewhere) opens
    // no panel either.
    return m_isEditable;
}

void WABProjectProcessEditionController::updateEditStepButton(int state)
{
    m_processView->editStepButton()->setChecked(state == 1);
}

// The step panel.

void WABProjectProcessEditionController::fillStepPanel()
{
    if (m_showsEntireProcess)
        return;
    WABProjectStep *step = editedStep();
    if (!step)
        return;
    const QDateTime due = step->dtend();
    m_dueSwitch->setChecked(due.isValid());
    m_dueDate->setEnabled(due.isValid());
    if (due.isValid()) {
        m_dueDate->setCalendarDate(due);
        m_processView->setStepDate(projectString("Due on: %@").replace(
            QLatin1String("%@"), WFKRelativeDateFormatter::noTimeAndRelativeShortDateFormatter()->stringFromDate(due)));
    } else {
        m_dueDate->setCalendarDate(QDateTime(QDate::currentDate(), QTime(0, 0)));
        m_processView->setStepDate(projectString("No due date"));
    }
    const int status = step->status();
    m_statusPopUp->setCurrentIndex(status == 1 ? 1 : status == 3 ? 2 : status == 2 ? 3 : 0);
    m_stepCompletedDate = status == 2 ? step->completedDate() : QDateTime();
    m_processView->setStepStatus(
        projectString("Status: %@").replace(QLatin1String("%@"), WABHumanReadableStepStatus(status)));
    m_stepTitle->setText(step->summary());
    m_processView->setStepTitle(step->summary());
    m_stepNote->setPlainText(step->textualDescription());
    m_processView->setStepNote(step->textualDescription());
    m_stepTitle->setFocus();
}

void WABProjectProcessEditionController::stepEditButtonActivated(bool on)
{
    WABProjectStepsSegmentedControl *control = m_processView->stepsSegmentedControl();
    if (on) {
        m_processView->scrollToSelectedStep();
        m_processView->finishScrolling();
        control->editSelectedSegment();
    } else {
        control->closeHUDPanel();
    }
}

void WABProjectProcessEditionController::stepEditActivated(qint64 segment)
{
    WABProjectStepsSegmentedControl *control = m_processView->stepsSegmentedControl();
    if (!shouldEditObjectForSegment(control, -1) || segment < 0 || segment >= control->segmentCount())
        return;
    control->setSelectedSegment(segment);
    stepSegmentActivated(segment);
    m_processView->finishScrolling();
    control->editStepWithSegment(segment);
}

void WABProjectProcessEditionController::stepDueDateSwitchButtonActivated()
{
    m_dueDate->setEnabled(m_dueSwitch->isChecked());
    if (!m_dueDate->calendarDate().isValid())
        m_dueDate->setCalendarDate(QDateTime(QDate::currentDate(), QTime(0, 0)));
}

void WABProjectProcessEditionController::stepStatusPopUpActivated()
{
    m_stepCompletedDate = m_statusPopUp->currentData().toInt() == 2 ? QDateTime::currentDateTime() : QDateTime();
}

void WABProjectProcessEditionController::stepCancelActivated()
{
    m_processView->stepsSegmentedControl()->closeHUDPanel();
}

bool WABProjectProcessEditionController::refuseNotUniqueStep()
{
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.messageText = WABProjectRealStep::notUniqueMessage();
    request.informativeText = WABProjectRealStep::notUniqueInformativeText();
    platform::Alert::run(request, m_tabView);
    return false;
}

void WABProjectProcessEditionController::completeProjectIfLastStep(WABProject *project)
{
    if (project->status() == 4)
        return;
    QList<int> statuses;
    for (const WABProjectStep *step : project->process() ? project->process()->stepSet() : QList<WABProjectStep *>())
        statuses.append(step->status());
    if (!WABProjectCompletion::allStepsCompleted(statuses))
        return;
    if (WABProjectCompletion::askToCompleteProject(project->summary())) {
        // Completed here as everywhere else: with the day it was done.
        project->setStatus(4);
        project->setCompletedDate(QDateTime::currentDateTime());
        project->setPercentComplete(100);
    }
}

void WABProjectProcessEditionController::stepValidActivated()
{
    WABProject *project = m_editedProject;
    if (!project || m_showsEntireProcess)
        return;
    WABProjectStep *step = editedStep();
    if (!step) {
        // A step that is not unique in its project is left as it is, and so
        // is the project.
        refuseNotUniqueStep();
        stepCancelActivated();
        return;
    }
    step->setSummary(m_stepTitle->text());
    step->setTextualDescription(m_stepNote->toPlainText());
    step->setDtend(m_dueSwitch->isChecked() ? m_dueDate->calendarDate() : QDateTime());
    const int tag = m_statusPopUp->currentData().toInt();
    if (tag == 1 || tag == 3 || tag == 2) {
        step->setStatus(tag);
        if (project->status() == 0)
            project->setStatus(8);
        if (tag == 2)
            completeProjectIfLastStep(project);
    } else {
        step->setStatus(0);
    }
    step->setCompletedDate(m_stepCompletedDate);
    if (project->automaticPercentComplete())
        project->setPercentComplete(WABProjectCompletion::percentForStatus(
            project->status(), qRound(project->percentComplete()), true, project->process()->stepSet()));
    if (m_model && !m_model->saveDataSource())
        log(QStringLiteral("%1 - an error occured during save")
                .arg(QStringLiteral("WABProjectProcessEditionController::stepValidActivated")));
    stepCancelActivated();
    loadProject();
}

WABProjectStep *WABProjectProcessEditionController::stepForNewRecord()
{
    WABProjectStepsSegmentedControl *control = m_processView->stepsSegmentedControl();
    const qint64 segment = m_menuSegment >= 0 && m_menuSegment < control->segmentCount() ? m_menuSegment
                                                                                         : control->selectedSegment();
    return stepObjectForSegment(control, std::max<qint64>(segment, 0));
}

// A new task or event opens in its module's window, in edition mode, with
// the step ticked in its projects pop-up; the window takes its module's
// store and list. Nothing is stored until the user saves it there (which
// also links it to the step). Nothing opens when the module is absent.
void WABProjectProcessEditionController::stepCreateTaskActivated()
{
    WABProjectStep *step = stepForNewRecord();
    QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskLocalWindowController"));
    if (!step || !windows)
        return;
    QVariantMap options{{kWABTaskWindowControllerIsEditionMode, true},
                        {kWABTaskWindowControllerSetProjectsSteps, QVariantList{QVariant::fromValue<QObject *>(step)}}};
    QObject *card = nullptr;
    QMetaObject::invokeMethod(windows, "editNewTaskWithOptions", Qt::DirectConnection, Q_RETURN_ARG(QObject *, card),
                              Q_ARG(QVariantMap, options));
}

void WABProjectProcessEditionController::stepCreateEventActivated()
{
    WABProjectStep *step = stepForNewRecord();
    QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventLocalWindowController"));
    if (!step || !windows)
        return;
    // An hour from the next whole hour, as a new event of the calendar.
    const QDateTime now = QDateTime::currentDateTime().toTimeZone(WFKCalendar::defaultTimeZone());
    const QDateTime start = QDateTime(now.date(), QTime(now.time().hour(), 0), now.timeZone()).addSecs(3600);
    QVariantMap options{{kWABEventWindowControllerIsEditionMode, true},
                        {kWABEventWindowControllerSetStartDate, start},
                        {kWABEventWindowControllerSetEndDate, start.addSecs(3600)},
                        {kWABEventWindowControllerSetProjectsSteps, QVariantList{QVariant::fromValue<QObject *>(step)}}};
    QObject *card = nullptr;
    QMetaObject::invokeMethod(windows, "editNewEventWithOptions", Qt::DirectConnection, Q_RETURN_ARG(QObject *, card),
                              Q_ARG(QVariantMap, options));
}
