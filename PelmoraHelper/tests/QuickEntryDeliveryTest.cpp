#include "HelperTestSupport.h"

#include "PHCategories.h"
#include "PHQuickEntryController.h"
#include "PHQuickEntryDelivery.h"
#include "PHQuickEntryPanel.h"
#include "PHQuickEntryPayload.h"
#include "PHQuickEntryView.h"

#include "WABCategory.h"
#include "WABCategoryController.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/HelperProtocol.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/WindowFrame.h"
#include "WTKCalendarComboBox.h"
#include "WTKCalendarController.h"
#include "WTKCheckButton.h"

#include <QComboBox>
#include <QDBusContext>
#include <QGuiApplication>
#include <QScreen>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace helper = platform::helper;
using Outcome = PHQuickEntryDelivery::Outcome;
using Entry = PHQuickEntryDelivery::Entry;

namespace {

// The main program's quick-entry method, on a connection of its own.
class FakePelmora : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.norvale.Pelmora.QuickEntry")

public:
    QList<Entry> received;

    explicit FakePelmora(BusPeer &peer)
    {
        peer.bus.registerObject(QString::fromLatin1(helper::quickEntryObjectPath), this,
                                QDBusConnection::ExportScriptableSlots);
        EXPECT_TRUE(peer.own(QString::fromLatin1(helper::mainServiceName)));
    }

public Q_SLOTS:
    Q_SCRIPTABLE bool InsertTask(const QString &ics, const QString &categoryId)
    {
        received.append({ics, categoryId});
        return true;
    }
};

PHQuickEntry sample()
{
    PHQuickEntry entry;
    entry.title = QStringLiteral("Buy \"milk\"; call Bob\nthen rest");
    entry.note = QStringLiteral("A note");
    entry.start = QDate(2026, 12, 14);
    entry.due = QDate(2026, 12, 16);
    entry.priority = 3;
    entry.primaryCategoryId = QStringLiteral("0"); // the none category
    return entry;
}

Entry sampleEntry()
{
    const PHQuickEntry entry = sample();
    return {PHQuickEntryPayload::icsForTask(entry, QStringLiteral("qe-1"), QDateTime::currentDateTime()),
            entry.primaryCategoryId};
}

} // namespace

TEST(QuickEntryPayload, TaskTextKeepsEveryFieldIncludingTheStartDate)
{
    const QString ics = sampleEntry().ics;
    EXPECT_TRUE(PHQuickEntryPayload::check(ics, QStringLiteral("0")));
    EXPECT_TRUE(ics.contains(QStringLiteral("DTSTART;VALUE=DATE:20261214")));
    EXPECT_TRUE(ics.contains(QStringLiteral("DUE;VALUE=DATE:20261216")));
    EXPECT_TRUE(ics.contains(QStringLiteral("PRIORITY:5"))) << "Normal Priority on iCalendar's scale";
    // The title cannot add properties of its own.
    EXPECT_FALSE(ics.contains(QStringLiteral("\nthen rest")));
}

