// A day's work through the assembled program, each journey ending in a quit
// and a start on the same home: what was typed is shown at once where a
// person looks for it, and is there, exactly as typed, after the restart.

#include "ProgramFixture.h"

#include <QDate>

namespace programtest {
namespace {

class DailyJourney : public StartedProgramFixture
{
protected:
    // The titles of a store's records (of tasks or events).
    QStringList storedTitles(Store store)
    {
        QStringList titles;
        for (const QVariantList &row : storeRows(store, QStringLiteral("SELECT a_summary FROM t_CalendarElement")))
            titles << row.value(0).toString();
        return titles;
    }

    bool listShows(const QString &text)
    {
        for (const QString &row : rows({.window = QStringLiteral("WABMainWindow")}))
            if (row.split(QLatin1Char('\t')).contains(text))
                return true;
        return false;
    }
};

TEST_F(DailyJourney, AContactTypedInItsWindow)
{
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Contact")));
    const Locator window{.window = QStringLiteral("WTKIconWindow")};
    focus({.window = window.window, .cls = QStringLiteral("QLineEdit"), .text = QStringLiteral("First Name")});
    type(QStringLiteral("Ada"));
    focus({.window = window.window, .cls = QStringLiteral("QLineEdit"), .text = QStringLiteral("Last Name")});
    type(QStringLiteral("Lovelace"));
    focus({.window = window.window, .cls = QStringLiteral("QLineEdit"), .text = QStringLiteral("Job Title")});
    type(QStringLiteral("Analyst"));
    closeWindow(QStringLiteral("WTKIconWindow"));
    if (!alerts().isEmpty())
        answer(QStringLiteral("Save"));
    EXPECT_TRUE(listShows(QStringLiteral("Ada Lovelace")));

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_TRUE(listShows(QStringLiteral("Ada Lovelace")));
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = QStringLiteral("WABMainWindow")}));
    sync();
    // The details beside the list show every field as it was typed.
    QStringList shown;
    for (const QJsonValue &widget : call(QStringLiteral("widgets"), {{QLatin1String("window"), QStringLiteral("WABMainWindow")}})
                                        .value(QLatin1String("widgets"))
                                        .toArray())
        for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
            shown << text.toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Analyst"))) << shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(DailyJourney, AVCardImportedFromTheFileMenu)
{
    const QString path = writeHomeFile(QStringLiteral("grace.vcf"),
                                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
                                   "ORG:Navy\r\nEMAIL;TYPE=INTERNET:grace@example.org\r\nEND:VCARD\r\n");
    chooseModule(QStringLiteral("Contacts"));
    importContacts(QStringLiteral("A vCard file"), path);
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().first(), QStringLiteral("Adding 1 contact"));
    answer(QStringLiteral("OK"));
    sync();
    EXPECT_TRUE(listShows(QStringLiteral("Grace Hopper")));
    EXPECT_TRUE(listShows(QStringLiteral("grace@example.org")));

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Contacts"));
    EXPECT_TRUE(listShows(QStringLiteral("Grace Hopper")));
}

