// The people picker over the seeded book: its sorted lists and pop-up, the
// search (words, phrases, narrowing, case, custom-field labels), the store's
// changes, drags and opening a contact.

#include "ContactDetailsFixture.h"

#include "WABKPeoplePicker.h"
#include "WABKContactSearchQuery.h"
#include "WABKPeoplePickerSearch.h"
#include "WCKPersonCompare.h"
#include "WMEKRecipientPasteboard.h"
#include "WTKPickerListModel.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/testmain/GalleryHelper.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QScopeGuard>
#include <QTest>
#include <QTableView>

#include "WTKImageTextCellDelegate.h"
#include "WTKListSupport.h"
#include "WTKTableView.h"

using namespace abdtest;
using namespace platform;

namespace {

class Windows : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
    Q_INVOKABLE void openInSeparateWindowWithContactId(const QString &uid) { opened << uid; }
};

class PeoplePicker : public ContactDetails
{
protected:
    void SetUp() override
    {
        ContactDetails::SetUp();
        if (HasFatalFailure())
            return;
        setSyntax(0, false);
        picker = std::make_unique<WABKPeoplePicker>();
        picker->peoplePickerView();
        ClassRegistry::registerClass(QStringLiteral("WABContactLocalWindowController"), [this] { return &windows; });
    }
    void TearDown() override
    {
        ClassRegistry::unregisterClass(QStringLiteral("WABContactLocalWindowController"));
        UserDefaults::standardUserDefaults().removeObjectForKey(WABKPeoplePicker::kSyntaxTagKey);
        UserDefaults::standardUserDefaults().removeObjectForKey(WABKPeoplePicker::kCaseSensitiveKey);
        picker.reset();
        ContactDetails::TearDown();
    }
    static void setSyntax(int tag, bool caseSensitive)
    {
        UserDefaults::standardUserDefaults().setInteger(tag, WABKPeoplePicker::kSyntaxTagKey);
        UserDefaults::standardUserDefaults().setBool(caseSensitive, WABKPeoplePicker::kCaseSensitiveKey);
    }
    // First names of the contacts listed, in order.
    QStringList shown() const
    {
        QStringList names;
        for (const WCKPersonPtr &p : picker->displayedContacts())
            names << p->valueForProperty(kABFirstNameProperty).toString();
        return names;
    }
    QStringList popUpTitles() const
    {
        QStringList titles;
        for (int i = 0; i < picker->pickerContactPopupButton()->count(); ++i)
            titles << picker->pickerContactPopupButton()->itemText(i);
        return titles;
    }
    WCKGroupPtr groupNamed(const QString &name) const
    {
        for (const WCKGroupPtr &g : picker->availableGroups())
            if (g->valueForProperty(kABGroupNameProperty).toString() == name)
                return g;
        return nullptr;
    }

    std::unique_ptr<WABKPeoplePicker> picker;
    Windows windows;
};

} // namespace

