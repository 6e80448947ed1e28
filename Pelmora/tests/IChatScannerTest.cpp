// The chat transcript scanner over a transcript folder the test makes: what
// is listed (nothing through links, nothing too large), one chat per
// transcript and never a second one, the watch, the progress panel and the
// preference pane's switch and rescan.

#include "../../WexaComKit/tests/ComFixture.h"
#include "../../WexaComKit/tests/TranscriptWriters.h"

#include "WABIChatScannerController.h"
#include "WABIChatScannerModel.h"
#include "WABTranscriptFolder.h"

#include "WCMKChatTranscript.h"
#include "WCMKCoreChat.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/testmain/LogCapture.h"
#include "platform/ui/Alert.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <sys/stat.h>
#include <utime.h>

namespace {

const QDateTime t0(QDate(2024, 5, 1), QTime(9, 0), Qt::UTC);

QByteArray chatWith(const QString &who)
{
    return fixtureTranscript(QStringLiteral("AIM"), {{who, 0}, {who, 90}}, {}, t0);
}

// Writes a file (making its folders) and answers its path.
QString writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(data);
    return path;
}

void setModified(const QString &path, const QDateTime &when)
{
    struct utimbuf times{};
    times.actime = times.modtime = time_t(when.toSecsSinceEpoch());
    ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
}

bool spinUntil(const std::function<bool()> &done, int milliseconds = 15000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QStringList names(const QList<WABTranscriptFolder::Entry> &entries, const QString &folder)
{
    QStringList list;
    for (const auto &entry : entries)
        list << QDir(folder).relativeFilePath(entry.path);
    return list;
}

} // namespace

// Records the progress callbacks, as the pane controller gets them.
class ScanRecorder : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
    Q_INVOKABLE void iChatScannerFilesCount(uint count) { calls << QStringLiteral("count %1").arg(count); }
    Q_INVOKABLE void iChatScannerDidScanFileIndex(uint index, const QString &name)
    {
        calls << QStringLiteral("file %1 %2").arg(index).arg(name);
    }
    Q_INVOKABLE void iChatScannerDidFinishScanning() { calls << QStringLiteral("finished"); }
};

TEST(TranscriptFolder, TheSettingOrTheDocumentsFolder)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral("Chats/2024"));
    const QString fallback = home.filePath(QStringLiteral("Documents/iChats"));
    struct Case
    {
        QString setting, expected;
    };
    const QList<Case> cases{
        {QString(), fallback},
        {QStringLiteral("~/Chats/2024"), home.filePath(QStringLiteral("Chats/2024"))},
        {home.filePath(QStringLiteral("Chats/")), home.filePath(QStringLiteral("Chats"))},
        {QStringLiteral("~/Missing"), fallback},
        {QStringLiteral("Chats"), fallback}, // relative: not a place
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABTranscriptFolder::resolve(c.setting, home.path()), c.expected) << c.setting.toStdString();
}

