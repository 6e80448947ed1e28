// Deleting from the lists as a person does, by the Delete key, by Edit >
// Delete (or the module's own menu item) and by the button under the list:
// each asks the question its kind of record asks before anything goes, and
// Cancel keeps the record. A single event goes at once, without a question;
// a contact of all contacts asks too, as no trash could bring it back.

#include "ProgramFixture.h"

#include <QDate>

#include <functional>

namespace programtest {
namespace {

const Locator kMain{.window = QStringLiteral("WABMainWindow")};
const Locator kGroups{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABGroupOutlineView")};

// The program with the lists' remove buttons on (a stored preference).
class DeleteQuestions : public StartedProgramFixture
{
protected:
    void prepareStart() override { setStoredDefault(QStringLiteral("3.8_RemoveButtonEnabled"), true); }

    enum class Way { Key, Menu, Button };

    // Chooses the row (select()), deletes it the way given and answers the
    // first line of the question shown, "" for none; the question is
    // answered with `cancel`.
    QString askedOnDeleting(const std::function<bool()> &choose, Way way, const QString &menuPath,
                            const Locator &button, const QString &cancel)
    {
        if (!choose())
            return QStringLiteral("(not chosen)");
        sync();
        switch (way) {
        case Way::Key: key(QStringLiteral("Delete")); break;
        case Way::Menu: EXPECT_TRUE(menu(menuPath)) << menuPath.toStdString(); break;
        case Way::Button: click(button); break;
        }
        sync();
        const QString asked = alerts().value(0).section(u'\n', 0, 0);
        if (!asked.isEmpty())
            answer(cancel);
        sync();
        return asked;
    }

    bool listShows(const QString &title)
    {
        for (const QString &row : rows(kMain))
            if (row.split(u'\t').contains(title))
                return true;
        return false;
    }

    static QString day() { return QDate::currentDate().toString(QStringLiteral("yyyyMMdd")); }
};

TEST_F(DeleteQuestions, ContactsAndGroupsAskByEveryWayAndCancelKeepsThem)
{
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("people.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\nEND:VCARD\r\n"
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\nEND:VCARD\r\n"));
    if (!alerts().isEmpty())
        answer(QStringLiteral("OK"));
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), kMain));
    ASSERT_TRUE(menu(QStringLiteral("File > New > New Group")));
    sync();
    type(QStringLiteral("Analysts"));
    key(QStringLiteral("Return"));
    sync();
    ASSERT_TRUE(rows(kGroups).contains(QStringLiteral("Analysts"))) << rows(kGroups).join(u'|').toStdString();

