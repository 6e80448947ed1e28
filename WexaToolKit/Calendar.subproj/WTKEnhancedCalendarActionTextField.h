#pragma once

#include <QLineEdit>

#include <functional>

class QToolButton;

// The navigable calendar's title: a rounded label showing the period title
// that becomes an editable field while the mouse is over it, so a date or a
// week can be typed. Its left button goes to today. Leaving the field while
// typing keeps the editing going until Return or the focus ends it.
class WTKEnhancedCalendarActionTextField : public QLineEdit
{
    Q_OBJECT
public:
    explicit WTKEnhancedCalendarActionTextField(QWidget *parent = nullptr);
    ~WTKEnhancedCalendarActionTextField() override;

    // The text set by program, kept to draw the label.
    void setStringValue(const QString &text);
    QString unchangedStringValue() const { return m_unchanged; }
    void setUnchangedStringValue(const QString &text) { m_unchanged = text; }

    // The left button, its tool tip "Go to today"; the action runs on a click.
    void setupTodayButton(std::function<void()> action);
    QToolButton *todayButton() const { return m_today; }
    // The small layout (11 points) or the regular one (13 points).
    void setSmall(bool small);

    bool isEditing() const { return !isReadOnly(); }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void endEditing();
    // The field follows the mouse inside its bounds less 3 points a side.
    void trackPointer(const QPointF &position);
    void pointerEntered();
    void pointerExited();

    QString m_unchanged;
    QToolButton *m_today = nullptr;
    std::function<void()> m_todayAction;
    bool m_hasExited = true;
    // Return was pressed since the mouse came in.
    bool m_hasBeenValidated = false;
    bool m_pointerInside = false;
    bool m_small = false;
};
