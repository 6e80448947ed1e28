#pragma once

#include <QString>

namespace platform {

// Where the parts of Pelmora's installation sit, found from the folder of one
// of its programs: the programs a person starts in bin/, the ones only
// Pelmora's own programs start in libexec/pelmora/, plug-ins below
// lib/pelmora/, data and help in share/pelmora/ (the folders are the build's
// GNU installation folders). The build folder is laid out the same way, so a
// program finds its parts alike whether it runs built or installed.
class InstallLayout
{
public:
    // The installation the program in programFolder belongs to: a folder that
    // is the programs' or the internal programs' folder has the installation's
    // top above it; any other (a test program's) is taken as one below the top.
    explicit InstallLayout(const QString &programFolder);
    // The installation of the running program (QCoreApplication's folder).
    static InstallLayout ofRunningProgram();

    QString top() const { return m_top; }
    QString programFolder() const;
    QString internalProgramFolder() const;
    QString pluginFolder() const;
    QString importerFolder() const;
    QString mapPluginFolder() const;
    // The test driver's folder; an installation has none.
    QString testingFolder() const;
    QString dataFolder() const;
    QString helpFolder() const;

    // The executable file of that name in the programs' (internal programs')
    // folder; empty when there is none.
    QString program(const QString &name) const;
    QString internalProgram(const QString &name) const;

    // A build folder (CMake's cache at its top) rather than an installation:
    // a program run from it registers the build with the desktop itself,
    // where an installation's files are its registration.
    bool isBuildFolder() const;

    // The folders relative to the top.
    static QString relativeProgramFolder();
    static QString relativeInternalProgramFolder();
    static QString relativeLibraryFolder();
    static QString relativeDataFolder();

private:
    QString below(const QString &relative) const;
    QString m_top;
};

} // namespace platform
