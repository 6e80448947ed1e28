// The menu bar of the assembled program: menus the program fills as they
// open keep their own items and are not filled twice; the About window is
// one window however often it is asked for; the toolbar's panel buttons
// follow their windows.

#include "ProgramFixture.h"

#include "platform/testmain/GalleryHelper.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QRegularExpression>

namespace programtest {
namespace {

using ShellMenus = ProgramFixture;

QStringList itemTexts(const QJsonArray &items, const QStringList &path)
{
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        if (item.value(QLatin1String("text")).toString() != path.first())
            continue;
        if (path.size() > 1)
            return itemTexts(item.value(QLatin1String("items")).toArray(), path.mid(1));
        QStringList texts;
        for (const QJsonValue &inner : item.value(QLatin1String("items")).toArray())
            texts << inner.toObject().value(QLatin1String("text")).toString();
        return texts;
    }
    return {};
}

TEST_F(ShellMenus, SendMailOffersMailWithoutATemplateAndFillsItsTemplatesOnce)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QStringList path{QStringLiteral("File"), QStringLiteral("Send Mail")};
    const QStringList first = itemTexts(menus(), path);
    const QStringList second = itemTexts(menus(), path);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(first.first(), QStringLiteral("Without Template"));
    EXPECT_EQ(first.count(QStringLiteral("All Templates")), 1);
    EXPECT_EQ(second, first);
}

// A first start's templates: the three examples under All Templates, each
// titled "name | subject", and the two groups after it; the invitation
// templates of the store are never offered for a plain message.
TEST_F(ShellMenus, SendMailOffersTheOrdinaryTemplatesAndTheirGroupsButNoInvitation)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QStringList top = itemTexts(menus(), {QStringLiteral("File"), QStringLiteral("Send Mail")});
    QStringList named = top;
    named.removeAll(QString());
    EXPECT_EQ(named, (QStringList{QStringLiteral("Without Template"), QStringLiteral("All Templates"),
                                  QStringLiteral("Marketing"), QStringLiteral("Sales")}))
        << top.join(u'|').toStdString();
    const QStringList all = itemTexts(menus(), {QStringLiteral("File"), QStringLiteral("Send Mail"), QStringLiteral("All Templates")});
    QStringList names;
    for (const QString &item : all)
        names << item.section(QStringLiteral(" | "), 0, 0);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Html Text Example"), QStringLiteral("Plain Text Example"),
                                  QStringLiteral("Rich Text Example")}))
        << all.join(u'|').toStdString();
    for (const QString &item : all)
        EXPECT_TRUE(item.contains(QLatin1String(" | "))) << item.toStdString();
}

TEST_F(ShellMenus, ClosingTheAssistantWindowAsksAndBringsTheMainWindowBack)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    bool opened = false;
    for (const QJsonValue &item : menus().first().toObject().value(QLatin1String("items")).toArray()) {
        const QString text = item.toObject().value(QLatin1String("text")).toString();
        if (text.startsWith(QLatin1String("Assistant")))
            opened = menu(QStringLiteral("Pelmora > ") + text);
    }
    ASSERT_TRUE(opened);
    sync();
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Pelmora Assistant")));
    EXPECT_FALSE(windowTitles().join(QLatin1Char('|')).contains(QLatin1String("Pelmora - "))) << "hidden meanwhile";
    closeWindow(QStringLiteral("Pelmora Assistant"));
    sync();
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_TRUE(alerts().first().startsWith(QLatin1String("Last Pelmora Assistant step not completed!")));
    answer(QStringLiteral("OK"));
    sync();
    const QStringList titles = windowTitles();
    EXPECT_FALSE(titles.contains(QStringLiteral("Pelmora Assistant")));
    EXPECT_TRUE(titles.join(QLatin1Char('|')).contains(QLatin1String("Pelmora - "))) << titles.join(QLatin1Char('|')).toStdString();
}

