// The communication center as a person uses it in the assembled program:
// records logged from the File menu are found again through the sources
// outline (by kind, by a smart filter made in the rule editor), through the
// search field and in the details pane; opened in a window of their own;
// and deleted from the list once the user agreed.

#include "ProgramFixture.h"

#include <QDir>
#include <QFile>

#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace programtest {
namespace {

class CommunicationCenterJourney : public StartedProgramFixture
{
protected:
    const QString kMain = QStringLiteral("WABMainWindow");
    const Locator results{.window = kMain, .name = QStringLiteral("WABComCenterResultTable")};
    const Locator sources{.window = kMain, .name = QStringLiteral("WABComPluginOutlineView")};

    // The subjects the records list shows, of those given.
    QStringList listed(const QStringList &subjects)
    {
        QStringList found;
        const QStringList shown = rows(results);
        for (const QString &subject : subjects)
            if (std::any_of(shown.begin(), shown.end(), [&](const QString &row) { return row.contains(subject); }))
                found << subject;
        return found;
    }

    // The texts the shown widgets of the details pane show, joined.
    QString paneTexts()
    {
        QStringList texts;
        const QRect area = rectOf(value({.window = kMain, .name = QStringLiteral("WABComDetailsView")}));
        for (const QJsonValue &widget : widgets(kMain))
            if (!widget.toObject().value(QLatin1String("hidden")).toBool() && area.contains(rectOf(widget.toObject())))
                for (const QJsonValue &text : widget.toObject().value(QLatin1String("texts")).toArray())
                    texts << text.toString();
        return texts.join(u'|');
    }

    // Two phone calls logged, every communication listed, the first shown
    // in the details pane opened with its button.
    void showTheFirstOfTwoCallsInThePane(const QString &first, const QString &second)
    {
        chooseModule(QStringLiteral("Communications"));
        ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), first));
        ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), second));
        ASSERT_TRUE(select(QStringLiteral("All Communications"), sources));
        sync();
        ASSERT_TRUE(select(first, results)) << rows(results).join(u'|').toStdString();
        sync();
        click({.window = kMain, .name = QStringLiteral("WABComCenterDetailsButton")});
        sync();
        ASSERT_TRUE(eventually([&] { return paneTexts().contains(first); })) << paneTexts().toStdString();
    }

    // The sources outline's rows, their first cell only.
    QStringList sourceNames()
    {
        QStringList names;
        for (const QString &row : rows(sources))
            names << row.section(QLatin1Char('\t'), 0, 0).trimmed();
        return names;
    }
};

TEST_F(CommunicationCenterJourney, RecordsAreFoundBySourceSmartFilterAndSearchAndDeletedOnceAgreed)
{
    const QString call = QStringLiteral("Call about the 50% \"roof\" offer");
    const QString chat = QStringLiteral("Chat about the garden");
    const QString fax = QStringLiteral("Fax of the roof plans");
    const QStringList all{call, chat, fax};
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), call));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Chat"), chat));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Fax"), fax));

    // The outline: the store-wide source, the kinds by name, the default
    // smart filters.
    const QStringList names = sourceNames();
    const QStringList expectedStart{QStringLiteral("COMMUNICATIONS"), QStringLiteral("All Communications"),
                                    QStringLiteral("Chats"),          QStringLiteral("Emails"),
                                    QStringLiteral("Faxes"),          QStringLiteral("Mailings"),
                                    QStringLiteral("Phone Calls"),    QStringLiteral("SMS"),
                                    QStringLiteral("SMART FILTERS"),  QStringLiteral("Today's Communications")};
    ASSERT_EQ(names.mid(0, expectedStart.size()), expectedStart) << names.join(u'|').toStdString();

    // A kind lists its own records only; the store-wide source all of them.
    struct Source
    {
        QString name;
        QStringList shows;
    };
    const QList<Source> bySource{
        {QStringLiteral("Phone Calls"), {call}},
        {QStringLiteral("Chats"), {chat}},
        {QStringLiteral("Faxes"), {fax}},
        {QStringLiteral("Today's Communications"), all},
        {QStringLiteral("Last 15 days phone calls"), {call}},
        {QStringLiteral("All Communications"), all},
    };
    for (const Source &source : bySource) {
        ASSERT_TRUE(select(source.name, sources)) << source.name.toStdString();
        sync();
        EXPECT_EQ(listed(all), source.shows) << source.name.toStdString() << ": " << rows(results).join(u'|').toStdString();
    }

    // The search field narrows the records of the source shown.
    const Locator search{.window = kMain, .cls = QStringLiteral("QLineEdit"), .name = QStringLiteral("SearchModuleToolbarItem")};
    // Empty, it names what it searches: every kind, for the store-wide source.
    EXPECT_TRUE(eventually([&] { return text(search) == QStringLiteral("Search All Communications"); }))
        << text(search).toStdString();
    focus(search);
    type(QStringLiteral("roof"));
    key(QStringLiteral("Return"), search);
    sync();
    EXPECT_EQ(listed(all), (QStringList{call, fax})) << rows(results).join(u'|').toStdString();
    key(QStringLiteral("Ctrl+A"), search);
    key(QStringLiteral("Backspace"), search);
    sync();
    EXPECT_EQ(listed(all), all);

    // A smart filter made in the rule editor: the subject holds a text with
    // a per cent sign and quotes, taken as it is.
    const QString editor = QStringLiteral("Smart List");
    const QString offers = QStringLiteral("Roof offers");
    ASSERT_TRUE(menu(QStringLiteral("Comm. > New Smart Filter…")));
    sync();
    type(offers, {.window = editor, .cls = QStringLiteral("QLineEdit")});
    focus({.window = editor, .cls = QStringLiteral("QComboBox"), .index = 1});
    type(QStringLiteral("Subject"));
    type(QStringLiteral("50% \"roof\""), {.window = editor, .cls = QStringLiteral("QLineEdit"), .index = 1});
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_TRUE(isRunning()) << programOutput().toStdString();
    ASSERT_TRUE(sourceNames().contains(offers)) << sourceNames().join(u'|').toStdString();
    ASSERT_TRUE(select(offers, sources));
    sync();
    EXPECT_EQ(listed(all), QStringList{call}) << rows(results).join(u'|').toStdString();

    // Opened from the list: a window of its own, titled by the subject.
    ASSERT_TRUE(select(QStringLiteral("All Communications"), sources));
    sync();
    // A click, then the second press as a double click, as a window system
    // delivers them.
    ASSERT_TRUE(select(chat, results)) << rows(results).join(u'|').toStdString();
    ASSERT_TRUE(select(chat, results, true));
    // Its title carries the edited-document mark's placeholder.
    const auto chatWindowShown = [&] {
        const QStringList titles = windowTitles();
        return std::any_of(titles.begin(), titles.end(), [&](const QString &title) { return title.startsWith(chat); });
    };
    ASSERT_TRUE(eventually(chatWindowShown)) << windowTitles().join(u'|').toStdString();

    // Deleted from the list: the user is asked; Cancel keeps the record,
    // Delete removes it and closes its window.
    const auto deleteChat = [&](const QString &button) {
        ASSERT_TRUE(select(chat, results));
        key(QStringLiteral("Delete"), results);
        sync();
        ASSERT_FALSE(alerts().isEmpty()) << "deleting asks first";
        answer(button);
        sync();
    };
    ASSERT_NO_FATAL_FAILURE(deleteChat(QStringLiteral("Cancel")));
    EXPECT_EQ(listed(all), all);
    ASSERT_NO_FATAL_FAILURE(deleteChat(QStringLiteral("Delete")));
    EXPECT_EQ(listed(all), (QStringList{call, fax})) << rows(results).join(u'|').toStdString();
    EXPECT_FALSE(chatWindowShown()) << windowTitles().join(u'|').toStdString();

    // Kept: the deletion and the smart filter with its rule.
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Communications"));
    sync();
    EXPECT_FALSE(storesHold(chat));
    ASSERT_TRUE(select(offers, sources)) << sourceNames().join(u'|').toStdString();
    sync();
    EXPECT_EQ(listed(all), QStringList{call}) << rows(results).join(u'|').toStdString();
}

