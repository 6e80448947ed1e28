#include "WABHalvernTableModel.h"

#include "WABEventFlagImages.h"
#include "WABHalvernColumns.h"
#include "WABLabelRowColors.h"
#include "WABListCellContext.h"
#include "WABListDisplay.h"
#include "WABTaskImages.h"
#include "WABTaskValueTransformers.h"
#include "WABTrimmedValueTransformer.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"



WABHalvernTableModel::WABHalvernTableModel(platform::ArrayController *controller, const QStringList &columns,
                                           QObject *parent)
    : platform::ArrangedObjectsModel(controller, columns, parent)
    , m_cells(new WABListCellContext(this))
{
}

void WABHalvernTableModel::setLook(const Look &look)
{
    m_look = look;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void WABHalvernTableModel::setQuickEditedUniqueId(const QString &uniqueId)
{
    m_quickEdited = uniqueId;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

WBRKEvent *WABHalvernTableModel::eventAt(int row) const
{
    return qobject_cast<WBRKEvent *>(
        platform::ArrangedObjectsModel::data(index(row, 0), ObjectRole).value<QObject *>());
}

QVariant WABHalvernTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns().size())
        return platform::ArrangedObjectsModel::headerData(section, orientation, role);
    const WABHalvernColumns::Column *column = WABHalvernColumns::column(columns().at(section));
    if (!column)
        return {};
    // The narrow flag columns show their title as a tool tip only.
    const bool narrow = column->maxWidth <= 20;
    if (role == Qt::DisplayRole)
        return narrow ? QString() : column->header;
    if (role == Qt::ToolTipRole)
        return column->header;
    return {};
}

QColor WABHalvernTableModel::textColor(const QColor &category, bool colorText, bool quickEdited)
{
    return WABLabelRowColors::textColor(category, colorText, quickEdited);
}

QColor WABHalvernTableModel::backgroundColor(const QColor &category, bool colorBackground, double brightness)
{
    return WABLabelRowColors::backgroundColor(category, colorBackground, brightness);
}

QVariant WABHalvernTableModel::displayValue(const WBRKEvent *event, const QString &identifier)
{
    // The dates as the local events list writes them.
    const auto dateText = [event](bool start) {
        return WABEventListDisplay::dateText(event, start, WABEventListDisplay::modelTextWidth,
                                             QDateTime::currentDateTime());
    };
    if (identifier == kWBRKSummaryProperty)
        // A title of several lines shows on one, as in the local events list.
        return WABTrimmedValueTransformer::oneLine(event->summary());
    if (identifier == kWBRKDTStartProperty)
        return dateText(true);
    if (identifier == kWBRKDTEndProperty)
        return dateText(false);
    if (identifier == QLatin1String("duration"))
        return event->durationAsString();
    if (identifier == kWBRKLocationProperty)
        return event->location();
    if (identifier == kWBRKURLProperty)
        return event->url();
    if (identifier == kWBRKTypeProperty)
        return event->type();
    if (identifier == kWBRKAttendeesProperty)
        return WABTaskValueTransformers::attendeesFlag(int(event->showAttendees().size()));
    // The alarm, recurrence and note columns show pictures (the decoration).
    return {};
}

QVariant WABHalvernTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() >= columns().size())
        return {};
    WBRKEvent *event = eventAt(index.row());
    if (!event)
        return platform::ArrangedObjectsModel::data(index, role);
    const QString identifier = columns().at(index.column());
    // Looked up only for the roles that are drawn in the category's colour.
    const auto category = [&] { return m_categoryColor ? m_categoryColor(event) : QColor(); };
    switch (role) {
    case Qt::DisplayRole:
        return displayValue(event, identifier);
    case Qt::DecorationRole:
        if (identifier == QLatin1String("allDay"))
            // The event browser base's flag in the category's colour.
            return WABEventFlagImages::flagImage(event->allDay(), category());
        if (identifier == kWBRKAlarmsProperty || identifier == kWBRKRecurrenceProperty
            || identifier == QLatin1String("hasNote")) {
            // The event browser base's cell rules and pictures.
            const QImage flag = WABTaskImages::imageForName(
                WABEventListDisplay()
                    .cellLook(event, identifier, 0, m_cells->now(), m_cells->settings())
                    .imageName);
            return flag.isNull() ? QVariant() : QVariant(flag);
        }
        return {};
    case Qt::ForegroundRole:
        return textColor(category(), m_look.colorText, !m_quickEdited.isEmpty() && event->uniqueId() == m_quickEdited);
    case Qt::BackgroundRole: {
        const QColor background = backgroundColor(category(), m_look.colorBackground, m_look.brightness);
        return background.isValid() ? QVariant(background) : QVariant();
    }
    case Qt::TextAlignmentRole:
        if (identifier == kWBRKAttendeesProperty)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    default:
        return platform::ArrangedObjectsModel::data(index, role);
    }
}
