#include "CalendarViewsFixture.h"

#include "WBRKEventCalendarExtensions.h"
#include "WCLKDrawingStyle.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

namespace {

using namespace WBRKEventCalendarExtensions;

class MonthLineTextTest : public CalendarViewsFixture
{
public:
    // A one-day timed line (its dot, then its text), drawn with or without text.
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
    static QImage plainLine(const WBRKEvent &event, const QString &title)
    {
        QImage image = line(event, false);
        QPainter p(&image);
        const qreal left = kLine.x() + 12;
        const QRectF textRect(left, kLine.y() + 1, kLine.right() - left - 2, kLine.height() - 1);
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

} // namespace
