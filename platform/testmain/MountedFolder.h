#pragma once

// A folder on a small file system of its own (tmpfs), for tests of what a
// program does when its disk is full or its folder read-only: mounted when
// made, unmounted when it goes. Mounting needs the right to; a test skips
// itself where isMounted() is false.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

class MountedFolder
{
public:
    explicit MountedFolder(const QString &path, const QByteArray &size = "8m")
        : m_path(QFile::encodeName(path))
    {
        QDir().mkpath(path);
        m_mounted = ::mount("tmpfs", m_path.constData(), "tmpfs", 0, ("size=" + size + ",mode=0755").constData()) == 0;
    }
    ~MountedFolder()
    {
        if (m_mounted)
            ::umount2(m_path.constData(), MNT_DETACH);
    }
    MountedFolder(const MountedFolder &) = delete;
    MountedFolder &operator=(const MountedFolder &) = delete;

    bool isMounted() const { return m_mounted; }
    // From now on nothing can be written there, not even by root.
    bool makeReadOnly() { return ::mount(nullptr, m_path.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0; }
    // Takes every free byte of the file system with a file of that name:
    // the next write that needs room fails as on a full disk. Whether the
    // file system is full now.
    bool fill(const QString &name = QStringLiteral("filler"))
    {
        QFile filler(QFile::decodeName(m_path) + QLatin1Char('/') + name);
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        // The last partial block.
        while (filler.write(block.left(1)) == 1) {
        }
        return true;
    }

private:
    QByteArray m_path;
    bool m_mounted = false;
};
