// Calendar subscription rows of the events source list: the birthdays
// calendar in the colour of the events preferences under the title
// "Birthdays", the other subscriptions in their plug-in's colour on the globe,
// with a warning sign when the subscription is in trouble.

#include "EventsModulePaneFixture.h"
#include "SourceListServices.h"
#include "SourceRowPicture.h"

#include "WABEventLocalFilterController.h"
#include "WABEventPreferencePane.h"
#include "WABSubscriptionArtwork.h"
#include "WABTaskSourceListRowDelegate.h"
#include "WBRKAttendee.h"
#include "WBRKEventGroup.h"
#include "WBRKEventSmartGroup.h"
#include "WTKEnhancedCalendarView.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"

#include <QTableView>

namespace {

using WABSubscriptionArtwork::Url;
using WABSubscriptionArtwork::UrlProblem;

const QString birthdays = WABEventLocalFilterController::birthdaySubscriptionId;

QString address(const char *file)
{
    return QStringLiteral("https://example.org/calendars/") + QLatin1String(file);
}

class EventsModuleSourceList : public EventsModulePane
{
protected:
    void SetUp() override
    {
        EventsModulePane::SetUp();
        listEveryEvent();
        platform::ClassRegistry::registerClass(QStringLiteral("WABSubscribeModel"), [this] { return &plugin; });
    }
    void TearDown() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABSubscribeModel"));
        platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(WABEventPreferencePane::birthdayColorKey);
        defaults.removeObjectForKey(WABEventLocalFilterController::showSubscribeKey);
        EventsModulePane::TearDown();
    }

    static void storeBirthdayColor(const QVariant &code)
    {
        platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
        if (code.isValid())
            defaults.setObject(code, WABEventPreferencePane::birthdayColorKey);
        else
            defaults.removeObjectForKey(WABEventPreferencePane::birthdayColorKey);
    }

    // An event of the subscription at that address.
    void addSubscribed(const QString &summary, const QString &url)
    {
        WBRKEvent *event = add(summary, QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
        subscribe(event);
        qobject_cast<WBRKSubscribeInfo *>(event->subscribeInfo())->setUrl(url);
    }

    FakeSubscriptions plugin;
};

} // namespace

// The birthdays calendar takes its colour from the events preferences (red
// when none is stored or the code is no colour), always the plain globe and
// the title "Birthdays"; any other subscription takes the plug-in's colour,
// on the warning globe in status 3 or 4, and keeps its name.
TEST_F(EventsModuleSourceList, SubscriptionRowsTakeTheirColourPictureAndTitle)
{
    plugin.add(QStringLiteral("holidays.ics"), QStringLiteral("Holidays"), QStringLiteral("#20B020"), 0);
    plugin.add(QStringLiteral("league.ics"), QStringLiteral("League"), QStringLiteral("#2020D0"), 2);
    plugin.add(QStringLiteral("matches.ics"), QStringLiteral("Matches"), QStringLiteral("#D08020"), 3);
    plugin.add(QStringLiteral("fairs.ics"), QStringLiteral("Fairs"), QStringLiteral("#D02080"), 4);
    // Known to the plug-in as well, in trouble: neither its colour nor its state counts.
    plugin.add(birthdays, QStringLiteral("People"), QStringLiteral("#00FF00"), 4);

    const QColor red(Qt::red);
    const struct
    {
        const char *what;
        QString refUID;
        QVariant stored;
        QColor color;
        WABSubscriptionArtwork::Image image;
        QString title;
    } cases[] = {
        {"birthdays, no colour stored", birthdays, {}, red, Url, QStringLiteral("Birthdays")},
        {"birthdays, colour stored", birthdays, QStringLiteral("#3366CC"), QColor(0x33, 0x66, 0xCC), Url,
         QStringLiteral("Birthdays")},
        {"birthdays, code of five digits", birthdays, QStringLiteral("#12345"), red, Url, QStringLiteral("Birthdays")},
        {"birthdays, not a code", birthdays, QStringLiteral("purple"), red, Url, QStringLiteral("Birthdays")},
        {"birthdays, empty code", birthdays, QString(), red, Url, QStringLiteral("Birthdays")},
        {"a subscription", address("holidays.ics"), {}, QColor(0x20, 0xB0, 0x20), Url, {}},
        {"status 2", address("league.ics"), {}, QColor(0x20, 0x20, 0xD0), Url, {}},
        {"status 3", address("matches.ics"), {}, QColor(0xD0, 0x80, 0x20), UrlProblem, {}},
        {"status 4", address("fairs.ics"), {}, QColor(0xD0, 0x20, 0x80), UrlProblem, {}},
        {"unknown to the plug-in", address("gone.ics"), {}, QColor(), Url, {}},
    };
    for (const auto &c : cases) {
        storeBirthdayColor(c.stored);
        const auto look = WABEventLocalFilterController::subscriptionRowLook(c.refUID);
        EXPECT_EQ(look.color.isValid(), c.color.isValid()) << c.what;
        EXPECT_EQ(look.color.rgba(), c.color.rgba()) << c.what;
        EXPECT_EQ(look.image, c.image) << c.what;
        EXPECT_EQ(look.title, c.title) << c.what;
    }

    // Without the plug-in a subscription shows the plain globe, no dot; the
    // birthdays calendar needs no plug-in.
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABSubscribeModel"));
    storeBirthdayColor({});
    const auto alone = WABEventLocalFilterController::subscriptionRowLook(address("fairs.ics"));
    EXPECT_FALSE(alone.color.isValid());
    EXPECT_EQ(alone.image, Url);
    const auto birthdaysAlone = WABEventLocalFilterController::subscriptionRowLook(birthdays);
    EXPECT_EQ(birthdaysAlone.color, red);
    EXPECT_EQ(birthdaysAlone.title, QStringLiteral("Birthdays"));
}

