#pragma once

#include <QByteArray>
#include <QPointer>
#include <QRectF>
#include <QVariant>

#include <optional>

class QPainter;
class QWidget;
class WTKControlValidationDelegate;

// What a slider cell needs to know about the view it draws in.
struct WTKSliderDrawContext {
    bool enabled = true;        // the control (or the row) is enabled
    bool flipped = false;       // y-down layout of item views; controls are not flipped
    bool firstResponder = false; // the control view has the keyboard focus
};

// The value 0 to 5 that a mouse at x gives along the 65-point bar centred
// in reference: f = reference.x + trunc((width - 65) / 2) + 1; below f is
// 0, up to f + 13 is 1, … up to f + 52 is 4, beyond is 5 (bounds inclusive).
int wtkSliderValueAtX(qreal x, const QRectF &reference);

// Asks the delegate whether the control's value is valid; empty without a
// delegate.
std::optional<bool> wtkAskIsValidObject(WTKControlValidationDelegate *delegate, QWidget *control,
                                        const QVariant &value);

// The state shared by the level and star slider cells: a value 0 to 5 kept
// as the object value, the tracking state, and the custom target that gets
// the cell's action after a validated change outside a table.
class WTKRatingSliderCell
{
public:
    virtual ~WTKRatingSliderCell();

    QVariant objectValue() const { return m_value; }
    void setObjectValue(const QVariant &value) { m_value = value.toInt(); }
    int intValue() const { return m_value; }

    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered) { m_bordered = bordered; }
    // Being tracked.
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { m_highlighted = highlighted; }

    // Not owned; forgotten when the target goes away.
    void setCustomTarget(QObject *target) { m_customTarget = target; }
    QObject *customTarget() const { return m_customTarget; }
    // The name of a slot or invokable of the custom target taking the control
    // (QWidget *).
    void setAction(const QByteArray &action) { m_action = action; }
    QByteArray action() const { return m_action; }

    // Draws only the bar: no knob, no tick marks.
    void draw(QPainter &painter, const QRectF &frame, const WTKSliderDrawContext &context) const
    {
        drawBar(painter, frame, context);
    }
    virtual void drawBar(QPainter &painter, const QRectF &frame, const WTKSliderDrawContext &context) const = 0;

    // Tracking. start answers whether tracking was allowed (and remembers
    // the value to go back to); track sets the value for a mouse at x;
    // finish forgets the tracking state.
    bool startTracking(bool allowed, int row = -1, int column = -1);
    bool isTrackingAllowed() const { return m_startTracking; }
    void trackTo(qreal x, const QRectF &reference) { m_value = wtkSliderValueAtX(x, reference); }
    void restoreOldValue();
    void finishTracking();
    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }

    // Outside a table, after the last tracking step: asks the control's
    // delegate to validate the value; a rejected value goes back to the one
    // tracking started with, an accepted one is sent as the action to the
    // custom target with the control.
    void validateOutsideTable(QWidget *control, WTKControlValidationDelegate *controlDelegate);

private:
    int m_value = 0;
    int m_oldValue = 0;
    bool m_hasOldValue = false;
    bool m_bordered = false;
    bool m_highlighted = false;
    bool m_startTracking = false;
    int m_currentRow = -1;
    int m_currentColumn = -1;
    QPointer<QObject> m_customTarget;
    QByteArray m_action;
};
