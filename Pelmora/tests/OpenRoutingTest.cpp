// Every file type and URL scheme handed to the program, opened at once and
// queued during launch: both go the same way, a queued batch only imports
// its contact and calendar files together.

#include "ShellTestSupport.h"

#include "WABController.h"
#include "WABMenuController.h"
#include "WABOpenRouter.h"

#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class OpenRoutingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char *name :
             {"WABAddressBookController", "WABCalendarController", "WABTaskImportController",
              "WABContactLocalWindowController", "WABEventLocalWindowController", "WABTaskLocalWindowController",
              "WABProjectLocalWindowController", "WABAddressBookMailTemplates", "WABDBBackupController"})
            services.add(QLatin1String(name));
        writePlist(QStringLiteral("card.abcdp"), {{QStringLiteral("UID"), QStringLiteral("AB-1:ABPerson")}});
        writePlist(QStringLiteral("plan.nv4project"), {{QStringLiteral("uniqueId"), QStringLiteral("P-7")}});
        writePlist(QStringLiteral("wrongtype.nv4project"), {{QStringLiteral("uniqueId"), 42}});
        QFile garbage(path(QStringLiteral("garbage.abcdp")));
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write("not a property list");
    }
    void TearDown() override
    {
        WABMenuController::resetSharedInstance();
        WABController::resetSharedInstance();
    }

    QString path(const QString &name) const { return dir.filePath(name); }
    void writePlist(const QString &name, const QVariantMap &content)
    {
        ASSERT_TRUE(platform::PropertyList::writeFile(path(name), content, platform::PlistFormat::Xml));
    }

    // Opens while running, one at a time.
    QStringList openLive(const QStringList &files, const QStringList &urls)
    {
        services.log.clear();
        WABMenuController *delegate = WABMenuController::sharedInstance();
        for (const QString &file : files)
            delegate->openFile(file);
        for (const QString &url : urls)
            delegate->openURL(url);
        return services.log;
    }

    // Handed over while launching, replayed afterwards.
    QStringList openQueued(const QStringList &files, const QStringList &urls)
    {
        WABMenuController::resetSharedInstance();
        services.log.clear();
        WABMenuController *delegate = WABMenuController::sharedInstance();
        delegate->applicationWillFinishLaunching();
        for (const QString &file : files)
            EXPECT_TRUE(delegate->openFile(file)) << file.toStdString();
        for (const QString &url : urls)
            delegate->openURL(url);
        EXPECT_TRUE(services.log.isEmpty()) << "nothing opens while launching";
        WABController::sharedInstance()->openDoubleClickedFiles();
        // The next delegate is a running one again.
        WABMenuController::resetSharedInstance();
        return services.log;
    }

    QTemporaryDir dir;
    ServiceStandIns services;
};

