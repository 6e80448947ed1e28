#pragma once

#include <QRectF>
#include <QScrollBar>

class QPainter;

// Scroller themes (the scrollStyle of scrollers and scroll views).
enum WTKScrollStyle : int {
    WTKScrollStyleNone = 0,  // the scroll view keeps the platform's scrollers
    WTKScrollStyleStandard = 1,
    WTKScrollStyleLight = 2,
    WTKScrollStyleDark = 3,
    WTKScrollStyleHUD = 4,
};

// How the arrows are laid out ("AppleScrollBarVariant" in the user
// defaults: "Single", "DoubleMin", "DoubleBoth"; anything else is the pair
// at the maximum end).
enum class WTKScrollBarVariant { Pair, Single, DoubleMin, DoubleBoth };

enum class WTKScrollerPart { NoPart, DecrementLine, IncrementLine, KnobSlot, Knob };
enum class WTKScrollerArrow { Increment = 0, Decrement = 1 };

namespace WTKScrollerGeometry {

constexpr double scrollerWidth = 14;  // for every control size
constexpr double arrowLength = 16;
constexpr double minimumKnobLength = 18;

struct Parts {
    QRectF decrementLine;
    QRectF incrementLine;
    QRectF knobSlot;
    QRectF knob;
};

// The variant the user default names.
WTKScrollBarVariant variantFromDefaults(const QString &value);

// The part rectangles of a scroller of that size: arrows at their
// variant's places (none when asked for none or when the scroller is too
// short), the knob in the slot by the visible proportion and the position
// (0..1); no knob when everything is visible.
Parts parts(bool horizontal, const QSizeF &size, WTKScrollBarVariant variant, bool showArrows,
            double proportion, double position);

// The rectangle an arrow picture covers: the platform's arrow rectangle
// stretched over the track end it stands for.
QRectF adjustedArrowRect(bool horizontal, WTKScrollBarVariant variant, WTKScrollerArrow arrow, const QRectF &rect);

// The state letter of arrows: P pressed, N when the window looks active or
// is main, D otherwise.
QChar arrowStateLetter(bool partHighlighted, bool windowLooksActive, bool windowIsMain);
// The knob's: D inactive; P while dragged in a theme with pressed images;
// N otherwise.
QChar knobStateLetter(int scrollStyle, bool knobIsTracked, bool windowLooksActive, bool windowIsMain);

// "Light-", "Dark-", "HUD-" or nothing.
QString themePrefix(int scrollStyle);

} // namespace WTKScrollerGeometry

// A scroller painted from image skins: a track, a knob of two caps and a
// stretched middle, and arrow pictures, in four themes with normal,
// inactive and pressed looks. 14 points thick.
class WTKScroller : public QScrollBar
{
    Q_OBJECT
public:
    explicit WTKScroller(QWidget *parent = nullptr);  // vertical
    // initWithHorizontal:
    explicit WTKScroller(bool horizontal, QWidget *parent = nullptr);
    ~WTKScroller() override;

    void setScrollStyle(int style) { m_scrollStyle = static_cast<quint32>(style); }
    qint64 scrollStyle() const { return m_scrollStyle; }
    bool isHorizontal() const { return m_isHorizontal; }
    bool knobIsTracked() const { return m_knobIsTracked; }
    // false: the scroller shows no arrows at all.
    void setShowsArrows(bool shows);
    bool showsArrows() const { return m_showsArrows; }

    static bool isCompatibleWithOverlayScrollers() { return false; }
    static double scrollerWidthForControlSize(int, int) { return WTKScrollerGeometry::scrollerWidth; }

    WTKScrollerGeometry::Parts parts() const;
    WTKScrollerPart hitPart() const { return m_hitPart; }
    WTKScrollerPart testPart(const QPointF &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // One drawing pass of the whole scroller.
    void drawScroller(QPainter &painter);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void drawArrow(QPainter &painter, WTKScrollerArrow arrow, bool highlight);
    void drawArrowHighlightPart(QPainter &painter, WTKScrollerArrow arrow, WTKScrollerPart highlightedPart);
    void drawKnob(QPainter &painter);
    void paintTrack(QPainter &painter, const QRectF &rect);
    QImage themeImage(const QString &name) const;
    QImage arrowImage(const QString &kind, QChar state) const;
    bool looksActive() const;
    bool isMain() const;

    bool m_drawBackground = false;
    qint64 m_scrollStyle = 0;
    bool m_isHorizontal = false;
    bool m_knobIsTracked = false;
    bool m_showsArrows = true;
    WTKScrollerPart m_hitPart = WTKScrollerPart::NoPart;
    double m_dragOffset = 0;
};
