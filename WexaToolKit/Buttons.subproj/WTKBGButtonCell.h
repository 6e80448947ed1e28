#pragma once

#include "WTKButtonCellBase.h"

#include <QColor>
#include <QPointer>

class QTextDocument;

// Which title an image-left skinned button shows, and whether with its icon.
enum class WTKBGButtonTitleMode { FullWithIcon, ShortWithIcon, FullTitle, ShortTitle };

// With an icon iconWidth wide: icon and full title when w > iconWidth + 81,
// icon and short title when w > iconWidth + 33; else (with or without an
// icon) the full title when w > 57 and the short title otherwise.
WTKBGButtonTitleMode wtkBGButtonTitleMode(qreal width, bool hasIcon, qreal iconWidth);

// The skin a skinned button draws, chosen by its flags.
enum class WTKBGButtonSkinState { PressedClicked, Pressed, Clicked, Normal };
WTKBGButtonSkinState wtkBGButtonSkinState(bool pressed, bool clicked, bool highlighted);

// Where the three pieces go in a frame: the left cap at the left edge, the
// right cap at the right edge, the middle between them. A missing cap has
// width 0 and takes no room.
struct WTKBGButtonPieceRects {
    QRectF left, middle, right;
};
WTKBGButtonPieceRects wtkBGButtonPieceRects(const QRectF &frame, qreal leftWidth, qreal rightWidth);

// The pulse: opacity (cos(time × 3.14159))², time growing by 0.1 a step.
qreal wtkBGButtonPulseAlpha(qreal time);

// The title's vertical offset of a skinned button of the given height:
// (h − 9) × 0.5 + 1 truncated toward zero.
qint64 wtkBGButtonVerticalOffset(qreal height);

// The top of a title line of height lineHeight in a frame from top to
// top + height. A button's offset counts down from half the frame's spare
// height above its top; a centred title (the tab bars') sits in the middle
// of the frame, raised by the offset, and never leaves the frame.
qreal wtkBGButtonTitleTop(qreal top, qreal height, qreal lineHeight, qint64 offset, bool centred);

// How far below the title its shadow copy is drawn (negative: above). Beside
// an icon or alone: one point below for the calendar style's raised title and,
// for the full title, for the enhanced style; otherwise 0.55 above. Under an
// icon (image above): 0.3 above.
qreal wtkBGButtonShadowOffset(WTKImagePosition position, bool fullTitle, bool calendarRaised, bool enhanced);

// The image-skinned push-button cell: a button drawn from a left cap, a
// stretched middle and a right cap chosen by state, with optional gradient
// chrome, an icon and a title that falls back to a short title when narrow.
class WTKBGButtonCell : public WTKButtonCellBase
{
public:
    WTKBGButtonCell();
    ~WTKBGButtonCell() override;
    WTKBGButtonCell(const WTKBGButtonCell &) = default;
    WTKBGButtonCell &operator=(const WTKBGButtonCell &) = default;

    void draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const override;
    void drawEmbossedShadow(QPainter &painter, const QRectF &frame) const;

    // The icon; a null image is ignored (the icon cannot be cleared).
    void setLocalImage(const QImage &image);
    QImage localImage() const { return m_localImage; }

    // Kept for callers of old: the cell draws its title in its own styles,
    // so only the text is taken, and the call is logged as deprecated.
    void setAttributedTitle(const QTextDocument &title);

    void setShortTitle(const QString &title) { m_shortTitle = title; }
    QString shortTitle() const { return m_shortTitle; }

    void setMiddleImage(const QImage &image) { m_middleImage = image; }
    QImage middleImage() const { return m_middleImage; }
    void setMiddleAlternateImage(const QImage &image) { m_middleAlternateImage = image; }
    QImage middleAlternateImage() const { return m_middleAlternateImage; }
    void setAlternatePressedImage(const QImage &image) { m_pressedAlternateImage = image; }
    QImage pressedAlternateImage() const { return m_pressedAlternateImage; }
    void setAlternateGrayPressedImage(const QImage &image) { m_pressedAlternateGrayImage = image; }
    QImage pressedAlternateGrayImage() const { return m_pressedAlternateGrayImage; }

