#include "WTKPopUpButtonCell.h"

#include "WTKButtonArtwork.h"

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
                       const WTKCellDrawContext &context, bool arrow)
{
    const QWidget *view = context.controlView;
    QStyle *style = view ? view->style() : QApplication::style();
    QStyleOptionButton option;
    if (view)
        option.initFrom(view);
    option.rect = frame.toRect();
    option.text = title;
    option.features = arrow ? QStyleOptionButton::HasMenu : QStyleOptionButton::None;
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
    if (m_drawMetalCell && m_bezelStyle == BezelStyle::TexturedRounded)
        WTKButtonArtwork::drawTexturedRoundedBezel(painter, frame.toRect(), isHighlighted(), context.controlEnabled);
    else if (m_drawMetalCell)
        wtkDrawPopUpBezel(painter, frame, title(), isHighlighted(), context, m_showsArrow);
    if (m_localImage.isNull())
        return;
    // Centred across, at the top of the button; on the textured bezel,
    // centred in the bezel's body (above its etched line) both ways.
    const qreal top = m_drawMetalCell && m_bezelStyle == BezelStyle::TexturedRounded
        ? frame.y() + std::floor((frame.height() - 1 - m_localImage.height()) * 0.5)
        : frame.y();
    const QPointF origin(frame.x() + std::floor((frame.width() - m_localImage.width()) * 0.5), top);
    wtkDrawImageAt(painter, currentImage(), origin, context.windowLooksActive ? 1.0 : 0.6);
}
