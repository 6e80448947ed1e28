#include "platform/ui/ListCompleter.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QStringListModel>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

TEST(ListCompleter, RangeIsTheLastTrimmedCommaItem)
{
    const struct
    {
        const char *text;
        qsizetype start;
        qsizetype length;
    } cases[] = {
        { "bo", 0, 2 },
        { "ann@x.org, bo", 11, 2 },
        { "ann@x.org,\t bo \t", 12, 2 },
        { "a, b, c d", 6, 3 }, // inner spaces stay
        { "bo, bo", 4, 2 },    // the last occurrence, not the first
        { "ann@x.org, ", -1, 0 },
        { "", -1, 0 },
        { " \t", -1, 0 },
    };
    for (const auto &c : cases) {
        const CompletionRange r = userCompletionRange(QString::fromUtf8(c.text));
        EXPECT_EQ(r.start, c.start) << c.text;
        EXPECT_EQ(r.length, c.length) << c.text;
    }
    EXPECT_EQ(textWithCompletion(QStringLiteral("ann@x.org,  bo "), QStringLiteral("bob@y.org")),
              QStringLiteral("ann@x.org,  bob@y.org "));
    EXPECT_EQ(textWithCompletion(QStringLiteral("ann@x.org, "), QStringLiteral("bob@y.org")), QStringLiteral("ann@x.org, "));
}

TEST(ListCompleter, LineEditCompletesOnlyItsLastItem)
{
    QLineEdit edit;
    QStringListModel model({ QStringLiteral("ann@x.org"), QStringLiteral("bob@y.org"), QStringLiteral("bobby@z.org") });
    auto *completer = new ListCompleter(&model, &edit);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    edit.setCompleter(completer);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("ann@x.org, bo"));
    EXPECT_EQ(completer->completionPrefix(), QStringLiteral("ann@x.org, bo"));
    EXPECT_EQ(completer->completionCount(), 2);
    ASSERT_TRUE(completer->setCurrentRow(1));
    EXPECT_EQ(completer->currentCompletion(), QStringLiteral("ann@x.org, bobby@z.org"));
    // What the chosen row puts in the field keeps the items before it.
    EXPECT_EQ(completer->pathFromIndex(model.index(2)), QStringLiteral("ann@x.org, bobby@z.org"));
    QAbstractItemView *popup = completer->popup();
    ASSERT_TRUE(popup->isVisible());
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(edit.text(), QStringLiteral("ann@x.org, bob@y.org"));

    // An empty last item offers nothing.
    QTest::keyClicks(&edit, QStringLiteral(", "));
    EXPECT_EQ(completer->completionCount(), 0);
}

TEST(ListCompleter, ReturnWithNothingHighlightedTakesTheFirstCompletion)
{
    QLineEdit edit;
    QStringListModel model({ QStringLiteral("grace@navy.example"), QStringLiteral("greta@x.example") });
    auto *completer = new ListCompleter(&model, &edit);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    edit.setCompleter(completer);
    QStringList activated;
    QObject::connect(completer, qOverload<const QString &>(&QCompleter::activated),
                     [&activated](const QString &text) { activated << text; });
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("ann@x.org, gr"));
    QAbstractItemView *popup = completer->popup();
    ASSERT_TRUE(popup->isVisible());
    ASSERT_FALSE(popup->currentIndex().isValid());
    // The typed beginning alone is no address: the first offer is taken.
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(activated, QStringList{ QStringLiteral("ann@x.org, grace@navy.example") });
    EXPECT_EQ(edit.text(), QStringLiteral("ann@x.org, grace@navy.example"));
    EXPECT_FALSE(popup->isVisible());
}
