#include "WABAlarmTableModel.h"

#include "WABAlarmFiring.h"
#include "WABMissedAlarms.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmManager.h"
#include "WBRKCalendarElement.h"

#include <QLocale>

#include <algorithm>

WABAlarmTableModel::WABAlarmTableModel(Clock clock, QObject *parent)
    : QAbstractTableModel(parent)
    , m_clock(std::move(clock))
    , m_held([](const WBRKAlarm *alarm) { return WBRKAlarmManager::sharedInstance()->containsAlarm(alarm); })
{
}

WABAlarmTableModel::~WABAlarmTableModel() = default;

void WABAlarmTableModel::setAlarms(const QList<WBRKAlarm *> &alarms)
{
    QList<WBRKAlarm *> sorted = alarms;
    sorted.removeAll(nullptr);
    std::stable_sort(sorted.begin(), sorted.end(), [](const WBRKAlarm *a, const WBRKAlarm *b) {
        return a->fireDateTime() > b->fireDateTime();
    });
    beginResetModel();
    m_alarms.clear();
    for (WBRKAlarm *alarm : std::as_const(sorted))
        m_alarms << alarm;
    endResetModel();
}

WBRKAlarm *WABAlarmTableModel::alarmAt(int row) const
{
    return row >= 0 && row < m_alarms.size() ? m_alarms.at(row).data() : nullptr;
}

int WABAlarmTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_alarms.size());
}

int WABAlarmTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WABAlarmTableModel::data(const QModelIndex &index, int role) const
{
    const WBRKAlarm *alarm = alarmAt(index.row());
    if (!alarm)
        return {};
    const bool held = m_held && m_held(alarm);
    if (role == Qt::ForegroundRole) {
        const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
        return WABMissedAlarms::rowColor(WABMissedAlarms::rowState(alarm->fireDateTime(), now, held, alarm->fired()));
    }
    if (role == Qt::CheckStateRole && (index.column() == Fired || index.column() == ToBeFired)) {
        const bool on = index.column() == Fired ? alarm->fired() : held;
        return on ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case Summary: {
        const WBRKCalendarElement *owner = WABAlarmFiring::ownerOf(alarm);
        return owner ? owner->summary() : QString();
    }
    case FireDate:
        return QLocale().toString(alarm->fireDateTime().toLocalTime(), QLocale::ShortFormat);
    case Mode:
        return alarm->mode();
    default:
        return {};
    }
}

QVariant WABAlarmTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Summary: return WABAlarmFiring::localized("Summary");
    case FireDate: return WABAlarmFiring::localized("Fire date");
    case Mode: return WABAlarmFiring::localized("Mode");
    case Fired: return WABAlarmFiring::localized("Fired");
    case ToBeFired: return QStringLiteral("ToBeFired");
    }
    return {};
}
