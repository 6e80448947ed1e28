// The document merge controller driven over a template the test makes:
// every run ends in a report, the folder is checked first, an engine error
// is never followed by "Merge Complete"; and the names of merged files.

#include "../../WexaComKit/tests/ComFixture.h"

#include "WABAttachmentModel.h"
#include "WABDocumentMergeController.h"
#include "WABFusion.h"
#include "WABMergeNaming.h"

#include "WCMKConstants.h"
#include "WCMKCoreDocument.h"

#include "WCKAddressBook.h"
#include "WCKEditableCopyPerson.h"
#include "WCKPerson.h"

#include "PaneTestSupport.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/LogCapture.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"
#include "platform/zip/ZipArchive.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <zip.h>

namespace {

TEST(MergeNaming, StampNumberingAndChosenName)
{
    // The hour is on the 12-hour clock, with no marker: 2:45 in the afternoon
    // stamps as 02-45, noon and midnight as 12.
    EXPECT_EQ(WABMergeNaming::timeStamp(QDateTime(QDate(2011, 3, 7), QTime(2, 45))), QStringLiteral("03-07-11-02-45"));
    EXPECT_EQ(WABMergeNaming::timeStamp(QDateTime(QDate(2011, 3, 7), QTime(0, 5))), QStringLiteral("03-07-11-12-05"));
    EXPECT_EQ(WABMergeNaming::timeStamp(QDateTime(QDate(2011, 3, 7), QTime(12, 30))), QStringLiteral("03-07-11-12-30"));
    const QDateTime when(QDate(2011, 3, 7), QTime(14, 45));
    QSet<QString> taken;
    auto exists = [&taken](const QString &path) { return taken.contains(path); };
    struct Case
    {
        QString folder, name, extension, expected;
    };
    const QList<Case> cases{
        {"/f", "", "odt", "/f/merged_Contact-03-07-11-02-45.odt"},
        {"/f", "", "odt", "/f/merged_Contact-03-07-11-02-45-1.odt"},
        {"/f", "", "odt", "/f/merged_Contact-03-07-11-02-45-2.odt"},
        {"/f", "", "docx", "/f/merged_Contact-03-07-11-02-45.docx"},
        // The chosen name replaces the start of the file name only; taken,
        // it is numbered from 0.
        {"/merged_Contact", "Offer letter", "rtf", "/merged_Contact/Offer letter-03-07-11-02-45.rtf"},
        {"/merged_Contact", "Offer letter", "rtf", "/merged_Contact/Offer letter-03-07-11-02-45-0.rtf"},
        {"/merged_Contact", "Offer letter", "rtf", "/merged_Contact/Offer letter-03-07-11-02-45-1.rtf"},
        {"/f", "../up", "rtf", "/f/..-up-03-07-11-02-45.rtf"},
        // A chosen name stands as typed, spaces and all.
        {"/f", " Offer ", "rtf", "/f/ Offer -03-07-11-02-45.rtf"},
    };
    for (const Case &c : cases) {
        const QString path = WABMergeNaming::outputPath(c.folder, c.name, c.extension, when, exists);
        EXPECT_EQ(path, c.expected);
        taken.insert(path);
    }
    // The Word engines number a taken chosen name from 1.
    EXPECT_EQ(WABMergeNaming::outputPath("/merged_Contact", "Offer letter", "rtf", when, exists, 1),
              QStringLiteral("/merged_Contact/Offer letter-03-07-11-02-45-2.rtf"));
}

void makeOdt(const QString &path, const QByteArray &content)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    static const QByteArray mimetype = "application/vnd.oasis.opendocument.text";
    zip_file_add(archive, "mimetype", zip_source_buffer(archive, mimetype.constData(), zip_uint64_t(mimetype.size()), 0), 0);
    zip_set_file_compression(archive, 0, ZIP_CM_STORE, 0);
    zip_file_add(archive, "content.xml", zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
}

// The "Word letter" template: a greeting and a labelled custom field.
void makeWordLetter(const QString &path)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    static const QByteArray body = "<w:document><w:body><w:p><w:r><w:t>Dear ${contact.firstname},</w:t></w:r></w:p>"
                                   "<w:p><w:r><w:t>${contact.customfield.label[Badge]}</w:t></w:r></w:p>"
                                   "</w:body></w:document>";
    zip_file_add(archive, "word/document.xml", zip_source_buffer(archive, body.constData(), zip_uint64_t(body.size()), 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
}

class DocumentMerge : public testing::Test
{
protected:
    void SetUp() override
    {
        platform::Alert::setResponder([this](const platform::AlertRequest &request) {
            alerts << request.messageText;
            alertRequests << request;
            return platform::AlertAnswer{0, false};
        });
        QDir().mkpath(dir.filePath("out"));
        makeOdt(dir.filePath("letter.odt"), "<text:p>Dear ${contact.firstname},</text:p>");
        for (const char *name : {"Ada", "Grace", "Edsger"}) {
            contacts << WCKEditableCopyPerson::personWithDictionary(
                {{platform::kABUIDProperty, platform::abNewUniqueString() + QStringLiteral(":ABPerson")},
                 {platform::kABFirstNameProperty, QString::fromLatin1(name)}});
        }
        controller = WABDocumentMergeController::sharedInstance();
        controller->setTemplates({{"Letter", dir.filePath("letter.odt")},
                                  {"Old letter", dir.filePath("old.doc")},
                                  {"Broken", dir.filePath("broken.odt")},
                                  {"Word letter", dir.filePath("letter.docx")}});
    }
    void TearDown() override
    {
        controller->mergingValidButtonActivated();
        controller->mergeCancelButtonActivated();
        platform::Alert::setResponder({});
    }

    // Starts a merge with the template at index into folder and waits for its end.
    bool run(int templateIndex, const QString &folder, const std::function<void()> &beforeMerge = {})
    {
        EXPECT_TRUE(controller->activateMergeForContacts(contacts, nullptr));
        controller->mergeTemplatePopUpButton()->setCurrentIndex(templateIndex);
        controller->mergeFolderNameTextField()->setText(folder);
        if (beforeMerge)
            beforeMerge();
        bool finished = false, success = false;
        const auto connection = QObject::connect(controller, &WABDocumentMergeController::mergeFinished,
                                                 [&](bool ok) { finished = true; success = ok; });
        controller->mergeValidButton()->click();
        const QDeadlineTimer deadline(60000);
        while (!finished && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QObject::disconnect(connection);
        EXPECT_TRUE(finished);
        return success;
    }

    QTemporaryDir dir;
    QList<WCKPersonPtr> contacts;
    QStringList alerts;
    QList<platform::AlertRequest> alertRequests;
    WABDocumentMergeController *controller = nullptr;
};

TEST_F(DocumentMerge, EveryContactGivesOneDocument)
{
    ASSERT_TRUE(controller->activateMergeForContacts(contacts, nullptr));
    EXPECT_EQ(controller->mergeTitleTextField()->text(), QStringLiteral("Merge letters for 3 contacts"));
    EXPECT_TRUE(controller->mergeValidButton()->isEnabled());
    controller->mergeFolderNameTextField()->setText(dir.filePath("out"));
    saveGalleryImage(QStringLiteral("DocumentMergeSheet"), galleryGrab(*controller->mergePanel()));
    controller->mergeCancelButtonActivated();

    ASSERT_TRUE(run(0, dir.filePath("out")));
    EXPECT_EQ(controller->mergingTitleTextField()->text(), QStringLiteral("Merge Complete"));
    EXPECT_EQ(controller->mergingStatusTextField()->text(), QStringLiteral("The merge was successful."));
    EXPECT_FALSE(controller->mergingValidButton()->isHidden());
    EXPECT_FALSE(controller->mergingShowFilesButton()->isHidden());
    const QImage report = galleryGrab(*controller->mergingPanel());
    saveGalleryImage(QStringLiteral("DocumentMergeReport"), report);
    EXPECT_FALSE(report.isNull());

    const QStringList files = controller->createdFiles();
    ASSERT_EQ(files.size(), 3);
    QStringList texts;
    for (const QString &file : files) {
        EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("merged_Contact-")));
        texts << QString::fromUtf8(*platform::zip::readMember(file, QStringLiteral("content.xml")));
    }
    EXPECT_EQ(texts, (QStringList{"<text:p>Dear Ada,</text:p>", "<text:p>Dear Grace,</text:p>",
                                  "<text:p>Dear Edsger,</text:p>"}));
    controller->mergingValidButton()->click();
    EXPECT_FALSE(controller->mergingPanel()->isVisible());
}

// Callers that reach the controller by name may give the contacts by their
// unique ids (a task's follow-up does): they are looked up in the address
// book, and ids of no contact are left out.
// Each activation starts from the remembered folder (while it still exists)
// and communication choice, attaches by default, leaves the Word headers and
// footers alone and keeps the file name typed for the previous run.
TEST_F(DocumentMerge, TheSheetStartsFromTheRememberedFolderAndChoice)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QVariant savedFolder = defaults.objectForKey(QStringLiteral("MergeFolderPath"));
    const QVariant savedChoice = defaults.objectForKey(QStringLiteral("CreateCommunicationAfterMerge"));
    const auto restore = qScopeGuard([&] {
        for (const auto &[key, value] : {std::pair{QStringLiteral("MergeFolderPath"), savedFolder},
                                         std::pair{QStringLiteral("CreateCommunicationAfterMerge"), savedChoice}})
            if (value.isValid())
                defaults.setObject(value, key);
            else
                defaults.removeObjectForKey(key);
    });
    const QString desktop = QDir::homePath() + QStringLiteral("/Desktop");
    const struct
    {
        const char *name;
        QString remembered; // empty: nothing remembered
        bool createCommunication;
        QString offered;
    } cases[] = {
        {"an existing folder", dir.filePath("out"), true, dir.filePath("out")},
        {"a folder gone since", dir.filePath("gone"), false, desktop},
        {"nothing remembered", QString(), true, desktop},
    };
    for (const auto &c : cases) {
        if (c.remembered.isEmpty())
            defaults.removeObjectForKey(QStringLiteral("MergeFolderPath"));
        else
            defaults.setObject(c.remembered, QStringLiteral("MergeFolderPath"));
        defaults.setBool(c.createCommunication, QStringLiteral("CreateCommunicationAfterMerge"));
        controller->mergeAttachButton()->setChecked(false);
        controller->mergeWordReplaceInHeadersAndFooters()->setChecked(true);
        controller->mergeFilenameTextField()->setText(QStringLiteral("Invitation"));

        ASSERT_TRUE(controller->activateMergeForContacts(contacts, nullptr)) << c.name;
        EXPECT_EQ(controller->mergeFolderNameTextField()->text(), c.offered) << c.name;
        EXPECT_EQ(controller->mergeCreateCommunicationButton()->isChecked(), c.createCommunication) << c.name;
        EXPECT_TRUE(controller->mergeAttachButton()->isChecked()) << c.name;
        EXPECT_FALSE(controller->mergeWordReplaceInHeadersAndFooters()->isChecked()) << c.name;
        EXPECT_EQ(controller->mergeFilenameTextField()->text(), QStringLiteral("Invitation")) << c.name;
        controller->mergeCancelButtonActivated();
    }
    controller->mergeFilenameTextField()->clear();
}

