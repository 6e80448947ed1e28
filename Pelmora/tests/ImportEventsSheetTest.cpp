// The event import sheet over small files and an event store of its own.

#include "ImportSheetFixture.h"

#include "WABEventCsvImportController.h"
#include "WABEventCsvMapping.h"
#include "WABEventDetailsViewController.h"
#include "WCLKDetailsView.h"
#include "WTKRowView.h"

#include "WFKCalendar.h"

#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

class EventCsvImportSheet : public ImportSheetFixture<ImportSheetEventKind>
{
};

struct ImportedEvent
{
    QString summary;
    QDateTime start; // invalid: the moment of the import
    int status;
};

TEST_F(EventCsvImportSheet, FilesBecomeEventsLineByLine)
{
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 15));
    const QDateTime lunch(QDate(2009, 12, 31), QTime(14, 30));
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool ampm = false;
        bool header = false;
        QList<ImportedEvent> events;
        int unreadable = 0;
    };
    const QList<Case> cases{
        {"windows line ends", "Lunch,12/31/09 14:30,12/31/09 15:30,10030\r\nCall,,,10029\r\n", false, false,
         {{"Lunch", lunch, 10030}, {"Call", {}, 10029}}},
        {"mac line ends", "Lunch,12/31/09 14:30\rCall\r", false, false,
         {{"Lunch", lunch, 10037}, {"Call", {}, 10037}}},
        {"quoted comma and line break", "\"Lunch, with \"\"Ann\"\"\",12/31/09 14:30,,,,\"Main St\nParis\"\n",
         false, false, {{"Lunch, with \"Ann\"", lunch, 10037}}},
        {"header left out", "Title,Start,End\nLunch,12/31/09 14:30,12/31/09 15:00\n", false, true,
         {{"Lunch", lunch, 10037}}},
        {"final line end and empty lines", "Lunch,12/31/09 14:30\n\n\nCall\n", false, false,
         {{"Lunch", lunch, 10037}, {"Call", {}, 10037}}},
        {"twelve-hour clock", "Lunch,12/31/09 02:30 PM\n", true, false, {{"Lunch", lunch, 10037}}},
        {"unreadable date left out", "Lunch,12/31/09 14:30\nParty,31/12/09 20:00\nNo time,12/31/09\n", false,
         false, {{"Lunch", lunch, 10037}}, 2},
        {"undefined and textual statuses ignored", "A,,,10035\nB,,,10036\nC,,,Confirmed\nD,,,10033\n", false,
         false, {{"A", {}, 10037}, {"B", {}, 10037}, {"C", {}, 10037}, {"D", {}, 10033}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        sheet->setUseAMPM(c.ampm);
        sheet->setFirstLineIsHeader(c.header);
        ASSERT_TRUE(sheet->displayPanelWithFilenames({write(c.bytes)}));
        const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
        const auto result = sheet->importEvents(now);
        QCoreApplication::processEvents(); // the alert is answered on the event loop
        EXPECT_TRUE(result.saved);
        EXPECT_FALSE(sheet->panel()->isVisible());
        EXPECT_EQ(result.unreadableLines, c.unreadable);
        ASSERT_EQ(result.events.size(), c.events.size());
        for (int i = 0; i < c.events.size(); ++i) {
            WBRKEvent *event = result.events.at(i);
            const ImportedEvent &expected = c.events.at(i);
            EXPECT_EQ(event->summary(), expected.summary);
            EXPECT_EQ(event->dtstart(), expected.start.isValid() ? expected.start : now) << i;
            EXPECT_EQ(event->status().toInt(), expected.status) << i;
            // Stamped as a change to a record is: at the import, with an update to send.
            EXPECT_GE(event->dtstamp(), before) << i;
            EXPECT_TRUE(event->sendUpdate()) << i;
        }
        // Left-out lines are reported; a clean import says nothing.
        EXPECT_EQ(alerts.size(), c.unreadable > 0 ? 1 : 0);
        if (c.unreadable > 0) {
            EXPECT_TRUE(alerts.first().informativeText.contains(QString::number(c.unreadable)));
        }
        EXPECT_FALSE(store->managedObjectContext()->hasChanges());
        for (WBRKEvent *event : result.events)
            store->managedObjectContext()->deleteObject(event);
        ASSERT_TRUE(store->saveToArchive());
    }
}

TEST_F(EventCsvImportSheet, OtherFieldsAndColumnChoices)
{
    const QString path = write("Lunch;31.12.2009;;10033;_<?!Meeting!?>_;Room 4;https://example.org;notes\n"
                               "Short\n");
    sheet->setSeparatedCharacter(QStringLiteral(";"));
    ASSERT_TRUE(sheet->displayPanelWithFilenames({path}));
    EXPECT_EQ(sheet->countOfRows(), 8);
    // The property pop-up: the calendar data's titles of the keys; the
    // format pop-up of a date column.
    auto *property = qobject_cast<QComboBox *>(sheet->tableView()->cellWidget(0, 1));
    ASSERT_TRUE(property);
    QStringList titles;
    for (int i = 0; i < property->count(); ++i)
        titles << property->itemText(i);
    EXPECT_EQ(titles, (QStringList{"Do not import", "", "Title", "Start Date", "End Date", "Status", "Type",
                                   "Location", "URL", "Notes"}));
    auto *format = qobject_cast<QComboBox *>(sheet->tableView()->cellWidget(1, 2));
    ASSERT_TRUE(format);
    EXPECT_EQ(format->itemText(0), QStringLiteral("Do not format"));
    EXPECT_EQ(format->itemText(2), QStringLiteral("Default"));
    EXPECT_EQ(format->itemText(15), QStringLiteral("YYYYMMDD HH:MM"));
    EXPECT_EQ(format->currentIndex(), WABEventCsvMapping::defaultFormat);
    // Columns beyond the seventh start unimported.
    EXPECT_EQ(sheet->columns().at(7).property, WABEventCsvMapping::doNotImport);
    // A non-date property drops the format; a date property gets the default.
    sheet->chooseProperty(1, 9); // note
    EXPECT_EQ(sheet->columns().at(1).format, WABEventCsvMapping::doNotFormat);
    EXPECT_FALSE(qobject_cast<QComboBox *>(sheet->tableView()->cellWidget(1, 2))->isEnabled());
    sheet->chooseProperty(1, 3); // start
    EXPECT_EQ(sheet->columns().at(1).format, WABEventCsvMapping::defaultFormat);
    // "31.12.2009" matches no format: the line is flagged in the preview.
    EXPECT_FALSE(sheet->willImportLine(0));
    EXPECT_TRUE(sheet->previewNotice().contains(QStringLiteral("31.12.2009")));
    sheet->chooseProperty(1, 0);
    sheet->chooseProperty(7, 9); // note
    EXPECT_TRUE(sheet->willImportLine(0));
    EXPECT_TRUE(sheet->previewNotice().isEmpty());
    saveGalleryImage(QStringLiteral("ImportEventsSheet"), galleryGrab(*sheet->panel()));

    const auto result = sheet->importEvents();
    ASSERT_EQ(result.events.size(), 2);
    WBRKEvent *lunch = result.events.first();
    EXPECT_EQ(lunch->type(), kWBRKTypeMeeting);
    EXPECT_EQ(lunch->status().toInt(), 10033);
    EXPECT_EQ(lunch->location(), QStringLiteral("Room 4"));
    EXPECT_EQ(lunch->url(), QStringLiteral("https://example.org"));
    EXPECT_EQ(lunch->note(), QStringLiteral("notes"));
    // A short line sets only what it reaches.
    EXPECT_EQ(result.events.at(1)->summary(), QStringLiteral("Short"));
    EXPECT_TRUE(result.events.at(1)->location().isEmpty());
}

// Of two columns carrying one attribute the later wins; a date column whose
// field is blank gives no date and leaves the earlier one.
TEST_F(EventCsvImportSheet, TheLaterOfTwoColumnsOfOneAttributeWins)
{
    ASSERT_TRUE(sheet->displayPanelWithFilenames(
        {write("First,12/31/09 14:30,12/31/09 15:30,,,,,Second, ,12/31/09 13:00\n")}));
    sheet->chooseProperty(7, 2); // title
    sheet->chooseProperty(8, 4); // end
    sheet->chooseProperty(9, 3); // start
    const auto result = sheet->importEvents();
    ASSERT_EQ(result.events.size(), 1);
    const WBRKEvent *event = result.events.first();
    EXPECT_EQ(event->summary(), QStringLiteral("Second"));
    EXPECT_EQ(event->dtstart(), QDateTime(QDate(2009, 12, 31), QTime(13, 0)));
    EXPECT_EQ(event->dtend(), QDateTime(QDate(2009, 12, 31), QTime(15, 30)));
}

// A line's wall clock is placed in the default zone as a date made in that
// zone places it, around the zone's changes of offset too: skipped times, a
// repeated hour, half-hour changes and a skipped day. Each file reads its
// lines in an order that goes back and forth across the changes.
TEST_F(EventCsvImportSheet, WallClocksArePlacedInTheDefaultZone)
{
    const QTimeZone previous = WFKCalendar::defaultTimeZone();
    const QDateTime now(QDate(2026, 12, 14), QTime(9, 15), QTimeZone::utc());
    struct Case
    {
        const char *zone;
        QList<std::pair<QDate, QTime>> wallClocks;
    };
    const auto at = [](int y, int mo, int d, int h, int mi) {
        return std::pair(QDate(y, mo, d), QTime(h, mi));
    };
    const QList<Case> cases{
        {"Europe/Paris",
         {at(2026, 3, 29, 2, 30), at(2026, 3, 28, 2, 30), at(2026, 3, 29, 3, 0), at(2026, 3, 29, 1, 59),
          at(2026, 10, 25, 2, 30), at(2026, 10, 24, 2, 30), at(2026, 10, 26, 2, 30), at(2026, 10, 25, 3, 0),
          at(2026, 10, 27, 2, 30), at(2026, 10, 23, 2, 30), at(1999, 1, 1, 0, 0), at(2026, 7, 1, 12, 0)}},
        {"America/New_York",
         {at(2026, 3, 8, 2, 30), at(2026, 3, 8, 1, 59), at(2026, 3, 8, 3, 0), at(2026, 11, 1, 1, 30),
          at(2026, 11, 1, 0, 59), at(2026, 11, 1, 2, 0), at(2026, 11, 3, 1, 30), at(2026, 10, 30, 1, 30)}},
        {"Australia/Lord_Howe",
         {at(2026, 4, 5, 1, 45), at(2026, 4, 5, 1, 15), at(2026, 4, 5, 2, 0), at(2026, 10, 4, 2, 15),
          at(2026, 10, 4, 1, 59), at(2026, 10, 4, 2, 30), at(2026, 10, 6, 2, 15)}},
        {"Pacific/Apia", {at(2011, 12, 30, 12, 0), at(2011, 12, 29, 23, 59), at(2011, 12, 31, 0, 0),
                          at(2011, 12, 28, 12, 0), at(2012, 1, 2, 12, 0), at(2026, 6, 1, 8, 0)}},
        {"UTC", {at(2026, 3, 29, 2, 30), at(1970, 1, 1, 0, 0)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid());
        WFKCalendar::setDefaultTimeZone(zone);
        QByteArray bytes;
        for (const auto &[date, time] : c.wallClocks)
            bytes += "Line," + date.toString(u"MM/dd/yyyy").toUtf8() + ' ' + time.toString(u"HH:mm").toUtf8()
                + ",\n";
        ASSERT_TRUE(sheet->displayPanelWithFilenames({write(bytes)}));
        sheet->chooseFormat(1, 9); // MM/DD/YYYY HH:MM
        const auto result = sheet->importEvents(now);
        ASSERT_EQ(result.events.size(), c.wallClocks.size());
        for (int i = 0; i < c.wallClocks.size(); ++i) {
            const QDateTime zoned(c.wallClocks.at(i).first, c.wallClocks.at(i).second, zone);
            WBRKEvent *event = result.events.at(i);
            // A time the zone skips reads as no date.
            const QDateTime expected = zoned.isValid() ? zoned : now;
            EXPECT_EQ(event->dtstart().toMSecsSinceEpoch(), expected.toMSecsSinceEpoch()) << i;
            EXPECT_EQ(event->dtstartTimezone(), QString::fromUtf8(zone.id())) << i;
        }
    }
    WFKCalendar::setDefaultTimeZone(previous);
}

// The preview shows only what a line can fill: the stamp, the people, the
// alarms, the zones and the categories stay hidden line after line; the
// fields of the table read in the pop-ups' size.
TEST_F(EventCsvImportSheet, ThePreviewShowsWhatALineFills)
{
    ASSERT_TRUE(sheet->displayPanelWithFilenames({write("Lunch,12/31/09 14:30,12/31/09 15:30\nCall\n")}));
    for (int line : {0, 1, 0}) {
        SCOPED_TRACE(line);
        sheet->showLine(line);
        WCLKDetailsView *inspector = sheet->previewController()->detailsView();
        for (const QString &key : WABEventCsvImportController::hiddenPreviewRows()) {
            auto *row = qobject_cast<WTKRowView *>(inspector->rowForKey(key));
            ASSERT_TRUE(row) << key.toStdString();
            EXPECT_TRUE(row->isHidden()) << key.toStdString();
        }
        auto *summary = inspector->rowForKey(kWBRKSummaryProperty);
        ASSERT_TRUE(summary);
        EXPECT_FALSE(summary->isHidden());
    }
    QTableWidget *table = sheet->tableView();
    ASSERT_GT(table->rowCount(), 0);
    auto *popUp = qobject_cast<QComboBox *>(table->cellWidget(0, 1));
    ASSERT_TRUE(popUp);
    for (int row = 0; row < table->rowCount(); ++row)
        EXPECT_EQ(table->item(row, 0)->font().pointSize(), popUp->font().pointSize()) << row;
}

} // namespace
