#include "WTKCheckButtonCell.h"

#include "WTKButtonArtwork.h"
#include "WTKImage.h"

#include "WFKColorAdditions.h"
#include "WFKImageAdditions.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>

int wtkCheckImageIndex(int stateValue)
{
    if (stateValue == WTKOnState)
        return 0;
    if (stateValue == WTKMixedState)
        return 1;
    return 2;
}

QImage wtkTintedImage(const QImage &image, const QColor &color)
{
    QImage tinted = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(tinted.rect(), color);
    return tinted;
}

namespace {

QImage stock(const char *name)
{
    WTKButtonArtwork::registerImages();
    return WFKImageAdditions::imageNamed(QLatin1String(name), WFKImageAdditions::bundleForClass(QStringLiteral("WTKCheckButtonCell")));
}

WTKSharedCheckImages makeArray(QImage on, QImage mixed, QImage off)
{
    return std::make_shared<const WTKCheckImageArray>(WTKCheckImageArray{std::move(on), std::move(mixed), std::move(off)});
}

// One cache per look (normal, pressed, disabled) and per mode 0, 1 and 2,
// keyed by the colour's ARGB value; the stock look without a colour is
// never cached.
struct CheckImageCaches {
    QHash<QString, WTKSharedCheckImages> normal[3], pressed[3], disabled[3];
};

CheckImageCaches &caches()
{
    static CheckImageCaches instance;
    return instance;
}

// The null key stands for no colour.
QString keyOf(const QColor &color)
{
    return color.isValid() ? color.name(QColor::HexArgb) : QString();
}

// The coloured boxes come from the toolkit's one check-box generator.
WTKSharedCheckImages generated(bool small, const QColor &color, bool status, bool pressed)
{
    if (small)
        return makeArray(WTKImage::scheckedImageWithColor(color, status, pressed),
                         WTKImage::smixedImageWithColor(color, status, pressed),
                         WTKImage::semptyImageWithColor(color, status, pressed));
    return makeArray(WTKImage::checkedImageWithColor(color, status, pressed),
                     WTKImage::mixedImageWithColor(color, status, pressed),
                     WTKImage::emptyImageWithColor(color, status, pressed));
}

// A tinted stock box is always 9 by 10: the stock picture is drawn into that
// box first (whatever its own size), then tinted.
QImage tintedBox(const char *name, const QColor &color)
{
    QImage box(9, 10, QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);
    {
        QPainter painter(&box);
        wtkDrawImage(painter, stock(name), QRectF(0, 0, 9, 10));
    }
    return wtkTintedImage(box, color);
}

WTKSharedCheckImages tinted(const char *on, const char *mixed, const char *off, const QColor &color)
{
    return makeArray(tintedBox(on, color), tintedBox(mixed, color), tintedBox(off, color));
}

} // namespace

WTKCheckButtonCell::WTKCheckButtonCell()
{
    setImagePosition(WTKImagePosition::ImageOnly);
    setFont(systemFont(11));
    setColor(QColor());
}

WTKCheckButtonCell::~WTKCheckButtonCell() = default;

QImage WTKCheckButtonCell::imageForState(int stateValue, bool pressedDrawing) const
{
    const WTKSharedCheckImages &array =
        pressedDrawing ? m_pressedImageArray : (isEnabled() ? m_imageArray : m_disabledImageArray);
    return array ? (*array)[wtkCheckImageIndex(stateValue)] : QImage();
}

QSize WTKCheckButtonCell::imageSize() const
{
    return m_imageArray ? (*m_imageArray)[0].size() : QSize();
}

