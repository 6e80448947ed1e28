#pragma once

#include <QImage>

// The plug-in's small images, drawn here: the node images of the tasks
// source list.
namespace WABMosswickArtwork {

enum Image {
    Mono16Mosswick,     // a peer's model node before the peer fills it
    All16Mosswick,      // a sharing peer's node and the group node of several
    OneSharedTask,      // the icon of a shared task's card window
};

QImage image(Image which, int size = 16);

} // namespace WABMosswickArtwork
