// The task import sheet over small files and a task store of its own.

#include "ImportSheetFixture.h"

#include "WABTaskCsvImportController.h"

#include "WBRKCalendarConstants.h"
#include "WBRKManagedObjectContext.h"
#include "WBRKTodo.h"
#include "WBRKTodoManager.h"
#include "WFKCalendar.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKRowView.h"
#include "WTKScrollView.h"
#include "WCLKDetailsView.h"

#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Alert.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

class TaskCsvImportSheet : public ImportSheetFixture<ImportSheetTaskKind>
{
};

TEST_F(TaskCsvImportSheet, ImportsEveryLineWithTheFirstSevenColumnsMapped)
{
    const QString path = write("Write report,3,01/05/26,01/09/26,,10033,Email,extra\n"
                               "Words,high,bad date,,,done,Gardening\n"
                               "Short\n"
                               "Out of range,9,,,,10040\n");
    ASSERT_TRUE(sheet->displayPanelWithFilenames({path}));
    EXPECT_EQ(sheet->countOfRows(), 8);
    EXPECT_EQ(sheet->rows().size(), 4);
    auto *format = qobject_cast<QComboBox *>(sheet->tableView()->cellWidget(2, 2));
    ASSERT_TRUE(format);
    EXPECT_TRUE(format->isEnabled());
    EXPECT_FALSE(qobject_cast<QComboBox *>(sheet->tableView()->cellWidget(0, 2))->isEnabled());
    // The file's fields are shown in the pop-ups' font.
    EXPECT_EQ(sheet->tableView()->item(0, 0)->font().pointSize(),
              qobject_cast<QComboBox *>(sheet->tableView()->cellWidget(0, 1))->font().pointSize());
    saveGalleryImage(QStringLiteral("ImportTasksSheet"), galleryGrab(*sheet->panel()));

    const QList<WBRKTodo *> tasks = sheet->importTasks();
    EXPECT_FALSE(sheet->panel()->isVisible());
    ASSERT_EQ(tasks.size(), 4);

    WBRKTodo *first = tasks.at(0);
    EXPECT_EQ(first->summary(), QStringLiteral("Write report"));
    EXPECT_EQ(first->priority().toInt(), 3);
    EXPECT_EQ(first->dtstart().date(), QDate(2026, 1, 5));
    EXPECT_EQ(first->due().date(), QDate(2026, 1, 9));
    EXPECT_EQ(first->status().toInt(), 10033);
    // The type is kept as the file writes it.
    EXPECT_EQ(first->type(), QStringLiteral("Email"));

    // Words give priority 0 and leave the status.
    WBRKTodo *second = tasks.at(1);
    EXPECT_EQ(second->priority().toInt(), 0);
    EXPECT_EQ(second->status().toInt(), 10037);
    EXPECT_FALSE(second->dtstart().isValid());
    EXPECT_EQ(second->type(), QStringLiteral("Gardening"));

    EXPECT_EQ(tasks.at(2)->summary(), QStringLiteral("Short"));
    EXPECT_EQ(tasks.at(2)->type(), kWBRKTypeNone);
    // Out-of-range values are left out.
    EXPECT_EQ(tasks.at(3)->status().toInt(), 10037);
    EXPECT_EQ(tasks.at(3)->priority().toInt(), 0);
    EXPECT_FALSE(store->managedObjectContext()->hasChanges());
}

TEST_F(TaskCsvImportSheet, ExcludedLinesAndColumnChoices)
{
    const QString path = write("title\ttask\n12-31-25\tPlan\n");
    sheet->setSeparatedCharacter(QStringLiteral("\t"));
    ASSERT_TRUE(sheet->displayPanelWithFilenames({path}));
    sheet->setShownLineExcluded(true);
    sheet->chooseProperty(0, 5); // due, default format
    sheet->chooseFormat(0, 5);   // MM-DD-YY
    sheet->chooseProperty(1, 2); // summary
    EXPECT_EQ(sheet->columns().at(0).format, 5);
    EXPECT_EQ(sheet->columns().at(1).format, 0);
    sheet->showLine(1);
    EXPECT_EQ(sheet->taskDictionaryAtIndex(1).value(kWBRKDueProperty).toDate(), QDate(2025, 12, 31));

    const QList<WBRKTodo *> tasks = sheet->importTasks();
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks.first()->summary(), QStringLiteral("Plan"));
}

