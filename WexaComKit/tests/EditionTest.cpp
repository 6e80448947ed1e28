#include "ComFixture.h"
#include "ScopedNamedImages.h"
#include "TranscriptWriters.h"

#include "WCMKCallEditionController.h"
#include "WCMKCardRules.h"
#include "WCMKChatEditionController.h"
#include "WCMKCoreCall.h"
#include "WCMKCoreChat.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreEmail.h"
#include "WCMKCoreFax.h"
#include "WCMKCoreSms.h"
#include "WCMKDatePopUp.h"
#include "WTKCalendarController.h"
#include "WCMKRecordManager.h"
#include "WCMKRecordView.h"
#include "WCMKDocumentEditionController.h"
#include "WCMKEditionControllers.h"
#include "WCMKEditionRegistration.h"
#include "WCMKEditionRules.h"
#include "WCMKFaxEditionController.h"
#include "WCMKLinkDrop.h"
#include "WCMKRecordEditionController.h"
#include "WTKDropIndicatorView.h"
#include "WTKImageTextCellDelegate.h"
#include "WCMKRecordText.h"
#include "WCMKRecordKeyNoteController.h"
#include "WCMKSmsEditionController.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"
#include "WFKImageAdditions.h"
#include "WTKCategoryPanel.h"
#include "WTKCompleteTextField.h"
#include "WTKImageTextCellDelegate.h"

#include "WTKTimeTextField.h"
#include "WTKTRNavigationBar.h"
#include <QCalendarWidget>
#include <QComboBox>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QSignalSpy>
#include <QTest>
#include "WCMKTimeFields.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"
#include "platform/ui/FilesAndFoldersPanel.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/ui/PasteboardTypes.h"
#include "platform/ui/ResponderChain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QComboBox>
#include <QCompleter>
#include <QTest>
#include <QCoreApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTextCursor>
#include <QListWidget>
#include <QPointer>
#include <QMimeData>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QScrollBar>
#include <QUrl>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QTabBar>

namespace {

using namespace WCMKEditionRules;

QTime t(const char *text)
{
    return QTime::fromString(QString::fromLatin1(text), QStringLiteral("HH:mm:ss"));
}

TEST(ComEditionRules, DurationsWrapPastMidnightAndKeepSeconds)
{
    struct Case
    {
        const char *start, *end;
        int seconds;
    } cases[] = {{"23:30:00", "00:15:10", 2710}, {"10:00:00", "10:00:00", 0}, {"10:00:00", "11:30:15", 5415}};
    for (const Case &c : cases)
        EXPECT_EQ(durationSeconds(t(c.start), t(c.end)), c.seconds) << c.start << " " << c.end;
    EXPECT_EQ(durationText(2710), QStringLiteral("00:45:10"));
    EXPECT_EQ(durationText(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(endTime(t("10:00:00"), 5415), t("11:30:15"));
    EXPECT_EQ(endTime(t("23:00:00"), 5415), t("00:30:15"));
}

// The duration of a record as its summary writes it: two digits at least for
// each part, the hours uncapped.
TEST(ComEditionRules, RecordDurationsAsSummariesWriteThem)
{
    struct Case
    {
        double seconds;
        bool withSeconds;
        const char *text;
    } cases[] = {{0, true, "00:00:00"},         {59.9, true, "00:00:59"},   {3725, true, "01:02:05"},
                 {3725, false, "01:02"},        {36000, true, "10:00:00"},  {360061, true, "100:01:01"},
                 {359999, false, "99:59"},      {-5, true, "00:00:-5"}};
    for (const Case &c : cases)
        EXPECT_EQ(WCMKRecordText::duration(c.seconds, c.withSeconds), QLatin1String(c.text)) << c.seconds;
}

TEST(ComEditionRules, SearchNarrowsOnAPlainPrefix)
{
    struct Case
    {
        const char *previous, *text;
        bool narrows;
    } cases[] = {{"ma", "mar", true}, {"Ma", "mAr", true}, {"mar", "ma", false}, {"", "a", false},
                 {"a*", "a*b", true}, {"a*", "ab", false}, {"?", "xy", false}};
    for (const Case &c : cases) {
        EXPECT_EQ(searchNarrows(QString::fromLatin1(c.previous), QString::fromLatin1(c.text)), c.narrows)
            << c.previous << " -> " << c.text;
    }
    EXPECT_TRUE(searchMatches(QStringLiteral("Anna\nanna@x.org"), QStringLiteral("X.ORG")));
    EXPECT_FALSE(searchMatches(QStringLiteral("Anna"), QStringLiteral("A*")));
}

TEST(ComEditionRules, TheSenderIsKeptAndNeverChosenByName)
{
    const QStringList added = {QStringLiteral("zoe"), QStringLiteral("adam")};
    EXPECT_EQ(chooseSender(QStringLiteral("adam"), added), QStringLiteral("adam"));
    EXPECT_EQ(chooseSender(QString(), added), QStringLiteral("zoe"));
    EXPECT_EQ(chooseSender(QStringLiteral("gone"), added), QStringLiteral("zoe"));
    EXPECT_EQ(chooseSender(QStringLiteral("gone"), {}), QString());
}

TEST(ComEditionRules, NoCategoryRules)
{
    const QString none = QStringLiteral("none");
    CategoryState state{{none}, none};
    tickCategory(state, QStringLiteral("work"), none);
    EXPECT_EQ(state, (CategoryState{{QStringLiteral("work")}, QStringLiteral("work")}));
    tickCategory(state, QStringLiteral("home"), none);
    EXPECT_EQ(state.primary, QStringLiteral("work"));
    clearCategory(state, QStringLiteral("work"), none); // the primary stays while others are ticked
    EXPECT_EQ(state, (CategoryState{{QStringLiteral("home")}, QStringLiteral("work")}));
    clearCategory(state, QStringLiteral("home"), none);
    EXPECT_EQ(state, (CategoryState{{none}, none}));
    tickCategory(state, QStringLiteral("work"), none);
    tickCategory(state, none, none);
    EXPECT_EQ(state, (CategoryState{{none}, none}));
    pickCategory(state, QStringLiteral("home"), none);
    EXPECT_EQ(state, (CategoryState{{QStringLiteral("home")}, QStringLiteral("home")}));
}

TEST(ComEditionRules, ACategoryChangeKeepsUnsavedEdits)
{
    const QString none = QStringLiteral("none");
    const CategoryState edited{{QStringLiteral("work"), QStringLiteral("home")}, QStringLiteral("home")};
    EXPECT_EQ(afterCategoriesChanged(edited, {QStringLiteral("work"), QStringLiteral("home")}, none), edited);
    EXPECT_EQ(afterCategoriesChanged(edited, {QStringLiteral("work")}, none),
              (CategoryState{{QStringLiteral("work")}, QStringLiteral("work")}));
    EXPECT_EQ(afterCategoriesChanged(edited, {}, none), (CategoryState{{none}, none}));
}

TEST(ComEditionRules, NumberCandidates)
{
    const QStringList numbers = {QStringLiteral("0612"), QStringLiteral("0613"), QStringLiteral("0612"),
                                 QStringLiteral("0711")};
    EXPECT_EQ(numberCandidates(QStringLiteral("06"), numbers), (QStringList{QStringLiteral("0612"), QStringLiteral("0613")}));
    EXPECT_TRUE(numberCandidates(QStringLiteral("0612"), numbers).isEmpty());
    EXPECT_EQ(numberCandidates(QStringLiteral("07"), numbers), QStringList{QStringLiteral("0711")});
    EXPECT_TRUE(numberCandidates(QString(), numbers).isEmpty());
    // Letters in a number sort without regard to their case.
    EXPECT_EQ(numberCandidates(QStringLiteral("0800-"), {QStringLiteral("0800-flowers"), QStringLiteral("0800-CARS"),
                                                        QStringLiteral("0800-Books")}),
              (QStringList{QStringLiteral("0800-Books"), QStringLiteral("0800-CARS"), QStringLiteral("0800-flowers")}));
}

TEST(ComEditionRules, FileSizes)
{
    EXPECT_EQ(fileSizeText(1024000), QStringLiteral("1000.0 KB"));
    EXPECT_EQ(fileSizeText(1025024), QStringLiteral("1.0 MB"));
    EXPECT_EQ(fileSizeText(0), QString());
}

// The record editor against the communication store, with contacts of the test.
class ComEdition : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        wcmkRegisterEditionControllers();
        platform::NotificationCenter::defaultCenter().addObserver(
            &m_observer, QStringLiteral("ReloadBrowser"), nullptr,
            [this](const platform::Notification &) { ++reloads; });
        for (const auto &[id, name] : {std::pair{"zoe", "Zoe Zimmer"}, {"adam", "Adam Abel"}, {"mia", "Mia Moor"}})
            contacts->contacts.insert(QString::fromLatin1(id), {QString::fromLatin1(name), {}, {}});
    }
    void TearDown() override
    {
        platform::NotificationCenter::defaultCenter().removeObserver(&m_observer);
        platform::Alert::setResponder({});
        ComFixture::TearDown();
    }
    std::unique_ptr<WCMKRecordEditionController> edit(WCMKCoreRecord *record, const QString &entity = {})
    {
        auto editor = std::make_unique<WCMKRecordEditionController>();
        editor->setEditedRecordEntity(entity);
        editor->setEditedRecord(record);
        editor->editRecord(record);
        return editor;
    }
    static QString senderOf(const WCMKCoreRecord *record)
    {
        return record->sender() ? record->sender()->valueForKey(QStringLiteral("uniqueId")).toString() : QString();
    }
    static QSet<QString> recipientsOf(const WCMKCoreRecord *record)
    {
        QSet<QString> ids;
        for (const platform::ManagedObject *person : record->recipients())
            ids.insert(person->valueForKey(QStringLiteral("uniqueId")).toString());
        return ids;
    }
    static QSet<QString> addressesOf(const WCMKCoreRecord *record)
    {
        QSet<QString> texts;
        for (const platform::ManagedObject *address : record->objectsForKey(QStringLiteral("recipientAddresses")))
            texts.insert(address->valueForKey(QStringLiteral("address")).toString());
        return texts;
    }

    int reloads = 0;

private:
    QObject m_observer;
};

TEST_F(ComEdition, PeopleBecomeSenderAndRecipientsByDirection)
{
    struct Case
    {
        int direction;
        QString sender;
        QSet<QString> recipients;
    } cases[] = {{0, QStringLiteral("zoe"), {QStringLiteral("adam"), QStringLiteral("mia")}},
                 {1, QString(), {QStringLiteral("zoe"), QStringLiteral("adam"), QStringLiteral("mia")}}};
    for (const Case &c : cases) {
        auto editor = edit(nullptr, QStringLiteral("Call"));
        editor->directionPopUp()->setCurrentIndex(c.direction);
        editor->showRelatedPeople();
        // Added in this order: the first added is the sender, not the first by name.
        editor->addContacts({QStringLiteral("zoe"), QStringLiteral("adam"), QStringLiteral("mia")});
        EXPECT_EQ(editor->relatedPeople().related(),
                  (QStringList{QStringLiteral("adam"), QStringLiteral("mia"), QStringLiteral("zoe")}));
        auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
        reloads = 0;
        editor->saveToRecord(call);
        EXPECT_EQ(senderOf(call), c.sender) << c.direction;
        EXPECT_EQ(recipientsOf(call), c.recipients) << c.direction;
        EXPECT_EQ(reloads, 1);
    }
}

TEST_F(ComEdition, AnIncomingRecordKeepsItsSenderWhileConcerned)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setDirection(0);
    {
        auto editor = edit(nullptr, QStringLiteral("Call"));
        editor->showRelatedPeople();
        editor->addContacts({QStringLiteral("zoe"), QStringLiteral("adam")});
        editor->saveToRecord(call);
    }
    ASSERT_EQ(senderOf(call), QStringLiteral("zoe"));

    auto editor = edit(call);
    editor->showRelatedPeople();
    editor->addContacts({QStringLiteral("mia")});
    editor->saveToRecord(call);
    EXPECT_EQ(senderOf(call), QStringLiteral("zoe"));
    EXPECT_EQ(recipientsOf(call), (QSet<QString>{QStringLiteral("adam"), QStringLiteral("mia")}));

    // The sender leaves: the first remaining person in the order they came takes the place.
    editor->removeContacts({QStringLiteral("zoe")});
    editor->saveToRecord(call);
    EXPECT_EQ(senderOf(call), QStringLiteral("adam"));
    EXPECT_EQ(recipientsOf(call), (QSet<QString>{QStringLiteral("mia")}));
}

