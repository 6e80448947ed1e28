#include "ComFixture.h"

#include "WCMKCardRules.h"
#include "WCMKCoreCall.h"
#include "WCMKCoreDocument.h"
#include "WCMKCoreEmail.h"
#include "WCMKDetailsView.h"
#include "WCMKEditionControllers.h"
#include "WCMKEditionRegistration.h"
#include "WCMKRecordKeyNoteController.h"
#include "WTKComboBox.h"
#include "WTKIconWindow.h"
#include "WTKScrollView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"
#include "platform/ui/ResponderChain.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// An edition controller of the test: a form with one comment field that it
// copies into the record.
class FakeEditionController : public QObject
{
    Q_OBJECT
public:
    static inline QPointer<FakeEditionController> last;
    QWidget view;
    QLineEdit *comment = new QLineEdit(&view);
    QPointer<QObject> edited;
    FakeEditionController()
    {
        view.resize(500, 300);
        last = this;
        connect(comment, &QLineEdit::textEdited, this, &FakeEditionController::documentEdited);
    }
    Q_INVOKABLE QWidget *recordEditionView() { return &view; }
    Q_INVOKABLE void setEditedRecordEntity(const QString &) {}
    Q_INVOKABLE void setEditedRecord(QObject *record) { edited = record; }
    Q_INVOKABLE QObject *editedRecord() const { return edited; }
    Q_INVOKABLE void editRecord(QObject *record)
    {
        if (auto *r = qobject_cast<WCMKCoreRecord *>(record))
            comment->setText(r->comment());
    }
    Q_INVOKABLE void saveToRecord(QObject *record)
    {
        qobject_cast<WCMKCoreRecord *>(record)->setValueForKey(comment->text(), QStringLiteral("comment"));
    }
    Q_INVOKABLE bool loadEditionViewWithRecord(QObject *record)
    {
        editRecord(record);
        return true;
    }
    Q_INVOKABLE void activateFirstResponder() {}
    void type(const QString &text)
    {
        comment->setText(text);
        emit documentEdited();
    }
signals:
    void documentEdited();
};

class RecordingDocumentDelegate : public QObject, public WCMKRecordKeyNoteDocumentDelegate
{
    Q_OBJECT
public:
    int saves = 0;
    QStringList savedComments;
    bool allowsEdition = true;
    bool shouldEditDocument(WCMKRecordKeyNoteController *) override { return allowsEdition; }
    void saveDocument(WCMKRecordKeyNoteController *controller) override
    {
        ++saves;
        if (auto *r = qobject_cast<WCMKCoreRecord *>(controller->editedRecord()))
            savedComments << r->comment();
    }
};

// The task and event modules as the card reaches them by name: what was asked.
class RecordingCalendarMaker : public QObject
{
    Q_OBJECT
public:
    struct Call
    {
        QVariantList records;
        QString summary;
        QDateTime start;
        QDateTime end;
    };
    QList<Call> tasks;
    QList<Call> events;
    QObject made;
    Q_INVOKABLE QObject *createTaskFromRecords(const QVariantList &records, const QString &summary,
                                               const QDateTime &start)
    {
        tasks << Call{records, summary, start, {}};
        return &made;
    }
    Q_INVOKABLE QObject *createEventFromRecords(const QVariantList &records, const QString &summary,
                                                const QDateTime &start, const QDateTime &end)
    {
        events << Call{records, summary, start, end};
        return &made;
    }
};

