#pragma once

#include <QRect>
#include <QString>

class QPainter;
class QWidget;

// The cell a "role" column of a step resource outline is given: the role
// pop-up on a contact row, the source list's group look on a group row and
// nothing elsewhere. The outline's delegate sets the three flags before each
// row; one cell serves every row, so a flag left alone keeps the value of the
// row drawn before. Both resource outlines show the role in their rows' own
// pop-up and drop this column, so nothing in the program draws this cell.
class WABProjectRolePopUpButtonCell
{
public:
    bool drawPopUpButton() const { return m_drawPopUpButton; }
    void setDrawPopUpButton(bool flag) { m_drawPopUpButton = flag; }
    bool drawSpotlightLike() const { return m_drawSpotlightLike; }
    void setDrawSpotlightLike(bool flag) { m_drawSpotlightLike = flag; }
    bool drawSpotlightGrayLike() const { return m_drawSpotlightGrayLike; }
    void setDrawSpotlightGrayLike(bool flag) { m_drawSpotlightGrayLike = flag; }

    // The pop-up's shown title (the chosen role).
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }

    // The pop-up first when asked, then the blue group pattern scaled over
    // the frame or, without it, the flat grey group background.
    void drawWithFrame(QPainter &painter, const QRect &frame, const QWidget *view) const;

private:
    bool m_drawPopUpButton = false;
    bool m_drawSpotlightLike = false;
    bool m_drawSpotlightGrayLike = false;
    QString m_title;
};