TEST_F(ComEdition, TheSendersMarkFollowsTheDirectionOfANewRecord)
{
    auto editor = edit(nullptr, QStringLiteral("Call"));
    QComboBox *direction = editor->directionPopUp();
    QListWidget *related = editor->relatedPeopleTable();
    const auto marked = [related] {
        QStringList rows;
        for (int row = 0; row < related->count(); ++row) {
            if (related->item(row)->text().contains(WCMKLocalized(QStringLiteral("Sender"))))
                rows << related->item(row)->data(Qt::UserRole).toString();
        }
        return rows;
    };
    const auto choose = [direction](int index) {
        direction->setCurrentIndex(index);
        emit direction->activated(index);
    };
    // People chosen while outgoing: nobody is the sender.
    choose(1);
    editor->showRelatedPeople();
    editor->addContacts({QStringLiteral("zoe"), QStringLiteral("adam")});
    EXPECT_TRUE(marked().isEmpty());
    // Turned incoming: the first person added shows as the sender, as saving makes them.
    choose(0);
    EXPECT_EQ(marked(), QStringList{QStringLiteral("zoe")});
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    editor->saveToRecord(call);
    EXPECT_EQ(senderOf(call), QStringLiteral("zoe"));
    // Back to outgoing: the mark goes and everyone is a recipient.
    choose(1);
    EXPECT_TRUE(marked().isEmpty());
    editor->saveToRecord(call);
    EXPECT_EQ(senderOf(call), QString());
    EXPECT_EQ(recipientsOf(call), (QSet<QString>{QStringLiteral("zoe"), QStringLiteral("adam")}));
}

TEST_F(ComEdition, AnUnchangedSetPostsNoReloadAndTheCommentSurvivesASecondSave)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setDirection(1);
    {
        auto editor = edit(nullptr, QStringLiteral("Call"));
        editor->directionPopUp()->setCurrentIndex(1);
        editor->showRelatedPeople();
        editor->addContacts({QStringLiteral("mia")});
        editor->saveToRecord(call);
    }
    auto editor = edit(call);
    editor->showRelatedPeople();
    editor->commentsView()->setPlainText(QStringLiteral("Call back on Monday"));
    reloads = 0;
    editor->saveToRecord(call);
    editor->saveToRecord(call);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(call->comment(), QStringLiteral("Call back on Monday"));
    EXPECT_EQ(editor->commentsView()->toPlainText(), QStringLiteral("Call back on Monday"));
    editor->commentsView()->clear();
    editor->saveToRecord(call);
    EXPECT_FALSE(call->valueForProperty(kWCMKCommentProperty).isValid());
}

TEST_F(ComEdition, ADocumentsAddressesAreRebuiltFromTheEdit)
{
    contacts->postal.insert(QStringLiteral("zoe"), {QStringLiteral("1 Home Road"), QStringLiteral("2 Work Street")});
    contacts->postal.insert(QStringLiteral("adam"), {QStringLiteral("3 Mill Lane")});
    auto *document = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    document->setDirection(1);
    {
        auto editor = edit(document);
        editor->showRelatedPeople();
        editor->addContacts({QStringLiteral("zoe"), QStringLiteral("adam")});
        editor->saveToRecord(document);
    }
    ASSERT_EQ(addressesOf(document), (QSet<QString>{QStringLiteral("1 Home Road"), QStringLiteral("3 Mill Lane")}));

    // Another address for a person, with the same people: saved.
    auto editor = edit(document);
    editor->showRelatedPeople();
    EXPECT_EQ(editor->relatedPeople().addresses().value(QStringLiteral("zoe")), QStringLiteral("1 Home Road"));
    editor->chooseAddress(QStringLiteral("zoe"), QStringLiteral("2 Work Street"));
    editor->saveToRecord(document);
    EXPECT_EQ(addressesOf(document), (QSet<QString>{QStringLiteral("2 Work Street"), QStringLiteral("3 Mill Lane")}));

    // A person removed takes the address along.
    editor->removeContacts({QStringLiteral("adam")});
    editor->saveToRecord(document);
    EXPECT_EQ(addressesOf(document), (QSet<QString>{QStringLiteral("2 Work Street")}));
    EXPECT_EQ(recipientsOf(document), (QSet<QString>{QStringLiteral("zoe")}));
}

// A person whose primary address is not the card's first: added to a stored
// document, they get the primary one; the address pop-up lists the card's
// addresses in the card's order.
TEST_F(ComEdition, APersonAddedToADocumentGetsThePrimaryAddressAndThePopUpKeepsTheCardsOrder)
{
    const QStringList card{QStringLiteral("1 Home Road"), QStringLiteral("2 Work Street"), QStringLiteral("3 Dock Row")};
    contacts->postal.insert(QStringLiteral("zoe"), card);
    contacts->primaryPostal.insert(QStringLiteral("zoe"), QStringLiteral("2 Work Street"));
    auto *document = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    auto editor = edit(document);
    editor->showRelatedPeople();
    editor->addContacts({QStringLiteral("zoe")});
    EXPECT_EQ(editor->relatedPeople().addresses().value(QStringLiteral("zoe")), QStringLiteral("2 Work Street"));
    editor->relatedPeopleTable()->setCurrentRow(0);
    auto *popUp = editor->recordEditionView()->findChild<QComboBox *>(QStringLiteral("relatedPeopleAddressPopUp"));
    ASSERT_NE(popUp, nullptr);
    QStringList listed;
    for (int item = 0; item < popUp->count(); ++item)
        listed << popUp->itemText(item);
    EXPECT_EQ(listed, card);
    EXPECT_EQ(popUp->currentText(), QStringLiteral("2 Work Street"));
}

TEST_F(ComEdition, AFileIsKeptWhileUsedElsewhereAndDeletedAtItsLastUse)
{
    auto *first = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    auto *second = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    const QString path = dir.filePath(QStringLiteral("letter.pdf"));
    for (WCMKCoreDocument *document : {first, second}) {
        auto editor = edit(document);
        auto *panel = qobject_cast<WCMKDocumentEditionController *>(editor->subEditionController());
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->addFiles({path, path}), 1);
        EXPECT_EQ(panel->addFiles({path}), 0);
        editor->saveToRecord(document);
    }
    const auto files = [this] { return context()->executeFetchRequest(platform::FetchRequest(QStringLiteral("File"))); };
    ASSERT_EQ(files().size(), 1);

    const auto removeAll = [this](WCMKCoreDocument *document) {
        auto editor = edit(document);
        auto *panel = qobject_cast<WCMKDocumentEditionController *>(editor->subEditionController());
        panel->fileTableView()->selectAll();
        panel->removeSelectedFiles();
        editor->saveToRecord(document);
    };
    removeAll(first);
    EXPECT_EQ(files().size(), 1);
    removeAll(second);
    context()->processPendingChanges();
    EXPECT_TRUE(files().isEmpty());
}

// The Attachments page's add button opens a panel that chooses files and
// folders alike, several at once, from the home folder; what it answers is
// listed, a path already listed only once.
TEST_F(ComEdition, TheAddButtonChoosesFilesAndFoldersAlike)
{
    auto *document = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    auto editor = edit(document);
    auto *files = qobject_cast<WCMKDocumentEditionController *>(editor->subEditionController());
    ASSERT_NE(files, nullptr);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Scans")));
    const QString scans = dir.filePath(QStringLiteral("Scans"));
    const QString notes = writeTestFile(dir, QStringLiteral("notes.txt"), "notes");
    ASSERT_EQ(files->addFiles({notes}), 1);

    auto *add = files->fileTableView()->parentWidget()->findChild<QPushButton *>(QStringLiteral("WCMKAddFileButton"));
    ASSERT_NE(add, nullptr);
    add->click();
    const auto shownPanel = []() -> platform::FilesAndFoldersPanel * {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *panel = qobject_cast<platform::FilesAndFoldersPanel *>(window); panel && panel->isVisible())
                return panel;
        return nullptr;
    };
    EXPECT_EVENTUALLY(shownPanel() != nullptr);
    platform::FilesAndFoldersPanel *chooser = shownPanel();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Attach Files to this Communication"));
    EXPECT_EQ(chooser->labelText(QFileDialog::LookIn), QStringLiteral("Select the files your want to attach to this Communication"));
    EXPECT_EQ(QDir(chooser->directory()).canonicalPath(), QDir::home().canonicalPath());
    EXPECT_EQ(chooser->fileMode(), QFileDialog::ExistingFiles);

    chooser->setDirectory(dir.path());
    auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("\"notes.txt\" \"Scans\""));
    chooser->accept();
    EXPECT_EQ(files->temporaryAttachedFiles(), (QStringList{notes, scans}));
    EXPECT_EVENTUALLY(shownPanel() == nullptr);
}

TEST_F(ComEdition, DurationsLoadAndUntouchedFieldsWriteBackWhatWasStored)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setValueForProperty(3725, kWCMKCallDurationProperty);
    call->setValueForProperty(QDateTime(QDate(2026, 3, 10), QTime(23, 30, 0)), kWCMKDateProperty);
    auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    chat->setValueForProperty(3725, kWCMKChatDurationProperty);
    chat->setValueForProperty(QDateTime(QDate(2026, 3, 10), QTime(9, 0, 42)), kWCMKDateProperty);

    auto callEditor = edit(call);
    auto *callPanel = qobject_cast<WCMKCallEditionController *>(callEditor->subEditionController());
    ASSERT_NE(callPanel, nullptr);
    // A call's times are the toolkit's controls with seconds, its length on
    // the 24-hour clock.
    WCMKTimeFields *callTimes = callPanel->times();
    for (WTKTimeTextField *field : {callTimes->start(), callTimes->end(), callTimes->duration()})
        EXPECT_NE(dynamic_cast<WTKEnhancedTimeTextField *>(field), nullptr);
    EXPECT_EQ(callTimes->duration()->AMPMStatus(), -1);
    EXPECT_EQ(WCMKTimeFields::timeOf(callTimes->duration()), t("01:02:05"));
    EXPECT_EQ(WCMKTimeFields::timeOf(callTimes->end()), t("00:32:05"));

    // A chat's have no seconds field; untouched, it writes back what was stored.
    auto chatEditor = edit(chat);
    auto *chatPanel = qobject_cast<WCMKChatEditionController *>(chatEditor->subEditionController());
    ASSERT_NE(chatPanel, nullptr);
    EXPECT_EQ(dynamic_cast<WTKEnhancedTimeTextField *>(chatPanel->times()->start()), nullptr);
    EXPECT_EQ(WCMKTimeFields::timeOf(chatPanel->times()->start()), t("09:00:00"));
    chatEditor->saveToRecord(chat);
    EXPECT_EQ(chat->valueForProperty(kWCMKChatDurationProperty).toInt(), 3725);
    EXPECT_EQ(chat->valueForProperty(kWCMKDateProperty).toDateTime().time(), QTime(9, 0, 42));

    // The user moves the end (the control posts its change): the length
    // follows, seconds and midnight included; writing by program posts none.
    WCMKTimeFields::setTime(callTimes->start(), t("23:30:00"));
    WCMKTimeFields::setTime(callTimes->end(), t("00:15:10"));
    EXPECT_EQ(WCMKTimeFields::timeOf(callTimes->duration()), t("01:02:05"));
    QSignalSpy edited(callPanel, &WCMKRecordEditionProtocol::documentEdited);
    platform::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(WTKTimeTextFieldTimeChangedNotification), callTimes->end(),
        QVariant::fromValue<QObject *>(callTimes->end()));
    EXPECT_EQ(WCMKTimeFields::timeOf(callTimes->duration()), t("00:45:10"));
    EXPECT_EQ(edited.count(), 1);
    callEditor->saveToRecord(call);
    EXPECT_EQ(call->valueForProperty(kWCMKCallDurationProperty).toInt(), 2710);

    // A new length moves the end.
    WCMKTimeFields::setTime(callTimes->duration(), t("02:00:00"));
    platform::NotificationCenter::defaultCenter().postNotification(
        QString::fromLatin1(WTKTimeTextFieldTimeChangedNotification), callTimes->duration(),
        QVariant::fromValue<QObject *>(callTimes->duration()));
    EXPECT_EQ(WCMKTimeFields::timeOf(callTimes->end()), t("01:30:00"));
}

TEST_F(ComEdition, AFaxDateGoesByDirection)
{
    for (int direction : {0, 1}) {
        auto *fax = insert<WCMKCoreFax>(QStringLiteral("Fax"));
        fax->setDirection(direction);
        auto editor = edit(fax);
        auto *panel = qobject_cast<WCMKFaxEditionController *>(editor->subEditionController());
        ASSERT_NE(panel, nullptr);
        panel->faxDate()->setCalendarDate(QDateTime(QDate(2026, 2, 3), QTime(0, 0)));
        panel->faxNumber()->setText(QStringLiteral("0123"));
        editor->saveToRecord(fax);
        const QString written = direction ? kWCMKDocumentSendingDateProperty : kWCMKDocumentReceptionDateProperty;
        const QString other = direction ? kWCMKDocumentReceptionDateProperty : kWCMKDocumentSendingDateProperty;
        EXPECT_EQ(fax->valueForProperty(written).toDateTime().date(), QDate(2026, 2, 3)) << direction;
        EXPECT_FALSE(fax->valueForProperty(other).toDateTime().isValid()) << direction;
        EXPECT_EQ(fax->phoneNumber(), QStringLiteral("0123"));
        panel->faxNumber()->clear();
        editor->saveToRecord(fax);
        EXPECT_TRUE(fax->phoneNumber().isEmpty());
    }
}

