#include "InstallLayout.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// The build gives the folders of its installation relative to the prefix
// (cmake/PelmoraInstall.cmake).
#if !defined(PELMORA_INSTALL_BINDIR) || !defined(PELMORA_INSTALL_LIBEXECDIR) || !defined(PELMORA_INSTALL_LIBDIR) \
    || !defined(PELMORA_INSTALL_DATADIR)
#error "the build names the installation's folders"
#endif

namespace platform {

namespace {

// folder without its trailing relative part (as whole path segments), or
// empty when it does not end with it.
QString stripTail(const QString &folder, const QString &relative)
{
    const QString tail = QLatin1Char('/') + relative;
    if (!folder.endsWith(tail))
        return {};
    const QString top = folder.left(folder.size() - tail.size());
    return top.isEmpty() ? QStringLiteral("/") : top;
}

QString executable(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

} // namespace

InstallLayout::InstallLayout(const QString &programFolder)
{
    const QString folder = QDir::cleanPath(QFileInfo(programFolder).absoluteFilePath());
    for (const QString &relative : {relativeInternalProgramFolder(), relativeProgramFolder()}) {
        m_top = stripTail(folder, relative);
        if (!m_top.isEmpty())
            return;
    }
    m_top = QDir::cleanPath(folder + QStringLiteral("/.."));
}

InstallLayout InstallLayout::ofRunningProgram()
{
    return InstallLayout(QCoreApplication::applicationDirPath());
}

QString InstallLayout::relativeProgramFolder()
{
    return QStringLiteral(PELMORA_INSTALL_BINDIR);
}

QString InstallLayout::relativeInternalProgramFolder()
{
    return QStringLiteral(PELMORA_INSTALL_LIBEXECDIR);
}

QString InstallLayout::relativeLibraryFolder()
{
    return QStringLiteral(PELMORA_INSTALL_LIBDIR);
}

QString InstallLayout::relativeDataFolder()
{
    return QStringLiteral(PELMORA_INSTALL_DATADIR);
}

QString InstallLayout::below(const QString &relative) const
{
    return QDir::cleanPath(m_top + QLatin1Char('/') + relative);
}

QString InstallLayout::programFolder() const
{
    return below(relativeProgramFolder());
}

QString InstallLayout::internalProgramFolder() const
{
    return below(relativeInternalProgramFolder());
}

QString InstallLayout::pluginFolder() const
{
    return below(relativeLibraryFolder() + QStringLiteral("/plugins"));
}

QString InstallLayout::importerFolder() const
{
    return below(relativeLibraryFolder() + QStringLiteral("/importers"));
}

QString InstallLayout::mapPluginFolder() const
{
    return below(relativeLibraryFolder() + QStringLiteral("/mapplugins"));
}

QString InstallLayout::testingFolder() const
{
    return below(relativeLibraryFolder() + QStringLiteral("/testing"));
}

QString InstallLayout::dataFolder() const
{
    return below(relativeDataFolder());
}

QString InstallLayout::helpFolder() const
{
    return dataFolder() + QStringLiteral("/help");
}

QString InstallLayout::program(const QString &name) const
{
    return executable(programFolder() + QLatin1Char('/') + name);
}

QString InstallLayout::internalProgram(const QString &name) const
{
    return executable(internalProgramFolder() + QLatin1Char('/') + name);
}

bool InstallLayout::isBuildFolder() const
{
    return QFileInfo::exists(m_top + QStringLiteral("/CMakeCache.txt"));
}

} // namespace platform
