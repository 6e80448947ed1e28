#pragma once

#include "WTKFilterSegmentedControl.h"

#include <QAbstractButton>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTableView>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class WBRKTodo;
class WBRKTodoManager;
class WTKPopUpButton;

namespace platform {
class ArrayController;
struct ContextNotification;
}

// The Tasks tab of the contacts module: the tasks in which the selected
// contacts take part, within a period (all, this month, this week, today),
// with the add, remove and actions buttons and the count of tasks shown.
// Selection changes in a burst run one fetch (the fetch is deferred to the
// next pass of the event loop and replaced by each newer one); saves of the
// task store fetch again only when they change attendees.
class WABTaskForContactController : public QObject
{
    Q_OBJECT

public:
    static inline const QString removeButtonKey = QStringLiteral("3.8_RemoveButtonEnabled");

    // The task store is the task model's unless given.
    explicit WABTaskForContactController(std::function<WBRKTodoManager *()> store = {}, QObject *parent = nullptr);
    ~WABTaskForContactController() override;

    QWidget *displayView();

    // The contacts by unique id (1 to 199 show their tasks; none or 200 and
    // more show nothing).
    void updateTasksWithContacts(const QStringList &contactIds);
    QStringList contacts() const { return m_contacts; }
    bool hasPendingFetch() const { return m_fetch.isActive(); }
    // Runs a pending fetch now.
    void fetchNow();

    int period() const;
    void filterSegmentedControlActivated(int segment);

    void addTaskButtonEnabled(bool enabled);
    QList<WBRKTodo *> arrangedObjects() const;
    QList<WBRKTodo *> selectedObjects() const;
    // "No task", "1 task", "%d tasks".
    static QString countLine(int rows);

    QTableView *taskTableView() const { return m_table; }
    QAbstractButton *addTaskButton() const { return m_add; }
    QAbstractButton *removeTaskButton() const { return m_remove; }
    QLabel *tasksFoundTextField() const { return m_count; }
    WTKFilterSegmentedControl *filterSegmentedControl() const { return m_filter; }

Q_SIGNALS:
    // The add button: a new task with the shown contacts as attendees.
    void addTaskRequested(const QStringList &contactIds);

private:
    void scheduleFetch();
    void load();
    void storeSaved(const platform::ContextNotification &notification);
    void selectionChanged();
    WBRKTodoManager *store() const;

    std::function<WBRKTodoManager *()> m_store;
    QStringList m_contacts;
    QTimer m_fetch;
    std::unique_ptr<platform::ArrayController> m_tasks;
    QPointer<QWidget> m_view;
    QPointer<QTableView> m_table;
    QPointer<WTKFilterSegmentedControl> m_filter;
    QPointer<QAbstractButton> m_add;
    QPointer<QAbstractButton> m_remove;
    QPointer<WTKPopUpButton> m_actions;
    QPointer<QLabel> m_count;
    QMetaObject::Connection m_saved;
};
