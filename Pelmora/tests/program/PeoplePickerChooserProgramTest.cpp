// The data picker, a HUD panel: the chooser above its contacts list is a
// pop-up dressed as a HUD list header (the keys still move it through the
// kinds of list), its search field is the black HUD one, and the list of
// every page scrolls with the HUD scroller.

#include "ProgramFixture.h"

#include "platform/testmain/GalleryHelper.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace programtest {
namespace {

using PeoplePickerChooser = StartedProgramFixture;

TEST_F(PeoplePickerChooser, TheChooserIsAHUDHeaderPopUpOfTheListsKinds)
{
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    const QString picker = QStringLiteral("Data Picker");
    showDataPickerPage(QStringLiteral("Data Picker - Contacts"));
    sync();
    const QJsonArray choosers = widgets(picker, QStringLiteral("WTKTableHeaderPopUpButton"));
    ASSERT_EQ(choosers.size(), 1) << "the contacts page's chooser";
    EXPECT_EQ(widgets(picker, QStringLiteral("WTKScroller")).size(), 1) << "the list's HUD scroller";
    const Locator chooser{.window = picker, .cls = QStringLiteral("WTKTableHeaderPopUpButton")};
    EXPECT_TRUE(text(chooser).startsWith(QStringLiteral("All Contacts"))) << text(chooser).toStdString();
    // Its search field is the panel's black one, and takes what is typed.
    ASSERT_EQ(widgets(picker, QStringLiteral("WTKHUDSearchField")).size(), 1) << "the contacts page's search field";
    const Locator search{.window = picker, .cls = QStringLiteral("WTKHUDSearchField")};
    type(QStringLiteral("zz"), search);
    sync();
    EXPECT_EQ(text(search), QStringLiteral("zz"));
    key(QStringLiteral("Backspace"), search);
    key(QStringLiteral("Backspace"), search);
    sync();
    QDir().mkpath(galleryDirectory());
    const QString shot = QDir(galleryDirectory()).filePath(QStringLiteral("PeoplePicker-chooser.png"));
    screenshot(shot, picker);
    // With no contacts the list has nothing to scroll: its scroller shows the
    // track alone, the same from end to end (no arrows at its bottom).
    {
        const QImage image(shot);
        const QJsonArray r = widgets(picker, QStringLiteral("WTKScroller")).at(0).toObject().value(QLatin1String("rect")).toArray();
        ASSERT_EQ(r.size(), 4);
        const QRect scroller(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
        ASSERT_TRUE(image.rect().contains(scroller)) << scroller.x() << "," << scroller.y();
        const QImage middle = image.copy(scroller.x(), scroller.center().y(), scroller.width(), 1);
        for (int y = scroller.bottom() - 40; y <= scroller.bottom(); ++y)
            ASSERT_EQ(image.copy(scroller.x(), y, scroller.width(), 1), middle) << "row " << y;
    }

    // Down twice: past "All Contacts with Email" to "All Groups".
    focus(chooser);
    key(QStringLiteral("Down"), chooser);
    key(QStringLiteral("Down"), chooser);
    sync();
    EXPECT_TRUE(text(chooser).startsWith(QStringLiteral("All Groups"))) << text(chooser).toStdString();

    // The other pages of the panel scroll with the HUD skin too.
    for (const QString &page : {QStringLiteral("Data Picker - Tasks"), QStringLiteral("Data Picker - Events"),
                                QStringLiteral("Data Picker - Communications")}) {
        showDataPickerPage(page);
        sync();
        EXPECT_EQ(widgets(picker, QStringLiteral("WTKScroller")).size(), 1) << page.toStdString();
    }
    screenshot(QDir(galleryDirectory()).filePath(QStringLiteral("PeoplePicker-communications.png")), picker);
}

// A list longer than the panel: its HUD scroller shows one even track from
// the knob down to the arrows, with nothing of what lies behind showing
// through where the track is painted once or twice.
TEST_F(PeoplePickerChooser, ALongListScrollsOnAnEvenTrack)
{
    QList<std::pair<QString, QString>> names;
    for (int i = 0; i < 60; ++i)
        names.append({QStringLiteral("Person%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Smith")});
    importPeople(names);
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    showDataPickerPage(QStringLiteral("Data Picker - Contacts"));
    const QString picker = QStringLiteral("Data Picker");
    const Locator list{.window = picker, .name = QStringLiteral("pickerContactTableView")};
    ASSERT_TRUE(waitUntil([&] { return rows(list).size() == 60; })) << rows(list).size();
    sync();
    QDir().mkpath(galleryDirectory());
    const QString shot = QDir(galleryDirectory()).filePath(QStringLiteral("PeoplePicker-long-list.png"));
    screenshot(shot, picker);
    const QImage image(shot);
    const QJsonArray found = widgets(picker, QStringLiteral("WTKScroller"));
    ASSERT_EQ(found.size(), 1);
    const QJsonArray r = found.at(0).toObject().value(QLatin1String("rect")).toArray();
    ASSERT_EQ(r.size(), 4);
    const QRect scroller(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
    ASSERT_TRUE(image.rect().contains(scroller)) << scroller.x() << "," << scroller.y();
    ASSERT_GT(scroller.height(), 120) << "room for the knob, the track and the arrows";
    // The scroller's outer column: track only (the knob sits a point in),
    // from under the end piece's edge to above the arrow pair.
    const QColor track = image.pixelColor(scroller.x(), scroller.y() + 2);
    for (int y = scroller.y() + 2; y < scroller.bottom() - 60; ++y)
        ASSERT_EQ(image.pixelColor(scroller.x(), y), track) << "row " << y - scroller.y();
}

// In the contacts list Return and Space on a chosen contact open nothing;
// its double click opens its card in a window of its own.
TEST_F(PeoplePickerChooser, ReturnOpensNothingADoubleClickOpensTheCard)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QStringLiteral("Grace"), QStringLiteral("Hopper")}});
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    showDataPickerPage(QStringLiteral("Data Picker - Contacts"));
    const Locator list{.window = QStringLiteral("Data Picker"), .name = QStringLiteral("pickerContactTableView")};
    ASSERT_TRUE(waitUntil([&] { return rows(list).size() == 2; })) << rows(list).join(u'|').toStdString();
    const QStringList before = windowTitles();
    ASSERT_TRUE(selectRow(1, {}, list));
    focus(list);
    key(QStringLiteral("Return"), list);
    key(QStringLiteral("Space"), list);
    sync();
    EXPECT_EQ(windowTitles(), before);
    EXPECT_EQ(selectedRows(list), QList<int>{1});
    const QString grace = rows(list).at(1);
    doubleClick(list, rowRect(list, grace).center());
    EXPECT_TRUE(waitUntil([&] { return windowTitles().size() == before.size() + 1; }))
        << windowTitles().join(u'|').toStdString();
}

