#include "platform/foundation/InstallLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using platform::InstallLayout;

// The top of the installation, found from the folder a program runs in.
TEST(InstallLayout, TheTopIsFoundFromAProgramsFolderOfEitherKind)
{
    const QString bin = InstallLayout::relativeProgramFolder();
    const QString libexec = InstallLayout::relativeInternalProgramFolder();
    struct Case
    {
        const char *name;
        QString programFolder;
        QString top;
    };
    const Case cases[] = {
        {"a program a person starts", QStringLiteral("/opt/pelmora/") + bin, QStringLiteral("/opt/pelmora")},
        {"an internal program", QStringLiteral("/opt/pelmora/") + libexec, QStringLiteral("/opt/pelmora")},
        {"a trailing slash", QStringLiteral("/opt/pelmora/") + libexec + QStringLiteral("/"),
         QStringLiteral("/opt/pelmora")},
        {"directly below the root", QStringLiteral("/") + bin, QStringLiteral("/")},
        {"a test program's folder is one below the top", QStringLiteral("/build/tests"), QStringLiteral("/build")},
        // Only whole folder names count: "xbin" is not "bin".
        {"a folder ending in the same letters", QStringLiteral("/opt/x") + bin, QStringLiteral("/opt")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InstallLayout(c.programFolder).top(), c.top) << c.name;
}

// Each part is below the top, the same whichever program asks.
TEST(InstallLayout, EveryProgramOfAnInstallationFindsTheSameParts)
{
    const InstallLayout fromBin(QStringLiteral("/usr/") + InstallLayout::relativeProgramFolder());
    const InstallLayout fromLibexec(QStringLiteral("/usr/") + InstallLayout::relativeInternalProgramFolder());
    const QString lib = QStringLiteral("/usr/") + InstallLayout::relativeLibraryFolder();
    for (const InstallLayout &layout : {fromBin, fromLibexec}) {
        EXPECT_EQ(layout.programFolder(), QStringLiteral("/usr/") + InstallLayout::relativeProgramFolder());
        EXPECT_EQ(layout.internalProgramFolder(), QStringLiteral("/usr/") + InstallLayout::relativeInternalProgramFolder());
        EXPECT_EQ(layout.pluginFolder(), lib + QStringLiteral("/plugins"));
        EXPECT_EQ(layout.importerFolder(), lib + QStringLiteral("/importers"));
        EXPECT_EQ(layout.mapPluginFolder(), lib + QStringLiteral("/mapplugins"));
        EXPECT_EQ(layout.testingFolder(), lib + QStringLiteral("/testing"));
        EXPECT_EQ(layout.helpFolder(), QStringLiteral("/usr/") + InstallLayout::relativeDataFolder() + QStringLiteral("/help"));
    }
}

// A program is found only where its kind is installed, and only when it can
// be run; a build folder is told from an installation by CMake's cache.
TEST(InstallLayout, ProgramsAreFoundInTheirOwnFolderOnlyWhenExecutable)
{
    QTemporaryDir dir;
    QDir top(dir.path());
    ASSERT_TRUE(top.mkpath(InstallLayout::relativeProgramFolder()));
    ASSERT_TRUE(top.mkpath(InstallLayout::relativeInternalProgramFolder()));
    const auto make = [&](const QString &path, bool executable) {
        QFile file(top.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        file.setPermissions(executable ? QFileDevice::ReadOwner | QFileDevice::ExeOwner : QFileDevice::ReadOwner);
    };
    make(InstallLayout::relativeProgramFolder() + QStringLiteral("/Pelmora"), true);
    make(InstallLayout::relativeProgramFolder() + QStringLiteral("/PelmoraHelper"), false);
    make(InstallLayout::relativeInternalProgramFolder() + QStringLiteral("/PLMBackupRestore"), true);

    const InstallLayout layout(top.filePath(InstallLayout::relativeInternalProgramFolder()));
    EXPECT_EQ(layout.program(QStringLiteral("Pelmora")),
              top.filePath(InstallLayout::relativeProgramFolder() + QStringLiteral("/Pelmora")));
    EXPECT_TRUE(layout.program(QStringLiteral("PelmoraHelper")).isEmpty()) << "not executable";
    EXPECT_TRUE(layout.program(QStringLiteral("PLMBackupRestore")).isEmpty()) << "an internal program";
    EXPECT_EQ(layout.internalProgram(QStringLiteral("PLMBackupRestore")),
              top.filePath(InstallLayout::relativeInternalProgramFolder() + QStringLiteral("/PLMBackupRestore")));
    EXPECT_TRUE(layout.internalProgram(QStringLiteral("Pelmora")).isEmpty());

    EXPECT_FALSE(layout.isBuildFolder());
    make(QStringLiteral("CMakeCache.txt"), false);
    EXPECT_TRUE(layout.isBuildFolder());
}

} // namespace
