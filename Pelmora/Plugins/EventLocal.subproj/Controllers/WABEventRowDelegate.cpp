#include "WABEventRowDelegate.h"

#include "WABTrimmedValueTransformer.h"

#include "WABCategory.h"
#include "WABEventArtwork.h"
#include "WABTableRowColors.h"
#include "WABTaskValueTransformers.h"

#include "WABCategoryController.h"
#include "WABEventFlagImages.h"
#include "WABListCellPainter.h"
#include "WABListDisplay.h"
#include "WBRKEvent.h"

#include "platform/ui/ArrangedObjectsModel.h"

#include "WABTypeMenu.h"

#include <QComboBox>
#include <QPainter>

WABEventRowDelegate::WABEventRowDelegate(QStringList columns, QObject *parent)
    : QStyledItemDelegate(parent)
    , m_columns(std::move(columns))
{
}

QString WABEventRowDelegate::cellText(const WBRKEvent *event, const QString &column, int width, const QDateTime &now,
                                      const WABEventCellLook::Colour &colour)
{
    if (!event)
        return {};
    if (column == QLatin1String("summary"))
        return WABTrimmedValueTransformer::oneLine(event->summary());
    if (column == QLatin1String("duration"))
        return event->durationAsString();
    if (column == QLatin1String("categories"))
        // Subscribed calendars have no category.
        return colour.subscribed ? QString() : colour.categoryName;
    if (column == QLatin1String("location"))
        return event->location();
    if (column == QLatin1String("url"))
        return event->url();
    if (column == QLatin1String("attendees"))
        return WABTaskValueTransformers::attendeesFlag(int(event->showAttendees().size()));
    if (column == QLatin1String("attachments")) {
        const int count = event->valueForKey(QStringLiteral("attachments")).toInt();
        return count > 0 ? QString::number(count) : QString();
    }
    if (column == QLatin1String("type")) {
        // A stored type is a token and the user's own name for it: the name.
        const QString type = event->type();
        static const QString tokenEnd = QStringLiteral("!?>_");
        const qsizetype end = type.startsWith(QLatin1String("_<?!")) ? type.indexOf(tokenEnd) : -1;
        return end < 0 ? type : type.mid(end + tokenEnd.size()).trimmed();
    }
    if (column == QLatin1String("dtstart") || column == QLatin1String("dtend"))
        return WABEventListDisplay::dateText(event, column == QLatin1String("dtstart"), width, now);
    // The flag columns show the base's pictures, not a text.
    return WABEventListDisplay().cellLook(event, column, width, now, WABListDisplaySettings::fromUserDefaults()).mainTitle;
}

QImage WABEventRowDelegate::cellImage(const WBRKEvent *event, const QString &column,
                                      const WABEventCellLook::Colour &colour,
                                      const WABEventCellLook::Settings &settings)
{
    if (!event)
        return {};
    if (column == QLatin1String("allDay"))
        // The base's flag of an all-day event or of an appointment: plain
        // for a local event without category, coloured otherwise when icons
        // take colours.
        return WABEventFlagImages::flagImage(event->allDay(), WABEventCellLook::iconColor(colour, settings));
    if (column != QLatin1String("type_header"))
        return {};
    if (colour.subscribed)
        return WABEventArtwork::typeImage(QStringLiteral("Subscribed"));
    const QString family = WABEventCellLook::typeFamily(event->type());
    if (family.isEmpty())
        return {};
    const QImage image = WABEventArtwork::typeImage(family);
    if (colour.noCategory)
        return image;
    return WABListDisplay::labelOnImage(image, colour.color, settings.colorIcon);
}

void WABEventRowDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const auto *event =
        qobject_cast<WBRKEvent *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
    if (!event)
        return;
    option->text = cellText(event, m_columns.value(index.column()), option->rect.width(), QDateTime::currentDateTime(),
                            WABEventCellLook::colourOf(event, WABCategoryController::sharedInstance()));
}

