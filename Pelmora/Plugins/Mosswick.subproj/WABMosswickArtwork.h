#pragma once

#include <QImage>

// The plug-in's small images, drawn here: the node images of the tasks
// source list.
namespace WABMosswickArtwork {

enum Image {
    Mono16Mosswick,     // a peer's model node before the peer fills it
    TaskPluginSharing,  // a sharing peer's node
    All16Mosswick,      // the group node of several sharing peers
    OneSharedTask,      // the icon of a shared task's card window
};

QImage image(Image which, int size = 16);

} // namespace WABMosswickArtwork
