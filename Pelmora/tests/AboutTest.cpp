// The About window: made once, shown on demand, with the credits scrolling
// by; rendered to the gallery.

#include "WABAboutController.h"
#include "WABAboutWindow.h"
#include "WABCreditsView.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>
#include "platform/testmain/GalleryHelper.h"

namespace {

TEST(AboutPanel, ShownTwiceIsTheSameWindowWithNameVersionAndLinks)
{
    WABAboutController *about = WABAboutController::sharedInstance();
    about->displayAboutWindow();
    WABAboutWindow *window = about->aboutWindow();
    about->displayAboutWindow();
    EXPECT_EQ(about->aboutWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->nameField()->text(), QStringLiteral("Pelmora"));
    EXPECT_TRUE(window->versionField()->text().startsWith(QStringLiteral("Version ")));
    EXPECT_TRUE(window->mailtoButton()->text().contains(QStringLiteral("mailto:")));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

    WABCreditsView *credits = window->credits();
    EXPECT_FALSE(credits->credits().isNull());
    EXPECT_TRUE(credits->isScrolling());
    credits->setScrollOffset(credits->height() / 2 + 30);
    const QImage image = window->grab().toImage();
    QDir().mkpath(galleryDirectory());
    image.save(galleryDirectory() + QStringLiteral("/PelmoraAbout.png"));
    // Grey 175 at the bottom rising to white at the top.
    EXPECT_GT(QColor(image.pixel(window->width() - 3, 3)).lightness(),
              QColor(image.pixel(window->width() - 3, window->height() - 3)).lightness() + 40);
    window->hide();
    EXPECT_FALSE(credits->isScrolling());
}

TEST(AboutPanel, CreditsScrollUpAndStartAgainBelow)
{
    WABCreditsView view;
    view.resize(300, 120);
    view.setCredits(QStringLiteral("<p>Line one</p><p>Line two</p>"));
    const QImage credits = view.credits();
    ASSERT_FALSE(credits.isNull());
    EXPECT_EQ(credits.width(), 300);
    EXPECT_TRUE(WABCreditsView::creditsImage(QString(), 300).isNull());

    const int period = credits.height() + view.height();
    view.setScrollOffset(period - 1);
    view.step();
    EXPECT_EQ(view.scrollOffset(), 0);
    view.step();
    EXPECT_EQ(view.scrollOffset(), 1);
}

TEST(AboutPanel, TheTextsShowTheReleaseYear)
{
    const struct {
        const char *text;
        const char *shown;
    } cases[] = {{"\u00A9 2011-2011 Norvale", "\u00A9 2013-2013 Norvale"},
                 {"Version 5.1", "Version 5.1"},
                 {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(WABAboutWindow::withReleaseYear(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
    const QString copyright = WABAboutController::sharedInstance()->aboutWindow()->copyrightField()->text();
    EXPECT_TRUE(copyright.contains(QLatin1String("2013")) && !copyright.contains(QLatin1String("2011")))
        << qPrintable(copyright);
}

} // namespace