TEST(TranscriptFolder, ListsPlainFilesInsideOnly)
{
    QTemporaryDir dir, outside;
    const QString folder = dir.filePath(QStringLiteral("iChats"));
    writeFile(folder + QStringLiteral("/a.ichat"), "x");
    writeFile(folder + QStringLiteral("/2024-05-01/b.chat"), "x");
    writeFile(folder + QStringLiteral("/c.ICHAT"), "x");
    writeFile(folder + QStringLiteral("/notes.txt"), "x");
    writeFile(folder + QStringLiteral("/old.ichat"), "x");
    setModified(folder + QStringLiteral("/old.ichat"), t0.addDays(-10));
    // Links lead out of the folder: to a file, and into a folder.
    const QString secret = writeFile(outside.filePath(QStringLiteral("secret.ichat")), "x");
    writeFile(outside.filePath(QStringLiteral("more/d.ichat")), "x");
    ASSERT_TRUE(QFile::link(secret, folder + QStringLiteral("/link.ichat")));
    ASSERT_TRUE(QFile::link(outside.filePath(QStringLiteral("more")), folder + QStringLiteral("/more")));
    // A pipe would block a reader; a file above the size limit is not read.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.ichat")).constData(), 0600), 0);
    QFile big(folder + QStringLiteral("/big.ichat"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(WCMKChatTranscript::maximumFileSize + 1));
    big.close();

    EXPECT_EQ(names(WABTranscriptFolder::transcriptsModifiedAfter(folder, t0), folder),
              (QStringList{"2024-05-01/b.chat", "a.ichat", "c.ICHAT"}));
    EXPECT_EQ(names(WABTranscriptFolder::transcriptsModifiedAfter(folder, QDateTime()), folder),
              (QStringList{"2024-05-01/b.chat", "a.ichat", "c.ICHAT", "old.ichat"}));
    EXPECT_EQ(WABTranscriptFolder::folders(folder), (QStringList{folder, folder + QStringLiteral("/2024-05-01")}));

    EXPECT_TRUE(WABTranscriptFolder::isReadableTranscript(folder + QStringLiteral("/a.ichat"), folder));
    for (const char *refused : {"/link.ichat", "/more/d.ichat", "/pipe.ichat", "/big.ichat", "/../iChats2/a.ichat"})
        EXPECT_FALSE(WABTranscriptFolder::isReadableTranscript(folder + QLatin1String(refused), folder)) << refused;
}

class IChatScanner : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        contacts->contacts.insert(QStringLiteral("B:ABPerson"), {QStringLiteral("Bob"), {}, {QStringLiteral("bobby")}});
        folder = dir.filePath(QStringLiteral("iChats"));
        QDir().mkpath(folder);
        settings().setObject(folder, WABTranscriptFolder::folderDefaultsKey());
        settings().setObject(t0.addYears(-1), WABIChatScannerModel::minimumDateKey());
        scanner()->setDelegate(&recorder);
        observer = platform::NotificationCenter::defaultCenter().addObserver(
            &recorder, QStringLiteral("AsynchronousNewRecords"), nullptr,
            [this](const platform::Notification &) { ++newRecordNotes; });
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request.messageText;
            requests << request;
            return platform::AlertAnswer{answer, false};
        });
    }
    void TearDown() override
    {
        scanner()->disableLiveQuery();
        EXPECT_TRUE(spinUntil([] { return WABIChatScannerModel::sharedInstance()->batchesInFlight() == 0; }));
        scanner()->setDelegate(nullptr);
        platform::NotificationCenter::defaultCenter().removeObserver(observer);
        platform::Alert::setResponder({});
        for (const QString &key : {WABTranscriptFolder::folderDefaultsKey(), WABIChatScannerModel::minimumDateKey(),
                                   QStringLiteral("PO_ichatScannerActivated")})
            settings().removeObjectForKey(key);
        ComFixture::TearDown();
    }
    static WABIChatScannerModel *scanner() { return WABIChatScannerModel::sharedInstance(); }
    static platform::UserDefaults &settings() { return platform::UserDefaults::standardUserDefaults(); }

    // Starts the scan and waits for the end of its first gathering.
    void startAndWait()
    {
        recorder.calls.clear();
        scanner()->startLiveQuery();
        ASSERT_TRUE(spinUntil([this] {
            return recorder.calls.contains(QStringLiteral("finished")) || recorder.calls == QStringList{"count 0"};
        })) << recorder.calls.join(QLatin1Char('|')).toStdString();
    }
    QList<WCMKCoreChat *> chats()
    {
        QList<WCMKCoreChat *> list;
        for (platform::ManagedObject *row : context()->executeFetchRequest(platform::FetchRequest(QStringLiteral("Chat"))))
            list << static_cast<WCMKCoreChat *>(row);
        return list;
    }
    QStringList subjects()
    {
        QStringList list;
        for (WCMKCoreChat *chat : chats())
            list << chat->subject();
        list.sort();
        return list;
    }

    QString folder;
    ScanRecorder recorder;
    platform::ObserverToken observer = 0;
    int newRecordNotes = 0;
    QStringList alerts;
    QList<platform::AlertRequest> requests; // the alerts in full
    int answer = 0;
};

