#pragma once

#include "WTKSLOutlineView.h"

#include <QFont>
#include <QList>
#include <QRectF>

// The outline of a step's resources: a source-list outline whose empty
// picture invites the user to drop resources (five pictures of the kinds a
// step holds above the message) and turns darker while an acceptable drag
// hovers over it. A click on one of the pictures asks for that kind of
// resource. Left and right arrows reach the delegate as step moves.
class WABProjectSLOutlineView : public WTKSLOutlineView
{
    Q_OBJECT
public:
    explicit WABProjectSLOutlineView(QWidget *parent = nullptr);

    bool draggedInside() const { return m_draggedInside; }
    // The caller redraws the outline.
    void setDraggedInside(bool inside) { m_draggedInside = inside; }

    // Where the empty picture goes in bounds: the message and, when the
    // outline is higher than 140 points, the five pictures (42 points apart,
    // their lower edge 20 points above the message).
    struct EmptyLayout
    {
        QRectF message;
        QList<QRectF> images;
    };
    static EmptyLayout emptyLayout(const QRectF &bounds);
    static constexpr int kImageSide = 36;

    // The message's font (the system font at 14 points) and its lines as
    // drawn in that width: each line too wide is cut in its middle.
    static QFont emptyMessageFont();
    static QStringList emptyMessageLines(const QString &message, qreal width);

    // The pictures of the kinds, in drawing order, and their hover variants.
    static QStringList emptyImageNames(bool hovered);

Q_SIGNALS:
    // A click on the empty picture's image of a kind, 0 to 4 in drawing
    // order (contacts, tasks, events, communications, files).
    void emptyImageClicked(int kind);

public Q_SLOTS:
    // The preview command: the delegate previews the selection, as on the
    // space key the outline passes it.
    void quicklook();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void drawEmptyPicture(QPainter &painter, const QRectF &bounds) const;

    bool m_draggedInside = false;
};
