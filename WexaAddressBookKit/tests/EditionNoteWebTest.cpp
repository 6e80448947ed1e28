// The note tab (note text and time stamps) and the web tab (one labelled web
// address, its link) with the web view's drops.

#include "EditionFixture.h"

#include "WABKContactDetails.h"
#include "WABKContactWeb.h"
#include "WABKEditionLogic.h"
#include "WABKExternalActions.h"
#include "WABKWebView.h"
#include "WFKCalendar.h"
#include "WFKDateFormatter.h"
#include "WTKCompletionTextField.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTest>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace platform;

TEST(NoteTab, LoadsAndSavesTheNote)
{
    struct Case {
        const char *name;
        QVariant stored;
        bool showView;
        QString typed;
        QVariant saved;
    };
    const Case cases[] = {
        {"unchanged note", QStringLiteral("Met at the fair"), true, {}, QStringLiteral("Met at the fair")},
        {"edited note", QStringLiteral("Met at the fair"), true, QStringLiteral("Call back"), QStringLiteral("Call back")},
        {"emptied note is removed", QStringLiteral("Met at the fair"), true, QStringLiteral("\x01"), QVariant()},
        {"never shown: untouched", QStringLiteral("Met at the fair"), false, {}, QStringLiteral("Met at the fair")},
        {"no note", QVariant(), true, {}, QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto contact = seededEditionContact({{kABNoteProperty, c.stored}});
        if (!c.stored.isValid())
            contact->removeValueForProperty(kABNoteProperty);
        WABKContactDetails tab;
        QSignalSpy edited(&tab, &WABKEditionPage::edited);
        if (c.showView)
            tab.contactItemView();
        tab.loadFromContact(*contact);
        EXPECT_EQ(tab.clientTitle(), QStringLiteral("Ada Lovelace's details"));
        if (c.showView) {
            EXPECT_EQ(tab.noteTextView()->toPlainText(), c.stored.toString());
        }
        EXPECT_EQ(edited.count(), 0);
        if (c.typed == QStringLiteral("\x01"))
            tab.noteTextView()->clear();
        else if (!c.typed.isEmpty())
            tab.noteTextView()->setPlainText(c.typed);
        EXPECT_EQ(edited.count() > 0, !c.typed.isEmpty());
        tab.saveToContact(*contact);
        EXPECT_EQ(contact->valueForProperty(kABNoteProperty), c.saved);
    }
}

TEST(NoteTab, NoteLoadedBeforeTheViewExistsShowsInIt)
{
    WABKContactDetails tab;
    auto nameless = WCKEditableCopyPerson::personWithDictionary(
        {{kABUIDProperty, QStringLiteral("N1:ABPerson")}, {kABNoteProperty, QStringLiteral("kept")}});
    tab.loadFromContact(*nameless);
    EXPECT_EQ(tab.clientTitle(), QStringLiteral("Somebody's details"));
    EXPECT_EQ(tab.contactItemView() != nullptr, true);
    EXPECT_EQ(tab.noteTextView()->toPlainText(), QStringLiteral("kept"));
}

// The tab is loaded again for each contact: one without a note never shows,
// nor saves, the note of the contact loaded before it.
TEST(NoteTab, EachLoadShowsOnlyTheLoadedContactsNote)
{
    WABKContactDetails tab;
    tab.contactItemView();
    auto noted = seededEditionContact({{kABNoteProperty, QStringLiteral("Met at the fair")}});
    tab.loadFromContact(*noted);
    EXPECT_EQ(tab.noteTextView()->toPlainText(), QStringLiteral("Met at the fair"));

    auto bare = WCKEditableCopyPerson::personWithDictionary({{kABUIDProperty, QStringLiteral("N2:ABPerson")}});
    QSignalSpy edited(&tab, &WABKEditionPage::edited);
    tab.loadFromContact(*bare);
    EXPECT_TRUE(tab.noteTextView()->toPlainText().isEmpty());
    EXPECT_EQ(edited.count(), 0);
    tab.saveToContact(*bare);
    EXPECT_FALSE(bare->valueForProperty(kABNoteProperty).isValid());
}

// The stamps are written in the system time zone even when the program's
// default zone is another, and the shared formatters go back to it.
TEST(NoteTab, TimeStampsUseTheSystemZoneAndReplaceTheSelection)
{
    const QTimeZone system = QTimeZone::systemTimeZone();
    const QTimeZone other(system.offsetFromUtc(QDateTime::currentDateTimeUtc()) == 5 * 3600 ? -7 * 3600 : 5 * 3600);
    const QTimeZone previous = WFKCalendar::defaultTimeZone();
    WFKCalendar::setDefaultTimeZone(other);
    WFKDateFormatter::resetDateFormatterDefaultTimeZone();

    const QDateTime now(QDate(2026, 12, 14), QTime(23, 30), QTimeZone::utc());
    const QStringList titles = WABKContactDetails::stampTitles(now);
    ASSERT_EQ(titles.size(), 6);
    EXPECT_TRUE(titles.at(2).isEmpty());
    WFKDateFormatter expected;
    expected.setTimeZone(system);
    expected.setDateStyle(WFKDateFormatter::ShortStyle);
    expected.setTimeStyle(WFKDateFormatter::ShortStyle);
    EXPECT_EQ(titles.at(3), expected.stringFromDate(now));
    EXPECT_EQ(WFKDateFormatter::shortTimeAndShortDateFormatter()->timeZone(), other);

    WABKContactDetails tab;
    tab.contactItemView();
    tab.rebuildStampMenu(now);
    const QList<QAction *> actions = tab.stampMenu()->actions();
    // The pull-down's hidden title item, a separator, two dates, a
    // separator, three dates with times.
    ASSERT_EQ(actions.size(), 8);
    for (int index = 0; index < actions.size(); ++index)
        EXPECT_EQ(actions.at(index)->isSeparator(), index < 2 || index == 4) << index;
    EXPECT_EQ(actions.at(2)->text(), titles.at(0));
    EXPECT_EQ(actions.at(7)->text(), titles.at(5));
    QSignalSpy edited(&tab, &WABKEditionPage::edited);
    tab.noteTextView()->setPlainText(QStringLiteral("Seen on DATE."));
    QTextCursor cursor = tab.noteTextView()->textCursor();
    cursor.setPosition(8);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    tab.noteTextView()->setTextCursor(cursor);
    actions.at(2)->trigger();
    EXPECT_EQ(tab.noteTextView()->toPlainText(), QStringLiteral("Seen on %1 .").arg(titles.at(0)));
    EXPECT_GT(edited.count(), 0);

    WFKCalendar::setDefaultTimeZone(previous);
    WFKDateFormatter::resetDateFormatterDefaultTimeZone();
}

TEST(WebTab, EditsOnlyTheEntryWithItsLabel)
{
    struct Case {
        const char *name;
        bool work;
        QString typed; // "-" keeps the loaded text
        QStringList savedLabels;
        QStringList savedValues;
        QString primary; // the tab's address becomes the primary one
    };
    const QString home = QStringLiteral("ada.example.org");
    const QString work = QStringLiteral("https://engines.example.com");
    const Case cases[] = {
        {"home unchanged", false, "-", {kABHomeLabel, kABWorkLabel}, {home, work}, home},
        {"home replaced", false, "ada.example.net", {kABHomeLabel, kABWorkLabel}, {"ada.example.net", work},
         "ada.example.net"},
        {"home emptied", false, "", {kABWorkLabel}, {work}, work},
        {"work unchanged", true, "-", {kABHomeLabel, kABWorkLabel}, {home, work}, work},
        {"work replaced", true, "engines.example.net", {kABHomeLabel, kABWorkLabel}, {home, "engines.example.net"},
         "engines.example.net"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto contact = seededEditionContact();
        WABKContactWeb tab;
        tab.showWorkWeb(c.work);
        tab.contactItemView();
        tab.loadFromContact(*contact);
        EXPECT_EQ(tab.webTextField()->text(), c.work ? work : home);
        EXPECT_EQ(tab.clientTitle(), QStringLiteral("Ada Lovelace's home"));
        if (c.typed != QStringLiteral("-"))
            tab.webTextField()->setText(c.typed);
        tab.saveToContact(*contact);
        const auto saved = ABMultiValue::fromVariant(contact->valueForProperty(kABURLsProperty));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->labels(), c.savedLabels);
        QStringList values;
        for (const QVariant &value : saved->values())
            values << value.toString();
        EXPECT_EQ(values, c.savedValues);
        EXPECT_EQ(saved->primaryValue().toString(), c.primary);
    }
}

TEST(WebTab, TitleNamesTheContactByFirstAndLastName)
{
    struct Case {
        QString first;
        QString last;
        QString title;
    };
    const Case cases[] = {
        {"Ada", "Lovelace", "Ada Lovelace's home"},
        {"Ada", "", "Ada's home"},
        {"", "Lovelace", "Lovelace's home"},
        {"", "", "Somebody's home"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        QVariantMap values{{kABUIDProperty, QStringLiteral("T1:ABPerson")}};
        if (!c.first.isEmpty())
            values.insert(kABFirstNameProperty, c.first);
        if (!c.last.isEmpty())
            values.insert(kABLastNameProperty, c.last);
        auto contact = WCKEditableCopyPerson::personWithDictionary(values);
        WABKContactWeb tab;
        tab.loadFromContact(*contact);
        EXPECT_EQ(tab.clientTitle(), c.title);
    }
    // A translation that parts the two places loses the empty one's space.
    EXPECT_EQ(wabkWebTabTitle(QStringLiteral("Page de %@ %@"), QString(), QStringLiteral("Ada"), QString()),
              QStringLiteral("Page de Ada"));
    EXPECT_EQ(wabkWebTabTitle(QStringLiteral("%@ (%@)"), QString(), QString(), QStringLiteral("Lovelace")),
              QStringLiteral("(Lovelace)"));
    // A name holding the placeholder is not filled again.
    EXPECT_EQ(wabkWebTabTitle(QStringLiteral("%@ %@'s home"), QString(), QStringLiteral("%@"), QStringLiteral("X")),
              QStringLiteral("%@ X's home"));
}

TEST(WebTab, AddsTheFirstAddressAsPrimaryAndRemovesNothingThatWasNotThere)
{
    auto contact = WCKEditableCopyPerson::personWithDictionary({{kABUIDProperty, QStringLiteral("W1:ABPerson")}});
    WABKContactWeb tab;
    tab.contactItemView();
    tab.loadFromContact(*contact);
    EXPECT_TRUE(tab.webTextField()->text().isEmpty());
    EXPECT_EQ(tab.clientTitle(), QStringLiteral("Somebody's home"));
    tab.saveToContact(*contact);
    EXPECT_FALSE(contact->valueForProperty(kABURLsProperty).isValid());

    tab.webTextField()->setText(QStringLiteral("example.org"));
    tab.saveToContact(*contact);
    const auto saved = ABMultiValue::fromVariant(contact->valueForProperty(kABURLsProperty));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->primaryValue().toString(), QStringLiteral("example.org"));
    EXPECT_EQ(saved->primaryLabel(), kABHomeLabel);
}

// The tab is loaded again for each contact: one without web addresses never
// shows, nor saves, the address of the contact loaded before it. The view
// made after a load shows the address read.
TEST(WebTab, EachLoadShowsOnlyTheLoadedContactsAddress)
{
    WABKContactWeb tab;
    auto seeded = seededEditionContact();
    tab.loadFromContact(*seeded);
    tab.contactItemView();
    EXPECT_EQ(tab.webTextField()->text(), QStringLiteral("ada.example.org"));

    auto bare = WCKEditableCopyPerson::personWithDictionary({{kABUIDProperty, QStringLiteral("W2:ABPerson")}});
    tab.loadFromContact(*bare);
    EXPECT_TRUE(tab.webTextField()->text().isEmpty());
    tab.saveToContact(*bare);
    EXPECT_FALSE(bare->valueForProperty(kABURLsProperty).isValid());
}

TEST(WebTab, LinkOpensOnlyWebAndMailAddresses)
{
    struct Case {
        const char *typed;
        const char *opened;
    };
    const Case cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"https://example.org/a?b=c", "https://example.org/a?b=c"},
        {"HTTP://Example.org", "http://example.org"},
        {"mailto:ada@example.org", "mailto:ada@example.org"},
        {"file:///etc/passwd", ""},
        {"ftp://example.org", ""},
        {"javascript:alert(1)", ""},
        {"", ""},
        {"   ", ""},
    };
    QList<QUrl> opened;
    WABKExternalActions::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    WABKContactWeb tab;
    tab.contactItemView();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        opened.clear();
        EXPECT_EQ(wabkWebLinkURL(QString::fromUtf8(c.typed)).toString(), QString::fromUtf8(c.opened));
        tab.webTextField()->setText(QString::fromUtf8(c.typed));
        tab.launchWebPage();
        EXPECT_EQ(opened.size(), *c.opened ? 1 : 0);
    }
    WABKExternalActions::setUrlOpener({});
}