// The contacts page searches as the main window's search menu says: with
// "All Words" chosen there, every word must be found, and a run of spaces
// between two words separates them once (never an empty word that would
// find nobody).
TEST_F(PeoplePickerChooser, TheContactsPageSearchesForAllWordsWhateverTheSpacesBetweenThem)
{
    importPeople({{QStringLiteral("Ada"), QStringLiteral("Lovelace")}, {QStringLiteral("Ada"), QStringLiteral("Byron")},
                  {QStringLiteral("Grace"), QStringLiteral("Hopper")}});
    chooseModule(QStringLiteral("Contacts"));
    click(Locator{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QLineEditIconButton")});
    ASSERT_TRUE(eventually([&] { return !popupItems(true).isEmpty(); }));
    choosePopupItem(QStringLiteral("All Words"));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    showDataPickerPage(QStringLiteral("Data Picker - Contacts"));
    const QString picker = QStringLiteral("Data Picker");
    const Locator list{.window = picker, .name = QStringLiteral("pickerContactTableView")};
    ASSERT_TRUE(waitUntil([&] { return rows(list).size() == 3; })) << rows(list).join(u'|').toStdString();
    const Locator search{.window = picker, .cls = QStringLiteral("WTKHUDSearchField")};
    const struct {
        QString typed;
        QStringList shown;
    } searches[] = {
        {QStringLiteral("ada lovelace"), {QStringLiteral("Ada Lovelace")}},
        {QStringLiteral("ada     lovelace"), {QStringLiteral("Ada Lovelace")}},
        {QStringLiteral("ada hopper"), {}},
        {QStringLiteral("ada"), {QStringLiteral("Ada Byron"), QStringLiteral("Ada Lovelace")}},
    };
    for (const auto &c : searches) {
        SCOPED_TRACE(c.typed.toStdString());
        focus(search);
        key(QStringLiteral("Ctrl+A"), search);
        key(QStringLiteral("Backspace"), search);
        type(c.typed, search);
        EXPECT_TRUE(waitUntil([&] {
            QStringList shown = rows(list);
            for (QString &row : shown)
                row = row.section(u'\t', 0, 0);
            std::sort(shown.begin(), shown.end());
            return shown == c.shown;
        })) << rows(list).join(u'|').toStdString();
    }
}

// The task and event pages search with the panel's black field too: typing
// keeps the records whose title holds the text, the cancel mark shows them
// all again.
TEST_F(PeoplePickerChooser, TheTaskAndEventPagesSearchWithTheBlackField)
{
    importCalendar(QStringLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Picker//EN\r\n"
                                  "BEGIN:VEVENT\r\nUID:search-e1\r\nDTSTART:20260130T090000Z\r\n"
                                  "DTEND:20260130T100000Z\r\nSUMMARY:Trip to the seaside\r\nEND:VEVENT\r\n"
                                  "BEGIN:VEVENT\r\nUID:search-e2\r\nDTSTART:20260131T090000Z\r\n"
                                  "DTEND:20260131T100000Z\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\n"
                                  "BEGIN:VTODO\r\nUID:search-t1\r\nSUMMARY:Water the plants\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:search-t2\r\nSUMMARY:Call the garage\r\nEND:VTODO\r\n"
                                  "END:VCALENDAR\r\n"));
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    const QString picker = QStringLiteral("Data Picker");
    const struct {
        QString page, list, word, kept;
    } pages[] = {
        {QStringLiteral("Data Picker - Tasks"), QStringLiteral("pickerTaskTableView"), QStringLiteral("PLANT"),
         QStringLiteral("Water the plants")},
        {QStringLiteral("Data Picker - Events"), QStringLiteral("pickerEventTableView"), QStringLiteral("seaside"),
         QStringLiteral("Trip to the seaside")},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.page.toStdString());
        showDataPickerPage(page.page);
        sync();
        const Locator list{.window = picker, .name = page.list};
        ASSERT_TRUE(waitUntil([&] { return rows(list).size() == 2; })) << rows(list).join(u'|').toStdString();
        const QJsonArray fields = widgets(picker, QStringLiteral("WTKHUDSearchField"));
        ASSERT_EQ(fields.size(), 1) << "the page's search field";
        const Locator search{.window = picker, .cls = QStringLiteral("WTKHUDSearchField")};
        type(page.word, search);
        sync();
        QStringList kept = rows(list);
        ASSERT_EQ(kept.size(), 1) << kept.join(u'|').toStdString();
        EXPECT_TRUE(kept.first().startsWith(page.kept)) << kept.first().toStdString();
        // The cancel mark at the field's right end clears the search.
        const QJsonArray r = fields.at(0).toObject().value(QLatin1String("rect")).toArray();
        click(search, QPoint(r[2].toInt() - 10, 9));
        sync();
        EXPECT_FALSE(value(search).value(QLatin1String("texts")).toArray().contains(page.word))
            << QJsonDocument(value(search)).toJson().toStdString();
        EXPECT_EQ(rows(list).size(), 2) << rows(list).join(u'|').toStdString();
    }
    QDir().mkpath(galleryDirectory());
    screenshot(QDir(galleryDirectory()).filePath(QStringLiteral("DataPicker-events-search.png")), picker);
}

} // namespace
} // namespace programtest
