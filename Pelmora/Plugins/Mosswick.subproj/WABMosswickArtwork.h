#pragma once

#include <QImage>

// The plug-in's small images, drawn here: the node images of the tasks
// source list.
namespace WABMosswickArtwork {

enum Image {
    All16Mosswick,      // a peer's node (from its model's making on) and the group node of several
    OneSharedTask,      // the icon of a shared task's card window
};

QImage image(Image which, int size = 16);

} // namespace WABMosswickArtwork
