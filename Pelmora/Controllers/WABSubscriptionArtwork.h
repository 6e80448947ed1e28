#pragma once

#include <QColor>
#include <QImage>

class QPainter;
class QRectF;

// The pictures of calendar subscriptions, shared by the task and event
// source lists and tables: a globe ("url"), and the globe with a warning
// sign for a subscription whose last refresh failed ("urlProblem").
namespace WABSubscriptionArtwork {

enum Image {
    Url,        // a subscription: a globe
    UrlProblem, // a subscription in trouble: the globe with a warning sign
};

QImage image(Image which, int size = 16);

// A globe filling `box`, for pictures that show a subscription as a badge.
void drawGlobe(QPainter &painter, const QRectF &box);

// A source list row's 16 by 16 image: the picture with a dot of the colour
// at `opacity` in its top right corner; the plain picture for an invalid
// colour.
QImage rowImage(Image which, const QColor &color, qreal opacity);

} // namespace WABSubscriptionArtwork