TEST(QuickEntryPayload, ChecksTable)
{
    const QString wrap = QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\n%1END:VCALENDAR\r\n");
    const QString todo = QStringLiteral("BEGIN:VTODO\r\nUID:a\r\nSUMMARY:x\r\n%1END:VTODO\r\n");
    const QString alarm = QStringLiteral("BEGIN:VALARM\r\nACTION:%1\r\nTRIGGER:-PT5M\r\n%2END:VALARM\r\n");
    struct Case
    {
        const char *name;
        QString ics;
        QString category;
        bool ok;
    };
    const Case cases[] = {
        {"plain", wrap.arg(todo.arg(QString())), QStringLiteral("0"), true},
        {"display alarm", wrap.arg(todo.arg(alarm.arg(QStringLiteral("DISPLAY"), QString()))), {}, true},
        {"sound alarm", wrap.arg(todo.arg(alarm.arg(QStringLiteral("AUDIO"), QStringLiteral("ATTACH:file:///x.wav\r\n")))), {}, false},
        {"program alarm", wrap.arg(todo.arg(alarm.arg(QStringLiteral("PROCEDURE"), QStringLiteral("ATTACH:file:///bin/x\r\n")))), {}, false},
        {"email alarm", wrap.arg(todo.arg(alarm.arg(QStringLiteral("EMAIL"), QString()))), {}, false},
        {"two tasks", wrap.arg(todo.arg(QString()) + todo.arg(QString())), {}, false},
        {"an event", wrap.arg(QStringLiteral("BEGIN:VEVENT\r\nUID:e\r\nEND:VEVENT\r\n")), {}, false},
        {"no task", wrap.arg(QString()), {}, false},
        {"not ical", QStringLiteral("hello"), {}, false},
        {"oversize", wrap.arg(todo.arg(QStringLiteral("DESCRIPTION:") + QString(70000, QLatin1Char('a')) + QStringLiteral("\r\n"))), {}, false},
        {"odd category", wrap.arg(todo.arg(QString())), QStringLiteral("../../x"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PHQuickEntryPayload::check(c.ics, c.category), c.ok) << c.name;
}

TEST(QuickEntryDelivery, OneCheckedCallReachesPelmora)
{
    QTemporaryDir folder;
    BusPeer main;
    FakePelmora pelmora(main);
    PHQuickEntryDelivery delivery(QDBusConnection::sessionBus(), folder.filePath(QStringLiteral("queue.json")));
    Outcome outcome = Outcome::Refused;
    // The call blocks this thread while the fake answers on another connection
    // of the same thread: it is sent from a worker-free event loop instead.
    QMetaObject::invokeMethod(&delivery, [&] { outcome = delivery.deliver(sampleEntry()); }, Qt::QueuedConnection);
    ASSERT_TRUE(waitFor([&] { return !pelmora.received.isEmpty(); }));
    waitFor([&] { return outcome != Outcome::Refused; });
    EXPECT_EQ(outcome, Outcome::SentToPelmora);
    ASSERT_EQ(pelmora.received.size(), 1);
    EXPECT_EQ(pelmora.received.first().primaryCategoryId, QStringLiteral("0"));
    EXPECT_TRUE(delivery.queued().isEmpty());
    main.release(QString::fromLatin1(helper::mainServiceName));
}

TEST(QuickEntryDelivery, WithNobodyThereItIsQueuedThenInsertedAfterLoading)
{
    QTemporaryDir folder;
    const QString queue = folder.filePath(QStringLiteral("queue.json"));
    QList<Entry> inserted;
    {
        PHQuickEntryDelivery delivery(QDBusConnection::sessionBus(), queue);
        EXPECT_EQ(delivery.deliver(sampleEntry()), Outcome::Queued);
        EXPECT_EQ(delivery.deliver(sampleEntry()), Outcome::Queued);
        QString why;
        EXPECT_EQ(delivery.deliver({QStringLiteral("junk"), QStringLiteral("0")}, &why), Outcome::Refused);
        EXPECT_EQ(why, QStringLiteral("The Quick Entry Task entry is invalid!"));
    }
    // A restart in between: the queue is a file.
    PHQuickEntryDelivery delivery(QDBusConnection::sessionBus(), queue);
    ASSERT_EQ(delivery.queued().size(), 2);
    int failures = 1;
    delivery.setInserter([&](const Entry &entry) {
        if (failures-- > 0)
            return false; // the first insert fails: that entry waits for the next load
        inserted.append(entry);
        return true;
    });
    EXPECT_EQ(delivery.flushQueue(), 1);
    EXPECT_EQ(delivery.queued().size(), 1);
    EXPECT_EQ(delivery.flushQueue(), 1);
    EXPECT_TRUE(delivery.queued().isEmpty());
    EXPECT_FALSE(QFile::exists(queue));
    ASSERT_EQ(inserted.size(), 2);
    EXPECT_TRUE(inserted.first().ics.contains(QStringLiteral("SUMMARY:")));
    // With the stores held, a new entry goes straight in.
    EXPECT_EQ(delivery.deliver(sampleEntry()), Outcome::SavedToStores);
}

TEST(QuickEntryDelivery, QueuedTasksReachTheStoreWithTheirStartDate)
{
    QTemporaryDir folder;
    WBRKTodoManager tasks(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(tasks.isOpen());
    PHQuickEntryDelivery delivery(QDBusConnection::sessionBus(), folder.filePath(QStringLiteral("queue.json")));
    Entry entry = sampleEntry();
    entry.primaryCategoryId = QStringLiteral("CAT-7");
    ASSERT_EQ(delivery.deliver(entry), Outcome::Queued);
    delivery.setInserter(PHQuickEntryDelivery::storeInserter(&tasks));
    EXPECT_EQ(delivery.flushQueue(), 1);
    const QList<WBRKTodo *> all = tasks.findAllTasks();
    ASSERT_EQ(all.size(), 1);
    EXPECT_EQ(all.first()->summary(), sample().title);
    EXPECT_EQ(all.first()->dtstart().date(), QDate(2026, 12, 14));
    EXPECT_EQ(all.first()->due().date(), QDate(2026, 12, 16));
    EXPECT_EQ(all.first()->primaryCategoryId(), QStringLiteral("CAT-7"));
}

// The level chosen on the slider is the saved task's, named as the panel
// named it, whichever road the task takes.
TEST(QuickEntryController, TheChosenPriorityIsTheTasksPriority)
{
    QTemporaryDir folder;
    WBRKTodoManager tasks(QString(), WBRKOccurrenceWindows::none());
    ASSERT_TRUE(tasks.isOpen());
    PHQuickEntryDelivery delivery(QDBusConnection::sessionBus(), folder.filePath(QStringLiteral("queue.json")));
    delivery.setInserter(PHQuickEntryDelivery::storeInserter(&tasks));
    PHQuickEntryController controller(delivery);
    controller.setAnimated(false);
    QHash<QString, QString> named;
    for (int level = 0; level <= 5; ++level) {
        controller.showQuickEntryPanel();
        PHQuickEntryPanel *panel = controller.panel();
        const QString title = QStringLiteral("Level %1").arg(level);
        panel->titleField()->setText(title);
        panel->prioritySlider()->setValue(level);
        named.insert(title, panel->priorityNameLabel()->text());
        ASSERT_EQ(controller.confirm(false), Outcome::SavedToStores) << level;
    }
    const QList<WBRKTodo *> all = tasks.findAllTasks();
    ASSERT_EQ(all.size(), 6);
    for (const WBRKTodo *task : all) {
        const int level = task->summary().section(u' ', 1).toInt();
        EXPECT_EQ(task->priority().toInt(), level) << qPrintable(task->summary());
        EXPECT_EQ(WBRKTodo::number2priority(WBRKTodo::stars2number(task->priority().toInt())), named.value(task->summary()))
            << qPrintable(task->summary());
    }
}

TEST(QuickEntryController, FollowUpKeepsThePanelOpen)
{
    QTemporaryDir folder;
    PHQuickEntryDelivery delivery(QDBusConnection::sessionBus(), folder.filePath(QStringLiteral("queue.json")));
    PHQuickEntryController controller(delivery);
    controller.showQuickEntryPanel();
    PHQuickEntryPanel *panel = controller.panel();
    panel->titleField()->setText(QStringLiteral("First"));
    EXPECT_EQ(controller.confirm(true), Outcome::Queued);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->titleField()->text().isEmpty());
    EXPECT_EQ(panel->successLabel()->text(), QStringLiteral("Task: \"First\" successfully added!"));
    // Confirmed from the note face, it turns back to the entry face.
    panel->titleField()->setText(QStringLiteral("With a note"));
    panel->turnToNote(false);
    panel->noteField()->setPlainText(QStringLiteral("and its words"));
    EXPECT_EQ(controller.confirm(true), Outcome::Queued);
    EXPECT_EVENTUALLY(!panel->isNoteFaceShown() && !panel->flipView()->isTurning());
    EXPECT_TRUE(panel->noteField()->toPlainText().isEmpty());
    panel->titleField()->setText(QStringLiteral("Second"));
    EXPECT_TRUE(panel->successLabel()->text().isEmpty());
    EXPECT_EQ(controller.confirm(false), Outcome::Queued);
    EXPECT_FALSE(panel->isVisible());
    const QList<Entry> queued = delivery.queued();
    ASSERT_EQ(queued.size(), 3);
    EXPECT_EQ(queued[0].primaryCategoryId, QStringLiteral("0")) << "no category: the none category's id";
    EXPECT_TRUE(queued[1].ics.contains(QStringLiteral("and its words")));
    EXPECT_TRUE(queued[2].ics.contains(QStringLiteral("SUMMARY:Second")));
}

TEST(QuickEntryController, PriorityNamesShowOnBothFaces)
{
    PHQuickEntryPanel panel;
    const struct
    {
        int level;
        const char *name;
    } cases[] = {{1, "Lowest Priority"}, {2, "Low Priority"},     {3, "Normal Priority"},
                 {4, "High Priority"},   {5, "Highest Priority"}, {0, "None"}};
    for (const auto &c : cases) {
        panel.prioritySlider()->setValue(c.level);
        EXPECT_EQ(panel.priorityNameLabel()->text(), QLatin1String(c.name)) << c.level;
        EXPECT_EQ(panel.backPriorityNameLabel()->text(), QLatin1String(c.name)) << c.level;
    }
    panel.prioritySlider()->setValue(4);
    panel.reset();
    EXPECT_EQ(panel.backPriorityNameLabel()->text(), QStringLiteral("None"));
}

TEST(QuickEntryController, CategoriesComeFromTheCategoryStoreEachTimeThePanelOpens)
{
    QTemporaryDir folder;
    platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora.Helper"), folder.path());
    const QString storePath = folder.filePath(QStringLiteral("Categories.coredata"));

    // Without a store only the none category is offered, and none is made.
    EXPECT_EQ(PHCategories::forTasks(storePath, &defaults).size(), 1);
    EXPECT_EQ(PHCategories::forTasks(storePath, &defaults).first().uniqueId, QStringLiteral("0"));
    EXPECT_FALSE(QFileInfo::exists(storePath));

    QString errandsId;
    auto addCategory = [&](const QString &name, qint16 types) {
        WABCategoryController::Options options;
        options.storePath = storePath;
        options.defaults = &defaults;
        std::unique_ptr<WABCategoryController> store = WABCategoryController::open(options);
        EXPECT_TRUE(store != nullptr);
        if (!store)
            return QString();
        WABCategory *category = store->createCategoryWithName(name, QColor(200, 40, 40), types);
        const QString id = category->uniqueId();
        EXPECT_TRUE(store->save());
        return id;
    };
    errandsId = addCategory(QStringLiteral("Errands"), WABCategory::taskCategoryType);
    addCategory(QStringLiteral("Concerts"), WABCategory::eventCategoryType);

    PHQuickEntryDelivery delivery(QDBusConnection::sessionBus(), folder.filePath(QStringLiteral("queue.json")));
    PHQuickEntryController controller(delivery);
    int asked = 0;
    controller.setCategorySource([&] {
        ++asked;
        return PHCategories::forTasks(storePath, &defaults);
    });
    controller.showQuickEntryPanel();
    EXPECT_EVENTUALLY(!controller.panel()->isZooming());
    QComboBox *box = controller.panel()->categoryBox();
    ASSERT_GE(box->count(), 2);
    EXPECT_EQ(box->itemData(0).toString(), QStringLiteral("0")) << "the none category first";
    EXPECT_EQ(box->currentIndex(), 0);
    EXPECT_GE(box->findData(errandsId), 1);
    EXPECT_EQ(box->findText(QStringLiteral("Concerts")), -1) << "event categories are not offered for tasks";

    box->setCurrentIndex(box->findData(errandsId));
    controller.panel()->titleField()->setText(QStringLiteral("Post the parcel"));
    const QImage image = controller.panel()->grab().toImage();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("helper-quick-entry-category"), image));
    // The chosen category's colour shows in its box.
    const QRect area(box->mapTo(controller.panel(), QPoint(0, 0)), box->size());
    int red = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            red += qRed(pixel) > 150 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_EQ(controller.confirm(false), Outcome::Queued);
    ASSERT_EQ(delivery.queued().size(), 1);
    EXPECT_EQ(delivery.queued().first().primaryCategoryId, errandsId);

    // A category added in Pelmora meanwhile is there the next time.
    const QString laterId = addCategory(QStringLiteral("Garden"), WABCategory::taskCategoryType);
    controller.showQuickEntryPanel();
    EXPECT_EQ(asked, 2);
    EXPECT_GE(box->findData(laterId), 1);
    EXPECT_EQ(box->currentIndex(), 0);
}