class CardWindowTest : public ComFixture
{
protected:
    void SetUp() override
    {
        ComFixture::SetUp();
        WCMKEditionControllers::registerFactory(QStringLiteral("WCMKRecordEditionController"),
                                                [] { return new FakeEditionController; });
        platform::UserDefaults::standardUserDefaults().setBool(false, WCMKRecordKeyNoteController::kDontWarnAgainKey);
    }
    void TearDown() override
    {
        platform::Alert::setResponder({});
        wcmkRegisterEditionControllers();
        ComFixture::TearDown();
    }
    static void flush()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The card shows a new call under the test's delegate, in its window.
    QPointer<WTKIconWindow> showCall(WCMKRecordKeyNoteController &card)
    {
        card.setDocumentDelegate(&delegate);
        card.setDisplayedRecord(insert<WCMKCoreCall>(QStringLiteral("Call")));
        card.recordWindow()->show();
        return card.recordWindow();
    }
    RecordingDocumentDelegate delegate;
};

} // namespace

TEST(ComCardRules, EventStartsAtTheNextFullHour)
{
    const QDate day(2026, 3, 10);
    const auto afternoon = WCMKCardRules::eventSpanFrom(QDateTime(day, QTime(14, 35)));
    EXPECT_EQ(afternoon.first, QDateTime(day, QTime(15, 0)));
    EXPECT_EQ(afternoon.second, QDateTime(day, QTime(16, 0)));
    const auto night = WCMKCardRules::eventSpanFrom(QDateTime(day, QTime(23, 35)));
    EXPECT_EQ(night.first, QDateTime(day.addDays(1), QTime(0, 0)));
    EXPECT_EQ(night.second, QDateTime(day.addDays(1), QTime(1, 0)));
    EXPECT_EQ(WCMKCardRules::iconNameForEntity(QStringLiteral("Fax")), QStringLiteral("ComCenterFax"));
    EXPECT_EQ(WCMKCardRules::taskSummaryKey(QStringLiteral("Meeting")), QStringLiteral("New task from communication"));
}

TEST_F(CardWindowTest, CreateTaskAndEventReachTheModulesWithTheRecord)
{
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    ASSERT_TRUE(context()->save());
    WCMKRecordKeyNoteController card;
    card.setDocumentDelegate(&delegate);
    card.setDisplayedRecord(call);
    // Without the modules nothing is made.
    EXPECT_EQ(card.createEventActivated(), nullptr);

    RecordingCalendarMaker maker;
    platform::ClassRegistry::registerClass(QStringLiteral("WABTaskFromCommunication"), [&] { return &maker; });
    platform::ClassRegistry::registerClass(QStringLiteral("WABEventFromCommunication"), [&] { return &maker; });
    const QDate day(2026, 3, 10);
    const struct { QTime now; QDateTime start; QDateTime end; } cases[] = {
        {QTime(14, 35), QDateTime(day, QTime(15, 0)), QDateTime(day, QTime(16, 0))},
        {QTime(23, 35), QDateTime(day.addDays(1), QTime(0, 0)), QDateTime(day.addDays(1), QTime(1, 0))},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(card.createEventActivated(QDateTime(day, c.now)), &maker.made);
        ASSERT_FALSE(maker.events.isEmpty());
        EXPECT_EQ(maker.events.last().start, c.start) << c.now.toString().toStdString();
        EXPECT_EQ(maker.events.last().end, c.end) << c.now.toString().toStdString();
        EXPECT_EQ(maker.events.last().summary, QStringLiteral("New appointment from phone call communication"));
        EXPECT_EQ(maker.events.last().records, QVariantList{QVariant::fromValue<QObject *>(call)});
    }
    // The menu's "Create Task": the task starts now, unrounded.
    const QList<QAction *> items = card.actionMenu()->actions();
    ASSERT_GE(items.size(), 2);
    const QDateTime before = QDateTime::currentDateTime();
    items.at(0)->trigger();
    ASSERT_EQ(maker.tasks.size(), 1);
    EXPECT_EQ(maker.tasks.first().summary, QStringLiteral("New task from phone call communication"));
    EXPECT_GE(maker.tasks.first().start, before.addSecs(-1));
    EXPECT_EQ(maker.tasks.first().records, QVariantList{QVariant::fromValue<QObject *>(call)});
    items.at(1)->trigger();
    EXPECT_EQ(maker.events.size(), 3);

    // A card prepared for a record not made yet has nothing to link.
    WCMKRecordKeyNoteController fresh;
    fresh.setDisplayedRecordEntity(QStringLiteral("Call"));
    EXPECT_EQ(fresh.createTaskActivated(), nullptr);
    EXPECT_EQ(maker.tasks.size(), 1);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABTaskFromCommunication"));
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABEventFromCommunication"));
}

