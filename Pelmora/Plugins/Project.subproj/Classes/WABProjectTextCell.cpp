#include "WABProjectTextCell.h"

#include "WABProjectArtwork.h"
#include "WABProjectCategories.h"
#include "WABProjectListModel.h"
#include "WABProjectListRules.h"

#include "WABListCellPainter.h"
#include "WABProject.h"
#include "WABProjectCellDelegate.h"

#include "platform/ui/ArrangedObjectsModel.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QDateEdit>
#include <QSpinBox>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <cmath>

namespace {

QString identifierOf(const QModelIndex &index)
{
    const auto *model = qobject_cast<const platform::ArrangedObjectsModel *>(index.model());
    return model ? model->columnKeyPaths().value(index.column()) : QString();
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

void drawStars(QPainter *p, const QRect &cell, int stars, const QColor &color)
{
    p->setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        const QPointF c(cell.left() + 8 + i * 14, cell.center().y());
        if (i < stars) {
            p->fillPath(WABProjectArtwork::starPath(c, 2.4, 5.5), color);
        } else {
            p->setPen(Qt::NoPen);
            p->setBrush(QColor(170, 170, 170));
            p->drawEllipse(c, 1.5, 1.5);
        }
    }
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

bool WABProjectTextCell::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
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
    return QRect(cell.x() + 3, cell.y() + (16 - lineHeight) / 2, cell.width() - 6, lineHeight);
}

QRect WABProjectTextCell::subTitleRect(const QRect &cell, int lineHeight)
{
    return QRect(cell.x() + 3, cell.y() + 16 + (16 - lineHeight) / 2, cell.width() - 6, lineHeight);
}

void WABProjectTextCell::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString identifier = identifierOf(index);
    const bool selected = opt.state & QStyle::State_Selected;
    // The selection and the row's background come from the table.
    opt.text.clear();
    opt.icon = QIcon();
    QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QColor rowColor = index.data(Qt::ForegroundRole).value<QColor>();
    const QColor textColor = selected ? opt.palette.color(QPalette::HighlightedText)
                                      : (rowColor.isValid() ? rowColor : QColor(Qt::black));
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
        drawStars(painter, cell, project ? project->priority() : 0, selected ? textColor : QColor(60, 60, 60));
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
        QFont font = opt.font;
        const QFontMetrics metrics(font);
        painter->setFont(font);
        painter->setPen(textColor);
        const QString subTitle = identifier == QLatin1String("summary")
            ? index.data(WABProjectListModel::SubTitleRole).toString()
            : QString();
        if (identifier == QLatin1String("summary") && cell.height() == 32) {
            // The browser base's title font for the list's row size.
            const QFont bold = WABProjectCellDelegate::titleFont(opt.widget, font);
            painter->setFont(bold);
            const QFontMetrics boldMetrics(bold);
            const QRect first = titleRect(text, boldMetrics.height());
            painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter,
                              boldMetrics.elidedText(title, Qt::ElideRight, first.width()));
            if (!subTitle.isEmpty()) {
                QFont small = font;
                small.setPointSizeF(qMax(6.0, font.pointSizeF() - 1));
                const QFontMetrics smallMetrics(small);
                painter->setFont(small);
                painter->setPen(selected ? textColor : QColor(128, 128, 128));
                const QRect second = subTitleRect(text, smallMetrics.height());
                painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter,
                                  smallMetrics.elidedText(subTitle, Qt::ElideMiddle, second.width()));
            }
        } else {
            const QRect line = text.adjusted(3, 0, -3, 0);
            painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(title, Qt::ElideRight, line.width()));
        }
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
