// The Email Templates window's source list as a person uses it: a group
// made and named there, a template dragged from the browser onto it, taken
// out of it again with Edit > Delete, the table's contextual menu, and the
// order in which File > Send Mail then lists the groups and templates.

#include "ProgramFixture.h"

#include "platform/testmain/GalleryHelper.h"

#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

const QString kTemplatesWindow = QStringLiteral("Email Templates");

class TemplateManagerProgram : public ProgramFixture
{
protected:
    void SetUp() override
    {
        ProgramFixture::SetUp();
        skipAssistant();
        ASSERT_TRUE(startAndDismissQuestions());
        ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
        sync();
    }
    static Locator sources() { return {.window = kTemplatesWindow, .name = QStringLiteral("templateSourceList")}; }
    static Locator browser() { return {.window = kTemplatesWindow, .name = QStringLiteral("templateBrowserView")}; }
    static Locator table() { return {.window = kTemplatesWindow, .name = QStringLiteral("templateTableView")}; }
    // Names the group just made, its name open for typing in the list.
    void nameNewGroup(const QString &name)
    {
        key(QStringLiteral("Ctrl+A"));
        type(name);
        key(QStringLiteral("Return"));
        sync();
        ASSERT_TRUE(rows(sources()).contains(name)) << rows(sources()).join(u'|').toStdString();
        EXPECT_EQ(selectedSource(), name);
    }
    QString selectedSource()
    {
        const QList<int> selected = selectedRows(sources());
        const QStringList all = rows(sources());
        return selected.size() == 1 && selected.first() < all.size() ? all.at(selected.first()) : QString();
    }
};

TEST_F(TemplateManagerProgram, AGroupIsMadeNamedAndFilledByADropAndATemplateLeavesItThroughEditDelete)
{
    EXPECT_EQ(selectedSource(), QStringLiteral("All Templates")) << "the chosen source at start";
    click({.window = kTemplatesWindow, .name = QStringLiteral("newTemplateGroupButton")});
    sync();
    // The new group is chosen, its name open for typing.
    EXPECT_EQ(selectedSource(), QStringLiteral("Untitled Group")) << rows(sources()).join(u'|').toStdString();
    ASSERT_NO_FATAL_FAILURE(nameNewGroup(QStringLiteral("Clients")));
    EXPECT_TRUE(rows(browser()).isEmpty());

    // A template dragged from all of them onto the group joins it.
    ASSERT_TRUE(select(QStringLiteral("All Templates"), sources()));
    sync();
    ASSERT_TRUE(rows(browser()).contains(QStringLiteral("Plain Text Example"))) << rows(browser()).join(u'|').toStdString();
    const QRect clientsRow = rowRect(sources(), QStringLiteral("Clients"));
    ASSERT_TRUE(clientsRow.isValid());
    drop({QStringLiteral("Plain Text Example")}, browser(), sources(), clientsRow.center());
    ASSERT_TRUE(select(QStringLiteral("Clients"), sources()));
    sync();
    EXPECT_EQ(rows(browser()), QStringList{QStringLiteral("Plain Text Example")});
    ASSERT_TRUE(select(QStringLiteral("Plain Text Example"), browser()));
    sync();
    screenshot(galleryDirectory() + QStringLiteral("/look-email-templates-group.png"), kTemplatesWindow);

    // Edit > Delete in the group asks whether to delete the template or
    // take it out of the group; taken out, it stays among all of them.
    ASSERT_TRUE(select(QStringLiteral("Plain Text Example"), browser()));
    ASSERT_TRUE(menuEnabled(QStringLiteral("Edit > Delete")));
    ASSERT_TRUE(menu(QStringLiteral("Edit > Delete")));
    ASSERT_TRUE(waitUntil([&] { return !alerts().isEmpty(); }));
    EXPECT_TRUE(alerts().join(u'|').contains(QStringLiteral("remove the template from the group “Clients”")))
        << alerts().join(u'|').toStdString();
    answer(QStringLiteral("Remove from Group"));
    sync();
    EXPECT_TRUE(rows(browser()).isEmpty()) << rows(browser()).join(u'|').toStdString();
    EXPECT_EQ(selectedSource(), QStringLiteral("Clients"));
    ASSERT_TRUE(select(QStringLiteral("All Templates"), sources()));
    sync();
    EXPECT_TRUE(rows(browser()).contains(QStringLiteral("Plain Text Example")));

    // The group is kept in the store.
    closeWindow(kTemplatesWindow);
    ASSERT_TRUE(restart());
    ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
    sync();
    EXPECT_TRUE(rows(sources()).contains(QStringLiteral("Clients"))) << rows(sources()).join(u'|').toStdString();
}