// A call logged from a contact's communications tab concerns the contact:
// the tab lists it, and the center lists it under the contact among the
// people of the call's kind.
// While the records have the focus, the menu bar's Comm. > Categories items
// label the selected record, the item of its category then ticked.
// A smart-filter file that cannot be read is kept aside for recovery at the
// next start, the user is told where, and the four default filters take its
// place in the sources outline and in a new file.
TEST_F(CommunicationCenterJourney, AnUnreadableSmartFilterFileGivesWayToTheDefaultFilters)
{
    const QString path = dataFolder() + QStringLiteral("/Communications/CommunicationSmartFilters.data");
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();
    {
        QFile junk(path);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
        junk.write("bplist00 no filters here");
    }
    ASSERT_TRUE(start());
    EXPECT_TRUE(waitUntil([&] {
        return alerts().join(u'|').contains(QLatin1String("Your smart filters could not be read."));
    }, 10000)) << alerts().join(u'|').toStdString();
    answer(QStringLiteral("OK"));
    sync();
    QFile kept(path + QStringLiteral(".unreadable"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("bplist00 no filters here"));
    chooseModule(QStringLiteral("Communications"));
    const QStringList names = sourceNames();
    for (const char *filter : {"SMART FILTERS", "Today's Communications", "Modified in last 10 days",
                               "Last 15 days phone calls", "Sent emails of the last 3 days"})
        EXPECT_TRUE(names.contains(QLatin1String(filter))) << filter << ": " << names.join(u'|').toStdString();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("bplist00")) << "a new archive of the defaults";
}

