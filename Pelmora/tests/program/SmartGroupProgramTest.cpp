// Smart groups of contacts in the assembled program: the rule editor's
// OK makes the group, which lists the contacts its rule matches and opens
// again in the editor with that rule.

#include "ProgramFixture.h"
#include "WTKSmartListRowController.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace programtest {
namespace {

class SmartGroupProgram : public ProgramFixture
{
protected:
    const QString editor = QStringLiteral("Smart List");

    // A new user's contacts module with the rule editor of a new smart group open.
    bool openNewSmartGroup()
    {
        skipAssistant();
        if (!startAndDismissQuestions())
            return false;
        chooseModule(QStringLiteral("Contacts"));
        const bool opened = menu(QStringLiteral("Contacts > New Smart Group..."));
        sync();
        return opened;
    }
};

TEST_F(SmartGroupProgram, TheRuleEditorMakesAGroupOfTheContactsItsRuleMatches)
{
    // A new user's outline shows smart groups: nothing is chosen for it.
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    importContacts(QStringLiteral("A vCard file"),
                   writeHomeFile(QStringLiteral("people.vcf"),
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lovelace;Ada;;;\r\nFN:Ada Lovelace\r\n"
                                 "ORG:Analytical Engines\r\nEND:VCARD\r\n"
                                 "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Hopper;Grace;;;\r\nFN:Grace Hopper\r\n"
                                 "ORG:Navy\r\nEND:VCARD\r\n"));
    answer(QStringLiteral("OK"));
    sync();

    ASSERT_TRUE(menu(QStringLiteral("Contacts > New Smart Group...")));
    sync();
    type(QStringLiteral("Engines"), {.window = editor, .cls = QStringLiteral("QLineEdit")});
    // The first rule: the card contains a text.
    type(QStringLiteral("Analytical"), {.window = editor, .cls = QStringLiteral("QLineEdit"), .index = 1});
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_TRUE(isRunning()) << programOutput().toStdString();
    EXPECT_FALSE(windowTitles().contains(editor));

    const Locator outline{.cls = QStringLiteral("WABGroupOutlineView")};
    const QStringList groups = rows(outline);
    ASSERT_TRUE(std::any_of(groups.begin(), groups.end(),
                            [](const QString &row) { return row.startsWith(QLatin1String("Engines")); }))
        << groups.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(select(QStringLiteral("Engines"), outline));
    sync();
    const QStringList listed = rows({.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("WABContactTableView")});
    ASSERT_EQ(listed.size(), 1) << listed.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(listed.first().contains(QLatin1String("Ada Lovelace")));

    // Edited again: its name and its rule come back.
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Edit Group...")));
    sync();
    EXPECT_EQ(text({.window = editor, .cls = QStringLiteral("QLineEdit")}), QStringLiteral("Engines"));
    EXPECT_EQ(text({.window = editor, .cls = QStringLiteral("QLineEdit"), .index = 1}), QStringLiteral("Analytical"));
    answer(QStringLiteral("Cancel"));
    sync();

    // Listed again after a restart.
    ASSERT_EQ(quit(), 0);
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    const QStringList again = rows(outline);
    EXPECT_TRUE(std::any_of(again.begin(), again.end(),
                            [](const QString &row) { return row.startsWith(QLatin1String("Engines")); }))
        << again.join(QLatin1Char('|')).toStdString();
}

// A rule on a property the system Address Book cannot edit (the job title
// is set) warns while it is chosen, and again when the group is edited
// later.
TEST_F(SmartGroupProgram, TheWarningComesBackWhenAGroupOfAWarnedPropertyIsEdited)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    chooseModule(QStringLiteral("Contacts"));
    const QString warning = QStringLiteral("Smart Group cannot be edited in Apple AddressBook");
    const auto warned = [&] {
        for (const QJsonValue &label : widgets(editor, QStringLiteral("QLabel")))
            if (label.toObject().value(QLatin1String("texts")).toArray().contains(warning))
                return true;
        return false;
    };
    ASSERT_TRUE(menu(QStringLiteral("Contacts > New Smart Group...")));
    sync();
    EXPECT_FALSE(warned());
    type(QStringLiteral("Engineers"), {.window = editor, .cls = QStringLiteral("QLineEdit")});
    // The row's property pop-up (after the any/all one), on the job title.
    const QJsonObject property = value({.window = editor, .cls = QStringLiteral("QComboBox"), .index = 1});
    const QJsonArray items = property.value(QLatin1String("items")).toArray();
    const QString jobTitle = QStringLiteral("Job Title");
    ASSERT_TRUE(items.contains(jobTitle)) << QJsonValue(items).toVariant().toStringList().join(QLatin1Char('|')).toStdString();
    focus({.window = editor, .cls = QStringLiteral("QComboBox"), .index = 1});
    type(jobTitle);
    sync();
    ASSERT_EQ(text({.window = editor, .cls = QStringLiteral("QComboBox"), .index = 1}), jobTitle);
    EXPECT_TRUE(warned());
    answer(QStringLiteral("OK"));
    sync();
    ASSERT_FALSE(windowTitles().contains(editor));

