#pragma once

#include "WABCalendarFilterController.h"

#include <QDateTime>
#include <QObject>

#include <memory>

class WABHalvernWindowController;
class WABSHCategoryController;
class WBRKRemoteEventManager;
class WFKNode;

// The events of one remote peer's shared calendar: an in-memory event store
// filled from the peer's iCalendar data, the peer's categories and its node
// in the events source list. Made with the peer's record, so the events
// views show a remote peer like the local events.
class WABHalvernModel : public QObject, public WABCalendarModel
{
    Q_OBJECT

public:
    explicit WABHalvernModel(QObject *parent = nullptr);
    ~WABHalvernModel() override;

    // The store, made empty on first use; a new store gets the model's
    // category controller. No store drops it (a lost peer).
    WBRKRemoteEventManager *eventManager();
    void setEventManager(std::unique_ptr<WBRKRemoteEventManager> store);
    bool hasEventManager() const { return bool(m_eventManager); }
    WABSHCategoryController *categoryController();
    // The windows of the peer's events, made on first use.
    WABHalvernWindowController *windowController();
    // WABCalendarModel: the store the browser and its filter pane show.
    QObject *calendarStore() const override;

    // A shared calendar has no file.
    void loadEventManagerWithContentsOfFile(const QString &) {}
    void setPathForEventManager(const QString &) {}
    void saveDataSource() {}
    // Whether a peer's events may be edited is its own flag, not the model's.
    bool isReadOnly() const { return false; }

    QString lastSearch() const { return m_lastSearch; }
    void setLastSearch(const QString &text) { m_lastSearch = text; }
    QDateTime lastCalendarDate() const { return m_lastCalendarDate; }
    void setLastCalendarDate(const QDateTime &date) override { m_lastCalendarDate = date; }
    QDateTime lastMonthCalendarDate() const { return m_lastMonthCalendarDate; }
    void setLastMonthCalendarDate(const QDateTime &date) { m_lastMonthCalendarDate = date; }
    QDateTime lastWeekCalendarDate() const { return m_lastWeekCalendarDate; }
    void setLastWeekCalendarDate(const QDateTime &date) { m_lastWeekCalendarDate = date; }

    QString statusEventString() const;

    // The node in the events source list, made on first use with the data
    // "Name", "Number", "Image", "Tooltip", "Model" and "Controller".
    std::shared_ptr<WFKNode> pluginEventNode();
    void setPluginEventNode(const std::shared_ptr<WFKNode> &node);
    void updateEventPluginNode();

private:
    std::unique_ptr<WBRKRemoteEventManager> m_eventManager;
    WABSHCategoryController *m_categoryController = nullptr;
    WABHalvernWindowController *m_windowController = nullptr;
    std::shared_ptr<WFKNode> m_pluginEventNode;
    QString m_lastSearch;
    QDateTime m_lastCalendarDate;
    QDateTime m_lastMonthCalendarDate;
    QDateTime m_lastWeekCalendarDate;
};
