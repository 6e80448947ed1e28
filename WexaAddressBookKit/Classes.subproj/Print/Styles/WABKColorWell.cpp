#include "WABKColorWell.h"

#include "platform/ui/ColorPanel.h"

#include <QPainter>
#include <QPixmap>

WABKColorWell::WABKColorWell(const QColor &color, QWidget *parent) : QToolButton(parent)
{
    setIconSize(QSize(32, 14));
    setColor(color.isValid() ? color : QColor(Qt::black));
    connect(this, &QToolButton::clicked, this, &WABKColorWell::choose);
}

void WABKColorWell::setColor(const QColor &color)
{
    if (!color.isValid() || color == m_color)
        return;
    m_color = color;
    QPixmap swatch(iconSize());
    swatch.fill(Qt::transparent);
    {
        QPainter painter(&swatch);
        painter.setPen(QColor(Qt::darkGray));
        painter.setBrush(m_color);
        painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    }
    setIcon(QIcon(swatch));
    setToolTip(m_color.name().toUpper());
    Q_EMIT colorChanged(m_color);
}

void WABKColorWell::choose()
{
    const QColor chosen = platform::colorpanel::getColor(m_color, window());
    if (chosen.isValid())
        setColor(chosen);
}
