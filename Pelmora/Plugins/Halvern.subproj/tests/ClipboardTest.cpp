// Shared events on the clipboard and dragged out as files.

#include "BrowserFixture.h"

#include "platform/testmain/EventuallyChecks.h"

#include "WABEventInsertion.h"
#include "WABMetalButton.h"
#include "WBRKAlarm.h"
#include "WBRKCalendarConstants.h"
#include "WCLKCalendarDrag.h"
#include "WFKCalendar.h"

#include "platform/ui/ArrangedObjectsModel.h"
#include "platform/ui/PasteboardTypes.h"

#include "platform/foundation/Paths.h"
#include "platform/ui/Alert.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

const QString kPasted = QStringLiteral(
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:copied\r\nSUMMARY:Pasted talk\r\n"
    "DTSTART:20300506T080000Z\r\nDTEND:20300506T093000Z\r\n"
    "X-CATEGORYID:ours<![Our category]!>\r\n"
    "BEGIN:VALARM\r\nACTION:PROCEDURE\r\nATTACH:file:///bin/sh\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
    "END:VEVENT\r\nEND:VCALENDAR\r\n");

} // namespace

using HalvernClipboardTest = HalvernBrowserTest;
using HalvernClipboardSeriesTest = HalvernSeriesTest;

TEST_F(HalvernClipboardTest, PastedEventsGetNewIdsTheDayShownAndDisplayAlarmsOnly)
{
    ASSERT_TRUE(showOwner());
    const QList<WBRKEvent *> pasted = browser()->pasteEvents({kPasted, kPasted, QStringLiteral("not a calendar")}, QDate(2030, 5, 9));
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_NE(pasted.at(0)->uniqueId(), QStringLiteral("copied"));
    EXPECT_NE(pasted.at(0)->uniqueId(), pasted.at(1)->uniqueId());
    for (WBRKEvent *event : pasted) {
        // Onto the 9th at its first minute, for the same length.
        EXPECT_EQ(event->dtstart(), QDateTime(QDate(2030, 5, 9), QTime(0, 0), WFKCalendar::defaultTimeZone()));
        EXPECT_EQ(event->dtstart().secsTo(event->dtend()), 5400);
        // Our category's id names nothing in the peer's calendar.
        EXPECT_FALSE(event->primaryCategoryId().startsWith(QLatin1String("ours")));
        for (WBRKAlarm *alarm : event->showAlarms())
            EXPECT_EQ(alarm->mode().toInt(), int(WBRKAlarmModeDisplay));
    }
    // Without a day (the table shown) the pasted event keeps its dates.
    const QList<WBRKEvent *> kept = browser()->pasteEvents({kPasted}, std::nullopt);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first()->dtstart(), QDateTime(QDate(2030, 5, 6), QTime(8, 0), QTimeZone::utc()));
    EXPECT_EQ(kept.first()->dtstart().secsTo(kept.first()->dtend()), 5400);
    // Both reach the owner, with display alarms only.
    const QString id = pasted.at(0)->uniqueId();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownerEvent(id) != nullptr; }, kSharingWaitMs));
    EXPECT_FALSE(ownerEvent(id)->icsStringRepresentation().contains(QStringLiteral("PROCEDURE")));
    EXPECT_FALSE(ownerEvent(id)->icsStringRepresentation().contains(QStringLiteral("/bin/sh")));
}

// A real occurrence of the peer's weekly series: one with its source, the
// UID it is written under.
TEST_F(HalvernClipboardSeriesTest, CopyingAnOccurrenceAsksFirstAndCancelLeavesTheClipboard)
{
    testDefaults().setBool(false, WABHalvernDefaults::sharing.allowEditing);
    ASSERT_TRUE(showOwner());
    QApplication::clipboard()->setText(QStringLiteral("before"));
    ownerAtClient()->eventModel()->setLastMonthCalendarDate(QDateTime(QDate(2030, 5, 6), QTime(12, 0)));
    browser()->monthEventsActivated();
    WBRKEvent *occurrence = clientOccurrence(QDate(2030, 5, 13));
    ASSERT_NE(occurrence, nullptr);
    ASSERT_TRUE(occurrence->isRecurrence());
    ASSERT_TRUE(QTest::qWaitFor([&] { return browser()->arrangedEvents().contains(occurrence); }, kSharingWaitMs));
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(occurrence)});
    QStringList asked;
    int answer = 1; // "Cancel"
    platform::Alert::setResponder([&](const platform::AlertRequest &request) {
        asked << request.messageText;
        platform::AlertAnswer a;
        a.button = answer;
        return a;
    });
    browser()->copy(nullptr);
    EXPECT_EQ(asked, QStringList{QStringLiteral("Copy events")});
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("before"));

    // "Copy these events": copied, from a peer that does not allow editing too.
    answer = 0;
    browser()->copy(nullptr);
    const std::optional<WABEventInsertion::Pasted> copied = WABEventInsertion::readPasteboard(QApplication::clipboard()->mimeData());
    ASSERT_TRUE(copied.has_value());
    ASSERT_EQ(copied->icsTexts.size(), 1);
    EXPECT_TRUE(copied->icsTexts.first().contains(QStringLiteral("SUMMARY:Weekly")));
    EXPECT_TRUE(copied->icsTexts.first().contains(QStringLiteral("UID:w1")));
    EXPECT_FALSE(copied->categoryIds.has_value()) << "the peer's category ids name nothing here";
    platform::Alert::setResponder({});

    // Pasting into that peer changes nothing.
    const qsizetype shown = browser()->arrangedEvents().size();
    browser()->paste(nullptr);
    EXPECT_EQ(browser()->arrangedEvents().size(), shown);
}