TEST_F(DocumentMerge, ContactsGivenByTheirIdsAreLookedUpInTheAddressBook)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    ASSERT_TRUE(book->addRecord(contacts.first()));
    const QVariantList ids{contacts.first()->uniqueId(), QStringLiteral("nobody:ABPerson")};
    bool shown = false;
    ASSERT_TRUE(QMetaObject::invokeMethod(controller, "activateMergeForContacts", Qt::DirectConnection,
                                          Q_RETURN_ARG(bool, shown), Q_ARG(QVariantList, ids),
                                          Q_ARG(QWidget *, nullptr)));
    book->removeRecord(contacts.first());
    EXPECT_TRUE(shown);
    EXPECT_EQ(controller->mergeTitleTextField()->text(), QStringLiteral("Merge a letter for 1 Contact"));
}

TEST_F(DocumentMerge, OwnCardKeysAreFilledFromTheOwnCard)
{
    makeOdt(dir.filePath("signed.odt"), "<text:p>Dear ${contact.firstname}, ${me.firstname}</text:p>");
    controller->setTemplates({{"Signed", dir.filePath("signed.odt")}});
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    ASSERT_TRUE(book->setMe(WCKEditableCopyPerson::personWithDictionary(
        {{platform::kABUIDProperty, platform::abNewUniqueString() + QStringLiteral(":ABPerson")},
         {platform::kABFirstNameProperty, QStringLiteral("Marie")}})));
    const bool merged = run(0, dir.filePath("out"));
    book->setMe(nullptr);
    ASSERT_TRUE(merged);
    ASSERT_EQ(controller->createdFiles().size(), 3);
    EXPECT_EQ(QString::fromUtf8(*platform::zip::readMember(controller->createdFiles().first(),
                                                           QStringLiteral("content.xml"))),
              QStringLiteral("<text:p>Dear Ada, Marie</text:p>"));
}

