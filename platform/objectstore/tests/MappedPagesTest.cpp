// A file store is read through a mapping of its file, which keeps every page
// a read touched resident in the process: a context can give those pages
// back, and reads and saves go on as before, mapping the pages again.

#include "ObjectStoreFixture.h"

#include <QFile>
#include <QFileInfo>

using namespace platform;

namespace {

// The resident bytes of the process's mappings of the file at `path`, as
// the kernel counts them (/proc/self/smaps); -1 when it cannot be read.
qint64 residentBytesMapped(const QString &path)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QByteArray file = QFileInfo(path).canonicalFilePath().toUtf8();
    qint64 bytes = 0;
    bool inFile = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // A mapping's first line starts with its address range; the lines
        // of its counts start with a name and a colon.
        const qsizetype dash = line.indexOf('-');
        if (dash > 0 && dash < line.indexOf(' ')) {
            inFile = line.endsWith(' ' + file);
            continue;
        }
        if (inFile && line.startsWith("Rss:"))
            bytes += line.mid(4).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return bytes;
}

} // namespace

TEST_F(ObjectStoreTest, MappedPagesGoBackAndReadsAndSavesGoOn)
{
    // Some 8 MB of rows, read again by a new connection through the mapping.
    constexpr int count = 4000;
    for (int i = 0; i < count; ++i)
        insert(QStringLiteral("Task"), { { QStringLiteral("title"), QString(2000, QLatin1Char('a' + i % 26)) },
                                            { QStringLiteral("uniqueId"), QStringLiteral("t-%1").arg(i) } });
    save();
    close();
    open();
    ASSERT_EQ(fetch(QStringLiteral("Task")).size(), count);
    const qint64 mapped = residentBytesMapped(path());
    if (mapped <= 0)
        GTEST_SKIP() << "the store is not read through a mapping here";
    EXPECT_GT(mapped, 4 * 1024 * 1024) << "the read did not go through the mapping";

    context->releaseMappedStorePages();
    EXPECT_EQ(residentBytesMapped(path()), 0);

    // The same connection reads its rows and saves new ones.
    const QList<ManagedObject *> found = fetch(QStringLiteral("Task"), QStringLiteral("uniqueId == %@"),
                                               { QStringLiteral("t-27") });
    ASSERT_EQ(found.size(), 1);
    context->refreshObject(found.first(), false);
    EXPECT_EQ(found.first()->valueForKey(QStringLiteral("title")).toString(), QString(2000, QLatin1Char('b')));
    insert(QStringLiteral("Task"), { { QStringLiteral("uniqueId"), QStringLiteral("t-new") } });
    save();
    close();
    open();
    EXPECT_EQ(fetch(QStringLiteral("Task")).size(), count + 1);
    EXPECT_EQ(fetch(QStringLiteral("Task"), QStringLiteral("uniqueId == %@"), { QStringLiteral("t-new") }).size(), 1);
}
