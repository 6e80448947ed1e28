#pragma once

#include "WABTaskDetailsViewController.h"
#include "WABTaskEditionCopy.h"
#include "WTKDetailsView.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class WABTaskLocalController;
class WBRKTodo;

// The details pane under the local task list. A quick edit is refused for
// subscribed tasks and invitations, asks about repeating tasks, and works
// on a copy made from the task's iCalendar text in a private in-memory
// store; ending it detaches an occurrence first, loads the copy back into
// the task (the task keeps its own alarms when the edit left them alone)
// and saves through the list.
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

public Q_SLOTS:
    bool shouldEditDetailsView(WTKDetailsView *view);
    bool shouldUneditDetailsView(WTKDetailsView *) { return true; }
    void detailsViewWillStartEditing(WTKDetailsView *view);
    void detailsViewDidEndEditing(WTKDetailsView *view);

private:
    QPointer<WABTaskLocalController> m_list;
    WABTaskEditionCopy m_copy;
};
