// The icon row of an event's box and bar, the text and icon colours of a
// piece, and the picture of an event being dragged.

#include "CalendarViewsFixture.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKEventCalendarExtensions.h"
#include "WCLKDrawingStyle.h"
#include "WCLKEventIcons.h"
#include "WFKColorAdditions.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"

#include <QImage>
#include <QObject>
#include <QSet>

namespace {

using namespace WBRKEventCalendarExtensions;

// The application's link store as the drawing finds it by name: it answers
// one linked record for the events it was told about.
class LinkStore : public QObject
{
    Q_OBJECT
public:
    QSet<QObject *> linked;
    Q_INVOKABLE QVariantList objectsLinkedToObject(QObject *record)
    {
        return linked.contains(record) ? QVariantList{QVariant::fromValue<QObject *>(this)} : QVariantList();
    }
};

enum Flag {
    Tentative = 1,
    Attendees = 2,
    Alarms = 4,
    Recurrence = 8,
    Detached = 16,
    Attachments = 32,
    Note = 64,
    Links = 128,
    Birthday = 256,
};

class EventIconRowTest : public CalendarViewsFixture
{
protected:
    void SetUp() override
    {
        CalendarViewsFixture::SetUp();
        platform::ClassRegistry::registerClass(QStringLiteral("WABLinkManager"), [this] { return &links; });
    }
    void TearDown() override
    {
        platform::ClassRegistry::unregisterClass(QStringLiteral("WABLinkManager"));
        CalendarViewsFixture::TearDown();
    }

