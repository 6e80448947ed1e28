#include "WABMetalArtwork.h"

#include "WFKImageAdditions.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

namespace {

enum class Variant { Off, On, Pressed, Down, Disabled };

struct Picture
{
    QString glyph;
    Variant variant = Variant::Off;
    bool plate = false; // a full toggle background, not a glyph alone
    QSize size;
};

const QColor ink(58, 58, 58);

// Splits a picture name into its glyph and look; an unknown name gives an
// empty glyph.
Picture parse(const QString &name)
{
    static const QHash<QString, std::pair<QString, Variant>> special = {
        {QStringLiteral("BTDisconnected"), {QStringLiteral("BT"), Variant::Off}},
        {QStringLiteral("BTConnected"), {QStringLiteral("BT"), Variant::On}},
        {QStringLiteral("BTConnectedHit"), {QStringLiteral("BT"), Variant::Pressed}},
        {QStringLiteral("BTDisconnectedHit"), {QStringLiteral("BT"), Variant::Down}},
        {QStringLiteral("BTDisabled"), {QStringLiteral("BT"), Variant::Disabled}},
        {QStringLiteral("tools_checkboxOff_N"), {QStringLiteral("Check"), Variant::Off}},
        {QStringLiteral("tools_checkboxOn_P"), {QStringLiteral("Check"), Variant::On}},
        {QStringLiteral("tools_checkboxOff_P"), {QStringLiteral("Check"), Variant::Pressed}},
        {QStringLiteral("tools_checkboxOn_N"), {QStringLiteral("Check"), Variant::Down}},
        {QStringLiteral("tools_checkboxOn_D"), {QStringLiteral("Check"), Variant::Disabled}},
        {QStringLiteral("notification_off"), {QStringLiteral("notification"), Variant::Off}},
        {QStringLiteral("notification_on"), {QStringLiteral("notification"), Variant::On}},
        {QStringLiteral("list_off"), {QStringLiteral("list"), Variant::Off}},
        {QStringLiteral("list_on"), {QStringLiteral("list"), Variant::On}},
    };
    Picture picture;
    if (const auto it = special.constFind(name); it != special.cend()) {
        picture.glyph = it->first;
        picture.variant = it->second;
    } else {
        static const std::pair<const char *, Variant> suffixes[] = {
            {"Highlighted", Variant::On}, {"Disabled", Variant::Disabled}, {"Pressed", Variant::Pressed},
            {"Metal", Variant::Off},      {"Down", Variant::Down}};
        for (const auto &[suffix, variant] : suffixes) {
            if (name.endsWith(QLatin1String(suffix)) && name.size() > int(qstrlen(suffix))) {
                picture.glyph = name.chopped(int(qstrlen(suffix)));
                picture.variant = variant;
                break;
            }
        }
    }

    static const QHash<QString, QSize> plates = {
        {QStringLiteral("QuickTask"), {31, 23}}, {QStringLiteral("QuickEvent"), {31, 23}},
        {QStringLiteral("Category"), {31, 23}},  {QStringLiteral("Picker"), {31, 23}},
        {QStringLiteral("EmailManager"), {31, 23}}, {QStringLiteral("Sunslate"), {31, 23}},
        {QStringLiteral("BT"), {31, 23}},        {QStringLiteral("Check"), {15, 15}},
        {QStringLiteral("Cover"), {17, 16}},     {QStringLiteral("Table"), {17, 16}},
        {QStringLiteral("Calendar"), {18, 16}},  {QStringLiteral("AddMenuWithArrow"), {31, 23}},
        {QStringLiteral("Preferences"), {31, 23}},
    };
    static const QHash<QString, QSize> glyphs = {
        {QStringLiteral("Add"), {13, 13}},     {QStringLiteral("Remove"), {13, 13}},
        {QStringLiteral("Email"), {17, 12}},   {QStringLiteral("Refresh"), {13, 13}},
        {QStringLiteral("Import"), {13, 13}},  {QStringLiteral("Smart"), {13, 13}},
        {QStringLiteral("Trash"), {12, 14}},   {QStringLiteral("Edit"), {13, 13}},
        {QStringLiteral("QuickEdit"), {16, 13}}, {QStringLiteral("notification"), {14, 14}},
        {QStringLiteral("list"), {14, 12}},    {QStringLiteral("TaskForEvent"), {16, 13}},
        {QStringLiteral("ShowTabs"), {16, 12}},  {QStringLiteral("AddWithArrow"), {20, 13}},
        {QStringLiteral("Actions"), {20, 13}},
    };
    if (plates.contains(picture.glyph)) {
        picture.plate = true;
        picture.size = plates.value(picture.glyph);
    } else if (glyphs.contains(picture.glyph)) {
        picture.size = glyphs.value(picture.glyph);
    } else {
        picture.glyph.clear();
    }
    return picture;
}

void drawPlate(QPainter &p, const QSize &size, Variant variant)
{
    const QRectF frame = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor top(250, 250, 250), bottom(206, 206, 206), border(120, 120, 120);
    switch (variant) {
    case Variant::Off:
        break;
    case Variant::On:
        top = QColor(196, 214, 238), bottom = QColor(124, 158, 206), border = QColor(70, 100, 150);
        break;
    case Variant::Pressed:
        top = QColor(190, 190, 190), bottom = QColor(150, 150, 150), border = QColor(96, 96, 96);
        break;
    case Variant::Down:
        top = QColor(140, 166, 204), bottom = QColor(88, 120, 170), border = QColor(50, 76, 120);
        break;
    case Variant::Disabled:
        top = QColor(246, 246, 246), bottom = QColor(228, 228, 228), border = QColor(180, 180, 180);
        break;
    }
    QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    const qreal radius = size.height() < 18 ? 2.5 : 4;
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(frame, radius, radius);
}

QColor glyphColor(const Picture &picture)
{
    switch (picture.variant) {
    case Variant::Disabled:
        return QColor(170, 170, 170);
    case Variant::On:
    case Variant::Down:
        return picture.plate ? QColor(255, 255, 255) : QColor(36, 96, 196);
    default:
        return ink;
    }
}

// One glyph drawn into the square box, in the colour.
void drawGlyph(QPainter &p, const QString &glyph, const QRectF &box, const QColor &color)
{
    const qreal x = box.x(), y = box.y(), w = box.width(), h = box.height();
    const QPointF c = box.center();
    QPen pen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const auto line = [&p](qreal x1, qreal y1, qreal x2, qreal y2) { p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); };

