#pragma once

#include "WTKOutlineView.h"

#include <memory>

class WTKTriangleButtonCell;

// The source-list outline: the toolkit's disclosure triangle cells (HUD
// theme; the tracking cell draws the triangle being pressed), a white
// background, a centred message over an empty list, and the left and right
// arrows sent to the data source or delegate (they neither expand nor
// collapse by themselves).
class WTKSLOutlineView : public WTKOutlineView
{
    Q_OBJECT
public:
    explicit WTKSLOutlineView(QWidget *parent = nullptr);
    ~WTKSLOutlineView() override;

    void setEmptyMessageString(const QString &message);
    QString emptyMessageString() const;
    void setDrawEmptyMessage(bool on);
    bool drawEmptyMessage() const;

    // Where the empty message is drawn in a frame of this size.
    static QRectF emptyMessageRect(const QRectF &frame);
    // The frame of a row's triangle in its branch area.
    static QRectF disclosureTriangleRect(const QRect &branchRect);

    // The cells that draw the triangles: the normal one, and the one of the
    // row whose triangle is being pressed.
    WTKTriangleButtonCell *outlineCell() const { return m_outlineCell.get(); }
    WTKTriangleButtonCell *trackingOutlineCell() const { return m_trackingOutlineCell.get(); }
    // The row whose triangle is pressed, invalid when none.
    QModelIndex trackedDisclosureIndex() const { return m_trackedDisclosure; }

public slots:
    void moveRight(QObject *sender);
    void moveLeft(QObject *sender);

protected:
    void paintEvent(QPaintEvent *event) override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF disclosureTriangleRectAt(const QModelIndex &index) const;

    std::unique_ptr<WTKTriangleButtonCell> m_outlineCell;
    std::unique_ptr<WTKTriangleButtonCell> m_trackingOutlineCell;
    QPersistentModelIndex m_trackedDisclosure;
    QString m_emptyMessage;
    bool m_drawEmptyMessage = false;
};