TEST_F(IChatScanner, OneChatPerTranscriptAndNeverASecond)
{
    writeFile(folder + QStringLiteral("/Bob.ichat"), chatWith(QStringLiteral("bobby")));
    // Equal names in two folders are two conversations.
    writeFile(folder + QStringLiteral("/2024-05-02/Bob.ichat"), chatWith(QStringLiteral("bobby")));
    writeFile(folder + QStringLiteral("/Old.chat"), chatWith(QStringLiteral("bobby")));
    writeFile(folder + QStringLiteral("/Loud.ICHAT"), chatWith(QStringLiteral("bobby")));
    const QString broken = writeFile(folder + QStringLiteral("/Broken.ichat"), "not an archive");
    writeFile(folder + QStringLiteral("/Before.ichat"), chatWith(QStringLiteral("bobby")));
    setModified(folder + QStringLiteral("/Before.ichat"), t0.addYears(-2));

    startAndWait();
    EXPECT_EQ(recorder.calls, (QStringList{"count 5", "file 0 Bob.ichat", "file 1 Bob.ichat", "file 2 Broken.ichat",
                                           "file 3 Loud.ICHAT", "file 4 Old.chat", "finished"}));
    // The wrongly cased extension is reported but makes no chat; the broken
    // transcript gives a chat without subject that carries its key.
    EXPECT_EQ(subjects(), (QStringList{"", "Bob", "Bob", "Old"}));
    bool brokenFound = false;
    for (WCMKCoreChat *chat : chats()) {
        if (chat->uniqueId() == WCMKChatTranscript::uniqueIdForPath(broken))
            brokenFound = !chat->logFile();
    }
    EXPECT_TRUE(brokenFound);
    EXPECT_EQ(newRecordNotes, 1);
    const QDateTime moved = WABIChatScannerModel::minimumDate();
    EXPECT_GT(moved, t0.addYears(-1));

    // Gathering all again finds the chats that exist, the broken one too.
    settings().setObject(t0.addYears(-1), WABIChatScannerModel::minimumDateKey());
    startAndWait();
    EXPECT_EQ(chats().size(), 4);
    // A later start only looks at what was saved since the last batch.
    settings().setObject(moved, WABIChatScannerModel::minimumDateKey());
    startAndWait();
    EXPECT_EQ(recorder.calls, QStringList{"count 0"});
}

TEST_F(IChatScanner, ANewTranscriptWhileWatchingGivesOneChat)
{
    startAndWait();
    EXPECT_EQ(recorder.calls, QStringList{"count 0"});
    recorder.calls.clear();
    QDir().mkpath(folder + QStringLiteral("/2024-05-03"));
    ASSERT_TRUE(spinUntil([this] { return recorder.calls.contains(QStringLiteral("count 0")); }));
    // The new sub-folder is watched too.
    writeFile(folder + QStringLiteral("/2024-05-03/Bob.ichat"), chatWith(QStringLiteral("bobby")));
    ASSERT_TRUE(spinUntil([this] { return recorder.calls.contains(QStringLiteral("finished")); }));
    EXPECT_EQ(subjects(), QStringList{"Bob"});
    ASSERT_EQ(chats().size(), 1);
    EXPECT_EQ(chats().first()->sender()->valueForKey(QStringLiteral("uniqueId")).toString(), QStringLiteral("B:ABPerson"));
    EXPECT_EQ(chats().first()->logFilePath(), folder + QStringLiteral("/2024-05-03/Bob.ichat"));

    // Off, nothing more is made.
    scanner()->disableLiveQuery();
    recorder.calls.clear();
    writeFile(folder + QStringLiteral("/Later.ichat"), chatWith(QStringLiteral("bobby")));
    spinUntil([] { return false; }, 1000);
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_EQ(chats().size(), 1);
}

