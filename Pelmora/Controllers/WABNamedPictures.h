#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The program's pictures of people, groups, tasks and events, registered at
// start as process-wide named images (WFKImageAdditions::namedImage()) for
// the libraries that show such rows without drawing them: the communication
// editor's people and link lists. Each is the picture the program's own
// lists show under that name: "Person16", "Me16" and "Company16" as the
// filter lists draw them, "Group16" and "SmartGroup16" as the contacts
// module's groups list draws them, "onetask" and "oneevent" as the menus and
// link lists draw them, "SingleCard" and "MultipleCards32" (32 points) as
// the people pickers drag contacts and groups, and the communication kinds'
// "ComCenterPhone", "ComCenterFax", "ComCenterEmail", "ComCenterDoc",
// "ComCenterChat" and "ComCenterSms" as the new-items menu shows them.
namespace WABNamedPictures {

QStringList names();
// The picture of one of names(); null for another name.
QImage image(const QString &name);
// Registers every one of names() (drawn on first use).
void registerAll();

} // namespace WABNamedPictures