// The sources are the modules' titled pane "Sources", the calendar size
// button in the corner of its title band. With the phone backups on, a
// device of the backup folder is listed under "DEVICES", folded: its
// triangle or the Right key opens it, a double click (which edits smart
// filters) does not.
TEST_F(CommunicationCenterJourney, TheSourcesPaneIsTitledAndItsDevicesFoldUnderTheirTriangles)
{
    ASSERT_EQ(quit(), 0) << programOutput().toStdString();
    setStoredDefault(QStringLiteral("3.7_iPhoneEnabled"), true);
    ASSERT_TRUE(QDir(home()).mkpath(QStringLiteral("Library/Application Support/MobileSync/Backup/0a1b2c")));
    writeHomeFile(QStringLiteral("Library/Application Support/MobileSync/Backup/0a1b2c/Info.plist"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                  "<key>Display Name</key><string>Pocket phone</string></dict></plist>\n");
    ASSERT_TRUE(start());
    chooseModule(QStringLiteral("Communications"));
    sync();

    QJsonObject pane;
    for (const QJsonValue &widget : widgets(kMain, QStringLiteral("WABPluginView")))
        if (widget.toObject().value(QLatin1String("name")).toString() == QLatin1String("WABComPluginView"))
            pane = widget.toObject();
    ASSERT_FALSE(pane.isEmpty()) << "the sources are not a titled pane";
    const QRect paneRect = rectOf(pane);
    const QRect button = rectOf(value({.window = kMain, .name = QStringLiteral("WABComPluginResizeButton")}));
    EXPECT_EQ(button.size(), QSize(16, 17));
    EXPECT_LT(button.top() - paneRect.top(), 20) << "in the title band";
    EXPECT_LT(paneRect.right() - button.right(), 20) << "at its right end";

    const QStringList folded = sourceNames();
    ASSERT_EQ(folded.mid(folded.indexOf(QStringLiteral("DEVICES"))), QStringList{QStringLiteral("DEVICES")})
        << folded.join(u'|').toStdString();
    const QRect devices = rowRect(sources, QStringLiteral("DEVICES"));
    ASSERT_TRUE(devices.isValid());
    doubleClick(sources, QPoint(devices.left() + 30, devices.center().y()));
    sync();
    EXPECT_EQ(sourceNames(), folded) << "a double click folds nothing";

    // The triangle sits in the indent left of the row.
    click(sources, QPoint(devices.left() - 8, devices.center().y()));
    EXPECT_EVENTUALLY(sourceNames().contains(QStringLiteral("Pocket phone"))) << sourceNames().join(u'|').toStdString();
    ASSERT_TRUE(select(QStringLiteral("Pocket phone"), sources));
    sync();
    key(QStringLiteral("Right"));
    EXPECT_EVENTUALLY_EQ(sourceNames().mid(sourceNames().indexOf(QStringLiteral("DEVICES"))),
                         (QStringList{"DEVICES", "Pocket phone", "Phone Calls", "SMS"}));
    ASSERT_TRUE(select(QStringLiteral("Today's Communications"), sources));
    sync();
    screenshot(galleryDirectory() + QStringLiteral("/program/comcenter-sources-devices.png"), kMain);
}

// Edit > Delete in the focused sources deletes the selected smart filter at
// once; it is off on any other source.
TEST_F(CommunicationCenterJourney, EditDeleteInTheSourcesDeletesTheSelectedSmartFilterOnly)
{
    chooseModule(QStringLiteral("Communications"));
    const auto deleteOffersOn = [&](const QString &source) {
        EXPECT_TRUE(select(source, sources));
        focus(sources);
        sync();
        return menuEnabled(QStringLiteral("Edit > Delete"));
    };
    EXPECT_FALSE(deleteOffersOn(QStringLiteral("Chats")));
    EXPECT_TRUE(deleteOffersOn(QStringLiteral("Modified in last 10 days")));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    sync();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join(u'|').toStdString();
    EXPECT_EVENTUALLY(!sourceNames().contains(QStringLiteral("Modified in last 10 days")))
        << sourceNames().join(u'|').toStdString();
    EXPECT_TRUE(sourceNames().contains(QStringLiteral("Chats")));
    EXPECT_EQ(sourceNames().filter(QStringLiteral("Today's Communications")).size(), 1);
}

// The arrow keys in the sources pass over the group titles: the next or
// previous source is chosen at once, and Up on the first source stays there.
TEST_F(CommunicationCenterJourney, TheArrowKeysInTheSourcesPassOverTheGroupTitles)
{
    chooseModule(QStringLiteral("Communications"));
    const auto selectedSource = [&] {
        const QStringList shown = rows(sources);
        const QList<int> selected = selectedRows(sources);
        return selected.size() == 1 ? shown.value(selected.first()).section(u'\t', 0, 0) : QString();
    };
    struct Case {
        const char *from;
        const char *keys;
        const char *to;
    };
    const Case cases[] = {
        {"SMS", "Down", "Today's Communications"},
        {"Today's Communications", "Up", "SMS"},
        {"All Communications", "Up", "All Communications"},
        {"Faxes", "Home", "All Communications"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(select(QString::fromUtf8(c.from), sources)) << c.from;
        focus(sources);
        sync();
        key(QString::fromUtf8(c.keys), sources);
        SCOPED_TRACE(std::string(c.from) + " " + c.keys);
        EXPECT_EVENTUALLY_EQ(selectedSource(), QString::fromUtf8(c.to));
    }
}

TEST_F(CommunicationCenterJourney, TheMenuBarsCategoriesLabelTheSelectedRecord)
{
    const QString subject = QStringLiteral("Call about the gutter");
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), subject));
    ASSERT_TRUE(select(subject, results)) << rows(results).join(u'|').toStdString();
    focus(results);
    const QString customers = QStringLiteral("Comm. > Categories > Customers");
    ASSERT_TRUE(menuEnabled(customers));
    ASSERT_TRUE(menu(customers));
    const auto category = [&] {
        return storeRows(Store::Communications, QStringLiteral("SELECT a_primaryCategoryId FROM t_CoreRecord WHERE a_subject = ?"),
                         {subject})
            .value(0)
            .value(0)
            .toString();
    };
    EXPECT_EVENTUALLY_EQ(category(), QStringLiteral("3"));
    focus(results);
    EXPECT_TRUE(call(QStringLiteral("menu"), {{QLatin1String("path"), customers}, {QLatin1String("dry"), true}})
                    .value(QLatin1String("checked"))
                    .toBool());
}

