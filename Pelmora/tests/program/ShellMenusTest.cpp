// The menu bar of the assembled program: menus the program fills as they
// open keep their own items and are not filled twice.

#include "ProgramFixture.h"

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
    sync(300);
    ASSERT_TRUE(windowTitles().contains(QStringLiteral("Pelmora Assistant")));
    EXPECT_FALSE(windowTitles().join(QLatin1Char('|')).contains(QLatin1String("Pelmora - "))) << "hidden meanwhile";
    closeWindow(QStringLiteral("Pelmora Assistant"));
    sync(300);
    ASSERT_EQ(alerts().size(), 1);
    EXPECT_TRUE(alerts().first().startsWith(QLatin1String("Last Pelmora Assistant step not completed!")));
    answer(QStringLiteral("OK"));
    sync(300);
    const QStringList titles = windowTitles();
    EXPECT_FALSE(titles.contains(QStringLiteral("Pelmora Assistant")));
    EXPECT_TRUE(titles.join(QLatin1Char('|')).contains(QLatin1String("Pelmora - "))) << titles.join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace programtest