#include "QuickEntryDeliveryTest.moc"

// The panel comes up from a strip inside its frame, past the frame and back
// onto it; it keeps where it was moved to, and one never kept (or kept at the
// zero point) opens centred.
// The card is darker while the panel is the main window and lighter
// otherwise (not the other way round).
TEST(QuickEntryController, TheCardIsDarkerWhileThePanelIsTheMainWindow)
{
    EXPECT_DOUBLE_EQ(PHQuickEntryPanel::cardLevel(true), 0.8);
    EXPECT_DOUBLE_EQ(PHQuickEntryPanel::cardLevel(false), 0.9);
}

// The face that turns is the card as the panel shows it: lighter at its
// top than at its foot, not one flat colour.
TEST(QuickEntryController, TheTurningFaceKeepsTheCardsGradient)
{
    PHQuickEntryPanel panel;
    panel.turnToNote(true);
    ASSERT_TRUE(panel.flipView()->isTurning());
    const QImage turning = panel.flipView()->grab().toImage();
    ASSERT_TRUE(saveGalleryImage(QStringLiteral("helper-quick-entry-turn-start"), turning));
    // A blank strip inside the card's left edge, clear of the fields.
    const int x = PHQuickEntryView::cardMarginX + 7;
    const int top = qGray(turning.pixel(x, PHQuickEntryView::cardMarginY + 12));
    const int foot = qGray(turning.pixel(x, turning.height() - PHQuickEntryView::cardMarginY - 12));
    EXPECT_GT(top - foot, 15) << top << " " << foot;
    EXPECT_NEAR(top, 0.9 * 255, 6);
}