    void setLeftPartImage(const QImage &image) { m_leftImage = image; }
    void setLeftPartAlternateImage(const QImage &image) { m_leftAlternateImage = image; }
    void setLeftPartAlternatePressedImage(const QImage &image) { m_leftPressedAlternateImage = image; }
    void setLeftPartAlternateGrayPressedImage(const QImage &image) { m_leftPressedAlternateGrayImage = image; }
    void setRightPartImage(const QImage &image) { m_rightImage = image; }
    void setRightPartAlternateImage(const QImage &image) { m_rightAlternateImage = image; }
    void setRightPartAlternatePressedImage(const QImage &image) { m_rightPressedAlternateImage = image; }
    void setRightPartAlternateGrayPressedImage(const QImage &image) { m_rightPressedAlternateGrayImage = image; }
    QImage leftPartImage() const { return m_leftImage; }
    QImage leftPartAlternateImage() const { return m_leftAlternateImage; }
    QImage leftPartAlternatePressedImage() const { return m_leftPressedAlternateImage; }
    QImage leftPartAlternateGrayPressedImage() const { return m_leftPressedAlternateGrayImage; }
    QImage rightPartImage() const { return m_rightImage; }
    QImage rightPartAlternateImage() const { return m_rightAlternateImage; }
    QImage rightPartAlternatePressedImage() const { return m_rightPressedAlternateImage; }
    QImage rightPartAlternateGrayPressedImage() const { return m_rightPressedAlternateGrayImage; }

    void setTextColor(const QColor &color) { m_textColor = color; }
    QColor textColor() const { return m_textColor; }

    // The view whose window decides the emboss background colour.
    void setRelatedView(QWidget *view) { m_relatedView = view; }

    void setNewMetal(bool on) { m_newMetal = on; }
    bool newMetal() const { return m_newMetal; }
    void setEnhancedZuvirov(bool on) { m_enhancedZuvirov = on; }
    void setLeopardCalendarInterface(bool on) { m_leopardCalendarInterface = on; }
    void setLeopardInterface(bool on) { m_leopardInterface = on; }
    void setHasLeftLine(bool on) { m_hasLeftLine = on; }
    void setHasRightLine(bool on) { m_hasRightLine = on; }
    bool hasLeftLine() const { return m_hasLeftLine; }
    bool hasRightLine() const { return m_hasRightLine; }
    void setVerticalOffset(qint64 offset) { m_verticalOffset = offset; }
    qint64 verticalOffset() const { return m_verticalOffset; }
    // Whether the title is centred in the frame (see wtkBGButtonTitleTop).
    void setCentresTitle(bool centres) { m_centresTitle = centres; }
    bool centresTitle() const { return m_centresTitle; }

    // Setting clicked either way clears pressed: an owner that wants both
    // sets clicked first and pressed after.
    void setClicked(bool clicked);
    bool clicked() const { return m_clicked; }
    void setPressed(bool pressed) { m_pressed = pressed; }
    bool pressed() const { return m_pressed; }

    // The title's font in the cell's present state.
    QFont titleFont() const;
    // The width that shows the whole title (and the icon left of it) with
    // the cell's margins.
    qreal widthForTitle() const;

    // Disabling also clears clicked.
    void setEnabled(bool enabled) override;
    void setControlSize(WTKControlSize size, const QWidget *controlView = nullptr) override;

    // The pulse: opacity of the clicked skins.
    qreal alphaLayer() const { return m_alphaLayer; }
    qreal time() const { return m_time; }
    // alphaLayer back to 1 and clicked cleared; the phase is kept, so a
    // later pulse goes on from where this one stopped.
    void resetAlphaSelectedMode();
    // One pulse step.
    void decreaseAlphaSelectedMode();

private:
    bool isLeopard() const { return m_leopardCalendarInterface || m_leopardInterface; }
    void drawChrome(QPainter &painter, const QRectF &frame, bool pressedLook) const;
    void drawTitle(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const;

    QImage m_localImage;
    QImage m_middleImage;
    QImage m_middleAlternateImage;
    QImage m_pressedAlternateImage;
    QImage m_pressedAlternateGrayImage;
    QImage m_rightImage;
    QImage m_rightAlternateImage;
    QImage m_rightPressedAlternateImage;
    QImage m_rightPressedAlternateGrayImage;
    QImage m_leftImage;
    QImage m_leftAlternateImage;
    QImage m_leftPressedAlternateImage;
    QImage m_leftPressedAlternateGrayImage;
    QColor m_textColor = Qt::black;
    QString m_shortTitle;
    qreal m_alphaLayer = 1.0;
    qreal m_time = 0.0;
    bool m_clicked = false;
    bool m_pressed = false;
    qint64 m_verticalOffset = 0;
    bool m_centresTitle = false;
    bool m_newMetal = false;
    bool m_enhancedZuvirov = false;
    bool m_leopardCalendarInterface = false;
    bool m_leopardInterface = false;
    QPointer<QWidget> m_relatedView;
    bool m_hasLeftLine = false;
    bool m_hasRightLine = false;
};
