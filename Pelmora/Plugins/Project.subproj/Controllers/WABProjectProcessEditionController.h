#pragma once

#include "WABProjectStepsSegmentedControl.h"

#include "WABProjectStep.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStackedWidget>

class WABMetalToggleButton;
class QComboBox;
class WTKDetailsPopUpButton;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

class QVBoxLayout;
class WABProject;
class WABProjectEmptyView;
class WABProjectGroupView;
class WABProjectLocalController;
class WABProjectLocalModel;
class WABProjectProcessView;
class WTKCalendarComboBox;

// The process pane of the projects tab: the strip of the selected project's
// steps, a pop-up that chooses the whole process or one step, the chosen
// step's resources below them, and the small panel that edits a step over
// its segment. It also starts a new task or event linked to a step.
//
// The resources outline is supplied from outside (setResourceView); it
// follows stepChanged.
class WABProjectProcessEditionController : public QObject,
                                           public WABProjectStepSegmentedControlDataSource,
                                           public WABProjectStepSegmentedControlDelegate
{
    Q_OBJECT
public:
    explicit WABProjectProcessEditionController(WABProjectLocalModel *model, QObject *parent = nullptr);
    ~WABProjectProcessEditionController() override;

    // The pane: one page per state, "NoProject", "OneProject" and "MultipleProjects".
    QStackedWidget *processTabView() const { return m_tabView.data(); }
    QString selectedTabIdentifier() const;
    WABProjectProcessView *processView() const { return m_processView; }
    WABProjectGroupView *resourcesGroupView() const { return m_groupView; }
    WTKDetailsPopUpButton *stepsPopUp() const { return m_stepsPopUp; }
    QMenu *stepMenu() const { return m_stepMenu; }

    // Where the chosen step's resources are shown; the view is kept and
    // shown under the strip.
    void setResourceView(QWidget *view);
    QWidget *resourceView() const { return m_resourceView; }

    // The list that owns the pane (asked whether a project is being edited).
    void setListController(WABProjectLocalController *list);

    void setProjects(const QList<WABProject *> &projects);
    QList<WABProject *> projects() const { return m_projects; }
    WABProject *editedProject() const { return m_editedProject; }
    void setEditedProject(WABProject *project);
    QString selectedStepUid() const { return m_selectedStepUid; }
    void setSelectedStepUid(const QString &uid) { m_selectedStepUid = uid; }
    // The step whose resources are shown: the whole-process step, or the
    // chosen one; null when the chosen one is not unique in its project.
    WABProjectStep *editedStep() const;
    bool showsEntireProcess() const { return m_showsEntireProcess; }

    void setIsEditable(bool editable);
    bool isEditable() const { return m_isEditable; }
    void setEnabled(bool enabled) { m_isEnabled = enabled; }
    bool isEnabled() const { return m_isEnabled; }

    // The step panel's fields.
    QWidget *stepView() const { return m_stepView.data(); }
    QLineEdit *stepTitleTextField() const { return m_stepTitle; }
    QPlainTextEdit *stepNoteTextView() const { return m_stepNote; }
    WABMetalToggleButton *stepDueDateSwitchButton() const { return m_dueSwitch; }
    WTKCalendarComboBox *stepDueDateCalendarComboBox() const { return m_dueDate; }
    QComboBox *stepStatusButton() const { return m_statusPopUp; }
    QDateTime stepCompletedDate() const { return m_stepCompletedDate; }

    // The strip's data source.
    bool segmentedControlShouldDisplayEntireProcessSegmentOnly(WABProjectStepsSegmentedControl *control) override;
    qint64 numberOfSegmentsInSegmentedControl(WABProjectStepsSegmentedControl *control) override;
    WABProjectProcess *processForSegmentedControl(WABProjectStepsSegmentedControl *control) override;
    WABProjectStep *stepObjectForSegment(WABProjectStepsSegmentedControl *control, qint64 segment) override;
    int stateForSegment(qint64 segment, WABProjectStepsSegmentedControl *control) override;
    bool isSegmentEnabled(qint64 segment, WABProjectStepsSegmentedControl *control) override;
    // Its delegate.
    bool shouldEditObjectForSegment(WABProjectStepsSegmentedControl *control, qint64 segment) override;
    void updateEditStepButton(int state) override;

public Q_SLOTS:
    void stepSegmentActivated(qint64 segment);
    void resourcesStepsActivated();
    void entireProcessButtonActivated();
    void stepEditButtonActivated(bool on);
    void stepEditActivated(qint64 segment);
    void stepDueDateSwitchButtonActivated();
    void stepStatusPopUpActivated();
    void stepValidActivated();
    void stepCancelActivated();
    void stepCreateTaskActivated();
    void stepCreateEventActivated();
    void moveLeft();
    void moveRight();
    void bottomViewHasBeenCollapsed();
    void bottomViewHasBeenDisplayed();

Q_SIGNALS:
    // The step whose resources are to be shown (the whole-process step in
    // whole-process mode; null when the chosen step is not unique).
    void stepChanged(WABProjectStep *step);
    // Whether the shown project takes changes here changed (the resources
    // below enable their buttons anew).
    void isEditableChanged(bool editable);

private:
    void buildInterface();
    void buildStepPanel();
    void loadProject();
    void refreshPopUpAndStrip();
    void showStep(bool fromPopUp, qint64 index);
    void selectStepsPopUpItem(int index);
    void afterStepChange();
    void fillStepPanel();
    void selectTab(int index);
    bool refuseNotUniqueStep();
    void completeProjectIfLastStep(WABProject *project);
    // The step of the segment whose menu was chosen from, else of the
    // selected segment (the whole-process step when the strip shows only that).
    WABProjectStep *stepForNewRecord();

    // The segment whose step menu is being answered, else -1.
    qint64 m_menuSegment = -1;
    QPointer<WABProjectLocalModel> m_model;
    QPointer<WABProjectLocalController> m_list;
    QList<WABProject *> m_projects;
    QPointer<WABProject> m_editedProject;
    QString m_selectedStepUid;
    bool m_showsEntireProcess = true;
    bool m_isEditable = true;
    bool m_isEnabled = true;
    QDateTime m_stepCompletedDate;

    QPointer<QStackedWidget> m_tabView;
    WABProjectEmptyView *m_emptyView = nullptr;
    WABProjectEmptyView *m_multipleView = nullptr;
    WABProjectProcessView *m_processView = nullptr;
    WABProjectGroupView *m_groupView = nullptr;
    QWidget *m_resourceSlot = nullptr;
    QVBoxLayout *m_resourceLayout = nullptr;
    QPointer<QWidget> m_resourceView;
    WTKDetailsPopUpButton *m_stepsPopUp = nullptr;
    QMenu *m_stepMenu = nullptr;

    // Shown in the strip's floating panel; owned here.
    QPointer<QWidget> m_stepView;
    QLineEdit *m_stepTitle = nullptr;
    QPlainTextEdit *m_stepNote = nullptr;
    WABMetalToggleButton *m_dueSwitch = nullptr;
    WTKCalendarComboBox *m_dueDate = nullptr;
    QComboBox *m_statusPopUp = nullptr;
};