// The date pop-ups of faxes, SMS and documents show a day only. A record
// logged new takes the moment it was logged; a stored one moved to another
// day keeps its time of day, seconds included, whether the day is picked in
// the calendar (which gives midnight) or typed (which gives noon).
TEST_F(ComEdition, DatePopUpsKeepTheTimeOfDay)
{
    struct Case
    {
        QString entity;
        QString logged;   // what a new record's date is read from
        QString property; // the stored date of an outgoing one
        std::function<WCMKDatePopUp *(QObject *panel)> popUp;
    };
    const QList<Case> cases{
        {QStringLiteral("Fax"), kWCMKDateProperty, kWCMKDocumentSendingDateProperty,
         [](QObject *p) { return qobject_cast<WCMKFaxEditionController *>(p)->faxDate(); }},
        {QStringLiteral("Sms"), kWCMKDateProperty, kWCMKDateProperty,
         [](QObject *p) { return qobject_cast<WCMKSmsEditionController *>(p)->date(); }},
        {QStringLiteral("Document"), kWCMKDocumentSendingDateProperty, kWCMKDocumentSendingDateProperty,
         [](QObject *p) { return qobject_cast<WCMKDocumentEditionController *>(p)->sendDate(); }},
        {QStringLiteral("Document"), kWCMKDocumentReceptionDateProperty, kWCMKDocumentReceptionDateProperty,
         [](QObject *p) { return qobject_cast<WCMKDocumentEditionController *>(p)->receptionDate(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entity.toStdString() + " " + c.property.toStdString());
        auto *record = insert<WCMKCoreRecord>(c.entity);
        ASSERT_NE(record, nullptr);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        {
            auto editor = edit(nullptr, c.entity);
            editor->saveToRecord(record);
        }
        const QDateTime logged = record->valueForProperty(c.logged).toDateTime();
        EXPECT_GE(logged, before);
        EXPECT_LE(logged, QDateTime::currentDateTime().addSecs(1)) << "logged now, not at midnight";

        const QDateTime stored(QDate(2026, 1, 20), QTime(14, 25, 37));
        record->setDirection(1);
        record->setValueForProperty(stored, c.property);
        auto editor = edit(record);
        WCMKDatePopUp *popUp = c.popUp(editor->subEditionController());
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->date(), stored.date());
        // A day picked in the calendar.
        popUp->calendarController()->setCalendarDate(QDateTime(QDate(2026, 2, 3), QTime(0, 0)));
        editor->saveToRecord(record);
        EXPECT_EQ(record->valueForProperty(c.property).toDateTime(), QDateTime(QDate(2026, 2, 3), QTime(14, 25, 37)));

        // A day typed into the field, ended with Return.
        QWidget *window = editor->recordEditionView()->window();
        window->show();
        popUp->setFocus();
        popUp->selectAll();
        QTest::keyClicks(popUp, QDate(2026, 4, 5).toString(popUp->formatterPattern()));
        QTest::keyClick(popUp, Qt::Key_Return);
        EXPECT_EQ(popUp->calendarDate().date(), QDate(2026, 4, 5)) << popUp->text().toStdString();
        editor->saveToRecord(record);
        EXPECT_EQ(record->valueForProperty(c.property).toDateTime(), QDateTime(QDate(2026, 4, 5), QTime(14, 25, 37)));
        window->hide();
    }
}

// Every day field of the kind panels is the toolkit's date combo box: its
// calendar begins the week on the day chosen for every calendar
// ("3_FirstDay": 0 Sunday, 1 Monday ... 6 Saturday) and shows today for a new
// record; a date its calendar is given by the user marks the edit, one given
// by loading a record does not.
TEST_F(ComEdition, DayFieldsAreCalendarComboBoxesThatMarkTheEdit)
{
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    const QVariant kept = defaults.objectForKey(QStringLiteral("3_FirstDay"));
    const auto restore = qScopeGuard([&] {
        if (kept.isValid())
            defaults.setObject(kept, QStringLiteral("3_FirstDay"));
        else
            defaults.removeObjectForKey(QStringLiteral("3_FirstDay"));
    });
    struct Case
    {
        QString entity;
        std::function<QList<WCMKDatePopUp *>(QObject *panel)> days;
    };
    const QList<Case> cases{
        {QStringLiteral("Call"),
         [](QObject *p) { return QList<WCMKDatePopUp *>{qobject_cast<WCMKCallEditionController *>(p)->times()->date()}; }},
        {QStringLiteral("Chat"),
         [](QObject *p) { return QList<WCMKDatePopUp *>{qobject_cast<WCMKChatEditionController *>(p)->times()->date()}; }},
        {QStringLiteral("Fax"),
         [](QObject *p) { return QList<WCMKDatePopUp *>{qobject_cast<WCMKFaxEditionController *>(p)->faxDate()}; }},
        {QStringLiteral("Sms"),
         [](QObject *p) { return QList<WCMKDatePopUp *>{qobject_cast<WCMKSmsEditionController *>(p)->date()}; }},
        {QStringLiteral("Document"),
         [](QObject *p) {
             auto *document = qobject_cast<WCMKDocumentEditionController *>(p);
             return QList<WCMKDatePopUp *>{document->sendDate(), document->receptionDate()};
         }},
    };
    for (const qint64 firstDay : {0, 1, 6}) {
        defaults.setInteger(firstDay, QStringLiteral("3_FirstDay"));
        for (const Case &c : cases) {
            SCOPED_TRACE(c.entity.toStdString() + " first day " + std::to_string(firstDay));
            const QDate before = QDate::currentDate();
            auto editor = edit(nullptr, c.entity);
            const QDate after = QDate::currentDate();
            WCMKRecordEditionProtocol *panel = editor->subEditionController();
            ASSERT_NE(panel, nullptr);
            const QList<WCMKDatePopUp *> days = c.days(panel);
            QSignalSpy edited(panel, &WCMKRecordEditionProtocol::documentEdited);
            for (WCMKDatePopUp *day : days) {
                ASSERT_NE(day, nullptr);
                EXPECT_TRUE(editor->recordEditionView()->isAncestorOf(day));
                EXPECT_EQ(day->calendarController()->weekStartsOn(), firstDay);
                EXPECT_TRUE(day->date() == before || day->date() == after) << day->text().toStdString();
                EXPECT_FALSE(day->text().isEmpty());
            }
            auto *record = insert<WCMKCoreRecord>(c.entity);
            panel->loadEditionViewWithRecord(record);
            EXPECT_EQ(edited.count(), 0) << "loading marks nothing";
            for (WCMKDatePopUp *day : days) {
                edited.clear();
                day->calendarController()->setCalendarDate(QDateTime(QDate(2026, 2, 3), QTime(0, 0)));
                EXPECT_GE(edited.count(), 1);
                edited.clear();
                // The today button sets the calendar to now.
                day->todayButton()->click();
                EXPECT_GE(edited.count(), 1);
                EXPECT_TRUE(day->date() >= before && day->date() <= QDate::currentDate());
            }
        }
    }
}

// A call's or a chat's day moved in its pop-up keeps the start typed in its
// time field: the stored moment is the day shown at the start's time.
TEST_F(ComEdition, ACallOrChatMovedToAnotherDayKeepsItsStartTime)
{
    struct Case
    {
        QString entity;
        std::function<WCMKTimeFields *(QObject *panel)> times;
        QTime start, written;
    };
    const QList<Case> cases{
        {QStringLiteral("Call"), [](QObject *p) { return qobject_cast<WCMKCallEditionController *>(p)->times(); },
         QTime(23, 30, 15), QTime(23, 30, 15)},
        {QStringLiteral("Chat"), [](QObject *p) { return qobject_cast<WCMKChatEditionController *>(p)->times(); },
         QTime(9, 5, 42), QTime(9, 5, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entity.toStdString());
        auto *record = insert<WCMKCoreRecord>(c.entity);
        record->setValueForProperty(QDateTime(QDate(2026, 3, 10), c.start), kWCMKDateProperty);
        auto editor = edit(record);
        WCMKTimeFields *times = c.times(editor->subEditionController());
        ASSERT_NE(times, nullptr);
        EXPECT_EQ(times->date()->date(), QDate(2026, 3, 10));
        times->date()->calendarController()->setCalendarDate(QDateTime(QDate(2026, 3, 12), QTime(0, 0)));
        editor->saveToRecord(record);
        EXPECT_EQ(record->valueForProperty(kWCMKDateProperty).toDateTime(), QDateTime(QDate(2026, 3, 12), c.written));
    }
}

// The number fields of a call, a fax and an SMS are completing combo boxes:
// the typed text completes inline, and the list holds the contacts' numbers
// that begin with what was typed, each once, sorted, opening for a choice.
TEST_F(ComEdition, NumberFieldsCompleteFromTheContacts)
{
    contacts->phones.insert(QStringLiteral("zoe"), {QStringLiteral("0613"), QStringLiteral("0612")});
    contacts->phones.insert(QStringLiteral("adam"), {QStringLiteral("0612")});
    struct Case
    {
        QString entity;
        std::function<WTKCompleteTextField *(QObject *panel)> field;
    };
    const QList<Case> cases{
        {QStringLiteral("Call"),
         [](QObject *p) { return qobject_cast<WCMKCallEditionController *>(p)->phoneNumberField(); }},
        {QStringLiteral("Fax"), [](QObject *p) { return qobject_cast<WCMKFaxEditionController *>(p)->faxNumberField(); }},
        {QStringLiteral("Sms"),
         [](QObject *p) { return qobject_cast<WCMKSmsEditionController *>(p)->phoneNumberField(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entity.toStdString());
        auto editor = edit(nullptr, c.entity);
        QWidget *view = editor->recordEditionView();
        view->show();
        WTKCompleteTextField *field = c.field(editor->subEditionController());
        ASSERT_NE(field, nullptr);
        EXPECT_TRUE(field->isAncestorOf(field->lineEdit()));
        EXPECT_TRUE(view->isAncestorOf(field)) << "the completing field itself is in the panel";
        EXPECT_EQ(field->lineEdit()->placeholderText(), QStringLiteral("0123456789"));
        QSignalSpy edited(editor->subEditionController(), SIGNAL(documentEdited()));
        QLineEdit *edit = field->lineEdit();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("06"));
        EXPECT_EQ(field->items(), (QStringList{QStringLiteral("0612"), QStringLiteral("0613")}));
        EXPECT_EQ(edit->text(), QStringLiteral("0612")) << "completed inline from the list";
        EXPECT_EQ(edit->selectedText(), QStringLiteral("12"));
        EXPECT_GE(edited.count(), 1);
        EXPECT_EVENTUALLY(field->view()->isVisible());
        EXPECT_EQ(field->maxVisibleItems(), 2);
        // Picking an item is a change of the edit.
        const int before = int(edited.count());
        field->hidePopUp();
        field->setCurrentIndex(1);
        emit field->activated(1);
        EXPECT_GT(edited.count(), before);
        // The whole number typed: nothing left to offer, the list stays shut.
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("0612"));
        EXPECT_TRUE(field->items().isEmpty());
        EXPECT_FALSE(field->isPopUpPending());
        EXPECT_FALSE(field->view()->isVisible());
        view->hide();
    }
}

TEST_F(ComEdition, ManyCandidatesShowTwentyRowsAtATime)
{
    QStringList many;
    for (int i = 0; i < 25; ++i)
        many << QStringLiteral("07%1").arg(i, 2, 10, QLatin1Char('0'));
    contacts->phones.insert(QStringLiteral("zoe"), many);
    auto editor = edit(nullptr, QStringLiteral("Call"));
    auto *field = qobject_cast<WCMKCallEditionController *>(editor->subEditionController())->phoneNumberField();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("0"));
    EXPECT_EQ(field->numberOfItems(), 25);
    EXPECT_EQ(field->maxVisibleItems(), WCMKEditionRules::kMaxVisibleCandidates);
    EXPECT_TRUE(field->isPopUpPending());
    field->hidePopUp();
}

TEST_F(ComEdition, EmptyTextsRemoveTheirProperties)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setValueForProperty(QStringLiteral("0612"), kWCMKCallPhoneNumberProperty);
    auto *document = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    document->setValueForProperty(QStringLiteral("A letter"), kWCMKDocumentTitleProperty);
    document->setValueForProperty(QStringLiteral("2"), kWCMKDocumentRevisionProperty);
    auto *sms = insert<WCMKCoreSms>(QStringLiteral("Sms"));
    sms->setValueForKey(QStringLiteral("0613"), QStringLiteral("phoneNumber"));

    auto callEditor = edit(call);
    qobject_cast<WCMKCallEditionController *>(callEditor->subEditionController())->phoneNumber()->clear();
    callEditor->saveToRecord(call);
    EXPECT_FALSE(call->valueForProperty(kWCMKCallPhoneNumberProperty).isValid());

    auto documentEditor = edit(document);
    auto *panel = qobject_cast<WCMKDocumentEditionController *>(documentEditor->subEditionController());
    EXPECT_EQ(panel->versionTextField()->text(), QStringLiteral("2"));
    panel->title()->clear();
    panel->versionTextField()->clear();
    documentEditor->saveToRecord(document);
    EXPECT_TRUE(document->title().isEmpty());
    EXPECT_FALSE(document->valueForProperty(kWCMKDocumentRevisionProperty).toBool());

    auto smsEditor = edit(sms);
    auto *smsPanel = qobject_cast<WCMKSmsEditionController *>(smsEditor->subEditionController());
    EXPECT_EQ(smsPanel->phoneNumber()->text(), QStringLiteral("0613"));
    smsPanel->phoneNumber()->clear();
    smsPanel->smsContent()->setPlainText(QStringLiteral("See you"));
    smsEditor->saveToRecord(sms);
    EXPECT_TRUE(sms->phoneNumber().isEmpty());
    EXPECT_EQ(sms->content(), QStringLiteral("See you"));
}