void WTKCheckButtonCell::setColor(const QColor &color)
{
    // A cell asked again for the colour it shows keeps its images (a cell
    // drawing row after row is given the same colour again and again).
    if (m_imagesOfColor && m_color == color)
        return;
    m_color = color;
    if (m_coloredMode > SmallColoredBoxMode)
        return; // the HUD and tools sets keep their own images
    CheckImageCaches &cache = caches();
    const int mode = m_coloredMode;
    const bool hasColor = color.isValid();
    // The generated boxes are cached without a colour too.
    if (hasColor || mode != StockMode) {
        const QString key = keyOf(color);
        if (const auto found = cache.normal[mode].constFind(key); found != cache.normal[mode].cend()) {
            m_imageArray = *found;
            m_disabledImageArray = cache.disabled[mode].value(key, m_disabledImageArray);
            m_pressedImageArray = cache.pressed[mode].value(key, m_pressedImageArray);
            m_imagesOfColor = true;
            return;
        }
    }
    if (mode == StockMode && !hasColor) {
        m_imageArray = m_pressedImageArray = makeArray(stock("checkBoxOn"), stock("checkBoxMixed"), stock("checkBoxOff"));
        m_disabledImageArray =
            makeArray(stock("checkBoxDisabledOn"), stock("checkBoxDisabledMixed"), stock("checkBoxDisabledOff"));
        m_imagesOfColor = true;
        return;
    }
    if (mode == StockMode) {
        m_imageArray = tinted("checkBoxOn", "checkBoxMixed", "checkBoxOff", color);
        m_pressedImageArray =
            tinted("checkBoxOn", "checkBoxMixed", "checkBoxOff", WFKColorAdditions::shadowWithLevel(color, 0.3));
        m_disabledImageArray = tinted("checkBoxDisabledOn", "checkBoxDisabledMixed", "checkBoxDisabledOff", color);
    } else {
        // The generated boxes draw an absent colour as light grey; they are
        // cached under the invalid colour's key like any other.
        const bool small = mode == SmallColoredBoxMode;
        m_imageArray = generated(small, color, true, false);
        m_pressedImageArray = generated(small, color, true, true);
        m_disabledImageArray = generated(small, color, false, false);
    }
    const QString key = keyOf(color);
    cache.normal[mode].insert(key, m_imageArray);
    cache.pressed[mode].insert(key, m_pressedImageArray);
    cache.disabled[mode].insert(key, m_disabledImageArray);
    m_imagesOfColor = true;
}

void WTKCheckButtonCell::setColoredButtonMode(int mode)
{
    if (mode == m_coloredMode)
        return;
    m_coloredMode = mode;
    m_imagesOfColor = false;
    m_imageArray.reset();
    m_pressedImageArray.reset();
    m_disabledImageArray.reset();
    if (mode == HUDMode || mode == ToolsMode)
        loadImageSet(mode);
}

void WTKCheckButtonCell::loadImageSet(int mode)
{
    // The mixed state shows the off image in both sets.
    if (mode == HUDMode) {
        m_imageArray = m_disabledImageArray =
            makeArray(stock("HUD-Checkbox_On-N"), stock("HUD-Checkbox_Off-N"), stock("HUD-Checkbox_Off-N"));
        m_pressedImageArray =
            makeArray(stock("HUD-Checkbox_On-P"), stock("HUD-Checkbox_Off-P"), stock("HUD-Checkbox_Off-P"));
    } else {
        m_imageArray =
            makeArray(stock("tools-checkboxOn-N"), stock("tools-checkboxOff-N"), stock("tools-checkboxOff-N"));
        m_pressedImageArray =
            makeArray(stock("tools-checkboxOn-P"), stock("tools-checkboxOff-P"), stock("tools-checkboxOff-P"));
        m_disabledImageArray =
            makeArray(stock("tools-checkboxOn-D"), stock("tools-checkboxOff-N"), stock("tools-checkboxOff-N"));
    }
}

void WTKCheckButtonCell::draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &) const
{
    const QImage box = imageForState(state(), isHighlighted());
    const qreal top = frame.y() + std::floor((frame.height() - box.height()) * 0.5);
    if (imagePosition() == WTKImagePosition::ImageOnly || title().isEmpty()) {
        wtkDrawImageAt(painter, box, QPointF(frame.x() + std::floor((frame.width() - box.width()) * 0.5), top));
        return;
    }
    // The box at the left, the title after it.
    wtkDrawImageAt(painter, box, QPointF(frame.x() + 2, top));
    painter.save();
    painter.setFont(font());
    painter.setPen(isEnabled() ? m_textColor : QColor(Qt::gray));
    const QRectF text = frame.adjusted(box.width() + 6, 0, 0, 0);
    const QFontMetricsF metrics(font());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     metrics.elidedText(title(), Qt::ElideRight, text.width()));
    painter.restore();
}