// File > Send Mail lists the groups after All Templates by their names as
// plain strings, capitals first, also where the locale's collation would
// put a lower-case name among them; All Templates lists the examples by
// their edition mode (plain, rich, then HTML).
TEST_F(TemplateManagerProgram, SendMailListsGroupsByPlainNameAndTemplatesByMode)
{
    click({.window = kTemplatesWindow, .name = QStringLiteral("newTemplateGroupButton")});
    sync();
    ASSERT_NO_FATAL_FAILURE(nameNewGroup(QStringLiteral("clients")));
    closeWindow(kTemplatesWindow);
    setEnvironment(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    ASSERT_TRUE(restart());

    QStringList top = submenuOf(QStringLiteral("File"), QStringLiteral("Send Mail")).titles;
    top.removeAll(QString());
    EXPECT_EQ(top, (QStringList{QStringLiteral("Without Template"), QStringLiteral("All Templates"),
                                QStringLiteral("Marketing"), QStringLiteral("Sales"), QStringLiteral("clients")}))
        << top.join(u'|').toStdString();

    QStringList examples;
    for (const QJsonValue &bar : menus())
        if (bar.toObject().value(QLatin1String("text")).toString() == QLatin1String("File"))
            for (const QJsonValue &item : bar.toObject().value(QLatin1String("items")).toArray())
                if (item.toObject().value(QLatin1String("text")).toString() == QLatin1String("Send Mail"))
                    for (const QJsonValue &sub : item.toObject().value(QLatin1String("items")).toArray())
                        if (sub.toObject().value(QLatin1String("text")).toString() == QLatin1String("All Templates"))
                            for (const QJsonValue &t : sub.toObject().value(QLatin1String("items")).toArray())
                                examples << t.toObject().value(QLatin1String("text")).toString().section(QStringLiteral(" | "), 0, 0);
    examples.removeDuplicates();
    EXPECT_EQ(examples, (QStringList{QStringLiteral("Plain Text Example"), QStringLiteral("Rich Text Example"),
                                     QStringLiteral("Html Text Example")}))
        << examples.join(u'|').toStdString();
}

// A click on the GROUPS header folds the groups away (the chosen one gives
// way to All Templates) and a second click brings them back; the list never
// goes without its chosen source.
TEST_F(TemplateManagerProgram, TheGroupsFoldAwayUnderTheirHeaderAndComeBack)
{
    click({.window = kTemplatesWindow, .name = QStringLiteral("newTemplateGroupButton")});
    sync();
    ASSERT_NO_FATAL_FAILURE(nameNewGroup(QStringLiteral("Clients")));
    screenshot(galleryDirectory() + QStringLiteral("/look-email-templates-groups-shown.png"), kTemplatesWindow);

    const QRect header = rowRect(sources(), QStringLiteral("GROUPS"));
    ASSERT_TRUE(header.isValid()) << rows(sources()).join(u'|').toStdString();
    click(sources(), header.center());
    sync();
    EXPECT_FALSE(rows(sources()).contains(QStringLiteral("Clients"))) << rows(sources()).join(u'|').toStdString();
    EXPECT_EQ(selectedSource(), QStringLiteral("All Templates"));
    EXPECT_TRUE(rows(browser()).contains(QStringLiteral("Plain Text Example"))) << rows(browser()).join(u'|').toStdString();
    screenshot(galleryDirectory() + QStringLiteral("/look-email-templates-groups-folded.png"), kTemplatesWindow);

    click(sources(), rowRect(sources(), QStringLiteral("GROUPS")).center());
    sync();
    EXPECT_TRUE(rows(sources()).contains(QStringLiteral("Clients"))) << rows(sources()).join(u'|').toStdString();
    EXPECT_EQ(selectedSource(), QStringLiteral("All Templates"));
    // A Ctrl-click on the chosen source leaves it chosen.
    ASSERT_TRUE(selectRow(int(rows(sources()).indexOf(QStringLiteral("All Templates"))), QStringLiteral("Ctrl"), sources()));
    sync();
    EXPECT_EQ(selectedSource(), QStringLiteral("All Templates"));
}

// The grip in the templates' bar moves the source list's divider, never below
// its 100 points (the window, as wide as the list and the editor need, leaves
// no room to widen it); the width is kept for the next time.
TEST_F(TemplateManagerProgram, TheGripInTheTemplatesBarResizesTheSourceListWithinItsLimits)
{
    const auto sourceWidth = [this] {
        for (const QJsonValue &widget : widgets(kTemplatesWindow, QStringLiteral("QTreeView"))) {
            const QJsonObject w = widget.toObject();
            if (w.value(QLatin1String("name")).toString() == QLatin1String("templateSourceList"))
                return w.value(QLatin1String("rect")).toArray().at(2).toInt();
        }
        return -1;
    };
    const int start = sourceWidth();
    ASSERT_GT(start, 0);
    const Locator grip{.window = kTemplatesWindow, .name = QStringLiteral("templateSplitHandler")};
    const struct
    {
        int dx;
        int width;
    } drags[] = {{-40, start - 40}, {-400, 100}, {50, 150}};
    for (const auto &d : drags) {
        drag(grip, QPoint(8, 8), QPoint(8 + d.dx, 8));
        sync();
        EXPECT_EQ(sourceWidth(), d.width) << "dragged by " << d.dx << " from " << start;
    }
    closeWindow(kTemplatesWindow);
    ASSERT_TRUE(restart());
    ASSERT_TRUE(menu(QStringLiteral("Window > Email Templates")));
    sync();
    EXPECT_EQ(sourceWidth(), 150) << "the width kept";
}

TEST_F(TemplateManagerProgram, TheTablesContextualMenuIsTheWindowsActionMenu)
{
    click({.window = kTemplatesWindow, .name = QStringLiteral("tableButton")});
    sync();
    ASSERT_FALSE(rows(table()).isEmpty());
    ASSERT_TRUE(selectRow(0, {}, table()));
    ASSERT_TRUE(rightClickRow(0, table()));
    QStringList texts;
    for (const QJsonValue &item : popupItems())
        texts << item.toObject().value(QLatin1String("text")).toString();
    EXPECT_EQ(texts.value(0), QStringLiteral("Use Template")) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Duplicate"))) << texts.join(u'|').toStdString();
    key(QStringLiteral("Escape"));
}

// The window opens on the first template by name, selected and in the
// editor, ready for typing.
TEST_F(TemplateManagerProgram, TheWindowOpensOnTheFirstTemplateInTheEditor)
{
    ASSERT_FALSE(rows(browser()).isEmpty());
    EXPECT_EQ(selectedRows(browser()), QList<int>{0}) << rows(browser()).join(u'|').toStdString();
    EXPECT_TRUE(value({.window = kTemplatesWindow, .name = QStringLiteral("senderComboBox")})
                    .value(QLatin1String("enabled"))
                    .toBool());
    screenshot(galleryDirectory() + QStringLiteral("/look-email-templates-opened.png"), kTemplatesWindow);
}

} // namespace
} // namespace programtest
