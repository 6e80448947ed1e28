#include "WTKTableHeaderCell.h"

#include "platform/ui/Painting.h"
#include "platform/ui/PaletteColors.h"

#include "WTKHUDSectionButton.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QWidget>

#include <algorithm>

namespace {

constexpr char kStyleKey[] = "WTKTableHeaderStyle";
constexpr char kOtherSortKey[] = "WTKTableHeaderOtherSortDirection";

QColor gray(qreal level)
{
    return platform::grayColor(level);
}

QColor gray255(int level)
{
    return QColor(level, level, level);
}

QColor rgbF(qreal r, qreal g, qreal b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

QFont titleFont()
{
    QFont font = QApplication::font();
    font.setBold(true);
    font.setPixelSize(10);
    return font;
}

QImage makeImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage sortIndicator(bool ascending)
{
    QImage image = makeImage(QSize(9, 8));
    QPainter painter(&image);
    platform::drawTriangle(painter, QRectF(0.5, 1, 8, 6),
                           ascending ? platform::ArrowDirection::Up : platform::ArrowDirection::Down,
                           QColor(40, 40, 40));
    return image;
}

} // namespace

// The HUD section button loads the two pictures once for every HUD header.
const QImage &WTKHUDHeaderBackgroundImage()
{
    WTKHUDSectionButton::setupImages();
    return HUDBackgroundImage;
}

const QImage &WTKHUDHeaderRightImage()
{
    WTKHUDSectionButton::setupImages();
    return HUDRightImage;
}

const QImage &WTKAscendingSortIndicatorImage()
{
    static const QImage image = sortIndicator(true);
    return image;
}

const QImage &WTKDescendingSortIndicatorImage()
{
    static const QImage image = sortIndicator(false);
    return image;
}

QColor WTKPlatformDarkGrayColor()
{
    return gray(1.0 / 3.0);
}

void WTKDrawPlatformHeader(QPainter &painter, const QRectF &frame, QWidget *view, const QString &title,
                           Qt::Alignment alignment, const QImage &image, std::optional<bool> sortAscending,
                           bool pressed)
{
    QStyleOptionHeader option;
    if (view)
        option.initFrom(view);
    option.rect = frame.toAlignedRect();
    option.text = title;
    option.textAlignment = alignment;
    option.state |= QStyle::State_Enabled | QStyle::State_Horizontal;
    if (pressed)
        option.state |= QStyle::State_Sunken;
    // A header picture is drawn dark for a light header: in a dark palette
    // its lightness is turned over, as the header's own greys are.
    if (!image.isNull())
        option.icon = QIcon(QPixmap::fromImage(view ? platform::imageFor(image, view->palette()) : image));
    option.iconAlignment = Qt::AlignCenter;
    if (sortAscending)
        option.sortIndicator = *sortAscending ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
    QStyle *style = view ? view->style() : QApplication::style();
    // The style may leave a clip or pen of its own behind.
    painter.save();
    style->drawControl(QStyle::CE_Header, &option, &painter, view);
    painter.restore();
}

struct WTKTableHeaderCell::Private
{
    QString title;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    int state = 0;
    QImage image;
    qint64 headerStyle = WTKTableHeaderStyleNone;
    qint64 otherSortDirection = SortUnset;
    qint64 priority = 0;
    qint64 internalDirection = -1;
    // The cell is drawn in a view of a dark palette (for this draw).
    bool onDarkPalette = false;
};

WTKTableHeaderCell::WTKTableHeaderCell()
    : d(std::make_unique<Private>())
{
}

WTKTableHeaderCell::WTKTableHeaderCell(const QString &title)
    : WTKTableHeaderCell()
{
    d->title = title;
}

WTKTableHeaderCell::~WTKTableHeaderCell() = default;

std::unique_ptr<WTKTableHeaderCell> WTKTableHeaderCell::copy() const
{
    auto copy = std::make_unique<WTKTableHeaderCell>(d->title);
    copy->d->alignment = d->alignment;
    copy->d->state = d->state;
    copy->d->priority = d->priority;
    copy->d->headerStyle = d->headerStyle;
    copy->d->otherSortDirection = d->otherSortDirection;
    return copy;
}

void WTKTableHeaderCell::encodeWithCoder(QVariantMap &archive) const
{
    archive.insert(QString::fromLatin1(kStyleKey), d->headerStyle);
    archive.insert(QString::fromLatin1(kOtherSortKey), d->otherSortDirection);
}

void WTKTableHeaderCell::initWithCoder(const QVariantMap &archive)
{
    d->headerStyle = archive.value(QString::fromLatin1(kStyleKey)).toLongLong();
    d->otherSortDirection = archive.value(QString::fromLatin1(kOtherSortKey)).toLongLong();
}

QString WTKTableHeaderCell::title() const { return d->title; }
void WTKTableHeaderCell::setTitle(const QString &title) { d->title = title; }
void WTKTableHeaderCell::setStringValue(const QString &title) { d->title = title; }
Qt::Alignment WTKTableHeaderCell::alignment() const { return d->alignment; }
void WTKTableHeaderCell::setAlignment(Qt::Alignment alignment) { d->alignment = alignment; }
int WTKTableHeaderCell::state() const { return d->state; }
void WTKTableHeaderCell::setState(int state) { d->state = state; }
QImage WTKTableHeaderCell::headerImage() const { return d->image; }
void WTKTableHeaderCell::setHeaderImage(const QImage &image) { d->image = image; }

void WTKTableHeaderCell::setHeaderImageWithPath(const QString &path)
{
    const QImage image(path);
    if (image.isNull())
        return;
    d->image = image;
    d->title.clear();
    d->alignment = Qt::AlignCenter;
}

qint64 WTKTableHeaderCell::headerStyle() const { return d->headerStyle; }
// Stored zero-extended, as the 32-bit style of the callers.
void WTKTableHeaderCell::setHeaderStyle(int style) { d->headerStyle = qint64(quint32(style)); }
void WTKTableHeaderCell::setWithTopLine(bool on) { d->headerStyle = on ? WTKTableHeaderStyleTopLine : WTKTableHeaderStyleNone; }
void WTKTableHeaderCell::setGray(bool on) { d->headerStyle = on ? WTKTableHeaderStyleGray : WTKTableHeaderStyleNone; }
void WTKTableHeaderCell::setLightGray(bool on) { d->headerStyle = on ? WTKTableHeaderStyleLightGray : WTKTableHeaderStyleNone; }
void WTKTableHeaderCell::setDarkGray(bool on) { d->headerStyle = on ? WTKTableHeaderStyleDarkGray : WTKTableHeaderStyleNone; }
void WTKTableHeaderCell::setHUDMode(bool on) { d->headerStyle = on ? WTKTableHeaderStyleHUD : WTKTableHeaderStyleNone; }

void WTKTableHeaderCell::setSelected(bool selected)
{
    if (selected) {
        d->priority = 0;
    } else {
        d->otherSortDirection = SortNone;
        d->priority = -1;
    }
}

void WTKTableHeaderCell::setAsAscending() { d->otherSortDirection = SortAscending; }
void WTKTableHeaderCell::setAsDescending() { d->otherSortDirection = SortDescending; }
qint64 WTKTableHeaderCell::wtkOtherSortDirection() const { return d->otherSortDirection; }
qint64 WTKTableHeaderCell::wtkPriority() const { return d->priority; }
qint64 WTKTableHeaderCell::wtkInternalDirection() const { return d->internalDirection; }

void WTKTableHeaderCell::drawSortIndicatorWithFrame(bool ascending, qint64 priority)
{
    d->internalDirection = ascending ? SortAscending : SortDescending;
    d->priority = priority;
}

bool WTKTableHeaderCell::isSortedForDrawing() const
{
    return (d->internalDirection > 1 || d->otherSortDirection >= SortAscending) && d->priority == 0;
}

WTKTableHeaderCell::Colors WTKTableHeaderCell::gradientColors(qint64 style, bool on, bool sorted)
{
    Colors c;
    auto flatLeft = [&c](const QColor &color) { c.leftStart = c.leftEnd = color; };
    auto flatRight = [&c](const QColor &color) { c.rightStart = c.rightEnd = color; };
    if (style == WTKTableHeaderStyleDarkGray) {
        if (on && !sorted) {
            c.fillStart = gray255(90); c.fillEnd = gray255(37);
            flatLeft(gray255(63)); flatRight(gray255(90)); c.bottom = gray255(63);
        } else if (!on && !sorted) {
            c.fillStart = gray255(110); c.fillEnd = gray255(47);
            flatLeft(gray255(98)); flatRight(gray255(126)); c.bottom = gray255(73);
        } else if (on) {
            c.fillStart = QColor(139, 155, 176); c.fillEnd = QColor(84, 104, 135);
            c.leftStart = QColor(178, 190, 217); c.leftEnd = QColor(101, 120, 150);
            c.rightStart = rgbF(0.608, 0.651, 0.694); c.rightEnd = rgbF(0.392, 0.463, 0.557);
            c.bottom = QColor(51, 70, 100);
        } else {
            c.fillStart = QColor(149, 165, 186); c.fillEnd = QColor(94, 114, 145);
            c.leftStart = QColor(168, 180, 207); c.leftEnd = QColor(91, 110, 140);
            c.rightStart = rgbF(0.608, 0.651, 0.694); c.rightEnd = rgbF(0.392, 0.463, 0.557);
            c.bottom = QColor(61, 80, 110);
        }
        return c;
    }
    if (style == WTKTableHeaderStyleNoSeparator) {
        // No separators: the left edge is a strip of the fill (invisible) and
        // the bottom line is the usual grey in every state.
        c.fillStart = on ? gray255(217) : gray255(237);
        c.fillEnd = on ? gray255(115) : gray255(135);
        c.leftStart = c.fillStart; c.leftEnd = c.fillEnd;
        c.bottom = gray(0.333);
        return c;
    }
    if (on && !sorted) {
        c.fillStart = gray(0.759); c.fillEnd = gray(0.603);
        flatLeft(gray(0.794)); flatRight(gray(0.539)); c.bottom = gray(0.333);
    } else if (!on && !sorted) {
        c.fillStart = gray(0.859); c.fillEnd = gray(0.733);
        flatLeft(gray(0.894)); flatRight(gray255(126)); c.bottom = gray(0.333);
    } else if (on) {
        c.fillStart = rgbF(0.651, 0.718, 0.796); c.fillEnd = rgbF(0.325, 0.42, 0.565);
        c.leftStart = rgbF(0.737, 0.788, 0.847); c.leftEnd = rgbF(0.494, 0.565, 0.675);
        c.rightStart = rgbF(0.522, 0.573, 0.635); c.rightEnd = rgbF(0.259, 0.337, 0.451);
        c.bottom = gray(0.333);
    } else {
        c.fillStart = rgbF(0.761, 0.812, 0.867); c.fillEnd = rgbF(0.49, 0.576, 0.698);
        c.leftStart = rgbF(0.796, 0.839, 0.886); c.leftEnd = rgbF(0.565, 0.639, 0.741);
        c.rightStart = rgbF(0.608, 0.651, 0.694); c.rightEnd = rgbF(0.392, 0.463, 0.557);
        c.bottom = gray(0.333);
    }
    return c;
}

void WTKTableHeaderCell::drawWithFrame(QPainter &painter, const QRectF &frame, const DrawContext &context)
{
    const qreal x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
    if (d->headerStyle == WTKTableHeaderStyleHUD) {
        const qreal r = WTKHUDHeaderRightImage().width();
        painter.drawImage(QRectF(x, y, w - r, h), WTKHUDHeaderBackgroundImage());
        painter.drawImage(QRectF(x + w - r, y, r, h), WTKHUDHeaderRightImage());
        _wtkDrawTextInFrame(painter, frame);
        return;
    }

    d->internalDirection = -1;
    if (context.sortAscending)
        drawSortIndicatorWithFrame(*context.sortAscending, context.sortPriority);
    WTKDrawPlatformHeader(painter, frame, context.view, d->title, d->alignment, d->image,
                          context.sortAscending, context.pressed);

    switch (d->headerStyle) {
    case WTKTableHeaderStyleNone:
        return;
    case WTKTableHeaderStyleLightGray:
        painter.fillRect(frame, gray(0.95));
        return;
    case WTKTableHeaderStyleTopLine:
        painter.fillRect(QRectF(x, y, w, 1), WTKPlatformDarkGrayColor());
        return;
    default:
        break;
    }

    const bool on = d->state == 1;
    const bool sorted = isSortedForDrawing();
    Colors c = gradientColors(d->headerStyle, on, sorted);
    // The light styles' greys turn dark in a dark palette, their relief kept
    // (lighter at the top), and the title light on them.
    d->onDarkPalette = context.view && platform::isDarkPalette(context.view->palette())
        && d->headerStyle != WTKTableHeaderStyleDarkGray;
    if (d->onDarkPalette) {
        const auto darkened = [](QColor &color) {
            if (color.isValid())
                color = QColor::fromHslF(color.hslHueF() < 0 ? 0 : color.hslHueF(), color.hslSaturationF(),
                                         std::clamp(0.15 + (color.lightnessF() - 0.5) * 0.3, 0.05, 0.35));
        };
        for (QColor *color : {&c.fillStart, &c.fillEnd, &c.leftStart, &c.leftEnd, &c.rightStart, &c.rightEnd, &c.bottom})
            darkened(*color);
    }
    auto strip = [&painter](const QRectF &rect, const QColor &start, const QColor &end) {
        if (!start.isValid())
            return;
        if (start == end)
            painter.fillRect(rect, start);
        else
            platform::fillVerticalGradient(painter, rect, start, end);
    };
    platform::fillVerticalGradient(painter, frame, c.fillStart, c.fillEnd);
    strip(QRectF(x, y, 1, h), c.leftStart, c.leftEnd);
    if (context.inTableHeaderView && !context.isLastColumn && d->headerStyle != WTKTableHeaderStyleNoSeparator)
        strip(QRectF(x + w - 1, y, 1, h), c.rightStart, c.rightEnd);
    painter.fillRect(QRectF(x, y + h - 1, w, 1), c.bottom);
    _wtkDrawTextInFrame(painter, frame);

    // Ascending wins when both conditions hold.
    const bool primary = d->priority == 0;
    if (primary && (d->internalDirection == SortAscending || d->otherSortDirection == SortAscending)) {
        const QImage &arrow = WTKAscendingSortIndicatorImage();
        painter.drawImage(QPointF(x + w - 12, y + h - 4 - arrow.height()), arrow);
    } else if (primary && (d->internalDirection == SortDescending || d->otherSortDirection == SortDescending)) {
        const QImage &arrow = WTKDescendingSortIndicatorImage();
        painter.drawImage(QPointF(x + w - 12, y + h - 5 - arrow.height()), arrow);
    }
}

void WTKTableHeaderCell::_wtkDrawTextInFrame(QPainter &painter, const QRectF &frame)
{
    if (d->title.isEmpty())
        return;
    const bool dark = d->headerStyle == WTKTableHeaderStyleDarkGray || d->headerStyle == WTKTableHeaderStyleHUD
        || d->onDarkPalette;
    const QColor shadowColor = dark ? gray(0.1) : gray(0.8);
    const QColor textColor = dark ? gray(0.925) : gray(0.125);
    // Centred titles stay centred; every other alignment draws at the left.
    const int horizontal = (d->alignment & Qt::AlignHCenter) ? Qt::AlignHCenter : Qt::AlignLeft;
    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const qreal t = metrics.height();
    const qreal base = std::floor((frame.height() - t) * 0.5) + frame.y();
    const qreal shadowTop = d->headerStyle == WTKTableHeaderStyleDarkGray ? base - 2 : base + 1;
    const qreal top = d->headerStyle == WTKTableHeaderStyleDarkGray ? shadowTop + 1 : shadowTop - 1;
    const QRectF rect(frame.x() + 3, top, frame.width() - 6, t);
    platform::drawEmbossedText(painter, rect, d->title, font, horizontal | Qt::AlignTop, textColor, shadowColor,
                               shadowTop - top);
}
