#include "WABProjectTextCell.h"

#include "WABProjectArtwork.h"
#include "WABProjectCategories.h"
#include "WABProjectListModel.h"
#include "WABProjectListRules.h"

#include "WABListCellPainter.h"
#include "WABProject.h"
#include "WABProjectCellDelegate.h"
#include "WFKImageAdditions.h"
#include "WTKImageTextCell.h"
#include "WTKRatingSliderCell.h"

#include "platform/ui/ArrangedObjectsModel.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QDateEdit>
#include <QFontDatabase>
#include <QSpinBox>
#include <QPainter>
#include <QScopeGuard>
#include <QPainterPath>
#include <QStyle>

#include <cmath>

namespace {

QString identifierOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const platform::ArrangedObjectsModel *>(index.model());
    return model ? model->columnKeyPaths().value(index.column()) : QString();
}

// A picture given as an image, a pixmap or an icon.
QImage imageOf(const QVariant &value)
{
    if (value.typeId() == QMetaType::QImage)
        return value.value<QImage>();
    if (value.typeId() == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    if (value.typeId() == QMetaType::QIcon) {
        const QIcon icon = value.value<QIcon>();
        const QList<QSize> sizes = icon.availableSizes();
        return icon.pixmap(sizes.isEmpty() ? QSize(24, 24) : sizes.first()).toImage();
    }
    return QImage();
}

QIcon swatchIcon(const QColor &color)
{
    QPixmap swatch(12, 12);
    swatch.fill(Qt::transparent);
    QPainter p(&swatch);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(color.darker(140));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(1.5, 1.5, 9, 9), 2, 2);
    return QIcon(swatch);
}

} // namespace

WABProjectTextCell::WABProjectTextCell(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

QRect WABProjectTextCell::statusBoxRect(const QRect &cell)
{
    return QRect(cell.center().x() - 6, cell.center().y() - 6, 14, 14);
}

QImage WABProjectTextCell::statusImage(int flag, bool pressed, bool enabled)
{
    const char *name = flag == WABProjectListRules::On      ? "projectCompleted"
                       : flag == WABProjectListRules::Mixed ? "projectInprocessButton"
                                                            : "projectEmptyStatus";
    const QImage image = WABProjectArtwork::pixmap(QString::fromLatin1(name), 14).toImage();
    if (!enabled)
        return WABProjectArtwork::disabledImage(image);
    return pressed ? WABProjectArtwork::pressedImage(image) : image;
}

bool WABProjectTextCell::priorityEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    // A click in the priority cell sets the level under it, as on a level
    // slider; a drag that leaves the cell sets nothing.
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse || mouse->button() != Qt::LeftButton)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const QPoint at = mouse->position().toPoint();
    const bool inCell = option.rect.contains(at);
    const bool enabled = index.data(WABProjectListModel::StatusEnabledRole).toBool();
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (!inCell || !enabled)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        m_pressed = index;
        return false; // the row is selected as by any click
    case QEvent::MouseButtonRelease: {
        const bool clicked = m_pressed.isValid() && m_pressed == index && inCell && enabled;
        m_pressed = QPersistentModelIndex();
        if (!clicked)
            return false;
        model->setData(index, wtkSliderValueAtX(at.x(), QRectF(option.rect)), WABProjectListModel::PriorityLevelRole);
        return true;
    }
    default:
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
}

