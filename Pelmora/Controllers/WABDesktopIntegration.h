#pragma once

#include <QString>
#include <QStringList>

// The program's place on the desktop: its .desktop entry with the file types
// and URL schemes it opens, a shared-mime-info package for its own record
// files, and, only when the user asks for it, the default handler for its
// record URL schemes. Everything goes into the user's own XDG folders; tools
// run with argument vectors.
namespace WABDesktopIntegration {

QString desktopFileName(); // "pelmora.desktop"
QStringList mimeTypes();
// The entry for the program at programPath (Exec quoted as the desktop-entry format asks).
QByteArray desktopEntry(const QString &programPath);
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

// At each start: install for this program, in the background.
void checkDefaultApplications();

} // namespace WABDesktopIntegration
