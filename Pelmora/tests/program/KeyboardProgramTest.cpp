// The program by keyboard alone: Tab and Shift+Tab go round the panes and
// controls of each module window and leave every list; the arrows move in a
// list; Return opens the record selected.

#include "ProgramFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace programtest {
namespace {

class KeyboardProgram : public StartedProgramFixture
{
protected:
    // Where the keyboard focus is: its class, object name and place (which
    // tell apart the segments of one control).
    QString keyboardFocusName()
    {
        const QJsonObject focus = state().value(QLatin1String("focus")).toObject();
        if (focus.isEmpty())
            return {};
        const QRect at = rectOf(focus);
        return QStringLiteral("%1/%2@%3,%4")
            .arg(focus.value(QLatin1String("class")).toString(), focus.value(QLatin1String("name")).toString())
            .arg(at.x())
            .arg(at.y());
    }

    // The focus after each press of keys, until it comes back to where the
    // walk began (that one included) or after limit presses.
    QStringList keyboardWalk(const QString &keys, int limit = 60)
    {
        const QString start = keyboardFocusName();
        QStringList visited;
        for (int i = 0; i < limit; ++i) {
            key(keys);
            sync();
            visited << keyboardFocusName();
            if (visited.last() == start)
                break;
        }
        return visited;
    }

    // Shift+Tab from the start passes the stops of the Tab round in the
    // opposite order, the start last in both.
    void expectTheRoundBackwards(const QStringList &forward, const QString &start)
    {
        const QStringList backward = keyboardWalk(QStringLiteral("Shift+Tab"));
        QStringList expected = forward;
        expected.removeLast();
        std::reverse(expected.begin(), expected.end());
        expected << start;
        EXPECT_EQ(backward, expected);
    }
};

bool keyboardWalkReaches(const QStringList &walk, const QString &part)
{
    for (const QString &stop : walk)
        if (stop.contains(part))
            return true;
    return false;
}

// From the module's list, Tab alone goes round every pane and control of
// the window and back to the list; Shift+Tab goes the same round backwards.
TEST_F(KeyboardProgram, TabGoesRoundEachModuleAndLeavesEveryList)
{
    const struct
    {
        const char *module;
        const char *list;
        QStringList stops; // parts of the window the round passes
    } cases[] = {
        {"Contacts", "WABContactTableView", {"WABGroupOutlineView", "DetailsPane", "contactPluginOutlineView"}},
        {"Tasks", "WABTaskTableView", {"taskPluginOutlineView", "DetailsPane"}},
        {"Events", "WABEventTableView", {"eventPluginOutlineView", "DetailsPane"}},
        {"Communications", "WABComTableView", {"WABComPluginOutlineView", "WABComCenterPeopleSearch"}},
        {"Projects", "WABProjectTableView", {"DetailsPane"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        chooseModule(QLatin1String(c.module));
        focus({.window = QStringLiteral("WABMainWindow"), .cls = QLatin1String(c.list)});
        sync();
        const QString start = keyboardFocusName();
        ASSERT_TRUE(start.contains(QLatin1String(c.list))) << start.toStdString();

        const QStringList forward = keyboardWalk(QStringLiteral("Tab"));
        const QString shown = forward.join(QLatin1String(" | "));
        ASSERT_EQ(forward.last(), start) << "Tab never came back to the list: " << shown.toStdString();
        EXPECT_GE(forward.size(), 4) << shown.toStdString();
        for (const QString &part : c.stops + QStringList{QStringLiteral("WABBGButton"),
                                                         QStringLiteral("SearchModuleToolbarItem"),
                                                         QStringLiteral("NewModuleToolbarItem")})
            EXPECT_TRUE(keyboardWalkReaches(forward, part)) << part.toStdString() << " not in " << shown.toStdString();
        // No control is passed twice in one round (no list keeps Tab).
        EXPECT_EQ(QSet<QString>(forward.begin(), forward.end()).size(), forward.size()) << shown.toStdString();

        expectTheRoundBackwards(forward, start);
    }
}

// The record windows and the preferences go round by Tab alone too: from
// the control that has the focus when the window opens, Tab passes every
// field and button once and comes back; Shift+Tab goes the same way back.
TEST_F(KeyboardProgram, TabGoesRoundTheRecordWindowsAndThePreferences)
{
    const struct
    {
        const char *command;
        const char *window;
        int atLeast; // stops a round has at the least
    } cases[] = {
        {"File > New > New Contact", "WTKIconWindow", 6},
        {"File > New > New Event", "WTKIconWindow", 6},
        {"File > New > New Task", "WTKIconWindow", 6},
        {"Pelmora > Preferences...", "Preferences", 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        chooseModule(QStringLiteral("Contacts"));
        ASSERT_TRUE(menu(QLatin1String(c.command)));
        sync();
        const QString start = keyboardFocusName();
        ASSERT_FALSE(start.isEmpty()) << "nothing has the focus in the window";

        const QStringList forward = keyboardWalk(QStringLiteral("Tab"));
        const QString shown = forward.join(QLatin1String(" | "));
        EXPECT_EQ(forward.last(), start) << "Tab never came back: " << shown.toStdString();
        EXPECT_GE(forward.size(), c.atLeast) << start.toStdString() << " : " << shown.toStdString();
        EXPECT_EQ(QSet<QString>(forward.begin(), forward.end()).size(), forward.size()) << shown.toStdString();

        if (forward.last() == start)
            expectTheRoundBackwards(forward, start);
        dismissWindows();
    }
}

// In a list the arrows move the selection and Return opens the record
// selected in its window, as a double click does (in the tasks list Return
// marks the task done, as Space does; a project opens beside its list).
TEST_F(KeyboardProgram, ArrowsMoveInAListAndReturnOpensTheRecordSelected)
{
    makeSampleRecords({QStringLiteral("Ann"), QStringLiteral("Bob")}, 2);
    const struct
    {
        const char *module;
        const char *list;
        bool opensWindow;
    } cases[] = {
        {"Contacts", "WABContactTableView", true},
        {"Tasks", "WABTaskTableView", false},
        {"Events", "WABEventTableView", true},
        {"Projects", "WABProjectTableView", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.module);
        chooseModule(QLatin1String(c.module));
        const Locator list{.window = QStringLiteral("WABMainWindow"), .cls = QLatin1String(c.list)};
        ASSERT_GE(rows(list).size(), 2) << rows(list).join(u'|').toStdString();
        ASSERT_TRUE(selectRow(0, {}, list));
        // Down from the first row, Up from a later one, to the next row.
        const QList<int> chosen = selectedRows(list);
        ASSERT_EQ(chosen.size(), 1) << rows(list).join(u'|').toStdString();
        const bool first = chosen.first() == 0;
        key(first ? QStringLiteral("Down") : QStringLiteral("Up"));
        sync();
        EXPECT_TRUE(keyboardFocusName().contains(QLatin1String(c.list))) << keyboardFocusName().toStdString();
        EXPECT_EQ(selectedRows(list), QList<int>{chosen.first() + (first ? 1 : -1)});

        if (!c.opensWindow)
            continue;
        const QStringList windowsBefore = windowTitles();
        key(QStringLiteral("Return"));
        sync();
        const QStringList windowsAfter = windowTitles();
        EXPECT_GT(windowsAfter.size(), windowsBefore.size())
            << "Return opened no window: " << windowsAfter.join(u'|').toStdString();
        dismissWindows();
    }
}

} // namespace
} // namespace programtest