bool WABProjectTextCell::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (identifierOf(index) == QLatin1String("priority"))
        return priorityEvent(event, model, option, index);
    if (identifierOf(index) != QLatin1String("status"))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const auto *mouse = dynamic_cast<QMouseEvent *>(event);
    if (!mouse || mouse->button() != Qt::LeftButton)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const bool onBox = statusBoxRect(option.rect).adjusted(-3, -3, 3, 3).contains(mouse->position().toPoint());
    const bool enabled = index.data(WABProjectListModel::StatusEnabledRole).toBool();
    auto repaint = [&option] {
        if (option.widget)
            const_cast<QWidget *>(option.widget)->update();
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!onBox || !enabled)
            return false;
        m_pressed = index;
        repaint();
        return true;
    case QEvent::MouseButtonRelease: {
        const bool clicked = m_pressed.isValid() && m_pressed == index && onBox && enabled;
        const bool wasPressed = m_pressed.isValid();
        m_pressed = QPersistentModelIndex();
        if (wasPressed)
            repaint();
        if (!clicked)
            return wasPressed;
        const auto *list = qobject_cast<const WABProjectListModel *>(model);
        const qint64 mode = list ? list->statusMode() : 0;
        const int flag = WABProjectListRules::nextFlag(index.data(WABProjectListModel::StatusFlagRole).toInt(), mode);
        model->setData(index, flag, WABProjectListModel::StatusFlagRole);
        return true;
    }
    default:
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
}

QRect WABProjectTextCell::titleRect(const QRect &cell, int lineHeight)
{
    return QRect(cell.x() + 3, cell.y() + int(std::floor((16 - lineHeight) / 2.0)), cell.width() - 6, lineHeight);
}

QRect WABProjectTextCell::subTitleRect(const QRect &cell, int lineHeight)
{
    return QRect(cell.x() + 3, cell.y() + 16 + int(std::floor((16 - lineHeight) / 2.0)), cell.width() - 6,
                 lineHeight);
}

QString WABProjectTextCell::titleLine(const QString &title, const QFont &font, int width)
{
    return QFontMetrics(font).elidedText(title, Qt::ElideRight, width);
}

QString WABProjectTextCell::subTitleLine(const QString &subTitle, const QFont &font, int width)
{
    return QFontMetrics(font).elidedText(subTitle, Qt::ElideMiddle, width);
}

WABProjectTextCell::SummaryLayout WABProjectTextCell::summaryLayout(const QRect &cell, const QSize &image,
                                                                    const QSize &statusImage)
{
    const auto top = [&cell](int height) { return cell.y() + int(std::ceil((cell.height() - height) / 2.0)); };
    SummaryLayout layout;
    QRect working = cell;
    if (!image.isEmpty()) {
        layout.image = QRect(QPoint(working.x() + 3, top(image.height())), image);
        working.setLeft(working.left() + image.width() + 6);
    }
    if (!statusImage.isEmpty()) {
        working.setRight(working.right() - (statusImage.width() + 6));
        layout.statusImage = QRect(QPoint(working.right() + 1 + 3, top(statusImage.height())), statusImage);
    }
    layout.text = working;
    return layout;
}

QImage WABProjectTextCell::cellImage(const QImage &image)
{
    if (image.isNull() || image.size().isEmpty())
        return QImage();
    return WFKImageAdditions::resizeImageWithSize(image, QSizeF(24, 24));
}

WABProjectTextCell::LineColors WABProjectTextCell::lineColors(bool highlighted, bool focused, const QColor &textColor,
                                                              const QColor &subTitleColor)
{
    if (highlighted) {
        const QColor both = focused ? QColor(Qt::white) : QColor(Qt::black);
        return {both, both};
    }
    return {textColor.isValid() ? textColor : QColor(Qt::black),
            subTitleColor.isValid() ? subTitleColor : QColor(128, 128, 128)};
}

QFont WABProjectTextCell::subTitleFont(const QFont &cellFont)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // One unit under the cells' text, whichever unit the list's size is in
    // (the row sizes are pixels; a pixel font has no point size).
    if (cellFont.pixelSize() > 0)
        font.setPixelSize(qMax(1, cellFont.pixelSize() - 1));
    else
        font.setPointSizeF(qMax(1.0, cellFont.pointSizeF() - 1));
    return font;
}

