#include "WABSplashScreen.h"

#include "WABApplication.h"
#include "WTKWindowAdditions.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

WABSplashScreen::WABSplashScreen(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    // Gone with its close: nothing of it outlives the launch.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(567, 341);
    WTKWindowAdditions::reallyCenter(this);
}

void WABSplashScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(4, 4, -4, -4);
    // The panel's shadow: a soft dark band in the clear margin, lower than
    // the card, fading outwards.
    painter.setPen(Qt::NoPen);
    for (int spread = 3; spread >= 1; --spread) {
        QPainterPath band;
        band.addRoundedRect(frame.adjusted(-spread, -spread + 2, spread, spread + 1), 18 + spread, 18 + spread);
        painter.fillPath(band, QColor(0, 0, 0, 30));
    }
    QPainterPath shape;
    shape.addRoundedRect(frame, 18, 18);
    QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
    fill.setColorAt(0, QColor(58, 96, 150));
    fill.setColorAt(1, QColor(22, 40, 72));
    painter.fillPath(shape, fill);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
    painter.drawPath(shape);

    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(56);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(frame.adjusted(0, 0, 0, -60), Qt::AlignCenter, QStringLiteral("Pelmora"));

    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(14);
    painter.setFont(small);
    painter.setPen(QColor(255, 255, 255, 200));
    painter.drawText(frame.adjusted(0, 110, 0, 0), Qt::AlignCenter,
                     QStringLiteral("Version %1").arg(WABApplication::bundleVersion()));
}