QWidget *WABEventRowDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    const auto *event =
        qobject_cast<WBRKEvent *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
    if (event && m_quickEdited && !event->uniqueId().isEmpty() && event->uniqueId() == m_quickEdited())
        return nullptr;
    if (WABEventListDisplay().shouldEditColumn(event, m_columns.value(index.column()), m_invitationInformativeKey)
        != WABListDisplay::EditAnswer::Editable)
        return nullptr;
    if (m_columns.value(index.column()) != QLatin1String("type"))
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto *popUp = new QComboBox(parent);
    popUp->setObjectName(QStringLiteral("typePopUp"));
    for (const WABTypeMenuItem &item : WABTypeMenuItems())
        if (item.kind == WABTypeMenuItem::Kind::Type)
            popUp->addItem(item.title, item.type);
    auto *self = const_cast<WABEventRowDelegate *>(this);
    connect(popUp, &QComboBox::activated, self, [self, popUp] {
        Q_EMIT self->commitData(popUp);
        Q_EMIT self->closeEditor(popUp);
    });
    return popUp;
}

void WABEventRowDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *popUp = qobject_cast<QComboBox *>(editor);
    if (!popUp) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    const auto *event =
        qobject_cast<WBRKEvent *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
    const int found = event ? popUp->findData(event->type()) : -1;
    popUp->setCurrentIndex(std::max(found, 0));
}

void WABEventRowDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *popUp = qobject_cast<QComboBox *>(editor))
        model->setData(index, popUp->currentData(), Qt::EditRole);
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

WABEventCellLook::Settings WABEventRowDelegate::cellSettings(const QString &column) const
{
    WABEventCellLook::Settings settings = WABEventCellLook::Settings::fromUserDefaults();
    if (m_flagsAlwaysColoured && column == QLatin1String("allDay"))
        settings.colorIcon = true;
    return settings;
}

void WABEventRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *event =
        qobject_cast<WBRKEvent *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
    if (!event) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QString column = m_columns.value(index.column());
    const bool selected = option.state & QStyle::State_Selected;
    const WABEventCellLook::Settings settings = cellSettings(column);
    const WABEventCellLook::Colour colour = WABEventCellLook::colourOf(event, WABCategoryController::sharedInstance());
    const bool quickEdited = m_quickEdited && !event->uniqueId().isEmpty() && m_quickEdited() == event->uniqueId();

    painter->save();
    const std::optional<QColor> tint = WABEventCellLook::rowBackground(colour, settings);
    painter->fillRect(option.rect, selected ? QColor(56, 117, 215) : tint.value_or(WABPlainRowBackground(parent(), index.row())));

    // Flags and type pictures at their own size, centred.
    if (WABListCellPainter::drawImage(painter, option.rect, cellImage(event, column, colour, settings))) {
        painter->restore();
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    const WABListCellLook look =
        WABEventListDisplay().cellLook(event, column, option.rect.width(), now, WABListDisplaySettings::fromUserDefaults());
    // The flag columns: the base's pictures (alarm, recurrence, note).
    if (WABListCellPainter::drawImage(painter, option.rect, look.imageName)) {
        painter->restore();
        return;
    }
    QString text = cellText(event, column, option.rect.width(), now, colour);
    QFont font = option.font;
    if (column == QLatin1String("summary"))
        font.setStrikeOut(look.lined);
    painter->setFont(font);
    const QColor ink = selected ? QColor(Qt::white) : WABEventCellLook::textColor(colour, quickEdited, settings);
    painter->setPen(ink);
    QRect textRect = option.rect.adjusted(4, 0, -4, 0);
    // A date's time is its second part, at the cell's right end in the
    // text's colour; the date stands alone before it.
    if (!look.secondPart.isEmpty()
        && (column == QLatin1String("dtstart") || column == QLatin1String("dtend"))) {
        textRect = WABListCellPainter::drawSecondPart(painter, textRect, look.secondPart, font, ink);
        text = look.mainTitle;
    }
    // The categories column shows the category's picture before its name.
    if (column == QLatin1String("categories") && !text.isEmpty() && colour.category)
        textRect = WABListCellPainter::drawLeadingImage(painter, option.rect, textRect, colour.category->image());
    // An occurrence's title carries the list's action button at its right
    // end; the title gives it room.
    if (look.showActionCell)
        textRect = WABListCellPainter::drawActionButton(painter, option.rect, textRect, selected);
    Qt::Alignment alignment = Qt::AlignVCenter | Qt::AlignLeft;
    if (option.rect.width() <= 24)
        alignment = Qt::AlignCenter;
    else if (column == QLatin1String("attachments") || column == QLatin1String("attendees"))
        alignment = Qt::AlignVCenter | Qt::AlignRight;
    painter->drawText(textRect, alignment, QFontMetrics(font).elidedText(text, Qt::ElideRight, textRect.width()));
    painter->restore();
}

QSize WABEventRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), 20);
}