// The globe at the field's left opens the page typed; a click in the text
// opens nothing.
TEST(WebTab, TheFieldsLeftButtonOpensThePage)
{
    QList<QUrl> opened;
    WABKExternalActions::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    WABKContactWeb tab;
    QWidget *view = tab.contactItemView();
    view->resize(300, 24);
    view->show();
    WTKCompletionTextField *field = tab.webTextField();
    field->setText(QStringLiteral("example.org"));
    const int middle = field->height() / 2;
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, middle));
    EXPECT_TRUE(opened.isEmpty());
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(8, middle));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(QStringLiteral("http://example.org")));
    WABKExternalActions::setUrlOpener({});
}

TEST(WebView, DropsGoToTheDelegateOnly)
{
    WABKWebView view;
    QMimeData data;
    data.setText(QStringLiteral("dropped"));
    EXPECT_FALSE(view.performDragOperation(&data)) << "no delegate: refused";
    EditionDropTaker refuser;
    refuser.takes = false;
    view.setDragDelegate(&refuser);
    EXPECT_FALSE(view.performDragOperation(&data)) << "a drop the delegate refuses is not taken";
    EXPECT_EQ(refuser.texts, QStringList{"dropped"});
    EditionDropTaker taker;
    view.setDragDelegate(&taker);
    EXPECT_TRUE(view.performDragOperation(&data));
    EXPECT_EQ(taker.texts, QStringList{"dropped"});
    EXPECT_EQ(view.toPlainText(), QString()) << "the view's own drop handling never runs";
}


TEST(WebView, ReloadFirstTakesTheFocusOffTheDocument)
{
    QWidget window;
    auto *view = new WABKWebView(&window);
    view->setHtml(QStringLiteral("<p>page</p>"));
    window.show();
    QApplication::setActiveWindow(&window);
    view->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->hasFocus(); }));
    view->reload();
    EXPECT_FALSE(view->hasFocus());
    EXPECT_EQ(window.focusWidget(), &window);
}