TEST_F(CardWindowTest, AnEmailIsReadOnly)
{
    WCMKRecordKeyNoteController card;
    card.setDocumentDelegate(&delegate);
    card.setDisplayedRecord(insert<WCMKCoreEmail>(QStringLiteral("Email")));
    EXPECT_FALSE(card.editionButton()->isEnabled());
    EXPECT_FALSE(card.canEdit());
    // The application's "edit:" item is disabled over the card too.
    QAction edit;
    platform::ResponderChain::bindAction(&edit, "edit:");
    EXPECT_FALSE(platform::ResponderChain::validateAction(&edit, card.recordWindow()));
    card.editRecord();
    EXPECT_FALSE(card.isEdited());
}

TEST_F(CardWindowTest, ANewCallLeftUnchangedCloses)
{
    WCMKRecordKeyNoteController card;
    card.setDocumentDelegate(&delegate);
    card.setDisplayedRecord(nullptr);
    card.setDisplayedRecordEntity(QStringLiteral("Call"));
    QPointer<WTKIconWindow> window = card.recordWindow();
    window->show();
    EXPECT_FALSE(window->icon().isNull());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("No Title"));
    EXPECT_EQ(card.kindLabel()->text(), QStringLiteral("Call"));
    card.editRecord();
    ASSERT_TRUE(card.isEdited());
    EXPECT_EQ(card.kindLabel()->text(), QStringLiteral("New Call"));
    const QSize edition(500, int(window->topHeight()) + 300 + card.kindLabel()->height() + 5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->size() == edition; }));
    card.editRecord();
    flush();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(delegate.saves, 0);
}

// A shown card changes size in steps: "Loading..." holds the place of the
// view going away until the window has its new size, then the other view
// takes it; the same on the way back.
TEST_F(CardWindowTest, EditionSwitchesThroughTheLoadingPanelWhileTheWindowResizes)
{
    WCMKRecordKeyNoteController card;
    card.setDocumentDelegate(&delegate);
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setValueForKey(QStringLiteral("Quarterly figures"), QStringLiteral("subject"));
    card.setDisplayedRecord(call);
    WTKIconWindow *window = card.recordWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->move(120, 200);
    const QSize before = window->size();
    const int top = window->geometry().top();
    const QRect detailsPlace = card.comDetailsView()->geometry();

    EXPECT_EQ(card.kindLabel()->text(), QStringLiteral("Call"));
    card.editRecord();
    ASSERT_TRUE(card.isEdited());
    EXPECT_EQ(card.kindLabel()->text(), QStringLiteral("Call Edition"));
    QWidget *edition = &FakeEditionController::last->view;
    ASSERT_NE(card.loadingPanel(), nullptr);
    EXPECT_EQ(window->size(), before) << "not yet resized";
    EXPECT_TRUE(card.loadingPanel()->isVisible());
    EXPECT_EQ(card.loadingPanel()->geometry(), detailsPlace);
    EXPECT_EQ(card.loadingPanel()->findChild<QLabel *>()->text(), QStringLiteral("Loading..."));
    EXPECT_FALSE(card.comDetailsView()->isVisible());
    EXPECT_FALSE(edition->isVisible());
    const QSize grown(500, int(window->topHeight()) + 300 + card.kindLabel()->height() + 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isChangingFrame(); }));
    EXPECT_EQ(window->size(), grown);
    EXPECT_EQ(window->geometry().top(), top) << "the top edge stays";
    // While it edits the window keeps its size.
    EXPECT_EQ(window->minimumSize(), grown);
    EXPECT_EQ(window->maximumSize(), grown);
    EXPECT_FALSE(card.loadingPanel()->isVisible());
    EXPECT_TRUE(edition->isVisible());

    card.editRecord();
    EXPECT_FALSE(card.isEdited());
    EXPECT_EQ(card.kindLabel()->text(), QStringLiteral("Call"));
    EXPECT_TRUE(card.loadingPanel()->isVisible());
    EXPECT_FALSE(card.comDetailsView()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isChangingFrame(); }));
    EXPECT_EQ(window->size(), before);
    EXPECT_EQ(window->geometry().top(), top);
    // Reading again, it can be made larger, not smaller than 400 by 400.
    EXPECT_EQ(window->minimumSize(), QSize(400, 400));
    EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_FALSE(card.loadingPanel()->isVisible());
    EXPECT_TRUE(card.comDetailsView()->isVisible());
}

