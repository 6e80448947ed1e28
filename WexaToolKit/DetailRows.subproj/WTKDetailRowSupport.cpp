#include "WTKDetailRowSupport.h"

#include "platform/ui/PaletteColors.h"

#include "WFKImageAdditions.h"
#include "WFKImageCache.h"
#include "WTKFontAdditions.h"
#include "WTKListArtwork.h"
#include "WTKRowLabel.h"
#include "WTKSharedArtwork_p.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"

#include <QLabel>
#include <QMetaMethod>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>
#include <mutex>
#include <utility>
#include "platform/ui/Painting.h"

namespace WTKDetailRows {

QColor alternateSelectedControlColor()
{
    return QColor(56, 117, 215);
}

QColor selectedTextBackgroundColor()
{
    return QColor(181, 213, 255);
}

namespace {

QFont fallbackFont(int size, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(size);
    font.setBold(bold);
    return font;
}

} // namespace

QFont detailsFont()
{
    return WTKFontAdditions::detailsFont().value_or(fallbackFont(11, false));
}

QFont boldDetailsFont()
{
    return WTKFontAdditions::boldDetailsFont().value_or(fallbackFont(11, true));
}

QFont detailsFontWithSize(int size)
{
    return WTKFontAdditions::detailsFontWithSize(size).value_or(fallbackFont(size, false));
}

QFont boldDetailsFontWithSize(int size)
{
    return WTKFontAdditions::boldDetailsFontWithSize(size).value_or(fallbackFont(size, true));
}

QFont noteFont()
{
    // Arial where it is installed, else its metric-compatible face.
    return WTKFontAdditions::fontWithName(QStringLiteral("Arial"), 11).value_or(fallbackFont(11, false));
}

QRect flipped(const QRectF &r, qreal parentHeight)
{
    return QRectF(r.x(), parentHeight - r.y() - r.height(), r.width(), r.height()).toAlignedRect();
}

QRectF unflipped(const QRect &frame, qreal parentHeight)
{
    return QRectF(frame.x(), parentHeight - frame.y() - frame.height(), frame.width(), frame.height());
}

void placeBottomLeft(QWidget *widget, const QRectF &r)
{
    if (!widget)
        return;
    const qreal h = widget->parentWidget() ? widget->parentWidget()->height() : r.bottom();
    widget->setGeometry(QRect(qRound(r.x()), qRound(h - r.y() - r.height()), qRound(r.width()),
                              qRound(r.height())));
}

QLabel *makeRowLabel(QWidget *parent, const QColor &color)
{
    auto *label = new WTKRowLabel(QStringLiteral("label"), parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    label->setFont(boldDetailsFont());
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAutoFillBackground(false);
    label->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setLabelColor(label, color.isValid() ? color : platform::namedGray());
    return label;
}

void setLabelColor(QLabel *label, const QColor &color)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, platform::textFor(color, palette));
    label->setPalette(palette);
}

QColor labelColor(const QLabel *label)
{
    return label ? label->palette().color(QPalette::WindowText) : QColor();
}

QString localized(const QString &key)
{
    return platform::localizedString(key, QStringLiteral("WTKStrings"));
}

bool answers(const QObject *object, const char *name)
{
    if (!object)
        return false;
    const QMetaObject *meta = object->metaObject();
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if ((method.methodType() == QMetaMethod::Slot || method.methodType() == QMetaMethod::Method)
            && method.name() == name)
            return true;
    }
    return false;
}

bool detailsDebugEnabled()
{
    return platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("WTKDetailsViewDebugEnabled"));
}

namespace {

using WTKSharedArtwork::blankImage;

// A small triangle pointing down (pull-down arrows) in the colour.
QImage downTriangle(int w, int h, const QColor &color)
{
    QImage image = blankImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    const qreal cx = w / 2.0;
    QPainterPath path;
    path.moveTo(cx - 3, h / 2.0 - 1.5);
    path.lineTo(cx + 3, h / 2.0 - 1.5);
    path.lineTo(cx, h / 2.0 + 2);
    path.closeSubpath();
    p.drawPath(path);
    return image;
}

// A round symbol (add or remove) of the size in the tone.
QImage roundSymbol(int size, bool plus, const QColor &fill, const QColor &mark)
{
    QImage image = blankImage(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    p.setBrush(mark);
    const qreal t = qMax<qreal>(1.5, size / 7.0);
    const qreal len = size * 0.56;
    const qreal c = size / 2.0;
    p.drawRect(QRectF(c - len / 2, c - t / 2, len, t));
    if (plus)
        p.drawRect(QRectF(c - t / 2, c - len / 2, t, len));
    return image;
}

QImage checkBox(bool on)
{
    QImage image = blankImage(12, 12);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, 11, 11), 2, 2);
    if (on) {
        QPen pen(QColor(30, 30, 30), 1.8);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(2.8, 6.2), QPointF(5, 8.6));
        p.drawLine(QPointF(5, 8.6), QPointF(9.4, 3));
    }
    return image;
}

QImage separator(int w, int h, QChar glyph)
{
    QImage image = blankImage(w, h);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    if (glyph == QLatin1Char('/')) {
        p.drawLine(QPointF(w - 1, 1.5), QPointF(1, h - 1.5));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(90, 90, 90));
        p.drawEllipse(QPointF(w / 2.0, h * 0.35), 0.9, 0.9);
        p.drawEllipse(QPointF(w / 2.0, h * 0.75), 0.9, 0.9);
    }
    return image;
}

QImage readOnlyLock()
{
    QImage image = blankImage(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(120, 120, 120), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4.5, 2, 7, 8), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
    p.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 120, 120));
    p.drawRoundedRect(QRectF(3, 7.5, 10, 7), 1.5, 1.5);
    return image;
}