TEST_F(CommunicationCenterJourney, ACallLoggedFromAContactsTabIsListedThereAndUnderTheContact)
{
    makeSampleRecords({QStringLiteral("Ada")}, 0);
    chooseModule(QStringLiteral("Contacts"));
    ASSERT_TRUE(select(QStringLiteral("Ada"), {.window = kMain}));
    sync();
    // The third tab under the list: the contact's communications.
    showLowerTab(2, 5);
    const QString subject = QStringLiteral("Call about the analytical engine");
    click({.window = kMain, .name = QStringLiteral("addRecordButton")});
    choosePopupItem(QStringLiteral("New Call"));
    finishCommunication(subject);
    const auto tabLists = [&] {
        for (const QJsonValue &view : widgets(kMain, QStringLiteral("WABComTableView")))
            if (!view.toObject().value(QLatin1String("hidden")).toBool()
                && rows({.window = kMain, .name = view.toObject().value(QLatin1String("name")).toString()})
                       .join(u'|')
                       .contains(subject))
                return true;
        return false;
    };
    EXPECT_TRUE(eventually(tabLists)) << "the contact's tab lists the call";

    chooseModule(QStringLiteral("Communications"));
    ASSERT_TRUE(select(QStringLiteral("Phone Calls"), sources));
    sync();
    EXPECT_EQ(listed({subject}), QStringList{subject}) << rows(results).join(u'|').toStdString();
    const Locator people{.window = kMain, .name = QStringLiteral("WABComCenterPeople")};
    const QStringList persons = rows(people);
    ASSERT_TRUE(std::any_of(persons.begin(), persons.end(), [](const QString &row) { return row.contains(QLatin1String("Ada")); }))
        << persons.join(u'|').toStdString();
    ASSERT_TRUE(select(QStringLiteral("Ada"), people));
    sync();
    EXPECT_EQ(listed({subject}), QStringList{subject}) << rows(results).join(u'|').toStdString();
}

// The people search looks through the whole card: a company, a phone number
// or a city finds the contact, and the list's header counts the label's people.
TEST_F(CommunicationCenterJourney, ThePeopleSearchFindsContactsByAnyPartOfTheirCard)
{
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("people.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                                 "ORG:Analytical Engines\r\nTEL;TYPE=WORK:+44 1632 960123\r\n"
                                 "ADR;TYPE=WORK:;;1 Mill Lane;Marlow;;SL7 1AA;United Kingdom\r\nEND:VCARD\r\n"
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Brown;Bob;;;\r\nFN:Bob Brown\r\n"
                                 "EMAIL:bob@example.org\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();
    chooseModule(QStringLiteral("Contacts"));
    for (const QString &name : {QStringLiteral("Ada Lovelace"), QStringLiteral("Bob Brown")}) {
        ASSERT_TRUE(select(name, {.window = kMain}));
        sync();
        showLowerTab(2, 5);
        click({.window = kMain, .name = QStringLiteral("addRecordButton")});
        choosePopupItem(QStringLiteral("New Call"));
        finishCommunication(QStringLiteral("Call with ") + name);
    }

    chooseModule(QStringLiteral("Communications"));
    ASSERT_TRUE(select(QStringLiteral("Phone Calls"), sources));
    sync();
    const Locator people{.window = kMain, .name = QStringLiteral("WABComCenterPeople")};
    const Locator search{.window = kMain, .name = QStringLiteral("WABComCenterPeopleSearch")};
    ASSERT_TRUE(waitUntil([&] { return rows(people).size() == 3; })) << rows(people).join(u'|').toStdString();
    EXPECT_EQ(text({.window = kMain, .name = QStringLiteral("WABComCenterPeopleHeader")}), QStringLiteral("Contacts (2)"));
    EXPECT_EQ(text({.window = kMain, .name = QStringLiteral("WABComCenterLabelsHeader")}), QStringLiteral("Browser"));
    // The grip in the labels header's corner widens the labels list.
    const Locator labels{.window = kMain, .name = QStringLiteral("WABComCenterLabels")};
    const auto labelsWidth = [&] { return value(labels).value(QLatin1String("rect")).toArray().at(2).toInt(); };
    const int before = labelsWidth();
    drag({.window = kMain, .name = QStringLiteral("WABComCenterLabelsGrip")}, QPoint(8, 8), QPoint(48, 8));
    sync();
    EXPECT_EVENTUALLY_EQ(labelsWidth(), before + 40);

    // The keys go to the field itself: the focus a closing menu hands back
    // comes late on a busy machine, and the field's text is what is read.
    const auto retype = [&](const QString &typed) {
        focus(search);
        key(QStringLiteral("ctrl+a"), search);
        type(typed, search);
        EXPECT_EVENTUALLY_EQ(text(search), typed);
    };
    const struct { QString typed; QStringList shown; } cases[] = {
        {QStringLiteral("analytical"), {QStringLiteral("All"), QStringLiteral("Ada Lovelace")}},
        {QStringLiteral("marlow"), {QStringLiteral("All"), QStringLiteral("Ada Lovelace")}},
        {QStringLiteral("960123"), {QStringLiteral("All"), QStringLiteral("Ada Lovelace")}},
        {QStringLiteral("bob@example"), {QStringLiteral("All"), QStringLiteral("Bob Brown")}},
        {QStringLiteral("nowhere"), {QStringLiteral("All")}},
    };
    for (const auto &c : cases) {
        retype(c.typed);
        EXPECT_TRUE(waitUntil([&] { return rows(people) == c.shown; }))
            << c.typed.toStdString() << ": " << rows(people).join(u'|').toStdString();
    }

    // The glass at the start of the field chooses how the words match; the
    // people are filtered again at once by what is typed.
    const auto choose = [&](const QString &item) {
        click({.window = kMain, .name = QStringLiteral("WABComCenterPeopleSearchOptions")});
        sync();
        choosePopupItem(item);
        sync();
    };
    const QStringList both{QStringLiteral("All"), QStringLiteral("Ada Lovelace"), QStringLiteral("Bob Brown")};
    retype(QStringLiteral("ada bob"));
    EXPECT_TRUE(waitUntil([&] { return rows(people) == both; })) << rows(people).join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("All Words")));
    EXPECT_TRUE(waitUntil([&] { return rows(people) == QStringList{QStringLiteral("All")}; }))
        << rows(people).join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Any Word")));
    EXPECT_TRUE(waitUntil([&] { return rows(people) == both; })) << rows(people).join(u'|').toStdString();
    retype(QStringLiteral("ADA"));
    EXPECT_TRUE(waitUntil([&] { return rows(people).size() == 2; })) << rows(people).join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(choose(QStringLiteral("Case Sensitive")));
    EXPECT_TRUE(waitUntil([&] { return rows(people) == QStringList{QStringLiteral("All")}; }))
        << rows(people).join(u'|').toStdString();
    ASSERT_EQ(quit(), 0);
    EXPECT_EQ(storedDefault(QStringLiteral("WABComCenterControllerContactSearchFieldSyntaxTag")).toInt(), 0);
    EXPECT_TRUE(storedDefault(QStringLiteral("WABComCenterControllerContactSearchFieldIsCaseSensitive")).toBool());
}