    const auto inGroup = [&] {
        return select(QStringLiteral("Analysts"), kGroups) && select(QStringLiteral("Ada Lovelace"), kMain);
    };
    const auto group = [&] { return select(QStringLiteral("Analysts"), kGroups); };
    const struct
    {
        const char *what;
        std::function<bool()> choose;
        Way way;
        QString menuPath;
        Locator button;
        QString cancel;
        QString asked;
    } cases[] = {
        {"contact of a group, key", inGroup, Way::Key, {}, {}, QStringLiteral("Cancel"),
         QStringLiteral("Are you sure you want to delete the selected contact or only remove it from the group \"Analysts\"?")},
        {"contact of a group, menu", inGroup, Way::Menu, QStringLiteral("Edit > Delete"), {}, QStringLiteral("Cancel"),
         QStringLiteral("Are you sure you want to delete the selected contact or only remove it from the group \"Analysts\"?")},
        {"contact of a group, button", inGroup, Way::Button, {},
         {.window = QStringLiteral("WABMainWindow"), .name = QStringLiteral("WABRemoveContactButton")}, QStringLiteral("Cancel"),
         QStringLiteral("Are you sure you want to delete the selected contact or only remove it from the group \"Analysts\"?")},
        {"group, key", group, Way::Key, {}, {}, QStringLiteral("Don't Delete Group"),
         QStringLiteral("Are you sure you want to delete the group \"Analysts\"?")},
        {"group, menu", group, Way::Menu, QStringLiteral("Contacts > Delete Group"), {}, QStringLiteral("Don't Delete Group"),
         QStringLiteral("Are you sure you want to delete the group \"Analysts\"?")},
        {"group, button", group, Way::Button, {},
         {.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABMetalButton"), .text = QStringLiteral("Remove Group")},
         QStringLiteral("Don't Delete Group"), QStringLiteral("Are you sure you want to delete the group \"Analysts\"?")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(askedOnDeleting(c.choose, c.way, c.menuPath, c.button, c.cancel), c.asked);
        EXPECT_TRUE(rows(kGroups).contains(QStringLiteral("Analysts")));
        ASSERT_TRUE(select(QStringLiteral("Analysts"), kGroups));
        EXPECT_TRUE(listShows(QStringLiteral("Ada Lovelace"))) << rows(kMain).join(u'|').toStdString();
    }

    // All contacts: no trash keeps deleted cards, so the deletion asks
    // first; Cancel keeps the contact, Delete removes it.
    ASSERT_TRUE(select(QStringLiteral("All contacts"), kGroups));
    const auto grace = [&] { return select(QStringLiteral("Grace Hopper"), kMain); };
    const QString asked = QStringLiteral("Are you sure you want to delete the selected contact?");
    EXPECT_EQ(askedOnDeleting(grace, Way::Key, {}, {}, QStringLiteral("Cancel")), asked);
    EXPECT_TRUE(listShows(QStringLiteral("Grace Hopper")));
    EXPECT_EQ(askedOnDeleting(grace, Way::Menu, QStringLiteral("Edit > Delete"), {}, QStringLiteral("Delete")), asked);
    EXPECT_FALSE(listShows(QStringLiteral("Grace Hopper")));
}

TEST_F(DeleteQuestions, RepeatingEventsAndTasksAskByKeyAndMenuAndCancelKeepsThem)
{
    chooseModule(QStringLiteral("Events"));
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Elsewhere//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:e-yoga\r\nDTSTART:%1T090000\r\nDTEND:%1T100000\r\n"
                                  "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Yoga\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:e-lunch\r\nDTSTART:%1T120000\r\nDTEND:%1T130000\r\n"
                                  "SUMMARY:Lunch\r\nEND:VEVENT\r\n"
                                  "BEGIN:VTODO\r\nUID:t-ferns\r\nDTSTART;VALUE=DATE:%1\r\nDUE;VALUE=DATE:%1\r\n"
                                  "RRULE:FREQ=WEEKLY;COUNT=3\r\nSUMMARY:Water the ferns\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n")
                       .arg(day())
                       .toUtf8());
    const QString source = QStringLiteral("Delete an event \"source\" of occurences");
    for (const Way way : {Way::Key, Way::Menu}) {
        SCOPED_TRACE(way == Way::Key ? "event, key" : "event, menu");
        EXPECT_EQ(askedOnDeleting([&] { return select(QStringLiteral("Yoga"), kMain); }, way,
                                  QStringLiteral("Edit > Delete"), {}, QStringLiteral("Cancel")),
                  source);
        EXPECT_TRUE(listShows(QStringLiteral("Yoga")));
    }
    // A single event goes at once.
    EXPECT_EQ(askedOnDeleting([&] { return select(QStringLiteral("Lunch"), kMain); }, Way::Key, {}, {}, {}), QString());
    EXPECT_FALSE(listShows(QStringLiteral("Lunch")));

    showTasks();
    for (const Way way : {Way::Key, Way::Menu}) {
        SCOPED_TRACE(way == Way::Key ? "task, key" : "task, menu");
        EXPECT_EQ(askedOnDeleting([&] { return selectTask(QStringLiteral("Water the ferns")); }, way,
                                  QStringLiteral("Edit > Delete"), {}, QStringLiteral("Cancel")),
                  QStringLiteral("Delete a task \"source\" of occurences"));
        EXPECT_GT(storedTaskCount(QStringLiteral("Water the ferns")), 0);
    }
}

} // namespace
} // namespace programtest