TEST_F(OpenRoutingTest, EveryFileTypeAndSchemeLiveAndQueuedAlike)
{
    const struct {
        QString file;
        QString url;
        QString expected; // empty: nothing is opened
    } cases[] = {
        {path("a.vcf"), {}, "WABAddressBookController._importContactsWithFilenames(" + path("a.vcf") + ")"},
        {path("a.vcard"), {}, "WABAddressBookController._importContactsWithFilenames(" + path("a.vcard") + ")"},
        {path("a.ics"), {}, "WABCalendarController.checkCalendarWithFilenames(" + path("a.ics") + ")"},
        {path("a.vcs"), {}, "WABTaskImportController.importEventsAndTasksWithFilenames(" + path("a.vcs") + ")"},
        {path("card.abcdp"), {}, "WABContactLocalWindowController.openInSeparateWindowWithContactId(AB-1:ABPerson)"},
        {path("garbage.abcdp"), {}, {}},
        {path("free.ifb"), {}, {}},
        {path("plan.nv4project"), {}, "WABProjectLocalWindowController.openInSeparateWindowWithProjectId(P-7)"},
        {path("wrongtype.nv4project"), {}, {}},
        {path("missing.nv4project"), {}, {}},
        {path("t.nv4email"), {}, "WABAddressBookMailTemplates.addTemplateWithFilename(" + path("t.nv4email") + ")"},
        {path("b.plmbackup"), {}, "WABDBBackupController.restoreDBFromFile(" + path("b.plmbackup") + ")"},
        {path("b.nv4backup"), {}, "WABDBBackupController.restoreDBFromFile(" + path("b.nv4backup") + ")"},
        // Without a task or event store, record files find nothing.
        {path("T-1.nv4task"), {}, {}},
        {path("E-1.nv4event"), {}, {}},
        {{}, "addressbook://AB-1:ABPerson", "WABContactLocalWindowController.openInSeparateWindowWithContactId(AB-1:ABPerson)"},
        {{}, "addressbook://AB-1?edit", "WABContactLocalWindowController.editInSeparateWindowWithContactId(AB-1)"},
        {{}, "event://E-2", "WABEventLocalWindowController.openInSeparateWindowWithEventId(E-2)"},
        {{}, "event://E-2?edit", "WABEventLocalWindowController.editInSeparateWindowWithEventId(E-2)"},
        {{}, "task://ABC-123", "WABTaskLocalWindowController.openInSeparateWindowWithTaskId(ABC-123)"},
        {{}, "task://ABC-123?edit", "WABTaskLocalWindowController.editInSeparateWindowWithTaskId(ABC-123)"},
        {{}, "task://ABC-123?editx", "WABTaskLocalWindowController.openInSeparateWindowWithTaskId(ABC-123?editx)"},
        {{}, "project://P-7?edit", "WABProjectLocalWindowController.editInSeparateWindowWithProjectId(P-7)"},
        {{}, "project://P-7", "WABProjectLocalWindowController.openInSeparateWindowWithProjectId(P-7)"},
        {{}, "webcal://example.org/cal.ics", "WABCalendarController.startSubscriptionToURL(webcal://example.org/cal.ics)"},
        {{}, "mailto:someone@example.org", {}},
        {{}, "Task://X", {}},
    };
    for (const auto &c : cases) {
        const QStringList files = c.file.isEmpty() ? QStringList() : QStringList{c.file};
        const QStringList urls = c.url.isEmpty() ? QStringList() : QStringList{c.url};
        const QStringList expected = c.expected.isEmpty() ? QStringList() : QStringList{c.expected};
        const std::string what = (c.file + c.url).toStdString();
        EXPECT_EQ(openLive(files, urls), expected) << "live: " << what;
        EXPECT_EQ(openQueued(files, urls), expected) << "queued: " << what;
    }
}

// The record files and links open in their order of arrival first; then
// the calendar files, the vCalendar files and the contact files, each kind
// in one import.
TEST_F(OpenRoutingTest, QueuedFilesAreImportedTogetherAfterTheLinks)
{
    const QStringList files{path("one.vcf"), path("x.ics"), path("card.abcdp"), path("two.vcard"),
                            path("p.vcs"), path("y.ics")};
    const QStringList urls{QStringLiteral("task://B"), QStringLiteral("addressbook://A?edit")};
    EXPECT_EQ(openQueued(files, urls),
              QStringList({QStringLiteral("WABContactLocalWindowController.openInSeparateWindowWithContactId(AB-1:ABPerson)"),
                           QStringLiteral("WABTaskLocalWindowController.openInSeparateWindowWithTaskId(B)"),
                           QStringLiteral("WABContactLocalWindowController.editInSeparateWindowWithContactId(A)"),
                           "WABCalendarController.checkCalendarWithFilenames(" + path("x.ics") + "," + path("y.ics")
                               + ")",
                           "WABTaskImportController.importEventsAndTasksWithFilenames(" + path("p.vcs") + ")",
                           "WABAddressBookController._importContactsWithFilenames(" + path("one.vcf") + ","
                               + path("two.vcard") + ")"}));
}

