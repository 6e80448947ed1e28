#include "CalendarViewsFixture.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKDrawingStyle.h"
#include "WFKColorAdditions.h"
#include "WFKDateFormatter.h"
#include "platform/foundation/UserDefaults.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QScopeGuard>

namespace {

using namespace WBRKEventCalendarExtensions;

class MonthLineTextTest : public CalendarViewsFixture
{
public:
    // A one-day timed line, drawn with or without text.
    static constexpr QRectF kLine{10.5, 20, 120, 15};
    static QImage line(const WBRKEvent &event, bool withText)
    {
        QImage image(160, 50, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        drawMonthLineInView(event, QTimeZone("Europe/Paris"), p, WCLKDrawContext{}, kLine, WCLKDrawMode::ClosedStart,
                            WCLKDrawMode::ClosedEnd, false, false, withText);
        return image;
    }
    // The same line with the text written by a plain single-line drawText()
    // at the line's text rectangle, elided to its width.
    static QImage plainLine(const WBRKEvent &, const QString &title)
    {
        // An unselected line of untinted month lines has no background.
        QImage image(160, 50, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        // A timed line's text: 2 points in, one 13-point line from its top.
        const QRectF textRect(kLine.x() + 2, kLine.y(), kLine.width() - 2, 13);
        const QFont font = WCLKDrawingStyle::monthFont();
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QFontMetricsF(font).elidedText(title, Qt::ElideRight, textRect.width()));
        return image;
    }
};

// The titles are laid out once and kept: every repaint, and a line whose
// title changes, must still read as plain one-line text of its own title.
TEST_F(MonthLineTextTest, TitlesDrawAsPlainSingleLineText)
{
    const QDateTime start = paris(QDate(2030, 3, 4), 9);
    WBRKEvent *event = timed(QStringLiteral("first"), start, start.addSecs(3600));
    const struct
    {
        const char *title;
        const char *why;
    } cases[] = {
        {"Lunch", "a short title"},
        {"<b>Lunch</b> &amp; talk", "markup is shown as written"},
        {"Line one\nline two", "a line break reads as a space"},
        {"A title far too long for the line it is drawn in, cut with an ellipsis", "elided and clipped"},
        {"Lunch", "the first title again after others"},
    };
    for (const auto &c : cases) {
        const QString title = QString::fromUtf8(c.title);
        event->setSummary(title);
        const QImage expected = plainLine(*event, title);
        EXPECT_EQ(line(*event, true), expected) << c.why;
        EXPECT_EQ(line(*event, true), expected) << c.why << ", painted again";
    }
}

// A month line has no background of its own unless month lines are tinted
// (then its colour at 0.4 for an all-day event, 0.2 for a timed one); a
// selected line runs from its colour lightened by 0.3 at the top to 0.1 at
// the bottom; only an all-day line takes rounded corners; the line is one
// point shorter than its place.
TEST_F(MonthLineTextTest, BackgroundsFollowSelectionTintAndKind)
{
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString tintKey = QStringLiteral("WABLabelControllerColorEventBackgroundInMonthCalendarView");
    const auto restore = qScopeGuard([&] { defaults.removeObjectForKey(tintKey); });
    const QColor red(0xC0, 0x20, 0x20);
    const QDateTime start = paris(QDate(2030, 3, 4), 9);
    WBRKEvent *meeting = timed(QStringLiteral("m"), start, start.addSecs(3600));
    WBRKEvent *trip = allDay(QStringLiteral("t"), QDate(2030, 3, 4), QDate(2030, 3, 6));
    for (WBRKEvent *e : {meeting, trip})
        e->setValueForKey(QStringLiteral("red#C02020"), QStringLiteral("primaryCategoryId"));
    const QRectF place(10, 20, 120, 15);
    const auto render = [&](WBRKEvent *event, bool selected) {
        QImage image(160, 50, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        drawMonthLineInView(*event, QTimeZone("Europe/Paris"), p, WCLKDrawContext{}, place, WCLKDrawMode::ClosedStart,
                            WCLKDrawMode::ClosedEnd, selected, false, false);
        return image;
    };
    const auto near = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= 12;
    };
    const auto blend = [](const QColor &c, qreal alpha) {
        return QColor::fromRgbF(1 - alpha + alpha * c.redF(), 1 - alpha + alpha * c.greenF(), 1 - alpha + alpha * c.blueF());
    };
    const int midX = 100, midY = 27, lastRow = 33, belowLine = 34;

    defaults.setBool(false, tintKey);
    EXPECT_EQ(render(meeting, false).pixelColor(midX, midY), QColor(Qt::white)) << "untinted: no background";
    EXPECT_EQ(render(trip, false).pixelColor(midX, midY), QColor(Qt::white));

    defaults.setBool(true, tintKey);
    EXPECT_TRUE(near(render(meeting, false).pixelColor(midX, midY), blend(red, 0.2)));
    EXPECT_TRUE(near(render(trip, false).pixelColor(midX, midY), blend(red, 0.4)));
    EXPECT_EQ(render(trip, false).pixelColor(midX, belowLine), QColor(Qt::white)) << "one point shorter";
    // The corner: square on a timed line, rounded on an all-day one.
    EXPECT_TRUE(near(render(meeting, false).pixelColor(10, 20), blend(red, 0.2)));
    EXPECT_FALSE(near(render(trip, false).pixelColor(10, 20), blend(red, 0.4)));

    const QImage selected = render(trip, true);
    EXPECT_TRUE(near(selected.pixelColor(midX, 20), WFKColorAdditions::highlightWithLevel(red, 0.3)));
    EXPECT_TRUE(near(selected.pixelColor(midX, lastRow), WFKColorAdditions::highlightWithLevel(red, 0.1)));
}

// With start times shown, a timed line reads its start time, a space and
// its title: the plain short time when the event's zone goes by the same
// abbreviation as the machine's, else the time in the event's own zone with
// that zone's abbreviation; a floating event its written time after the
// floating mark; an all-day line never shows a time.
TEST_F(MonthLineTextTest, StartTimesBeforeTitlesFollowTheEventsZone)
{
    const QTimeZone newYork("America/New_York");
    const QDateTime paris9 = paris(QDate(2030, 3, 4), 9);
    const QDateTime newYork9(QDate(2030, 3, 4), QTime(9, 0), newYork);
    WFKDateFormatter inNewYork;
    inNewYork.setLocale(WFKDateFormatter::shortTimeTZAndNoDateFormatter()->locale());
    inNewYork.setDateFormat(WFKDateFormatter::shortTimeTZAndNoDateFormatter()->dateFormat());
    inNewYork.setTimeZone(newYork);
    const QString plainTime = WFKDateFormatter::shortTimeAndNoDateFormatter()->stringFromDate(paris9);
    WBRKEvent *floats = floating(QStringLiteral("Lunch"), QDate(2030, 3, 4), 12, 60);
    const struct
    {
        const char *what;
        WBRKEvent *event;
        QString text;
    } cases[] = {
        {"in the machine's zone", timed(QStringLiteral("Lunch"), paris9, paris9.addSecs(3600)),
         plainTime + QStringLiteral(" Lunch")},
        {"in another zone", timed(QStringLiteral("Lunch"), newYork9, newYork9.addSecs(3600)),
         inNewYork.stringFromDate(newYork9) + QStringLiteral(" Lunch")},
        {"floating", floats, timeText(*floats) + QStringLiteral(" Lunch")},
        {"all day", allDay(QStringLiteral("Lunch"), QDate(2030, 3, 4), QDate(2030, 3, 4)), QStringLiteral("Lunch")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QImage image(160, 50, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            drawMonthLineInView(*c.event, QTimeZone("Europe/Paris"), p, WCLKDrawContext{}, kLine,
                                WCLKDrawMode::ClosedStart, WCLKDrawMode::ClosedEnd, false, true, true);
        }
        QImage expected(160, 50, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::white);
        {
            // An all-day line writes its text 4 points in, a timed one 2.
            const qreal inset = c.event->allDay() ? 4 : 2;
            QPainter p(&expected);
            const QFont font = WCLKDrawingStyle::monthFont();
            const QRectF textRect(kLine.x() + inset, kLine.y(), kLine.width() - inset, 13);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                       QFontMetricsF(font).elidedText(c.text, Qt::ElideRight, textRect.width()));
        }
        EXPECT_EQ(image, expected) << c.text.toStdString();
    }
    EXPECT_NE(inNewYork.stringFromDate(newYork9), plainTime) << "the other zone's text names its zone";
}

} // namespace
