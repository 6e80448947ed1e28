#pragma once

#include "WTKButtonCellBase.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

class QPainter;

// The geometry of a text field with an image button inside each end.
// lw and rw are the left and right button widths.
struct WTKActionFieldLayout
{
    qreal leftWidth = 0;
    qreal rightWidth = 0;
    bool leftEnabled = false;
    bool rightEnabled = false;
    bool roundedBezel = false;
    bool centred = false;
};

// The rectangle of the text: moved right past the left button (and an inset
// of 4, or -3 for a rounded bezel, when it is enabled) and narrowed by both
// buttons; centred text without an enabled right button is narrowed the
// same on both sides so it stays centred.
QRectF wtkActionFieldTextRect(const QRectF &bounds, const WTKActionFieldLayout &layout);
// Where each button is hit and drawn.
QRectF wtkActionFieldLeftButtonRect(const QRectF &frame, qreal leftWidth);
QRectF wtkActionFieldRightButtonRect(const QRectF &frame, qreal rightWidth);
// The tooltip rectangles in the control's coordinates.
QRectF wtkActionFieldLeftToolTipRect(qreal leftWidth, qreal leftHeight);
QRectF wtkActionFieldRightToolTipRect(qreal viewWidth, qreal rightWidth, qreal rightHeight);
// Where the grey placeholder is drawn (its top-left).
QPointF wtkActionFieldPlaceholderOrigin(const QRectF &frame, qreal leftWidth, bool leftDrawn,
                                        qreal placeholderHeight);
// The text cursor's rectangle: the frame less both buttons' widths.
QRectF wtkActionFieldCursorRect(const QRectF &frame, qreal leftWidth, qreal rightWidth);
// The placeholder shows only while the field is empty and unfocused.
bool wtkActionFieldShowsPlaceholder(bool hasFocus, bool hasPlaceholder, bool textEmpty);

// The two buttons and the placeholder of an action text field. Each button
// exists only after a setter of its side was called (it then shows the
// "info" picture); both start disabled. The action of a button is a method
// of its target called with the cell as its QObject * argument when it
// takes one.
class WTKActionTextFieldCell : public QObject
{
    Q_OBJECT

public:
    enum Side { Left, Right };

    explicit WTKActionTextFieldCell(QObject *parent = nullptr);
    ~WTKActionTextFieldCell() override;

    void setLeftActionButtonEnabled(bool enabled) { button(Left).enabled = enabled; changed(); }
    void setRightActionButtonEnabled(bool enabled) { button(Right).enabled = enabled; changed(); }
    void setLeftActionButtonAction(const QByteArray &action) { button(Left).action = action; }
    void setRightActionButtonAction(const QByteArray &action) { button(Right).action = action; }
    void setLeftActionButtonTarget(QObject *target) { button(Left).target = target; }
    void setRightActionButtonTarget(QObject *target) { button(Right).target = target; }
    void setLeftActionButtonImage(const QImage &image) { button(Left).image = image; changed(); }
    void setRightActionButtonImage(const QImage &image) { button(Right).image = image; changed(); }
    void setLeftActionButtonAlternateImage(const QImage &image) { button(Left).alternateImage = image; }
    void setRightActionButtonAlternateImage(const QImage &image) { button(Right).alternateImage = image; }
    // Only the tooltip set last keeps its rectangle.
    void setLeftActionButtonToolTip(const QString &toolTip);
    void setRightActionButtonToolTip(const QString &toolTip);

    bool hasButton(Side side) const { return m_buttons[side].exists; }
    bool isButtonEnabled(Side side) const { return m_buttons[side].enabled; }
    QImage buttonImage(Side side) const { return m_buttons[side].image; }

    void setControlSize(WTKControlSize size) { m_controlSize = size; changed(); }
    WTKControlSize controlSize() const { return m_controlSize; }
    void setRoundedBezel(bool rounded) { m_roundedBezel = rounded; changed(); }

    void setExampleString(const QString &example) { m_example = example; changed(); }
    QString exampleString() const { return m_example; }
    void setHasFocus(bool focus) { m_hasFocus = focus; }
    bool hasFocus() const { return m_hasFocus; }

    qreal LEFT_BUTTON_WIDTH() const;
    qreal LEFT_BUTTON_HEIGHT() const;
    qreal RIGHT_BUTTON_WIDTH() const;
    qreal RIGHT_BUTTON_HEIGHT() const;

    WTKActionFieldLayout layout(bool centred) const;
    // The tooltip in force: its text and rectangle (empty when none).
    QString toolTip() const { return m_toolTip; }
    QRectF toolTipRect() const { return m_toolTipRect; }

    // The button a click at x of the frame falls on; -1 for none (the text).
    int buttonAt(const QPointF &point, const QRectF &frame) const;
    // Sends that button's action; answers whether a target took it.
    bool sendAction(Side side);
    // The left button shows its alternate picture while it is held down.
    void setLeftButtonHighlighted(bool highlighted) { m_leftHighlighted = highlighted; }
    bool isLeftButtonHighlighted() const { return m_leftHighlighted; }

    void draw(QPainter &painter, const QRectF &frame, bool centred, const QString &text, const QFont &font) const;

Q_SIGNALS:
    // The layout or look changed: the field lays out and redraws.
    void needsLayout();

private:
    struct Button
    {
        bool exists = false;
        bool enabled = false;
        QImage image;
        QImage alternateImage;
        QPointer<QObject> target;
        QByteArray action;
    };
    Button &button(Side side);
    void changed() { Q_EMIT needsLayout(); }
    void setToolTip(const QString &text, const QRectF &rect);

    Button m_buttons[2];
    QString m_example;
    QString m_toolTip;
    QRectF m_toolTipRect;
    QPointer<QWidget> m_view;
    WTKControlSize m_controlSize = WTKControlSize::Regular;
    bool m_roundedBezel = false;
    bool m_hasFocus = false;
    bool m_leftHighlighted = false;

    friend class WTKActionTextField;
};