TEST_F(DocumentMerge, FailuresEndInAClosableErrorReport)
{
    QFile broken(dir.filePath("broken.odt"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a zip");
    broken.close();
    struct Case
    {
        const char *name;
        int templateIndex;
        QString folder;
    };
    const QList<Case> cases{{"missing folder", 0, dir.filePath("gone")}, {"broken template", 2, dir.filePath("out")}};
    for (const Case &c : cases) {
        BeepCounter beeps;
        LogCapture log;
        EXPECT_FALSE(run(c.templateIndex, c.folder)) << c.name;
        // The engine's error sounds and is logged; a folder refused before the run is not the engine's.
        const bool engineError = c.templateIndex == 2;
        EXPECT_EQ(BeepCounter::count(), engineError ? 1 : 0) << c.name;
        EXPECT_EQ(log.contains(QStringLiteral("Error sur rtf ? -> ")), engineError) << c.name;
        EXPECT_EQ(controller->mergingTitleTextField()->text(), QStringLiteral("An Error Occured During the Merge"))
            << c.name;
        EXPECT_FALSE(controller->mergingStatusTextField()->text().isEmpty()) << c.name;
        if (engineError)
            EXPECT_TRUE(controller->mergingStatusTextField()->text().startsWith(
                QLatin1String("Result of file uncompression is nil")))
                << controller->mergingStatusTextField()->text().toStdString();
        EXPECT_FALSE(controller->mergingValidButton()->isHidden()) << c.name;
        EXPECT_TRUE(controller->mergingShowFilesButton()->isHidden()) << c.name;
        EXPECT_TRUE(controller->createdFiles().isEmpty()) << c.name;
        // A report stays as it is: nothing later turns it into a success.
        QCoreApplication::processEvents();
        EXPECT_EQ(controller->mergingTitleTextField()->text(), QStringLiteral("An Error Occured During the Merge"));
        controller->mergingValidButton()->click();
        EXPECT_FALSE(controller->mergingPanel()->isVisible()) << c.name;
    }
    EXPECT_TRUE(QDir(dir.filePath("out")).isEmpty());
}

TEST_F(DocumentMerge, DocxTemplatesGoToTheWordEngine)
{
    makeWordLetter(dir.filePath("letter.docx"));

    ASSERT_TRUE(controller->activateMergeForContacts(contacts, nullptr));
    controller->mergeTemplatePopUpButton()->setCurrentIndex(3);
    EXPECT_TRUE(controller->mergeValidButton()->isEnabled());
    EXPECT_FALSE(controller->mergeWordReplaceInHeadersAndFooters()->isHidden());
    EXPECT_FALSE(controller->mergeWordReplaceInHeadersAndFooters()->isChecked());
    controller->mergeFolderNameTextField()->setText(dir.filePath("out"));
    saveGalleryImage(QStringLiteral("DocumentMergeSheetWord"), galleryGrab(*controller->mergePanel()));
    controller->mergeTemplatePopUpButton()->setCurrentIndex(0);
    EXPECT_TRUE(controller->mergeWordReplaceInHeadersAndFooters()->isHidden());
    controller->mergeCancelButtonActivated();

    ASSERT_TRUE(run(3, dir.filePath("out")));
    EXPECT_EQ(controller->mergingTitleTextField()->text(), QStringLiteral("Merge Complete"));
    EXPECT_TRUE(controller->mergingShowFilesButton()->isHidden()) << "a Word run offers no Show Files";
    const QStringList files = controller->createdFiles();
    ASSERT_EQ(files.size(), 3);
    QStringList texts;
    for (const QString &file : files) {
        EXPECT_EQ(QFileInfo(file).suffix(), QStringLiteral("docx"));
        texts << QString::fromUtf8(*platform::zip::readMember(file, QStringLiteral("word/document.xml")));
    }
    // The Word keys: a labelled field the contact lacks leaves nothing.
    EXPECT_TRUE(texts.at(1).contains(QStringLiteral("Dear Grace,"))) << texts.at(1).toStdString();
    EXPECT_FALSE(texts.at(1).contains(QStringLiteral("customfield")));
}

TEST_F(DocumentMerge, WordDocTemplatesAndMissingTemplatesDoNotRun)
{
    ASSERT_TRUE(controller->activateMergeForContacts({contacts.first()}, nullptr));
    // A template whose file is missing is listed with a warning and cannot be chosen.
    const auto *items = qobject_cast<const QStandardItemModel *>(controller->mergeTemplatePopUpButton()->model());
    ASSERT_TRUE(items);
    EXPECT_TRUE(items->item(0)->isEnabled()) << "the letter is there";
    EXPECT_FALSE(items->item(1)->isEnabled()) << "old.doc is missing";
    EXPECT_FALSE(items->item(1)->icon().isNull());
    EXPECT_EQ(controller->mergeTitleTextField()->text(), QStringLiteral("Merge a letter for 1 Contact"));
    controller->mergeTemplatePopUpButton()->setCurrentIndex(1);
    EXPECT_FALSE(controller->mergeValidButton()->isEnabled());
    EXPECT_FALSE(controller->mergeWordAttentionTextField()->isHidden());

    // A template removed after the sheet opened: an alert, the sheet stays.
    controller->mergeTemplatePopUpButton()->setCurrentIndex(0);
    QFile::remove(dir.filePath("letter.odt"));
    controller->mergeValidButtonActivated();
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Template File does not exist")});
    ASSERT_EQ(alertRequests.size(), 1);
    EXPECT_EQ(alertRequests.first().informativeText,
              QStringLiteral("Template file might have moved. Please check your templates."));
    EXPECT_EQ(alertRequests.first().buttons, QStringList{QStringLiteral("OK")});
    EXPECT_TRUE(controller->mergePanel()->isVisible());
    EXPECT_FALSE(controller->isRunning());
    EXPECT_FALSE(controller->activateMergeForContacts(QList<WCKPersonPtr>(), nullptr));
}

// Merges that keep a Document record and an attachment per document, over a
// communication store of the test.
class MergeRecords : public DocumentMerge
{
protected:
    void SetUp() override
    {
        DocumentMerge::SetUp();
        auto source = std::make_unique<FakeContacts>();
        source->me = QStringLiteral("ME:ABPerson");
        WCMKContactSource::setShared(std::move(source));
        // Who announced new records, one entry per notification.
        platform::NotificationCenter::defaultCenter().addObserver(
            &observer, QStringLiteral("AsynchronousNewRecords"), nullptr,
            [this](const platform::Notification &notification) { announcers << notification.sender; });
        WCMKCoreRecord::setMetadataDirectoryPath(dir.filePath(QStringLiteral("meta")));
        WCMKRecordManager::setSharedInstance(std::make_unique<WCMKRecordManager>(dir.filePath("Communications")));
    }
    void TearDown() override
    {
        DocumentMerge::TearDown();
        platform::NotificationCenter::defaultCenter().removeObserver(&observer);
        WCMKSpotlightQueue::shared().waitUntilIdle();
        WCMKRecordManager::setSharedInstance(nullptr);
        WCMKContactSource::setShared(nullptr);
    }
    QList<platform::ManagedObject *> rows(const QString &entity)
    {
        return WCMKRecordManager::sharedInstance()->managedObjectContext()->executeFetchRequest(
            platform::FetchRequest(entity));
    }
    // The subjects of the Document records, sorted, each checked to be sent
    // (direction 1, public) by the user's own row, during the test, under
    // the template's title to one recipient; together the records name
    // exactly the files written.
    QStringList sentSubjects(const QString &title, const QStringList &files)
    {
        QStringList subjects, paths;
        for (platform::ManagedObject *row : rows(QStringLiteral("Document"))) {
            auto *document = static_cast<WCMKCoreDocument *>(row);
            subjects << document->subject();
            EXPECT_EQ(document->direction(), 1);
            EXPECT_EQ(document->title(), title);
            EXPECT_EQ(document->valueForProperty(kWCMKDocumentPrivacyProperty).toInt(), 0);
            const QDateTime sent = document->valueForProperty(kWCMKDocumentSendingDateProperty).toDateTime();
            EXPECT_TRUE(sent >= since && sent <= QDateTime::currentDateTime()) << sent.toString().toStdString();
            platform::ManagedObject *sender = document->sender();
            EXPECT_EQ(sender ? sender->valueForKey(QStringLiteral("uniqueId")).toString() : QString(),
                      QStringLiteral("ME:ABPerson"));
            EXPECT_EQ(document->objectsForKey(QStringLiteral("recipients")).size(), 1);
            for (platform::ManagedObject *file : document->objectsForKey(QStringLiteral("files")))
                paths << file->valueForKey(QStringLiteral("path")).toString();
        }
        subjects.sort();
        paths.sort();
        QStringList expected = files;
        expected.sort();
        EXPECT_EQ(paths, expected) << "the records name the files written";
        return subjects;
    }
    // Whole seconds: a stored date may keep no more.
    const QDateTime since = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch());
    QObject observer;
    QList<const void *> announcers;

    // Runs the first template with the record and attach boxes as given.
    void runWith(bool record, bool attach)
    {
        ASSERT_TRUE(run(0, dir.filePath("out"), [&] {
            controller->mergeCreateCommunicationButton()->setChecked(record);
            controller->mergeAttachButton()->setChecked(attach);
        }));
    }
};

TEST_F(MergeRecords, EachDocumentIsSentToItsContactsOnePerson)
{
    runWith(true, true);
    EXPECT_EQ(controller->mergingTitleTextField()->text(), QStringLiteral("Merge Complete"));
    const QStringList files = controller->createdFiles();
    ASSERT_EQ(files.size(), 3);
    ASSERT_EQ(rows(QStringLiteral("Document")).size(), 3);
    EXPECT_EQ(sentSubjects(QStringLiteral("Letter"), files),
              (QStringList{"Letter sent to Ada", "Letter sent to Edsger", "Letter sent to Grace"}));
    // Each new Document is announced by the controller.
    EXPECT_EQ(announcers, (QList<const void *>{controller, controller, controller}));
    for (const WCKPersonPtr &contact : std::as_const(contacts)) {
        EXPECT_EQ(WABAttachmentModel::sharedInstance()->attachedFilesForContact(contact->uniqueId()).size(), 1)
            << contact->displayName().toStdString();
    }

    // A second run reuses each contact's Person row; without attaching, the
    // attachments stay as they were.
    const qsizetype people = rows(QStringLiteral("Person")).size();
    runWith(true, false);
    EXPECT_EQ(rows(QStringLiteral("Document")).size(), 6);
    EXPECT_EQ(rows(QStringLiteral("Person")).size(), people);
    EXPECT_EQ(WABAttachmentModel::sharedInstance()->attachedFilesForContact(contacts.first()->uniqueId()).size(), 1);
    // Off: no record.
    runWith(false, false);
    EXPECT_EQ(rows(QStringLiteral("Document")).size(), 6);
}

// A file engine's whole-list operation keeps the same records: each
// Document under the template's name, announced by the engine, and each
// document attached to its contact.
TEST_F(MergeRecords, AFileEnginesWholeListRecordsAndAttachesEachDocument)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath("list")));
    PagesFusion engine;
    const QVariantMap options{{QStringLiteral("createCommunication"), true},
                              {QStringLiteral("attachMergedDocument"), true}};
    ASSERT_EQ(engine.createMergedFilesForTemplateMenuItem({QStringLiteral("Letter"), dir.filePath("letter.odt")}, contacts,
                                                          dir.filePath("list"), nullptr, options),
              WABFusion::ListMerged)
        << engine.lastError().toStdString();
    const QStringList files = engine.createdFiles();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(sentSubjects(QStringLiteral("Letter"), files),
              (QStringList{"Letter sent to Ada", "Letter sent to Edsger", "Letter sent to Grace"}));
    const void *poster = &engine;
    EXPECT_EQ(announcers, (QList<const void *>{poster, poster, poster}));
    for (qsizetype i = 0; i < contacts.size(); ++i)
        EXPECT_EQ(WABAttachmentModel::sharedInstance()->attachedFilesForContact(contacts.at(i)->uniqueId()),
                  QStringList{files.at(i)})
            << contacts.at(i)->displayName().toStdString();
}

} // namespace

