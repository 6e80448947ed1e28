// Calendar subscription rows of the events source list: the birthdays
// calendar in the colour of the events preferences under the title
// "Birthdays", the other subscriptions in their plug-in's colour on the globe,
// with a warning sign when the subscription is in trouble.

#include "EventsModulePaneFixture.h"
#include "MarkedStringsTranslator.h"
#include "SourceListServices.h"
#include "SourceRowPicture.h"

#include "WABEventLocalFilterController.h"
#include "WABEventPreferencePane.h"
#include "WABEventArtwork.h"
#include "WABCategoryShared.h"
#include "WABFilterRowArtwork.h"
#include "WABSubscriptionArtwork.h"
#include "WABTaskSourceListRowDelegate.h"
#include "WBRKAttendee.h"
#include "WBRKEventGroup.h"
#include "WBRKEventSmartGroup.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WTKEnhancedCalendarView.h"
#include "WTKTableView.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/testmain/GalleryHelper.h"

#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QTableView>
#include <QTest>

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
        defaults.removeObjectForKey(WABEventLocalFilterController::showCategoriesKey);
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

    // An attendee of that unique id on the event.
    void attend(WBRKEvent *event, const QString &uniqueId)
    {
        auto *attendee = store()->managedObjectContext()->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        store()->managedObjectContext()->assignObjectToPersistentStore(attendee, store()->primaryStore());
        attendee->setUniqueId(uniqueId);
        attendee->setEvent(event);
    }

    // An event of the subscription at that address.
    void addSubscribed(const QString &summary, const QString &url,
                       const QDateTime &start = QDateTime(QDate(2026, 3, 2), QTime(9, 0)))
    {
        WBRKEvent *event = add(summary, start);
        subscribe(event);
        qobject_cast<WBRKSubscribeInfo *>(event->subscribeInfo())->setUrl(url);
    }

    // The list rebuilt from a fresh fetch, shown at 240 by 420 points.
    QTableView *showRebuiltList()
    {
        pane->fetch();
        WABEventLocalFilterController *sources = pane->localFilterController();
        sources->scheduleRefresh();
        settle();
        QWidget *view = pane->filterView();
        view->resize(240, 420);
        view->show();
        settle();
        return sources->filterTableView();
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
    QTableView *table = showRebuiltList();
    WABEventLocalFilterController *sources = pane->localFilterController();
    QWidget *view = pane->filterView();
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

// A smart filter's row shows the events' smart-filter picture, not the
// all-events row's leaf.
TEST_F(EventsModuleSourceList, SmartFilterRowsShowTheEventsSmartFilterPicture)
{
    QTableView *table = showRebuiltList();
    WABEventLocalFilterController *sources = pane->localFilterController();
    QWidget *view = pane->filterView();
    const QImage grab = table->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QList<WBRKEventGroup *> listed = sources->sourceRows();
    const QImage smartPicture = WABFilterRowArtwork::image(QStringLiteral("SmartFilterEvent16"));
    const QImage leaf = WABEventArtwork::image(WABEventArtwork::LocalAll);
    ASSERT_FALSE(smartPicture.isNull());
    int smartRows = 0;
    for (qsizetype row = 0; row < listed.size(); ++row) {
        const int order = listed.at(row)->order();
        if (order != 4 && order != 9)
            continue;
        SCOPED_TRACE(listed.at(row)->name().toStdString());
        const QPoint origin = sourceRowPictureOrigin(table, table->model()->index(int(row), 0));
        const QImage &own = order == 4 ? smartPicture : leaf;
        const QImage &other = order == 4 ? leaf : smartPicture;
        EXPECT_LE(differingPicturePixels(grab, origin, own), 6);
        EXPECT_GT(differingPicturePixels(grab, origin, other), 10);
        smartRows += order == 4 ? 1 : 0;
    }
    EXPECT_GT(smartRows, 0) << "the default smart filters are listed";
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

// Person and company rows carry a button at their right end; a press on it
// opens that row's contact without selecting the row, a double click there
// opens it once. An unknown person's row has no button: a press at the same
// place selects the row.
TEST_F(EventsModuleSourceList, TheRowButtonOfPersonAndCompanyRowsOpensTheirContact)
{
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    WCKPersonPtr ann = WCKPerson::personFromDictionary({{platform::kABFirstNameProperty, QStringLiteral("Ann")},
                                                        {platform::kABLastNameProperty, QStringLiteral("Lee")}});
    WCKPersonPtr acme = WCKPerson::personFromDictionary({{platform::kABOrganizationProperty, QStringLiteral("Acme")}});
    acme->setValueForProperty(qint64(platform::kABShowAsCompany), platform::kABPersonFlags);
    ASSERT_TRUE(book->addRecord(ann));
    ASSERT_TRUE(book->addRecord(acme));
    WBRKEvent *lunch = add(QStringLiteral("Lunch"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    attend(lunch, ann->uniqueId());
    attend(lunch, acme->uniqueId());
    attend(lunch, QStringLiteral("gone:ABPerson"));
    ASSERT_TRUE(store()->saveToArchive());
    platform::UserDefaults::standardUserDefaults().setBool(true, WABEventLocalFilterController::showAttendeesKey);
    FakeContactWindows windows;
    platform::ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"), [&windows] { return &windows; });
    auto *table = qobject_cast<WTKTableView *>(showRebuiltList());
    WABEventLocalFilterController *sources = pane->localFilterController();
    QWidget *view = pane->filterView();
    ASSERT_NE(table, nullptr);
    const auto rowIndex = [&](const QString &uniqueId) {
        WBRKEventGroup *row = sources->sectionRows(WABTaskSourceRows::Contacts).value(uniqueId);
        return table->model()->index(int(sources->sourceRows().indexOf(row)), 0);
    };
    const QModelIndex annRow = rowIndex(ann->uniqueId());
    const QModelIndex acmeRow = rowIndex(acme->uniqueId());
    const QModelIndex unknownRow = rowIndex(QStringLiteral("gone:ABPerson"));
    ASSERT_TRUE(annRow.isValid() && acmeRow.isValid() && unknownRow.isValid());
    const auto button = [&](const QModelIndex &index, bool findMark = false) {
        return WABTaskSourceRows::rowButtonRect(table->visualRect(index), findMark);
    };

    const QImage grab = table->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-source-list-contact-buttons"), grab));
    const qreal ratio = grab.devicePixelRatio();
    const auto scaled = [ratio](const QRect &r) {
        return QRect((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
    };
    EXPECT_GT(rowButtonDiscPixels(grab, scaled(button(annRow))), 40) << "the person row's button";
    EXPECT_GT(rowButtonDiscPixels(grab, scaled(button(acmeRow))), 40) << "the company row's button";
    EXPECT_EQ(rowButtonDiscPixels(grab, scaled(button(unknownRow))), 0) << "no button for an unknown person";

    WBRKEventGroup *selected = sources->selectedSource();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button(annRow).center());
    EXPECT_EQ(windows.opened, QStringList{ann->uniqueId()});
    EXPECT_EQ(table->lastTrackedRow(), annRow.row());
    EXPECT_EQ(sources->selectedSource(), selected) << "the button does not select its row";

    windows.opened.clear();
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, button(acmeRow).center());
    EXPECT_EQ(windows.opened, QStringList{acme->uniqueId()}) << "a double click on the button opens once";

    windows.opened.clear();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button(unknownRow).center());
    EXPECT_TRUE(windows.opened.isEmpty());
    EXPECT_EQ(table->lastTrackedRow(), -1);
    EXPECT_EQ(sources->selectedSource(),
              sources->sectionRows(WABTaskSourceRows::Contacts).value(QStringLiteral("gone:ABPerson")));

    // A row that holds a search shows the Find mark at its end, the button
    // beside it; only the button opens the contact.
    windows.opened.clear();
    sources->sectionRows(WABTaskSourceRows::Contacts).value(ann->uniqueId())->setSearch(QStringLiteral("lunch"));
    table->viewport()->update();
    settle();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      WABTaskSourceRows::findMarkRect(table->visualRect(annRow)).center());
    EXPECT_TRUE(windows.opened.isEmpty()) << "the Find mark";
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button(annRow, true).center());
    EXPECT_EQ(windows.opened, QStringList{ann->uniqueId()});
    const QImage marked = table->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-source-list-contact-button-and-find"), marked));

    view->hide();
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABContactLocalWindowController"));
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventLocalFilterController::showAttendeesKey);
    book->removeRecord(ann);
    book->removeRecord(acme);
}

