#include "WFKWorkspaceAdditions.h"

#include <QStandardPaths>

QUrl WFKWorkspaceAdditions::urlOfApplicationWithIdentifier(const QString &identifier)
{
    // The identifier becomes a file name: nothing that could leave the
    // applications folders.
    if (identifier.isEmpty() || identifier.startsWith(u'.') || identifier.contains(u'/')
        || identifier.contains(QChar(0)))
        return {};
    const QString path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation,
                                                identifier + QStringLiteral(".desktop"));
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}
