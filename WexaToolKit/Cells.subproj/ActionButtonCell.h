#pragma once

#include "WTKButtonCellBase.h"

#include <QByteArray>
#include <QPointer>

class QObject;

// An image button of list rows with four images (normal, selected, down,
// down and selected). It shows the down images from the click until the
// view that owns it clears the tracked flag, and only within the frame that
// was clicked.
class ActionButtonCell : public WTKButtonCellBase
{
public:
    // The four images start as the toolkit's arrow pictures.
    ActionButtonCell();

    void setNormalImage(const QImage &image) { m_normalImage = image; }
    void setSelectedImage(const QImage &image) { m_selectedImage = image; }
    void setDownImage(const QImage &image) { m_downImage = image; }
    void setDownSelectedImage(const QImage &image) { m_downSelectedImage = image; }
    QImage normalImage() const { return m_normalImage; }
    QImage selectedImage() const { return m_selectedImage; }
    QImage downImage() const { return m_downImage; }
    QImage downSelectedImage() const { return m_downSelectedImage; }

    void setIsTracked(bool tracked) { m_isTracked = tracked; }
    bool isTracked() const { return m_isTracked; }
    QRectF trackedRect() const { return m_trackedRect; }

    // The action: a method of the target, called with the control view as
    // its one QObject * argument when it takes one, else with none.
    void setTarget(QObject *target) { m_target = target; }
    QObject *target() const { return m_target; }
    void setAction(const QByteArray &methodName) { m_action = methodName; }
    QByteArray action() const { return m_action; }

    // The image the cell shows in that frame now.
    QImage imageForFrame(const QRectF &frame) const;

    // A press in the frame: the cell looks tracked (the view redraws the
    // frame); the click is the cell's (true). The flag stays set until the
    // view clears it.
    bool trackMouse(const QRectF &frame, QWidget *controlView);
    // The mouse went up at point: like a push button, the action is sent
    // only when the cell is tracked and the point is still inside the
    // frame that was pressed, so dragging off cancels the click. Answers
    // whether the action was sent.
    bool mouseUp(const QPointF &point, QObject *sender);
    // Answers whether the action reached a target.
    bool sendAction(QObject *sender) const;

    // Draws the chosen image centred in the frame.
    void draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const override;

private:
    QRectF m_trackedRect;
    bool m_isTracked = false;
    QImage m_normalImage;
    QImage m_selectedImage;
    QImage m_downImage;
    QImage m_downSelectedImage;
    QPointer<QObject> m_target;
    QByteArray m_action;
};