TEST_F(IChatScanner, AMissingFolderStartsNothing)
{
    // A folder that is not there falls back to the usual one, absent too.
    settings().setObject(dir.filePath(QStringLiteral("nowhere")), WABTranscriptFolder::folderDefaultsKey());
    LogCapture log;
    scanner()->startLiveQuery();
    spinUntil([] { return false; }, 300);
    EXPECT_TRUE(log.contains(QStringLiteral("liveQuery can not be started")));
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(IChatScanner, ProgressPanelForMoreThan25AndClosedWhenTheFetchFails)
{
    WABIChatScannerController *pane = WABIChatScannerController::sharedInstance();
    pane->iChatScannerFilesCount(25);
    EXPECT_EQ(pane->scanningProgressPanel(), nullptr);
    pane->iChatScannerFilesCount(26);
    ASSERT_NE(pane->scanningProgressPanel(), nullptr);
    EXPECT_TRUE(pane->scanningProgressPanel()->isVisible());
    pane->iChatScannerDidScanFileIndex(0, QStringLiteral("Bob.ichat"));
    pane->iChatScannerDidScanFileIndex(1, QString());
    EXPECT_EQ(pane->scanningProgressIndicator()->value(), 2);
    EXPECT_EQ(pane->scanningProgressIndicator()->maximum(), 26);
    EXPECT_EQ(pane->scanningProgressFileName()->text(), QStringLiteral("..."));
    pane->scanningProgressFileName()->setText(QStringLiteral("Bob on 2024-05-01.ichat"));
    saveGalleryImage(QStringLiteral("ichat-scan-progress"), pane->scanningProgressPanel()->grab().toImage());

    // A failed look-up of the existing chats still ends the run.
    scanner()->setDelegate(pane);
    scanner()->fetchingOperationDidFailToFetch(nullptr, platform::FetchRequest(QStringLiteral("Chat")), nullptr, nullptr);
    EXPECT_EQ(pane->scanningProgressPanel(), nullptr);
}

TEST_F(IChatScanner, SwitchNeedsTheFolderAndSaveStartsOrStops)
{
    WABIChatScannerController *pane = WABIChatScannerController::sharedInstance();
    pane->loadPreferences();
    EXPECT_EQ(pane->chosenFolder(), folder);
    EXPECT_FALSE(pane->prefRebuildButton()->isEnabled());

    pane->setChosenFolder(dir.filePath(QStringLiteral("nowhere")));
    pane->prefAutoScanSwitchButton()->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList{"IChat logs directory does not exist"});
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().informativeText,
              QStringLiteral("The application could not locate the logs folder. Please make sure that you have enabled "
                             "the \"automatic save chat transcripts\" option in iChat"));
    EXPECT_EQ(requests.first().buttons, QStringList{"OK"});
    EXPECT_FALSE(pane->prefAutoScanSwitchButton()->isChecked());
    EXPECT_FALSE(pane->prefRebuildButton()->isEnabled());

    pane->setChosenFolder(folder);
    pane->prefAutoScanSwitchButton()->click();
    EXPECT_TRUE(pane->prefAutoScanSwitchButton()->isChecked());
    EXPECT_TRUE(pane->prefRebuildButton()->isEnabled());
    EXPECT_FALSE(scanner()->isLive()) << "nothing happens before the save";
    pane->preferencesClientView()->resize(pane->preferencesClientView()->sizeHint());
    saveGalleryImage(QStringLiteral("ichat-scan-prefs"), pane->preferencesClientView()->grab().toImage());

    pane->savePreferences();
    EXPECT_TRUE(settings().boolForKey(QStringLiteral("PO_ichatScannerActivated")));
    EXPECT_TRUE(scanner()->isLive());
    EXPECT_EQ(scanner()->folder(), folder);
    EXPECT_EQ(scanner()->delegate(), pane);
    pane->defaultsActivated(nullptr);
    pane->savePreferences();
    EXPECT_FALSE(scanner()->isLive());
    EXPECT_FALSE(settings().boolForKey(QStringLiteral("PO_ichatScannerActivated")));
}