namespace {

// Stands in for the main window: the preferences it was asked to open.
class FakeMainWindow : public QObject
{
    Q_OBJECT
public:
    QList<QObject *> opened;
    Q_INVOKABLE void openPrefWithClient(QObject *pane) { opened << pane; }
};

// Runs once when the watched widget is shown.
class OnShow : public QObject
{
public:
    explicit OnShow(std::function<void()> action) : m_action(std::move(action)) { }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_action)
            std::exchange(m_action, nullptr)();
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

// After the templates the pop-up has a separator and "Add Template...",
// which opens the Merge preferences and leaves the first template chosen.
// A Word run keeps its records and attachments as the file engines do: one
// Document record per document, sent to its contact, and the document
// attached to it.
TEST_F(MergeRecords, AWordRunRecordsAndAttachesEachDocument)
{
    makeWordLetter(dir.filePath("letter.docx"));
    ASSERT_TRUE(run(3, dir.filePath("out"), [&] {
        controller->mergeCreateCommunicationButton()->setChecked(true);
        controller->mergeAttachButton()->setChecked(true);
    }));
    const QStringList files = controller->createdFiles();
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(sentSubjects(QStringLiteral("Word letter"), files),
              (QStringList{"Word letter sent to Ada", "Word letter sent to Edsger", "Word letter sent to Grace"}));
    for (qsizetype i = 0; i < contacts.size(); ++i)
        EXPECT_EQ(WABAttachmentModel::sharedInstance()->attachedFilesForContact(contacts.at(i)->uniqueId()),
                  QStringList{files.at(i)})
            << contacts.at(i)->displayName().toStdString();
}

TEST_F(DocumentMerge, TheTemplatePopUpEndsWithAddTemplateLeadingToThePreferences)
{
    FakeMainWindow mainWindow;
    platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [&mainWindow] { return &mainWindow; });
    const auto unregister = qScopeGuard([] { platform::ClassRegistry::unregisterClass(QStringLiteral("WABController")); });
    for (const bool none : {false, true}) {
        SCOPED_TRACE(none);
        if (none)
            controller->setTemplates({});
        ASSERT_TRUE(controller->activateMergeForContacts(contacts, nullptr));
        QComboBox *popUp = controller->mergeTemplatePopUpButton();
        const int templates = none ? 1 : 4; // "No Templates" stands alone
        ASSERT_EQ(popUp->count(), templates + 2);
        if (none)
            EXPECT_EQ(popUp->itemText(0), QStringLiteral("No Templates"));
        EXPECT_TRUE(popUp->itemText(templates).isEmpty()) << "a separator";
        EXPECT_EQ(popUp->itemText(templates + 1), QStringLiteral("Add Template..."));
        mainWindow.opened.clear();
        popUp->setCurrentIndex(templates + 1);
        EXPECT_EQ(mainWindow.opened, QList<QObject *>{controller});
        EXPECT_EQ(popUp->currentIndex(), 0);
        EXPECT_EQ(controller->mergeValidButton()->isEnabled(), !none);
        controller->mergeCancelButtonActivated();
    }
}

