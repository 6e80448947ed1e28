// The boxes of timed events in the hour grid and the bars of all-day events
// in the strip, as their drawing operations paint them: the box's kind by
// its height, what a selected piece leaves out under an open title editor,
// the resize grip, the bars' shapes by their modes, the selection's fill and
// shadow, and where the text line lies beside a birthday icon.

#include "CalendarViewsFixture.h"
#include "PixelRows.h"

#include "WBRKEventCalendarExtensions.h"
#include "WBRKSubscribeInfo.h"

#include <QPainter>

#include <cmath>

namespace {

using namespace WBRKEventCalendarExtensions;
using namespace WCLKDrawMode;

class EventBoxesTest : public CalendarViewsFixture
{
protected:
    enum class Piece { Box, Bar };

    struct Drawn
    {
        Piece piece = Piece::Box;
        QRectF rect;
        qint64 startMode = ClosedStart, endMode = ClosedEnd;
        bool selected = false, drawText = true, hud = false;
    };

    static QImage render(const WBRKEvent &event, const Drawn &d)
    {
        QImage image(320, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        const WCLKDrawContext context{nullptr, d.hud, false};
        if (d.piece == Piece::Box)
            drawInView(event, p, context, d.rect, d.startMode, d.endMode, d.selected, d.drawText);
        else
            drawAllDayInView(event, p, context, d.rect, d.startMode, d.endMode, d.selected, d.drawText);
        return image;
    }

    // A timed event of Monday 9:00 to 10:00, coloured by its category.
    WBRKEvent *meeting(const QString &summary = QStringLiteral("Title"))
    {
        WBRKEvent *event = timed(summary, paris(monday, 9), paris(monday, 10));
        event->setValueForKey(QStringLiteral("home#3366CC"), QStringLiteral("primaryCategoryId"));
        return event;
    }
    WBRKEvent *holiday(const QString &summary = QStringLiteral("Title"))
    {
        WBRKEvent *event = allDay(summary, monday, monday);
        event->setValueForKey(QStringLiteral("home#3366CC"), QStringLiteral("primaryCategoryId"));
        return event;
    }

    // Whether changing the event between two renders changes the picture
    // between rows top and bottom (included), left of the icon column.
    template<class Change>
    static bool changes(WBRKEvent &event, const Drawn &d, Change &&change, int top, int bottom)
    {
        const QImage before = render(event, d);
        change();
        const QImage after = render(event, d);
        for (int y = top; y <= bottom; ++y)
            for (int x = int(d.rect.x()) + 1; x < int(d.rect.right()) - 40; ++x)
                if (before.pixel(x, y) != after.pixel(x, y))
                    return true;
        return false;
    }

    const QDate monday{2026, 12, 7};
};

} // namespace

// Closed at both ends a box up to 18 points high is a one-line box and up to
// 30 a short one, neither with a time line; taller, the full box writes its
// start time on its first line and its title from 16 points down. The short
// box's title starts a point higher than the one-line box's.
TEST_F(EventBoxesTest, TheKindOfBoxFollowsItsHeight)
{
    const struct {
        qreal height;
        bool timeLine;
    } cases[] = {{18, false}, {19, false}, {30, false}, {31, true}, {60, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        WBRKEvent *event = meeting();
        const Drawn box{Piece::Box, QRectF(20, 20, 200, c.height)};
        const bool timeChanges = changes(
            *event, box,
            [&] { event->setDtstartInstant(paris(monday, 15), QTimeZone("Europe/Paris"), false); }, 20, 36);
        EXPECT_EQ(timeChanges, c.timeLine);
    }
    // The title's first inked row: one point higher in the short box.
    const auto titleTop = [&](qreal height) {
        WBRKEvent *titled = meeting(QStringLiteral("Title"));
        WBRKEvent *blank = meeting(QStringLiteral(" "));
        const Drawn box{Piece::Box, QRectF(20, 20, 200, height)};
        return differingRows(render(*titled, box), render(*blank, box), 22, 120).first;
    };
    EXPECT_EQ(titleTop(19), titleTop(18) - 1);
    EXPECT_GE(titleTop(60), 20 + 16);
    EXPECT_LT(titleTop(18), 20 + 8);
}

// With its title editor open (selected, text left out) a full box still
// writes its time line and draws its icons but not its title; a one-line or
// short box then draws neither icons nor title.
TEST_F(EventBoxesTest, ASelectedBoxUnderItsTitleEditorKeepsOnlyWhatTheKindAllows)
{
    const struct {
        const char *what;
        qreal height;
        bool drawText;
        bool time, icons, title;
    } cases[] = {
        {"full box, editor open", 60, false, true, true, false},
        {"full box, no editor", 60, true, true, true, true},
        {"one-line box, editor open", 18, false, false, false, false},
        {"short box, editor open", 26, false, false, false, false},
        {"short box, no editor", 26, true, false, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn box{Piece::Box, QRectF(20, 20, 200, c.height), ClosedStart, ClosedEnd, true, c.drawText};
        const int bottom = int(20 + c.height - 2);
        WBRKEvent *event = meeting();
        EXPECT_EQ(changes(
                      *event, box,
                      [&] { event->setDtstartInstant(paris(monday, 15), QTimeZone("Europe/Paris"), false); }, 21,
                      std::min(bottom, 36)),
                  c.time);
        EXPECT_EQ(changes(*event, box, [&] { event->setSummary(QStringLiteral("Another")); }, 21, bottom), c.title);
        // The note's icon stands at the right edge, 6 points in.
        const QImage plain = render(*event, box);
        event->setNote(QStringLiteral("a note"));
        const QImage noted = render(*event, box);
        EXPECT_EQ(differingRows(plain, noted, 20 + 200 - 30, 20 + 200 - 6).first >= 0, c.icons);
    }
}

// The grip: two bars of the border colour at 3 and 5 points over the foot of
// a selected box with a closed end, wider than 20 points, outside HUD mode;
// a full box leaves it out for invitations and subscribed events, a box
// going on from the day before does not; a one-line box has none.
TEST_F(EventBoxesTest, TheResizeGripShowsOnlyOnSelectedClosedEnds)
{
    auto *context = manager->managedObjectContext();
    auto *subscription = context->insertNewObject<WBRKSubscribeInfo>(QStringLiteral("SubscribeInfo"));
    context->assignObjectToPersistentStore(subscription, manager->primaryStore());
    subscription->setValueForKey(QStringLiteral("#3366CC"), QStringLiteral("note"));
    enum Kind { Plain, Invitation, Subscribed };
    const struct {
        const char *what;
        qint64 startMode;
        bool selected;
        qreal width, height;
        bool hud;
        Kind kind;
        bool grip;
    } cases[] = {
        {"full box, selected", ClosedStart, true, 100, 60, false, Plain, true},
        {"full box, not selected", ClosedStart, false, 100, 60, false, Plain, false},
        {"full box 21 points wide", ClosedStart, true, 21, 60, false, Plain, true},
        {"full box 20 points wide", ClosedStart, true, 20, 60, false, Plain, false},
        {"full box in HUD mode", ClosedStart, true, 100, 60, true, Plain, false},
        {"full box of an invitation", ClosedStart, true, 100, 60, false, Invitation, false},
        {"full box of a subscribed event", ClosedStart, true, 100, 60, false, Subscribed, false},
        {"open start, invitation", OpenStart, true, 100, 60, false, Invitation, true},
        {"open start in HUD mode", OpenStart, true, 100, 60, true, Plain, false},
        {"one-line box", ClosedStart, true, 100, 18, false, Plain, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WBRKEvent *event = meeting(QStringLiteral("A"));
        event->setIsInvitation(c.kind == Invitation);
        if (c.kind == Subscribed)
            event->setSubscribeInfo(subscription);
        const QRectF r(20, 20, c.width, c.height);
        const QImage image = render(*event, Drawn{Piece::Box, r, c.startMode, ClosedEnd, c.selected, true, c.hud});
        const int gx = int(r.x() + std::floor((r.width() - 8) / 2)) + 4;
        const int foot = int(r.bottom());
        // The grip's rows against the plain fill above them.
        const bool grip = image.pixel(gx, foot - 3) != image.pixel(gx, foot - 9)
            && image.pixel(gx, foot - 4) != image.pixel(gx, foot - 9);
        EXPECT_EQ(grip, c.grip);
    }
}

// A box going on from the day before writes no time and its title from its
// top edge.
TEST_F(EventBoxesTest, ABoxGoingOnFromTheDayBeforeWritesItsTitleFromItsTop)
{
    WBRKEvent *titled = meeting(QStringLiteral("Title"));
    WBRKEvent *blank = meeting(QStringLiteral(" "));
    const Drawn box{Piece::Box, QRectF(20, 20, 200, 60), OpenStart, ClosedEnd};
    const int top = differingRows(render(*titled, box), render(*blank, box), 22, 120).first;
    EXPECT_GE(top, 20);
    EXPECT_LT(top, 20 + 8);
    EXPECT_FALSE(changes(
        *titled, box, [&] { titled->setDtstartInstant(paris(monday, 3), QTimeZone("Europe/Paris"), false); }, 20, 79));
}

// A box of a start mode the views never give draws no box, only its title
// where a full box writes it, 16 points down.
TEST_F(EventBoxesTest, ABoxOfAnotherStartModeWritesOnlyItsTitleWhereAFullBoxDoes)
{
    WBRKEvent *titled = meeting(QStringLiteral("Title"));
    WBRKEvent *blank = meeting(QStringLiteral(" "));
    const Drawn box{Piece::Box, QRectF(20, 20, 200, 60), 5, ClosedEnd};
    const QImage image = render(*titled, box);
    EXPECT_EQ(image.pixel(120, 20 + 10), qRgb(255, 255, 255)) << "no fill";
    EXPECT_EQ(image.pixel(20, 20 + 30), qRgb(255, 255, 255)) << "no border";
    const int top = differingRows(image, render(*blank, box), 20, 120).first;
    EXPECT_GE(top, 20 + 16);
    EXPECT_LT(top, 20 + 16 + 8);
}

// A bar's shape by its modes: a closed start rounds the left corners and
// draws a left edge, a closed end the right ones; a bar of any other start
// mode draws nothing.
TEST_F(EventBoxesTest, ABarsEdgesAndCornersFollowItsModes)
{
    const struct {
        const char *what;
        qint64 startMode, endMode;
        bool leftEdge, rightEdge;
    } cases[] = {
        {"whole bar", ClosedStart, ClosedEnd, true, true},
        {"into the next week", ClosedStart, OpenEnd, true, false},
        {"from the week before", OpenStart, ClosedEnd, false, true},
        {"through the week", OpenStart, OpenEnd, false, false},
    };
    const QRectF r(20, 20, 200, 18);
    const int left = int(r.x()), right = int(r.right()) - 1, top = int(r.y()), middle = int(r.y() + 9);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QImage image = render(*holiday(), Drawn{Piece::Bar, r, c.startMode, c.endMode});
        const QRgb fill = image.pixel(left + 100, middle);
        EXPECT_EQ(image.pixel(left, middle) != fill, c.leftEdge);
        EXPECT_EQ(image.pixel(right, middle) != fill, c.rightEdge);
        // A rounded corner leaves its corner point unpainted.
        EXPECT_EQ(image.pixel(left, top) == qRgb(255, 255, 255), c.leftEdge);
        EXPECT_EQ(image.pixel(right, top) == qRgb(255, 255, 255), c.rightEdge);
    }
    QImage blank(320, 160, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_EQ(render(*holiday(), Drawn{Piece::Bar, r, 2, ClosedEnd, true}), blank);
}

// A selected bar shades from its strongly highlighted top to its lightly
// highlighted foot.
TEST_F(EventBoxesTest, ASelectedBarIsLighterAtItsTopThanAtItsFoot)
{
    const QRectF r(20, 20, 200, 18);
    const QImage image = render(*holiday(QStringLiteral("A")), Drawn{Piece::Bar, r, ClosedStart, ClosedEnd, true});
    const int x = int(r.right()) - 30;
    EXPECT_GT(image.pixelColor(x, int(r.y()) + 4).lightness(), image.pixelColor(x, int(r.bottom()) - 4).lightness() + 10);
}

// A selected box or bar casts a shadow below it, none in HUD mode; an
// unselected one none.
TEST_F(EventBoxesTest, ASelectedPieceCastsAShadowBelowItOutsideHudMode)
{
    const struct {
        const char *what;
        Piece piece;
        bool selected, hud, shadow;
    } cases[] = {
        {"selected box", Piece::Box, true, false, true},
        {"selected box in HUD mode", Piece::Box, true, true, false},
        {"unselected box", Piece::Box, false, false, false},
        {"selected bar", Piece::Bar, true, false, true},
        {"selected bar in HUD mode", Piece::Bar, true, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QRectF r(20, 20, 200, c.piece == Piece::Box ? 60 : 18);
        WBRKEvent *event = c.piece == Piece::Box ? meeting() : holiday();
        const QImage image = render(*event, Drawn{c.piece, r, ClosedStart, ClosedEnd, c.selected, true, c.hud});
        const QColor below = image.pixelColor(int(r.center().x()), int(r.bottom()) + 1);
        EXPECT_EQ(below.lightness() < 250, c.shadow) << below.name().toStdString();
    }
}

// Beside a birthday icon the text line lies a point nearer the bar's foot in
// the strip, and a point nearer the top in the one-line and short boxes.
TEST_F(EventBoxesTest, TheTextLineBesideABirthdayIcon)
{
    const struct {
        const char *what;
        Piece piece;
        qreal height;
        int shift;
    } cases[] = {
        {"bar", Piece::Bar, 18, 1},
        {"one-line box", Piece::Box, 18, -1},
        {"short box", Piece::Box, 26, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const Drawn d{c.piece, QRectF(20, 20, 200, c.height)};
        const auto titleTop = [&](bool birthday) {
            WBRKEvent *titled = c.piece == Piece::Bar ? holiday(QStringLiteral("Title")) : meeting(QStringLiteral("Title"));
            WBRKEvent *blank = c.piece == Piece::Bar ? holiday(QStringLiteral(" ")) : meeting(QStringLiteral(" "));
            titled->setIsBirthday(birthday);
            blank->setIsBirthday(birthday);
            return differingRows(render(*titled, d), render(*blank, d), 22, 120).first;
        };
        const int plain = titleTop(false);
        ASSERT_GE(plain, 20);
        EXPECT_EQ(titleTop(true), plain + c.shift);
    }
}