    if (glyph == QLatin1String("AddWithArrow") || glyph == QLatin1String("AddMenuWithArrow")) {
        // The plus in a 13-point square at the left, the pull-down's arrow
        // at the right.
        drawGlyph(p, QStringLiteral("Add"), QRectF(x, y, h, h), color);
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        const qreal left = x + h + 1, right = x + w - 0.5;
        const QPointF arrow[] = {{left, c.y() - 1.5}, {right, c.y() - 1.5}, {(left + right) / 2, c.y() + 2}};
        p.drawPolygon(arrow, 3);
    } else if (glyph == QLatin1String("Actions")) {
        // A gear in a 13-point square at the left, the pull-down's arrow at
        // the right.
        const QPointF hub(x + h / 2, c.y());
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.save();
        p.translate(hub);
        for (int tooth = 0; tooth < 8; ++tooth) {
            p.drawRect(QRectF(-1.2, -h / 2, 2.4, 3));
            p.rotate(45);
        }
        p.restore();
        QPainterPath wheel;
        wheel.addEllipse(hub, h / 2 - 2, h / 2 - 2);
        wheel.addEllipse(hub, 1.8, 1.8); // the hole, left empty (odd-even fill)
        p.drawPath(wheel);
        const qreal left = x + h + 1.5, right = x + w - 0.5;
        const QPointF arrow[] = {{left, c.y() - 1.5}, {right, c.y() - 1.5}, {(left + right) / 2, c.y() + 2}};
        p.drawPolygon(arrow, 3);
    } else if (glyph == QLatin1String("Add")) {
        pen.setWidthF(2.2);
        p.setPen(pen);
        line(c.x(), y + 1.5, c.x(), y + h - 1.5);
        line(x + 1.5, c.y(), x + w - 1.5, c.y());
    } else if (glyph == QLatin1String("Remove")) {
        pen.setWidthF(2.2);
        p.setPen(pen);
        line(x + 1.5, c.y(), x + w - 1.5, c.y());
    } else if (glyph == QLatin1String("Email") || glyph == QLatin1String("EmailManager")) {
        const QRectF env = glyph == QLatin1String("Email") ? box.adjusted(1, 1, -1, -1) : box.adjusted(1, 3, -1, -3);
        p.drawRect(env);
        line(env.left(), env.top(), env.center().x(), env.center().y() + 1);
        line(env.right(), env.top(), env.center().x(), env.center().y() + 1);
    } else if (glyph == QLatin1String("Refresh")) {
        p.drawArc(box.adjusted(2, 2, -2, -2), 60 * 16, 290 * 16);
        p.setBrush(color);
        p.setPen(Qt::NoPen);
        p.drawPolygon(QPolygonF({QPointF(c.x() + 1, y), QPointF(c.x() + 5, y + 2.5), QPointF(c.x() + 1, y + 5.5)}));
    } else if (glyph == QLatin1String("Import")) {
        line(c.x(), y + 1, c.x(), y + h - 4);
        line(c.x() - 3.5, y + h - 7.5, c.x(), y + h - 4);
        line(c.x() + 3.5, y + h - 7.5, c.x(), y + h - 4);
        line(x + 1, y + h - 1, x + w - 1, y + h - 1);
    } else if (glyph == QLatin1String("Smart") || glyph == QLatin1String("Preferences")) {
        // A gear: the smart group's settings, or settings on a plate.
        p.drawEllipse(c, w / 2 - 2.5, h / 2 - 2.5);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 45);
            line(0, -(h / 2 - 2.5), 0, -(h / 2 - 0.5));
            p.restore();
        }
        p.drawEllipse(c, 1.5, 1.5);
    } else if (glyph == QLatin1String("Trash")) {
        line(x + 1, y + 3, x + w - 1, y + 3);
        line(c.x() - 2, y + 1, c.x() + 2, y + 1);
        p.drawRect(QRectF(x + 2.5, y + 4, w - 5, h - 5));
        line(c.x(), y + 6, c.x(), y + h - 3);
    } else if (glyph == QLatin1String("QuickTask") || glyph == QLatin1String("Check")
               || glyph == QLatin1String("TaskForEvent")) {
        const QRectF frame = glyph == QLatin1String("Check") ? box : QRectF(x + 1, y + 1, h - 2, h - 2);
        p.drawRect(frame);
        line(frame.left() + 2, frame.center().y(), frame.center().x() - 0.5, frame.bottom() - 2.5);
        line(frame.center().x() - 0.5, frame.bottom() - 2.5, frame.right() + 1, frame.top() - 1);
        if (glyph == QLatin1String("TaskForEvent")) {
            const QRectF cal(frame.right() + 2.5, y + 3, w - frame.width() - 4, h - 4);
            p.drawRect(cal);
            line(cal.left(), cal.top() + 2.5, cal.right(), cal.top() + 2.5);
        }
    } else if (glyph == QLatin1String("QuickEvent") || glyph == QLatin1String("Calendar")) {
        const QRectF page = box.adjusted(0.5, 1, -0.5, -0.5);
        p.drawRect(page);
        p.fillRect(QRectF(page.left(), page.top(), page.width(), 3), color);
        for (int row = 0; row < 2; ++row)
            for (int col = 0; col < 3; ++col)
                p.fillRect(QRectF(page.left() + 2 + col * (page.width() - 4) / 3, page.top() + 5 + row * 3, 1.5, 1.5),
                           color);
    } else if (glyph == QLatin1String("Category")) {
        QPainterPath tag;
        tag.moveTo(x + 1, y + 1);
        tag.lineTo(x + w * 0.55, y + 1);
        tag.lineTo(x + w - 1, c.y());
        tag.lineTo(x + w * 0.55, y + h - 1);
        tag.lineTo(x + 1, y + h - 1);
        tag.closeSubpath();
        p.drawPath(tag);
        p.drawEllipse(QPointF(x + w * 0.6, c.y()), 1.3, 1.3);
    } else if (glyph == QLatin1String("Picker")) {
        const QColor swatches[] = {QColor(220, 70, 60), QColor(80, 160, 70), QColor(60, 110, 210), QColor(240, 190, 40)};
        for (int i = 0; i < 4; ++i)
            p.fillRect(QRectF(x + (i % 2) * w / 2 + 0.5, y + (i / 2) * h / 2 + 0.5, w / 2 - 1, h / 2 - 1),
                       color == ink ? swatches[i] : color);
    } else if (glyph == QLatin1String("Sunslate")) {
        p.drawEllipse(c, 3, 3);
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(c);
            p.rotate(i * 45);
            line(0, -5, 0, -6.5);
            p.restore();
        }
    } else if (glyph == QLatin1String("BT")) {
        line(c.x(), y, c.x(), y + h);
        line(c.x(), y, c.x() + 3.5, y + h * 0.27);
        line(c.x() + 3.5, y + h * 0.27, c.x() - 3.5, y + h * 0.73);
        line(c.x(), y + h, c.x() + 3.5, y + h * 0.73);
        line(c.x() + 3.5, y + h * 0.73, c.x() - 3.5, y + h * 0.27);
    } else if (glyph == QLatin1String("Cover")) {
        p.drawRoundedRect(box.adjusted(0.5, 1.5, -0.5, -1.5), 1.5, 1.5);
        p.drawEllipse(QPointF(x + w * 0.3, c.y() - 0.5), 1.5, 1.5);
        line(x + w * 0.55, c.y() - 1.5, x + w - 2, c.y() - 1.5);
        line(x + w * 0.55, c.y() + 1.5, x + w - 3, c.y() + 1.5);
    } else if (glyph == QLatin1String("Table") || glyph == QLatin1String("list")) {
        for (int i = 0; i < 4; ++i) {
            const qreal ly = y + 1 + i * (h - 2) / 3;
            p.drawPoint(QPointF(x + 1, ly));
            line(x + 4, ly, x + w - 1, ly);
        }
    } else if (glyph == QLatin1String("Edit") || glyph == QLatin1String("QuickEdit")) {
        const qreal right = glyph == QLatin1String("Edit") ? x + w - 1.5 : x + w - 4.5;
        QPainterPath pencil;
        pencil.moveTo(x + 1.5, y + h - 1.5);
        pencil.lineTo(x + 2.5, y + h - 4.5);
        pencil.lineTo(right - 2, y + 1.5);
        pencil.lineTo(right, y + 3.5);
        pencil.lineTo(x + 4.5, y + h - 2.5);
        pencil.closeSubpath();
        p.drawPath(pencil);
        if (glyph == QLatin1String("QuickEdit")) {
            p.setBrush(color);
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF({QPointF(x + w - 2, y), QPointF(x + w - 5, y + 6), QPointF(x + w - 3, y + 6),
                                     QPointF(x + w - 4, y + 11), QPointF(x + w, y + 4), QPointF(x + w - 2, y + 4)}));
        }
    } else if (glyph == QLatin1String("notification")) {
        QPainterPath bell;
        bell.moveTo(x + 2, y + h - 3);
        bell.cubicTo(x + 4, y + h - 5, x + 3, y + 1, c.x(), y + 1);
        bell.cubicTo(x + w - 3, y + 1, x + w - 4, y + h - 5, x + w - 2, y + h - 3);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawEllipse(QPointF(c.x(), y + h - 1.5), 1.2, 1.2);
    } else if (glyph == QLatin1String("ShowTabs")) {
        p.drawRect(QRectF(x + 0.5, y + 4, w - 1, h - 4.5));
        p.drawRect(QRectF(x + 0.5, y + 0.5, w / 2 - 1, 3.5));
        p.drawRect(QRectF(x + w / 2, y + 0.5, w / 2 - 4, 3.5));
    }
}

