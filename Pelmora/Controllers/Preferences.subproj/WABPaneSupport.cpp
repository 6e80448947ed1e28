#include "WABPaneSupport.h"

#include "WPKIconbarPrefItem.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

namespace WABPaneSupport {

namespace {
void (*currentBeeper)() = nullptr;
}

QImage paneImage(const QString &letter, const QColor &colour)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, 32);
    gradient.setColorAt(0, colour.lighter(135));
    gradient.setColorAt(1, colour.darker(115));
    painter.setPen(colour.darker(150));
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, letter);
    return image;
}

WPKIconbarPrefItem *makeIconItem(const QString &identifier, const QString &category, const QString &title,
                                 const QImage &image)
{
    auto *item = new WPKIconbarPrefItem(identifier);
    item->setCategoryName(category);
    item->setTitle(title);
    item->setImage(image);
    return item;
}

QWidget *windowOf(QObject *sender)
{
    auto *widget = qobject_cast<QWidget *>(sender);
    return widget ? widget->window() : nullptr;
}

void beep()
{
    if (currentBeeper)
        currentBeeper();
    else
        QApplication::beep();
}

void setBeeper(void (*beeper)())
{
    currentBeeper = beeper;
}

} // namespace WABPaneSupport