TEST_F(DailyJourney, AWeeklyEventTypedInItsWindowWithDigitDates)
{
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Event")));
    const QString window = QStringLiteral("WTKIconWindow");
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Weekly team sync"));
    key(QStringLiteral("Return"));
    // The start's day, then its hour and morning, typed as digits; the end
    // keeps its hour after the start.
    const int day = QDate::currentDate().day() == 14 ? 15 : 14;
    click({.window = window, .cls = QStringLiteral("WTKARUnitTextField"), .index = 0});
    type(QString::number(day));
    click({.window = window, .cls = QStringLiteral("WTKARUnitTextField"), .index = 3});
    type(QStringLiteral("10"));
    click({.window = window, .cls = QStringLiteral("WTKARAMPMTextField")});
    type(QStringLiteral("a"));
    // Weekly, chosen in the Repeat pop-up from the keyboard.
    focus({.window = window, .cls = QStringLiteral("QComboBox"), .label = QStringLiteral("Repeat")});
    type(QStringLiteral("W"));
    click({.window = window, .text = QStringLiteral("Done")});
    sync();
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Weekly team sync"))) << "the window is named after it";
    EXPECT_TRUE(storesHold(QStringLiteral("Weekly team sync")));
    const auto rule = [this] {
        return storeRows(Store::Events, QStringLiteral("SELECT a_recurrence FROM t_CalendarElement WHERE a_summary = ?"),
                     {QStringLiteral("Weekly team sync")});
    };
    EXPECT_EQ(rule(), (QList<QVariantList>{{QStringLiteral("FREQ=WEEKLY")}}));

    const auto listed = [this] {
        chooseModule(QStringLiteral("Events"));
        for (const QString &row : rows({.window = QStringLiteral("WABMainWindow")})) {
            const QStringList cells = row.split(QLatin1Char('\t'));
            if (cells.contains(QStringLiteral("Weekly team sync")))
                return cells.join(QLatin1Char('|'));
        }
        return QString();
    };
    const QString row = listed();
    // Short times without seconds (the locale may put a narrow space before AM).
    const QString spaced = QString(row).replace(QChar(0x202F), QLatin1Char(' '));
    EXPECT_TRUE(spaced.contains(QLatin1String("10:00 AM")) && spaced.contains(QLatin1String("11:00 AM")))
        << row.toStdString();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    EXPECT_EQ(listed(), row);
    EXPECT_EQ(rule(), (QList<QVariantList>{{QStringLiteral("FREQ=WEEKLY")}}));
}

