#pragma once

#include <QFileDevice>
#include <QString>

#include <optional>

// File-manager operations of the library.
class WFKFileManagerAdditions
{
public:
    WFKFileManagerAdditions() = delete;

    // Creates the folder and every missing folder above it; the folders it
    // creates get exactly the given permissions (the umask's otherwise).
    // An existing folder counts as success; an existing file in the way is
    // a failure.
    static bool createDirectoriesAtPath(const QString &path,
                                        std::optional<QFileDevice::Permissions> permissions = {});
};