// The "Your Card" question of a start without an own card stays up while the
// person goes on: the main window's menu bar opens its menus, and Ctrl+Q
// quits from the question's own window.
TEST_F(ShellMenus, TheYourCardQuestionLeavesTheMenusAndTheQuitWorking)
{
    skipAssistant();
    ASSERT_TRUE(start());
    const auto questionShown = [this] {
        for (const QJsonValue &window : windows())
            if (window.toObject().value(QLatin1String("name")).toString() == QLatin1String("NoMeCard"))
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil(questionShown));
    for (const QJsonValue &window : windows())
        if (window.toObject().value(QLatin1String("name")).toString() == QLatin1String("NoMeCard"))
            EXPECT_FALSE(window.toObject().value(QLatin1String("modal")).toBool()) << "it blocks the main window";

    const Locator bar{.window = QStringLiteral("WABMainWindow"), .cls = QStringLiteral("QMenuBar")};
    // The bar's first title, "Pelmora", starts at its left end.
    click(bar, QPoint(12, rectOf(value(bar)).height() / 2));
    QStringList items;
    for (const QJsonValue &item : popupItems(true))
        items << item.toObject().value(QLatin1String("text")).toString();
    EXPECT_TRUE(items.join(u'|').contains(QLatin1String("Quit Pelmora"))) << items.join(u'|').toStdString();
    key(QStringLiteral("Escape"));
    ASSERT_TRUE(questionShown());

    focus({.window = QStringLiteral("Your Card"), .cls = QStringLiteral("QPushButton"), .text = QStringLiteral("Later")});
    // The program ends on the key: no wait for it to go on.
    call(QStringLiteral("key"), {{QLatin1String("keys"), QStringLiteral("Ctrl+Q")}});
    EXPECT_EQ(waitForExit(30000 * timeScale()), 0) << programOutput().toStdString();
}

// Window > Bring All to Front is there whatever the module shown, and leaves
// every window of the program open (which one is raised is decided by
// WABApplication::windowsToOrderFront, tested on its own).
TEST_F(ShellMenus, BringAllToFrontKeepsEveryWindowOpen)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > About Pelmora")));
    sync();
    const QStringList before = windowTitles();
    ASSERT_TRUE(before.contains(QStringLiteral("About Pelmora"))) << before.join(u'|').toStdString();
    for (const QString &module : {QStringLiteral("Contacts"), QStringLiteral("Projects")}) {
        chooseModule(module);
        ASSERT_TRUE(menu(QStringLiteral("Window > Bring All to Front"))) << module.toStdString();
        sync();
        // (The main window's title names the module shown.)
        const QStringList after = windowTitles();
        EXPECT_EQ(after.size(), before.size()) << after.join(u'|').toStdString();
        EXPECT_TRUE(after.contains(QStringLiteral("About Pelmora"))) << after.join(u'|').toStdString();
    }
}

TEST_F(ShellMenus, AboutShowsTheNameVersionAndLinksInOneWindowHoweverOftenChosen)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const QString about = QStringLiteral("About Pelmora");
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > About Pelmora")));
    sync();
    closeWindow(about);
    sync();
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > About Pelmora")));
    ASSERT_TRUE(menu(QStringLiteral("Pelmora > About Pelmora")));
    sync();
    EXPECT_EQ(windowTitles().count(about), 1) << windowTitles().join(u'|').toStdString();
    QStringList texts;
    for (const QJsonValue &widget : widgets(about, QStringLiteral("QLabel")))
        for (const QJsonValue &line : widget.toObject().value(QLatin1String("texts")).toArray())
            texts << line.toString();
    const QString all = texts.join(u'|');
    EXPECT_TRUE(texts.contains(QStringLiteral("Pelmora"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral("Version \\d")))) << all.toStdString();
    EXPECT_TRUE(all.contains(QLatin1Char('@'))) << "no support address: " << all.toStdString();
    QDir().mkpath(galleryDirectory() + QStringLiteral("/program"));
    screenshot(galleryDirectory() + QStringLiteral("/program/about.png"), about);
}