// Left and right move between the sources, the labels and the people.
TEST_F(CommunicationCenterJourney, LeftAndRightMoveBetweenTheSourcesTheLabelsAndThePeople)
{
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Call of the day")));
    ASSERT_TRUE(select(QStringLiteral("Phone Calls"), sources));
    sync();
    const auto focused = [&] {
        for (const QJsonValue &widget : widgets(kMain))
            if (widget.toObject().value(QLatin1String("focus")).toBool())
                return widget.toObject().value(QLatin1String("name")).toString();
        return QString();
    };
    const Locator labels{.window = kMain, .name = QStringLiteral("WABComCenterLabels")};
    ASSERT_TRUE(select(QStringLiteral("All"), labels));
    sync();
    EXPECT_EVENTUALLY_EQ(focused(), QStringLiteral("WABComCenterLabels"));
    key(QStringLiteral("Right"));
    EXPECT_EVENTUALLY_EQ(focused(), QStringLiteral("WABComCenterPeople"));
    key(QStringLiteral("Left"));
    EXPECT_EVENTUALLY_EQ(focused(), QStringLiteral("WABComCenterLabels"));
    key(QStringLiteral("Left"));
    EXPECT_EVENTUALLY_EQ(focused(), QStringLiteral("WABComPluginOutlineView"));
}

// The details pane is closed at a first start; the button at the right of
// the list's title opens it on the selected record, and it stays open at the
// next start.
TEST_F(CommunicationCenterJourney, TheDetailsButtonOpensThePaneOnTheSelectedRecordAndItStaysOpen)
{
    const QString subject = QStringLiteral("Call about the lighthouse");
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), subject));
    // The driver finds shown widgets only.
    const auto paneShown = [&] {
        const QJsonArray all = widgets(kMain);
        return std::any_of(all.begin(), all.end(), [](const QJsonValue &widget) {
            return widget.toObject().value(QLatin1String("name")).toString() == QLatin1String("WABComDetailsView")
                && !widget.toObject().value(QLatin1String("hidden")).toBool();
        });
    };
    EXPECT_FALSE(paneShown());

    ASSERT_TRUE(select(subject, results));
    click({.window = kMain, .name = QStringLiteral("WABComCenterDetailsButton")});
    sync();
    ASSERT_TRUE(paneShown());
    EXPECT_TRUE(eventually([&] { return paneTexts().contains(subject); })) << paneTexts().toStdString();

    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Communications"));
    sync();
    EXPECT_TRUE(paneShown()) << "open again at the next start";
    click({.window = kMain, .name = QStringLiteral("WABComCenterDetailsButton")});
    sync();
    EXPECT_FALSE(paneShown()) << "the button closes it again";
}

// The subject at the top of the details pane stands alone: no read-only
// mark is drawn at the end of its row.
TEST_F(CommunicationCenterJourney, TheDetailsPanesSubjectCarriesNoReadOnlyMark)
{
    const QString subject = QStringLiteral("Call about the harbour fees");
    ASSERT_NO_FATAL_FAILURE(showTheFirstOfTwoCallsInThePane(subject, QStringLiteral("Call about the ferry")));
    const QRect pane = rectOf(value({.window = kMain, .name = QStringLiteral("WABComDetailsView")}));
    const QRect title = rectOf(value({.window = kMain, .cls = QStringLiteral("WTKARTitleTextField")}));
    ASSERT_TRUE(pane.contains(title.center())) << "the subject field is in the pane";
    for (const QJsonValue &widget : widgets(kMain, QStringLiteral("QLabel"))) {
        const QJsonObject label = widget.toObject();
        const QRect place = rectOf(label);
        if (label.value(QLatin1String("hidden")).toBool() || !pane.contains(place.center()))
            continue;
        EXPECT_FALSE(place.center().y() >= title.top() && place.center().y() <= title.bottom()
                     && place.left() >= title.left())
            << "a label beside the subject at " << place.x() << "," << place.y();
    }
}