// Whoever changes a record behind its editor asks that record's editor, and
// no other, to fill its fields again.
TEST_F(ComEdition, TheReloadNoticeRefillsOnlyTheEditorOfItsRecord)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setValueForKey(QStringLiteral("Before"), QStringLiteral("subject"));
    auto *other = insert<WCMKCoreCall>(QStringLiteral("Call"));
    auto editor = edit(call);
    auto otherEditor = edit(other);
    otherEditor->subjectComboBox()->setEditText(QStringLiteral("Typed"));
    call->setValueForKey(QStringLiteral("After"), QStringLiteral("subject"));
    EXPECT_EQ(editor->subjectComboBox()->currentText(), QStringLiteral("Before"));

    platform::NotificationCenter::defaultCenter().postNotification(
        WCMKRecordEditionController::kNeedsReloadNotification, call);
    EXPECT_EQ(editor->subjectComboBox()->currentText(), QStringLiteral("After"));
    EXPECT_EQ(otherEditor->subjectComboBox()->currentText(), QStringLiteral("Typed"));
}

TEST_F(ComEdition, AnEmailHasNoEditor)
{
    auto editor = edit(insert<WCMKCoreEmail>(QStringLiteral("Email")));
    EXPECT_EQ(editor->recordEditionView(), nullptr);
    EXPECT_EQ(editor->subEditionController(), nullptr);
    WCMKRecordEditionController blank;
    blank.newRecordOfClass(QStringLiteral("Email"));
    EXPECT_EQ(blank.recordEditionView(), nullptr);
}

// A new record of a kind is edited empty: its own pages first, the direction
// still to choose, nothing stored yet.
TEST_F(ComEdition, ANewRecordOfAKindIsEditedEmpty)
{
    WCMKRecordEditionController editor;
    editor.newRecordOfClass(QStringLiteral("Fax"));
    ASSERT_NE(editor.recordEditionView(), nullptr);
    EXPECT_EQ(editor.editedRecord(), nullptr);
    EXPECT_EQ(editor.tabView()->widget(0)->objectName(), QStringLiteral("Fax"));
    EXPECT_TRUE(editor.directionPopUp()->isEnabled());
    EXPECT_EQ(editor.directionPopUp()->currentIndex(), 0);
    EXPECT_TRUE(editor.subjectComboBox()->currentText().isEmpty());
    // The kind's panel works in the communication store.
    WCMKRecordEditionProtocol *panel = editor.subEditionController();
    ASSERT_NE(panel, nullptr);
    WCMKRecordManager *store = WCMKRecordManager::sharedInstance();
    EXPECT_EQ(panel->managedObjectContext(), store->managedObjectContext());
    ASSERT_NE(panel->persistentStoreCoordinator(), nullptr);
    EXPECT_EQ(panel->persistentStoreCoordinator(), store->persistentStoreCoordinator());
    EXPECT_EQ(panel->managedObjectModel(), store->managedObjectModel());
}

TEST_F(ComEdition, TheKindsPagesComeFirst)
{
    struct Case
    {
        const char *entity;
        QStringList pages;
    } cases[] = {{"Call", {QStringLiteral("Call"), QStringLiteral("RelatedPeople"), QStringLiteral("Links"), QStringLiteral("Comments")}},
                 {"Chat", {QStringLiteral("Chat"), QStringLiteral("RelatedPeople"), QStringLiteral("Links"), QStringLiteral("Comments")}},
                 {"Document",
                  {QStringLiteral("Document"), QStringLiteral("Attachments"), QStringLiteral("RelatedPeople"),
                   QStringLiteral("Links"), QStringLiteral("Comments")}},
                 {"Fax",
                  {QStringLiteral("Fax"), QStringLiteral("Attachments"), QStringLiteral("RelatedPeople"),
                   QStringLiteral("Links"), QStringLiteral("Comments")}},
                 {"Sms", {QStringLiteral("Sms"), QStringLiteral("RelatedPeople"), QStringLiteral("Links"), QStringLiteral("Comments")}}};
    for (const Case &c : cases) {
        auto editor = edit(nullptr, QString::fromLatin1(c.entity));
        ASSERT_NE(editor->recordEditionView(), nullptr) << c.entity;
        QStringList pages;
        for (int i = 0; i < editor->tabView()->count(); ++i)
            pages << editor->tabView()->widget(i)->objectName();
        EXPECT_EQ(pages, c.pages) << c.entity;
        // A new record's direction may be chosen; a stored one's may not.
        EXPECT_TRUE(editor->directionPopUp()->isEnabled());
        // Tab from the subject goes on into the kind's own page.
        QWidget *subject = editor->subjectComboBox();
        QWidget *next = subject->nextInFocusChain();
        while (next && next != subject && (subject->isAncestorOf(next) || !(next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        EXPECT_TRUE(next && editor->tabView()->widget(0)->isAncestorOf(next)) << c.entity;
    }
}

// The form stands on its background: light grey under a band that fades
// behind the tab bar; the pages of links, comments and attachments add a
// light grey line 227 points above the bottom.
TEST_F(ComEdition, TheFormsBackgroundFollowsThePageShown)
{
    auto editor = edit(nullptr, QStringLiteral("Document"));
    auto *background = dynamic_cast<WCMKRecordView *>(editor->recordEditionView());
    ASSERT_NE(background, nullptr);
    QTabWidget *tabs = editor->tabView();
    const auto modeOn = [&](const char *page) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->widget(i)->objectName() == QLatin1String(page))
                tabs->setCurrentIndex(i);
        }
        return background->drawMode();
    };
    EXPECT_EQ(modeOn("Document"), 0);
    EXPECT_EQ(modeOn("Attachments"), 1);
    EXPECT_EQ(modeOn("RelatedPeople"), 0);
    EXPECT_EQ(modeOn("Links"), 1);
    EXPECT_EQ(modeOn("Comments"), 1);
    // The band ends in a line of the platform's grey (white at one half).
    {
        QImage drawn(background->size(), QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        background->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        painter.end();
        bool line = false;
        for (int y = 0; y < drawn.height() && !line; ++y)
            line = QColor(drawn.pixel(drawn.width() / 2, y)) == QColor(128, 128, 128);
        EXPECT_TRUE(line);
    }

    // Drawn alone, the view shows the line in the second mode only.
    WCMKRecordView plain;
    plain.resize(200, 400);
    const auto lineAt = [&plain](int mode) {
        plain.setDrawMode(mode);
        return QColor(plain.grab().toImage().pixel(100, 400 - 228));
    };
    EXPECT_EQ(lineAt(0), QColor(242, 242, 242));
    EXPECT_EQ(lineAt(1).red(), 170);
}

TEST_F(ComEdition, DeleteRecordsPostsOneReloadAndNoneForNothing)
{
    QList<WCMKCoreRecord *> records = {insert<WCMKCoreCall>(QStringLiteral("Call")),
                                       insert<WCMKCoreFax>(QStringLiteral("Fax")),
                                       insert<WCMKCoreCall>(QStringLiteral("Call"))};
    ASSERT_TRUE(context()->save());
    const auto groups = WCMKEditionRules::groupByClassName(records);
    EXPECT_EQ(groups.size(), 2);
    EXPECT_EQ(groups.value(QStringLiteral("WCMKCoreCall")), (QList<WCMKCoreRecord *>{records[0], records[2]}));
    WCMKRecordEditionController editor;
    reloads = 0;
    editor.deleteRecords({});
    EXPECT_EQ(reloads, 0);
    editor.deleteRecords(records);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(context()->executeFetchRequest(platform::FetchRequest(QStringLiteral("CoreRecord"))).isEmpty());
}

TEST_F(ComEdition, SearchNarrowsAndGroupsAddTheirNewMembersInNameOrder)
{
    contacts->contacts.insert(QStringLiteral("star"), {QStringLiteral("A*stra"), {}, {}});
    auto editor = edit(nullptr, QStringLiteral("Call"));
    editor->showRelatedPeople();
    WCMKRelatedPeople &people = editor->relatedPeople();
    editor->searchContacts(QStringLiteral("m"));
    EXPECT_EQ(people.available(), (QStringList{QStringLiteral("adam"), QStringLiteral("mia"), QStringLiteral("zoe")}));
    editor->searchContacts(QStringLiteral("mi"));
    EXPECT_EQ(people.available(), QStringList{QStringLiteral("mia")});
    editor->searchContacts(QStringLiteral("m"));
    EXPECT_EQ(people.available().size(), 3);
    // "*" is a letter like any other.
    editor->searchContacts(QStringLiteral("a*"));
    EXPECT_EQ(people.available(), QStringList{QStringLiteral("star")});
    editor->searchContacts(QString());
    EXPECT_EQ(people.available().size(), 4);

    editor->addContacts({QStringLiteral("mia")});
    EXPECT_EQ(people.groupMembersToAdd({QStringLiteral("zoe"), QStringLiteral("mia"), QStringLiteral("adam"),
                                        QStringLiteral("zoe"), QStringLiteral("unknown")}),
              (QStringList{QStringLiteral("adam"), QStringLiteral("zoe")}));
}

// Both people lists are in full-name order as the contact store sorts it: a
// contact without a name after every named one, wherever it moves.
TEST_F(ComEdition, ContactsWithoutANameComeAfterTheNamedOnes)
{
    contacts->contacts.clear();
    for (const auto &[id, name] : {std::pair{"a-blank", ""}, std::pair{"b-bo", "Bo Berg"}, std::pair{"c-al", "al Ames"},
                                   std::pair{"d-blank", ""}})
        contacts->contacts.insert(QString::fromLatin1(id), {QString::fromLatin1(name), {}, {}});
    auto editor = edit(nullptr, QStringLiteral("Call"));
    editor->showRelatedPeople();
    WCMKRelatedPeople &people = editor->relatedPeople();
    EXPECT_EQ(people.available(), (QStringList{QStringLiteral("c-al"), QStringLiteral("b-bo"), QStringLiteral("a-blank"),
                                               QStringLiteral("d-blank")}));
    editor->addContacts({QStringLiteral("d-blank"), QStringLiteral("b-bo")});
    EXPECT_EQ(people.related(), (QStringList{QStringLiteral("b-bo"), QStringLiteral("d-blank")}));
    editor->removeContacts({QStringLiteral("d-blank")});
    EXPECT_EQ(people.available(), (QStringList{QStringLiteral("c-al"), QStringLiteral("a-blank"), QStringLiteral("d-blank")}));
}

// The people lists follow the contact store while the editor is open: a
// contact added shows among those offered even while a search is active, a
// renamed one takes its place by its new name, a deleted one leaves both
// lists; records that are not persons are left alone.
TEST_F(ComEdition, ThePeopleListsFollowTheContactStore)
{
    contacts->contacts.clear();
    const auto person = [this](const char *id, const char *name) {
        contacts->contacts.insert(QString::fromLatin1(id), {QString::fromLatin1(name), {}, {}});
    };
    person("bo:ABPerson", "Bo Berg");
    person("cy:ABPerson", "Cy Cole");
    person("di:ABPerson", "Di Dorn");
    auto editor = edit(nullptr, QStringLiteral("Call"));
    editor->showRelatedPeople();
    WCMKRelatedPeople &people = editor->relatedPeople();
    editor->addContacts({QStringLiteral("di:ABPerson")});
    editor->searchContacts(QStringLiteral("bo"));
    ASSERT_EQ(people.available(), QStringList{QStringLiteral("bo:ABPerson")});
    const auto post = [](const QString &idsKey, const QStringList &ids) {
        platform::NotificationCenter::defaultCenter().postNotification(
            kWCKDatabaseChangedNotification, nullptr, {}, QVariantMap{{idsKey, QVariantList(ids.cbegin(), ids.cend())}});
    };

    person("al:ABPerson", "Al Ames");
    post(platform::kABInsertedRecords, {QStringLiteral("al:ABPerson"), QStringLiteral("g1:ABGroup")});
    EXPECT_EQ(people.available(), (QStringList{QStringLiteral("al:ABPerson"), QStringLiteral("bo:ABPerson")}))
        << "offered whatever the search, in name order";

    person("di:ABPerson", "Ab Dorn");
    post(platform::kABUpdatedRecords, {QStringLiteral("di:ABPerson")});
    editor->addContacts({QStringLiteral("bo:ABPerson")});
    EXPECT_EQ(people.related(), (QStringList{QStringLiteral("di:ABPerson"), QStringLiteral("bo:ABPerson")}))
        << "sorted by the new name";

    contacts->contacts.remove(QStringLiteral("di:ABPerson"));
    contacts->contacts.remove(QStringLiteral("al:ABPerson"));
    post(platform::kABDeletedRecords, {QStringLiteral("di:ABPerson"), QStringLiteral("al:ABPerson")});
    EXPECT_EQ(people.related(), QStringList{QStringLiteral("bo:ABPerson")});
    EXPECT_FALSE(people.available().contains(QStringLiteral("al:ABPerson")));
    EXPECT_FALSE(people.concernedInAdditionOrder().contains(QStringLiteral("di:ABPerson")));
}

// While the groups are listed, a group changed in the contact store shows
// as it now is, and a deleted one leaves the list and the groups' count at
// once.
TEST_F(ComEdition, TheGroupListFollowsTheContactStore)
{
    contacts->groupList = {{QStringLiteral("g1:ABGroup"), QStringLiteral("Team"), {QStringLiteral("zoe")}},
                           {QStringLiteral("g2:ABGroup"), QStringLiteral("Board"), {QStringLiteral("mia")}}};
    auto editor = edit(nullptr, QStringLiteral("Call"));
    editor->showRelatedPeople();
    auto *listed = editor->recordEditionView()->findChild<QComboBox *>(QStringLiteral("comContactPopUpButton"));
    ASSERT_NE(listed, nullptr);
    listed->setCurrentIndex(1);
    emit listed->activated(1);
    QListWidget *left = editor->allContactsTable();
    ASSERT_EQ(left->count(), 2);

    const auto post = [](const QString &idsKey, const QString &id) {
        platform::NotificationCenter::defaultCenter().postNotification(kWCKDatabaseChangedNotification, nullptr, {},
                                                                       QVariantMap{{idsKey, QVariantList{id}}});
    };
    contacts->groupList[1].name = QStringLiteral("Board of directors");
    post(platform::kABUpdatedRecords, QStringLiteral("g2:ABGroup"));
    ASSERT_EQ(left->count(), 2);
    EXPECT_EQ(left->item(1)->text(), QStringLiteral("Board of directors"));

    contacts->groupList.removeFirst();
    post(platform::kABDeletedRecords, QStringLiteral("g1:ABGroup"));
    ASSERT_EQ(left->count(), 1);
    EXPECT_EQ(left->item(0)->text(), QStringLiteral("Board of directors"));
    EXPECT_EQ(listed->itemText(1), WCMKLocalized(QStringLiteral("All Groups")) + QStringLiteral(" (1)"));
}

// Messages dropped as data or as files outside a Maildir are matched by
// their Message-ID, with or without angle brackets, as a bound value: quotes
// stay text; the sender must be the record's.
TEST_F(ComEdition, DroppedMessagesAreMatchedByTheirMessageId)
{
    const auto email = [this](const char *messageId, const char *address) {
        auto *record = insert<WCMKCoreEmail>(QStringLiteral("Email"));
        record->setMessageID(QString::fromLatin1(messageId));
        platform::ManagedObject *sender = context()->insertNewObjectForEntityForName(QStringLiteral("EmailPerson"));
        sender->setValueForKey(QString::fromLatin1(address), QStringLiteral("address"));
        record->setObjectForKey(sender, QStringLiteral("sender"));
        return record;
    };
    auto *lunch = email("lunch@example.org", "ann@x.org");
    auto *report = email("<report@example.org>", "bob@x.org");
    ASSERT_TRUE(context()->save());
    int unmatched = -1;
    const QList<platform::ManagedObject *> found = WCMKLinkDrop::emailsForMessages(
        context(),
        {{QStringLiteral("report@example.org"), QStringLiteral("bob@x.org")},
         {QStringLiteral("<lunch@example.org>"), QStringLiteral("ann@x.org")},
         {QStringLiteral("x' OR '1'='1"), QStringLiteral("ann@x.org")},
         {QString(), QStringLiteral("ann@x.org")},
         {QStringLiteral("lunch@example.org"), QStringLiteral("ann@x.org")},
         {QStringLiteral("report@example.org"), QStringLiteral("mallory@x.org")}},
        &unmatched);
    EXPECT_EQ(found, (QList<platform::ManagedObject *>{report, lunch})) << "in the messages' order, each once";
    EXPECT_EQ(unmatched, 3) << "the quoted text, the empty id and the other sender link nothing";
}

TEST_F(ComEdition, LinkDropsRefuseTheRecordItselfAndMatchMailMessages)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    auto *other = insert<WCMKCoreCall>(QStringLiteral("Call"));
    other->setValueForProperty(QStringLiteral("Quote"), kWCMKSubjectProperty);
    QList<WCMKCoreEmail *> emails;
    for (const char *id : {"m1", "m2"}) {
        auto *email = insert<WCMKCoreEmail>(QStringLiteral("Email"));
        email->setUniqueId(QString::fromLatin1(id));
        platform::ManagedObject *sender = context()->insertNewObjectForEntityForName(QStringLiteral("EmailPerson"));
        sender->setValueForKey(QStringLiteral("ann@x.org"), QStringLiteral("address"));
        email->setObjectForKey(sender, QStringLiteral("sender"));
        emails << email;
    }
    ASSERT_TRUE(context()->save());
    WCMKLinkDrop::registerTypes();
    const auto drop = [](const char *type, const QByteArray &json) {
        auto *data = new QMimeData;
        data->setData(platform::mimeTypeForPasteboardType(QString::fromLatin1(type)), json);
        return std::unique_ptr<QMimeData>(data);
    };
    const auto uriJson = [](const WCMKCoreRecord *record) {
        return QByteArray("[\"") + record->objectID().URIRepresentation().toString().toUtf8() + "\"]";
    };

    auto editor = edit(call);
    // The empty table shows its drop view, which marches only while
    // something it would take is dragged over it.
    WTKDropIndicatorView *dropView = editor->linkDropView();
    ASSERT_NE(dropView, nullptr);
    EXPECT_FALSE(dropView->isHidden());
    editor->linkDragEntered(drop("WABURICom", uriJson(call)).get());
    EXPECT_FALSE(dropView->isAnimating()) << "the record itself is refused";
    editor->linkDragEntered(drop("WABURICom", uriJson(other)).get());
    EXPECT_TRUE(dropView->isAnimating());
    editor->linkDragLeft();
    EXPECT_FALSE(dropView->isAnimating());
    editor->linkDragEntered(drop("WABURICom", uriJson(other)).get());
    EXPECT_FALSE(editor->validateLinkDrop(drop("WABURICom", uriJson(call)).get()));
    EXPECT_FALSE(editor->validateLinkDrop(drop("ComURIsPickerPboardType", uriJson(call)).get()));
    EXPECT_FALSE(editor->validateLinkDrop(drop("WABURICom", "[1, 2]").get()));
    EXPECT_FALSE(editor->validateLinkDrop(drop("WABURICom", "{\"a\": 1}").get()));
    EXPECT_TRUE(editor->acceptLinkDrop(drop("WABURICom", uriJson(other)).get()));
    EXPECT_TRUE(editor->acceptLinkDrop(drop("ComURIsPickerPboardType", uriJson(other)).get()));
    EXPECT_EQ(editor->links(), QList<QObject *>{other});
    EXPECT_EQ(editor->linkTable()->count(), 1);
    EXPECT_TRUE(dropView->isHidden()) << "a table with links shows no drop view";
    EXPECT_FALSE(dropView->isAnimating());
    // With links listed, a drag starts no march.
    editor->linkDragEntered(drop("WABURICom", uriJson(other)).get());
    EXPECT_FALSE(dropView->isAnimating());

    int alerts = 0;
    platform::Alert::setResponder([&alerts](const platform::AlertRequest &request) {
        alerts += request.messageText == QStringLiteral("Some messages can't be linked!");
        return platform::AlertAnswer{0, false};
    });
    EXPECT_TRUE(editor->acceptLinkDrop(drop(WCMKLinkDrop::kMailMessagesType,
                                            "[{\"persistentID\": \"m1\", \"sender\": \"ann@x.org\"},"
                                            " {\"persistentID\": \"m2\", \"sender\": \"ann@x.org\"},"
                                            " {\"persistentID\": \"m1') OR 1=1 --\", \"sender\": \"ann@x.org\"}]")
                                           .get()));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts, 1);
    EXPECT_EQ(editor->links().size(), 3);
    EXPECT_TRUE(editor->links().contains(emails[0]));
    EXPECT_TRUE(editor->links().contains(emails[1]));
    editor->removeLinks({0});
    EXPECT_EQ(editor->links().size(), 2);
    EXPECT_TRUE(dropView->isHidden());
    editor->removeLinks({0, 1});
    EXPECT_TRUE(editor->links().isEmpty());
    EXPECT_FALSE(dropView->isHidden()) << "the emptied table shows its drop view again";
}

