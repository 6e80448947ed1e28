#pragma once

#include <QPointF>

class QPainter;

// A block placed on a templated page: a text block or a list block. Blocks
// are plain objects that draw into the page being drawn.
class WEKTemplateBlock
{
public:
    virtual ~WEKTemplateBlock() = default;
    virtual void drawFromOriginPoint(QPainter &painter, const QPointF &origin) const = 0;
};