TEST_F(HalvernClipboardTest, DraggedEventsBecomeFilesInsideThePrivateFolder)
{
    WBRKEventManager store;
    QList<WBRKEvent *> events;
    for (const QString &lines : {QStringLiteral("UID:a\nSUMMARY:X\nDTSTART:20300506T080000Z"),
                                 QStringLiteral("UID:b\nSUMMARY:X\nDTSTART:20300507T080000Z"),
                                 QStringLiteral("UID:c\nSUMMARY:../../escape\nDTSTART:20300508T080000Z"),
                                 QStringLiteral("UID:d\nSUMMARY:.hidden\nDTSTART:20300509T080000Z")})
        events << insertEvent(store, lines);
    QTemporaryDir base;
    const QString folder = base.filePath(QStringLiteral("icsCache"));
    const QStringList paths = browser()->writeDragFiles(events, true, folder);
    ASSERT_EQ(paths.size(), 4);
    EXPECT_EQ(QFileInfo(paths.at(0)).fileName(), QStringLiteral("X.ics"));
    EXPECT_EQ(QFileInfo(paths.at(1)).fileName(), QStringLiteral("X_1.ics"));
    for (const QString &path : paths) {
        EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(folder).absolutePath()) << path.toStdString();
        EXPECT_FALSE(QFileInfo(path).fileName().startsWith(QLatin1Char('.'))) << path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_EQ(file.readAll().count("BEGIN:VEVENT"), 1);
    }
    EXPECT_EQ(QDir(base.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

    // One file for all: "Events-<unique>.ics".
    const QStringList one = browser()->writeDragFiles(events, false, folder);
    ASSERT_EQ(one.size(), 1);
    EXPECT_TRUE(QFileInfo(one.first()).fileName().startsWith(QStringLiteral("Events-")));

    // Without a folder given, the files go to the private temporary folder.
    const QStringList cached = browser()->writeDragFiles({events.first()}, true);
    ASSERT_EQ(cached.size(), 1);
    EXPECT_TRUE(cached.first().startsWith(platform::paths::privateTemporaryFolder()));
}

// Rows of the table as the browser sets it up are dragged out as the
// events' files, marked as coming from the shared events table; the table
// takes no drop.
TEST_F(HalvernClipboardTest, RowsDraggedOutOfTheTableCarryTheirFilesAndTheTablesMark)
{
    ASSERT_TRUE(showOwner());
    QTableView *table = browser()->tableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->dragDropMode(), QAbstractItemView::DragOnly);
    QAbstractItemModel *rows = table->model();
    QModelIndexList dragged;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row, 0);
        auto *event = qobject_cast<WBRKEvent *>(index.data(platform::ArrangedObjectsModel::ObjectRole).value<QObject *>());
        if (event && (event->uniqueId() == QLatin1String("e1") || event->uniqueId() == QLatin1String("e2")))
            dragged << index;
    }
    ASSERT_EQ(dragged.size(), 2);
    EXPECT_TRUE(rows->flags(dragged.first()) & Qt::ItemIsDragEnabled);
    const struct
    {
        int onePerEvent;
        QStringList names; // the files' names, or the start of the one name
    } cases[] = {{1, {QStringLiteral("Team meeting.ics"), QStringLiteral("Lunch.ics")}}, {0, {QStringLiteral("Events-")}}};
    for (const auto &[onePerEvent, names] : cases) {
        SCOPED_TRACE(onePerEvent);
        testDefaults().setInteger(onePerEvent, QStringLiteral("DesktopSingleEventFile"));
        const std::unique_ptr<QMimeData> data(rows->mimeData(dragged));
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->data(QStringLiteral("WABUIDRDVEvent")), QByteArrayLiteral("WABHalvernController"));
        EXPECT_EQ(data->data(QStringLiteral("WABURIRDVEvent")).count('\n'), 1) << "the URIs of both events";
        QStringList files;
        for (const QUrl &url : data->urls()) {
            const QString path = url.toLocalFile();
            EXPECT_TRUE(path.startsWith(platform::paths::privateTemporaryFolder())) << path.toStdString();
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            EXPECT_EQ(file.readAll().count("BEGIN:VEVENT"), onePerEvent ? 1 : 2);
            files << QFileInfo(path).fileName();
        }
        // Compared sorted: the rows come in the order the table is sorted by.
        files.sort();
        QStringList expected = names;
        expected.sort();
        ASSERT_EQ(files.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            EXPECT_TRUE(files.at(i).startsWith(expected.at(i))) << files.at(i).toStdString();
    }
}

