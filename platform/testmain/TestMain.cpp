// Shared main of every test program: a QApplication on the offscreen platform
// and a fresh home folder, so no test ever reads or writes the user's files,
// and each test given back the process-wide state it began with.
// Started again by a crash-safety test, it runs that test's writer instead
// (in the parent's home folder, which it inherits).

#include "CrashSafety.h"
#include "TestIsolation.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv)
{
    if (const int exitCode = testsupport::runCrashWriterIfAsked(argc, argv); exitCode >= 0)
        return exitCode;
    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/pelmora-test-XXXXXX"));
    if (!home.isValid())
        return 2;
    const QByteArray root = home.path().toLocal8Bit();
    const struct {
        const char *name;
        const char *sub;
    } vars[] = {
        {"HOME", ""},
        {"XDG_CONFIG_HOME", "/.config"},
        {"XDG_DATA_HOME", "/.local/share"},
        {"XDG_CACHE_HOME", "/.cache"},
        {"XDG_STATE_HOME", "/.local/state"},
        {"XDG_RUNTIME_DIR", "/run"},
    };
    for (const auto &v : vars) {
        const QByteArray path = root + v.sub;
        QDir().mkpath(QString::fromLocal8Bit(path));
        setenv(v.name, path.constData(), 1);
    }
    QFile::setPermissions(home.path() + QStringLiteral("/run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PelmoraTests"));
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::TestIsolation);
    return RUN_ALL_TESTS();
}