    WBRKEvent *eventWith(int flags)
    {
        const QDate day(2026, 12, 8);
        WBRKEvent *event = timed(QStringLiteral("flags %1").arg(flags), paris(day, 9), paris(day, 11));
        auto *context = manager->managedObjectContext();
        if (flags & Tentative)
            event->setStatus(WCLKEventStatus::Tentative);
        // An occurrence shows its repeating event's attendees, and its
        // alarms unless it was changed on its own.
        WBRKEvent *attendeesOf = event, *alarmsOf = event;
        if (flags & (Recurrence | Detached)) {
            WBRKEvent *source = newEvent(QStringLiteral("source %1").arg(flags));
            event->setEvent(source);
            event->setIsRecurrence(true);
            attendeesOf = source;
            if (!(flags & Detached))
                alarmsOf = source;
        }
        if (flags & Detached)
            event->setIsIcsDetached(true);
        if (flags & Attendees)
            attendeesOf->addAttendeesObject(context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee")));
        if (flags & Alarms)
            alarmsOf->addAlarmsObject(context->insertNewObject<WBRKAlarm>(QStringLiteral("Alarm")));
        if (flags & Attachments)
            event->setValueForKey(2, QStringLiteral("attachments"));
        if (flags & Note)
            event->setNote(QStringLiteral("agenda"));
        if (flags & Links)
            links.linked.insert(event);
        if (flags & Birthday)
            event->setIsBirthday(true);
        return event;
    }

    LinkStore links;
};

// Every icon of the row is this wide: the tables below count in it.
constexpr qreal W = 10;

} // namespace

// Icons are laid right to left from 6 points inside the right edge, each
// while half the width exceeds 20 plus the icons before it (attachments
// never counted, the note for itself, and for the links only in a bar);
// the text loses the widths of all that apply, drawn or not.
TEST_F(EventIconRowTest, IconsLieRightToLeftWhileTheirThresholdsAllowAndTheTextLosesTheirWidths)
{
    for (const char *name : {"eventTentative", "eventWithAttendees", "eventWithAlarm", "recurrenceFlagH",
                             "recurDetachedFlagH", "eventWithAttachment", "eventWithNotes", "eventWithLink",
                             "eventWithBirthday"})
        ASSERT_EQ(WCLKEventIcons::image(QString::fromLatin1(name)).width(), W) << name;

    struct Icon
    {
        const char *name;
        qreal offset; // from the right edge, its own width included
    };
    const struct Case
    {
        const char *what;
        int flags;
        IconRowKind kind;
        qreal width;
        std::vector<Icon> icons;
        qreal textWidth;
    } cases[] = {
        {"half of 40 is no more than 20: nothing drawn, all taken off", Alarms | Note, IconRowKind::Box, 40, {},
         40 - 6 - 2 * W},
        {"alarms and a note, no attendees", Alarms | Note, IconRowKind::Box, 200,
         {{"eventWithAlarm", W}, {"eventWithNotes", 2 * W}}, 200 - 6 - 2 * W},
        {"every kind in a wide box", Tentative | Attendees | Alarms | Recurrence | Attachments | Note | Links,
         IconRowKind::Box, 300,
         {{"eventTentative", W}, {"eventWithAttendees", 2 * W}, {"eventWithAlarm", 3 * W},
          {"recurrenceFlagH", 4 * W}, {"eventWithAttachment", 5 * W}, {"eventWithNotes", 6 * W},
          {"eventWithLink", 7 * W}},
         300 - 6 - 7 * W},
        // Half of 80 is 40: the alarm's threshold (20 + status + attendees) is not exceeded.
        {"thresholds grow with the icons before", Tentative | Attendees | Alarms | Recurrence, IconRowKind::Box, 80,
         {{"eventTentative", W}, {"eventWithAttendees", 2 * W}}, 80 - 6 - 4 * W},
        // Half of 62 is 31: the note needs 20 + its own width, the attachment before it not counted.
        {"attachments do not raise the note's threshold", Attachments | Note, IconRowKind::Box, 62,
         {{"eventWithAttachment", W}, {"eventWithNotes", 2 * W}}, 62 - 6 - 2 * W},
        // Half of 70 is 35: a box's links need 20 + 10, a bar's 20 + 10 + the note's 10.
        {"a box's links leave the note out of their threshold", Note | Links, IconRowKind::Box, 70,
         {{"eventWithNotes", W}, {"eventWithLink", 2 * W}}, 70 - 6 - 2 * W},
        {"a bar's links count the note", Note | Links, IconRowKind::Bar, 70, {{"eventWithNotes", W}}, 70 - 2 * W},
        {"a detached occurrence", Detached, IconRowKind::Box, 200, {{"recurDetachedFlagH", W}}, 200 - 6 - W},
        {"a birthday draws its icon alone", Birthday | Alarms | Note, IconRowKind::Box, 200,
         {{"eventWithBirthday", W}}, 200 - 6 - W},
        {"a birthday's bar", Birthday | Alarms, IconRowKind::Bar, 200, {{"eventWithBirthday", W}}, 200 - W},
        {"a narrow birthday", Birthday, IconRowKind::Box, 40, {}, 40 - 6 - W},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        WBRKEvent *event = eventWith(c.flags);
        // A fractional left edge: boxes stand their icons on whole points, bars do not.
        const QRectF rect(20.5, 100, c.width, c.kind == IconRowKind::Bar ? 18 : 60);
        const IconRowLayout row = iconRowLayout(*event, rect, c.kind);
        QStringList drawn;
        for (const IconPlacement &placed : row.icons)
            drawn << placed.name;
        ASSERT_EQ(row.icons.size(), qsizetype(c.icons.size())) << drawn.join(u' ').toStdString();
        for (std::size_t i = 0; i < c.icons.size(); ++i) {
            SCOPED_TRACE(c.icons[i].name);
            const IconPlacement &placed = row.icons[qsizetype(i)];
            EXPECT_EQ(placed.name, QString::fromLatin1(c.icons[i].name));
            const qreal left = rect.right() - 6 - c.icons[i].offset;
            EXPECT_EQ(placed.rect.left(), c.kind == IconRowKind::Box ? std::floor(left) : left);
            EXPECT_EQ(placed.rect.size(), QSizeF(W, W));
        }
        const bool box = c.kind == IconRowKind::Box;
        const bool birthday = c.flags & Birthday;
        // A bar's text line stands 2 points over its foot, 1 beside a birthday.
        const qreal textTop = box ? rect.top() + 3 : rect.bottom() - (birthday ? 1 : 2) - 14;
        EXPECT_EQ(row.textRect, QRectF(rect.left(), textTop, c.textWidth, 14));
    }
}

// Without a link store in the program no event shows the links icon.
TEST_F(EventIconRowTest, NoLinkStoreNoLinksIcon)
{
    WBRKEvent *event = eventWith(Links | Note);
    platform::ClassRegistry::unregisterClass(QStringLiteral("WABLinkManager"));
    const IconRowLayout row = iconRowLayout(*event, QRectF(0, 0, 200, 60), IconRowKind::Box);
    ASSERT_EQ(row.icons.size(), 1);
    EXPECT_EQ(row.icons[0].name, QStringLiteral("eventWithNotes"));
    EXPECT_EQ(row.textRect.width(), 200 - 6 - W);
}

// The pieces that show an icon row: a box with its real start (a short
// one lays the row in its top 18 points), a bar in either start mode.
TEST_F(EventIconRowTest, BoxesThatBeganEarlierShowNoIcons)
{
    WBRKEvent *event = eventWith(Alarms);
    const QRectF tall(0, 100, 200, 60), low(0, 100, 200, 30);
    EXPECT_EQ(boxIcons(*event, tall, WCLKDrawMode::ClosedStart, WCLKDrawMode::OpenEnd).size(), 1);
    EXPECT_TRUE(boxIcons(*event, tall, WCLKDrawMode::OpenStart, WCLKDrawMode::ClosedEnd).isEmpty());
    const QList<IconPlacement> full = boxIcons(*event, tall, WCLKDrawMode::ClosedStart, WCLKDrawMode::ClosedEnd);
    const QList<IconPlacement> shortBox = boxIcons(*event, low, WCLKDrawMode::ClosedStart, WCLKDrawMode::ClosedEnd);
    ASSERT_EQ(full.size(), 1);
    ASSERT_EQ(shortBox.size(), 1);
    EXPECT_EQ(full[0].rect.top(), 100 + 15 - W);
    EXPECT_EQ(shortBox[0].rect.top(), 100 + 11 + 4 - W);
    EXPECT_EQ(barIcons(*event, QRectF(0, 100, 200, 18), WCLKDrawMode::OpenStart, WCLKDrawMode::ClosedEnd).size(), 1);
    EXPECT_TRUE(barIcons(*event, QRectF(0, 100, 200, 18), 5, WCLKDrawMode::ClosedEnd).isEmpty());
}

// The text and icon colours of a piece by its colour, its selection and
// "WABLabelControllerColorTextInCalendarView".
TEST_F(EventIconRowTest, TextAndIconColoursFollowTheColourTheSelectionAndTheSetting)
{
    const QColor dark(0, 0, 128), light(255, 255, 200);
    const QColor lightOutsideRgb = QColor::fromHsvF(0, 0, 1); // white, but not in the RGB space: dark
    const QColor none; // untinted
    const struct
    {
        const char *what;
        QColor colour;
        bool selected, coloured;
        QColor text, tint;
    } cases[] = {
        {"dark", dark, false, false, Qt::black, Qt::black},
        {"dark, selected", dark, true, false, Qt::white, none},
        {"light", light, false, false, Qt::black, Qt::white},
        {"light, selected", light, true, false, Qt::white, Qt::white},
        {"dark, coloured texts", dark, false, true, WFKColorAdditions::shadowWithLevel(dark, 0.2),
         WFKColorAdditions::shadowWithLevel(dark, 0.2)},
        {"dark, selected, coloured texts", dark, true, true, Qt::white, none},
        {"light, coloured texts", light, false, true, WFKColorAdditions::shadowWithLevel(light, 0.4),
         WFKColorAdditions::shadowWithLevel(light, 0.4)},
        {"light, selected, coloured texts", light, true, true, WFKColorAdditions::shadowWithLevel(light, 0.4),
         WFKColorAdditions::shadowWithLevel(light, 0.4)},
        {"white outside the RGB space", lightOutsideRgb, true, false, Qt::white, none},
    };
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("WABLabelControllerColorTextInCalendarView");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        defaults.setBool(c.coloured, key);
        EXPECT_EQ(WCLKDrawingStyle::textColor(c.colour, c.selected), c.text);
        EXPECT_EQ(WCLKDrawingStyle::iconTint(c.colour, c.selected), c.tint);
    }
    defaults.removeObjectForKey(key);
}

