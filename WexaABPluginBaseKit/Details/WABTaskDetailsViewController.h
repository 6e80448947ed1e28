#pragma once

#include "WABCalendarDetailsViewController.h"

class WBRKTodoManager;

// The details pane of the task browser: the core pane with the task
// inspector, the start, due and completion dates (the start and due check
// boxes warn when a task loses both dates while a rule or a delayed alarm
// needs one), the overdue marker and the priority row.
class WABTaskDetailsViewController : public WABCalendarDetailsViewController
{
    Q_OBJECT
public:
    explicit WABTaskDetailsViewController(QObject *parent = nullptr);

    QWidget *taskView() const { return view(); }
    WCLKDetailsView *taskDetailsView() const { return detailsView(); }
    // The shown and the edited task under the browser's names.
    WBRKCalendarElement *displayedTask() const { return owner(); }
    void setDisplayedTask(WBRKCalendarElement *task) { setOwner(task); }
    QObject *editedTask() const { return editedOwner(); }
    void setEditedTask(QObject *task) { setEditedOwner(task); }
    void setTodoManager(WBRKTodoManager *manager) { m_manager = manager; }
    WBRKTodoManager *todoManager() const { return m_manager; }

    // The check boxes of the start and due rows were clicked.
    void dtstartActivated();
    void dueActivated();
    // Whether an alarm the alarm row shows is set as a delay from the date.
    bool checkAlarms() const;
    // Whether the due row's overdue marker shows now.
    bool isWarningDueShown() const;

protected:
    WCLKDetailsView *createInspector(const QSize &size) override;
    // Wires the check boxes of the start and due rows.
    void inspectorMade() override;
    void bindDates(WBRKCalendarElement *object) override;
    void unbindDates() override;
    void applyRowStates(const WABDetailsRowStates &states) override;
    void bindInPlaceExtras(WBRKCalendarElement *target) override;
    bool saveInPlaceEdit(WBRKCalendarElement *record) override;
    // The check box of the `key` date row was clicked; `otherKey` names the
    // other date.
    virtual void dateBoxActivated(const QString &key, const QString &otherKey);

private:
    void refreshWarningDue(WBRKCalendarElement *object);

    WBRKTodoManager *m_manager = nullptr;
    QMetaObject::Connection m_warningConnection;
};