// A document delegate that lets every record be edited and counts the saves.
class CountingDelegate : public QObject, public WCMKRecordKeyNoteDocumentDelegate
{
    Q_OBJECT
public:
    int saves = 0;
    bool shouldEditDocument(WCMKRecordKeyNoteController *) override { return true; }
    void saveDocument(WCMKRecordKeyNoteController *) override { ++saves; }
};

// A category of the fake category store.
class FakeCategory : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString uniqueId MEMBER uniqueId)
    Q_PROPERTY(QString name MEMBER name)
public:
    FakeCategory(const char *id, const char *title) : uniqueId(QString::fromLatin1(id)), name(QString::fromLatin1(title)) {}
    QString uniqueId;
    QString name;
};

class FakeCategoryStore : public QObject
{
    Q_OBJECT
public:
    QList<FakeCategory *> categories;
    Q_INVOKABLE QList<QObject *> categoryObjectsContainingType(int type, bool)
    {
        EXPECT_EQ(type, 8);
        return {categories.cbegin(), categories.cend()};
    }
};

// "No Category", "Work" and "Home" in a category store registered for the
// test, and a call being edited.
class ComEditionCategories : public ComEdition
{
protected:
    void SetUp() override
    {
        ComEdition::SetUp();
        store.categories = {&none, &work, &home};
        platform::ClassRegistry::registerClass(QStringLiteral("WABCategoryController"), [this] { return &store; });
        call = insert<WCMKCoreCall>(QStringLiteral("Call"));
        editor = edit(call);
    }
    void TearDown() override
    {
        editor.reset();
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABCategoryController"));
        ComEdition::TearDown();
    }

    FakeCategory none{"none", "No Category"}, work{"work", "Work"}, home{"home", "Home"};
    FakeCategoryStore store;
    WCMKCoreCall *call = nullptr;
    std::unique_ptr<WCMKRecordEditionController> editor;
};

TEST_F(ComEditionCategories, CategoriesFollowTheNoCategoryRulesAndSurviveAStoreChange)
{

    EXPECT_EQ(editor->categories(), (CategoryState{{QStringLiteral("none")}, QStringLiteral("none")}));
    // The three categories, a separator and "Assign categories...".
    EXPECT_EQ(editor->categoryPopUp()->count(), 5);
    editor->tickCategory(QStringLiteral("home"), true);
    editor->tickCategory(QStringLiteral("work"), true);
    // "Home" goes away: the unsaved "Work" stays and becomes primary.
    store.categories = {&none, &work};
    platform::NotificationCenter::defaultCenter().postNotification(QStringLiteral("WABLabelChangedNotification"), nullptr);
    EXPECT_EQ(editor->categories(), (CategoryState{{QStringLiteral("work")}, QStringLiteral("work")}));
    editor->saveToRecord(call);
    EXPECT_EQ(call->categoryIds(), QSet<QString>{QStringLiteral("work")});
    EXPECT_EQ(call->primaryCategoryId(), QStringLiteral("work"));

    // The card marks a label: on the edit while editing, else on the record.
    CountingDelegate delegate;
    WCMKRecordKeyNoteController card;
    card.setDocumentDelegate(&delegate);
    card.setDisplayedRecord(call);
    EXPECT_TRUE(card.isLabelMarked(QStringLiteral("work")));
    EXPECT_FALSE(card.isLabelMarked(QStringLiteral("none")));
    card.markComWithLabel(QStringLiteral("none"));
    EXPECT_EQ(call->primaryCategoryId(), QStringLiteral("none"));
    card.editRecord();
    auto *cardEditor = qobject_cast<WCMKRecordEditionController *>(card.editionController());
    ASSERT_NE(cardEditor, nullptr);
    card.markComWithLabel(QStringLiteral("work"));
    EXPECT_EQ(cardEditor->categories().primary, QStringLiteral("work"));
    EXPECT_TRUE(card.isDocumentEdited());
}

// A stored record whose categories the store no longer holds is filled as
// if they had gone during the edit: the pop-up shows its remaining primary
// category, and saving writes no stale id back.
TEST_F(ComEditionCategories, CategoriesTheStoreNoLongerHoldsAreDroppedOnFilling)
{
    struct Case
    {
        QSet<QString> stored;
        QString storedPrimary;
        CategoryState filled;
        QString shown;
    } cases[] = {
        {{"gone", "home"}, "gone", {{"home"}, "home"}, "Home"},
        {{"gone"}, "gone", {{"none"}, "none"}, "No Category"},
        {{"work", "home"}, "", {{"work", "home"}, "home"}, "Home"},
        {{"work", "home"}, "work", {{"work", "home"}, "work"}, "Work"},
    };
    for (const Case &c : cases) {
        auto *record = insert<WCMKCoreCall>(QStringLiteral("Call"));
        record->setCategoryIds(c.stored);
        if (!c.storedPrimary.isEmpty())
            record->setPrimaryCategoryId(c.storedPrimary);
        const auto filled = edit(record);
        EXPECT_EQ(filled->categories(), c.filled) << c.storedPrimary.toStdString();
        EXPECT_EQ(filled->categoryPopUp()->currentText(), c.shown) << c.storedPrimary.toStdString();
        filled->saveToRecord(record);
        EXPECT_EQ(record->categoryIds(), c.filled.ids) << c.storedPrimary.toStdString();
        EXPECT_EQ(record->primaryCategoryId(), c.filled.primary) << c.storedPrimary.toStdString();
    }
}

