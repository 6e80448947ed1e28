#include "DesktopEntry.h"
#include "LoginItems.h"
#include "WFKApplicationAdditions.h"

#include "platform/testmain/LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

class LoginItemsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
            + QStringLiteral("/autostart");
        QDir(folder).removeRecursively();
    }
    void TearDown() override { QDir(folder).removeRecursively(); }

    QStringList files() const { return QDir(folder).entryList({"*.desktop"}, QDir::Files, QDir::Name); }
    QByteArray fileText(const QString &name) const
    {
        QFile file(folder + '/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The arguments the desktop starts an entry with.
    QStringList execArguments(const QString &name) const
    {
        const auto entry = DesktopEntry::parse(fileText(name));
        return entry ? DesktopEntry::splitExec(entry->value("Exec")).value_or(QStringList()) : QStringList();
    }
    void writeFile(const QString &name, const QByteArray &text) const
    {
        QDir().mkpath(folder);
        QFile file(folder + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QString folder;
};

// Makes the file impossible to remove while it lives: a folder without write
// permission stops every user but root; root needs the file marked
// immutable, which some file systems and containers do not allow.
class Unremovable
{
public:
    explicit Unremovable(const QString &file)
        : m_file(file)
        , m_folder(QFileInfo(file).absolutePath())
    {
        if (::geteuid() != 0) {
            m_chmodded = QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            return;
        }
        m_fd = ::open(QFile::encodeName(file).constData(), O_RDONLY);
        int flags = 0;
        if (m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~Unremovable()
    {
        if (m_chmodded)
            QFile::setPermissions(m_folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (m_immutable) {
            int flags = 0;
            if (::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
            }
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool holds() const { return (m_chmodded || m_immutable) && QFileInfo::exists(m_file); }

private:
    QString m_file;
    QString m_folder;
    int m_fd = -1;
    bool m_chmodded = false;
    bool m_immutable = false;
};

QString printed(const std::function<int(FILE *)> &print, int *result)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *out = open_memstream(&buffer, &size);
    *result = print(out);
    std::fclose(out);
    const QString text = QString::fromUtf8(buffer, qsizetype(size));
    std::free(buffer);
    return text;
}

} // namespace

TEST(DesktopEntry, execArgumentsRoundTripThroughQuotingAndValueEscaping)
{
    const QString paths[] = {
        "/usr/bin/plain",
        "/opt/My App/run",
        "/opt/we\"ird $HOME `id` \\x/app",
        "/opt/100%/app",
        "/opt/semi;colon&amp|pipe/app",
    };
    for (const QString &path : paths) {
        DesktopEntry entry;
        entry.setValue("Exec", DesktopEntry::quoteExecArgument(path) + " --flag");
        const auto parsed = DesktopEntry::parse(entry.toText());
        ASSERT_TRUE(parsed) << path.toStdString();
        const auto arguments = DesktopEntry::splitExec(parsed->value("Exec"));
        ASSERT_TRUE(arguments) << path.toStdString();
        EXPECT_EQ(*arguments, QStringList({path, "--flag"})) << path.toStdString();
    }
    EXPECT_EQ(DesktopEntry::quoteExecArgument("/opt/a b"), "\"/opt/a b\"");
    EXPECT_EQ(DesktopEntry::quoteExecArgument("/opt/x$y"), "\"/opt/x\\$y\"");
    EXPECT_EQ(DesktopEntry::quoteExecArgument("/opt/50%"), "/opt/50%%");
    EXPECT_FALSE(DesktopEntry::splitExec("\"/opt/open"));
}

TEST(DesktopEntry, valuesCannotAddKeysOrGroups)
{
    DesktopEntry entry;
    entry.setValue("Name", "App\nExec=/bin/evil\n[Other]");
    const QByteArray text = entry.toText();
    EXPECT_EQ(text.count('\n'), 2); // the group line and the one key
    const auto parsed = DesktopEntry::parse(text);
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->contains("Exec"));
    EXPECT_EQ(parsed->value("Name"), "App\nExec=/bin/evil\n[Other]");
    EXPECT_FALSE(DesktopEntry::parse("Name=x\n"));
}

TEST_F(LoginItemsTest, addedItemIsAnEscapedDesktopFileAndReadsBack)
{
    const QString path = "/opt/My Apps/Pel$mora \"beta\"";
    EXPECT_EQ(GetCountOfLoginItems(kLoginItemsCurrentUser), 0);
    ASSERT_TRUE(AddLoginItemWithPropertiesToUser(kLoginItemsCurrentUser, path, true));
    ASSERT_EQ(files(), QStringList({"Pel_mora__beta_.desktop"}));
    const QByteArray text = fileText(files().first());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\nType=Application\n"));
    EXPECT_TRUE(text.contains("Exec=\"/opt/My Apps/Pel\\\\$mora \\\\\"beta\\\\\"\"\n")) << text.constData();
    EXPECT_TRUE(text.contains("X-Pelmora-Hide=true\n"));
    EXPECT_FALSE(text.contains("Hidden=")); // "Hidden" would mean a deleted entry

    EXPECT_EQ(GetCountOfLoginItems(kLoginItemsCurrentUser), 1);
    EXPECT_EQ(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemFullPath, 0), path);
    EXPECT_EQ(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemName, 0), "Pel$mora \"beta\"");
    EXPECT_EQ(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemHideInfo, 0), "true");
}

TEST_F(LoginItemsTest, refusedArgumentsAnswerNothing)
{
    ASSERT_TRUE(AddLoginItemWithPropertiesToUser(kLoginItemsCurrentUser, "/usr/bin/app/", false));
    EXPECT_EQ(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemName, 0), "app");
    EXPECT_EQ(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemHideInfo, 0), "false");

    const struct {
        int user, property;
        long index;
    } missing[] = {{kLoginItemsCurrentUser, 4, 0}, {kLoginItemsCurrentUser, 0, 0}, {kLoginItemsCurrentUser, 1, 1},
                   {kLoginItemsCurrentUser, 1, -1}, {7, 1, 0}};
    for (const auto &m : missing)
        EXPECT_FALSE(ReturnLoginItemPropertyAtIndex(m.user, m.property, m.index)) << m.user << m.property << m.index;
    EXPECT_EQ(GetCountOfLoginItems(7), 0);
    EXPECT_FALSE(AddLoginItemWithPropertiesToUser(7, "/usr/bin/x", false));
    EXPECT_FALSE(AddLoginItemWithPropertiesToUser(kLoginItemsCurrentUser, "/usr/bin/x\nExec=/bin/evil", false));
    EXPECT_FALSE(AddLoginItemWithPropertiesToUser(kLoginItemsCurrentUser, "", false));
    EXPECT_FALSE(AddLoginItemWithPropertiesToUser(kLoginItemsCurrentUser, "/usr/bin/x", false, {"a\nExec=/bin/evil"}));
    EXPECT_FALSE(RemoveLoginItemAtIndex(kLoginItemsCurrentUser, 1)); // index == count
    EXPECT_FALSE(RemoveLoginItemAtIndex(7, 0));
    EXPECT_EQ(GetCountOfLoginItems(kLoginItemsCurrentUser), 1);
}

