#pragma once

#include "WTKButtonCellBase.h"

#include <QSizeF>

#include <memory>

// The button-state record that image-supplying cells answer: the state
// value (1 on, -1 mixed, 0 off) and three flags, the second of which marks
// pressed drawing.
struct WTKButtonStateRecord {
    int value = WTKOffState;
    bool enabled = true;
    bool highlighted = false;
    bool third = false;
};

// The theme and selection of a disclosure triangle, and the picture they
// give for each state.
class WTKTriangleState
{
public:
    // 1 selects the HUD pictures, anything else the source-list ones.
    void setTheme(qint64 theme) { m_theme = theme; }
    qint64 theme() const { return m_theme; }
    // A selected row uses the HUD pictures whatever the theme.
    void setSelected(bool selected) { m_selected = selected; }
    bool selected() const { return m_selected; }

    // "hud-" or "sl-", "titleTriangle_", open / mid / closed, "-N" or "-P".
    QString triangleImageNameForState(const WTKButtonStateRecord &record) const;
    QImage triangleImageForState(const WTKButtonStateRecord &record) const;

private:
    qint64 m_theme = 0;
    bool m_selected = false;
};

// The disclosure triangle of source lists and title rows: closed, half-open
// and open, normal and pressed.
class WTKTriangleButtonCell : public WTKButtonCellBase
{
public:
    WTKTriangleButtonCell();

    void setTriangleState(std::shared_ptr<WTKTriangleState> state);
    std::shared_ptr<WTKTriangleState> triangleState() const { return m_triangleState; }
    void setTheme(qint64 theme);
    void setSelected(bool selected);
    // 4 draws the triangle in a fixed band at the bottom of the frame.
    void setLocalAlignment(qint64 alignment) { m_localAlignment = alignment; }
    qint64 localAlignment() const { return m_localAlignment; }

    QSizeF imageSize() const { return QSizeF(10, 10); }

    // The top-left corner where a picture of that size goes in the frame.
    static QPointF triangleOrigin(const QRectF &frame, qint64 localAlignment, const QSizeF &imageSize);

    void drawInterior(QPainter &painter, const QRectF &frame) const;
    void draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const override;

private:
    qint64 m_localAlignment = 0;
    std::shared_ptr<WTKTriangleState> m_triangleState;
};