// The texts of the ticked items of a menu.
QStringList tickedItems(const QJsonArray &items, const QString &menu)
{
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        if (item.value(QLatin1String("text")).toString() != menu)
            continue;
        QStringList ticked;
        for (const QJsonValue &inner : item.value(QLatin1String("items")).toArray())
            if (inner.toObject().value(QLatin1String("checked")).toBool())
                ticked << inner.toObject().value(QLatin1String("text")).toString();
        return ticked;
    }
    return {};
}

// The menu bar ticks the period shown: the View menu the one of the module
// shown, the Tasks and Events menus each their module's, whichever menu
// chose it.
TEST_F(ShellMenus, ThePeriodMenusTickThePeriodShown)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    const struct {
        const char *choose;
        const char *view, *tasks, *events;
    } steps[] = {
        {"View > Events", nullptr, nullptr, nullptr},
        {"View > Week", "Week", nullptr, "Events per week"},
        {"Events > Events per day", "Day", nullptr, "Events per day"},
        {"Tasks > Tasks per month", "Month", "Tasks per month", "Events per day"},
        {"View > All", "All", "All Tasks", "Events per day"},
        {"View > Events", "Day", "All Tasks", "Events per day"},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.choose);
        ASSERT_TRUE(menu(QString::fromUtf8(step.choose)));
        sync();
        const QJsonArray bar = menus();
        const auto expected = [](const char *item) { return item ? QStringList{QString::fromUtf8(item)} : QStringList(); };
        if (step.view)
            EXPECT_EQ(tickedItems(bar, QStringLiteral("View")), expected(step.view));
        if (step.tasks)
            EXPECT_EQ(tickedItems(bar, QStringLiteral("Tasks")), expected(step.tasks));
        if (step.events)
            EXPECT_EQ(tickedItems(bar, QStringLiteral("Events")), expected(step.events));
    }
}


// The toolbar's picker, category and e-mail template buttons are on while
// their windows show and off once they close, whichever way they opened.
TEST_F(ShellMenus, ThePanelButtonsOfTheToolbarFollowTheirWindows)
{
    skipAssistant();
    ASSERT_TRUE(startAndDismissQuestions());
    struct Case
    {
        const char *command;
        const char *button;
    };
    const Case cases[] = {{"Window > Data Picker", "PickerModuleToolbarItem"},
                          {"Window > Categories", "CategoryModuleToolbarItem"},
                          {"Window > Email Templates", "EmailTemplateModuleToolbarItem"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.command);
        // The button inside the bar's item of that name.
        Locator item;
        item.window = QStringLiteral("WABMainWindow");
        item.name = QLatin1String(c.button);
        const QJsonArray area = value(item).value(QLatin1String("rect")).toArray();
        const QRect itemRect(area.at(0).toInt(), area.at(1).toInt(), area.at(2).toInt(), area.at(3).toInt());
        Locator button;
        button.window = item.window;
        button.cls = QStringLiteral("WABMetalButton");
        for (;; ++button.index) {
            const QJsonObject found = value(button);
            ASSERT_TRUE(found.value(QLatin1String("ok")).toBool()) << "no button in " << c.button;
            const QJsonArray r = found.value(QLatin1String("rect")).toArray();
            if (itemRect.contains(QRect(r.at(0).toInt(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt())))
                break;
        }
        const auto checked = [&] { return value(button).value(QLatin1String("checked")); };
        EXPECT_EQ(checked(), QJsonValue(false));
        const QStringList before = windowTitles();
        ASSERT_TRUE(menu(QLatin1String(c.command)));
        EXPECT_TRUE(waitUntil([&] { return checked() == QJsonValue(true); }));
        QString opened;
        EXPECT_TRUE(waitUntil([&] {
            for (const QString &title : windowTitles())
                if (!before.contains(title))
                    opened = title;
            return !opened.isEmpty();
        })) << windowTitles().join(u'|').toStdString();
        closeWindow(opened);
        EXPECT_TRUE(waitUntil([&] { return checked() == QJsonValue(false); })) << opened.toStdString();
    }
}
} // namespace
} // namespace programtest