// The dragged picture: 130 × 60, the colour lightened by 0.4 at 0.6 inside,
// framed and written in the colour (a light one shadowed by 0.4).
TEST_F(EventIconRowTest, TheDragPictureIsFramedAndWrittenInTheColourALightOneDarkened)
{
    WBRKEvent *event = eventWith(0);
    event->setSummary(QStringLiteral("WWWW WWWW"));
    const QColor dark(0, 0, 128), light(255, 255, 200);
    for (const QColor &colour : {dark, light}) {
        SCOPED_TRACE(colour.name().toStdString());
        const QImage picture = dragImageWithColor(*event, colour).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(picture.size(), QSize(130, 60));
        const QColor line = colour == light ? WFKColorAdditions::shadowWithLevel(colour, 0.4) : colour;
        for (const QPoint at : {QPoint(0, 30), QPoint(129, 30), QPoint(65, 0), QPoint(65, 59)})
            EXPECT_EQ(picture.pixelColor(at).rgba(), line.rgba()) << at.x() << "," << at.y();
        QColor inside = WFKColorAdditions::highlightWithLevel(colour, 0.4);
        const QColor fill = picture.pixelColor(3, 3);
        EXPECT_NEAR(fill.alphaF(), 0.6, 0.01);
        EXPECT_NEAR(fill.redF(), inside.redF(), 0.02);
        EXPECT_NEAR(fill.greenF(), inside.greenF(), 0.02);
        EXPECT_NEAR(fill.blueF(), inside.blueF(), 0.02);
        // The text's solid strokes are in the line colour.
        bool written = false;
        for (int y = 6; y < 54 && !written; ++y)
            for (int x = 6; x < 124 && !written; ++x)
                written = picture.pixelColor(x, y).rgba() == line.rgba();
        EXPECT_TRUE(written);
    }
}

#include "EventIconRowTest.moc"
