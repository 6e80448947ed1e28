#pragma once

#include <QString>
#include <QUrl>

// Finding installed applications.
class WFKWorkspaceAdditions
{
public:
    WFKWorkspaceAdditions() = delete;

    // The location of the installed application whose desktop file id is
    // the identifier ("org.example.App" for "org.example.App.desktop" in an
    // "applications" data folder); an empty URL when there is none or the
    // identifier is no valid id.
    static QUrl urlOfApplicationWithIdentifier(const QString &identifier);
};
