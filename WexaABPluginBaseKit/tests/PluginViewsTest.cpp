#include "WABPluginLayout.h"
#include "WABPluginView.h"
#include "WABRelatedComView.h"
#include "WABRelatedView.h"
#include "WABSubRelatedView.h"

#include "platform/testmain/GalleryHelper.h"

#include <QLabel>
#include <QTableView>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using namespace WABPluginLayout;

class ActivePluginView : public WABPluginView
{
public:
    using WABPluginView::WABPluginView;

protected:
    bool windowLooksActive() const override { return true; }
};

TEST(PluginView, ImageViewInsetByOnePointWrappedTableFillsTheWidth)
{
    struct Case
    {
        QWidget *content;
        int delta;
        QRect frame;
    } cases[] = {
        {new QLabel, 1, QRect(1, 17, 298, 183)},
        {new QTableView, 0, QRect(0, 17, 300, 183)},
    };
    for (const Case &c : cases) {
        WABPluginView view(QStringLiteral("Contacts"), c.content);
        view.resize(300, 200);
        view.layoutViews();
        EXPECT_EQ(view.delta(), c.delta);
        EXPECT_EQ(c.content->geometry(), c.frame);
    }
}

TEST(PluginView, CornerViewWaitsForTheNextChangeOfSize)
{
    WABPluginView view(QStringLiteral("Tasks"), new QLabel);
    view.resize(300, 200);
    auto *corner = new QWidget;
    corner->setGeometry(7, 7, 40, 17);
    view.setRightCornerView(corner);
    EXPECT_EQ(corner->geometry(), QRect(7, 7, 40, 17));
    view.resize(320, 200);
    view.layoutViews();
    EXPECT_EQ(corner->geometry(), QRect(280, 0, 40, 17));
    EXPECT_EQ(pluginCorner({320, 200}, {40, 12}), QRect(280, 5, 40, 12));
}

TEST(PluginView, DrawsTheGradientBandAndACentredTitle)
{
    ActivePluginView view(QStringLiteral("Communications"), new QLabel);
    view.resize(260, 120);
    const QImage drawn = view.grab().toImage();
    saveGalleryImage(QStringLiteral("plugin-view"), drawn);
    EXPECT_NEAR(drawn.pixelColor(2, 0).red(), 235, 3);
    EXPECT_EQ(drawn.pixelColor(2, 16), QColor(211, 211, 211)) << "the line under the band";
    int left = 260;
    int right = 0;
    for (int x = 0; x < 260; ++x)
        for (int y = 2; y < 15; ++y)
            if (qGray(drawn.pixel(x, y)) < 90) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_LT(left, right) << "the title is drawn";
    EXPECT_LE(std::abs((left + right) / 2 - 130), 4) << "centred";

    // A title longer than the width is cut with an ellipsis, still drawn.
    view.setTitle(QString(80, QLatin1Char('W')));
    const QImage cut = view.grab().toImage();
    int dark = 0;
    for (int x = 0; x < 260; ++x)
        dark += qGray(cut.pixel(x, 9)) < 90;
    EXPECT_GT(dark, 0);

    // In a dark palette the band is dark and the title light on it.
    const QPalette shaded = galleryDarkPalette(view.palette());
    view.setPalette(shaded);
    const QImage darkBand = view.grab().toImage();
    EXPECT_LT(darkBand.pixelColor(2, 0).lightness(), 60);
    int light = 0;
    for (int x = 0; x < 260; ++x)
        light += qGray(darkBand.pixel(x, 9)) > 150;
    EXPECT_GT(light, 0);
}

// A window in the background shows the title in the platform's dark grey
// (white at one third), engraved as the active one.
TEST(PluginView, TheTitleOfABackgroundWindowIsDarkGrey)
{
    class InactivePluginView : public WABPluginView
    {
    public:
        using WABPluginView::WABPluginView;

    protected:
        bool windowLooksActive() const override { return false; }
    };
    InactivePluginView view(QStringLiteral("Communications"), new QLabel);
    view.resize(260, 120);
    const QImage drawn = view.grab().toImage();
    int darkest = 255;
    for (int x = 0; x < 260; ++x)
        for (int y = 0; y < 17; ++y)
            darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
    EXPECT_EQ(darkest, 85);
}

TEST(RelatedViews, FramesFromTheirEdgeCases)
{
    const RelatedFrames related = relatedFrames({200, 100});
    EXPECT_EQ(related.strip, QRect(0, 0, 200, 21));
    EXPECT_EQ(related.content, QRect(0, 21, 200, 79));

    const SubRelatedFrames plain = subRelatedFrames({200, 100}, false);
    const SubRelatedFrames lined = subRelatedFrames({200, 100}, true);
    EXPECT_EQ(plain.content, QRect(0, 0, 200, 74));
    EXPECT_EQ(lined.content, QRect(0, 1, 200, 73)) << "one point less under the line";
    EXPECT_EQ(plain.bar, QRect(0, 75, 200, 24));
    EXPECT_EQ(lined.line, QRect(0, 0, 200, 1));

    EXPECT_FALSE(relatedComFrames({200, 24}));
    const auto com = relatedComFrames({200, 100});
    ASSERT_TRUE(com);
    EXPECT_EQ(com->strip, QRect(0, 0, 200, 20));
    EXPECT_EQ(com->content, QRect(0, 20, 200, 54));
    EXPECT_EQ(com->bar, QRect(0, 74, 200, 26));

    WABRelatedComView view;
    auto *strip = new QWidget(&view);
    new QWidget(&view);
    new QWidget(&view);
    strip->setGeometry(3, 3, 3, 3);
    view.resize(200, 20);
    view.layoutViews();
    EXPECT_EQ(strip->geometry(), QRect(3, 3, 3, 3)) << "too low: nothing moves";
    view.resize(200, 100);
    view.layoutViews();
    EXPECT_EQ(strip->geometry(), QRect(0, 0, 200, 20));

    WABSubRelatedView sub;
    auto *content = new QWidget(&sub);
    new QWidget(&sub);
    sub.resize(200, 100);
    sub.setDrawLine(true);
    EXPECT_EQ(content->geometry(), QRect(0, 1, 200, 73));
    EXPECT_EQ(sub.grab().toImage().pixelColor(50, 0), QColor(85, 85, 85)) << "the platform's dark grey";
}

// Views an owner adds once the related view is on screen with its size take
// their places when it next draws, with no change of size in between.
TEST(RelatedViews, ViewsAddedAfterTheSizeArePlacedAtTheNextDrawing)
{
    struct Case
    {
        const char *name;
        std::function<QWidget *()> make;
        QList<QRect> frames;
    };
    const Case cases[] = {
        {"related", [] { return new WABRelatedView; }, {QRect(0, 0, 200, 21), QRect(0, 21, 200, 79)}},
        {"sub-related", [] { return new WABSubRelatedView; }, {QRect(0, 0, 200, 74), QRect(0, 75, 200, 24)}},
        {"related communications",
         [] { return new WABRelatedComView; },
         {QRect(0, 0, 200, 20), QRect(0, 20, 200, 54), QRect(0, 74, 200, 26)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> view(c.make());
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->resize(200, 100);
        view->show();
        QList<QWidget *> children;
        for (qsizetype i = 0; i < c.frames.size(); ++i) {
            children.append(new QWidget(view.get()));
            children.last()->setGeometry(3, 3, 3, 3);
        }
        view->grab();
        for (qsizetype i = 0; i < c.frames.size(); ++i)
            EXPECT_EQ(children.at(i)->geometry(), c.frames.at(i)) << "view " << i;
    }
}

} // namespace
