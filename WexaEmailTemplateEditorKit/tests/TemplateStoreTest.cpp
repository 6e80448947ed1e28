#include "CWTemplate.h"
#include "CWTemplateEntities.h"
#include "CWTemplatePreviewOperation.h"
#include "WTKViewArtwork.h"
#include "CWTemplateStore.h"
#include "platform/testmain/GalleryHelper.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace {

// A store in memory whose renders run on a pool of the test's own, with the
// finished previews counted as they are announced.
class TemplateStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CWTemplate::setPreviewQueue(&queue);
        observer = platform::NotificationCenter::defaultCenter().addObserver(
            &context, CWTemplatePreviewOperationDidFinishPreview, nullptr, [this](const platform::Notification &n) {
                finished << n.userInfo;
                onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
            });
    }
    void TearDown() override
    {
        queue.waitForDone();
        CWTemplate::setPreviewQueue(nullptr);
    }

    CWTemplate *newTemplate(const QString &name)
    {
        auto *t = store.managedObjectContext()->insertNewObject<CWTemplate>(QStringLiteral("Template"));
        t->setName(name);
        return t;
    }
    bool save() { return store.managedObjectContext()->save(); }
    // Waits until n previews in all have been announced.
    bool waitForPreviews(int n)
    {
        return QTest::qWaitFor([&] { return finished.size() >= n; }, 10000);
    }

    QThreadPool queue;
    QObject context;
    CWTemplateStore store;
    platform::ObserverToken observer = 0;
    QList<QVariantMap> finished;
    bool onMainThread = true;
};

TEST_F(TemplateStoreTest, SavedBodyIsRenderedIntoTheCacheAndAnnouncedOnTheMainThread)
{
    ASSERT_TRUE(store.isOpen());
    CWTemplate *t = newTemplate(QStringLiteral("Welcome"));
    t->setHtmlBody(QStringLiteral("<h1>Hello</h1><p>${contact.firstName}</p>"));
    EXPECT_FALSE(t->isGenerated());
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitForPreviews(1));
    EXPECT_TRUE(onMainThread);

    const QString path = CWTemplatePreviewOperation::previewFilePathForUniqueId(t->uniqueId());
    EXPECT_EQ(finished.first().value(QStringLiteral("ImageFilePath")).toString(), path);
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/Pelmora/Email Templates Preview Cache/")));
    const QImage saved(path);
    EXPECT_EQ(saved.size(), QSize(200, 200));
    EXPECT_TRUE(t->isGenerated());
    EXPECT_EQ(t->imageRepresentation(), QUrl::fromLocalFile(path));
    EXPECT_EQ(t->imageVersion(), 1);
}

TEST_F(TemplateStoreTest, OnlyBodyChangesQueueARender)
{
    CWTemplate *t = newTemplate(QStringLiteral("Plain"));
    t->setTextBody(QStringLiteral("first"));
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitForPreviews(1));

    struct Case { const char *what; std::function<void(CWTemplate *)> change; bool renders; };
    const QList<Case> cases = {
        { "subject", [](CWTemplate *x) { x->setSubject(QStringLiteral("s")); }, false },
        { "sender", [](CWTemplate *x) { x->setFrom(QStringLiteral("a@example.org")); }, false },
        { "name", [](CWTemplate *x) { x->setName(QStringLiteral("Renamed")); }, false },
        { "text body", [](CWTemplate *x) { x->setTextBody(QStringLiteral("second")); }, true },
        { "html body", [](CWTemplate *x) { x->setHtmlBody(QStringLiteral("<b>x</b>")); }, true },
    };
    int expectedRenders = 1;
    for (const Case &c : cases) {
        const qint64 version = t->imageVersion();
        c.change(t);
        ASSERT_TRUE(save()) << c.what;
        queue.waitForDone();
        if (c.renders)
            ++expectedRenders;
        // No more renders finish within the wait than the changes asked for.
        QTest::qWait(20);
        EXPECT_EQ(finished.size(), expectedRenders) << c.what;
        EXPECT_EQ(t->imageVersion(), version + (c.renders ? 1 : 0)) << c.what;
    }
}