// The events list shows every count of 1 or more, whatever "ShowItems"
// says: the all-events row and a subscription row; the contact rows have none.
TEST_F(EventsModuleSourceList, CountsShowWhateverShowItemsSays)
{
    addSubscribed(QStringLiteral("Easter"), address("holidays.ics"));
    addSubscribed(QStringLiteral("Whit Monday"), address("holidays.ics"));
    add(QStringLiteral("Lunch"), QDateTime(QDate(2026, 3, 2), QTime(12, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(true, WABEventLocalFilterController::showSubscribeKey);
    pane->fetch();
    WABEventLocalFilterController *sources = pane->localFilterController();
    sources->scheduleRefresh();
    settle();
    QTableView *table = sources->filterTableView();
    auto *delegate = qobject_cast<WABTaskSourceListRowDelegate *>(table->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const auto countOf = [&](WBRKEventGroup *row) {
        return delegate->displayAt(table->model()->index(int(sources->sourceRows().indexOf(row)), 0)).badge;
    };
    WBRKEventGroup *holidays = sources->sectionRows(WABTaskSourceRows::Subscriptions).value(address("holidays.ics"));
    ASSERT_NE(holidays, nullptr);
    for (const bool showItems : {false, true}) {
        defaults.setBool(showItems, QStringLiteral("ShowItems"));
        EXPECT_EQ(countOf(sources->sourceRows().value(1)), QStringLiteral("3")) << showItems;
        EXPECT_EQ(countOf(holidays), QStringLiteral("2")) << showItems;
    }
    defaults.removeObjectForKey(QStringLiteral("ShowItems"));
}

namespace {

// Counts the paintings of one widget over its whole area (a child drawn
// again paints only its own part of it). QRegion::contains(QRect) answers
// whether they overlap, so the area left unpainted is what is checked.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget)
        : m_widget(widget)
    {
        widget->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint
            && (QRegion(m_widget->rect()) - static_cast<QPaintEvent *>(event)->region()).isEmpty())
            ++paints;
        return false;
    }

private:
    QWidget *m_widget;
};

} // namespace

// Selecting another row while the navigation calendar shows a month draws
// the whole window again once the selection is handled, not while it is.
TEST_F(EventsModuleSourceList, ASelectionInMonthModeRedrawsTheWindow)
{
    // Today, so that the month and the week shown list it.
    addSubscribed(QStringLiteral("Fair"), address("fairs.ics"), QDateTime(QDate::currentDate(), QTime(9, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    platform::UserDefaults::standardUserDefaults().setBool(true, WABEventLocalFilterController::showSubscribeKey);
    WABEventLocalFilterController *sources = pane->localFilterController();
    QWidget *window = pane->filterView();
    window->resize(240, 420);
    window->show();
    PaintCounter counter(window);

    for (const QString &mode : {kWTKEnhancedCalendarMonthMode}) {
        sources->calendarView()->setActivateMode(mode);
        pane->fetch();
        sources->scheduleRefresh();
        settle();
        WBRKEventGroup *all = sources->sourceRows().value(1);
        WBRKEventGroup *fairs = sources->sectionRows(WABTaskSourceRows::Subscriptions).value(address("fairs.ics"));
        ASSERT_NE(fairs, nullptr) << mode.toStdString();
        sources->selectSource(all);
        settle();
        ASSERT_EQ(sources->selectedSource(), all) << mode.toStdString();
        counter.paints = 0;
        ASSERT_TRUE(sources->selectSource(fairs));
        EXPECT_EQ(counter.paints, 0) << mode.toStdString() << ": not while the selection is being handled";
        settle();
        EXPECT_GE(counter.paints, 1) << "the month: the window is drawn again";
    }
    window->hide();
}

// The "No Category" row shows the events' leaf with the empty dot of the
// no-category entry, where a category row shows its colour: not the bare
// dot.
TEST_F(EventsModuleSourceList, TheNoCategoryRowShowsTheLeafWithAnEmptyDot)
{
    add(QStringLiteral("Without category"), QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    ASSERT_TRUE(store()->saveToArchive());
    platform::UserDefaults::standardUserDefaults().setBool(true, WABEventLocalFilterController::showCategoriesKey);
    QTableView *table = showRebuiltList();
    WABEventLocalFilterController *sources = pane->localFilterController();
    QWidget *view = pane->filterView();
    WBRKEventGroup *none = sources->sectionRows(WABTaskSourceRows::Categories).value(WABTaskSourceRows::noCategoryId);
    ASSERT_NE(none, nullptr);
    const QModelIndex index = table->model()->index(int(sources->sourceRows().indexOf(none)), 0);
    ASSERT_TRUE(index.isValid());
    const QImage grab = table->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("events-source-list-no-category"), grab));
    const QPoint origin = sourceRowPictureOrigin(table, index);

    QImage expected = WABEventArtwork::image(WABEventArtwork::LocalAll);
    {
        QPainter painter(&expected);
        painter.drawImage(QRectF(7, 7, 9, 9), WABCategoryShared::noneCategoryImage());
    }
    EXPECT_LE(differingPicturePixels(grab, origin, expected), 6);
    QImage bareDot(16, 16, QImage::Format_ARGB32_Premultiplied);
    bareDot.fill(Qt::transparent);
    {
        QPainter painter(&bareDot);
        painter.drawImage(QPoint(0, 0), WABCategoryShared::noneCategoryImage());
    }
    EXPECT_GT(differingPicturePixels(grab, origin, bareDot), 30) << "the leaf is drawn under the dot";
    view->hide();
}

// A right click on any row of the list, a heading too, pops up the actions
// menu.
TEST_F(EventsModuleSourceList, EveryRowPopsUpTheActionsMenu)
{
    WABEventLocalFilterController *sources = pane->localFilterController();
    sources->scheduleRefresh();
    settle();
    auto *table = qobject_cast<WTKTableView *>(sources->filterTableView());
    ASSERT_TRUE(table && table->delegate());
    const QList<WBRKEventGroup *> rows = sources->sourceRows();
    int headings = 0;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE(rows.at(row)->name().toStdString());
        headings += rows.at(row)->isSelectable() ? 0 : 1;
        const std::optional<QMenu *> menu = table->delegate()->tableViewMenuForTableColumn(table, 0, int(row));
        ASSERT_TRUE(menu.has_value());
        EXPECT_EQ(*menu, sources->filterActionsMenu());
    }
    EXPECT_GT(headings, 0) << "the list has headings (\"FILTER\", \"SMART FILTERS\")";
}

// The headings take their titles from the events module's strings table.
TEST_F(EventsModuleSourceList, HeadingsReadTheEventsStrings)
{
    MarkedStringsTranslator translator("EventsStrings", QStringLiteral("E:"));
    QCoreApplication::installTranslator(&translator);
    QTableView *table = showRebuiltList();
    WABEventLocalFilterController *sources = pane->localFilterController();
    auto *delegate = qobject_cast<WABTaskSourceListRowDelegate *>(table->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    const QList<WBRKEventGroup *> rows = sources->sourceRows();
    bool smartHeading = false;
    for (qsizetype row = 0; row < rows.size(); ++row)
        if (rows.at(row)->order() == 5 && !rows.at(row)->isSelectable()) {
            smartHeading = true;
            EXPECT_EQ(delegate->displayAt(table->model()->index(int(row), 0)).text, QStringLiteral("E:SMART FILTERS"));
        }
    QCoreApplication::removeTranslator(&translator);
    pane->filterView()->hide();
    EXPECT_TRUE(smartHeading) << "the default smart filters bring their heading";
}
