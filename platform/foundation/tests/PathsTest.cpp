#include "platform/foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace paths = platform::paths;

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 0777;
}

} // namespace

TEST(Paths, StandardFoldersFollowXdgAndExist)
{
    const QString support = paths::applicationSupportFolder();
    EXPECT_EQ(support, qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Pelmora"));
    EXPECT_TRUE(QFileInfo(support).isDir());
    const QString cache = paths::metadataCacheFolder();
    EXPECT_EQ(cache, qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/Metadata/Pelmora"));
    EXPECT_TRUE(QFileInfo(cache).isDir());
    const QString caches = paths::cachesFolder();
    EXPECT_EQ(caches, qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/Pelmora"));
    EXPECT_TRUE(QFileInfo(caches).isDir());
}

TEST(Paths, PrivateFolderIsCreatedMode0700AndNarrowedWhenOurs)
{
    QString error;
    const QString folder = paths::privateTemporaryFolder(&error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    EXPECT_TRUE(folder.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/')));
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_TRUE(paths::privateFolderProblem(folder, getuid()).isEmpty());

    ::chmod(QFile::encodeName(folder).constData(), 0755);
    EXPECT_FALSE(paths::privateFolderProblem(folder, getuid()).isEmpty());
    EXPECT_EQ(paths::privateTemporaryFolder(), folder);
    EXPECT_EQ(modeOf(folder), 0700u);
}

TEST(Paths, PrivateFolderThatIsALinkIsRefused)
{
    QTemporaryDir base;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(base.isValid() && elsewhere.isValid());
    // Plant a link where the private folder will be looked for.
    QString error;
    const QString expected = paths::privateTemporaryFolderIn(base.path(), &error);
    ASSERT_FALSE(expected.isEmpty()) << error.toStdString();
    ASSERT_TRUE(QDir(expected).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), expected));

    error.clear();
    EXPECT_TRUE(paths::privateTemporaryFolderIn(base.path(), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(paths::privateFolderProblem(expected, getuid()).isEmpty());

    // A plain file in its place is refused too.
    ASSERT_TRUE(QFile::remove(expected));
    QFile file(expected);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(paths::privateTemporaryFolderIn(base.path(), &error).isEmpty());
}

TEST(Paths, PrivateFolderOfAnotherOwnerIsRefused)
{
    const QString folder = paths::privateTemporaryFolder();
    ASSERT_FALSE(folder.isEmpty());
    const QString problem = paths::privateFolderProblem(folder, getuid() + 1);
    EXPECT_TRUE(problem.contains(QStringLiteral("another user"))) << problem.toStdString();
}

TEST(Paths, ExclusiveFilesAndEmptying)
{
    QString error;
    const QString first = paths::createExclusiveTemporaryFile(QStringLiteral("mail-XXXXXX.eml"), &error);
    ASSERT_FALSE(first.isEmpty()) << error.toStdString();
    const QString second = paths::createExclusiveTemporaryFile(QStringLiteral("mail-XXXXXX.eml"));
    EXPECT_NE(first, second);
    EXPECT_TRUE(first.endsWith(QStringLiteral(".eml")));
    EXPECT_EQ(QFileInfo(first).path(), paths::privateTemporaryFolder());
    EXPECT_EQ(modeOf(first), 0600u);
    EXPECT_TRUE(paths::createExclusiveTemporaryFile(QStringLiteral("../escape-XXXXXX"), &error).isEmpty());
    EXPECT_TRUE(paths::createExclusiveTemporaryFile(QStringLiteral("sub/dir-XXXXXX"), &error).isEmpty());

    // Emptying removes a link but not what it points to.
    QTemporaryDir outside;
    const QString kept = outside.path() + QStringLiteral("/kept");
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::WriteOnly));
    keptFile.close();
    const QString folder = paths::privateTemporaryFolder();
    ASSERT_TRUE(QFile::link(outside.path(), folder + QStringLiteral("/link")));
    QDir(folder).mkpath(QStringLiteral("nested/deeper"));
    ASSERT_TRUE(paths::emptyPrivateTemporaryFolder(&error)) << error.toStdString();
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFile::exists(kept));
}

TEST(Paths, RecordIdsBecomeSingleSafeComponents)
{
    const QString nul(QChar(0));
    const struct {
        QString id;
        QString encoded;
    } cases[] = {
        {QStringLiteral("ABC-123:ABPerson"), QStringLiteral("ABC-123:ABPerson")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("%2E.%2F..%2Fetc%2Fpasswd")},
        {QStringLiteral(".hidden"), QStringLiteral("%2Ehidden")},
        {QStringLiteral(".."), QStringLiteral("%2E.")},
        {QStringLiteral("a\\b"), QStringLiteral("a%5Cb")},
        {QStringLiteral("100%"), QStringLiteral("100%25")},
        {QStringLiteral("a") + nul + QStringLiteral("b\n"), QStringLiteral("a%00b%0A")},
        {QString(), QStringLiteral("%")},
        {QStringLiteral("ünïcode.ics"), QStringLiteral("ünïcode.ics")},
    };
    for (const auto &c : cases) {
        const QString encoded = paths::encodedFileName(c.id);
        EXPECT_EQ(encoded, c.encoded) << c.id.toStdString();
        EXPECT_EQ(paths::decodedFileName(encoded), c.id) << c.id.toStdString();
        EXPECT_FALSE(paths::pathInside(QStringLiteral("/data/folder"), encoded).isEmpty()) << c.id.toStdString();
    }
}

TEST(Paths, PathInsideRefusesEscapes)
{
    const QString folder = QStringLiteral("/data/folder");
    const struct {
        const char *name;
        QString expected;
    } cases[] = {
        {"file.txt", QStringLiteral("/data/folder/file.txt")},
        {"sub/file.txt", QStringLiteral("/data/folder/sub/file.txt")},
        {"sub/../file.txt", QStringLiteral("/data/folder/file.txt")},
        {"..", QString()},
        {".", QString()},
        {"../folder2/x", QString()},
        {"sub/../../x", QString()},
        {"", QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(paths::pathInside(folder, QString::fromUtf8(c.name)), c.expected) << c.name;
    EXPECT_EQ(paths::pathInside(QStringLiteral("/data/folder/"), QStringLiteral("x")), QStringLiteral("/data/folder/x"));
    EXPECT_TRUE(paths::pathInside(folder, QStringLiteral("a") + QChar(0)).isEmpty());
}
