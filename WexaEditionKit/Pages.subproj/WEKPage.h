#pragma once

#include <QRectF>

class QPainter;

// One printable page of any of the kit's printouts: a card page, a label
// sheet, a table page or a templated page. A page draws itself in its own
// coordinates, y downward, (0, 0) at the top left of its frame, one unit a
// point; the same drawing serves a widget, an image, a QPrinter and a
// QPdfWriter.
class WEKPage
{
public:
    virtual ~WEKPage() = default;
    // The page's rectangle in points; callers stack pages by its origin.
    virtual QRectF frame() const = 0;
    virtual void drawPage(QPainter &painter) const = 0;
};
