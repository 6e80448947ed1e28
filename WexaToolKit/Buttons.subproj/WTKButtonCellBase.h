#pragma once

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;
class QWidget;

// How the toolkit's controls are put together
// -------------------------------------------
// * A cell is a plain painter class (no QWidget, no QObject): it holds the
//   state of one control and draws it with draw(QPainter &, QRectF, context).
//   Item views reuse the same cell from a QStyledItemDelegate.
// * A control is a QWidget subclass that owns its cell (std::unique_ptr or a
//   member), forwards its setters to it, paints by calling the cell and turns
//   mouse events into cell state. Target/action becomes a Qt signal.
// * Geometry and decisions (which title fits, where each skin piece goes,
//   the pulse's opacity, hit tests) are free functions in the cell's header,
//   so tests call them directly instead of reading pixels.
// * Artwork is generated with QPainter (WTKButtonArtwork) and registered
//   under the resource names the classes look up, so a real picture file of
//   the same name in the toolkit's resources replaces it.

// What a cell needs to know about the view it draws in.
struct WTKCellDrawContext {
    const QWidget *controlView = nullptr;
    bool controlEnabled = true;     // the control view's own enabled flag
    bool windowLooksActive = true;  // the window's active appearance

    // The context of a widget: its enabled flag and its window's look.
    static WTKCellDrawContext forWidget(const QWidget *widget);
};

// The looks-active test of skinned controls: the widget's window is the
// active window. A widget without a window looks inactive.
bool wtkWindowLooksActive(const QWidget *widget);

// Composites the whole image into the rectangle (scaled to it) at the given
// opacity, source-over. A null image draws nothing.
void wtkDrawImage(QPainter &painter, const QImage &image, const QRectF &target, qreal fraction = 1.0);
// Composites the whole image at its own size with its top-left at the point.
void wtkDrawImageAt(QPainter &painter, const QImage &image, const QPointF &origin, qreal fraction = 1.0);

// Where a button cell puts its image relative to its title.
enum class WTKImagePosition { NoImage, ImageOnly, ImageLeft, ImageRight, ImageBelow, ImageAbove, ImageOverlaps };

// Button states: on, mixed and off, as the toolkit's check boxes count them.
enum WTKCellStateValue : int { WTKOffState = 0, WTKOnState = 1, WTKMixedState = -1 };

enum class WTKControlSize { Regular = 0, Small = 1, Mini = 2 };

// The state every button cell shares: title, images, font, flags.
class WTKButtonCellBase
{
public:
    WTKButtonCellBase();
    virtual ~WTKButtonCellBase();
    WTKButtonCellBase(const WTKButtonCellBase &) = default;
    WTKButtonCellBase &operator=(const WTKButtonCellBase &) = default;

    virtual void draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const = 0;

    QString title() const { return m_title; }
    virtual void setTitle(const QString &title) { m_title = title; }

    QImage image() const { return m_image; }
    void setImage(const QImage &image) { m_image = image; }
    QImage alternateImage() const { return m_alternateImage; }
    void setAlternateImage(const QImage &image) { m_alternateImage = image; }

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }

    int state() const { return m_state; }
    // Mixed is kept only when the cell allows it; it reads as on otherwise.
    void setState(int state);
    bool allowsMixedState() const { return m_allowsMixedState; }
    void setAllowsMixedState(bool allows) { m_allowsMixedState = allows; }
    // The state a click moves to: off -> on -> (mixed ->) off.
    int nextState() const;

    WTKImagePosition imagePosition() const { return m_imagePosition; }
    void setImagePosition(WTKImagePosition position) { m_imagePosition = position; }

    WTKControlSize controlSize() const { return m_controlSize; }
    virtual void setControlSize(WTKControlSize size, const QWidget *controlView = nullptr);

    // The system font at the given point size (bold when asked).
    static QFont systemFont(qreal points, bool bold = false);

private:
    QString m_title;
    QImage m_image;
    QImage m_alternateImage;
    QFont m_font;
    bool m_enabled = true;
    bool m_highlighted = false;
    bool m_allowsMixedState = false;
    int m_state = WTKOffState;
    WTKImagePosition m_imagePosition = WTKImagePosition::ImageLeft;
    WTKControlSize m_controlSize = WTKControlSize::Regular;
};
