#pragma once

#include "WABTaskDetailsViewController.h"
#include "WABEditionCopy.h"
#include "WTKDetailsView.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class WABProjectSelectorController;
class WABTaskLocalController;
class WBRKTodo;

// The details pane under the local task list. A quick edit is refused for
// subscribed tasks and invitations, asks about repeating tasks, and works
// on a copy made from the task's iCalendar text in a private in-memory
// store; ending it detaches an occurrence first, loads the copy back into
// the task (the task keeps its own alarms when the edit left them alone)
// and saves through the list.
//
// While quick editing, the pane's title reads "Quick Edit", the type row
// offers the task types and the project row gives way to the project-step
// selector holding the steps the task belongs to; the chosen steps are
// saved with the task (with the source of an occurrence). Outside editing
// the category pop-up marks the list's selected tasks and the priority
// goes through the list's rules for repeating tasks.
class WABTaskLocalDetailsViewController : public WABTaskDetailsViewController
{
    Q_OBJECT
    Q_PROPERTY(QObject *displayedTask READ displayedTask)
    Q_PROPERTY(QObject *editedTask READ editedTask)
public:
    explicit WABTaskLocalDetailsViewController(WABTaskLocalController *list, QObject *parent = nullptr);
    ~WABTaskLocalDetailsViewController() override;

    QObject *displayedTask() const;
    QObject *editedTask() const { return editedOwner(); }
    // The private store of the copy; null outside a quick edit.
    WBRKTodoManager *editionStore() const { return m_copy.store(); }
    // The project-step selector; made at the first quick edit with a
    // project store.
    WABProjectSelectorController *projectSelector() const { return m_projectSelector; }

    void bindDetailsViewToObject(WBRKCalendarElement *object) override;
    void abortEditing() override;

    // The priority slider asks before it takes a value outside editing: the
    // list's rules decide (a repeating task asks which tasks it is for).
    bool control(QWidget *control, const QVariant &value) override;
    // A priority the slider took outside editing: set on the task shown and
    // saved.
    void priorityActivated(int stars);
    // A status chosen in the pop-up outside editing: the list applies it to
    // the task shown, asking about repeating tasks (Cancel puts the status
    // back); refused while the task's window is being edited, which comes
    // forward.
    void statusChosen(int status);

    // The source row's marker: the source of the occurrence shown, in its
    // own window.
    void openSourceActivated() override;

public:
    bool shouldEditDetailsView(WTKDetailsView *view) override;
    bool shouldUneditDetailsView(WTKDetailsView *) override { return true; }
    void detailsViewWillStartEditing(WTKDetailsView *view) override;
    void detailsViewDidStartEditing(WTKDetailsView *view) override;
    void detailsViewWillEndEditing(WTKDetailsView *view) override;
    void detailsViewDidEndEditing(WTKDetailsView *view) override;

protected:
    // Wires the priority slider.
    void inspectorMade() override;
    void bindInPlaceExtras(WBRKCalendarElement *target) override;
    void categoryChosenInPlace(WBRKCalendarElement *target, const QString &uniqueId) override;
    void statusChosenInPlace(WBRKCalendarElement *shown, int status) override;
    void statusChosenWhileEditing(QObject *edited, int status) override;
    void dateBoxActivated(const QString &key, const QString &otherKey) override;

private:
    void showQuickEditRows(bool shown);
    void loadProjectSteps(WBRKTodo *task);

    QPointer<WABTaskLocalController> m_list;
    WABTaskEditionCopy m_copy;
    WABProjectSelectorController *m_projectSelector = nullptr; // a child
};
