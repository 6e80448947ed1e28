// A contact's birthday remembered as a repeating event from the contacts
// module: the date's menu in the details pane makes the yearly all-day event
// of the birthday template in the event store.

#include "ProgramFixture.h"
#include "WABEventTemplates.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

namespace programtest {
namespace {

class BirthdayEventsProgram : public StartedProgramFixture
{
protected:
    const QString main = QStringLiteral("WABMainWindow");

    void SetUp() override
    {
        StartedProgramFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A leap-day birthday: the event keeps that day.
        showImportedCards(QStringLiteral("people.vcf"),
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                          "BDAY:1980-02-29\r\nEND:VCARD\r\n"
                          "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Turing;Alan;;;\r\nFN:Alan Turing\r\nEND:VCARD\r\n");
        ASSERT_TRUE(select(QStringLiteral("Ada Lovelace"), {.window = main, .cls = QStringLiteral("WABContactTableView")}));
        sync();
    }

    // The details pane's birthday button, by the age it shows.
    Locator birthdayButton()
    {
        for (const QJsonValue &button : widgets(main, QStringLiteral("WTKRolloverValueButton")))
            for (const QJsonValue &shown : button.toObject().value(QLatin1String("texts")).toArray())
                if (shown.toString().contains(QLatin1String("years old")))
                    return {.window = main, .cls = QStringLiteral("WTKRolloverValueButton"), .text = shown.toString()};
        return {};
    }

    void rememberBirthday()
    {
        const Locator button = birthdayButton();
        ASSERT_FALSE(button.text.isEmpty()) << "no birthday shown";
        rightClick(button);
        QStringList offered;
        for (const QJsonValue &item : popupItems())
            offered << item.toObject().value(QLatin1String("text")).toString();
        ASSERT_TRUE(offered.contains(QStringLiteral("Remember as Repeating Event"))) << offered.join(u'|').toStdString();
        choosePopupItem(QStringLiteral("Remember as Repeating Event"));
        sync();
    }

    QList<QVariantList> birthdayEvents() const
    {
        return storeRows(Store::Events,
                         QStringLiteral("SELECT pk, a_summary, a_allDay, a_recurrence, a_dtstart, a_dtend "
                                        "FROM t_CalendarElement WHERE a_isBirthday = 1 AND a_isRecurrence = 0"));
    }
};

// The birthday template edited before the start: a summary naming the
// contact twice around a "%", an alarm two hours after the start.
class EditedBirthdayTemplateProgram : public BirthdayEventsProgram
{
protected:
    void prepareStart() override
    {
        QVariantMap templates = WABEventTemplates::defaultDictionary();
        QVariantMap birthday = templates.value(WABEventTemplates::birthday).toMap();
        birthday.insert(QStringLiteral("summary"), QStringLiteral("$CONTACT$ 100% $CONTACT$"));
        birthday.insert(QStringLiteral("alarm"), QVariantMap{{QStringLiteral("position"), QStringLiteral("A")},
                                                             {QStringLiteral("duration"), QStringLiteral("2")},
                                                             {QStringLiteral("unit"), QStringLiteral("H")}});
        templates.insert(WABEventTemplates::birthday, birthday);
        setStoredDefault(WABEventTemplates::dictionaryKey, templates);
    }
};

} // namespace

// The event is the birthday template's: "$CONTACT$'s Birthday" with the
// contact's name, all day on the birthday, every year, the alarm a day
// before, and the contact as its attendee. Remembered twice, it stays one
// event.
TEST_F(BirthdayEventsProgram, TheBirthdaysMenuMakesOneYearlyAllDayEventOfTheContact)
{
    ASSERT_NO_FATAL_FAILURE(rememberBirthday());
    QList<QVariantList> events = birthdayEvents();
    ASSERT_EQ(events.size(), 1);
    const QVariantList event = events.first();
    EXPECT_EQ(event.at(1).toString(), QStringLiteral("Ada Lovelace's Birthday"));
    EXPECT_TRUE(event.at(2).toBool());
    EXPECT_TRUE(event.at(3).toString().contains(QLatin1String("FREQ=YEARLY"))) << event.at(3).toString().toStdString();
    // All-day days are kept at noon GMT of the day itself.
    const QDateTime noon(QDate(1980, 2, 29), QTime(12, 0), QTimeZone::utc());
    for (int column : {4, 5})
        EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(event.at(column).toLongLong(), QTimeZone::utc()), noon);
    const qint64 pk = event.at(0).toLongLong();
    EXPECT_EQ(storeRows(Store::Events, QStringLiteral("SELECT a_triggerDuration FROM t_Alarm WHERE r_event = ?"), {pk}),
              (QList<QVariantList>{{QStringLiteral("-P1D")}}));
    EXPECT_EQ(storeRows(Store::Events, QStringLiteral("SELECT count(*) FROM t_Attendee WHERE r_event = ?"), {pk}),
              (QList<QVariantList>{{1}}));

    ASSERT_NO_FATAL_FAILURE(rememberBirthday());
    events = birthdayEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(storeRows(Store::Events, QStringLiteral("SELECT count(*) FROM t_Alarm WHERE r_event = ?"), {pk}),
              (QList<QVariantList>{{1}}));
}

// The birthday follows the template as the Events preferences keep it.
TEST_F(EditedBirthdayTemplateProgram, TheBirthdayFollowsTheStoredTemplate)
{
    ASSERT_NO_FATAL_FAILURE(rememberBirthday());
    const QList<QVariantList> events = birthdayEvents();
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().at(1).toString(), QStringLiteral("Ada Lovelace 100% Ada Lovelace"));
    EXPECT_EQ(storeRows(Store::Events, QStringLiteral("SELECT a_triggerDuration FROM t_Alarm WHERE r_event = ?"),
                        {events.first().at(0)}),
              (QList<QVariantList>{{QStringLiteral("PT2H")}}));
}

} // namespace programtest
