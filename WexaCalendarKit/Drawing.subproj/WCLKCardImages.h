#pragma once

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

// The library's own pictures that other parts of the program look up by
// name in this library's resources: the drag pictures of the task, event and
// communication lists ("TaskCard", "EventCard", "ComCard"), the state flags of the inspectors and
// lists ("InvitTaskFlag", "InvitEventFlag", "InvitFlag", "RecurFlag",
// "DetailsRecur…", "url"), the time-stamp button ("NewTimeStampBlank" and its
// pressed form) and the faceless person ("unknownPerson"). All are drawn
// here; none needs fonts, so they can be made before the application exists.
namespace WCLKCardImages {

// Every picture name, without extension.
QStringList names();
// The picture of that name (a trailing ".tiff" is ignored); a null image for
// a name this library does not draw.
QImage image(const QString &name);
// Registers every picture as a process-wide named image, under its name and
// its name with ".tiff", so WFKImageAdditions::imageNamedInBundleForClass()
// with any class of this library finds it; each is drawn at its first lookup.
void registerNamedImages();
// The time-stamp button's icon: the blank stamp, and the pressed one while
// the button is down (its menu open).
QIcon timeStampIcon();

} // namespace WCLKCardImages
