#pragma once

#include <QWidget>

class QMouseEvent;
class QPainter;
class WCLKEventBoundaryCanvas;

// What a resize grip asks of the view that owns it. The grip only starts,
// forwards and ends the gesture; the view moves the event's edge. The mouse
// events come in the grip's coordinates: a view reads their global position.
class WCLKEventBoundaryDelegate
{
public:
    virtual ~WCLKEventBoundaryDelegate() = default;
    virtual bool isChangingEvent() const = 0;
    virtual void setChangingEvent(bool changing) = 0;
    // The grip that started the gesture under way.
    virtual void setBoundaryCanvas(WCLKEventBoundaryCanvas *canvas) = 0;
    virtual void boundaryDragged(QMouseEvent *event) = 0;
    virtual void boundaryReleased(QMouseEvent *event) = 0;
};

// A grip laid on an event's edge on which the user drags the edge up or
// down: the up-down resize cursor over all of it and a short two-line
// notch in its middle. A press starts a gesture unless the delegate is
// already changing an event; the drag goes to the delegate while it is
// changing one, and the release ends it.
class WCLKEventBoundaryCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit WCLKEventBoundaryCanvas(QWidget *parent = nullptr);
    ~WCLKEventBoundaryCanvas() override;

    // Not owned; the owning view clears it before it goes.
    void setDelegate(WCLKEventBoundaryDelegate *delegate) { m_delegate = delegate; }
    WCLKEventBoundaryDelegate *delegate() const { return m_delegate; }

    // The notch of a grip with these bounds: 4 points wide in the middle,
    // gray on the second line and light gray on the third, over what is there.
    static void draw(QPainter &painter, const QRectF &bounds);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    WCLKEventBoundaryDelegate *m_delegate = nullptr;
};