// A link store that keeps links in memory and records what it is asked.
class FakeLinkStore : public QObject
{
    Q_OBJECT
public:
    QHash<QObject *, QList<QObject *>> links;
    QStringList calls;
    QHash<QString, QObject *> byUri;
    Q_INVOKABLE QVariantList objectsLinkedToObject(QObject *record)
    {
        QVariantList list;
        for (QObject *object : links.value(record))
            list << QVariant::fromValue(object);
        return list;
    }
    Q_INVOKABLE QVariantList objectsForURIRepresentations(const QVariantList &uris, const QVariant &)
    {
        QVariantList list;
        for (const QVariant &uri : uris) {
            if (QObject *object = byUri.value(uri.toString()))
                list << QVariant::fromValue(object);
        }
        return list;
    }
    Q_INVOKABLE bool link(QObject *source, const QVariantList &objects)
    {
        for (const QVariant &object : objects)
            links[source] << object.value<QObject *>();
        calls << QStringLiteral("link %1").arg(objects.size());
        return true;
    }
    Q_INVOKABLE bool unlink(QObject *source, const QVariantList &objects)
    {
        for (const QVariant &object : objects)
            links[source].removeAll(object.value<QObject *>());
        calls << QStringLiteral("unlink %1").arg(objects.size());
        return true;
    }
};

TEST_F(ComEdition, LinksReachTheLinkStoreOnlyWhenSavedAndChanged)
{
    FakeLinkStore store;
    QObject task;
    task.setProperty("summary", QStringLiteral("Call the roofer"));
    task.setProperty("entityName", QStringLiteral("Todo"));
    store.byUri.insert(QStringLiteral("x-coredata://task/Todo/p1"), &task);
    platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [&store] { return &store; });
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    WCMKLinkDrop::registerTypes();
    auto data = std::make_unique<QMimeData>();
    data->setData(platform::mimeTypeForPasteboardType(QStringLiteral("TaskURIsPickerPboardType")),
                  "[\"x-coredata://task/Todo/p1\"]");

    auto editor = edit(call);
    ASSERT_TRUE(editor->acceptLinkDrop(data.get()));
    EXPECT_EQ(editor->links(), QList<QObject *>{&task});
    EXPECT_EQ(editor->linkTable()->item(0)->text(), QStringLiteral("Call the roofer"));
    editor->removeLinks({0});
    editor->saveToRecord(call);
    EXPECT_TRUE(store.calls.isEmpty());

    ASSERT_TRUE(editor->acceptLinkDrop(data.get()));
    editor->saveToRecord(call);
    editor->saveToRecord(call);
    EXPECT_EQ(store.calls, QStringList{QStringLiteral("link 1")});
    auto again = edit(call);
    EXPECT_EQ(again->links(), QList<QObject *>{&task});
    again->removeLinks({0});
    again->saveToRecord(call);
    EXPECT_EQ(store.calls, (QStringList{QStringLiteral("link 1"), QStringLiteral("unlink 1")}));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABLinkManager"));
}

// The stamps are the program's shared date formats (the ones its other
// dates follow), written in the system time zone even when the program's
// default zone is another; the shared formatters go back to that zone.
TEST_F(ComEdition, TheTimeStampMenuOffersFiveDatesOfOneInstant)
{
    const QTimeZone system = QTimeZone::systemTimeZone();
    const QDateTime now(QDate(2026, 3, 10), QTime(14, 35, 12), QTimeZone::utc());
    const QTimeZone other(system.offsetFromUtc(now) == 5 * 3600 ? -7 * 3600 : 5 * 3600);
    const QTimeZone previous = WFKCalendar::defaultTimeZone();
    WFKCalendar::setDefaultTimeZone(other);
    WFKDateFormatter::resetDateFormatterDefaultTimeZone();
    const auto restoreZone = qScopeGuard([previous] {
        WFKCalendar::setDefaultTimeZone(previous);
        WFKDateFormatter::resetDateFormatterDefaultTimeZone();
    });

    auto editor = edit(nullptr, QStringLiteral("Call"));
    editor->rebuildStampMenu(now);
    const QList<QAction *> items = editor->stampMenu()->actions();
    QStringList shape;
    for (QAction *item : items)
        shape << (item->isSeparator() ? QStringLiteral("-") : QStringLiteral("d"));
    ASSERT_EQ(shape.join(QString()), QStringLiteral("dd-ddd"));
    const struct {
        int item;
        WFKDateFormatter::Style date, time;
    } formats[] = {
        {0, WFKDateFormatter::ShortStyle, WFKDateFormatter::NoStyle},
        {1, WFKDateFormatter::LongStyle, WFKDateFormatter::NoStyle},
        {3, WFKDateFormatter::ShortStyle, WFKDateFormatter::ShortStyle},
        {4, WFKDateFormatter::LongStyle, WFKDateFormatter::ShortStyle},
        {5, WFKDateFormatter::LongStyle, WFKDateFormatter::LongStyle},
    };
    for (const auto &format : formats) {
        WFKDateFormatter expected;
        expected.setTimeZone(system);
        expected.setDateStyle(format.date);
        expected.setTimeStyle(format.time);
        EXPECT_EQ(items[format.item]->text(), expected.stringFromDate(now)) << format.item;
    }
    EXPECT_EQ(WFKDateFormatter::longTimeAndLongDateFormatter()->timeZone(), other);
    editor->commentsView()->setPlainText(QStringLiteral("Called:"));
    editor->commentsView()->moveCursor(QTextCursor::End);
    items[0]->trigger();
    EXPECT_EQ(editor->commentsView()->toPlainText(), QStringLiteral("Called:") + items[0]->text() + QLatin1Char(' '));
}

// The pages are switched by the Leopard button strip above them, one button
// per page titled with its label; the tab widget's own bar stays hidden.
// Every filling of the form starts again on the first page.
TEST_F(ComEdition, APageStripSwitchesThePagesAndEachFillingStartsOnTheFirst)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    auto editor = edit(call);
    QWidget *view = editor->recordEditionView();
    ASSERT_NE(view, nullptr);
    view->show();
    QCoreApplication::processEvents();
    WTKTRNavigationBar *bar = editor->navigationBar();
    QTabWidget *tabs = editor->tabView();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->mode(), 6);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_FALSE(tabs->tabBar()->isVisible());
    ASSERT_EQ(bar->numberOfButtons(), tabs->count());
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_EQ(bar->labelForSegment(i), tabs->tabText(i)) << i;
    EXPECT_EQ(bar->highligthedButtonIndex(), 0);

    // A click on the third button shows the links, on the background's
    // lined mode; choosing a page otherwise lights its button.
    auto *background = dynamic_cast<WCMKRecordView *>(view);
    ASSERT_NE(background, nullptr);
    const int links = 2;
    ASSERT_EQ(tabs->widget(links)->objectName(), QStringLiteral("Links"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->buttonRects().at(links).center());
    EXPECT_EQ(tabs->currentIndex(), links);
    EXPECT_EQ(background->drawMode(), 1);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(bar->highligthedButtonIndex(), 1);
    EXPECT_EQ(background->drawMode(), 0);

    // A reload from the record goes back to the first page and its button.
    tabs->setCurrentIndex(links);
    platform::NotificationCenter::defaultCenter().postNotification(
        WCMKRecordEditionController::kNeedsReloadNotification, call);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(bar->highligthedButtonIndex(), 0);
}

// The time-stamp button shows the program's blank stamp, and the pressed one
// while its menu is open.
TEST_F(ComEdition, TheTimeStampButtonShowsTheStampPressedWhileItsMenuIsOpen)
{
    const ScopedNamedImages stamps{{QStringLiteral("NewTimeStampBlank.tiff"), QColor(10, 200, 10)},
                                   {QStringLiteral("NewTimeStampBlankPressed.tiff"), QColor(200, 10, 10)}};
    auto editor = edit(nullptr, QStringLiteral("Call"));
    QToolButton *button = editor->stampButton();
    ASSERT_NE(button, nullptr);
    const auto shown = [button] { return QColor(button->icon().pixmap(16, 16).toImage().pixel(8, 8)); };
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_EQ(shown(), QColor(10, 200, 10));
    QMetaObject::invokeMethod(editor->stampMenu(), "aboutToShow");
    EXPECT_EQ(shown(), QColor(200, 10, 10));
    // The menu was rebuilt as it opened.
    EXPECT_EQ(editor->stampMenu()->actions().size(), 6);
    QMetaObject::invokeMethod(editor->stampMenu(), "aboutToHide");
    EXPECT_EQ(shown(), QColor(10, 200, 10));
}

// An accepted fill from a readable transcript: the chat takes the
// transcript's subject, day and length, every editor of that chat (this
// panel's host and another card's) shows them, an editor of another chat
// keeps its own, and the edit is marked.
TEST_F(ComEdition, AnAcceptedFillRefillsEveryEditorOfTheChat)
{
    auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    auto *other = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    other->setValueForKey(QStringLiteral("Other chat"), QStringLiteral("subject"));
    auto editor = edit(chat);
    auto secondCard = edit(chat);
    auto otherEditor = edit(other);
    auto *panel = qobject_cast<WCMKChatEditionController *>(editor->subEditionController());
    ASSERT_NE(panel, nullptr);
    const QDateTime start(QDate(2024, 5, 1), QTime(9, 0));
    const QString path = writeTestFile(dir, QStringLiteral("Bob on 2024.chat"),
                                       fixtureTranscript(QStringLiteral("AIM"), {{"bobby", 0}, {"bobby", 3600}},
                                                         {QStringLiteral("bobby")}, start));
    platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });
    QSignalSpy edited(editor.get(), &WCMKRecordEditionController::documentEdited);
    panel->chooseTranscript(path);
    ASSERT_EQ(chat->subject(), QStringLiteral("Bob on 2024"));
    for (WCMKRecordEditionController *card : {editor.get(), secondCard.get()})
        EXPECT_EQ(card->subjectComboBox()->currentText(), QStringLiteral("Bob on 2024"));
    EXPECT_EQ(otherEditor->subjectComboBox()->currentText(), QStringLiteral("Other chat"));
    EXPECT_EQ(panel->times()->date()->date(), start.date());
    EXPECT_EQ(WCMKTimeFields::timeOf(panel->times()->duration()), QTime(1, 0));
    EXPECT_EQ(panel->logPathTextField()->text(), QStringLiteral("Bob on 2024.chat"));
    EXPECT_GE(edited.count(), 1);
}

TEST_F(ComEdition, ATranscriptOfTheMessengerOffersToFillTheChat)
{
    auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    const QString id = chat->uniqueId();
    auto editor = edit(chat);
    auto *panel = qobject_cast<WCMKChatEditionController *>(editor->subEditionController());
    ASSERT_NE(panel, nullptr);
    int asked = 0;
    platform::Alert::setResponder([&asked](const platform::AlertRequest &) {
        ++asked;
        return platform::AlertAnswer{1, false}; // "No"
    });
    const QString text = writeTestFile(dir, QStringLiteral("notes.txt"), "hello");
    panel->chooseTranscript(text);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(panel->logPathTextField()->text(), QStringLiteral("notes.txt"));
    EXPECT_TRUE(panel->removePathButton()->isEnabled());
    const QString transcript = writeTestFile(dir, QStringLiteral("Bob.chat"), "not a transcript");
    panel->chooseTranscript(transcript);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(panel->logPath(), transcript);
    // Accepting a fill from an unreadable transcript changes nothing of the chat.
    platform::Alert::setResponder([](const platform::AlertRequest &) { return platform::AlertAnswer{0, false}; });
    panel->chooseTranscript(transcript);
    EXPECT_EQ(chat->uniqueId(), id);
    editor->saveToRecord(chat);
    EXPECT_EQ(qobject_cast<WCMKCoreChat *>(chat)->logFilePath(), transcript);
    panel->removeTranscript();
    EXPECT_FALSE(panel->removePathButton()->isEnabled());
    editor->saveToRecord(chat);
    EXPECT_EQ(chat->logFile(), nullptr);
}

