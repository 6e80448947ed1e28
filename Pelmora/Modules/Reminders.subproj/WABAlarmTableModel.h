#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QList>
#include <QPointer>

#include <functional>

class WBRKAlarm;

// The alarms of one store for the diagnostic panel, latest fire date first:
// the owner's summary, the fire date, the mode, whether fired and whether the
// scheduler holds a timer for it ("ToBeFired"). Each row's text takes the
// colour of its state (past, fired, waiting, missed).
class WABAlarmTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Summary, FireDate, Mode, Fired, ToBeFired, ColumnCount };
    using Clock = std::function<QDateTime()>;
    using HeldTest = std::function<bool(const WBRKAlarm *)>;

    explicit WABAlarmTableModel(Clock clock, QObject *parent = nullptr);
    ~WABAlarmTableModel() override;

    void setAlarms(const QList<WBRKAlarm *> &alarms);
    WBRKAlarm *alarmAt(int row) const;
    // Whether the scheduler holds the alarm; the shared scheduler unless set.
    void setHeldTest(HeldTest test) { m_held = std::move(test); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    Clock m_clock;
    HeldTest m_held;
    QList<QPointer<WBRKAlarm>> m_alarms;
};
