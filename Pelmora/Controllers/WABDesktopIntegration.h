#pragma once

#include <QString>
#include <QStringList>

// The program's place on the desktop: its .desktop entry with the file types
// and URL schemes it opens, a shared-mime-info package for its own record
// files, and, only when the user asks for it, the default handler for its
// record URL schemes. An installation has the entry and the package
// installed (Pelmora/data); a program run from a build folder writes them
// into the user's own XDG folders. Tools run with argument vectors.
namespace WABDesktopIntegration {

QString applicationId(); // "com.norvale.Pelmora"
QString desktopFileName(); // "com.norvale.Pelmora.desktop"
// The types and schemes of the entry's MimeType key.
QStringList mimeTypes();
// The installed entry made for the program at programPath (Exec quoted as the
// desktop-entry format asks), with the icon file at iconPath when one is given.
QByteArray desktopEntry(const QString &programPath, const QString &iconPath = QString());
// The installed MIME package.
QByteArray mimePackage();
// The schemes Pelmora is made the default handler of when the user makes it
// the default address book or calendar.
QStringList defaultSchemes();

enum class Mode { Wait, Background };
// Writes the entry and the mime package; the desktop's defaults are left as
// they are. A file that holds what it would be given is not written again,
// and the MIME database is rebuilt only when the package changed or the
// database was never built. Wait: answers once the tools have run (tests);
// Background: at once.
void install(const QString &programPath, Mode mode);
// Makes the entry the default handler of defaultSchemes() (xdg-mime, which
// writes mimeapps.list): only on the user's word.
void registerDefaultSchemes(Mode mode);

// Whether the program in programFolder writes its entry and package itself:
// only a build folder's does.
bool registersItself(const QString &programFolder);
// At each start: a build's program installs for itself, in the background;
// an installed one writes nothing.
void checkDefaultApplications();

} // namespace WABDesktopIntegration
