#include "WABProjectArtwork.h"

#include "WABHeaderArtwork.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>

#include <cmath>

namespace WABProjectArtwork {

namespace {

void drawOverdue(QPainter &p, qreal s)
{
    // A red warning triangle with a white bar and dot.
    QPainterPath triangle;
    triangle.moveTo(s / 2, 1);
    triangle.lineTo(s - 1, s - 1.5);
    triangle.lineTo(1, s - 1.5);
    triangle.closeSubpath();
    p.fillPath(triangle, QColor(212, 38, 30));
    p.setPen(QPen(Qt::white, s / 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s / 2, s * 0.38), QPointF(s / 2, s * 0.64));
    p.drawPoint(QPointF(s / 2, s * 0.78));
}

void drawOnHold(QPainter &p, qreal s)
{
    // Two black bars: paused.
    p.setBrush(Qt::black);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(s * 0.22, s * 0.18, s * 0.2, s * 0.64), 1, 1);
    p.drawRoundedRect(QRectF(s * 0.58, s * 0.18, s * 0.2, s * 0.64), 1, 1);
}

void drawDelayed(QPainter &p, qreal s)
{
    // A black clock face.
    p.setPen(QPen(Qt::black, s / 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(s * 0.1, s * 0.1, s * 0.8, s * 0.8));
    p.drawLine(QPointF(s / 2, s / 2), QPointF(s / 2, s * 0.25));
    p.drawLine(QPointF(s / 2, s / 2), QPointF(s * 0.7, s * 0.6));
}

void drawProjects(QPainter &p, qreal s)
{
    // A folder with a blue tab.
    p.setPen(QPen(QColor(40, 80, 150), 1));
    p.setBrush(QColor(110, 160, 225));
    p.drawRoundedRect(QRectF(1.5, s * 0.3, s - 3, s * 0.6), 1.5, 1.5);
    p.setBrush(QColor(70, 120, 200));
    p.drawRoundedRect(QRectF(1.5, s * 0.18, s * 0.45, s * 0.18), 1, 1);
}

void drawProjectCard(QPainter &p, qreal s)
{
    // A white card with the projects' folder and two lines of text.
    p.setPen(QPen(QColor(150, 150, 150), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1.5, s * 0.15, s - 3, s * 0.7), 2, 2);
    p.save();
    p.translate(s * 0.1, s * 0.2);
    drawProjects(p, s * 0.35);
    p.restore();
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (const qreal y : {0.35, 0.5, 0.65})
        p.drawLine(QPointF(s * 0.5, s * y), QPointF(s * 0.85, s * y));
}

void drawArchive(QPainter &p, qreal s)
{
    // A brown box with a lid.
    p.setPen(QPen(QColor(110, 75, 35), 1));
    p.setBrush(QColor(200, 155, 95));
    p.drawRect(QRectF(2, s * 0.4, s - 4, s * 0.5));
    p.setBrush(QColor(170, 125, 70));
    p.drawRect(QRectF(1, s * 0.2, s - 2, s * 0.2));
    p.drawLine(QPointF(s * 0.38, s * 0.55), QPointF(s * 0.62, s * 0.55));
}

void drawTrash(QPainter &p, qreal s, bool full)
{
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(215, 215, 215));
    p.drawRect(QRectF(s * 0.22, s * 0.28, s * 0.56, s * 0.64));
    p.drawLine(QPointF(s * 0.12, s * 0.24), QPointF(s * 0.88, s * 0.24));
    if (full) {
        p.setBrush(QColor(245, 245, 235));
        p.drawEllipse(QRectF(s * 0.25, s * 0.06, s * 0.5, s * 0.22));
    }
    for (qreal x : {0.38, 0.5, 0.62})
        p.drawLine(QPointF(s * x, s * 0.38), QPointF(s * x, s * 0.84));
}

// The kinds of step resources (contact, task, event, communication, file):
// grey outlines on a light plate, white on a darker one for the hover look.
void drawProcess(QPainter &p, qreal s)
{
    // Three blue chevrons in a row: the steps of a process.
    const qreal w = s / 3;
    for (int i = 0; i < 3; ++i) {
        const qreal x = i * w;
        QPainterPath chevron;
        chevron.moveTo(x, s * 0.25);
        chevron.lineTo(x + w * 0.7, s * 0.25);
        chevron.lineTo(x + w, s / 2);
        chevron.lineTo(x + w * 0.7, s * 0.75);
        chevron.lineTo(x, s * 0.75);
        chevron.lineTo(x + w * 0.3, s / 2);
        chevron.closeSubpath();
        p.fillPath(chevron, QColor(58 + i * 30, 110 + i * 30, 190 + i * 20));
    }
}

void drawStepInProcess(QPainter &p, qreal s)
{
    // One blue chevron: a step of a process.
    QPainterPath chevron;
    chevron.moveTo(s * 0.2, s * 0.2);
    chevron.lineTo(s * 0.6, s * 0.2);
    chevron.lineTo(s * 0.85, s / 2);
    chevron.lineTo(s * 0.6, s * 0.8);
    chevron.lineTo(s * 0.2, s * 0.8);
    chevron.lineTo(s * 0.45, s / 2);
    chevron.closeSubpath();
    p.fillPath(chevron, QColor(88, 140, 210));
}

void drawNone(QPainter &p, qreal s)
{
    // A grey circle struck through.
    p.setPen(QPen(QColor(128, 128, 128), s / 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(s * 0.15, s * 0.15, s * 0.7, s * 0.7));
    p.drawLine(QPointF(s * 0.27, s * 0.73), QPointF(s * 0.73, s * 0.27));
}

void drawResourceKind(QPainter &p, qreal s, int kind, bool hovered)
{
    const QColor ink = hovered ? QColor(Qt::white) : QColor(150, 150, 150);
    const QColor plate = hovered ? QColor(150, 150, 150) : QColor(222, 222, 222);
    p.setPen(Qt::NoPen);
    p.setBrush(plate);
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
    p.setPen(QPen(ink, std::max(1.0, s / 14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (kind) {
    case 0: // a person: head and shoulders
        p.setBrush(ink);
        p.drawEllipse(QRectF(s * 0.36, s * 0.18, s * 0.28, s * 0.28));
        p.drawChord(QRectF(s * 0.2, s * 0.52, s * 0.6, s * 0.5), 0, 180 * 16);
        break;
    case 1: // a task: a ticked box
        p.drawRect(QRectF(s * 0.24, s * 0.24, s * 0.52, s * 0.52));
        p.drawPolyline(QPolygonF({QPointF(s * 0.34, s * 0.5), QPointF(s * 0.46, s * 0.63), QPointF(s * 0.7, s * 0.3)}));
        break;
    case 2: // an event: a calendar page
        p.drawRect(QRectF(s * 0.22, s * 0.28, s * 0.56, s * 0.5));
        p.drawLine(QPointF(s * 0.22, s * 0.4), QPointF(s * 0.78, s * 0.4));
        p.drawLine(QPointF(s * 0.36, s * 0.2), QPointF(s * 0.36, s * 0.32));
        p.drawLine(QPointF(s * 0.64, s * 0.2), QPointF(s * 0.64, s * 0.32));
        break;
    case 3: { // a communication: a speech bubble
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(s * 0.18, s * 0.24, s * 0.64, s * 0.4), s * 0.1, s * 0.1);
        p.drawPath(bubble);
        p.drawPolyline(QPolygonF({QPointF(s * 0.34, s * 0.64), QPointF(s * 0.3, s * 0.8), QPointF(s * 0.48, s * 0.64)}));
        break;
    }
    default: { // a file: a page with a folded corner
        p.drawPath(WABHeaderArtwork::foldedPage(QRectF(QPointF(s * 0.28, s * 0.18), QPointF(s * 0.72, s * 0.82)), s * 0.14));
        p.drawPolyline(QPolygonF({QPointF(s * 0.58, s * 0.18), QPointF(s * 0.58, s * 0.32), QPointF(s * 0.72, s * 0.32)}));
        break;
    }
    }
}

int resourceKindOfName(const QString &key)
{
    static const QStringList stems{QStringLiteral("contact_resources_step"), QStringLiteral("task_resources_step"),
                                   QStringLiteral("event_resources_step"), QStringLiteral("commcenter_resources_step"),
                                   QStringLiteral("files_resources_step")};
    QString stem = key;
    if (stem.endsWith(QLatin1Char('H')))
        stem.chop(1);
    return stems.indexOf(stem);
}

// A tick across a check box.
QPainterPath tickPath(const QRectF &box)
{
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.2, box.center().y());
    tick.lineTo(box.left() + box.width() * 0.42, box.bottom() - box.height() * 0.2);
    tick.lineTo(box.right() - box.width() * 0.15, box.top() + box.height() * 0.18);
    return tick;
}

// The status check box: a rounded box, with a green tick when completed and
// a blue bar while in progress.
void drawStatusBox(QPainter &p, qreal s, int look)
{
    const QRectF box(s * 0.1 + 0.5, s * 0.1 + 0.5, s * 0.8 - 1, s * 0.8 - 1);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor(255, 255, 255));
    fill.setColorAt(1, QColor(226, 226, 226));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, s * 0.15, s * 0.15);
    if (look == 1) {
        p.setPen(QPen(QColor(30, 120, 40), s * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tickPath(box));
    } else if (look == -1) {
        p.fillRect(QRectF(box.left() + box.width() * 0.22, box.center().y() - s * 0.08, box.width() * 0.56, s * 0.16),
                   QColor(40, 90, 180));
    }
}

// The grey check button of the step selector: a small rounded box, with a
// dark grey tick when on; darker while pressed.
void drawGrayCheck(QPainter &p, qreal s, bool on, bool pressed)
{
    const QRectF box(s * 0.15 + 0.5, s * 0.15 + 0.5, s * 0.7 - 1, s * 0.7 - 1);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, pressed ? QColor(190, 190, 190) : QColor(250, 250, 250));
    fill.setColorAt(1, pressed ? QColor(160, 160, 160) : QColor(218, 218, 218));
    p.setPen(QPen(pressed ? QColor(90, 90, 90) : QColor(140, 140, 140), 1));
    p.setBrush(fill);
    p.drawRoundedRect(box, s * 0.12, s * 0.12);
    if (!on)
        return;
    p.setPen(QPen(pressed ? QColor(30, 30, 30) : QColor(70, 70, 70), s * 0.13, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tickPath(box));
}

// The details toggle: a window with its right pane shaded (the pane shows:
// a click hides it) or with an arrow into the empty pane (a click shows it).
void drawDetailsToggle(QPainter &p, qreal s, bool shown)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    const QRectF frame(1, s * 0.2, s - 3, s * 0.6);
    p.setPen(QColor(80, 80, 80));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(frame);
    const QRectF pane(frame.right() - frame.width() * 0.4, frame.top() + 1, frame.width() * 0.4, frame.height() - 1);
    if (shown) {
        p.fillRect(pane, QColor(150, 150, 150));
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(pane.left() + pane.width() * 0.75, pane.top() + pane.height() * 0.2);
    arrow.lineTo(pane.left() + pane.width() * 0.25, pane.center().y());
    arrow.lineTo(pane.left() + pane.width() * 0.75, pane.bottom() - pane.height() * 0.2);
    arrow.closeSubpath();
    p.fillPath(arrow, QColor(90, 90, 90));
}

} // namespace

namespace {

// A clear picture of the same size and pixel ratio.
QImage clearLike(const QImage &image)
{
    QImage clear(image.size(), QImage::Format_ARGB32_Premultiplied);
    clear.setDevicePixelRatio(image.devicePixelRatio());
    clear.fill(Qt::transparent);
    return clear;
}

} // namespace

QImage pressedImage(const QImage &image)
{
    if (image.isNull() || image.size().isEmpty())
        return image;
    QImage pressed = clearLike(image);
    QPainter p(&pressed);
    p.drawImage(QPoint(0, 0), image);
    // Black at 0.3 taken out of the picture leaves it at 70 % of its opacity.
    p.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    p.fillRect(QRect(QPoint(0, 0), image.size()), QColor::fromRgbF(0, 0, 0, 0.3));
    return pressed;
}

QImage disabledImage(const QImage &image)
{
    if (image.isNull() || image.size().isEmpty())
        return image;
    QImage disabled = clearLike(image);
    QPainter p(&disabled);
    p.setOpacity(0.6);
    p.drawImage(QPoint(0, 0), image);
    return disabled;
}

QPainterPath starPath(const QPointF &center, qreal innerRadius, qreal outerRadius)
{
    QPainterPath star;
    for (int k = 0; k < 10; ++k) {
        const qreal r = k % 2 ? innerRadius : outerRadius;
        const qreal a = -M_PI / 2 + k * M_PI / 5;
        const QPointF point(center.x() + r * std::cos(a), center.y() + r * std::sin(a));
        k ? star.lineTo(point) : star.moveTo(point);
    }
    star.closeSubpath();
    return star;
}

QImage overdueImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawOverdue(p, size);
    return image;
}

