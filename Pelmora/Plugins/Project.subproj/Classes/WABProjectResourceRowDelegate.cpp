#include "WABProjectResourceRowDelegate.h"

#include "WABFilterRowArtwork.h"
#include "WABProjectArtwork.h"
#include "WABShellArtwork.h"
#include "WABTabviewArtwork.h"
#include "WABProjectStepResources.h"

#include "WABProjectLabels.h"
#include "WABProjectResourceTypes.h"

#include "platform/ui/Painting.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

int WABProjectResourceRowDelegate::rowHeight(bool group, bool large)
{
    return (group ? 18 : 16) + (large ? 2 : 0);
}

QRect WABProjectResourceRowDelegate::actionButtonRect(const QRect &rowRect)
{
    const int side = std::min(12, rowRect.height() - 2);
    return QRect(rowRect.right() - side - 4, rowRect.top() + (rowRect.height() - side) / 2, side, side);
}

QRect WABProjectResourceRowDelegate::rolePopUpRect(const QRect &rowRect)
{
    return QRect(actionButtonRect(rowRect).left() - 120 - 4, rowRect.top() + (rowRect.height() - 13) / 2, 120, 13);
}

QString WABProjectResourceRowDelegate::iconNameForType(int type)
{
    switch (WABProjectStepResources::groupForType(type)) {
    case WABProjectStepResources::Contacts:
        return QStringLiteral("contact_resources_step");
    case WABProjectStepResources::Tasks:
        return QStringLiteral("task_resources_step");
    case WABProjectStepResources::Events:
        return QStringLiteral("event_resources_step");
    case WABProjectStepResources::Communications:
        return QStringLiteral("commcenter_resources_step");
    default:
        return QStringLiteral("files_resources_step");
    }
}

QImage WABProjectResourceRowDelegate::groupImage(int group)
{
    // The pictures the program's menus and tabs show for each kind.
    switch (group) {
    case WABProjectStepResources::Contacts:
        return WABFilterRowArtwork::image(QStringLiteral("contacts"));
    case WABProjectStepResources::Tasks:
        return WABShellArtwork::image(QStringLiteral("localAll"));
    case WABProjectStepResources::Events:
        return WABShellArtwork::image(QStringLiteral("allevents"));
    case WABProjectStepResources::Communications:
        // Every kind of communication: the plain glyph, no kind's letter.
        return WABShellArtwork::image(QStringLiteral("ComCenterRecord"));
    default:
        return WABTabviewArtwork::image(QStringLiteral("Tabview_attach"));
    }
}

QImage WABProjectResourceRowDelegate::leafImage(int type)
{
    // A task and an event as the menus and link lists draw one.
    switch (WABProjectStepResources::groupForType(type)) {
    case WABProjectStepResources::Tasks:
        return WABShellArtwork::image(QStringLiteral("onetask"));
    case WABProjectStepResources::Events:
        return WABShellArtwork::image(QStringLiteral("oneevent"));
    default:
        return {};
    }
}

QSize WABProjectResourceRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(option.rect.width(), rowHeight(index.data(WABProjectStepResources::IsGroupRole).toBool(), m_large));
}

void WABProjectResourceRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                          const QModelIndex &index) const
{
    painter->save();
    const QRect rect = option.rect;
    QFont font = QApplication::font();
    font.setPixelSize(11);
    if (index.data(WABProjectStepResources::IsGroupRole).toBool()) {
        // The whole row, under the disclosure triangle too.
        const QRect row(0, rect.top(), rect.right() + 1, rect.height());
        platform::fillVerticalGradient(*painter, QRectF(row), QColor(145, 160, 186), QColor(115, 131, 160));
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(Qt::white);
        // The kind's picture, full size in large rows, 14 points in small ones.
        const int side = m_large ? 16 : 14;
        const QImage picture = groupImage(index.data(WABProjectStepResources::GroupRole).toInt());
        int textLeft = 4;
        if (!picture.isNull()) {
            const QRect pictureRect(rect.left() + 2, rect.top() + (rect.height() - side) / 2, side, side);
            painter->drawImage(pictureRect, picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            textLeft = side + 6;
        }
        painter->drawText(rect.adjusted(textLeft, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        painter->restore();
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    if (selected)
        painter->fillRect(rect, QColor(56, 117, 215));
    const int iconSide = m_large ? 16 : 14;
    const int type = index.data(WABProjectStepResources::TypeRole).toInt();
    const bool missing = index.data(WABProjectStepResources::MissingRole).toBool();
    const QRect iconRect(rect.left() + 2, rect.top() + (rect.height() - iconSide) / 2, iconSide, iconSide);
    const QString ownImage = index.data(WABProjectStepResources::ImageNameRole).toString();
    if (!ownImage.isEmpty())
        painter->drawImage(iconRect, WABFilterRowArtwork::image(ownImage).scaled(iconSide, iconSide, Qt::KeepAspectRatio,
                                                                                 Qt::SmoothTransformation));
    else if (const QImage own = missing ? QImage() : index.data(Qt::DecorationRole).value<QImage>(); !own.isNull())
        painter->drawImage(iconRect, own.scaled(iconSide, iconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else if (const QImage picture = missing ? QImage() : leafImage(type); !picture.isNull())
        painter->drawImage(iconRect, picture.scaled(iconSide, iconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        painter->drawPixmap(iconRect, WABProjectArtwork::pixmap(
            missing && type == WABResourceTypeFile ? QStringLiteral("overdueProject16") : iconNameForType(type), iconSide));
    // A completed or cancelled task: struck through and lightened as the
    // tasks list draws it.
    if (index.data(WABProjectStepResources::LightenedRole).toBool())
        painter->setOpacity(0.5);
    font.setStrikeOut(index.data(WABProjectStepResources::StruckRole).toBool());
    painter->setFont(font);
    // The open button: a round grey button with a white arrow.
    const QRectF button = QRectF(actionButtonRect(rect)).adjusted(0.5, 0.5, -0.5, -0.5);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(selected ? QColor(255, 255, 255, 200) : QColor(150, 150, 150));
    painter->drawEllipse(button);
    painter->setPen(QPen(selected ? QColor(56, 117, 215) : QColor(Qt::white), 1.5));
    const QPointF c = button.center();
    const qreal r = button.width() / 4.0;
    painter->drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    painter->drawLine(QPointF(c.x() + r * 0.2, c.y() - r * 0.8), QPointF(c.x() + r, c.y()));
    painter->drawLine(QPointF(c.x() + r * 0.2, c.y() + r * 0.8), QPointF(c.x() + r, c.y()));
    painter->setRenderHint(QPainter::Antialiasing, false);
    QRect textRect = rect.adjusted(iconSide + 6, 0, 0, 0);
    textRect.setRight(actionButtonRect(rect).left() - 4);
    if (type == WABResourceTypeContact) {
        const QRect popUp = rolePopUpRect(rect);
        textRect.setRight(popUp.left() - 4);
        painter->setPen(QColor(150, 150, 150));
        painter->setBrush(QColor(245, 245, 245));
        painter->drawRoundedRect(QRectF(popUp).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        QString role = index.data(WABProjectStepResources::RoleNameRole).toString();
        if (role.isEmpty())
            role = WABProjectLocalizedString(QStringLiteral("None"));
        QFont small = font;
        small.setPixelSize(9);
        painter->setFont(small);
        painter->setPen(Qt::black);
        painter->drawText(popUp.adjusted(5, 0, -12, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(small).elidedText(role, Qt::ElideRight, popUp.width() - 17));
        // The pop-up's arrows.
        const QPointF tip(popUp.right() - 6, popUp.center().y() + 0.5);
        painter->setBrush(Qt::black);
        painter->setPen(Qt::NoPen);
        painter->drawPolygon(QPolygonF({tip + QPointF(-2.5, -1), tip + QPointF(2.5, -1), tip + QPointF(0, -4)}));
        painter->drawPolygon(QPolygonF({tip + QPointF(-2.5, 1), tip + QPointF(2.5, 1), tip + QPointF(0, 4)}));
        painter->setFont(font);
    }
    const QColor ink = missing ? QColor(Qt::red) : selected ? QColor(Qt::white) : QColor(Qt::black);
    const QString title = index.data().toString();
    const QString detail = index.data(WABProjectStepResources::DetailRole).toString();
    const QFontMetrics metrics(font);
    const QString shownTitle = metrics.elidedText(title, Qt::ElideMiddle, textRect.width());
    painter->setPen(ink);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, shownTitle);
    if (!detail.isEmpty() && !missing) {
        const int used = metrics.horizontalAdvance(shownTitle) + 8;
        painter->setPen(selected ? QColor(Qt::white) : QColor(128, 128, 128));
        painter->drawText(textRect.adjusted(used, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          metrics.elidedText(detail, Qt::ElideRight, std::max(0, textRect.width() - used)));
    }
    painter->restore();
}