TEST_F(TemplateStoreTest, MissingFileRendersOnceAndDeletionTakesThePicture)
{
    CWTemplate *t = newTemplate(QStringLiteral("Gone"));
    t->setTextBody(QStringLiteral("body"));
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitForPreviews(1));
    const QString path = CWTemplatePreviewOperation::previewFilePathForUniqueId(t->uniqueId());

    // The cache emptied behind the template's back: the next request renders,
    // requests while that render runs do not queue another.
    QFile::remove(path);
    t->deleteCache();
    EXPECT_FALSE(t->isGenerated());
    EXPECT_TRUE(t->imageRepresentation().isEmpty());
    EXPECT_TRUE(t->imageRepresentation().isEmpty());
    ASSERT_TRUE(waitForPreviews(2));
    queue.waitForDone();
    // No more renders finish within the wait.
    QTest::qWait(20);
    EXPECT_EQ(finished.size(), 2);
    EXPECT_TRUE(QFile::exists(path));

    t->mustBeDeleted();
    EXPECT_TRUE(t->imageRepresentation().isEmpty());
    EXPECT_EQ(t->imageTitle(), QStringLiteral("--"));
    store.managedObjectContext()->deleteObject(t);
    ASSERT_TRUE(save());
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(TemplateStoreTest, CacheFolderIsMadeBeforeWritingAndOutsideIdsStayInside)
{
    QDir(CWTemplatePreviewOperation::cacheFolder()).removeRecursively();
    CWTemplate *t = newTemplate(QStringLiteral("Odd id"));
    t->setUniqueId(QStringLiteral("../../escape"));
    t->setTextBody(QStringLiteral("x"));
    ASSERT_TRUE(save());
    ASSERT_TRUE(waitForPreviews(1));
    const QString path = finished.first().value(QStringLiteral("ImageFilePath")).toString();
    EXPECT_TRUE(finished.first().value(QStringLiteral("Written")).toBool());
    EXPECT_EQ(QFileInfo(path).absolutePath(), CWTemplatePreviewOperation::cacheFolder());
    EXPECT_TRUE(QFile::exists(path));
}