TEST_F(HalvernClipboardTest, ADragOutOfACalendarCarriesTheFileTheIdAndTheUriOfAStoredEvent)
{
    testDefaults().setInteger(1, QStringLiteral("DesktopSingleEventFile"));
    ASSERT_TRUE(showOwner());
    WBRKEvent *event = clientEvent(QStringLiteral("e2"));
    ASSERT_NE(event, nullptr);
    struct Case
    {
        const char *name;
        bool occurrence;
        bool monthView;
        bool withUri;
    };
    const QList<Case> cases{
        {"an event from the month view", false, true, true},
        {"an occurrence from the month view: no URI", true, true, false},
        {"an occurrence from the week view", true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        event->setIsRecurrence(c.occurrence);
        QMimeData data;
        // The view adds its own id and URI after: a move inside it reads them.
        EXPECT_FALSE(c.monthView ? browser()->writeDraggedItem(event, &data)
                                 : browser()->writeDraggedEvent(false, event, &data));
        EXPECT_EQ(data.data(QStringLiteral("WABRDVUIDEvent")), QByteArrayLiteral("e2"));
        EXPECT_EQ(data.data(QStringLiteral("WABRDVURIEvent")).isEmpty(), !c.withUri);
        ASSERT_EQ(data.urls().size(), 1);
        const QString path = data.urls().first().toLocalFile();
        EXPECT_EQ(QFileInfo(path).fileName(), QStringLiteral("Lunch.ics"));
        EXPECT_TRUE(path.startsWith(platform::paths::privateTemporaryFolder()));
    }
    event->setIsRecurrence(false);
}

TEST_F(HalvernClipboardTest, SelectedEventsAreCopiedIntoOurOwnEvents)
{
    WBRKEventManager ourEvents;
    client->controller->observeLocalEventManager(&ourEvents);
    ASSERT_TRUE(showOwner());
    WBRKEvent *meeting = clientEvent(QStringLiteral("e1"));
    ASSERT_NE(meeting, nullptr);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(meeting)});
    // The button follows once the selection rests.
    EXPECT_EVENTUALLY(browser()->insertInLocalEventsButton()->isEnabled());
    const QList<WBRKEvent *> inserted = browser()->insertInLocalEvents();
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.first()->summary(), QStringLiteral("Team meeting"));
    EXPECT_NE(inserted.first()->uniqueId(), QStringLiteral("e1"));
    EXPECT_EQ(inserted.first()->managedObjectContext(), ourEvents.managedObjectContext());

    // A selection with an occurrence asks first; "Cancel" copies nothing.
    WBRKEvent *occurrence = clientEvent(QStringLiteral("e4"));
    occurrence->setIsRecurrence(true);
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(occurrence)});
    {
        AlertAnswers answers;
        answers.index = 1;
        EXPECT_TRUE(browser()->insertInLocalEvents().isEmpty());
        EXPECT_EQ(answers.asked, QStringList{QStringLiteral("Copy events")});
    }
    occurrence->setIsRecurrence(false);
    client->controller->observeLocalEventManager(nullptr);
}

TEST_F(HalvernClipboardTest, NothingIsCopiedIntoOurEventsFromAPeerThatDoesNotAllowEditing)
{
    testDefaults().setBool(false, WABHalvernDefaults::sharing.allowEditing);
    WBRKEventManager ourEvents;
    client->controller->observeLocalEventManager(&ourEvents);
    ASSERT_TRUE(showOwner());
    browser()->setSelectedObjects({QVariant::fromValue<QObject *>(clientEvent(QStringLiteral("e1")))});
    EXPECT_FALSE(browser()->insertInLocalEventsButton()->isEnabled());
    EXPECT_TRUE(browser()->insertInLocalEvents().isEmpty());
    client->controller->observeLocalEventManager(nullptr);
}

