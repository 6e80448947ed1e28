// A day's work through the assembled program, each journey ending in a quit
// and a start on the same home: what was typed is shown at once where a
// person looks for it, and is there, exactly as typed, after the restart.

#include "ProgramFixture.h"

#include <QDate>
#include <QFile>

namespace programtest {
namespace {

class DailyJourney : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        if (IsSkipped())
            return;
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
    }

    bool listShows(const QString &text)
    {
        for (const QString &row : rows({.window = QStringLiteral("WABMainWindow")}))
            if (row.split(QLatin1Char('\t')).contains(text))
                return true;
        return false;
    }

    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = home() + QLatin1Char('/') + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // File > Import Contacts…: the kind of file, then the file.
    void importContacts(const QString &kind, const QString &path)
    {
        bool opened = false;
        for (const QJsonValue &item : menus().at(1).toObject().value(QLatin1String("items")).toArray()) {
            const QString text = item.toObject().value(QLatin1String("text")).toString();
            if (text.startsWith(QLatin1String("Import Contacts")))
                opened = menu(QStringLiteral("File > ") + text);
        }
        ASSERT_TRUE(opened);
        click({.window = QStringLiteral("Import Contacts"), .text = kind});
        answer(QStringLiteral("OK"));
        chooseFile(path);
        sync(500);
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
    sync(500);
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
    const QString path = writeFile(QStringLiteral("grace.vcf"),
                                   "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
                                   "ORG:Navy\r\nEMAIL;TYPE=INTERNET:grace@example.org\r\nEND:VCARD\r\n");
    chooseModule(QStringLiteral("Contacts"));
    importContacts(QStringLiteral("A vCard file"), path);
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_EQ(alerts().first(), QStringLiteral("Adding 1 contact"));
    answer(QStringLiteral("OK"));
    sync(500);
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
    sync(500);
    EXPECT_TRUE(windowTitles().contains(QStringLiteral("Weekly team sync"))) << "the window is named after it";
    EXPECT_TRUE(storesHold(QStringLiteral("Weekly team sync")));
    const auto rule = [this] {
        return query(dataFolder() + QStringLiteral("/Events.coredata"),
                     QStringLiteral("SELECT a_recurrence FROM t_CalendarElement WHERE a_summary = ?"),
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
    EXPECT_TRUE(row.contains(QLatin1String("10:00:00")) && row.contains(QLatin1String("11:00:00"))) << row.toStdString();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    EXPECT_EQ(listed(), row);
    EXPECT_EQ(rule(), (QList<QVariantList>{{QStringLiteral("FREQ=WEEKLY")}}));
}

} // namespace
} // namespace programtest
