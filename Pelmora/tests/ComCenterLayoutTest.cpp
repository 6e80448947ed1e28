#include "WABComCenterLayout.h"
#include "WABComCenterReadState.h"
#include "WABComCenterResultDelegate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace L = WABComCenterLayout;

TEST(ComCenterLayout, StoredSizesAreKeptWithinTheirLimits)
{
    // Browser height in a window 1000 high.
    const struct { QVariant stored; double expected; } browser[] = {
        {QVariant(), 250}, {300.0, 300}, {700.0, 700}, {701.0, 250}, {900.0, 250}, {-5.0, 250}, {QStringLiteral("x"), 250},
    };
    for (const auto &c : browser)
        EXPECT_EQ(L::browserHeight(c.stored, 1000), c.expected) << c.stored.toString().toStdString();

    const struct { QVariant index; int width; } details[] = {
        {QVariant(), 280}, {0, 280}, {1, 330}, {2, 380}, {3, 280}, {-1, 280},
    };
    for (const auto &c : details)
        EXPECT_EQ(L::detailsWidth(c.index), c.width) << c.index.toString().toStdString();

    const struct { QVariant stored; double width; bool small; } calendar[] = {
        {QVariant(), 248, false}, {300.0, 248, false}, {248.0, 248, false}, {230.0, 230, true}, {100.0, 206, true},
    };
    for (const auto &c : calendar) {
        const L::CalendarColumn column = L::calendarColumn(c.stored);
        EXPECT_EQ(column.width, c.width) << c.stored.toString().toStdString();
        EXPECT_EQ(column.smallCalendar, c.small) << c.stored.toString().toStdString();
    }
    // A column dragged wider than allowed is not stored at quit.
    EXPECT_FALSE(L::isStorableCalendarWidth(250));
    EXPECT_TRUE(L::isStorableCalendarWidth(206));
    EXPECT_TRUE(L::isStorableCalendarWidth(248));

    EXPECT_EQ(L::constrainBrowserSplit(10, 400), 80);
    EXPECT_EQ(L::constrainBrowserSplit(390, 400), 320);
    EXPECT_EQ(L::constrainBrowserSplit(200, 400), 200);

    // People browser above the results: 100 at least, the results 120.
    EXPECT_EQ(L::constrainMiddleSplit(40, 500), 100);
    EXPECT_EQ(L::constrainMiddleSplit(450, 500), 380);
    EXPECT_EQ(L::constrainMiddleSplit(250, 500), 250);
    EXPECT_EQ(L::constrainMiddleSplit(150, 180), 100);

    // The pane above the links tabs: never under the lists plus 10; near the
    // bottom the tabs close.
    const struct
    {
        double proposed;
        double position;
        bool closes;
    } tabs[] = {{100, 210, false}, {210, 210, false}, {300, 300, false}, {480, 480, false}, {481, 600, true}};
    for (const auto &c : tabs) {
        const L::TabsSplitMove move = L::constrainTabsSplit(c.proposed, 200, 600);
        EXPECT_EQ(move.position, c.position) << c.proposed;
        EXPECT_EQ(move.closesTabs, c.closes) << c.proposed;
    }
}

TEST(ComCenterLayout, TabsPaneFromTheStoredHeight)
{
    EXPECT_TRUE(L::tabsPane(QVariant(), 800).keepsLayout);
    const L::TabsPane closed = L::tabsPane(0.0, 800);
    EXPECT_FALSE(closed.keepsLayout);
    EXPECT_FALSE(closed.open);
    EXPECT_EQ(closed.height, 150);
    const L::TabsPane open = L::tabsPane(200.0, 800);
    EXPECT_TRUE(open.open);
    EXPECT_EQ(open.height, 200);
    EXPECT_FALSE(open.wasReset);
    // Not below the window height minus 100: replaced by 150.
    const L::TabsPane ugly = L::tabsPane(700.0, 800);
    EXPECT_TRUE(ugly.open);
    EXPECT_TRUE(ugly.wasReset);
    EXPECT_EQ(ugly.height, 150);
}

TEST(ComCenterLayout, DurationAndStatusTexts)
{
    const struct { quint64 seconds; const char *text; } durations[] = {
        {0, ""},
        {59, " - duration: 59s"},
        {60, " - duration: 1m 0s"},
        {3661, " - duration: 1h 1m 1s"},
        {86400 + 3661, " - duration: 1d 1h 1m"}, // the remaining second is not shown
    };
    for (const auto &c : durations)
        EXPECT_EQ(L::durationSuffix(c.seconds), QString::fromLatin1(c.text)) << c.seconds;

    EXPECT_EQ(L::statusText(0, 0, {}), QStringLiteral("No communication"));
    EXPECT_EQ(L::statusText(0, 12, QStringLiteral(" - duration: 5s")), QStringLiteral("12 com. - duration: 5s"));
    EXPECT_EQ(L::statusText(2, 12, {}), QStringLiteral("2 com. of 12"));
}

TEST(ComCenterLayout, DateColumnFormByWidth)
{
    EXPECT_EQ(L::dateFormForWidth(104), L::DateForm::ShortRelativeOnly);
    EXPECT_EQ(L::dateFormForWidth(105), L::DateForm::ShortRelativeWithTime);
    EXPECT_EQ(L::dateFormForWidth(169), L::DateForm::ShortRelativeWithTime);
    EXPECT_EQ(L::dateFormForWidth(170), L::DateForm::LongRelativeWithTime);
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    const QDateTime date(QDate(2026, 3, 10), QTime(9, 30));
    EXPECT_TRUE(WABComCenterResultDelegate::dateLines(date, 100, now).value(1).isEmpty());
    EXPECT_FALSE(WABComCenterResultDelegate::dateLines(date, 120, now).value(1).isEmpty());
    EXPECT_EQ(WABComCenterResultDelegate::categoryDotRect(QRect(10, 20, 16, 16)), QRect(10, 20, 7, 7));
}

TEST(ComCenterReadState, MaildirFlagsAndMissingFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Inbox/cur")));
    const auto make = [&](const QString &name) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Subject: x\n\nbody\n");
        return file.fileName();
    };
    using S = WABComCenterReadState::State;
    const struct { QString path; S state; } cases[] = {
        {make(QStringLiteral("Inbox/cur/1.host:2,S")), S::Read},
        {make(QStringLiteral("Inbox/cur/2.host:2,RS")), S::Read},
        {make(QStringLiteral("Inbox/cur/3.host:2,R")), S::Unread},
        {make(QStringLiteral("Inbox/cur/4.host")), S::Unread},
        {make(QStringLiteral("5.emlx")), S::Read},
        {dir.filePath(QStringLiteral("Inbox/cur/gone:2,S")), S::Broken},
        {QString(), S::Broken},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WABComCenterReadState::stateForPath(c.path), c.state) << c.path.toStdString();
}