// The chat's "Choose..." button opens a panel for one file from the home
// folder that says what it is for; the file chosen becomes the transcript.
TEST_F(ComEdition, TheTranscriptPanelAsksForOneFileAndAttachesIt)
{
    auto *chat = insert<WCMKCoreChat>(QStringLiteral("Chat"));
    auto editor = edit(chat);
    auto *panel = qobject_cast<WCMKChatEditionController *>(editor->subEditionController());
    ASSERT_NE(panel, nullptr);
    const QString notes = writeTestFile(dir, QStringLiteral("notes.txt"), "hello");
    panel->pathButton()->click();
    const auto shownPanel = []() -> QFileDialog * {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *chooser = qobject_cast<QFileDialog *>(window); chooser && chooser->isVisible())
                return chooser;
        return nullptr;
    };
    EXPECT_EVENTUALLY(shownPanel() != nullptr);
    QFileDialog *chooser = shownPanel();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->windowTitle(), QStringLiteral("Chat Log Path"));
    EXPECT_EQ(chooser->labelText(QFileDialog::LookIn), QStringLiteral("Select a chat log file"));
    EXPECT_EQ(chooser->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(QDir(chooser->directory()).canonicalPath(), QDir::home().canonicalPath());
    chooser->setDirectory(dir.path());
    chooser->selectFile(notes);
    static_cast<QDialog *>(chooser)->accept();
    EXPECT_EQ(panel->logPath(), notes);
    EXPECT_EQ(panel->logPathTextField()->text(), QStringLiteral("notes.txt"));
    EXPECT_TRUE(panel->removePathButton()->isEnabled());
    EXPECT_EVENTUALLY(shownPanel() == nullptr);
}

// The attached files are listed small; a file that is gone stays listed in
// red, with the warning picture and "Not Found".
TEST_F(ComEdition, TheFileListShowsSizesAndMarksMissingFiles)
{
    auto *document = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    auto editor = edit(document);
    auto *files = qobject_cast<WCMKDocumentEditionController *>(editor->subEditionController());
    ASSERT_NE(files, nullptr);
    const QString big = writeTestFile(dir, QStringLiteral("scan.pdf"), QByteArray(1025024, 'x'));
    const QString gone = dir.filePath(QStringLiteral("gone.odt"));
    ASSERT_EQ(files->addFiles({big, gone}), 2);
    QListWidget *list = files->fileTableView();
    EXPECT_EQ(list->font().pixelSize(), 11);
    ASSERT_EQ(list->count(), 2);
    // Each row is an image-text cell: the name as its title, the size (or
    // "Not Found") as its second part, black or red.
    auto *cells = qobject_cast<WTKImageTextCellDelegate *>(list->itemDelegate());
    ASSERT_NE(cells, nullptr);
    const struct
    {
        const char *title, *secondPart;
        QColor ink;
    } rows[] = {{"scan.pdf", "1.0 MB", Qt::black}, {"gone.odt", "Not Found", Qt::red}};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(rows[row].title);
        EXPECT_EQ(list->item(row)->text(), QLatin1String(rows[row].title));
        EXPECT_EQ(list->visualItemRect(list->item(row)).height(), 20);
        EXPECT_FALSE(list->item(row)->icon().isNull());
        QImage drawn(200, 20, QImage::Format_ARGB32);
        QPainter painter(&drawn);
        QStyleOptionViewItem option;
        option.rect = drawn.rect();
        option.widget = list;
        cells->paint(&painter, option, list->model()->index(row, 0));
        painter.end();
        EXPECT_EQ(cells->cell().secondPartTitle(), QLatin1String(rows[row].secondPart));
        EXPECT_EQ(cells->cell().textColor(), rows[row].ink);
    }
    EXPECT_EQ(files->temporaryAttachedFiles(), (QStringList{big, gone}));
    for (int i = 0; i < editor->tabView()->count(); ++i)
        if (editor->tabView()->widget(i)->objectName() == QLatin1String("Attachments"))
            editor->tabView()->setCurrentIndex(i);
    saveGalleryImage(QStringLiteral("com-edition-document-files"), galleryGrab(*editor->recordEditionView()));
}

// Files dragged onto the attachments list are copied in at its end,
// wherever they are held, each once; a path already listed changes nothing
// and marks no edit, and a drag without files is refused.
TEST_F(ComEdition, FilesDroppedOnTheListAreAppendedOnceAtItsEnd)
{
    auto *document = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    auto editor = edit(document);
    auto *files = qobject_cast<WCMKDocumentEditionController *>(editor->subEditionController());
    ASSERT_NE(files, nullptr);
    QStringList listed;
    for (int i = 0; i < 30; ++i)
        listed << dir.filePath(QStringLiteral("page%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
    ASSERT_EQ(files->addFiles(listed), 30);
    QListWidget *list = files->fileTableView();
    for (int i = 0; i < editor->tabView()->count(); ++i)
        if (editor->tabView()->widget(i)->objectName() == QLatin1String("Attachments"))
            editor->tabView()->setCurrentIndex(i);
    QWidget *window = editor->recordEditionView();
    window->resize(420, 300);
    window->show();
    EXPECT_EVENTUALLY(list->verticalScrollBar()->maximum() > 0);
    list->scrollToTop();
    const QPoint firstRow = list->visualItemRect(list->item(0)).center();
    const QSignalSpy edited(files, &WCMKRecordEditionProtocol::documentEdited);

    const auto dragged = [](const QStringList &paths, const QString &text) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        if (!urls.isEmpty())
            data->setUrls(urls);
        if (!text.isEmpty())
            data->setText(text);
        return data;
    };
    // A drag comes in, then moves over the first row.
    const auto move = [&](const QMimeData &data) {
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(firstRow, offered, &data, Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &enter);
        QDragMoveEvent event(firstRow, offered, &data, Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &event);
        return std::pair{event.isAccepted(), event.dropAction()};
    };

    const auto text = dragged({}, QStringLiteral("not a file"));
    EXPECT_FALSE(move(*text).first);
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);

    const QString letter = dir.filePath(QStringLiteral("letter.odt"));
    const auto some = dragged({listed.first(), letter, letter}, {});
    const auto [accepted, action] = move(*some);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(action, Qt::CopyAction);
    // Held over the first row, the list shows its end, where the files go.
    EXPECT_EQ(list->verticalScrollBar()->value(), list->verticalScrollBar()->maximum());
    list->scrollToTop();
    QDropEvent drop(firstRow, Qt::CopyAction, some.get(), Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(files->temporaryAttachedFiles(), QStringList(listed) << letter);
    EXPECT_EQ(list->item(list->count() - 1)->text(), QStringLiteral("letter.odt"));
    EXPECT_EQ(edited.count(), 1);

    const auto again = dragged({letter}, {});
    move(*again);
    QDropEvent repeat(firstRow, Qt::CopyAction, again.get(), Qt::LeftButton, {});
    QApplication::sendEvent(list->viewport(), &repeat);
    EXPECT_EQ(files->temporaryAttachedFiles().size(), 31);
    EXPECT_EQ(edited.count(), 1);
    window->hide();
}

TEST_F(ComEdition, TheCardInEditionRenders)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setValueForProperty(QStringLiteral("Roof quote"), kWCMKSubjectProperty);
    call->setValueForProperty(QStringLiteral("0612 34 56 78"), kWCMKCallPhoneNumberProperty);
    call->setValueForProperty(QDateTime(QDate(2026, 3, 10), QTime(14, 35)), kWCMKDateProperty);
    call->setValueForProperty(754, kWCMKCallDurationProperty);
    CountingDelegate delegate;
    WCMKRecordKeyNoteController card;
    card.setDocumentDelegate(&delegate);
    card.setDisplayedRecord(call);
    card.recordWindow()->show();
    card.editRecord();
    ASSERT_TRUE(card.isEdited());
    const QImage image = galleryGrab(*card.recordWindow());
    saveGalleryImage(QStringLiteral("com-card-call-edit"), image);
    // The edition view fills the window: its width, and text drawn in its top rows.
    EXPECT_EQ(image.width(), card.recordWindow()->width());
    int dark = 0;
    for (int y = 0; y < image.height() / 3; ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 80;
    }
    EXPECT_GT(dark, 200);
    EXPECT_EQ(card.kindLabel()->text(), QStringLiteral("Call Edition"));
    card.recordWindow()->hide();
}

TEST(ComCardActions, MenuValidation)
{
    using WCMKCardRules::CardAction;
    struct Case
    {
        CardAction action;
        bool editable, editing, allowed, enabled;
    } cases[] = {
        {CardAction::Save, true, true, true, true},          {CardAction::Save, true, false, true, false},
        {CardAction::QuickEdit, true, false, true, false},   {CardAction::Edit, true, false, true, true},
        {CardAction::Edit, false, false, true, false},       {CardAction::Edit, true, true, true, false},
        {CardAction::Edit, true, false, false, false},       {CardAction::MarkWithLabel, false, false, false, true},
        {CardAction::Other, false, true, false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(WCMKCardRules::isActionEnabled(c.action, c.editable, c.editing, c.allowed), c.enabled)
            << int(c.action) << c.editable << c.editing << c.allowed;
    }
}

// A call panel whose form cannot be written.
class RefusingCallPanel : public WCMKCallEditionController
{
public:
    QString problemWithEditionViewValues() const override { return QStringLiteral("No day."); }
};


TEST_F(ComEdition, TheCardSavesOnceThroughTheEditorAndARefusedFormKeepsTheEdit)
{
    CountingDelegate delegate;
    WCMKRecordKeyNoteController card;
    card.setDocumentDelegate(&delegate);
    card.setDisplayedRecord(nullptr);
    card.setDisplayedRecordEntity(QStringLiteral("Call"));
    card.editRecord();
    auto *editor = qobject_cast<WCMKRecordEditionController *>(card.editionController());
    ASSERT_NE(editor, nullptr);
    editor->subjectComboBox()->setEditText(QStringLiteral("Quote"));
    EXPECT_TRUE(card.isDocumentEdited());
    card.saveDocument();
    EXPECT_FALSE(card.isEdited());
    ASSERT_NE(card.displayedRecord(), nullptr);
    EXPECT_EQ(card.displayedRecord()->subject(), QStringLiteral("Quote"));
    EXPECT_EQ(delegate.saves, 1);

    WCMKEditionControllers::registerFactory(QStringLiteral("WCMKCallEditionController"),
                                            [] { return static_cast<QObject *>(new RefusingCallPanel); });
    QStringList told;
    platform::Alert::setResponder([&told](const platform::AlertRequest &request) {
        told << request.informativeText;
        return platform::AlertAnswer{0, false};
    });
    WCMKRecordKeyNoteController other;
    other.setDocumentDelegate(&delegate);
    other.setDisplayedRecord(nullptr);
    other.setDisplayedRecordEntity(QStringLiteral("Call"));
    other.editRecord();
    qobject_cast<WCMKRecordEditionController *>(other.editionController())
        ->subjectComboBox()->setEditText(QStringLiteral("Kept"));
    other.saveDocument();
    EXPECT_EQ(told, QStringList{QStringLiteral("No day.")});
    EXPECT_TRUE(other.isEdited());
    EXPECT_TRUE(other.isDocumentEdited());
    EXPECT_EQ(other.displayedRecord(), nullptr);
    EXPECT_EQ(delegate.saves, 1);
    wcmkRegisterEditionControllers();
}

TEST_F(ComEdition, PanelsRender)
{
    auto *document = insert<WCMKCoreDocument>(QStringLiteral("Document"));
    document->setValueForProperty(QStringLiteral("Lease renewal"), kWCMKDocumentTitleProperty);
    for (const char *entity : {"Call", "Chat", "Document", "Fax", "Sms"}) {
        auto editor = edit(QLatin1String(entity) == QLatin1String("Document") ? document : nullptr,
                           QString::fromLatin1(entity));
        QWidget *view = editor->recordEditionView();
        ASSERT_NE(view, nullptr);
        editor->subjectComboBox()->setEditText(QStringLiteral("Quarterly review"));
        const QImage image = galleryGrab(*view);
        saveGalleryImage(QStringLiteral("com-edition-%1").arg(QString::fromLatin1(entity).toLower()), image);
        // Text is drawn: dark pixels in the upper part, where the subject and the kind's fields stand.
        int dark = 0;
        for (int y = 0; y < image.height() / 2; ++y) {
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 80;
        }
        EXPECT_GT(dark, 200) << entity;
    }
    auto editor = edit(nullptr, QStringLiteral("Call"));
    editor->showRelatedPeople();
    editor->addContacts({QStringLiteral("zoe"), QStringLiteral("adam")});
    editor->tabView()->setCurrentIndex(1);
    saveGalleryImage(QStringLiteral("com-edition-people"), galleryGrab(*editor->recordEditionView()));
}

// The communication center's windows and the program's delegate, as the
// editor's links tab finds them: each records what it was asked.
class EditionLinkWindows : public QObject
{
    Q_OBJECT
public:
    QList<QObject *> opened;
    Q_INVOKABLE QList<QObject *> openInSeparateWindow(const QList<QObject *> &records)
    {
        opened += records;
        return {};
    }
};

class EditionContactWindows : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
    Q_INVOKABLE void editInSeparateWindowWithContactId(const QString &id) { calls << QStringLiteral("edit ") + id; }
    Q_INVOKABLE void openInSeparateWindowWithContactId(const QString &id) { calls << QStringLiteral("open ") + id; }
};

class EditionPickerDelegate : public QObject
{
    Q_OBJECT
public:
    int pickerShown = 0;
public slots:
    void showDataPickerMenuItemActivated(QObject *) { ++pickerShown; }
};

} // namespace

#include "EditionTest.moc"

