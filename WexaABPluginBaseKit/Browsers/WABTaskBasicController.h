#pragma once

#include "WABCalendarBrowserOf.h"
#include "WABMonthCalendarAnswers.h"

#include "WCLKEventCalendarMonthlyDataSource.h"

class WABTaskCalendarMonthlyView;
class WBRKTodo;
class WBRKTodoManager;

class WABTaskArrayController;
class WABTaskExportController;
class WABTaskTableView;
class WCLKTaskPrintController;

// The task browser the tasks module and the task sharing plug-in subclass:
// the list, the month calendar of tasks when "3.8_TaskMonthlyViewEnabled" is
// on, the status segments All to Cancelled. It answers its month view from
// the navigation calendar.
class WABTaskBasicController : public WABCalendarBrowserOf<WBRKTodoManager, WBRKTodo, WABTaskTableView,
                                                    WABTaskArrayController, WCLKTaskPrintController,
                                                    WABTaskExportController>,
                               public WCLKEventCalendarMonthlyDataSource,
                               public WCLKMonthViewDelegate
{
    Q_OBJECT

public:
    explicit WABTaskBasicController(QObject *parent = nullptr);
    ~WABTaskBasicController() override;

    WBRKTodoManager *todoManager() const { return store(); }
    void setTodoManager(WBRKTodoManager *store) { setStore(store); }

    WABTaskCalendarMonthlyView *monthCalendarTaskView() const { return m_monthView; }

    // The list's context menu (not owned).
    QMenu *popTaskMenu() const { return listMenu(); }
    void setPopTaskMenu(QMenu *menu) { setListMenu(menu); }

    // Month view questions.
    QString monthTitle() const override { return m_answers.monthTitle(); }
    int numberOfRows() const override { return m_answers.numberOfRows(); }
    QString dayValue(int tag) const override { return m_answers.dayValue(tag); }
    bool dayEnabled(int tag) const override { return m_answers.dayEnabled(tag); }
    int dayAsInt(int tag) const override { return WABDayAsInt(m_answers.dateOfCell(tag)); }
    QString dayName(int column) const override { return m_answers.dayName(column); }
    QString shortDayName(int column) const override { return m_answers.shortDayName(column); }
    int tagOfToday() const override { return m_answers.tagOfToday(); }
    int tagOfRelatedDay() const override { return m_answers.tagOfRelatedDay(); }

    // The month view's consent (mayChangeInCalendar()).
    bool answersShouldEditDocument() const override { return true; }
    bool shouldEditDocument(QObject *displayedItem) final { return mayChangeInCalendar(displayedItem); }

    // Month view requests: hooks, except the header double click (Day mode).
    void createNewItem(int tag, const QStringList &contactUids, const QStringList &files,
                       const QVariantMap &links) override;
    void moveItem(QObject *item, int tag) override;
    void duplicateItem(QObject *item, int tag) override;
    void doubleClickHeaderAtTag(int tag) override;
    // The calendar views and the month data source ask the browser's store.
    const WCLKCategoryController *categoryController() const override
    {
        return WABCalendarBrowser::categoryController();
    }

public Q_SLOTS:
    void allTasksActivated();
    void monthTasksActivated();
    void weekTasksActivated();
    void dayTasksActivated();
    // Sets the priority of the sender's tag on the selected tasks; an
    // occurrence's goes to its repeating task. Nothing is saved here.
    void changePriority(QObject *sender);
    virtual void addTaskButtonActivated(QObject *sender) { Q_UNUSED(sender) }
    virtual void removeTaskButtonActivated(QObject *sender) { Q_UNUSED(sender) }
    virtual void markTaskWithLabelActivated(QObject *sender) { Q_UNUSED(sender) }
    virtual void completeTask(QObject *sender) { Q_UNUSED(sender) }
    // Draws the task list again (what its cells read as they are drawn).
    Q_INVOKABLE void reloadTaskTableView();
    // The task preferences changed: the list is drawn again (its status
    // boxes read the status and colour modes as they are drawn); with
    // `reload` the period is fetched again first.
    void shouldApplyTasksPreferences(bool reload);

protected:
    // The day of a month view cell, as the navigation calendar shows it.
    QDate dateOfCell(int tag);
    // The day a task's line starts on in the month view (tasks keep their
    // days at noon GMT); invalid for a task without dates.
    static QDate firstDayOf(const WBRKTodo *task);
    // Moves a task's start and due (those it has) by whole days.
    static void shiftTaskByDays(WBRKTodo *task, qint64 days);

    // The list's type-select columns: its text columns.
    bool shouldTypeSelectColumn(const QString &identifier) const override;
    // The title, status, warning and due date stay shown.
    std::optional<bool> columnShouldHide(const QString &identifier) const override;
    QList<CalendarPage> makeCalendarPages() override;
    QList<std::pair<QString, int>> statusSegments() const override;
    bool hasCalendarPages() const override { return m_monthlyViewEnabled; }
    void addButtonActivated() override;
    void removeButtonActivated() override;

private:
    WABTaskCalendarMonthlyView *m_monthView = nullptr;
    WABMonthCalendarAnswers m_answers;
    bool m_monthlyViewEnabled;
};
