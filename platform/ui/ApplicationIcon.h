#pragma once

#include <QIcon>

namespace platform {

// Pelmora's own application icon (platform/ui/icons: the SVG and the PNGs
// rendered from it, also installed in the icon theme), in every size it is
// drawn at. Every program of the installation links this layer, so each sets
// it on all its windows with setApplicationIcon() once its application object
// exists.
QIcon applicationIcon();
void setApplicationIcon();

// The sizes the PNGs are rendered at.
QList<int> applicationIconSizes();

} // namespace platform