// The query, its words and the narrowing rule, which the picker and the
// shared contacts table both read a search field's text with.
TEST(ContactSearchQuery, QueriesWordsAndNarrowing)
{
    using namespace WABKContactSearchQuery;
    EXPECT_EQ(normalizedQuery(QStringLiteral("  blue    garden ")), QStringLiteral("blue garden"));
    // Mended: five spaces leave two after the two passes, which separate two
    // words once instead of leaving an empty word that no contact holds.
    EXPECT_EQ(normalizedQuery(QStringLiteral("ann     lee")), QStringLiteral("ann  lee"));
    const struct {
        const char *query;
        QStringList words;
    } splits[] = {
        {"\"blue garden\"", {QStringLiteral("blue garden")}},
        {"\"blue garden", {QStringLiteral("blue"), QStringLiteral("garden")}},
        {"blue gar\"den", {QStringLiteral("blue"), QStringLiteral("gar\"den")}},
        {"ann  lee", {QStringLiteral("ann"), QStringLiteral("lee")}},
        {"\"", {QString()}},
        {"", {}},
    };
    for (const auto &c : splits)
        EXPECT_EQ(queryWords(QString::fromUtf8(c.query)), c.words) << c.query;
    struct Case {
        const char *query, *previous;
        bool allWords;
        bool everywhere, leading;
    };
    for (const Case &c : {Case{"ann", "an", false, true, true}, Case{"ANN", "an", false, true, true},
                          Case{"an b", "an", false, false, false}, Case{"an b", "an", true, true, true},
                          Case{"xan", "an", true, false, false}, Case{"an", "", false, true, true},
                          // Taken out everywhere, the second "a b" leaves no space.
                          Case{"a ba b", "a b", false, true, false},
                          // Mended: the previous text is a literal prefix, not a pattern.
                          Case{"a*c", "a*", false, true, true}, Case{"abc", "a*", false, false, false},
                          Case{"abc", "a?", true, false, false}}) {
        const QString query = QString::fromLatin1(c.query), previous = QString::fromLatin1(c.previous);
        EXPECT_EQ(narrows(query, previous, c.allWords, Removal::Everywhere), c.everywhere) << c.query << " after " << c.previous;
        EXPECT_EQ(narrows(query, previous, c.allWords, Removal::Leading), c.leading) << c.query << " after " << c.previous;
    }
    for (const auto &[query, previous, removal, rest, times] :
         {std::tuple{"aaa", "aa", Removal::Everywhere, "a", 1}, std::tuple{"alal", "al", Removal::Everywhere, "", 2},
          std::tuple{"an b", "an", Removal::Everywhere, " b", 1}, std::tuple{"ANN", "an", Removal::Everywhere, "ANN", 0},
          std::tuple{"ab", "", Removal::Everywhere, "ab", 0}, std::tuple{"alal", "al", Removal::Leading, "al", 1},
          std::tuple{"ANN", "an", Removal::Leading, "ANN", 0}, std::tuple{"ab", "", Removal::Leading, "ab", 0}}) {
        qsizetype removed = -1;
        EXPECT_EQ(withoutPrevious(QString::fromLatin1(query), QString::fromLatin1(previous), removal, &removed),
                  QString::fromLatin1(rest))
            << query << " less " << previous;
        EXPECT_EQ(removed, times) << query << " less " << previous;
    }
}

TEST(PeoplePickerSearch, WordsMatchFoldedOrAsTheyAre)
{
    using namespace WABKPeoplePickerSearch;
    const QString text = foldedKey(QStringLiteral("Ève Lefèvre\nGarden Street"));
    const auto folded = [](const QStringList &words) { return comparedWords(words, false); };
    EXPECT_TRUE(matches(text, folded({QStringLiteral("eve")}), true));
    EXPECT_TRUE(matches(text, folded({QStringLiteral("LEFÈVRE"), QStringLiteral("garden")}), true));
    EXPECT_FALSE(matches(text, folded({QStringLiteral("garden"), QStringLiteral("pond")}), true));
    EXPECT_TRUE(matches(text, folded({QStringLiteral("garden"), QStringLiteral("pond")}), false));
    EXPECT_FALSE(matches(text, folded({QString()}), false));
    // Case-sensitive: words and text as they are.
    EXPECT_FALSE(matches(QStringLiteral("Ève"), comparedWords({QStringLiteral("ève")}, true), true));
    EXPECT_TRUE(matches(QStringLiteral("Ève"), comparedWords({QStringLiteral("Ève")}, true), true));
}

// A word is found wherever it stands, after false starts on its first
// letter too, and never past the end of the text.
TEST(PeoplePickerMatching, WordsAreFoundAnywhereInTheText)
{
    using WABKPeoplePickerSearch::matches;
    struct Case {
        const char *text, *word;
        bool found;
    };
    for (const Case &c : {Case{"aaab", "aab", true}, Case{"abab", "abb", false}, Case{"xyz", "z", true},
                          Case{"xyz", "yz", true}, Case{"xyz", "xyz", true}, Case{"xy", "xyz", false},
                          Case{"yzx", "xy", false}, Case{"", "x", false}, Case{"x\nlast", "last", true},
                          Case{"lass last", "last", true}, Case{"abc", "d", false}})
        EXPECT_EQ(matches(QString::fromLatin1(c.text), {QString::fromLatin1(c.word)}, true), c.found)
            << c.text << " / " << c.word;
}

