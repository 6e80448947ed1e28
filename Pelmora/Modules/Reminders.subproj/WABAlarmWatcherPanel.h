#pragma once

#include <QDateTime>
#include <QWidget>

#include <functional>

class QLabel;
class QTabWidget;
class QTableView;
class WABAlarmTableModel;
class WBRKAlarm;
struct WABReminderStores;

// The diagnostic panel "AlarmWatcher": the alarms of the task store and of
// the event store in two tabs, coloured by state, with a legend, the last
// check date, and buttons to schedule every future alarm, run the day change
// and open the selected alarm's task or event.
class WABAlarmWatcherPanel : public QWidget
{
    Q_OBJECT

public:
    explicit WABAlarmWatcherPanel(std::function<QDateTime()> clock = {}, QWidget *parent = nullptr);
    ~WABAlarmWatcherPanel() override;

    // Fetches the alarms of both stores again.
    void reload(const WABReminderStores &stores);
    void setLastCheckDate(const QDateTime &date);

    QTabWidget *tabs() const { return m_tabs; }
    QTableView *taskTable() const { return m_taskTable; }
    QTableView *eventTable() const { return m_eventTable; }
    WABAlarmTableModel *taskModel() const { return m_taskModel; }
    WABAlarmTableModel *eventModel() const { return m_eventModel; }
    QLabel *lastCheckLabel() const { return m_lastCheck; }
    // The task alarm selected while the task tab is shown, else the event
    // alarm selected, or none.
    WBRKAlarm *selectedAlarm() const;

Q_SIGNALS:
    void restartAlarmsRequested();
    void todayHasChangedRequested();
    void showRelatedElementRequested(WBRKAlarm *alarm);

private:
    QTableView *makeTable(WABAlarmTableModel *model);

    QTabWidget *m_tabs = nullptr;
    QTableView *m_taskTable = nullptr;
    QTableView *m_eventTable = nullptr;
    WABAlarmTableModel *m_taskModel = nullptr;
    WABAlarmTableModel *m_eventModel = nullptr;
    QLabel *m_lastCheck = nullptr;
};
