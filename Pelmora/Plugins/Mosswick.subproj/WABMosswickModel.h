#pragma once

#include "WABCalendarFilterController.h"

#include <QDateTime>
#include <QObject>

#include <memory>

class WABMosswickWindowController;
class WABSHCategoryController;
class WBRKRemoteTodoManager;
class WFKNode;

// The tasks of one remote peer: an in-memory task store filled from the
// peer's iCalendar data, the peer's categories and its node in the tasks
// source list. Made with the peer's record, so the task views show a remote
// peer like the local tasks.
class WABMosswickModel : public QObject, public WABCalendarModel
{
    Q_OBJECT

public:
    explicit WABMosswickModel(QObject *parent = nullptr);
    ~WABMosswickModel() override;

    // The store, made empty on first use; a new store reads its category
    // names and colours from the model's category controller. No store
    // drops it (a lost peer).
    WBRKRemoteTodoManager *todoManager();
    void setTodoManager(std::unique_ptr<WBRKRemoteTodoManager> store);
    bool hasTodoManager() const { return bool(m_todoManager); }
    WABSHCategoryController *categoryController();
    // The card windows of the peer's tasks; the model owns them. Null until
    // the task sharing controller sets them (it makes them on first use).
    WABMosswickWindowController *windowController() const { return m_windowController.get(); }
    void setWindowController(std::unique_ptr<WABMosswickWindowController> windows);
    // WABCalendarModel: the store the browser and its filter pane show.
    QObject *calendarStore() const override;

    // A shared task list has no file.
    void loadTodoManagerWithContentsOfFile(const QString &) {}
    void setPathForTodoManager(const QString &) {}
    void saveDataSource() {}
    // Whether a peer's tasks may be edited is its own flag, not the model's.
    bool isReadOnly() const { return false; }

    QString lastSearch() const { return m_lastSearch; }
    void setLastSearch(const QString &text) { m_lastSearch = text; }
    QDateTime lastCalendarDate() const { return m_lastCalendarDate; }
    void setLastCalendarDate(const QDateTime &date) override { m_lastCalendarDate = date; }
    QDateTime lastMonthCalendarDate() const { return m_lastMonthCalendarDate; }
    void setLastMonthCalendarDate(const QDateTime &date) { m_lastMonthCalendarDate = date; }
    QDateTime lastWeekCalendarDate() const { return m_lastWeekCalendarDate; }
    void setLastWeekCalendarDate(const QDateTime &date) { m_lastWeekCalendarDate = date; }

    QString statusTaskString() const;

    // The node in the tasks source list, made on first use with the data
    // "Name", "Number", "Image", "Tooltip", "Model" and "Controller".
    std::shared_ptr<WFKNode> pluginTaskNode();
    void setPluginTaskNode(const std::shared_ptr<WFKNode> &node);
    void updateTaskPluginNode();

private:
    std::unique_ptr<WBRKRemoteTodoManager> m_todoManager;
    std::unique_ptr<WABMosswickWindowController> m_windowController;
    WABSHCategoryController *m_categoryController = nullptr;
    std::shared_ptr<WFKNode> m_pluginTaskNode;
    QString m_lastSearch;
    QDateTime m_lastCalendarDate;
    QDateTime m_lastMonthCalendarDate;
    QDateTime m_lastWeekCalendarDate;
};