// The sheet opens again on the template chosen last, unless its file is gone.
TEST_F(DocumentMerge, TheTemplateChosenLastIsOfferedAgain)
{
    QComboBox *popUp = controller->mergeTemplatePopUpButton();
    makeOdt(dir.filePath("second.odt"), "<text:p>${contact.firstname}</text:p>");
    controller->setTemplates({{"Letter", dir.filePath("letter.odt")}, {"Second", dir.filePath("second.odt")}});
    ASSERT_TRUE(run(1, dir.filePath("out")));
    controller->mergingValidButtonActivated();
    ASSERT_TRUE(controller->activateMergeForContacts(contacts, nullptr));
    EXPECT_EQ(popUp->currentText(), QStringLiteral("Second"));
    EXPECT_TRUE(controller->mergeValidButton()->isEnabled());
    controller->mergeCancelButtonActivated();

    ASSERT_TRUE(QFile::remove(dir.filePath("second.odt")));
    ASSERT_TRUE(controller->activateMergeForContacts(contacts, nullptr));
    EXPECT_EQ(popUp->currentText(), QStringLiteral("Letter"));
}

// Word templates, .doc and .docx alike, carry a notice with its image; the
// .doc one asks for the .docx form. Other kinds show neither.
TEST_F(DocumentMerge, TheWordNoticeAndItsImageShowForWordTemplatesOnly)
{
    QFile docx(dir.filePath("letter.docx"));
    ASSERT_TRUE(docx.open(QIODevice::WriteOnly));
    docx.close();
    ASSERT_TRUE(controller->activateMergeForContacts(contacts, nullptr));
    const struct
    {
        int templateIndex;
        bool notice;
        bool asksForDocx;
    } cases[] = {{0, false, false}, {1, true, true}, {3, true, false}, {0, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.templateIndex);
        controller->mergeTemplatePopUpButton()->setCurrentIndex(c.templateIndex);
        EXPECT_EQ(!controller->mergeWordAttentionTextField()->isHidden(), c.notice);
        EXPECT_EQ(!controller->mergeAttentionBubble()->isHidden(), c.notice);
        if (c.notice) {
            EXPECT_FALSE(controller->mergeAttentionBubble()->pixmap().isNull());
            EXPECT_EQ(controller->mergeWordAttentionTextField()->text().contains(QLatin1String(".docx document")),
                      c.asksForDocx);
        }
    }
    controller->mergeTemplatePopUpButton()->setCurrentIndex(3);
    saveGalleryImage(QStringLiteral("DocumentMergeSheetWordNotice"), galleryGrab(*controller->mergePanel()));
    controller->mergeCancelButtonActivated();
}