void WABProjectTextCell::drawSummary(QPainter *painter, const QRect &cell, const Summary &summary)
{
    const SummaryLayout layout = summaryLayout(cell, summary.image.isNull() ? QSize() : summary.image.size(),
                                               summary.statusImage.isNull() ? QSize() : summary.statusImage.size());
    painter->save();
    painter->setClipRect(cell);
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (!layout.image.isEmpty())
        painter->drawImage(layout.image.topLeft(), summary.image);
    if (!layout.statusImage.isEmpty())
        painter->drawImage(layout.statusImage.topLeft(), summary.statusImage);
    const LineColors colors = lineColors(summary.highlighted, summary.focused, summary.textColor, summary.subTitleColor);
    const QRect text = layout.text;
    if (cell.height() == 32) {
        const QFontMetrics titleMetrics(summary.titleFont);
        const QRect first = titleRect(text, titleMetrics.height());
        painter->setFont(summary.titleFont);
        painter->setPen(colors.title);
        painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter,
                          titleLine(summary.title, summary.titleFont, first.width()));
        if (!summary.subTitle.isEmpty()) {
            // A point under the cell's own font, the summary's bold one.
            const QFont small = subTitleFont(summary.titleFont);
            const QFontMetrics smallMetrics(small);
            const QRect second = subTitleRect(text, smallMetrics.height());
            painter->setFont(small);
            painter->setPen(colors.subTitle);
            painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter,
                              subTitleLine(summary.subTitle, small, second.width()));
        }
    } else {
        const QFontMetrics metrics(summary.font);
        const QRect line = text.adjusted(3, 0, -3, 0);
        painter->setFont(summary.font);
        painter->setPen(colors.title);
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(summary.title, Qt::ElideRight, line.width()));
    }
    painter->restore();
}

void WABProjectTextCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The list draws horizontal grid lines: one under every row's cells.
    const auto gridLine = qScopeGuard([painter, &option] {
        painter->save();
        painter->setClipping(false);
        painter->setPen(QColor(0xd9, 0xd9, 0xd9));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    });
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString identifier = identifierOf(index);
    const bool selected = opt.state & QStyle::State_Selected;
    // The selection and the row's background come from the table.
    opt.text.clear();
    opt.icon = QIcon();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QColor rowColor = index.data(Qt::ForegroundRole).value<QColor>();
    const WTKImageTextDrawContext focus = WTKImageTextDrawContext::forWidget(opt.widget);
    const bool focused = focus.isFirstResponder && focus.windowIsKey;
    const QColor textColor = lineColors(selected, focused, rowColor).title;
    if (identifier == QLatin1String("summary")) {
        Summary summary;
        summary.title = index.data(Qt::DisplayRole).toString();
        summary.subTitle = index.data(WABProjectListModel::SubTitleRole).toString();
        summary.image = cellImage(imageOf(index.data(Qt::DecorationRole)));
        summary.statusImage = imageOf(index.data(StatusImageRole));
        summary.font = opt.font;
        // The browser base's title font for the list's row size.
        summary.titleFont = WABProjectCellDelegate::titleFont(opt.widget, opt.font);
        summary.textColor = rowColor;
        summary.highlighted = selected;
        summary.focused = focused;
        drawSummary(painter, option.rect, summary);
        return;
    }
    painter->save();
    painter->setClipRect(option.rect);
    const QRect cell = option.rect;
    if (identifier == QLatin1String("status")) {
        const bool enabled = index.data(WABProjectListModel::StatusEnabledRole).toBool();
        const bool pressed = enabled && m_pressed.isValid() && m_pressed == index;
        painter->drawImage(statusBoxRect(cell),
                           statusImage(index.data(WABProjectListModel::StatusFlagRole).toInt(), pressed, enabled));
    } else if (identifier == QLatin1String("overdue")) {
        const QString image = index.data(WABProjectListModel::OverdueImageRole).toString();
        if (!image.isEmpty())
            painter->drawPixmap(cell.center().x() - 8, cell.center().y() - 8, WABProjectArtwork::pixmap(image, 16));
    } else if (identifier == QLatin1String("hasNote")) {
        // The browser base's note picture.
        if (!index.data(WABProjectListModel::FlagImageRole).toString().isEmpty())
            WABListCellPainter::drawImage(painter, cell, QStringLiteral("HasNote.tiff"));
    } else if (identifier == QLatin1String("contacts")) {
        const QString image = index.data(WABProjectListModel::FlagImageRole).toString();
        if (!image.isEmpty())
            painter->drawPixmap(cell.center().x() - 8, cell.center().y() - 8, WABProjectArtwork::pixmap(image, 16));
    } else if (identifier == QLatin1String("priority")) {
        const auto *project
            = qobject_cast<WABProject *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
        // The level squares of the toolkit's level cell, as in the task lists.
        WABListCellPainter::drawPriority(painter, cell, m_priorityCell, project ? project->priority() : 0,
                                         opt.widget && opt.widget->hasFocus());
    } else {
        QRect text = cell;
        if (identifier == QLatin1String("primaryCategoryId")) {
            const QColor color = index.data(WABProjectListModel::CategoryColorRole).value<QColor>();
            const QRect swatch(cell.left() + 3, cell.center().y() - 5, 10, 10);
            if (color.isValid()) {
                painter->setRenderHint(QPainter::Antialiasing);
                painter->setPen(color.darker(140));
                painter->setBrush(color);
                painter->drawRoundedRect(QRectF(swatch).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
            } else {
                painter->setPen(QColor(150, 150, 150));
                painter->setBrush(Qt::NoBrush);
                painter->drawRect(QRectF(swatch).adjusted(0.5, 0.5, -0.5, -0.5));
            }
            text.setLeft(swatch.right() + 3);
        }
        const QString title = index.data(Qt::DisplayRole).toString();
        const QFontMetrics metrics(opt.font);
        painter->setFont(opt.font);
        painter->setPen(textColor);
        const QRect line = text.adjusted(3, 0, -3, 0);
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(title, Qt::ElideRight, line.width()));
    }
    painter->restore();
}

