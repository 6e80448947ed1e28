#pragma once

#include <QImage>
#include <QRectF>

class QPainter;
class QPalette;

// The look of the column-management button in a list's header corner: one
// picture (grey for header style 2, plain otherwise; a pressed variant of
// each), plus a dark top line in header style 1. It draws no title and no
// arrow, and follows the list's palette as the header cells do.
class WTKCornerPopUpButtonCell
{
public:
    WTKCornerPopUpButtonCell() = default;

    qint64 headerStyle() const { return m_headerStyle; }
    // Stored zero-extended, as the 32-bit style of the callers.
    void setHeaderStyle(int style) { m_headerStyle = qint64(quint32(style)); }

    // Drawn as the palette wants it, as the header cells beside it are: the
    // picture's lightness is turned over in a dark palette.
    void drawWithFrame(QPainter &painter, const QRectF &frame, bool highlighted, const QPalette &palette) const;

    // The pictures "topcorner_None_N", "topcorner_None_P", "topcorner_Gray_N"
    // and "topcorner_Gray_P" (our own artwork), made once.
    static const QImage &cornerImage(bool gray, bool pressed);

private:
    qint64 m_headerStyle = 0;
};