    ASSERT_TRUE(select(QStringLiteral("Engineers"), {.cls = QStringLiteral("WABGroupOutlineView")}));
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Contacts > Edit Group...")));
    sync();
    ASSERT_EQ(text({.window = editor, .cls = QStringLiteral("QComboBox"), .index = 1}), jobTitle);
    EXPECT_TRUE(warned());
    answer(QStringLiteral("Cancel"));
}

// A rule added or removed in the editor: the panel grows or shrinks by one
// row at its bottom, its top edge where it was.
TEST_F(SmartGroupProgram, TheEditorGrowsAndShrinksByARowAtItsBottom)
{
    ASSERT_TRUE(openNewSmartGroup());
    const auto frame = [&] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("title")).toString() == editor) {
                const QJsonArray r = window.toObject().value(QLatin1String("frame")).toArray();
                return QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt());
            }
        return QRect();
    };
    const QRect before = frame();
    ASSERT_TRUE(before.isValid());
    const auto rowsShown = [&] { return int(widgets(editor, QStringLiteral("QStackedWidget")).size()); };
    const int rows = rowsShown();
    click({.window = editor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("+")});
    sync();
    ASSERT_EQ(rowsShown(), rows + 1);
    const int row = WTKSmartListRowController::kRowHeight;
    EXPECT_TRUE(waitUntil([&] { return frame().height() == before.height() + row; })) << frame().height();
    EXPECT_EQ(frame().top(), before.top());
    click({.window = editor, .cls = QStringLiteral("QToolButton"), .text = QStringLiteral("\u2212")});
    sync();
    EXPECT_EQ(rowsShown(), rows);
    EXPECT_TRUE(waitUntil([&] { return frame().height() == before.height(); })) << frame().height();
    EXPECT_EQ(frame().top(), before.top());
    answer(QStringLiteral("Cancel"));
}

// The property a rule shows, chosen again from its pop-up, keeps the
// comparison chosen under it.
TEST_F(SmartGroupProgram, ThePropertyChosenAgainKeepsItsComparison)
{
    ASSERT_TRUE(openNewSmartGroup());
    // The pop-ups: any/all, the row's property, its comparison.
    const Locator property{.window = editor, .cls = QStringLiteral("QComboBox"), .index = 1};
    const Locator comparison{.window = editor, .cls = QStringLiteral("QComboBox"), .index = 2};
    const QString chosen = text(property);
    focus(comparison);
    key(QStringLiteral("Down"));
    const QString second = text(comparison);
    ASSERT_NE(second, QStringLiteral("contains"));
    // The same property again, from its open pop-up.
    focus(property);
    key(QStringLiteral("Space"));
    key(QStringLiteral("Return"));
    EXPECT_EQ(text(property), chosen);
    EXPECT_EQ(text(comparison), second);
    answer(QStringLiteral("Cancel"));
}

} // namespace
} // namespace programtest
