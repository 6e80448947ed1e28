#pragma once

#include <QRectF>

// What the map pane asks its host: the part of the map the host's own views
// cover, as an offset rectangle (none by default).
class MapControllerDelegate
{
public:
    virtual ~MapControllerDelegate();

    virtual QRectF mapOffset() const;
};