// A card window shown again for another record starts at its top.
TEST_F(CardWindowTest, AnotherRecordShowsFromTheTop)
{
    WCMKRecordKeyNoteController card;
    auto *first = insert<WCMKCoreCall>(QStringLiteral("Call"));
    first->setValueForKey(QStringLiteral("A long call"), QStringLiteral("subject"));
    first->setValueForKey(QString(QStringLiteral("A line of notes.\n")).repeated(80), QStringLiteral("comment"));
    auto *second = insert<WCMKCoreCall>(QStringLiteral("Call"));
    second->setValueForKey(QStringLiteral("A short call"), QStringLiteral("subject"));
    card.setDisplayedRecord(first);
    card.recordWindow()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(card.recordWindow()));
    QScrollBar *bar = card.comDetailsView()->scrollView()->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 0; }));
    bar->setValue(bar->maximum());
    card.setDisplayedRecord(second);
    EXPECT_EQ(bar->value(), 0);
}

// An edition open over a record that changed under it shows the record's
// values again when the card is asked to load from it.
TEST_F(CardWindowTest, LoadingFromTheRecordRefillsTheOpenEdition)
{
    WCMKRecordKeyNoteController card;
    showCall(card);
    WCMKCoreRecord *call = card.displayedRecord();
    call->setValueForKey(QStringLiteral("Before"), QStringLiteral("comment"));
    card.editRecord();
    ASSERT_TRUE(card.isEdited());
    ASSERT_EQ(FakeEditionController::last->comment->text(), QStringLiteral("Before"));
    call->setValueForKey(QStringLiteral("Changed elsewhere"), QStringLiteral("comment"));
    card.loadFromRecord(call);
    EXPECT_EQ(FakeEditionController::last->comment->text(), QStringLiteral("Changed elsewhere"));
    EXPECT_TRUE(card.isEdited());
}

// The edited record belongs to the edition: nothing before the first one,
// the shown record while editing, handed to the delegate for the save and
// let go of after it.
TEST_F(CardWindowTest, TheEditedRecordIsTheEditionsOwn)
{
    WCMKRecordKeyNoteController card;
    showCall(card);
    WCMKCoreRecord *call = card.displayedRecord();
    card.setEditedRecord(call);
    EXPECT_EQ(card.editedRecord(), nullptr);
    card.editRecord();
    ASSERT_TRUE(card.isEdited());
    EXPECT_EQ(card.editedRecord(), call);
    auto *other = insert<WCMKCoreCall>(QStringLiteral("Call"));
    card.setEditedRecord(other);
    EXPECT_EQ(FakeEditionController::last->edited, other);
    FakeEditionController::last->type(QStringLiteral("Noted"));
    card.saveDocument();
    EXPECT_EQ(delegate.savedComments, QStringList{QStringLiteral("Noted")});
    EXPECT_EQ(card.editedRecord(), nullptr);
}