QWidget *WABProjectTextCell::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const QString identifier = identifierOf(index);
    if (identifier == QLatin1String("dtstart")) {
        auto *date = new QDateEdit(parent);
        date->setCalendarPopup(true);
        date->setFrame(false);
        return date;
    }
    if (identifier == QLatin1String("percentComplete")) {
        auto *percent = new QSpinBox(parent);
        percent->setRange(0, 100);
        percent->setSuffix(QStringLiteral(" %"));
        percent->setFrame(false);
        return percent;
    }
    if (identifier == QLatin1String("primaryCategoryId")) {
        auto *categories = new QComboBox(parent);
        categories->setObjectName(QStringLiteral("categoryPopUp"));
        categories->setFrame(false);
        categories->addItem(WABProjectCategories::noneCategoryName(), QStringLiteral("0"));
        for (const WABProjectCategories::Category &category : WABProjectCategories::projectCategories())
            categories->addItem(swatchIcon(category.color), category.name, category.uniqueId);
        // Choosing an item ends the edit at once.
        connect(categories, &QComboBox::activated, this, [this, categories] {
            auto *self = const_cast<WABProjectTextCell *>(this);
            Q_EMIT self->commitData(categories);
            Q_EMIT self->closeEditor(categories);
        });
        return categories;
    }
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void WABProjectTextCell::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *categories = qobject_cast<QComboBox *>(editor); categories && identifierOf(index) == QLatin1String("primaryCategoryId")) {
        categories->setCurrentIndex(qMax(0, categories->findData(index.data(Qt::EditRole).toString())));
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void WABProjectTextCell::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *categories = qobject_cast<QComboBox *>(editor); categories && identifierOf(index) == QLatin1String("primaryCategoryId")) {
        model->setData(index, categories->currentData(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QSize WABProjectTextCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(32);
    return size;
}