// The module selector's pieces: "rb_<left|middle|right>_<state>.png", 30 x 25,
// the outer pieces rounded on their outer side.
QImage drawSegmentPiece(const QString &name)
{
    static const QRegularExpression pattern(
        QStringLiteral("^rb_(left|middle|right)_(normal|on|press|on_press|normal_inactive|on_inactive)\\.png$"));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return {};
    const QString piece = match.captured(1);
    const QString state = match.captured(2);
    const bool on = state.startsWith(QLatin1String("on"));
    const bool pressed = state.endsWith(QLatin1String("press"));
    const bool inactive = state.endsWith(QLatin1String("inactive"));

    QImage image(30, 25, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor top(248, 248, 248), bottom(200, 200, 200), border(110, 110, 110);
    if (on)
        top = QColor(120, 150, 196), bottom = QColor(70, 104, 160), border = QColor(48, 72, 116);
    if (pressed)
        top = top.darker(125), bottom = bottom.darker(125);
    if (inactive) {
        const auto fade = [](QColor c) { return QColor::fromHsv(c.hsvHue(), c.hsvSaturation() / 3, qMin(255, c.value() + 30)); };
        top = fade(top), bottom = fade(bottom), border = QColor(170, 170, 170);
    }
    // Outer pieces round their outer corners; the inside edge runs on past
    // the image so neighbours join without a seam.
    const qreal radius = 5;
    QRectF body(0.5, 0.5, 29, 23);
    if (piece == QLatin1String("left"))
        body.setRight(body.right() + radius + 1);
    else if (piece == QLatin1String("right"))
        body.setLeft(body.left() - radius - 1);
    else
        body.adjust(-radius - 1, 0, radius + 1, 0);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    QLinearGradient fill(0, 0, 0, 24);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawPath(path.translated(0, 1)); // etched light
    p.setBrush(fill);
    p.setPen(QPen(border, 1));
    p.drawPath(path);
    return image;
}

QImage draw(const QString &name)
{
    if (name.startsWith(QLatin1String("rb_")))
        return drawSegmentPiece(name);
    const Picture picture = parse(name);
    if (picture.glyph.isEmpty())
        return {};
    QImage image(picture.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRectF box(QPointF(0, 0), QSizeF(picture.size));
    if (picture.plate) {
        drawPlate(p, picture.size, picture.variant);
        // Glyphs on plates keep a point of margin; the big plates hold a
        // 13-point glyph, the small ones fill their inside.
        const qreal insideWidth = picture.glyph == QLatin1String("QuickTask")          ? 14
                                  : picture.glyph == QLatin1String("AddMenuWithArrow") ? 20
                                                                                        : 13;
        const QSizeF inside = picture.size.height() >= 20 ? QSizeF(insideWidth, 13) : QSizeF(picture.size) - QSizeF(6, 6);
        box = QRectF(QPointF((picture.size.width() - inside.width()) / 2, (picture.size.height() - inside.height()) / 2),
                     inside);
    } else {
        box = box.adjusted(0.5, 0.5, -0.5, -0.5);
    }
    // A check box that is off is an empty box: the tick is the "on" state.
    const bool emptyCheckBox = picture.glyph == QLatin1String("Check")
        && (picture.variant == Variant::Off || picture.variant == Variant::Pressed);
    if (!emptyCheckBox)
        drawGlyph(p, picture.glyph, box, glyphColor(picture));
    return image;
}

} // namespace

namespace WABMetalArtwork {

QImage image(const QString &name)
{
    QImage registered = WFKImageAdditions::namedImage(name);
    if (!registered.isNull())
        return registered;
    QImage drawn = draw(name);
    if (!drawn.isNull())
        WFKImageAdditions::setNamedImage(name, drawn);
    return drawn;
}

} // namespace WABMetalArtwork