TEST_F(LoginItemsTest, foreignAndDeletedEntries)
{
    writeFile("a-other.desktop", "[Desktop Entry]\nType=Application\nExec=/usr/bin/other --minimized %U\n");
    writeFile("b-removed.desktop", "[Desktop Entry]\nExec=/usr/bin/gone\nHidden=true\n");
    writeFile("c-notes.txt", "[Desktop Entry]\nExec=/usr/bin/notes\n");
    EXPECT_EQ(GetCountOfLoginItems(kLoginItemsCurrentUser), 1);
    EXPECT_EQ(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemFullPath, 0), "/usr/bin/other");
    EXPECT_FALSE(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemHideInfo, 0));

    // An entry that names no program is an item without a path: neither its
    // path nor its name is answered (not an empty text), so printing stops.
    writeFile("d-noexec.desktop", "[Desktop Entry]\nType=Application\nX-Pelmora-Hide=false\n");
    writeFile("e-emptyexec.desktop", "[Desktop Entry]\nType=Application\nExec=\nX-Pelmora-Hide=false\n");
    ASSERT_EQ(GetCountOfLoginItems(kLoginItemsCurrentUser), 3);
    for (long index : {1L, 2L}) {
        EXPECT_FALSE(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemFullPath, index)) << index;
        EXPECT_FALSE(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemName, index)) << index;
        EXPECT_EQ(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemHideInfo, index), "false");
        int result = -1;
        EXPECT_EQ(printed([index](FILE *out) { return PrintOutLoginItemAtIndex(kLoginItemsCurrentUser, index, out); },
                          &result),
                  "");
        EXPECT_EQ(result, 0) << index;
    }
}

TEST_F(LoginItemsTest, printing)
{
    int result = -1;
    EXPECT_EQ(printed([](FILE *out) { return PrintOutAllLoginItems(kLoginItemsCurrentUser, out); }, &result),
              "LoginItems are Empty (i.e. there are no LoginItems)");
    EXPECT_EQ(result, 1);

    ASSERT_TRUE(AddLoginItemWithPropertiesToUser(kLoginItemsCurrentUser, "/usr/bin/app", true));
    EXPECT_EQ(printed([](FILE *out) { return PrintOutAllLoginItems(kLoginItemsCurrentUser, out); }, &result),
              "LoginItem Index 0:\n\tFull path to App: /usr/bin/app\n\tHide Info:        true\n"
              "\tExecutable Name:  app\n");
    EXPECT_EQ(result, 1);
    EXPECT_EQ(printed([](FILE *out) { return PrintOutLoginItemAtIndex(kLoginItemsCurrentUser, 1, out); }, &result), "");
    EXPECT_EQ(result, 0);
    EXPECT_EQ(printed([](FILE *out) { return PrintNumberOfLoginItems(kLoginItemsCurrentUser, out); }, &result),
              "The number of LoginItems is: 1");
    EXPECT_EQ(result, 1);

    // An item without the hide flag stops the printing there.
    writeFile("z-foreign.desktop", "[Desktop Entry]\nExec=/usr/bin/foreign\n");
    printed([](FILE *out) { return PrintOutAllLoginItems(kLoginItemsCurrentUser, out); }, &result);
    EXPECT_EQ(result, 0);
}