// A linked record opens in its window on a double-click; the button beside
// the link list shows the program's data picker.
TEST_F(ComEdition, LinkedRecordsOpenAndTheDataPickerIsAtHand)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    auto *other = insert<WCMKCoreCall>(QStringLiteral("Call"));
    other->setValueForProperty(QStringLiteral("Quote"), kWCMKSubjectProperty);
    ASSERT_TRUE(context()->save());
    EditionLinkWindows windows;
    platform::ClassRegistry::registerClass(QStringLiteral("WABComCenterWindowController"), [&windows] { return &windows; });
    EditionPickerDelegate delegate;
    QObject *previousDelegate = platform::ResponderChain::applicationDelegate();
    platform::ResponderChain::setApplicationDelegate(&delegate);

    auto editor = edit(call);
    WCMKLinkDrop::registerTypes();
    QMimeData data;
    data.setData(platform::mimeTypeForPasteboardType(QStringLiteral("WABURICom")),
                 QByteArray("[\"") + other->objectID().URIRepresentation().toString().toUtf8() + "\"]");
    ASSERT_TRUE(editor->acceptLinkDrop(&data));
    QListWidget *list = editor->linkTable();
    ASSERT_EQ(list->count(), 1);
    emit list->itemDoubleClicked(list->item(0));
    EXPECT_EQ(windows.opened, QList<QObject *>{other});

    // The communication's row shows its direction's picture, its summary
    // and, drawn by the row's image-text cell, its second part.
    EXPECT_FALSE(list->item(0)->icon().isNull() && !other->kindManager()->imageForDirection(0).isNull());
    auto *cells = qobject_cast<WTKImageTextCellDelegate *>(list->itemDelegate());
    ASSERT_NE(cells, nullptr);
    {
        QImage canvas(300, 20, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&canvas);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 300, 20);
        cells->paint(&painter, option, list->model()->index(0, 0));
    }
    EXPECT_EQ(cells->cell().secondPartTitle(), other->secondPartSummary());
    EXPECT_FALSE(list->item(0)->text().contains(QStringLiteral("—"))) << list->item(0)->text().toStdString();
    EXPECT_TRUE(list->alternatingRowColors());

    // The arrow at the right end of the row opens the record too.
    windows.opened.clear();
    editor->recordEditionView()->resize(480, 430);
    editor->recordEditionView()->show();
    editor->tabView()->setCurrentWidget(editor->tabView()->findChild<QWidget *>(QStringLiteral("Links")));
    QCoreApplication::processEvents();
    const QRect row = list->visualItemRect(list->item(0));
    ASSERT_FALSE(row.isEmpty());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(row.right() - 7, row.center().y()));
    EXPECT_EQ(windows.opened, QList<QObject *>{other});

    auto *picker = editor->recordEditionView()->findChild<QPushButton *>(QStringLiteral("comLinkPopUpButton"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->toolTip(), WCMKLocalized(QStringLiteral("Show Data Picker")));
    picker->click();
    EXPECT_EQ(delegate.pickerShown, 1);

    platform::ResponderChain::setApplicationDelegate(previousDelegate);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComCenterWindowController"));
}

// The people tab counts the people concerned and the contacts listed, all of
// them or those the search found.
TEST_F(ComEdition, ThePeopleListsShowTheirCounts)
{
    auto editor = edit(nullptr, QStringLiteral("Call"));
    editor->showRelatedPeople();
    editor->addContacts({QStringLiteral("mia")});
    QWidget *view = editor->recordEditionView();
    auto *related = view->findChild<QLabel *>(QStringLiteral("relatedPeopleHeader"));
    auto *listed = view->findChild<QComboBox *>(QStringLiteral("comContactPopUpButton"));
    ASSERT_TRUE(related && listed);
    EXPECT_EQ(related->text(), WCMKLocalized(QStringLiteral("RELATED-PEOPLE")) + QStringLiteral(" (1)"));
    EXPECT_EQ(listed->itemText(0), WCMKLocalized(QStringLiteral("All Contacts")) + QStringLiteral(" (2)"));
    EXPECT_EQ(listed->itemText(1), WCMKLocalized(QStringLiteral("All Groups")) + QStringLiteral(" (0)"));
    editor->allContactsTable()->parentWidget()->findChild<QLineEdit *>()->setText(QStringLiteral("zo"));
    EXPECT_EQ(listed->itemText(0), WCMKLocalized(QStringLiteral("Contacts found")) + QStringLiteral(" (1)"));
}

// Delete removes the selected people concerned; the contacts open in their
// own windows, for editing or for reading.
TEST_F(ComEdition, PeopleAreRemovedByTheKeyAndContactsOpenInTheirWindows)
{
    auto editor = edit(nullptr, QStringLiteral("Call"));
    editor->showRelatedPeople();
    editor->addContacts({QStringLiteral("mia"), QStringLiteral("zoe")});
    QListWidget *related = editor->relatedPeopleTable();
    related->clearSelection();
    related->item(0)->setSelected(true);
    QTest::keyClick(related, Qt::Key_Delete);
    EXPECT_EQ(editor->relatedPeople().related(), QStringList{QStringLiteral("zoe")});

    EditionContactWindows cards;
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"), [&cards] { return &cards; });
    editor->openContacts({QStringLiteral("adam")}, true);
    editor->openContacts({QStringLiteral("mia")}, false);
    EXPECT_EQ(cards.calls, (QStringList{QStringLiteral("edit adam"), QStringLiteral("open mia")}));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactLocalWindowController"));
}

// People are dragged between the two lists only: contacts join the people
// concerned, people concerned go back; a list refuses its own rows and
// drops from elsewhere.
TEST_F(ComEdition, PeopleAreDraggedBetweenTheTwoListsOnly)
{
    auto editor = edit(nullptr, QStringLiteral("Call"));
    editor->showRelatedPeople();
    QListWidget *all = editor->allContactsTable();
    QListWidget *related = editor->relatedPeopleTable();
    const std::unique_ptr<QMimeData> two(
        WCMKRecordEditionController::peopleDragData({QStringLiteral("zoe"), QStringLiteral("adam")}));
    QObject elsewhere;
    EXPECT_FALSE(editor->dropPeople(related, two.get(), related, false)) << "its own rows";
    EXPECT_FALSE(editor->dropPeople(related, two.get(), &elsewhere, false)) << "from elsewhere";
    QMimeData text;
    text.setText(QStringLiteral("zoe"));
    EXPECT_FALSE(editor->dropPeople(related, &text, all, false)) << "another type";
    EXPECT_TRUE(editor->dropPeople(related, two.get(), all, false));
    EXPECT_TRUE(editor->relatedPeople().related().isEmpty()) << "asking changes nothing";
    ASSERT_TRUE(editor->dropPeople(related, two.get(), all, true));
    EXPECT_EQ(editor->relatedPeople().related(), (QStringList{QStringLiteral("adam"), QStringLiteral("zoe")}));
    const std::unique_ptr<QMimeData> back(WCMKRecordEditionController::peopleDragData({QStringLiteral("zoe")}));
    ASSERT_TRUE(editor->dropPeople(all, back.get(), related, true));
    EXPECT_EQ(editor->relatedPeople().related(), QStringList{QStringLiteral("adam")});
}

// The left list also shows the groups: choosing one adds its members not yet
// concerned, in name order; groups are not searched.
TEST_F(ComEdition, GroupsAddTheirMembersFromThePeopleTab)
{
    contacts->groupList = {{QStringLiteral("g1"), QStringLiteral("Team"),
                            {QStringLiteral("zoe"), QStringLiteral("mia"), QStringLiteral("adam")}},
                           {QStringLiteral("g2"), QStringLiteral("Empty"), {}}};
    auto editor = edit(nullptr, QStringLiteral("Call"));
    editor->showRelatedPeople();
    editor->addContacts({QStringLiteral("mia")});
    QWidget *view = editor->recordEditionView();
    auto *listed = view->findChild<QComboBox *>(QStringLiteral("comContactPopUpButton"));
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->itemText(1), WCMKLocalized(QStringLiteral("All Groups")) + QStringLiteral(" (2)"));
    listed->setCurrentIndex(1);
    emit listed->activated(1);
    QListWidget *left = editor->allContactsTable();
    ASSERT_EQ(left->count(), 2);
    // A group's row: its name, with its member count as the image-text
    // cell's second part.
    EXPECT_EQ(left->item(0)->text(), QStringLiteral("Team"));
    EXPECT_NE(qobject_cast<WTKImageTextCellDelegate *>(left->itemDelegate()), nullptr);
    EXPECT_TRUE(left->item(0)->isSelected()) << "the first row alone is selected";
    EXPECT_FALSE(left->parentWidget()->findChild<QLineEdit *>()->isEnabled());
    emit left->itemDoubleClicked(left->item(0));
    EXPECT_EQ(editor->relatedPeople().related(),
              (QStringList{QStringLiteral("adam"), QStringLiteral("mia"), QStringLiteral("zoe")}));

    // A drag of groups shows the program's picture of several cards, a drag
    // of people (from either list) its picture of one card.
    const auto picture = [](QRgb rgb) {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(rgb);
        return image;
    };
    WFKImageAdditions::setNamedImage(QStringLiteral("SingleCard"), picture(qRgb(200, 0, 0)));
    WFKImageAdditions::setNamedImage(QStringLiteral("MultipleCards32"), picture(qRgb(0, 0, 200)));
    const auto cleanUp = qScopeGuard([] {
        WFKImageAdditions::setNamedImage(QStringLiteral("SingleCard"), QImage());
        WFKImageAdditions::setNamedImage(QStringLiteral("MultipleCards32"), QImage());
    });
    EXPECT_EQ(editor->peopleDragPicture(left), picture(qRgb(0, 0, 200)));
    EXPECT_EQ(editor->peopleDragPicture(editor->relatedPeopleTable()), picture(qRgb(200, 0, 0)));
    listed->setCurrentIndex(0);
    emit listed->activated(0);
    EXPECT_EQ(editor->peopleDragPicture(left), picture(qRgb(200, 0, 0)));
}

// "Assign categories..." at the end of the pop-up opens the sheet: its tick
// boxes follow the "No Category" rules, the primary button makes the
// selected row primary, and the pop-up ticks what the record has.
TEST_F(ComEditionCategories, TheSheetGoesWithItsEditor)
{
    // In a card the sheet belongs to the card's window, which outlives the edit.
    QWidget card;
    editor->recordEditionView()->setParent(&card);
    QComboBox *popUp = editor->categoryPopUp();
    popUp->activated(popUp->count() - 1);
    const QPointer<WTKCategoryPanel> sheet = editor->categoryPanel();
    ASSERT_FALSE(sheet.isNull());
    ASSERT_EQ(sheet->parentWidget(), &card);
    editor.reset();
    EXPECT_TRUE(sheet.isNull());
}

TEST_F(ComEditionCategories, TheAssignCategoriesSheetTicksAndChoosesThePrimary)
{

    QComboBox *popUp = editor->categoryPopUp();
    ASSERT_EQ(popUp->itemText(popUp->count() - 1), QStringLiteral("Assign categories..."));
    popUp->activated(popUp->count() - 1);
    WTKCategoryPanel *sheet = editor->categoryPanel();
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    // The sheet names the kind of record.
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Assign categories to this ") + WCMKLocalized(QStringLiteral("WCMKCoreCall")));
    QTableWidget *table = sheet->table();
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(popUp->currentIndex(), 0); // the pop-up shows the primary again
    const auto ticks = [&] {
        QString said;
        for (int row = 0; row < table->rowCount(); ++row)
            said += table->item(row, 0)->checkState() == Qt::Checked ? QLatin1Char('x') : QLatin1Char('-');
        return said;
    };
    EXPECT_EQ(ticks(), QStringLiteral("x--"));
    EXPECT_FALSE(table->item(0, 0)->flags() & Qt::ItemIsEnabled); // "No Category" stays while chosen

    table->item(2, 0)->setCheckState(Qt::Checked); // Home
    EXPECT_EQ(ticks(), QStringLiteral("--x"));
    EXPECT_EQ(editor->categories(), (CategoryState{{QStringLiteral("home")}, QStringLiteral("home")}));
    table->item(1, 0)->setCheckState(Qt::Checked); // Work, Home stays primary
    EXPECT_EQ(editor->categories().primary, QStringLiteral("home"));
    EXPECT_EQ(table->item(2, 1)->data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black)); // the primary

    EXPECT_FALSE(sheet->primaryButton()->isEnabled());
    table->selectRow(1);
    ASSERT_TRUE(sheet->primaryButton()->isEnabled());
    sheet->primaryButton()->click();
    EXPECT_EQ(editor->categories(), (CategoryState{{QStringLiteral("work"), QStringLiteral("home")}, QStringLiteral("work")}));
    EXPECT_EQ(table->item(1, 1)->data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black)); // the primary

    // Space toggles the selected row: Work goes and Home is left (clearing
    // the primary while others stay leaves it the primary).
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(editor->categories(), (CategoryState{{QStringLiteral("home")}, QStringLiteral("work")}));
    EXPECT_EQ(popUp->itemData(2, Qt::CheckStateRole).toInt(), int(Qt::Checked));
    EXPECT_EQ(popUp->itemData(1, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    EXPECT_EQ(popUp->currentIndex(), 1);
    QTest::keyClick(table, Qt::Key_Space);
    EXPECT_EQ(editor->categories(), (CategoryState{{QStringLiteral("work"), QStringLiteral("home")}, QStringLiteral("work")}));
}