// A save asked while the card only reads does not open an edition, and an
// edition the delegate turns down leaves the edit button released.
TEST_F(CardWindowTest, SaveWhileReadingAndARefusedEditLeaveTheCardReading)
{
    WCMKRecordKeyNoteController card;
    showCall(card);
    card.saveDocument();
    EXPECT_FALSE(card.isEdited());
    EXPECT_FALSE(card.editionButton()->isChecked());
    EXPECT_EQ(delegate.saves, 0);
    EXPECT_EQ(card.editionController(), nullptr);

    delegate.allowsEdition = false;
    card.editRecord();
    EXPECT_FALSE(card.isEdited());
    EXPECT_FALSE(card.editionButton()->isChecked());
    card.editionButton()->click();
    EXPECT_FALSE(card.isEdited());
    EXPECT_FALSE(card.editionButton()->isChecked());
}

TEST_F(CardWindowTest, AChangedNewCallIsCreatedWithTheForcedIdAndSavedOnce)
{
    WCMKRecordKeyNoteController card;
    card.setDocumentDelegate(&delegate);
    card.setDisplayedRecordEntity(QStringLiteral("Call"));
    card.setForcedUniqueId(QStringLiteral("forced-id"));
    // The owner is told each time the card shows a record, to bind its rows:
    // never for nothing, and for the new call from its first save on.
    QList<QPointer<WCMKCoreRecord>> shown;
    QObject::connect(&card, &WCMKRecordKeyNoteController::displayedRecordShown, &card,
                     [&shown](WCMKCoreRecord *record) { shown << record; });
    card.setDisplayedRecord(nullptr);
    card.editRecord();
    FakeEditionController::last->type(QStringLiteral("Called back"));
    EXPECT_TRUE(card.isDocumentEdited());
    EXPECT_TRUE(shown.isEmpty());
    card.saveDocument();
    ASSERT_TRUE(card.displayedRecord());
    ASSERT_FALSE(shown.isEmpty());
    for (const QPointer<WCMKCoreRecord> &record : shown)
        EXPECT_EQ(record, card.displayedRecord());
    EXPECT_EQ(card.displayedRecord()->uniqueId(), QStringLiteral("forced-id"));
    EXPECT_EQ(card.displayedRecord()->comment(), QStringLiteral("Called back"));
    EXPECT_EQ(delegate.saves, 1);
    EXPECT_FALSE(card.isEdited());
    EXPECT_EQ(card.recordWindow()->size(), QSize(400, 400));
}

TEST_F(CardWindowTest, ClosePromptAnswers)
{
    struct Case
    {
        int button;
        bool suppressed;
        bool closes;
        int saves;
        bool defaultAfter;
    };
    for (const Case &c : {Case{0, false, true, 1, false}, Case{1, false, true, 0, false},
                          Case{2, false, false, 0, false}, Case{1, true, true, 0, true}}) {
        platform::UserDefaults::standardUserDefaults().setBool(false, WCMKRecordKeyNoteController::kDontWarnAgainKey);
        RecordingDocumentDelegate recorder;
        int asked = 0;
        platform::Alert::setResponder([&](const platform::AlertRequest &request) {
            ++asked;
            EXPECT_EQ(request.buttons.size(), 3);
            return platform::AlertAnswer{c.button, c.suppressed};
        });
        auto *card = new WCMKRecordKeyNoteController;
        card->setDocumentDelegate(&recorder);
        card->setDisplayedRecord(insert<WCMKCoreCall>(QStringLiteral("Call")));
        QPointer<WTKIconWindow> window = card->recordWindow();
        window->show();
        card->editRecord();
        FakeEditionController::last->type(QStringLiteral("note"));
        window->close();
        flush();
        EXPECT_EQ(asked, 1) << c.button;
        EXPECT_EQ(window.isNull(), c.closes) << c.button;
        EXPECT_EQ(recorder.saves, c.saves) << c.button;
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().boolForKey(WCMKRecordKeyNoteController::kDontWarnAgainKey),
                  c.defaultAfter);
        if (!c.closes) {
            EXPECT_TRUE(card->isEdited());
        }
        delete card;
    }
}

