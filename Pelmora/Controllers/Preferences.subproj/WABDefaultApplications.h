#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The default address-book and calendar applications of the desktop: the
// applications whose .desktop entry declares text/vcard or text/calendar,
// which one the desktop uses, and making one the default (xdg-mime, run with
// an argument vector).
namespace WABDefaultApplications {

enum class Role { AddressBook, DateBook };

struct Application
{
    QString desktopFile; // "com.norvale.Pelmora.desktop"
    QString name;        // its Name
    QString icon;        // its Icon (a theme name or a path)
};

// The MIME type that decides which application is shown ("text/vcard",
// "text/calendar"), and every type the chosen application is given: for the
// address book the "addressbook" scheme and the vcf, vcard and abcdp files,
// for the calendar the ics, ifb and vcs files (no scheme).
QString primaryMimeType(Role role);
QStringList mimeTypes(Role role);

// The applications declaring the role's primary type, sorted by name, read
// from the "applications" folders of the XDG data folders.
QList<Application> applications(Role role);
// The entry of a desktop file name; an empty name when there is none.
Application application(const QString &desktopFile);
// The desktop file of the current default, or empty.
QString currentDefault(Role role);
// Makes desktopFile the default for every type of the role; false when
// xdg-mime is missing or failed.
bool apply(Role role, const QString &desktopFile);

} // namespace WABDefaultApplications