// A call's length as the store keeps it, seconds with a fraction, reads in
// whole seconds in the details pane: 3599.6 seconds are 00 59 59, not an
// hour.
TEST_F(CommunicationCenterJourney, ACallsStoredLengthReadsInWholeSeconds)
{
    const QString subject = QStringLiteral("Call about the tide tables");
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), subject));
    changeStore(Store::Communications, QStringLiteral("UPDATE t_CoreRecord SET a_duration = ? WHERE a_subject = ?"),
                {3599.6, subject});
    ASSERT_NO_FATAL_FAILURE(restartOnTheSameHome());
    chooseModule(QStringLiteral("Communications"));
    ASSERT_TRUE(select(subject, results));
    click({.window = kMain, .name = QStringLiteral("WABComCenterDetailsButton")});
    sync();

    // The hour, minute and second fields of the Duration row, left to right.
    const auto shownLength = [&] {
        const QRect hour = rectOf(value({.window = kMain, .cls = QStringLiteral("WTKARUnitTextField"),
                                         .label = QStringLiteral("Duration")}));
        QList<std::pair<int, QString>> fields;
        for (const QJsonValue &widget : widgets(kMain, QStringLiteral("WTKARUnitTextField"))) {
            const QJsonObject field = widget.toObject();
            if (!hour.isEmpty() && !field.value(QLatin1String("hidden")).toBool()
                && rectOf(field).center().y() == hour.center().y())
                fields.append({rectOf(field).x(), field.value(QLatin1String("texts")).toArray().at(0).toString()});
        }
        std::sort(fields.begin(), fields.end());
        QStringList texts;
        for (const auto &field : std::as_const(fields))
            texts << field.second;
        return texts;
    };
    const QStringList expected{QStringLiteral("00"), QStringLiteral("59"), QStringLiteral("59")};
    EXPECT_TRUE(eventually([&] { return shownLength() == expected; })) << shownLength().join(u'|').toStdString();
}

// The rule editor of a new smart filter offers the categories of
// communications to choose from, without the "none" category.
TEST_F(CommunicationCenterJourney, ASmartFilterRuleOnCategoriesOffersTheCategoriesOfCommunications)
{
    chooseModule(QStringLiteral("Communications"));
    const QString editor = QStringLiteral("Smart List");
    ASSERT_TRUE(menu(QStringLiteral("Comm. > New Smart Filter…")));
    sync();
    focus({.window = editor, .cls = QStringLiteral("QComboBox"), .index = 1});
    type(QStringLiteral("Categories"));
    sync();
    QStringList offered;
    for (int index = 2; index < 6 && offered.isEmpty(); ++index) {
        const QJsonArray items =
            value({.window = editor, .cls = QStringLiteral("QComboBox"), .index = index}).value(QLatin1String("items")).toArray();
        if (items.contains(QStringLiteral("Work")))
            offered = QJsonValue(items).toVariant().toStringList();
    }
    EXPECT_TRUE(offered.contains(QStringLiteral("Customers"))) << offered.join(u'|').toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("None")) || offered.contains(QStringLiteral("No Category")))
        << offered.join(u'|').toStdString();
    answer(QStringLiteral("Cancel"));
}

// The bar below the records: the Add pop-up makes a record of the kind
// chosen, Remove works on the selection only, the Actions pop-up offers the
// commands of the context menu, and the links button opens and closes the
// links pane.
TEST_F(CommunicationCenterJourney, TheBarBelowTheRecordsAddsRemovesOffersActionsAndTogglesTheLinks)
{
    const QString call = QStringLiteral("Call about the barn door");
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), call));
    ASSERT_TRUE(select(QStringLiteral("All Communications"), sources));
    sync();
    const auto popupTexts = [&] {
        QStringList texts;
        for (const QJsonValue &item : popupItems())
            texts << item.toObject().value(QLatin1String("text")).toString();
        return texts;
    };

    const Locator remove{.window = kMain, .name = QStringLiteral("removeRecordButton")};
    EXPECT_FALSE(value(remove).value(QLatin1String("enabled")).toBool()) << "nothing selected";
    ASSERT_TRUE(select(call, results)) << rows(results).join(u'|').toStdString();
    sync();
    EXPECT_TRUE(value(remove).value(QLatin1String("enabled")).toBool());
    click(remove);
    sync();
    ASSERT_FALSE(alerts().isEmpty()) << "removing asks first";
    answer(QStringLiteral("Cancel"));
    sync();
    EXPECT_EQ(listed({call}), QStringList{call});

    click({.window = kMain, .name = QStringLiteral("actionsRecordButton")});
    const QStringList actions = popupTexts();
    EXPECT_TRUE(actions.contains(QStringLiteral("Create Event"))) << actions.join(u'|').toStdString();
    EXPECT_TRUE(actions.contains(QStringLiteral("Print..."))) << actions.join(u'|').toStdString();
    key(QStringLiteral("Escape"));
    sync();

    // The links pane (the only links list the module shows) closes and opens.
    const auto linksShown = [&] {
        for (const QJsonValue &widget : widgets(kMain)) {
            const QJsonObject object = widget.toObject();
            if (object.value(QLatin1String("name")).toString() == QLatin1String("WABLinksView"))
                return true;
        }
        return false;
    };
    const bool shownAtFirst = linksShown();
    click({.window = kMain, .name = QStringLiteral("showTabsButton")});
    sync();
    EXPECT_NE(linksShown(), shownAtFirst);
    click({.window = kMain, .name = QStringLiteral("showTabsButton")});
    sync();
    EXPECT_EQ(linksShown(), shownAtFirst);

    const int windowsBefore = int(windowTitles().size());
    click({.window = kMain, .name = QStringLiteral("addRecordButton")});
    const QStringList kinds = popupTexts();
    EXPECT_EQ(kinds.mid(kinds.size() - 5),
              (QStringList{"New Chat", "New Fax", "New Mailing", "New Call", "SMS"}))
        << kinds.join(u'|').toStdString();
    choosePopupItem(QStringLiteral("SMS"));
    sync();
    EXPECT_EVENTUALLY(int(windowTitles().size()) > windowsBefore) << windowTitles().join(u'|').toStdString();
}