TEST_F(LoginItemsTest, setAutoLaunchKeepsOneHiddenItemPerApplicationName)
{
    const QString name = WFKApplicationAdditions::applicationName();
    EXPECT_EQ(name, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_FALSE(WFKApplicationAdditions::autoLaunch());

    EXPECT_TRUE(WFKApplicationAdditions::setAutoLaunch(true));
    EXPECT_TRUE(WFKApplicationAdditions::setAutoLaunch(true));
    EXPECT_TRUE(WFKApplicationAdditions::autoLaunch());
    ASSERT_EQ(GetCountOfLoginItems(kLoginItemsCurrentUser), 1);
    EXPECT_EQ(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemFullPath, 0),
              QCoreApplication::applicationFilePath());
    EXPECT_EQ(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemHideInfo, 0), "true");
    // The desktop starts the entry as it is: the program is told to hide.
    EXPECT_EQ(execArguments(files().first()),
              (QStringList{QCoreApplication::applicationFilePath(), WFKApplicationAdditions::hiddenLaunchArgument()}));
    EXPECT_FALSE(WFKApplicationAdditions::launchedHidden());

    // Other paths ending in the same name are removed too; other names stay.
    ASSERT_TRUE(AddLoginItemWithPropertiesToUser(kLoginItemsCurrentUser, "/elsewhere/" + name, false));
    ASSERT_TRUE(AddLoginItemWithPropertiesToUser(kLoginItemsCurrentUser, "/usr/bin/keepme", false));
    ASSERT_EQ(GetCountOfLoginItems(kLoginItemsCurrentUser), 3);
    EXPECT_TRUE(WFKApplicationAdditions::setAutoLaunch(false));
    EXPECT_FALSE(WFKApplicationAdditions::autoLaunch());
    EXPECT_TRUE(WFKApplicationAdditions::autoLaunchForApp("keepme"));
    EXPECT_EQ(GetCountOfLoginItems(kLoginItemsCurrentUser), 1);

    // Another program is not known to take the argument.
    EXPECT_TRUE(WFKApplicationAdditions::setAutoLaunch(true, "/opt/Tool.app/"));
    EXPECT_TRUE(WFKApplicationAdditions::autoLaunchForApp("Tool.app"));
    EXPECT_EQ(execArguments("Tool.app.desktop"), QStringList{"/opt/Tool.app/"});
    EXPECT_EQ(WFKApplicationAdditions::applicationNameForPath("/opt/Tool.app/"), "Tool.app");
}

TEST_F(LoginItemsTest, anyUserUsesTheSystemFolder)
{
    QTemporaryDir system;
    const QByteArray saved = qgetenv("XDG_CONFIG_DIRS");
    qputenv("XDG_CONFIG_DIRS", (system.path() + ":/etc/xdg").toUtf8());
    EXPECT_TRUE(AddLoginItemWithPropertiesToUser(kLoginItemsAnyUser, "/usr/bin/everyone", false));
    EXPECT_TRUE(QFileInfo::exists(system.path() + "/autostart/everyone.desktop"));
    EXPECT_EQ(GetCountOfLoginItems(kLoginItemsAnyUser), 1);
    EXPECT_EQ(GetCountOfLoginItems(kLoginItemsCurrentUser), 0);
    EXPECT_TRUE(RemoveLoginItemAtIndex(kLoginItemsAnyUser, 0));
    EXPECT_EQ(GetCountOfLoginItems(kLoginItemsAnyUser), 0);
    qputenv("XDG_CONFIG_DIRS", saved);
}

// A login item of the application that cannot be removed stops the change
// with a log line: no second item opening the application is added beside
// it, and the answer says the change failed.
TEST_F(LoginItemsTest, anItemThatCannotBeRemovedStopsSetAutoLaunch)
{
    ASSERT_TRUE(AddLoginItemWithPropertiesToUser(kLoginItemsCurrentUser, "/old/place/Tool", false));
    ASSERT_EQ(files().size(), 1);
    const Unremovable stuck(folder + '/' + files().first());
    if (!stuck.holds())
        GTEST_SKIP() << "this file system lets the test user remove any file";

    for (bool flag : {true, false}) {
        LogCapture log;
        EXPECT_FALSE(WFKApplicationAdditions::setAutoLaunch(flag, "/new/place/Tool")) << flag;
        EXPECT_TRUE(log.contains("WFKApplicationAdditions::setAutoLaunch - catched exception:the login item Tool at "
                                 "index 0 could not be removed\ncan't set autolaunch:0 forPath:/new/place/Tool"))
            << log.lines().join('|').toStdString();
        ASSERT_EQ(GetCountOfLoginItems(kLoginItemsCurrentUser), 1) << flag;
        EXPECT_EQ(ReturnLoginItemPropertyAtIndex(kLoginItemsCurrentUser, kLoginItemFullPath, 0), "/old/place/Tool");
    }
}