// While documents are made the report shows its progress text; once the bar
// is full it stays in sight a second before the report replaces it.
TEST_F(DocumentMerge, TheFullBarStaysASecondBeforeTheReport)
{
    QElapsedTimer sinceFull;
    QString titleWhenFull;
    bool progressShownWhenFull = false, okShownWhenFull = true;
    QProgressBar *bar = controller->mergeProgressBar();
    const auto watch = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        if (value != bar->maximum() || sinceFull.isValid())
            return;
        sinceFull.start();
        titleWhenFull = controller->mergingTitleTextField()->text();
        progressShownWhenFull = !controller->mergingProgressTextField()->isHidden();
        okShownWhenFull = !controller->mergingValidButton()->isHidden();
    });
    qint64 waited = -1;
    const auto report = QObject::connect(controller, &WABDocumentMergeController::mergeFinished,
                                         [&] { waited = sinceFull.isValid() ? sinceFull.elapsed() : -1; });
    const bool merged = run(0, dir.filePath("out"));
    QObject::disconnect(watch);
    QObject::disconnect(report);
    ASSERT_TRUE(merged);
    EXPECT_EQ(bar->maximum(), int(contacts.size()) + 2);
    EXPECT_EQ(titleWhenFull, QStringLiteral("Merging Documents"));
    EXPECT_TRUE(progressShownWhenFull);
    EXPECT_FALSE(okShownWhenFull);
    EXPECT_GE(waited, 1000);
    EXPECT_TRUE(controller->mergingProgressTextField()->isHidden());
    EXPECT_EQ(controller->mergingTitleTextField()->text(), QStringLiteral("Merge Complete"));
}