QImage upDownArrows()
{
    QImage image = blankImage(7, 10);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 60));
    QPainterPath up;
    up.moveTo(0.5, 4);
    up.lineTo(6.5, 4);
    up.lineTo(3.5, 0.5);
    up.closeSubpath();
    QPainterPath down;
    down.moveTo(0.5, 6);
    down.lineTo(6.5, 6);
    down.lineTo(3.5, 9.5);
    down.closeSubpath();
    p.drawPath(up);
    p.drawPath(down);
    return image;
}

QImage embossSlice(int w, bool left, bool right)
{
    QImage image = blankImage(w, 18);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 18);
    g.setColorAt(0, QColor(236, 236, 236));
    g.setColorAt(1, QColor(206, 206, 206));
    QPainterPath path;
    QRectF r(left ? 0.5 : -10, 0.5, w + (left ? 9.5 : 20) - (right ? 10 : 0), 17);
    path.addRoundedRect(r, 8, 8);
    p.setPen(QPen(QColor(160, 160, 160), 1));
    p.setBrush(g);
    p.drawPath(path);
    return image;
}

// Each picture is drawn when it is first looked up: a details pane shows
// a few of these, and drawing all of them was much of building its first rows.
void registerImages()
{
    WTKListArtwork::registerImages(); // arrow.tiff, arrowdown.tiff
    WTKSharedArtwork::registerImages(); // the pop-up arrow and the triangles
    const auto put = [](const QString &name, std::function<QImage()> draw) {
        WFKImageAdditions::setNamedImageMaker(name, std::move(draw));
    };
    const QColor grey(130, 130, 130);
    put(QStringLiteral("pulldown"), [grey] { return downTriangle(9, 10, grey); });
    put(QStringLiteral("pulldownOver"), [] { return downTriangle(9, 10, Qt::white); });
    put(QStringLiteral("popUpArrows.tiff"), [] { return upDownArrows(); });
    put(QStringLiteral("arrowover.tiff"), [] {
        const QImage selected = WTKListArtwork::image(QStringLiteral("arrowselected.tiff"));
        return selected.isNull() ? WTKListArtwork::image(QStringLiteral("arrow.tiff")) : selected;
    });
    put(QStringLiteral("QuickAddPic.tiff"), [] { return roundSymbol(13, true, QColor(150, 150, 150), Qt::white); });
    put(QStringLiteral("QuickAddPicD.tiff"), [] { return roundSymbol(13, true, QColor(90, 90, 90), Qt::white); });
    put(QStringLiteral("QuickAddPicH.tiff"), [] { return roundSymbol(13, true, QColor(56, 117, 215), Qt::white); });
    put(QStringLiteral("QuickRemovePic.tiff"), [] { return roundSymbol(13, false, QColor(150, 150, 150), Qt::white); });
    put(QStringLiteral("QuickRemovePicD.tiff"), [] { return roundSymbol(13, false, QColor(90, 90, 90), Qt::white); });
    put(QStringLiteral("QuickRemovePicH.tiff"), [] { return roundSymbol(13, false, QColor(56, 117, 215), Qt::white); });
    // Not "checkBoxOn"/"checkBoxOff": those names are the check buttons'
    // smaller boxes, which would then depend on which set was drawn last.
    put(QStringLiteral("detailCheckBoxOff"), [] { return checkBox(false); });
    put(QStringLiteral("detailCheckBoxOn"), [] { return checkBox(true); });
    put(QStringLiteral("smallDateSeparator"), [] { return separator(5, 13, QLatin1Char('/')); });
    put(QStringLiteral("bigDateSeparator"), [] { return separator(11, 17, QLatin1Char('/')); });
    put(QStringLiteral("smallTimeSeparator"), [] { return separator(3, 13, QLatin1Char(':')); });
    put(QStringLiteral("ReadOnly.tiff"), [] { return readOnlyLock(); });
    put(QStringLiteral("EmbossedLeft.tiff"), [] { return embossSlice(10, true, false); });
    put(QStringLiteral("EmbossedCenter.tiff"), [] { return embossSlice(4, false, false); });
    put(QStringLiteral("EmbossedRight.tiff"), [] { return embossSlice(10, false, true); });
    const QColor plate(255, 255, 255);
    for (const auto &[prefix, size] : {std::pair{QStringLiteral(""), 16}, std::pair{QStringLiteral("S"), 11}}) {
        const int side = size;
        put(prefix + QStringLiteral("AddPic.tiff"), [side] { return roundSymbol(side, true, QColor(200, 200, 200), Qt::black); });
        put(prefix + QStringLiteral("AddPicD.tiff"), [side] { return roundSymbol(side, true, QColor(120, 120, 120), Qt::white); });
        put(prefix + QStringLiteral("AddPicH.tiff"), [side, plate] { return roundSymbol(side, true, plate, Qt::black); });
        put(prefix + QStringLiteral("RemovePic.tiff"), [side] { return roundSymbol(side, false, QColor(200, 200, 200), Qt::black); });
        put(prefix + QStringLiteral("RemovePicD.tiff"), [side] { return roundSymbol(side, false, QColor(120, 120, 120), Qt::white); });
        put(prefix + QStringLiteral("RemovePicH.tiff"), [side, plate] { return roundSymbol(side, false, plate, Qt::black); });
    }
}

} // namespace

QImage image(const QString &name)
{
    static std::once_flag once;
    std::call_once(once, registerImages);
    // Every row asks for its pictures as it is built.
    static WFKImageCache pictures(QStringLiteral(":/WexaToolKit"));
    return pictures.image(name);
}

} // namespace WTKDetailRows
