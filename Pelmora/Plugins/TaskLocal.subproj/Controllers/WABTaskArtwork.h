#pragma once

#include <QColor>
#include <QImage>

// The tasks module's small images, drawn here: the local source's node,
// the source list's row images and the label dots (the subscription
// pictures are WABSubscriptionArtwork's).
namespace WABTaskArtwork {

enum Image {
    TaskPlugin,       // the local tasks in the sources outline: a ticked sheet
    LocalAll,         // every task: a sheet with lines
    NoCategory,       // tasks without a category: a hollow dot
    LocalProjectAll,  // a project: a folder
    TypeNoneInvitation,  // a task one was invited to, of no type: the plain type disc with an envelope
    TypeNoneSubscribed,  // a subscribed task: the plain type disc with a globe
    ZoomShow,         // the "Show Project" button: a magnifying glass
};

QImage image(Image which, int size = 16);

// A 16 by 16 copy of `base` with a dot of the colour at 70 % opacity in its
// top right corner, under the toolkit's gloss.
QImage labelDot(const QColor &color, const QImage &base = image(LocalAll));

// The picture name of the task table's type column: a subscribed task's
// "TypeNoneSubscribed" (an invitation's "TypeNoneInvit"); otherwise that of
// the type token the stored type begins with, "TypeNone" without one, or
// "TypeNoneInvit" for an invitation of no type.
QString typeImageName(const QString &type, bool invitation, bool subscribed);
// That picture, with a dot of the category's colour when one is given and
// the appearance preferences put category dots on icons
// ("WABLabelControllerColorIcon").
QImage typeImage(const QString &name, const QColor &category = QColor());

} // namespace WABTaskArtwork