// The list draws those pictures and titles: each row's picture is the one
// its look names, in its colour, and the birthdays row reads "Birthdays".
TEST_F(EventsModuleSourceList, TheListDrawsEachSubscriptionsPictureAndTitle)
{
    plugin.add(QStringLiteral("holidays.ics"), QStringLiteral("Holidays"), QStringLiteral("#20B020"), 0);
    plugin.add(QStringLiteral("matches.ics"), QStringLiteral("Matches"), QStringLiteral("#D08020"), 3);
    plugin.add(QStringLiteral("fairs.ics"), QStringLiteral("Fairs"), QStringLiteral("#D02080"), 4);
    addSubscribed(QStringLiteral("Ann's birthday"), birthdays);
    addSubscribed(QStringLiteral("Easter"), address("holidays.ics"));
    addSubscribed(QStringLiteral("Final"), address("matches.ics"));
    addSubscribed(QStringLiteral("Book fair"), address("fairs.ics"));
    ASSERT_TRUE(store()->saveToArchive());
    storeBirthdayColor(QStringLiteral("#C020C0"));
    platform::UserDefaults::standardUserDefaults().setBool(true, WABEventLocalFilterController::showSubscribeKey);
    pane->fetch();
    WABEventLocalFilterController *sources = pane->localFilterController();
    sources->scheduleRefresh();
    settle();

    QWidget *view = pane->filterView();
    view->resize(240, 420);
    view->show();
    settle();
    QTableView *table = sources->filterTableView();
    auto *delegate = qobject_cast<WABTaskSourceListRowDelegate *>(table->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QImage grab = table->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-source-list-subscription-pictures"), grab));

    const struct
    {
        QString refUID;
        const char *title;
        QColor color;
        WABSubscriptionArtwork::Image image;
    } rows[] = {
        {birthdays, "Birthdays", QColor(0xC0, 0x20, 0xC0), Url},
        {address("holidays.ics"), "Holidays", QColor(0x20, 0xB0, 0x20), Url},
        {address("matches.ics"), "Matches", QColor(0xD0, 0x80, 0x20), UrlProblem},
        {address("fairs.ics"), "Fairs", QColor(0xD0, 0x20, 0x80), UrlProblem},
    };
    const QList<WBRKEventGroup *> listed = sources->sourceRows();
    for (const auto &row : rows) {
        WBRKEventGroup *group = sources->sectionRows(WABTaskSourceRows::Subscriptions).value(row.refUID);
        ASSERT_NE(group, nullptr) << row.title;
        const QModelIndex index = table->model()->index(int(listed.indexOf(group)), 0);
        ASSERT_TRUE(index.isValid()) << row.title;
        EXPECT_EQ(delegate->displayAt(index).text, QLatin1String(row.title));
        const QPoint origin = sourceRowPictureOrigin(table, index);
        const auto other = row.image == Url ? UrlProblem : Url;
        EXPECT_LE(differingPicturePixels(grab, origin, WABSubscriptionArtwork::rowImage(row.image, row.color, 0.9)), 6)
            << row.title;
        EXPECT_GT(differingPicturePixels(grab, origin, WABSubscriptionArtwork::rowImage(other, row.color, 0.9)), 10)
            << row.title << ": the pictures tell the states apart";
        EXPECT_GT(differingPicturePixels(grab, origin, WABSubscriptionArtwork::rowImage(row.image, QColor(Qt::gray), 0.9)),
                  10)
            << row.title << ": the dot has the row's colour";
    }
    view->hide();
}

// A double click on a row that names a record opens the contact of that id
// (the contact windows open nothing for an id no contact has); a row without
// one asks nothing.
TEST_F(EventsModuleSourceList, ADoubleClickOnAContactRowOpensTheContact)
{
    WBRKEvent *lunch = add(QStringLiteral("Lunch"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    auto *attendee = store()->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
    store()->managedObjectContext()->assignObjectToPersistentStore(attendee, store()->primaryStore());
    attendee->setUniqueId(QStringLiteral("gone:ABPerson"));
    attendee->setEvent(lunch);
    ASSERT_TRUE(store()->saveToArchive());
    platform::UserDefaults::standardUserDefaults().setBool(true, WABEventLocalFilterController::showAttendeesKey);
    FakeContactWindows windows;
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"), [&windows] { return &windows; });
    pane->fetch();
    WABEventLocalFilterController *sources = pane->localFilterController();
    sources->scheduleRefresh();
    settle();

    QTableView *table = sources->filterTableView();
    const auto doubleClick = [&](WBRKEventGroup *row) {
        ASSERT_TRUE(sources->selectSource(row));
        Q_EMIT table->doubleClicked(table->model()->index(int(sources->sourceRows().indexOf(row)), 0));
    };
    WBRKEventGroup *unknown = sources->sectionRows(WABTaskSourceRows::Contacts).value(QStringLiteral("gone:ABPerson"));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->name(), QStringLiteral("Unknown person"));
    doubleClick(unknown);
    EXPECT_EQ(windows.opened, QStringList{"gone:ABPerson"});
    doubleClick(sources->sourceRows().value(1));
    EXPECT_EQ(windows.opened.size(), 1) << "the all-events row names no record";
    EXPECT_TRUE(alerts.isEmpty());
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactLocalWindowController"));
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventLocalFilterController::showAttendeesKey);
}

// Selecting another row shows its search text in the main window's search
// field (an empty one for a row without); a rebuild that keeps the
// selection leaves the field alone.
TEST_F(EventsModuleSourceList, ASelectedRowShowsItsSearchInTheSearchField)
{
    addSubscribed(QStringLiteral("Easter"), address("holidays.ics"));
    ASSERT_TRUE(store()->saveToArchive());
    platform::UserDefaults::standardUserDefaults().setBool(true, WABEventLocalFilterController::showSubscribeKey);
    FakeSearchField field;
    platform::ClassRegistry::registerClass(QStringLiteral("WABController"), [&field] { return &field; });
    pane->fetch();
    WABEventLocalFilterController *sources = pane->localFilterController();
    sources->scheduleRefresh();
    settle();
    WBRKEventGroup *all = sources->sourceRows().value(1);
    WBRKEventGroup *holidays = sources->sectionRows(WABTaskSourceRows::Subscriptions).value(address("holidays.ics"));
    ASSERT_NE(all, nullptr);
    ASSERT_NE(holidays, nullptr);
    holidays->setSearch(QStringLiteral("easter"));

    ASSERT_TRUE(sources->selectSource(holidays));
    ASSERT_TRUE(sources->selectSource(all));
    EXPECT_EQ(field.shown, (QStringList{"easter", QString()}));
    sources->scheduleRefresh();
    settle();
    EXPECT_EQ(field.shown.size(), 2) << "the rebuild kept the selection";
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABController"));
}