TEST_F(CardWindowTest, DontWarnDefaultSavesOnceWithoutAsking)
{
    platform::UserDefaults::standardUserDefaults().setBool(true, WCMKRecordKeyNoteController::kDontWarnAgainKey);
    int asked = 0;
    platform::Alert::setResponder([&](const platform::AlertRequest &) {
        ++asked;
        return platform::AlertAnswer{2, false};
    });
    WCMKRecordKeyNoteController card;
    QPointer<WTKIconWindow> window = showCall(card);
    card.editRecord();
    FakeEditionController::last->type(QStringLiteral("kept"));
    window->close();
    flush();
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(delegate.saves, 1);
    EXPECT_EQ(delegate.savedComments, QStringList{QStringLiteral("kept")});
}

// The title is the subject as it stands, "No Subject" while it is empty,
// and a record no longer shown no longer changes it.
TEST_F(CardWindowTest, TheTitleFollowsTheShownRecordsSubject)
{
    WCMKRecordKeyNoteController card;
    auto *first = insert<WCMKCoreCall>(QStringLiteral("Call"));
    first->setValueForKey(QStringLiteral("Budget"), QStringLiteral("subject"));
    auto *second = insert<WCMKCoreCall>(QStringLiteral("Call"));
    card.setDisplayedRecord(first);
    EXPECT_EQ(card.recordWindow()->windowTitle(), QStringLiteral("Budget"));
    first->setValueForKey(QStringLiteral("Budget review"), QStringLiteral("subject"));
    EXPECT_EQ(card.recordWindow()->windowTitle(), QStringLiteral("Budget review"));
    first->setValueForKey(QString(), QStringLiteral("subject"));
    EXPECT_EQ(card.recordWindow()->windowTitle(), QStringLiteral("No Subject"));

    card.setDisplayedRecord(second);
    first->setValueForKey(QStringLiteral("Elsewhere"), QStringLiteral("subject"));
    EXPECT_EQ(card.recordWindow()->windowTitle(), QStringLiteral("No Subject"));
    second->setValueForKey(QStringLiteral("Second"), QStringLiteral("subject"));
    EXPECT_EQ(card.recordWindow()->windowTitle(), QStringLiteral("Second"));
}

// Leaving edition and closing the card close any open combo-box list, so
// that none is left hanging over a window that changed or went.
TEST_F(CardWindowTest, LeavingEditionAndClosingCloseOpenComboLists)
{
    QWidget host;
    auto *combo = new WTKComboBox(&host);
    combo->resize(160, 22);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    WCMKRecordKeyNoteController card;
    QPointer<WTKIconWindow> window = showCall(card);
    card.editRecord();
    ASSERT_TRUE(card.isEdited());
    combo->moveDown();
    ASSERT_TRUE(combo->_isPopupVisible());
    card.editRecord();
    EXPECT_FALSE(card.isEdited());
    EXPECT_FALSE(combo->_isPopupVisible()) << "leaving edition";

    combo->moveDown();
    ASSERT_TRUE(combo->_isPopupVisible());
    window->close();
    flush();
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(combo->_isPopupVisible()) << "closing";
}

// The print window the card asks for: what it was given.
class RecordingPrintLauncher : public QObject
{
    Q_OBJECT
public:
    QObjectList printed;
    QWidget *over = nullptr;
    Q_INVOKABLE QObject *printRecords(const QObjectList &records, QWidget *window)
    {
        printed = records;
        over = window;
        return this;
    }
};