// A render that cannot finish says why: without HTML it logs and draws,
// writes and announces nothing; a cache that cannot hold the file (a plain
// file stands where its folder goes) is logged, and the picture is still
// announced as not written.
TEST_F(TemplateStoreTest, ARenderThatCannotFinishIsLoggedAndAnnouncedOnlyWithAPicture)
{
    static QStringList logged;
    logged.clear();
    platform::setLogSink([](const QString &line) { logged << line; });
    struct RestoreLog
    {
        ~RestoreLog() { platform::setLogSink(nullptr); }
    } restoreLog;

    struct Case { const char *id; QString html; bool blockCache; QString logLine; bool announced; };
    const QString blockedPath = CWTemplatePreviewOperation::previewFilePathForUniqueId(QStringLiteral("BLOCKED-1"));
    const QList<Case> cases = {
        { "EMPTY-1", QStringLiteral(""), false,
          QStringLiteral("[CWTemplatePreviewOperation run] Error: invalid finalized HTML!"), false },
        { "BLOCKED-1", QStringLiteral("<p>Hello</p>"), true,
          QStringLiteral("[CWTemplatePreviewOperation run] Error: can't write preview image to path:") + blockedPath, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        logged.clear();
        finished.clear();
        const QString folder = CWTemplatePreviewOperation::cacheFolder();
        QDir(folder).removeRecursively();
        // The blocking file goes however the case ends.
        struct Unblock
        {
            QString folder;
            ~Unblock() { QFile::remove(folder); }
        } unblock{folder};
        if (c.blockCache) {
            QFile blocker(folder);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        }
        CWTemplatePreviewOperation operation(QString::fromLatin1(c.id), c.html, QStringLiteral(""));
        operation.run();
        QCoreApplication::processEvents();
        EXPECT_TRUE(logged.join(u'\n').contains(c.logLine)) << logged.join(u'\n').toStdString();
        EXPECT_FALSE(QFileInfo(operation.previewFilePath()).isFile());
        ASSERT_EQ(finished.size(), c.announced ? 1 : 0);
        if (c.announced) {
            EXPECT_FALSE(finished.first().value(QStringLiteral("Written")).toBool());
            EXPECT_EQ(finished.first().value(QStringLiteral("ImageFilePath")).toString(), operation.previewFilePath());
            EXPECT_EQ(finished.first().value(QStringLiteral("Image")).value<QImage>().size(), QSize(850, 850));
        }
    }
}

// Two saves in quick succession render on two pool threads, and the first
// may finish last: the file keeps the later body's picture.
TEST_F(TemplateStoreTest, ARenderFinishingAfterALaterOneLeavesTheLaterPicture)
{
    const QString id = QStringLiteral("RACE-1");
    const auto page = [](const char *colour) {
        return QStringLiteral("<table width='100%' cellspacing='0' bgcolor='%1'>").arg(QLatin1String(colour))
            + QStringLiteral("<tr><td>&nbsp;</td></tr>").repeated(40) + QStringLiteral("</table>");
    };
    const QString older = page("#c00000");
    const QString newer = page("#0000c0");
    CWTemplatePreviewOperation first(id, older, QString());
    CWTemplatePreviewOperation second(id, newer, QString());
    second.run();
    first.run();
    QCoreApplication::processEvents();
    ASSERT_TRUE(waitForPreviews(1));

    const QImage written(first.previewFilePath());
    ASSERT_FALSE(written.isNull());
    const QColor middle = written.pixelColor(100, 100);
    EXPECT_GT(middle.blue(), 150) << middle.name().toStdString();
    EXPECT_LT(middle.red(), 80) << middle.name().toStdString();
    // The outdated picture is not announced either.
    QCoreApplication::processEvents();
    EXPECT_EQ(finished.size(), 1);

    // A render made after that one writes again.
    CWTemplatePreviewOperation third(id, older, QString());
    third.run();
    ASSERT_TRUE(waitForPreviews(2));
    EXPECT_GT(QImage(first.previewFilePath()).pixelColor(100, 100).red(), 150);
}

TEST(TemplateItem, TitlesAndSubtitlesByKind)
{
    CWTemplateStore store;
    struct Case { int invitation; QString subtitle; QString nameAndType; };
    const QList<Case> cases = {
        { 0, QString(), QStringLiteral("Party") },
        { 1, QStringLiteral("Task Invitation"), QStringLiteral("Party (Task Invitation)") },
        { 5, QStringLiteral("Event Update"), QStringLiteral("Party (Event Update)") },
    };
    for (const Case &c : cases) {
        auto *t = store.managedObjectContext()->insertNewObject<CWTemplate>(QStringLiteral("Template"));
        t->setName(QStringLiteral("Party"));
        t->setInvitation(c.invitation);
        EXPECT_EQ(t->imageSubtitle(), c.subtitle) << c.invitation;
        EXPECT_EQ(t->nameAndType(), c.nameAndType) << c.invitation;
        EXPECT_FALSE(t->uniqueId().isEmpty());
        t->mustBeDeleted();
        EXPECT_EQ(t->imageSubtitle(), QStringLiteral("--"));
    }
}

TEST(TemplatePreview, HtmlComesFromTheBodyOrTheText)
{
    EXPECT_EQ(CWTemplatePreviewOperation::finalizedHtml(QStringLiteral("<p>h</p>"), QStringLiteral("t")),
              QStringLiteral("<p>h</p>"));
    EXPECT_TRUE(CWTemplatePreviewOperation::finalizedHtml(QString(), QString()).isEmpty());
    // A plain body is shown as typed: what looks like markup stays text.
    EXPECT_EQ(CWTemplatePreviewOperation::finalizedHtml(QString(), QStringLiteral("<bold>a</bold>\nto <ann@example.org>")),
              QStringLiteral("&lt;bold&gt;a&lt;/bold&gt;<BR>to &lt;ann@example.org&gt;"));
}

TEST(TemplatePreview, PictureIsAPaperWithCutCornerAndShadow)
{
    const QImage corner = WTKViewArtwork::toolkitImage(QStringLiteral("documentCorner.png"));
    ASSERT_EQ(corner.size(), QSize(300, 300));
    // A message with a heading, and the empty document: both stand on the
    // same sheet, corner and shadow.
    struct Case { const char *what; QString html; bool redHeading; };
    const QList<Case> cases = {
        { "heading", QStringLiteral("<h1 style='color:#c00000'>Spring sale</h1><p>Dear ${contact.firstName},</p>"), true },
        { "empty", QStringLiteral("<html><body></body></html>"), false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage picture = CWTemplatePreviewOperation::renderPicture(c.html);
        if (c.redHeading)
            saveGalleryImage(QStringLiteral("template-preview-picture"), picture);
        ASSERT_EQ(picture.size(), QSize(850, 850));
        // Paper at (125,25): white inside, transparent beyond the cut corner,
        // shadow below the paper; the heading's red text at the top left, and
        // nothing there on the empty sheet.
        EXPECT_EQ(picture.pixelColor(125 + 300, 25 + 700), QColor(Qt::white));
        EXPECT_EQ(picture.pixelColor(125 + 590, 25 + 5).alpha(), 0);
        EXPECT_GT(picture.pixelColor(125 + 300, 25 + 800 + 8).alpha(), 20);
        bool red = false;
        for (int x = 125 + 4; x < 125 + 300 && !red; ++x)
            for (int y = 25 + 4; y < 25 + 90 && !red; ++y) {
                const QColor px = picture.pixelColor(x, y);
                red = px.red() > 150 && px.green() < 80 && px.blue() < 80;
            }
        EXPECT_EQ(red, c.redHeading);
        // The folded flap is the toolkit's corner picture, drawn over the cut
        // from (300, 0) of the paper: grey, opaque.
        for (const QPoint at : {QPoint(140, 120), QPoint(180, 190), QPoint(120, 20)}) {
            const QColor flap = picture.pixelColor(125 + 300 + at.x(), 25 + at.y());
            EXPECT_EQ(flap.alpha(), 255) << at.x() << "," << at.y();
            EXPECT_LT(flap.red(), 252);
            EXPECT_EQ(flap, corner.pixelColor(at)) << at.x() << "," << at.y();
        }
    }
}

// The message is laid out as an 800-point wide page with a margin of 8, then
// drawn into the 600-point paper: a block of 90 % of the page's 784 points
// stands on the paper three quarters as wide.
TEST(TemplatePreview, TheMessageIsLaidOutEightHundredWideAndDrawnIntoThePaper)
{
    const QImage picture = CWTemplatePreviewOperation::renderPicture(
        QStringLiteral("<table width='90%' cellspacing='0' cellpadding='0' bgcolor='#0000c0'>")
        + QStringLiteral("<tr><td>&nbsp;</td></tr>").repeated(40) + QStringLiteral("</table>"));
    const auto blue = [&](int x, int y) {
        const QColor c = picture.pixelColor(125 + x, 25 + y);
        return c.blue() > 150 && c.red() < 80 && c.green() < 80;
    };
    // 8 to about 714 of the page: 6 to about 535 of the paper.
    // Below the turned-down corner:
    EXPECT_FALSE(blue(3, 350));
    EXPECT_TRUE(blue(10, 350));
    EXPECT_TRUE(blue(528, 350));
    EXPECT_FALSE(blue(545, 350));
}

} // namespace
