#include "WABCalendarChoiceView.h"

#include "Pelmora/Controllers/WABStringTables.h"

#include "WTKCheckButtonDelegate.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKTableView.h"

#include <QCheckBox>
#include <QColor>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString calendarChoiceString(const char *text)
{
    return tasksString(text);
}

// The bare tag of a calendar label: a rounded 12 by 10 shape, dark grey.
QImage calendarChoiceTag()
{
    QImage tag(12, 10, QImage::Format_ARGB32_Premultiplied);
    tag.fill(Qt::transparent);
    QPainter painter(&tag);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(80, 80, 80));
    painter.drawRoundedRect(QRectF(0, 0, 12, 10), 2.5, 2.5);
    return tag;
}

// The gloss laid over a coloured tag: a light band over the top half that
// fades out downwards, 10 by 6.
QImage calendarChoiceGloss()
{
    QImage gloss(10, 6, QImage::Format_ARGB32_Premultiplied);
    gloss.fill(Qt::transparent);
    QPainter painter(&gloss);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fade(0, 0, 0, 6);
    fade.setColorAt(0, QColor(255, 255, 255, 230));
    fade.setColorAt(1, QColor(255, 255, 255, 40));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fade);
    painter.drawRoundedRect(QRectF(0, 0, 10, 6), 2, 2);
    return gloss;
}

} // namespace

const QString WABCalendarChoiceView::importEventsKey = QStringLiteral("importEvents");
const QString WABCalendarChoiceView::importTasksKey = QStringLiteral("importTasks");

WABCalendarChoiceView::WABCalendarChoiceView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_model = new QStandardItemModel(0, 3, this);
    m_model->setHorizontalHeaderLabels({calendarChoiceString("Calendar"), calendarChoiceString("Events"),
                                        calendarChoiceString("Tasks")});
    m_table = new WTKTableView(this);
    m_table->setObjectName(QStringLiteral("iCalCalendarTableView"));
    m_table->setModel(m_model);
    m_table->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_table->verticalHeader()->setVisible(false);
    m_table->setVerticalSeparatorEnabled(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);

    // The name: the image-text cell in the system font of 11 points, with the
    // subscription button shown on subscribed calendars.
    auto *names = new WTKImageTextCellDelegate(m_table);
    QFont font = m_table->font();
    font.setPointSize(11);
    names->cell().setFont(font);
    names->cell().setRightActionButtonNormalImage(subscribedImage(false));
    names->cell().setRightActionButtonDownImage(subscribedImage(false));
    names->cell().setRightActionButtonSelectedImage(subscribedImage(true));
    names->cell().setRightActionButtonDownSelectedImage(subscribedImage(true));
    names->setWillDisplayCell([this](WTKImageTextCell &cell, const QModelIndex &index) {
        const QVariantMap row = m_rows.value(index.row()).toMap();
        cell.setShowActionCell(row.value(QStringLiteral("subscribed")).toBool());
    });
    m_table->setItemDelegateForColumn(NameColumn, names);
    // The events and tasks boxes are drawn in their calendar's colour.
    for (int column : {EventsColumn, TasksColumn})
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
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (item->column() == NameColumn || item->row() >= m_rows.size())
            return;
        QVariantMap row = m_rows.at(item->row()).toMap();
        row.insert(item->column() == EventsColumn ? importEventsKey : importTasksKey, item->checkState() == Qt::Checked);
        m_rows[item->row()] = row;
        Q_EMIT marksChanged();
    });
}

void WABCalendarChoiceView::setRows(const QVariantList &rows)
{
    m_rows = rows;
    {
        // New items report no change: only a box clicked later does.
        m_model->setRowCount(0);
        for (const QVariant &value : std::as_const(m_rows)) {
            const QVariantMap row = value.toMap();
            QString name = row.value(QStringLiteral("name")).toString();
            if (name.isEmpty())
                name = QStringLiteral("iCal");
            const QVariant theme = row.value(QStringLiteral("ThemeColor"));
            const QColor color = theme.value<QColor>().isValid() ? theme.value<QColor>() : QColor(Qt::black);
            auto *title = new QStandardItem(name);
            title->setData(calendarLabel(color), Qt::DecorationRole);
            // Only a row's own tool tip shows, over its name.
            title->setToolTip(row.value(QStringLiteral("tooltip")).toString());
            title->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            QList<QStandardItem *> items{title};
            for (int column : {EventsColumn, TasksColumn}) {
                auto *box = new QStandardItem;
                box->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                box->setData(color, WTKCheckButtonDelegate::ColorRole);
                box->setCheckState(row.value(column == EventsColumn ? importEventsKey : importTasksKey).toBool()
                                       ? Qt::Checked
                                       : Qt::Unchecked);
                items << box;
            }
            m_model->appendRow(items);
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
    if (QStandardItem *item = m_model->item(row, key == importEventsKey ? EventsColumn : TasksColumn))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void WABCalendarChoiceView::markAll(const QString &key, bool on)
{
    for (int r = 0; r < m_rows.size(); ++r)
        setRowChecked(r, key, on);
    Q_EMIT marksChanged();
}

QImage WABCalendarChoiceView::calendarLabel(const QColor &color)
{
    const QImage tag = calendarChoiceTag();
    if (!color.isValid())
        return tag;
    QImage label(12, 10, QImage::Format_ARGB32_Premultiplied);
    label.fill(Qt::transparent);
    QPainter painter(&label);
    painter.drawImage(QRectF(0, 0, 12, 10), tag);
    // Only the tag's opaque pixels take the colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(QRectF(0, 0, 12, 10), color);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(0.8);
    painter.drawImage(QRectF(1, 2, 10, 6), calendarChoiceGloss());
    return label;
}

QImage WABCalendarChoiceView::subscribedImage(bool selected)
{
    // Two arcs over a dot: the broadcast mark of a subscribed calendar, grey,
    // or white on a selected row.
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = selected ? QColor(Qt::white) : QColor(100, 100, 100);
    painter.setPen(QPen(ink, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRectF(1.5, 3.5, 8, 8), 0 * 16, 90 * 16);
    painter.drawArc(QRectF(-2.5, 0.5, 14, 14), 0 * 16, 90 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawEllipse(QRectF(3, 9, 3, 3));
    return image;
}