// The second of five contacts fails (the template broke once the first
// document was made): the run ends there with the engine's error, the report
// still names the contact it was making, one document is kept and no files
// are offered. The bar ran from 2 within its range of 7.
TEST_F(DocumentMerge, AnErrorAtTheSecondOfFiveContactsEndsTheRunThere)
{
    for (const char *name : {"Barbara", "Niklaus"})
        contacts << WCKEditableCopyPerson::personWithDictionary(
            {{platform::kABUIDProperty, platform::abNewUniqueString() + QStringLiteral(":ABPerson")},
             {platform::kABFirstNameProperty, QString::fromLatin1(name)}});
    QProgressBar *bar = controller->mergeProgressBar();
    int atStart = -1;
    OnShow startWatch([&] { atStart = bar->value(); });
    controller->mergingPanel()->installEventFilter(&startWatch);
    const auto watch = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        if (value == 3) {
            QFile broken(dir.filePath("letter.odt"));
            ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
            broken.write("not a zip");
        }
    });
    BeepCounter beeps;
    EXPECT_FALSE(run(0, dir.filePath("out")));
    QObject::disconnect(watch);
    controller->mergingPanel()->removeEventFilter(&startWatch);
    EXPECT_EQ(bar->maximum(), 7);
    EXPECT_EQ(atStart, 2);
    EXPECT_EQ(bar->value(), 3);
    EXPECT_EQ(BeepCounter::count(), 1);
    EXPECT_EQ(controller->mergingTitleTextField()->text(), QStringLiteral("An Error Occured During the Merge"));
    EXPECT_TRUE(controller->mergingStatusTextField()->text().startsWith(QLatin1String("Result of file uncompression is nil")))
        << controller->mergingStatusTextField()->text().toStdString();
    EXPECT_EQ(controller->mergingContactTextField()->text(), QStringLiteral("Creating for Grace (2/5)"));
    // The error and its reason are read whole, not cut by the report's size.
    QLabel *status = controller->mergingStatusTextField();
    EXPECT_GE(status->height(), status->heightForWidth(status->width()));
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(controller->mergingValidButton()->isHidden());
    EXPECT_TRUE(controller->mergingShowFilesButton()->isHidden());
    ASSERT_EQ(controller->createdFiles().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(controller->createdFiles().first()));
    EXPECT_EQ(QDir(dir.filePath("out")).entryList(QDir::Files).size(), 1);
    saveGalleryImage(QStringLiteral("DocumentMergeErrorReport"), galleryGrab(*controller->mergingPanel()));
}