// The application's menus reach the card through its window: "Print…"
// prints the displayed record over the card, "edit:" is enabled while the
// card may enter edition, and a category item marks the record and shows
// ticked while the record holds that category.
TEST_F(CardWindowTest, TheApplicationsMenusReachTheCardThroughItsWindow)
{
    using platform::ResponderChain;
    RecordingPrintLauncher launcher;
    platform::ClassRegistry::registerClass(QStringLiteral("WABComPrintController"), [&launcher] { return &launcher; });
    WCMKRecordKeyNoteController card;
    card.setDocumentDelegate(&delegate);
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    ASSERT_TRUE(context()->save());
    card.setDisplayedRecord(call);
    QWidget *window = card.recordWindow();

    QAction print;
    ResponderChain::bindAction(&print, "print:");
    // The window takes the command and hands it to the card, its controller.
    EXPECT_EQ(ResponderChain::targetForAction("print:", window), window);
    EXPECT_TRUE(ResponderChain::validateAction(&print, window));
    EXPECT_TRUE(ResponderChain::sendAction("print:", &print, window));
    EXPECT_EQ(launcher.printed, QObjectList{call});
    EXPECT_EQ(launcher.over, window);

    struct Case
    {
        const char *selector;
        bool whileShowing;
        bool whileEditing;
    };
    for (const Case &c : {Case{"edit:", true, false}, Case{"saveDocument:", false, true}, Case{"quickEdit:", false, false}}) {
        QAction item;
        ResponderChain::bindAction(&item, c.selector);
        EXPECT_EQ(ResponderChain::validateAction(&item, window), c.whileShowing) << c.selector;
        card.editRecord();
        ASSERT_TRUE(card.isEdited());
        EXPECT_EQ(ResponderChain::validateAction(&item, window), c.whileEditing) << c.selector;
        card.saveDocument();
        ASSERT_FALSE(card.isEdited());
    }

    QAction label;
    label.setData(QStringLiteral("cat-blue"));
    ResponderChain::bindAction(&label, "markComWithLabelActivated:");
    EXPECT_TRUE(ResponderChain::validateAction(&label, window));
    EXPECT_FALSE(label.isChecked());
    EXPECT_TRUE(ResponderChain::sendAction("markComWithLabelActivated:", &label, window));
    EXPECT_EQ(call->primaryCategoryId(), QStringLiteral("cat-blue"));
    EXPECT_TRUE(call->categoryIds().contains(QStringLiteral("cat-blue")));
    EXPECT_TRUE(ResponderChain::validateAction(&label, window));
    EXPECT_TRUE(label.isChecked());
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABComPrintController"));
}

// "Show Message" opens the record through its kind's manager; with Alt
// held the card then closes, without it the card stays.
TEST_F(CardWindowTest, ShowMessageClosesTheCardOnlyWithAlt)
{
    QWidget keys;
    keys.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&keys));
    for (const bool alt : {false, true}) {
        WCMKRecordKeyNoteController card;
        // A mailing has no file to open: its manager only notes the request.
        card.setDisplayedRecord(insert<WCMKCoreDocument>(QStringLiteral("Document")));
        QPointer<WTKIconWindow> window = card.recordWindow();
        window->show();
        QTest::keyPress(&keys, Qt::Key_Alt, alt ? Qt::AltModifier : Qt::NoModifier);
        card.showMessageActivated(nullptr);
        QTest::keyRelease(&keys, Qt::Key_Alt, Qt::NoModifier);
        flush();
        EXPECT_EQ(window.isNull(), alt) << "alt " << alt;
    }
}

TEST_F(CardWindowTest, RendersACallCard)
{
    WCMKRecordKeyNoteController card;
    auto *call = insert<WCMKCoreCall>(QStringLiteral("Call"));
    call->setValueForKey(QStringLiteral("Quarterly figures"), QStringLiteral("subject"));
    card.setDisplayedRecord(call);
    card.recordWindow()->show();
    QCoreApplication::processEvents();
    saveGalleryImage(QStringLiteral("com-card-call"), galleryGrab(*card.recordWindow()));
}

#include "CardWindowTest.moc"