// Every file the user sees something of in the main window, and every
// link, bring the main window forward; a record file opens its own window
// only. Alike while running and after the launch.
TEST_F(OpenRoutingTest, TheMainWindowComesForwardForWhatShowsInIt)
{
    const struct {
        QString file;
        QString url;
        bool forward;
    } cases[] = {
        {path("a.vcf"), {}, true},
        {path("a.ics"), {}, true},
        {path("a.vcs"), {}, true},
        {path("card.abcdp"), {}, true},
        {path("free.ifb"), {}, true},
        {path("E-1.nv4event"), {}, false},
        {path("plan.nv4project"), {}, false},
        {path("t.nv4email"), {}, false},
        {{}, "addressbook://AB-1?edit", true},
        {{}, "webcal://example.org/cal.ics", true},
        {{}, "event://E-2", true},
        {{}, "task://ABC-123?edit", true},
        {{}, "project://P-7", true},
        {{}, "mailto:someone@example.org", false},
    };
    QMainWindow *window = WABController::sharedInstance()->mainWindow();
    ASSERT_NE(window, nullptr);
    for (const auto &c : cases) {
        const QStringList files = c.file.isEmpty() ? QStringList() : QStringList{c.file};
        const QStringList urls = c.url.isEmpty() ? QStringList() : QStringList{c.url};
        const std::string what = (c.file + c.url).toStdString();
        window->hide();
        openLive(files, urls);
        EXPECT_EQ(window->isVisible(), c.forward) << "live: " << what;
        window->hide();
        openQueued(files, urls);
        EXPECT_EQ(window->isVisible(), c.forward) << "queued: " << what;
    }
}

TEST_F(OpenRoutingTest, OnlyTheProgramsTypesAreAccepted)
{
    WABMenuController *delegate = WABMenuController::sharedInstance();
    const struct {
        const char *name;
        bool accepted;
    } cases[] = {{"notes.txt", false}, {"A.VCF", false}, {"noextension", false}, {"x.Ics", false},
                 {"x.ics", true},      {"x.ifb", true},  {"x.nv4fax", true},     {"x.plmbackup", true}};
    for (const auto &c : cases)
        EXPECT_EQ(delegate->openFile(path(QLatin1String(c.name))), c.accepted) << c.name;
}

TEST(OpenRouting, UrlRoutesTable)
{
    using Kind = WABOpenRouter::UrlRoute::Kind;
    const struct {
        const char *url;
        Kind kind;
        const char *id;
        bool edit;
    } cases[] = {
        {"task://X?edit", Kind::Task, "X", true},
        {"task://X", Kind::Task, "X", false},
        {"task://a?edit?edit", Kind::Task, "a", true},
        {"task://task://X", Kind::Task, "X", false},
        {"addressbook://", Kind::Contact, "", false},
        {"webcal://h/c.ics", Kind::Webcal, "webcal://h/c.ics", false},
        {"http://example.org", Kind::None, "", false},
        {"", Kind::None, "", false},
    };
    for (const auto &c : cases) {
        const WABOpenRouter::UrlRoute route = WABOpenRouter::routeUrl(QLatin1String(c.url));
        EXPECT_EQ(route.kind, c.kind) << c.url;
        EXPECT_EQ(route.id, QLatin1String(c.id)) << c.url;
        EXPECT_EQ(route.edit, c.edit) << c.url;
    }
}

TEST(OpenRouting, RecordIdsFromFileNames)
{
    EXPECT_EQ(WABOpenRouter::recordIdFromFileName(QStringLiteral("/x/T-1.nv4task"), QStringLiteral(".nv4task")),
              QStringLiteral("T-1"));
    EXPECT_EQ(WABOpenRouter::fileKind(QStringLiteral("/x/b.plmbackup/")), WABOpenRouter::FileKind::Backup);
}

} // namespace