// While documents are made, Escape and the report's close button leave it in
// place: the run ends in sight. Once it has ended, closing it is OK.
TEST_F(DocumentMerge, TheReportStaysWhileDocumentsAreMade)
{
    QDialog *panel = controller->mergingPanel();
    bool stayed = false;
    const auto watch = QObject::connect(controller->mergeProgressBar(), &QProgressBar::valueChanged, [&](int value) {
        if (value != 3)
            return;
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(panel, &escape);
        panel->close();
        stayed = panel->isVisible();
    });
    ASSERT_TRUE(run(0, dir.filePath("out")));
    QObject::disconnect(watch);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(controller->createdFiles().size(), 3);
    panel->close();
    EXPECT_FALSE(panel->isVisible());
}

// A .docx template gone once the run has begun: the report names it.
TEST_F(DocumentMerge, ADocxTemplateGoneWhenTheRunStartsIsReported)
{
    QFile docx(dir.filePath("letter.docx"));
    ASSERT_TRUE(docx.open(QIODevice::WriteOnly));
    docx.close();
    OnShow removeTemplate([this] { QFile::remove(dir.filePath("letter.docx")); });
    controller->mergingPanel()->installEventFilter(&removeTemplate);
    EXPECT_FALSE(run(3, dir.filePath("out")));
    controller->mergingPanel()->removeEventFilter(&removeTemplate);
    EXPECT_EQ(controller->mergingStatusTextField()->text(),
              QStringLiteral("Pelmora could not complete the merge operation because the template file could not be located."));
    EXPECT_TRUE(controller->mergingShowFilesButton()->isHidden());
}

#include "DocumentMergeControllerTest.moc"