// The column pull-down of the records' header: every column by its title
// (the picture columns by their tool tips), the main three never hidden;
// "Reset To Default" hides the sender, recipients and note columns again.
TEST_F(CommunicationCenterJourney, TheColumnMenuShowsAndHidesTheColumnsTheUserMayHide)
{
    chooseModule(QStringLiteral("Communications"));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Apples call")));
    ASSERT_NO_FATAL_FAILURE(logCommunication(QStringLiteral("File > New > New Phone Call"), QStringLiteral("Zebras call")));
    ASSERT_TRUE(select(QStringLiteral("All Communications"), sources));
    sync();
    // A click on the Summary header sorts on it; a second one the other way.
    const auto firstListed = [&] { return listed({QStringLiteral("Apples call")}).isEmpty() ? QString() : rows(results).value(0); };
    const auto headerPoint = [&](const QString &title) {
        for (const TableColumn &column : tableColumns(results))
            if (column.title == title)
                return QPoint(column.left + column.width / 2, 8);
        return QPoint();
    };
    // The lower tabs' lists have a header and a corner of the same classes:
    // those of the records' list lie within its table.
    const auto rectOf = [&](const Locator &widget) {
        const QJsonArray r = value(widget).value(QLatin1String("rect")).toArray();
        return r.size() == 4 ? QRect(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt()) : QRect();
    };
    const QRect table = rectOf(results);
    const auto withinTable = [&](const QString &cls) {
        for (int i = 0; i < 8; ++i) {
            const Locator candidate{.window = kMain, .cls = cls, .index = i};
            if (table.contains(rectOf(candidate).center()))
                return candidate;
        }
        return Locator{.window = kMain, .cls = cls};
    };
    const Locator header = withinTable(QStringLiteral("WTKTableHeaderView"));
    ASSERT_FALSE(headerPoint(QStringLiteral("Summary")).isNull());
    click(header, headerPoint(QStringLiteral("Summary")));
    EXPECT_TRUE(firstListed().contains(QStringLiteral("Apples call"))) << rows(results).join(u'|').toStdString();
    click(header, headerPoint(QStringLiteral("Summary")));
    EXPECT_TRUE(firstListed().contains(QStringLiteral("Zebras call"))) << rows(results).join(u'|').toStdString();

    const auto shownColumns = [&] { return value(results).value(QLatin1String("columns")).toVariant().toStringList(); };
    EXPECT_FALSE(shownColumns().contains(QStringLiteral("Sender"))) << shownColumns().join(u',').toStdString();
    const Locator corner = withinTable(QStringLiteral("WTKCornerPopUpButton"));
    click(corner);
    QHash<QString, bool> enabled;
    for (const QJsonValue &item : popupItems())
        enabled.insert(item.toObject().value(QLatin1String("text")).toString(),
                       item.toObject().value(QLatin1String("enabled")).toBool(true));
    for (const char *title : {"Email Read Status", "Sender", "Recipients", "Has Comments"})
        EXPECT_TRUE(enabled.value(QLatin1String(title))) << title << ": " << QStringList(enabled.keys()).join(u'|').toStdString();
    for (const char *title : {"Summary", "Date"})
        EXPECT_FALSE(enabled.value(QLatin1String(title), true)) << title;
    choosePopupItem(QStringLiteral("Sender"));
    EXPECT_TRUE(shownColumns().contains(QStringLiteral("Sender"))) << shownColumns().join(u',').toStdString();
    click(corner);
    choosePopupItem(QStringLiteral("Reset To Default"));
    EXPECT_FALSE(shownColumns().contains(QStringLiteral("Sender"))) << shownColumns().join(u',').toStdString();
    EXPECT_TRUE(shownColumns().contains(QStringLiteral("Summary")));

    // A right click anywhere on the header opens the same column menu.
    rightClick(header, headerPoint(QStringLiteral("Date")));
    QStringList texts;
    for (const QJsonValue &item : popupItems())
        texts << item.toObject().value(QLatin1String("text")).toString();
    for (const char *title : {"Sender", "Reset To Default", "Auto resize all columns"})
        EXPECT_TRUE(texts.contains(QLatin1String(title))) << title << ": " << texts.join(u'|').toStdString();
    choosePopupItem(QStringLiteral("Sender"));
    EXPECT_TRUE(shownColumns().contains(QStringLiteral("Sender"))) << shownColumns().join(u',').toStdString();
}