// The preview shows the shown line's values, the type, the status and the
// priority by their names, and the inspector's placeholders where the line leaves a text
// empty.
// The preview is the task inspector, read-only, showing the task the shown
// line gives: its values, the inspector's placeholders for what the line
// leaves empty, the new task's own status and priority where the line names
// none; rows a line cannot fill are hidden and nothing can be edited.
TEST_F(TaskCsvImportSheet, PreviewShowsTheLinesTaskInTheTaskInspector)
{
    const QString path = write(",2,,,,,_<?!PhoneCall!?>_\nFence,,,,,10031,Gardening\n");
    ASSERT_TRUE(sheet->displayPanelWithFilenames({path}));
    for (int column = 7; column < 11; ++column)
        sheet->chooseProperty(column, 0);
    WCLKDetailsView *details = sheet->previewDetailsView();
    ASSERT_NE(details, nullptr);
    EXPECT_TRUE(details->isVisibleTo(sheet->panel()));
    // What a row shows: its fields' texts (or their placeholders), labels
    // and buttons, in order.
    const auto shown = [details](const QString &key) {
        QStringList texts;
        QWidget *row = details->rowForKey(key);
        if (!row)
            return QStringLiteral("<no row>");
        QList<QWidget *> widgets{row};
        widgets << row->findChildren<QWidget *>();
        for (QWidget *widget : std::as_const(widgets)) {
            if (!widget->isVisibleTo(row) && widget != row)
                continue;
            if (auto *line = qobject_cast<QLineEdit *>(widget))
                texts << (line->text().isEmpty() ? QStringLiteral("[%1]").arg(line->placeholderText()) : line->text());
            else if (auto *label = qobject_cast<QLabel *>(widget))
                texts << label->text();
            else if (auto *popUp = qobject_cast<WTKDetailsPopUpButton *>(widget))
                texts << popUp->shownTitle();
            else if (auto *button = qobject_cast<QAbstractButton *>(widget))
                texts << button->text();
        }
        texts.removeAll(QString());
        return texts.join(u'|');
    };
    const auto hidden = [details](const QString &key) {
        auto *row = qobject_cast<WTKRowView *>(details->rowForKey(key));
        return row && row->mustBeHidden();
    };
    const struct
    {
        int line;
        QString key;
        const char *shows;
    } cases[] = {
        {0, kWBRKSummaryProperty, "[Task Title]"},
        {0, kWBRKTypeProperty, "Type|Phone call"},
        {0, kWBRKLocationProperty, "[Location]"},
        {0, kWBRKNoteProperty, "[Comments]"},
        // No status code: the new task's own.
        {0, kWBRKStatusProperty, "Status|None"},
        {1, kWBRKStatusProperty, "Status|Completed"},
        {0, kWBRKPriorityProperty, "Priority|Low Priority"},
        {1, kWBRKPriorityProperty, "Priority|None"},
        {1, kWBRKSummaryProperty, "Fence"},
        // A text that is no type token names no type.
        {1, kWBRKTypeProperty, "Type|No type"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString() + " of line " + std::to_string(c.line));
        sheet->showLine(c.line);
        ASSERT_NE(sheet->previewTask(), nullptr);
        EXPECT_EQ(shown(c.key), QString::fromUtf8(c.shows));
        for (const QString &key : {kWBRKCategoryProperty, kWBRKDTStampProperty, kWBRKOrganizerProperty,
                                   kWBRKAttendeesProperty, kWBRKAlarmsProperty})
            EXPECT_TRUE(hidden(key)) << key.toStdString();
    }
    // Only shown: the inspector does not edit, status and priority do not change.
    EXPECT_FALSE(details->viewForKey(kWBRKStatusProperty)->isEnabled());
    EXPECT_FALSE(details->viewForKey(kWBRKPriorityProperty)->isEnabled());
    details->quickEdit();
    EXPECT_FALSE(details->isEdited());
    // The preview's task is no task of the store imported into.
    EXPECT_NE(sheet->previewTask()->managedObjectContext(), store->managedObjectContext());
    saveGalleryImage(QStringLiteral("ImportTasksSheetPreview"), galleryGrab(*sheet->panel()));
}

// The preview is framed like the table beside it, and each line's task is
// shown from its top, wherever the previous line was scrolled to.
TEST_F(TaskCsvImportSheet, PreviewIsFramedAndShowsEachLineFromItsTop)
{
    const QString longNote = QStringList(80, QStringLiteral("A sentence of the note.")).join(u' ');
    const QString path = write(QStringLiteral("First,,,,,,,,,,,%1\nSecond,,,,,,,,,,,%1\n").arg(longNote).toUtf8());
    ASSERT_TRUE(sheet->displayPanelWithFilenames({path}));
    sheet->chooseProperty(11, 12); // note
    sheet->panel()->resize(700, 240);
    QCoreApplication::processEvents();
    WTKScrollView *scroll = sheet->previewDetailsView()->scrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_NE(scroll->frameShape(), QFrame::NoFrame);
    QScrollBar *bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the note makes the preview scroll";
    bar->setValue(bar->maximum());
    sheet->showLine(1);
    EXPECT_EQ(bar->value(), 0);
}