TEST_F(DailyJourney, ATaskWithADueDateAndACommentTypedInItsWindow)
{
    chooseModule(QStringLiteral("Tasks"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Task")));
    const QString window = QStringLiteral("WTKIconWindow");
    click({.window = window, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Send quarterly report"));
    key(QStringLiteral("Return"));
    // The due date switched on, its day typed as digits.
    const QDate today = QDate::currentDate();
    const int day = today.day() == 14 ? 15 : 14;
    click({.window = window, .cls = QStringLiteral("WTKCheckBoxDateButton"), .index = 1});
    click({.window = window, .cls = QStringLiteral("WTKARUnitTextField"), .index = 0});
    type(QString::number(day));
    key(QStringLiteral("Tab"));
    click({.window = window, .cls = QStringLiteral("WTKARNoteTextField")});
    type(QStringLiteral("Ask finance for the Q4 figures"));
    click({.window = window, .cls = QStringLiteral("WABMetalOnOffButton")});
    sync();
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Send quarterly report"))) << windowTitles().join(u'|').toStdString();
    closeWindow(QStringLiteral("Send quarterly report"));
    if (!alerts().isEmpty())
        answer(QStringLiteral("Save"));
    sync();

    const auto stored = [this] {
        return storeRows(Store::Tasks, QStringLiteral("SELECT a_summary, a_note, a_due FROM t_CalendarElement WHERE a_summary = ?"),
                     {QStringLiteral("Send quarterly report")});
    };
    const QList<QVariantList> before = stored();
    ASSERT_EQ(before.size(), 1) << "one task stored";
    EXPECT_EQ(before.first().value(1).toString(), QStringLiteral("Ask finance for the Q4 figures"));
    EXPECT_FALSE(before.first().value(2).isNull()) << "a due date stored";
    EXPECT_TRUE(listShows(QStringLiteral("Send quarterly report")));

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Tasks"));
    EXPECT_TRUE(listShows(QStringLiteral("Send quarterly report")));
    EXPECT_EQ(stored(), before);
    // The due day shown in the list is the one typed.
    QString row;
    for (const QString &shown : rows({.window = QStringLiteral("WABMainWindow")}))
        if (shown.split(QLatin1Char('\t')).contains(QStringLiteral("Send quarterly report")))
            row = shown;
    EXPECT_TRUE(row.contains(QDate(today.year(), today.month(), day).toString(Qt::ISODate))) << row.toStdString();
}

TEST_F(DailyJourney, ATaskRetitledInTheDetailsPane)
{
    chooseModule(QStringLiteral("Tasks"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Task")));
    click({.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WTKARTitleTextField")});
    type(QStringLiteral("Buy milk"));
    key(QStringLiteral("Return"));
    click({.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WABMetalOnOffButton")});
    closeWindow(QStringLiteral("Buy milk"));
    ASSERT_TRUE(select(QStringLiteral("Buy milk"), {.window = QStringLiteral("WABMainWindow")}));
    sync();

    // The pane beside the list: its pencil, the title retyped, the pencil again.
    const QString main = QStringLiteral("WABMainWindow");
    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Task")});
    click({.window = main, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Buy oat milk"));
    click({.window = main, .cls = QStringLiteral("WABMetalOnOffButton"), .text = QStringLiteral("Quick Edit Task")});
    sync();
    EXPECT_TRUE(listShows(QStringLiteral("Buy oat milk"))) << "the list follows at once";
    EXPECT_FALSE(listShows(QStringLiteral("Buy milk")));
    const auto titles = [this] { return storedTitles(Store::Tasks); };
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Buy oat milk")});

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Tasks"));
    EXPECT_TRUE(listShows(QStringLiteral("Buy oat milk")));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Buy oat milk")});
}

TEST_F(DailyJourney, AProjectRetitledAndCommentedInTheDetailsPane)
{
    chooseModule(QStringLiteral("Projects"));
    ASSERT_NO_FATAL_FAILURE(makeProject(QStringLiteral("New Project")));
    const QString main = QStringLiteral("WABMainWindow");
    const Locator pencil{.window = main, .cls = QStringLiteral("WABMetalOnOffButton"),
                         .text = QStringLiteral("Quick Edit Project")};
    click(pencil);
    click({.window = main, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Kitchen renovation"));
    click({.window = main, .cls = QStringLiteral("WTKARNoteTextField")});
    type(QStringLiteral("Ask three builders"));
    click(pencil);
    sync();
    EXPECT_TRUE(listShows(QStringLiteral("Kitchen renovation"))) << "the list follows at once";
    EXPECT_TRUE(storesHold(QStringLiteral("Kitchen renovation")));
    EXPECT_TRUE(storesHold(QStringLiteral("Ask three builders")));

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Projects"));
    EXPECT_TRUE(listShows(QStringLiteral("Kitchen renovation")));
    EXPECT_FALSE(listShows(QStringLiteral("New Project")));
    EXPECT_TRUE(storesHold(QStringLiteral("Ask three builders")));
}

TEST_F(DailyJourney, AnEventRetitledInTheDetailsPane)
{
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Event")));
    click({.window = QStringLiteral("WTKIconWindow"), .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Dentist"));
    key(QStringLiteral("Return"));
    click({.window = QStringLiteral("WTKIconWindow"), .text = QStringLiteral("Done")});
    sync();
    closeWindow(QStringLiteral("Dentist"));
    chooseModule(QStringLiteral("Events"));
    ASSERT_TRUE(select(QStringLiteral("Dentist"), {.window = QStringLiteral("WABMainWindow")}));
    sync();

    const QString main = QStringLiteral("WABMainWindow");
    const Locator pencil{.window = main, .cls = QStringLiteral("WABMetalOnOffButton"),
                         .text = QStringLiteral("Quick Edit Event")};
    click(pencil);
    click({.window = main, .cls = QStringLiteral("WTKARTitleTextField")});
    key(QStringLiteral("Ctrl+A"));
    type(QStringLiteral("Dentist, bring the X-rays"));
    click(pencil);
    sync();
    EXPECT_TRUE(listShows(QStringLiteral("Dentist, bring the X-rays"))) << "the list follows at once";
    const auto titles = [this] { return storedTitles(Store::Events); };
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Dentist, bring the X-rays")});

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Events"));
    EXPECT_TRUE(listShows(QStringLiteral("Dentist, bring the X-rays")));
    EXPECT_EQ(titles(), QStringList{QStringLiteral("Dentist, bring the X-rays")});
}

} // namespace
} // namespace programtest