TEST(QuickEntryController, ThePanelZoomsInToTheFrameItKeeps)
{
    const PHQuickEntryPanel::ZoomFrames frames = PHQuickEntryPanel::zoomFrames(QRect(300, 200, 460, 254));
    EXPECT_EQ(frames.start, QRect(400, 352, 260, 27)) << "100 in from each side, its bottom 75 above the frame's";
    EXPECT_EQ(frames.overshoot, QRect(290, 190, 480, 274));

    QTemporaryDir folder;
    platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora.Helper"), folder.path());
    PHQuickEntryDelivery delivery(QDBusConnection::sessionBus(), folder.filePath(QStringLiteral("queue.json")));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    {
        PHQuickEntryController controller(delivery);
        controller.setDefaults(&defaults);
        PHQuickEntryPanel *panel = controller.panel();
        QRect centred(QPoint(0, 0), panel->size());
        controller.showQuickEntryPanel();
        centred.moveCenter(screen.center());
        EXPECT_TRUE(panel->isZooming());
        EXPECT_EQ(panel->geometry(), PHQuickEntryPanel::zoomFrames(centred).start);
        EXPECT_TRUE(panel->titleField()->isVisible()) << "the fields take the keys while it zooms";
        EXPECT_EVENTUALLY(!panel->isZooming());
        EXPECT_LE((panel->geometry().center() - screen.center()).manhattanLength(), 2);
        EXPECT_EQ(panel->size(), centred.size());
        EXPECT_FALSE(defaults.objectForKey(PHQuickEntryController::frameKey()).isValid())
            << "the frames it passes through are not kept";

        panel->move(120, 90);
        EXPECT_EQ(platform::windowFrameFromString(defaults.stringForKey(PHQuickEntryController::frameKey()))
                      .value_or(QRect()).topLeft(),
                  QPoint(120, 90));
        controller.cancel();
        EXPECT_FALSE(panel->isVisible());
    }
    {
        PHQuickEntryController controller(delivery);
        controller.setDefaults(&defaults);
        controller.showQuickEntryPanel();
        EXPECT_EVENTUALLY(!controller.panel()->isZooming());
        EXPECT_EQ(controller.panel()->geometry().topLeft(), QPoint(120, 90));
        EXPECT_EVENTUALLY(controller.panel()->titleField()->hasFocus());
    }
    defaults.setObject(QStringLiteral("0 0 460 254"), PHQuickEntryController::frameKey());
    {
        PHQuickEntryController controller(delivery);
        controller.setDefaults(&defaults);
        controller.setAnimated(false);
        controller.showQuickEntryPanel();
        EXPECT_FALSE(controller.panel()->isZooming());
        EXPECT_LE((controller.panel()->geometry().center() - screen.center()).manhattanLength(), 2);
    }
}

