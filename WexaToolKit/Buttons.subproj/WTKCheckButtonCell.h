#pragma once

#include "WTKButtonCellBase.h"

#include <QColor>

#include <array>
#include <memory>

// Three images in the order on (0), mixed (1), off (2).
using WTKCheckImageArray = std::array<QImage, 3>;
// Arrays are shared: every cell of one mode and colour holds the same one.
using WTKSharedCheckImages = std::shared_ptr<const WTKCheckImageArray>;

// The index in an image array of a state value: on 0, mixed 1, anything else 2.
int wtkCheckImageIndex(int stateValue);

// Fills the image with the colour through source-atop compositing: each
// pixel takes the colour at its own opacity, transparent pixels stay clear.
QImage wtkTintedImage(const QImage &image, const QColor &color);

// A check box drawn entirely from images: a normal, a pressed and a disabled
// array, built from the stock boxes (optionally tinted), from generated
// coloured boxes, or taken from the HUD and tools sets.
//
// Generated and tinted arrays are cached per mode and colour for the life
// of the process, because lists set the colour of their shared cell for
// every row they draw.
class WTKCheckButtonCell : public WTKButtonCellBase
{
public:
    enum ColoredMode : int { StockMode = 0, ColoredBoxMode = 1, SmallColoredBoxMode = 2, HUDMode = 3, ToolsMode = 4 };

    WTKCheckButtonCell();
    ~WTKCheckButtonCell() override;
    WTKCheckButtonCell(const WTKCheckButtonCell &) = default;
    WTKCheckButtonCell &operator=(const WTKCheckButtonCell &) = default;

    void draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const override;

    // The image for a state value: from the pressed array while pressed,
    // else the normal array when enabled and the disabled one when not.
    QImage imageForState(int stateValue, bool pressedDrawing) const;
    // The size of the normal "on" image.
    QSize imageSize() const;

    void setImageArray(const WTKSharedCheckImages &images)
    {
        m_imageArray = images;
        m_imagesOfColor = false;
    }
    void setPressedImageArray(const WTKSharedCheckImages &images)
    {
        m_pressedImageArray = images;
        m_imagesOfColor = false;
    }
    void setDisabledImageArray(const WTKSharedCheckImages &images)
    {
        m_disabledImageArray = images;
        m_imagesOfColor = false;
    }
    WTKSharedCheckImages imageArray() const { return m_imageArray; }
    WTKSharedCheckImages pressedImageArray() const { return m_pressedImageArray; }
    WTKSharedCheckImages disabledImageArray() const { return m_disabledImageArray; }

    // Sets the colour (invalid: the plain stock look) and rebuilds the arrays;
    // the colour the arrays were last made for keeps them.
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    // Changing the mode empties the arrays; the HUD and tools modes load
    // their image sets at once, the others wait for the next setColor().
    void setColoredButtonMode(int mode);
    int coloredButtonMode() const { return m_coloredMode; }

    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color) { m_textColor = color; }

private:
    void loadImageSet(int mode);

    WTKSharedCheckImages m_imageArray;
    WTKSharedCheckImages m_pressedImageArray;
    WTKSharedCheckImages m_disabledImageArray;
    int m_coloredMode = StockMode;
    QColor m_color;
    // The arrays are the ones setColor() made for m_color in this mode.
    bool m_imagesOfColor = false;
    QColor m_textColor = Qt::black;
};