// While the details pane edits a record, a row the user picks leads neither
// the pane nor the status line; once the edit ends, the list and the pane
// follow the selection again.
TEST_F(CommunicationCenterJourney, WhileTheDetailsPaneEditsTheSelectionLeadsNeitherThePaneNorTheStatusLine)
{
    const QString first = QStringLiteral("Call about the harbour wall");
    const QString second = QStringLiteral("Call about the ferry times");
    ASSERT_NO_FATAL_FAILURE(showTheFirstOfTwoCallsInThePane(first, second));
    const Locator status{.window = kMain, .name = QStringLiteral("WABComCenterResultStatus")};
    const QString statusOfOne = text(status);
    EXPECT_TRUE(statusOfOne.startsWith(QStringLiteral("1 com. of 2"))) << statusOfOne.toStdString();

    click({.window = kMain, .name = QStringLiteral("WABComQuickEditButton")});
    sync();
    // Two rows picked: the pane keeps its record, the status line its count.
    ASSERT_TRUE(select(second, results));
    key(QStringLiteral("ctrl+a"));
    sync();
    EXPECT_EQ(text(status).toStdString(), statusOfOne.toStdString());
    EXPECT_TRUE(paneTexts().contains(first)) << paneTexts().toStdString();
    EXPECT_FALSE(paneTexts().contains(second)) << paneTexts().toStdString();

    // The edit ends: the edited record is selected again, and the list leads again.
    click({.window = kMain, .name = QStringLiteral("WABComQuickEditButton")});
    sync();
    EXPECT_EQ(text(status).toStdString(), statusOfOne.toStdString());
    ASSERT_TRUE(select(second, results));
    sync();
    EXPECT_TRUE(eventually([&] { return paneTexts().contains(second); })) << paneTexts().toStdString();
    EXPECT_TRUE(text(status).startsWith(QStringLiteral("1 com. of 2"))) << text(status).toStdString();
    key(QStringLiteral("ctrl+a"));
    sync();
    EXPECT_TRUE(text(status).startsWith(QStringLiteral("2 com. of 2"))) << text(status).toStdString();
}

// Deleting while the details pane edits a record: the edit goes on when
// another record goes or the user keeps the edited one, and ends once the
// edited record's deletion is agreed.
TEST_F(CommunicationCenterJourney, DeletingWhileTheDetailsPaneEditsEndsTheEditOnlyWithItsRecord)
{
    const QString edited = QStringLiteral("Call about the lighthouse");
    const QString other = QStringLiteral("Call about the buoys");
    ASSERT_NO_FATAL_FAILURE(showTheFirstOfTwoCallsInThePane(edited, other));
    click({.window = kMain, .name = QStringLiteral("WABComQuickEditButton")});
    sync();
    // The pane's title reads "Quick Edit" while it edits, "Details" otherwise.
    const auto editing = [&] { return paneTexts().split(u'|').contains(QStringLiteral("Quick Edit")); };
    ASSERT_TRUE(eventually(editing)) << paneTexts().toStdString();
    const auto deleteWithKey = [&](const QString &subject, const QString &button) {
        ASSERT_TRUE(select(subject, results)) << rows(results).join(u'|').toStdString();
        key(QStringLiteral("Delete"), results);
        sync();
        ASSERT_FALSE(alerts().isEmpty()) << "deleting asks first";
        answer(button);
        sync();
    };

    ASSERT_NO_FATAL_FAILURE(deleteWithKey(other, QStringLiteral("Delete")));
    EXPECT_EVENTUALLY(listed({edited, other}) == QStringList{edited}) << rows(results).join(u'|').toStdString();
    EXPECT_TRUE(editing()) << paneTexts().toStdString();

    ASSERT_NO_FATAL_FAILURE(deleteWithKey(edited, QStringLiteral("Cancel")));
    EXPECT_TRUE(editing()) << paneTexts().toStdString();
    EXPECT_EQ(listed({edited}), QStringList{edited});

    ASSERT_NO_FATAL_FAILURE(deleteWithKey(edited, QStringLiteral("Delete")));
    EXPECT_EVENTUALLY(listed({edited}).isEmpty()) << rows(results).join(u'|').toStdString();
    EXPECT_FALSE(editing()) << paneTexts().toStdString();
}

// A smart filter's list is titled "Communication Results" whichever filter
// it shows; a source's list takes the source's name.
TEST_F(CommunicationCenterJourney, ASmartFiltersListKeepsItsOwnTitle)
{
    chooseModule(QStringLiteral("Communications"));
    const auto shownTitles = [&] {
        QStringList titles;
        for (const QJsonValue &widget : widgets(kMain, QStringLiteral("QLabel"))) {
            const QJsonObject label = widget.toObject();
            if (label.value(QLatin1String("name")).toString() == QLatin1String("WABComCenterResultTitle")
                && !label.value(QLatin1String("hidden")).toBool())
                titles << label.value(QLatin1String("texts")).toArray().first().toString();
        }
        return titles;
    };
    ASSERT_TRUE(select(QStringLiteral("Today's Communications"), sources)) << sourceNames().join(u'|').toStdString();
    sync();
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("Communication Results")});
    ASSERT_TRUE(select(QStringLiteral("Phone Calls"), sources));
    sync();
    EXPECT_EQ(shownTitles(), QStringList{QStringLiteral("Phone Calls")});
}

// A saved column list that names columns this release lacks places every
// column it can; one that cannot take its saved place is logged and keeps
// its own.
TEST_F(CommunicationCenterJourney, ASavedColumnListNamingUnknownColumnsIsLoggedAndTheRestPlaced)
{
    ASSERT_EQ(quit(), 0);
    setStoredDefault(QStringLiteral("3.8_ComResultTableViewColumns"),
                     QStringList{QStringLiteral("summary"), QStringLiteral("gone1"), QStringLiteral("gone2"),
                                 QStringLiteral("gone3"), QStringLiteral("gone4"), QStringLiteral("gone5"),
                                 QStringLiteral("gone6"), QStringLiteral("date")});
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Communications"));
    sync();
    const QStringList shown = value(results).value(QLatin1String("columns")).toVariant().toStringList();
    EXPECT_EQ(shown.value(0), QStringLiteral("Summary")) << shown.join(u',').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Date"))) << shown.join(u',').toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("Sender"))) << shown.join(u',').toStdString();
    EXPECT_TRUE(programOutput().contains(
        "List of columns are : (summary, gone1, gone2, gone3, gone4, gone5, gone6, date) but required column is : date"))
        << programOutput().right(2000).toStdString();
}

} // namespace
} // namespace programtest