QPixmap pixmap(const QString &name, int size)
{
    static QHash<QString, QPixmap> cache;
    QString key = name;
    key.remove(QLatin1String(".tiff"));
    const QString cacheKey = key + QLatin1Char('@') + QString::number(size);
    if (const auto found = cache.constFind(cacheKey); found != cache.constEnd())
        return *found;
    // The header pictures are every list's, drawn by the browser base.
    if (const QImage header = WABHeaderArtwork::image(key, size); !header.isNull()) {
        const QPixmap picture = QPixmap::fromImage(header);
        cache.insert(cacheKey, picture);
        return picture;
    }
    QPixmap image(size, size);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    if (key == QLatin1String("overdueProject16"))
        drawOverdue(p, s);
    else if (key == QLatin1String("onHoldProjectBlack16"))
        drawOnHold(p, s);
    else if (key == QLatin1String("delayedProjectBlack16"))
        drawDelayed(p, s);
    else if (key == QLatin1String("projectPlugin") || key == QLatin1String("localProjectAll"))
        drawProjects(p, s);
    else if (key == QLatin1String("stepinprocess16") || key == QLatin1String("step16"))
        drawStepInProcess(p, s);
    else if (key == QLatin1String("ProjectCard") || key == QLatin1String("DragProject"))
        drawProjectCard(p, s);
    else if (key == QLatin1String("ArchiveProject"))
        drawArchive(p, s);
    else if (key == QLatin1String("Trash16") || key == QLatin1String("TrashFull16"))
        drawTrash(p, s, key == QLatin1String("TrashFull16"));
    else if (key == QLatin1String("process16"))
        drawProcess(p, s);
    else if (key == QLatin1String("None"))
        drawNone(p, s);
    else if (key == QLatin1String("projectCompleted"))
        drawStatusBox(p, s, 1);
    else if (key == QLatin1String("projectInprocessButton"))
        drawStatusBox(p, s, -1);
    else if (key == QLatin1String("projectEmptyStatus"))
        drawStatusBox(p, s, 0);
    else if (key.startsWith(QLatin1String("grayCheckO")))
        drawGrayCheck(p, s, key.startsWith(QLatin1String("grayCheckOn")), key.endsWith(QLatin1String("Clicked")));
    else if (key == QLatin1String("show-details-normal") || key == QLatin1String("hide-details-normal"))
        drawDetailsToggle(p, s, key == QLatin1String("hide-details-normal"));
    else if (const int kind = resourceKindOfName(key); kind >= 0)
        drawResourceKind(p, s, kind, key.endsWith(QLatin1Char('H')));
    p.end();
    cache.insert(cacheKey, image);
    return image;
}

QPixmap processPixmap(const QImage &image, int size)
{
    if (image.isNull())
        return pixmap(QStringLiteral("process16"), size);
    return QPixmap::fromImage(image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace WABProjectArtwork
