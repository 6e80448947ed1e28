#pragma once

#include "WTKPopUpButtonCell.h"

#include <QColor>

// The width the metal pop-up's triangle and title take: the smaller of the
// frame width and the integer part of title width + text inset + 16.
int wtkMetalPopUpContentWidth(qreal frameWidth, qreal titleWidth, qreal textInset);

// The text inset of the metal pop-up: icon width + 8 with an icon, else 6.
qreal wtkMetalPopUpTextInset(bool hasIcon, qreal iconWidth);

// The cell of the metal pull-down: a metal skin that shows while pressed
// or under the mouse, a triangle, and a title that can stay fixed whatever
// item is chosen.
class WTKMetalPopUpButtonCell : public WTKPopUpButtonCell
{
public:
    WTKMetalPopUpButtonCell();
    ~WTKMetalPopUpButtonCell() override;

    void draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &context) const override;

    void setLockTitle(bool lock) { m_lockTitle = lock; }
    bool lockTitle() const { return m_lockTitle; }
    void setRollOver(bool rollOver) { m_rollOver = rollOver; }
    bool rollOver() const { return m_rollOver; }
    // The title and image of the chosen item, given by the button.
    void setSelectedItem(const QString &title, const QImage &image);

    // The two text colours of the last drawing: the title and its shadow copy.
    QColor frontColor() const { return m_frontColor; }
    QColor backColor() const { return m_backColor; }

    // What the cell shows: its own title and icon when locked, else the
    // chosen item's; "Title" when there is no text.
    QString displayedTitle() const;
    QImage displayedIcon() const;

private:
    bool m_rollOver = false;
    bool m_lockTitle = false;
    QString m_itemTitle;
    QImage m_itemImage;
    // Rewritten by every drawing.
    mutable QColor m_frontColor;
    mutable QColor m_backColor;
};
