#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The pictures of the element types ("TypeNone" ... "TypeAllDay"), drawn
// here: a disc in the colour of the type's family with its letter, and a
// small badge for the variants of a family.
namespace WCLKTypeImages {

// Every picture name, in the order of the type tokens.
QStringList names();
// The picture name of a stored type value (a token, optionally followed by
// the user's own label): that of its base token; "TypeNone" when no token
// begins the value.
QString nameForType(const QString &typeValue);
// The picture of that name at the size; a null image for an unknown name.
QImage image(const QString &name, int size = 16);

} // namespace WCLKTypeImages