// The start box opens empty ("no date"), the due box on today and off until
// its check; both calendars start their weeks as Pelmora does.
TEST(QuickEntryController, TheDatesOpenAsPelmoraShowsWeeks)
{
    QTemporaryDir folder;
    platform::UserDefaults defaults(QStringLiteral("com.norvale.Pelmora.Helper"), folder.path());
    PHQuickEntryDelivery delivery(QDBusConnection::sessionBus(), folder.filePath(QStringLiteral("queue.json")));
    for (const qint64 firstDay : {1, 0}) {
        defaults.setInteger(firstDay, QStringLiteral("3_FirstDay"));
        PHQuickEntryController controller(delivery);
        controller.setDefaults(&defaults);
        controller.setAnimated(false);
        controller.showQuickEntryPanel();
        PHQuickEntryPanel *panel = controller.panel();
        for (WTKCalendarComboBox *date : {panel->startDate(), panel->dueDate()}) {
            EXPECT_EQ(date->calendarController()->weekStartsOn(), firstDay);
            EXPECT_EQ(date->placeholderText(), QStringLiteral("no date"));
            EXPECT_EQ(date->font().pointSize(), 11);
        }
        EXPECT_FALSE(panel->startDate()->calendarDate().isValid());
        EXPECT_TRUE(panel->startDate()->text().isEmpty());
        EXPECT_EQ(panel->dueDate()->calendarDate().date(), QDate::currentDate());
        EXPECT_FALSE(panel->dueDate()->isEnabled());
        QTest::mouseClick(panel->dueCheck(), Qt::LeftButton);
        EXPECT_TRUE(panel->dueDate()->isEnabled());

        // A start date picked goes with the task; none picked, none sent.
        panel->titleField()->setText(QStringLiteral("Water the plants"));
        EXPECT_FALSE(panel->entry().start.isValid());
        panel->startDate()->setCalendarDate(QDateTime(QDate::currentDate().addDays(3), QTime()));
        EXPECT_EQ(panel->entry().start, QDate::currentDate().addDays(3));
        EXPECT_EQ(panel->entry().due, QDate::currentDate());
        controller.cancel();
    }
}
