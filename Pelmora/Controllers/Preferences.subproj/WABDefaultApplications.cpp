#include "WABDefaultApplications.h"

#include "WABDesktopIntegration.h"

#include "platform/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace WABDefaultApplications {

namespace {

// Runs xdg-mime with arguments; its standard output, or a null string when it
// is missing or failed.
QString runXdgMime(const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(15000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        platform::log(QStringLiteral("xdg-mime %1 failed").arg(arguments.join(QLatin1Char(' '))));
        return {};
    }
    QString output = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    // Success is a non-null answer, even without output.
    return output.isNull() ? QString(QLatin1String("")) : output;
}

struct Entry
{
    Application application;
    QStringList mimeTypes;
    bool hidden = false;
};

Entry readEntry(const QString &path)
{
    // A desktop entry is a key file; its values are read as plain strings.
    Entry entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entry;
    bool inMain = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMain || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Name"))
            entry.application.name = value;
        else if (key == QLatin1String("Icon"))
            entry.application.icon = value;
        else if (key == QLatin1String("MimeType"))
            entry.mimeTypes = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        else if (key == QLatin1String("NoDisplay") || key == QLatin1String("Hidden"))
            entry.hidden = entry.hidden || value == QLatin1String("true");
    }
    return entry;
}

} // namespace

QString primaryMimeType(Role role)
{
    return role == Role::AddressBook ? QStringLiteral("text/vcard") : QStringLiteral("text/calendar");
}

QStringList mimeTypes(Role role)
{
    if (role == Role::AddressBook)
        return {QStringLiteral("text/vcard"), QStringLiteral("text/x-vcard"), QStringLiteral("text/directory"),
                QStringLiteral("application/x-abcdp"), QStringLiteral("x-scheme-handler/addressbook")};
    return {QStringLiteral("text/calendar"), QStringLiteral("text/x-vcalendar")};
}

Application application(const QString &desktopFile)
{
    if (desktopFile.contains(QLatin1Char('/')) || !desktopFile.endsWith(QLatin1String(".desktop")))
        return {};
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QString path = QDir(folder).filePath(desktopFile);
        if (QFile::exists(path)) {
            Application found = readEntry(path).application;
            found.desktopFile = desktopFile;
            return found;
        }
    }
    return {};
}

QList<Application> applications(Role role)
{
    const QString type = primaryMimeType(role);
    QList<Application> found;
    QStringList seen;
    // The first folder holding a file name wins, as the desktop does it.
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
        for (const QString &file : files) {
            if (seen.contains(file))
                continue;
            seen.append(file);
            Entry entry = readEntry(QDir(folder).filePath(file));
            if (entry.hidden && file != WABDesktopIntegration::desktopFileName())
                continue;
            if (!entry.mimeTypes.contains(type))
                continue;
            entry.application.desktopFile = file;
            found.append(entry.application);
        }
    }
    std::sort(found.begin(), found.end(), [](const Application &a, const Application &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return found;
}

QString currentDefault(Role role)
{
    const QString answer = runXdgMime({QStringLiteral("query"), QStringLiteral("default"), primaryMimeType(role)});
    return answer.endsWith(QLatin1String(".desktop")) ? answer : QString();
}

bool apply(Role role, const QString &desktopFile)
{
    if (desktopFile.isEmpty() || desktopFile.contains(QLatin1Char('/')))
        return false;
    return !runXdgMime(QStringList{QStringLiteral("default"), desktopFile} + mimeTypes(role)).isNull();
}

} // namespace WABDefaultApplications
