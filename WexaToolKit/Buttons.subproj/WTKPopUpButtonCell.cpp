#include "WTKPopUpButtonCell.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QWidget>

QAction *wtkInsertMenuItem(QMenu &menu, const QString &title, const QImage &image, qsizetype index)
{
    const QList<QAction *> existing = menu.actions();
    for (QAction *action : existing) {
        if (action->text() == title) {
            menu.removeAction(action);
            if (action->parent() == &menu)
                delete action;
            break;
        }
    }
    const QList<QAction *> actions = menu.actions();
    index = std::clamp<qsizetype>(index, 0, actions.size());
    auto *item = new QAction(title, &menu);
    if (!image.isNull())
        item->setIcon(QIcon(QPixmap::fromImage(image)));
    menu.insertAction(index < actions.size() ? actions.at(index) : nullptr, item);
    return item;
}

void wtkDrawPopUpBezel(QPainter &painter, const QRectF &frame, const QString &title, bool down,
                       const WTKCellDrawContext &context)
{
    const QWidget *view = context.controlView;
    QStyle *style = view ? view->style() : QApplication::style();
    QStyleOptionButton option;
    if (view)
        option.initFrom(view);
    option.rect = frame.toRect();
    option.text = title;
    option.features = QStyleOptionButton::HasMenu;
    option.state |= QStyle::State_Raised;
    if (down)
        option.state |= QStyle::State_Sunken;
    if (context.controlEnabled)
        option.state |= QStyle::State_Enabled;
    else
        option.state &= ~QStyle::State_Enabled;
    style->drawControl(QStyle::CE_PushButton, &option, &painter, view);
}

WTKPopUpButtonCell::WTKPopUpButtonCell() = default;
WTKPopUpButtonCell::~WTKPopUpButtonCell() = default;

QImage WTKPopUpButtonCell::currentImage() const
{
    if (isHighlighted())
        return m_localAlternateImage;
    return isEnabled() ? m_localImage : m_localDisabledImage;
}

void WTKPopUpButtonCell::draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const
{
    if (m_drawMetalCell)
        wtkDrawPopUpBezel(painter, frame, title(), isHighlighted(), context);
    if (m_localImage.isNull())
        return;
    // Centred across, at the top of the button.
    const QPointF origin(frame.x() + std::floor((frame.width() - m_localImage.width()) * 0.5), frame.y());
    wtkDrawImageAt(painter, currentImage(), origin, context.windowLooksActive ? 1.0 : 0.6);
}
