#include "WABHBox.h"

#include "WTKWindowAdditions.h"

#include "platform/ui/PaletteColors.h"

#include "WABBoxLayout.h"
#include "platform/ui/Painting.h"

#include <QLinearGradient>
#include <QPainter>

namespace {

void gradient(QPainter &painter, const QRect &rect, int bottomWhite, int topWhite)
{
    QLinearGradient fill(rect.bottomLeft(), rect.topLeft());
    fill.setColorAt(0, QColor(bottomWhite, bottomWhite, bottomWhite));
    fill.setColorAt(1, QColor(topWhite, topWhite, topWhite));
    painter.fillRect(rect, fill);
}

const QColor lightLine(224, 224, 224);

QList<WABBoxLayout::Item> itemsOf(const QList<QWidget *> &views)
{
    QList<WABBoxLayout::Item> items;
    for (const QWidget *view : views)
        items.append({view->geometry(), view->isHidden()});
    return items;
}

} // namespace

WABHBox::WABHBox(QWidget *parent, Look look) : QWidget(parent), m_look(look) {}
WABHBox::~WABHBox() = default;

QList<QWidget *> WABHBox::childViews() const
{
    return findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

void WABHBox::setTrailingView(QWidget *view)
{
    m_trailing = view;
    layoutViews();
}

void WABHBox::addRaisedView(QWidget *view)
{
    view->setParent(this);
    view->move(view->x(), 2);
}

void WABHBox::layoutViews()
{
    const QList<QWidget *> views = childViews();
    const bool trailing = m_trailing && !views.isEmpty() && views.last() == m_trailing;
    QList<QRect> frames = trailing ? WABBoxLayout::superHBoxFrames(itemsOf(views), width())
                                   : WABBoxLayout::hboxFrames(itemsOf(views), width());
    // The stretching field is a right-aligned status text: it stops short of
    // a trailing button, so its last letters are not drawn against it.
    if (trailing && frames.size() > 1 && !m_trailing->isHidden())
        frames[frames.size() - 2].setRight(frames.last().left() - 1 - kTrailingGap);
    for (qsizetype i = 0; i < views.size(); ++i)
        views.at(i)->setGeometry(frames.at(i));
}

bool WABHBox::windowLooksActive() const { return isVisible() && WTKWindowAdditions::windowHasActiveAppearance(this); }

void WABHBox::paintLightBackground(QPainter &painter, const QSize &size)
{
    painter.fillRect(QRect(0, 0, size.width(), 1), lightLine);
    gradient(painter, QRect(0, 1, size.width(), size.height() - 1), 153, 185);
}

void WABHBox::paintDarkBackground(QPainter &painter, const QSize &size)
{
    gradient(painter, QRect(0, 1, size.width(), size.height() - 1), 151, 195);
    painter.fillRect(QRect(0, 0, size.width(), 1), platform::namedDarkGray());
    painter.fillRect(QRect(0, 1, size.width(), 1), lightLine);
}

void WABHBox::paintBackground(QPainter &painter)
{
    if (m_look == Look::Light)
        paintLightBackground(painter, size());
    else
        paintDarkBackground(painter, size());
}

void WABHBox::paintEvent(QPaintEvent *)
{
    layoutViews();
    if (!m_drawBackground || !windowLooksActive())
        return;
    // The metal greys are turned over in a dark palette.
    platform::PaletteCanvas canvas(this);
    QPainter painter(canvas.device());
    paintBackground(painter);
}

WABSuperHBox::WABSuperHBox(QWidget *parent) : WABHBox(parent) {}

void WABSuperHBox::layoutViews()
{
    const QList<QWidget *> views = childViews();
    const QList<QRect> frames = WABBoxLayout::superHBoxFrames(itemsOf(views), width());
    for (qsizetype i = 0; i < views.size(); ++i)
        views.at(i)->setGeometry(frames.at(i));
}

void WABSuperHBox::paintBackground(QPainter &painter)
{
    painter.fillRect(QRect(0, 0, width(), 1), lightLine);
    gradient(painter, QRect(0, 1, width(), height() - 1), 151, 195);
}