TEST_F(HalvernClipboardTest, OurEventsDroppedOnAPeersNodeBecomeItsNewEvents)
{
    WBRKEventManager ourEvents;
    WBRKEvent *mine = insertEvent(ourEvents, QStringLiteral("UID:mine\nSUMMARY:Dentist\nDTSTART:20300520T080000Z\nDTEND:20300520T090000Z\nX-CATEGORYID:ours"));
    ASSERT_NE(mine, nullptr);
    ASSERT_EQ(mine->primaryCategoryId(), QStringLiteral("ours"));
    ASSERT_TRUE(ourEvents.saveToArchive());
    client->controller->observeLocalEventManager(&ourEvents);
    ASSERT_TRUE(showOwner());
    WCLKCalendarDrag::registerTypes();
    QMimeData data;
    const QJsonArray uris{mine->objectID().URIRepresentation().toString(), QStringLiteral("x-coredata://nowhere/Event/p1")};
    data.setData(platform::mimeTypeForPasteboardType(QString::fromLatin1(WCLKCalendarDrag::kUriEventType)),
                 QJsonDocument(uris).toJson(QJsonDocument::Compact));
    const WFKNodePtr node = ownerAtClient()->pluginEventNode();
    EXPECT_TRUE(client->controller->validateEventDrop(&data, node));
    QMimeData text;
    text.setText(QStringLiteral("not ours"));
    EXPECT_FALSE(client->controller->validateEventDrop(&text, node));

    const QList<WBRKEvent *> made = client->controller->acceptEventDrop(&data, node);
    ASSERT_EQ(made.size(), 1);
    const QString id = made.first()->uniqueId();
    EXPECT_NE(id, QStringLiteral("mine"));
    EXPECT_FALSE(made.first()->primaryCategoryId().startsWith(QLatin1String("ours")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ownerEvent(id) != nullptr; }, kSharingWaitMs));
    EXPECT_EQ(ownerEvent(id)->summary(), QStringLiteral("Dentist"));

    // The source list's answer: a drop of our events is taken, even when
    // none of them is found any more; other drags are not.
    QMimeData gone;
    gone.setData(platform::mimeTypeForPasteboardType(QString::fromLatin1(WCLKCalendarDrag::kUriEventType)),
                 QJsonDocument(QJsonArray{QStringLiteral("x-coredata://nowhere/Event/p2")}).toJson(QJsonDocument::Compact));
    QMimeData notAList;
    notAList.setData(platform::mimeTypeForPasteboardType(QString::fromLatin1(WCLKCalendarDrag::kUriEventType)), "{}");
    const struct
    {
        const char *name;
        QMimeData *data;
        bool taken;
    } drops[] = {
        {"URIs naming none of our events", &gone, true},
        {"no list of URIs", &notAList, true},
        {"no events of ours", &text, false},
    };
    browser()->fullReload();
    const qsizetype listedBefore = browser()->arrangedEvents().size();
    for (const auto &drop : drops) {
        SCOPED_TRACE(drop.name);
        EXPECT_EQ(client->controller->outlineViewAcceptDrop(drop.data, node, -1), drop.taken);
    }
    browser()->fullReload();
    EXPECT_EQ(browser()->arrangedEvents().size(), listedBefore);
    client->controller->observeLocalEventManager(nullptr);
}

TEST_F(HalvernClipboardTest, ADropOnTheNodeOfAPeerThatDoesNotAllowEditingIsRefused)
{
    testDefaults().setBool(false, WABHalvernDefaults::sharing.allowEditing);
    WBRKEventManager ourEvents;
    WBRKEvent *mine = insertEvent(ourEvents, QStringLiteral("UID:mine\nSUMMARY:Dentist\nDTSTART:20300520T080000Z"));
    ASSERT_TRUE(ourEvents.saveToArchive());
    client->controller->observeLocalEventManager(&ourEvents);
    ASSERT_TRUE(showOwner());
    WCLKCalendarDrag::registerTypes();
    QMimeData data;
    data.setData(platform::mimeTypeForPasteboardType(QString::fromLatin1(WCLKCalendarDrag::kUriEventType)),
                 QJsonDocument(QJsonArray{mine->objectID().URIRepresentation().toString()}).toJson(QJsonDocument::Compact));
    const WFKNodePtr node = ownerAtClient()->pluginEventNode();
    EXPECT_FALSE(client->controller->validateEventDrop(&data, node));
    EXPECT_TRUE(client->controller->acceptEventDrop(&data, node).isEmpty());
    EXPECT_FALSE(client->controller->outlineViewAcceptDrop(&data, node, -1));
    client->controller->observeLocalEventManager(nullptr);
}