// Every property of the menu reaches its own attribute of the task; of two
// columns carrying one attribute the later wins, a date only when it reads.
// The preview's dictionary shows the same.
TEST_F(TaskCsvImportSheet, EachPropertyFillsItsAttributeAndTheLaterColumnWins)
{
    const QString path = write("Sum,4,01/05/26,01/09/26,01/07/26,10031,Email,40,Room 2,https://example.org,A note,"
                               "Later sum,bad\n");
    ASSERT_TRUE(sheet->displayPanelWithFilenames({path}));
    for (int column = 7; column <= 10; ++column)
        sheet->chooseProperty(column, column + 2); // percentage, location, URL, note
    sheet->chooseProperty(11, 2);                  // the summary again
    sheet->chooseProperty(12, 5);                  // the due day again, unreadable
    const QVariantMap shown = sheet->taskDictionaryAtIndex(0);
    EXPECT_EQ(shown.value(kWBRKSummaryProperty).toString(), QStringLiteral("Later sum"));
    EXPECT_EQ(shown.value(kWBRKDueProperty).toDate(), QDate(2026, 1, 9));
    EXPECT_EQ(shown.size(), 11);

    const QList<WBRKTodo *> tasks = sheet->importTasks();
    ASSERT_EQ(tasks.size(), 1);
    const WBRKTodo *task = tasks.first();
    EXPECT_EQ(task->summary(), QStringLiteral("Later sum"));
    EXPECT_EQ(task->priority().toInt(), 4);
    EXPECT_EQ(task->dtstart().date(), QDate(2026, 1, 5));
    EXPECT_EQ(task->due().date(), QDate(2026, 1, 9));
    EXPECT_EQ(task->completedDate().date(), QDate(2026, 1, 7));
    EXPECT_EQ(task->status().toInt(), 10031);
    EXPECT_EQ(task->type(), QStringLiteral("Email"));
    EXPECT_EQ(task->percentComplete(), 40);
    EXPECT_EQ(task->location(), QStringLiteral("Room 2"));
    EXPECT_EQ(task->url(), QStringLiteral("https://example.org"));
    EXPECT_EQ(task->note(), QStringLiteral("A note"));
}

// A line's values are one change to its new task: it is flagged for an
// update to send; a line that sets nothing leaves the task as it was made.
TEST_F(TaskCsvImportSheet, ALineThatSetsValuesIsOneChangeAndALineThatSetsNoneIsNone)
{
    const QString path = write("x,10033\nx,99\n");
    ASSERT_TRUE(sheet->displayPanelWithFilenames({path}));
    sheet->chooseProperty(0, 0); // not imported
    sheet->chooseProperty(1, 7); // status
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    const QList<WBRKTodo *> tasks = sheet->importTasks();
    ASSERT_EQ(tasks.size(), 2);
    EXPECT_EQ(tasks.at(0)->status().toInt(), 10033);
    EXPECT_TRUE(tasks.at(0)->sendUpdate());
    EXPECT_GE(tasks.at(0)->dtstamp(), before);
    EXPECT_EQ(tasks.at(1)->status().toInt(), int(WBRKStatusNone));
    EXPECT_FALSE(tasks.at(1)->sendUpdate());
}

// The days of the file are kept as written when the calendar's zone is more
// than twelve hours from the system's: a noon of the system zone read in the
// calendar's zone would fall on the next (or previous) day there.
TEST_F(TaskCsvImportSheet, DaysStayAsWrittenWhateverTheCalendarZone)
{
    const QTimeZone previous = WFKCalendar::defaultTimeZone();
    const int systemOffset = QDateTime(QDate(2026, 1, 5), QTime(12, 0)).offsetFromUtc();
    // At least thirteen hours east or west of the system zone at that date.
    const QByteArray far = systemOffset < 2 * 3600 ? "Pacific/Kiritimati" : "Pacific/Pago_Pago";
    ASSERT_TRUE(QTimeZone(far).isValid());
    WFKCalendar::setDefaultTimeZone(QTimeZone(far));
    const QString path = write("Write report,3,01/05/26,01/09/26\n");
    ASSERT_TRUE(sheet->displayPanelWithFilenames({path}));
    const QList<WBRKTodo *> tasks = sheet->importTasks();
    WFKCalendar::setDefaultTimeZone(previous);
    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks.first()->dtstart(), QDateTime(QDate(2026, 1, 5), QTime(12, 0), QTimeZone::utc()));
    EXPECT_EQ(tasks.first()->due(), QDateTime(QDate(2026, 1, 9), QTime(12, 0), QTimeZone::utc()));
}

} // namespace