TEST_F(IChatScanner, RescanRemovesTranscriptChatsOnlyAndMakesThemAgain)
{
    writeFile(folder + QStringLiteral("/Bob.ichat"), chatWith(QStringLiteral("bobby")));
    startAndWait();
    auto *typed = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    typed->setValueForProperty(QStringLiteral("typed by hand"), kWCMKSubjectProperty);
    ASSERT_TRUE(context()->save());
    ASSERT_EQ(subjects(), (QStringList{"Bob", "typed by hand"}));
    for (WCMKCoreChat *chat : chats())
        if (chat->subject() == QLatin1String("Bob"))
            chat->setValueForProperty(QStringLiteral("made by the first scan"), kWCMKCommentProperty);
    ASSERT_TRUE(context()->save());

    WABIChatScannerController *pane = WABIChatScannerController::sharedInstance();
    answer = 1; // Cancel
    pane->prefRebuildButtonActivated();
    EXPECT_EQ(alerts, QStringList{"Rescan iChat logs folder"});
    // Asked in the critical style, the default button first; the two blanks before
    // "BE" are the text's own.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().style, platform::AlertRequest::Style::Critical);
    EXPECT_EQ(requests.first().buttons, (QStringList{"OK", "Cancel"}));
    EXPECT_EQ(requests.first().informativeText,
              QStringLiteral("This operation will rescan your iChat logs folder and will create new chats "
                             "communications. Previous chats communications built from iChat logs (.ichat and .chat "
                             "files) will  BE REMOVED from Communication Center data."));
    EXPECT_EQ(chats().size(), 2);
    scanner()->disableLiveQuery();

    // Saved long before the stored minimum date: only a rescan takes it.
    const QString old = folder + QStringLiteral("/Old.ichat");
    writeFile(old, chatWith(QStringLiteral("bobby")));
    {
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(WABIChatScannerModel::referenceDate().addDays(1), QFileDevice::FileModificationTime));
    }

    answer = 0;
    const int notes = newRecordNotes;
    pane->prefRebuildButtonActivated();
    EXPECT_TRUE(scanner()->isLive()) << "the rescan runs with the switch off";
    EXPECT_FALSE(settings().objectForKey(WABIChatScannerModel::minimumDateKey()).isValid())
        << "the minimum date is removed until the batch is done";
    // One note for the removal, one for the batch that made the chat again.
    ASSERT_TRUE(spinUntil([&] { return newRecordNotes == notes + 2 && scanner()->batchesInFlight() == 0; }));
    EXPECT_EQ(subjects(), (QStringList{"Bob", "Old", "typed by hand"}));
    EXPECT_GT(settings().objectForKey(WABIChatScannerModel::minimumDateKey()).toDateTime(),
              WABIChatScannerModel::referenceDate().addDays(1));
    for (WCMKCoreChat *chat : chats())
        EXPECT_TRUE(chat->comment().isEmpty() || chat->subject() == QLatin1String("typed by hand"));
}

// Without a stored minimum date the scanner takes the creation of the newest
// chat made from a transcript (chats typed by hand do not count), and the
// first moment there is when there is none, so a first scan takes every file.
TEST_F(IChatScanner, AMissingMinimumDateComesFromTheNewestTranscriptChat)
{
    settings().removeObjectForKey(WABIChatScannerModel::minimumDateKey());
    LogCapture log;
    EXPECT_EQ(WABIChatScannerModel::minimumDate(), WABIChatScannerModel::referenceDate());
    EXPECT_TRUE(log.contains(QStringLiteral("Will fetch for the most recent chat log date")));
    EXPECT_EQ(settings().objectForKey(WABIChatScannerModel::minimumDateKey()).toDateTime(),
              WABIChatScannerModel::referenceDate());

    writeFile(folder + QStringLiteral("/Bob.ichat"), chatWith(QStringLiteral("bobby")));
    startAndWait();
    scanner()->disableLiveQuery();
    ASSERT_EQ(chats().size(), 1);
    const QDateTime made = chats().first()->creationDate();
    ASSERT_TRUE(made.isValid());
    auto *typed = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    typed->setValueForProperty(QStringLiteral("typed by hand"), kWCMKSubjectProperty);
    typed->setPrimitiveValueForKey(made.addDays(3), QStringLiteral("creationDate"));
    ASSERT_TRUE(context()->save());

    settings().removeObjectForKey(WABIChatScannerModel::minimumDateKey());
    EXPECT_EQ(WABIChatScannerModel::minimumDate(), made);
    EXPECT_EQ(settings().objectForKey(WABIChatScannerModel::minimumDateKey()).toDateTime(), made);
}

#include "IChatScannerTest.moc"
