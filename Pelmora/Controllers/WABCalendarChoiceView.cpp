#include "WABCalendarChoiceView.h"

#include "Pelmora/Controllers/WABStringTables.h"

#include "WTKCheckButtonDelegate.h"

#include <QCheckBox>
#include <QColor>
#include <QIcon>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString calendarChoiceString(const char *text)
{
    return tasksString(text);
}

constexpr int kEventsColumn = 1;
constexpr int kTasksColumn = 2;

} // namespace

const QString WABCalendarChoiceView::importEventsKey = QStringLiteral("importEvents");
const QString WABCalendarChoiceView::importTasksKey = QStringLiteral("importTasks");

WABCalendarChoiceView::WABCalendarChoiceView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("iCalCalendarTableView"));
    m_table->setHorizontalHeaderLabels({calendarChoiceString("Calendar"), calendarChoiceString("Events"),
                                        calendarChoiceString("Tasks")});
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_table->verticalHeader()->setVisible(false);
    m_table->setShowGrid(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The events and tasks boxes are drawn in their calendar's colour.
    for (int column : {kEventsColumn, kTasksColumn})
        WTKCheckButtonDelegate::installCategoryBoxes(m_table, column);
    layout->addWidget(m_table, 1);
    auto *selectAll = new QHBoxLayout;
    m_allEvents = new QCheckBox(calendarChoiceString("All events"), this);
    m_allTasks = new QCheckBox(calendarChoiceString("All tasks"), this);
    selectAll->addWidget(m_allEvents);
    selectAll->addWidget(m_allTasks);
    selectAll->addStretch();
    layout->addLayout(selectAll);

    connect(m_allEvents, &QCheckBox::clicked, this, [this](bool on) { markAll(importEventsKey, on); });
    connect(m_allTasks, &QCheckBox::clicked, this, [this](bool on) { markAll(importTasksKey, on); });
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() == 0 || item->row() >= m_rows.size())
            return;
        QVariantMap row = m_rows.at(item->row()).toMap();
        row.insert(item->column() == kEventsColumn ? importEventsKey : importTasksKey, item->checkState() == Qt::Checked);
        m_rows[item->row()] = row;
        Q_EMIT marksChanged();
    });
}

void WABCalendarChoiceView::setRows(const QVariantList &rows)
{
    m_rows = rows;
    {
        const QSignalBlocker blocker(m_table);
        m_table->setRowCount(int(m_rows.size()));
        for (int r = 0; r < m_rows.size(); ++r) {
            const QVariantMap row = m_rows.at(r).toMap();
            QString name = row.value(QStringLiteral("name")).toString();
            if (name.isEmpty())
                name = QStringLiteral("iCal");
            const QColor color = row.value(QStringLiteral("ThemeColor")).value<QColor>();
            auto *title = new QTableWidgetItem(calendarLabel(color), name);
            const QString tip = row.value(QStringLiteral("tooltip")).toString();
            title->setToolTip(tip.isEmpty() ? row.value(QStringLiteral("path")).toString() : tip);
            m_table->setItem(r, 0, title);
            for (int column : {kEventsColumn, kTasksColumn}) {
                auto *box = new QTableWidgetItem;
                box->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
                box->setData(WTKCheckButtonDelegate::ColorRole, color.isValid() ? color : QColor(Qt::black));
                box->setCheckState(row.value(column == kEventsColumn ? importEventsKey : importTasksKey).toBool()
                                       ? Qt::Checked
                                       : Qt::Unchecked);
                m_table->setItem(r, column, box);
            }
        }
    }
    const QSignalBlocker events(m_allEvents), tasks(m_allTasks);
    m_allEvents->setChecked(false);
    m_allTasks->setChecked(false);
}

bool WABCalendarChoiceView::anyMarked() const
{
    return std::any_of(m_rows.cbegin(), m_rows.cend(), [](const QVariant &row) {
        return row.toMap().value(importEventsKey).toBool() || row.toMap().value(importTasksKey).toBool();
    });
}

void WABCalendarChoiceView::setRowChecked(int row, const QString &key, bool on)
{
    if (QTableWidgetItem *item = m_table->item(row, key == importEventsKey ? kEventsColumn : kTasksColumn))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void WABCalendarChoiceView::markAll(const QString &key, bool on)
{
    for (int r = 0; r < m_rows.size(); ++r)
        setRowChecked(r, key, on);
    Q_EMIT marksChanged();
}

QIcon WABCalendarChoiceView::calendarLabel(const QColor &color)
{
    QPixmap pixmap(12, 10);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(color.darker(140));
    painter.setBrush(color.isValid() ? color : QColor(Qt::black));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 11, 9), 2, 2);
    painter.setBrush(QColor(255, 255, 255, 200));
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRectF(1, 2, 10, 2));
    return QIcon(pixmap);
}
