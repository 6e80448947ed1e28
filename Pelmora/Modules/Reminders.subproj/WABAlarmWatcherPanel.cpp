#include "WABAlarmWatcherPanel.h"

#include "WABAlarmFiring.h"
#include "WABAlarmTableModel.h"
#include "WABMissedAlarms.h"
#include "WABReminderController.h"

#include "WBRKAlarm.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodoManager.h"
#include "WFKManagedObjectContextAdditions.h"

#include "platform/foundation/Predicate.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using WABAlarmFiring::localized;

namespace {

template <class Manager>
QList<WBRKAlarm *> allAlarms(Manager *manager)
{
    QList<WBRKAlarm *> out;
    if (!manager)
        return out;
    const auto found = WFKManagedObjectContextAdditions::executeFetchRequestWithEntityName(
        manager->managedObjectContext(), QStringLiteral("Alarm"), platform::Predicate::truePredicate());
    for (platform::ManagedObject *object : found.value_or(QList<platform::ManagedObject *>())) {
        if (auto *alarm = qobject_cast<WBRKAlarm *>(object))
            out << alarm;
    }
    return out;
}

QLabel *legendEntry(WABMissedAlarms::RowState state, QWidget *parent)
{
    auto *label = new QLabel(WABMissedAlarms::rowStateName(state), parent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, WABMissedAlarms::rowColor(state));
    label->setPalette(palette);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

WABAlarmWatcherPanel::WABAlarmWatcherPanel(std::function<QDateTime()> clock, QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("AlarmWatcher"));
    m_taskModel = new WABAlarmTableModel(clock, this);
    m_eventModel = new WABAlarmTableModel(clock, this);
    m_tabs = new QTabWidget(this);
    m_taskTable = makeTable(m_taskModel);
    m_eventTable = makeTable(m_eventModel);
    m_tabs->addTab(m_taskTable, QStringLiteral("Tasks"));
    m_tabs->addTab(m_eventTable, QStringLiteral("Events"));

    auto *legend = new QHBoxLayout;
    legend->addWidget(new QLabel(localized("Legend:"), this));
    for (auto state : {WABMissedAlarms::RowState::Past, WABMissedAlarms::RowState::HeldAndFired,
                       WABMissedAlarms::RowState::Held, WABMissedAlarms::RowState::NotHeld})
        legend->addWidget(legendEntry(state, this));
    legend->addStretch();

    m_lastCheck = new QLabel(this);
    auto *restart = new QPushButton(localized("Restart Alarms"), this);
    auto *today = new QPushButton(localized("Today Has Changed"), this);
    auto *related = new QPushButton(localized("Show Related Element"), this);
    connect(restart, &QPushButton::clicked, this, &WABAlarmWatcherPanel::restartAlarmsRequested);
    connect(today, &QPushButton::clicked, this, &WABAlarmWatcherPanel::todayHasChangedRequested);
    connect(related, &QPushButton::clicked, this, [this] {
        if (WBRKAlarm *alarm = selectedAlarm())
            Q_EMIT showRelatedElementRequested(alarm);
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_lastCheck);
    buttons->addStretch();
    buttons->addWidget(restart);
    buttons->addWidget(today);
    buttons->addWidget(related);

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_tabs);
    column->addLayout(legend);
    column->addLayout(buttons);
    resize(640, 360);
    setLastCheckDate({});
}

WABAlarmWatcherPanel::~WABAlarmWatcherPanel() = default;

QTableView *WABAlarmWatcherPanel::makeTable(WABAlarmTableModel *model)
{
    auto *table = new QTableView(this);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setSectionResizeMode(WABAlarmTableModel::Summary, QHeaderView::Stretch);
    table->setColumnWidth(WABAlarmTableModel::FireDate, 150);
    return table;
}

void WABAlarmWatcherPanel::reload(const WABReminderStores &stores)
{
    m_taskModel->setAlarms(allAlarms(stores.tasks));
    m_eventModel->setAlarms(allAlarms(stores.events));
}

void WABAlarmWatcherPanel::setLastCheckDate(const QDateTime &date)
{
    m_lastCheck->setText(date.isValid() ? WABMissedAlarms::formatLastCheck(date) : localized("No Last Check Date!"));
}

WBRKAlarm *WABAlarmWatcherPanel::selectedAlarm() const
{
    const auto selected = [](QTableView *table, WABAlarmTableModel *model) -> WBRKAlarm * {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        return rows.isEmpty() ? nullptr : model->alarmAt(rows.first().row());
    };
    // The task tab's selection first while it is shown; otherwise, or with
    // no task row selected, the event table's.
    if (m_tabs->tabText(m_tabs->currentIndex()) == QLatin1String("Tasks")) {
        if (WBRKAlarm *alarm = selected(m_taskTable, m_taskModel))
            return alarm;
    }
    return selected(m_eventTable, m_eventModel);
}