TEST_F(PeoplePicker, ListsArePopUpAndGroups)
{
    const QList<WCKPersonPtr> all = picker->allSortedContacts();
    ASSERT_EQ(all.size(), 6);
    for (int i = 1; i < all.size(); ++i)
        EXPECT_LE(WCKPersonCompareFullName(*all.at(i - 1), *all.at(i)), 0);
    EXPECT_EQ(picker->emailSortedContacts().size(), 2); // Alice and Dora
    EXPECT_EQ(picker->displayedContacts(), all);
    const QStringList titles = popUpTitles();
    EXPECT_EQ(titles.mid(0, 3), (QStringList{QStringLiteral("All Contacts (6)"), QStringLiteral("All Contacts with Email (2)"),
                                             QStringLiteral("All Groups (4)")}));
    EXPECT_TRUE(titles.contains(QStringLiteral("Friends (2)")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Mar* (2)")));

    picker->selectItem(WABKPeoplePicker::GroupMembers, groupNamed(QStringLiteral("Work")));
    EXPECT_EQ(picker->selectedTag(), int(WABKPeoplePicker::GroupMembers));
    QStringList work = shown();
    EXPECT_EQ(work.size(), 2);
    EXPECT_TRUE(work.contains(QStringLiteral("Carol")) && work.contains(QStringLiteral("Alice")));
    picker->selectEmailContactsItem();
    EXPECT_EQ(picker->displayedContacts(), picker->emailSortedContacts());
    picker->selectItem(WABKPeoplePicker::AllGroups);
    EXPECT_EQ(picker->listModel()->rowCount(), 4);
    EXPECT_FALSE(picker->pickerContactSearchField()->isEnabled());
    EXPECT_TRUE(picker->sortedMembersForGroupUID(QStringLiteral("gone:ABGroup")).isEmpty());
}

TEST_F(PeoplePicker, SearchTable)
{
    struct Case {
        int syntax;
        bool caseSensitive;
        QString typed;
        QStringList found;
    };
    const QList<Case> cases{
        {0, false, QStringLiteral("alice"), {QStringLiteral("Alice")}},
        {0, false, QStringLiteral("eve"), {QStringLiteral("Ève")}}, // accents folded
        {0, false, QStringLiteral("alice dave"), {QStringLiteral("Alice"), QStringLiteral("Dave")}},
        {1, false, QStringLiteral("alice dave"), {}},
        {1, false, QStringLiteral("norvale logistics"), {QStringLiteral("Dora")}},
        {0, false, QStringLiteral("\"of logistics\""), {QStringLiteral("Dora")}},
        {0, false, QStringLiteral("\"norvale martin\""), {}},
        {1, true, QStringLiteral("ALICE"), {}},
        {1, true, QStringLiteral("Alice"), {QStringLiteral("Alice")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        setSyntax(c.syntax, c.caseSensitive);
        picker->search(QString());
        picker->search(c.typed);
        QStringList found = shown();
        std::sort(found.begin(), found.end());
        QStringList expected = c.found;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        EXPECT_EQ(picker->listModel()->rowCount(), expected.size());
    }
    // Clearing the field lists the selected group's members again.
    setSyntax(0, false);
    picker->selectItem(WABKPeoplePicker::GroupMembers, groupNamed(QStringLiteral("Friends")));
    picker->search(QStringLiteral("bob"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Bob")});
    picker->search(QString());
    EXPECT_EQ(shown().size(), 2);
}

// A query that continues the previous one but holds the previous text
// other than once is reported in the log; a plain lengthening is not.
TEST_F(PeoplePicker, AContinuedQueryHoldingThePreviousTextTwiceIsLogged)
{
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
        if (text.contains(QLatin1String("there must be a problem with searching")))
            logged << text;
    });
    const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
    picker->search(QStringLiteral("al"));
    picker->search(QStringLiteral("ali"));
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'|').toStdString();
    // "aa" is taken out of "aaa" once: removals do not overlap.
    picker->search(QString());
    picker->search(QStringLiteral("aa"));
    picker->search(QStringLiteral("aaa"));
    EXPECT_TRUE(logged.isEmpty()) << logged.join(u'|').toStdString();
    picker->search(QString());
    picker->search(QStringLiteral("al"));
    picker->search(QStringLiteral("alal"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged.first(), QStringLiteral("WABKPeoplePicker,pickerContactSearchFieldActivated: there must be a problem "
                                             "with searching because we replaced occurences of string not 1 time but 2 times!"));
}

TEST_F(PeoplePicker, APreviousTextWithAStarIsNoPattern)
{
    // Nobody holds "a*"; "alice" must not be searched among those results.
    picker->search(QStringLiteral("a*"));
    EXPECT_TRUE(shown().isEmpty());
    picker->search(QStringLiteral("alice"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Alice")});
}

TEST_F(PeoplePicker, ACustomFieldLabelMatches)
{
    auto locker = WCKPerson::create();
    ASSERT_TRUE(store->addRecord(locker));
    ASSERT_TRUE(locker->setValueForProperty(QStringLiteral("Lena"), kABFirstNameProperty));
    ABMutableMultiValue fields;
    fields.addValue(QStringLiteral("17"), QStringLiteral("Lockerroom"));
    ASSERT_TRUE(locker->setValueForProperty(fields.toVariant(), kWCKCustomFieldProperty));
    ASSERT_TRUE(store->save());
    ASSERT_FALSE(locker->flatStringRepresentation().contains(QStringLiteral("Lockerroom")));
    picker->search(QStringLiteral("lockerroom"));
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Lena")});
}

TEST_F(PeoplePicker, StoreChangesKeepTheListsCurrent)
{
    // Insert: a contact with e-mail, sorted in, both counts up.
    auto zoe = WCKPerson::create();
    ASSERT_TRUE(store->addRecord(zoe));
    ASSERT_TRUE(zoe->setValueForProperty(QStringLiteral("Zoé"), kABFirstNameProperty));
    ASSERT_TRUE(zoe->setValueForProperty(QStringLiteral("Aalto"), kABLastNameProperty));
    ASSERT_TRUE(zoe->setValueForProperty(abtest::multi({{kABWorkLabel, QStringLiteral("zoe@example.org")}}),
                                         kABEmailProperty));
    ASSERT_TRUE(store->save());
    EXPECT_EQ(picker->allSortedContacts().size(), 7);
    EXPECT_EQ(picker->emailSortedContacts().size(), 3);
    EXPECT_TRUE(popUpTitles().contains(QStringLiteral("All Contacts with Email (3)")));
    const QList<WCKPersonPtr> all = picker->allSortedContacts();
    for (int i = 1; i < all.size(); ++i)
        EXPECT_LE(WCKPersonCompareFullName(*all.at(i - 1), *all.at(i)), 0);

    // Update: a renamed contact moves to its new place.
    ASSERT_TRUE(person(eve)->setValueForProperty(QStringLiteral("Aaberg"), kABLastNameProperty));
    ASSERT_TRUE(store->save());
    const QList<WCKPersonPtr> resorted = picker->allSortedContacts();
    for (int i = 1; i < resorted.size(); ++i)
        EXPECT_LE(WCKPersonCompareFullName(*resorted.at(i - 1), *resorted.at(i)), 0);

    // Delete: a contact with e-mail leaves both lists; counts down.
    WCKRecordPtr gone = contact;
    ASSERT_TRUE(store->removeRecord(gone));
    ASSERT_TRUE(store->save());
    EXPECT_EQ(picker->allSortedContacts().size(), 6);
    EXPECT_EQ(picker->emailSortedContacts().size(), 2);
    EXPECT_FALSE(picker->allSortedContacts().contains(contact));
    EXPECT_TRUE(popUpTitles().contains(QStringLiteral("All Contacts (6)")));
}

// The window holding the picker's view may delete it, its controls with it:
// a store change afterwards keeps the lists current without touching them,
// and the view made again shows the store as it is.
TEST_F(PeoplePicker, AStoreChangeAfterItsWindowDeletedTheViewIsInTheNextView)
{
    delete picker->peoplePickerView();
    auto zoe = WCKPerson::create();
    ASSERT_TRUE(store->addRecord(zoe));
    ASSERT_TRUE(zoe->setValueForProperty(QStringLiteral("Zoé"), kABFirstNameProperty));
    ASSERT_TRUE(store->save());
    EXPECT_EQ(picker->allSortedContacts().size(), 7);

    ASSERT_NE(picker->peoplePickerView(), nullptr);
    EXPECT_TRUE(popUpTitles().contains(QStringLiteral("All Contacts (7)"))) << popUpTitles().join(u'|').toStdString();
    EXPECT_TRUE(picker->displayedContacts().contains(zoe));
}

// Changes while the view is hidden wait for it: shown, its rows and pop-up
// are the store's, whether a few notices are applied or, past many, the
// lists are loaded again. A contact added and deleted while hidden is not
// listed.
TEST_F(PeoplePicker, ChangesWhileHiddenAreShownWhenTheViewShows)
{
    QWidget *view = picker->peoplePickerView();
    view->resize(240, 300);
    for (const int added : {2, 80}) {
        SCOPED_TRACE(added);
        view->hide();
        // Held from before the changes: the rows are read as the view shows them.
        WTKPickerListModel *model = picker->listModel();
        const qsizetype before = store->people().size();
        QList<WCKPersonPtr> people;
        for (int i = 0; i < added; ++i) {
            auto person = WCKPerson::create();
            ASSERT_TRUE(store->addRecord(person));
            ASSERT_TRUE(person->setValueForProperty(QStringLiteral("Hidden%1").arg(i, 2, 10, QLatin1Char('0')),
                                                    kABFirstNameProperty));
            ASSERT_TRUE(store->save());
            people << person;
        }
        WCKRecordPtr gone = people.takeFirst();
        ASSERT_TRUE(store->removeRecord(gone));
        ASSERT_TRUE(store->save());

        view->show();
        QCoreApplication::processEvents();
        const qsizetype expected = before + added - 1;
        ASSERT_EQ(model->rowCount(), expected);
        QStringList titles;
        for (int row = 0; row < model->rowCount(); ++row)
            titles << model->index(row).data(Qt::DisplayRole).toString();
        EXPECT_FALSE(titles.contains(QStringLiteral("Hidden00")));
        for (const WCKPersonPtr &person : std::as_const(people))
            EXPECT_TRUE(titles.contains(person->valueForProperty(kABFirstNameProperty).toString()));
        const QList<WCKPersonPtr> all = picker->allSortedContacts();
        ASSERT_EQ(all.size(), expected);
        for (int i = 1; i < all.size(); ++i)
            EXPECT_LE(WCKPersonCompareFullName(*all.at(i - 1), *all.at(i)), 0);
        EXPECT_TRUE(popUpTitles().contains(QStringLiteral("All Contacts (%1)").arg(expected)));
    }
    view->hide();
}

TEST_F(PeoplePicker, DeletingTheSelectedGroupShowsAllContacts)
{
    auto party = WCKGroup::groupFromDictionary({{kABUIDProperty, QStringLiteral("party:ABGroup")},
                                                {kABGroupNameProperty, QStringLiteral("Party")}});
    ASSERT_TRUE(party);
    ASSERT_TRUE(store->addRecord(party));
    ASSERT_TRUE(store->save());
    ASSERT_TRUE(groupNamed(QStringLiteral("Party")));
    EXPECT_TRUE(popUpTitles().contains(QStringLiteral("Party (0)")));
    picker->selectItem(WABKPeoplePicker::GroupMembers, groupNamed(QStringLiteral("Party")));
    EXPECT_EQ(picker->selectedTag(), int(WABKPeoplePicker::GroupMembers));
    WCKRecordPtr record = groupNamed(QStringLiteral("Party"));
    ASSERT_TRUE(store->removeRecord(record));
    ASSERT_TRUE(store->save());
    EXPECT_EQ(picker->selectedTag(), int(WABKPeoplePicker::AllContacts));
    EXPECT_EQ(picker->displayedContacts(), picker->allSortedContacts());
    EXPECT_FALSE(popUpTitles().contains(QStringLiteral("Party (0)")));
}

TEST_F(PeoplePicker, DragsWriteTheContactIds)
{
    picker->search(QStringLiteral("dora"));
    std::unique_ptr<QMimeData> one(picker->mimeDataForRows({0}));
    ASSERT_TRUE(one);
    EXPECT_EQ(wmekPersonIdsFromMimeData(one.get()), QStringList{contact->uniqueId()});
    EXPECT_FALSE(picker->mimeDataForRows({5}));
    // A group row gives all its members.
    picker->selectItem(WABKPeoplePicker::AllGroups);
    const QList<WCKGroupPtr> groups = picker->availableGroups();
    const int friendsRow = int(groups.indexOf(groupNamed(QStringLiteral("Friends"))));
    std::unique_ptr<QMimeData> members(picker->listModel()->mimeData({picker->listModel()->index(friendsRow)}));
    ASSERT_TRUE(members);
    EXPECT_EQ(wmekPersonIdsFromMimeData(members.get()), (QStringList{alice->uniqueId(), bob->uniqueId()}));
}

TEST_F(PeoplePicker, OpeningAContact)
{
    picker->search(QStringLiteral("dora"));
    picker->openInSeparateWindow(-1);
    picker->openInSeparateWindow(0);
    EXPECT_EQ(windows.opened, QStringList{contact->uniqueId()});
    picker->selectItem(WABKPeoplePicker::AllGroups);
    picker->openInSeparateWindow(0);
    EXPECT_EQ(windows.opened.size(), 1);
}

TEST_F(PeoplePicker, TheRowArrowOpensItsRowsContact)
{
    QWidget *view = picker->peoplePickerView();
    view->resize(240, 300);
    view->show();
    QCoreApplication::processEvents();
    auto *table = qobject_cast<WTKTableView *>(picker->pickerContactTableView());
    ASSERT_TRUE(table);
    auto *cells = qobject_cast<WTKImageTextCellDelegate *>(table->itemDelegate());
    ASSERT_TRUE(cells);
    ASSERT_GE(picker->displayedContacts().size(), 3);
    const auto arrowOf = [&](int row) {
        const QRect rect = table->visualRect(picker->listModel()->index(row));
        return cells->cell().accessoryFrames(rect).rightButton.center().toPoint();
    };
    // A click beside the arrow selects, a click on it opens that row.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(picker->listModel()->index(1)).center());
    EXPECT_TRUE(windows.opened.isEmpty());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, arrowOf(2));
    EXPECT_EQ(windows.opened, QStringList{picker->displayedContacts().at(2)->uniqueId()});
    // The groups list has no arrows.
    picker->selectItem(WABKPeoplePicker::AllGroups);
    QCoreApplication::processEvents();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, arrowOf(0));
    EXPECT_EQ(windows.opened.size(), 1);
    view->hide();
}

// Return and Space on a selected contact row do nothing (a contact opens by
// its double click or its arrow).
TEST_F(PeoplePicker, ReturnAndSpaceOnASelectedRowOpenNothing)
{
    QWidget *view = picker->peoplePickerView();
    view->resize(240, 300);
    view->show();
    QCoreApplication::processEvents();
    QTableView *table = picker->pickerContactTableView();
    table->setFocus();
    table->selectRow(1);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(table, key);
    EXPECT_TRUE(windows.opened.isEmpty()) << windows.opened.join(u'|').toStdString();
    EXPECT_EQ(WTKSelectedRows(table->selectionModel(), table->rootIndex()), QList<int>{1});
    view->hide();
}

// The pop-up's items are made again as its menu opens: a group's member
// count is the one of that moment.
TEST_F(PeoplePicker, OpeningThePopUpRebuildsItsItems)
{
    QWidget *view = picker->peoplePickerView();
    view->show();
    QCoreApplication::processEvents();
    const WCKGroupPtr friends = groupNamed(QStringLiteral("Friends"));
    ASSERT_TRUE(friends);
    ASSERT_TRUE(popUpTitles().contains(QStringLiteral("Friends (2)")));
    picker->selectItem(WABKPeoplePicker::GroupMembers, friends);
    ASSERT_TRUE(friends->addMember(*person(eve)));
    picker->pickerContactPopupButton()->showPopup();
    picker->pickerContactPopupButton()->hidePopup();
    EXPECT_TRUE(popUpTitles().contains(QStringLiteral("Friends (3)"))) << popUpTitles().join(u'|').toStdString();
    // The chosen group stays chosen.
    EXPECT_EQ(picker->selectedGroup(), friends);
    view->hide();
}

TEST_F(PeoplePicker, TheDragImageIsACardOrAStackOfCards)
{
    const QImage card = WABKPeoplePicker::dragImageForTag(WABKPeoplePicker::AllContacts);
    const QImage stack = WABKPeoplePicker::dragImageForTag(WABKPeoplePicker::AllGroups);
    ASSERT_EQ(card.size(), QSize(32, 32));
    ASSERT_EQ(stack.size(), QSize(32, 32));
    EXPECT_NE(card, stack);
    // Opaque ink in the middle of the card, clear corners.
    EXPECT_GT(card.pixelColor(16, 16).alpha(), 200);
    EXPECT_EQ(card.pixelColor(0, 0).alpha(), 0);
    auto *table = qobject_cast<WTKTableView *>(picker->pickerContactTableView());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->dragImage(), card);
    picker->selectItem(WABKPeoplePicker::AllGroups);
    EXPECT_EQ(table->dragImage(), stack);
    picker->selectItem(WABKPeoplePicker::EmailContacts);
    EXPECT_EQ(table->dragImage(), card);
    // The table adds the count to what is dragged.
    const QImage dragged = WTKListDragImage(table->dragImage(), 3, QImage(), true);
    EXPECT_FALSE(dragged.isNull());
    saveGalleryImage(QStringLiteral("people-picker-drag-image"), dragged.scaled(128, 128 * dragged.height() / qMax(1, dragged.width())));
}

TEST_F(PeoplePicker, GalleryThePickerInHUDColours)
{
    QWidget *view = picker->peoplePickerView();
    view->resize(240, 300);
    view->show();
    QCoreApplication::processEvents();
    const QImage image = galleryGrab(*view);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("people-picker-hud"), image));
    // The panel is dark and the names light.
    const QColor corner = image.pixelColor(2, image.height() - 3);
    EXPECT_LT(corner.lightness(), 70);
    const QRect table(picker->pickerContactTableView()->viewport()->mapTo(view, QPoint(0, 0)),
                      picker->pickerContactTableView()->viewport()->size());
    int light = 0;
    for (int y = table.top(); y < table.top() + 40; ++y)
        for (int x = table.left(); x < table.right(); ++x)
            if (image.pixelColor(x, y).lightness() > 180)
                ++light;
    EXPECT_GT(light, 20);
    view->hide();
}

#include "PeoplePickerTest.moc"
