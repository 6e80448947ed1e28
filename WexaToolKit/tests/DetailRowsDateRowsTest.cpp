#include "WTKARNumericTextFields.h"
#include "WTKDetailsView.h"
#include "WTKDetailRowSupport.h"
#include "WTKLabelDateRowView.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

// The next widget Tab reaches from the widget.
QWidget *nextKeyView(QWidget *widget)
{
    for (QWidget *w = widget->nextInFocusChain(); w && w != widget; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus)
            return w;
    }
    return nullptr;
}

} // namespace

TEST(InspectorDateRows, FieldOrderFollowsTheShortDatePattern)
{
    const struct
    {
        const char *pattern;
        WTKDateFieldOrder order;
    } cases[] = {{"yyyy-MM-dd", WTKDateFieldOrder::YearMonthDay}, {"YY/MM/dd", WTKDateFieldOrder::YearMonthDay},
                 {"M/d/yy", WTKDateFieldOrder::MonthDayYear},   {"d.M.yy", WTKDateFieldOrder::DayMonthYear},
                 {"EEE d MMM", WTKDateFieldOrder::DayMonthYear}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(wtkDateFieldOrder(QString::fromLatin1(c.pattern)), c.order);
        WTKLabelDateRowView row(QRect(0, 0, 300, 20), false, 90, false, QString::fromLatin1(c.pattern));
        const QList<WTKARUnitTextField *> fields = row.dateFieldsInOrder();
        // Display order is left to right.
        EXPECT_LT(fields[0]->x(), fields[1]->x());
        EXPECT_LT(fields[1]->x(), fields[2]->x());
        EXPECT_EQ(fields[0]->x(), 95);
        EXPECT_EQ(row.firstKeyView(), fields[0]);
        EXPECT_EQ(nextKeyView(fields[0]), fields[1]);
    }
}

TEST(InspectorDateRows, RangesAndTheDayAdmits31)
{
    WTKLabelDateRowView row(QRect(0, 0, 300, 20), false, 90, false, QStringLiteral("d/M/y"));
    EXPECT_EQ(row.dayField()->maxValue(), 31);
    EXPECT_EQ(row.monthField()->maxValue(), 12);
    EXPECT_EQ(row.yearField()->maxValue(), 9999);
    EXPECT_EQ(row.yearField()->digits(), 4);
    row.setDayTextFieldMaxValue(30);
    EXPECT_EQ(row.dayField()->maxValue(), 30);
    EXPECT_EQ(row.hourTextField(), nullptr);
}

TEST(InspectorDateRows, CheckBoxMovesTheFieldsOnceEachWay)
{
    WTKLabelDateRowView row(QRect(0, 0, 300, 20), true, 90, false, QStringLiteral("d/M/y"));
    row.setCanBeEdited(true);
    const int created = row.dayField()->x();
    EXPECT_EQ(created, 90 + 15 + 5);
    row.setEdited(false);
    EXPECT_EQ(row.dayField()->x(), created - 15);
    EXPECT_TRUE(row.checkBoxButton()->isHidden());
    row.setEdited(false);
    EXPECT_EQ(row.dayField()->x(), created - 15);
    row.setEdited(true);
    EXPECT_EQ(row.dayField()->x(), created);
    EXPECT_FALSE(row.checkBoxButton()->isHidden());
    row.setEdited(true);
    EXPECT_EQ(row.dayField()->x(), created);
    EXPECT_EQ(row.firstKeyView(), row.checkBoxButton());
}

TEST(InspectorDateRows, ReadModeHiding)
{
    WTKLabelDateRowView checked(QRect(0, 0, 300, 20), true, 90, false, QStringLiteral("d/M/y"));
    checked.dayField()->setObjectValue(QStringLiteral("03"));
    EXPECT_TRUE(checked.canBeHidden()); // box off: hideable even with a date
    checked.checkBoxButton()->setChecked(true);
    EXPECT_FALSE(checked.canBeHidden());

    WTKLabelDateRowView plain(QRect(0, 0, 300, 20), false, 90, false, QStringLiteral("d/M/y"));
    EXPECT_TRUE(plain.canBeHidden());
    EXPECT_TRUE(plain.mustBeHidden());
    plain.dayField()->setObjectValue(QStringLiteral("03"));
    EXPECT_FALSE(plain.canBeHidden());
    EXPECT_FALSE(plain.mustBeHidden());
}

TEST(InspectorDateRows, DateTimeRowWithAndWithoutAMPM)
{
    WTKLabelDateTimeRowView twelve(QRect(0, 0, 320, 20), 90, QStringLiteral("M/d/yy"), QStringLiteral("M/d/yy h:mm a"));
    ASSERT_NE(twelve.AMPMTextField(), nullptr);
    EXPECT_EQ(twelve.hourField()->minValue(), 1);
    EXPECT_EQ(twelve.hourField()->maxValue(), 12);
    EXPECT_EQ(twelve.lastKeyView(), twelve.ampmField());
    EXPECT_EQ(nextKeyView(twelve.yearField()), twelve.hourField());
    EXPECT_EQ(nextKeyView(twelve.minuteField()), twelve.ampmField());

    WTKLabelDateTimeRowView day(QRect(0, 0, 320, 20), 90, QStringLiteral("dd.MM.yy"), QStringLiteral("dd.MM.yy HH:mm"));
    EXPECT_EQ(day.AMPMTextField(), nullptr);
    EXPECT_EQ(day.hourField()->minValue(), 0);
    EXPECT_EQ(day.hourField()->maxValue(), 23);
    EXPECT_EQ(day.lastKeyView(), day.minuteField());
    const qreal A = WTKDetailRows::localized(QStringLiteral("atWidth")).toDouble();
    EXPECT_EQ(day.hourField()->x(), qRound(90 + A + 5 + 79));
    EXPECT_TRUE(day.canBeHidden());
}

TEST(InspectorDateRows, DurationRowSecondsAndHeight)
{
    WTKDetailsView view;
    view.resize(300, 100);
    WTKLabelDurationRowView *noSeconds = view.addDurationRowView(QStringLiteral("duration"), false);
    EXPECT_EQ(noSeconds->secondTextField(), nullptr);
    EXPECT_EQ(noSeconds->hourField()->maxValue(), 23);
    EXPECT_EQ(noSeconds->lastKeyView(), noSeconds->minuteField());
    // Fourteen-point fields make the row 18 high, fields at the bottom.
    EXPECT_EQ(noSeconds->height(), 18);
    EXPECT_EQ(noSeconds->hourField()->geometry().bottom(), 17);
    WTKLabelDurationRowView *withSeconds = view.addDurationRowView(QStringLiteral("timer"), true);
    ASSERT_NE(withSeconds->secondTextField(), nullptr);
    EXPECT_EQ(withSeconds->lastKeyView(), withSeconds->secondField());
}

TEST(InspectorDateRows, RolloverDateRowSwapsButtonAndFields)
{
    WTKDetailsView view;
    view.resize(300, 100);
    WTKRolloverLabelDateRowView *row = view.addRolloverDateRowView(QStringLiteral("birthday"), true);
    row->setCanBeEdited(true);
    row->valueButton()->setTitle(QStringLiteral("1 May 1990"));
    EXPECT_TRUE(row->dayField()->isHidden());
    row->setDrawBackground(true);
    EXPECT_TRUE(row->drawBackground());
    row->setDrawBackground(false);

    row->setEdited(true); // box off: the box shows, the fields do not
    EXPECT_FALSE(row->checkBoxButton()->isHidden());
    EXPECT_TRUE(row->dayField()->isHidden());
    EXPECT_TRUE(row->valueButton()->isHidden());
    row->setDrawBackground(true);
    EXPECT_FALSE(row->drawBackground());
    row->setEdited(false);
    row->checkBoxButton()->setChecked(true);
    row->setEdited(true);
    EXPECT_FALSE(row->dayField()->isHidden());
    EXPECT_EQ(row->labelButton()->titleColor(), QColor(Qt::black));
}

// Showing the date fields is refused only while a check box is there and
// hidden (read mode); a row without one shows them when asked.
TEST(InspectorDateRows, RolloverDateRowShowsItsFieldsUnlessItsCheckBoxIsHidden)
{
    WTKDetailsView view;
    view.resize(300, 100);
    WTKRolloverLabelDateRowView *boxed = view.addRolloverDateRowView(QStringLiteral("birthday"), true);
    WTKRolloverLabelDateRowView *plain = view.addRolloverDateRowView(QStringLiteral("anniversary"), false);
    boxed->showComponents();
    EXPECT_TRUE(boxed->dayField()->isHidden());
    plain->showComponents();
    EXPECT_FALSE(plain->dayField()->isHidden());
    EXPECT_FALSE(plain->yearField()->isHidden());
    plain->hideComponents();
    plain->setCanBeEdited(true);
    plain->setEdited(true);
    EXPECT_FALSE(plain->dayField()->isHidden());
    EXPECT_TRUE(plain->valueButton()->isHidden());
}

// The fields and separators of normal and large rows, from the left width
// and the gap: units 18 or 22 wide, separators 5 or 11, the year two units
// less 4; the marker behind the last field.
TEST(InspectorDateRows, FieldsAndSeparatorsOfNormalAndLargeRows)
{
    struct Span { int x, width; };
    const struct
    {
        bool large;
        const char *pattern;
        Span year, month, day, first, second;
        int marker, fieldHeight;
    } cases[] = {
        {false, "y-M-d", {95, 32}, {132, 18}, {155, 18}, {127, 5}, {150, 5}, 177, 14},
        {false, "M/d/y", {141, 32}, {95, 18}, {118, 18}, {113, 5}, {136, 5}, 177, 14},
        {true, "y-M-d", {95, 40}, {146, 22}, {179, 22}, {135, 11}, {168, 11}, 205, 18},
        {true, "d.M.y", {161, 40}, {128, 22}, {95, 22}, {117, 11}, {150, 11}, 205, 18},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << (c.large ? " large" : ""));
        WTKLabelDateRowView row(QRect(0, 0, 300, c.large ? 24 : 20), false, 90, c.large, QString::fromLatin1(c.pattern));
        const auto expect = [](const QWidget *w, Span s) {
            EXPECT_EQ(w->x(), s.x);
            EXPECT_EQ(w->width(), s.width);
        };
        expect(row.yearField(), c.year);
        expect(row.monthField(), c.month);
        expect(row.dayField(), c.day);
        EXPECT_EQ(row.dayField()->height(), c.fieldHeight);
        QList<QLabel *> separators;
        for (QLabel *l : row.findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
            if (l != row.label())
                separators.append(l);
        ASSERT_EQ(separators.size(), 2);
        std::sort(separators.begin(), separators.end(), [](QLabel *a, QLabel *b) { return a->x() < b->x(); });
        expect(separators[0], c.first);
        expect(separators[1], c.second);
        EXPECT_EQ(row.markerButton()->x(), c.marker);
        EXPECT_TRUE(row.markerButton()->isHidden());
        // The row fits its fields, their height and 4; the fields keep their
        // distance to its bottom edge (the created height less 20).
        EXPECT_EQ(row.height(), c.fieldHeight + 4);
        EXPECT_EQ(row.height() - 1 - row.dayField()->geometry().bottom(), c.large ? 4 : 0);
    }
}

// The time of a date-time row stands on the line of its date: "at", hour,
// minute and AM/PM share the date fields' top and bottom, inside the row,
// whichever order the date takes; "at" is a plain label.
TEST(InspectorDateRows, DateTimeRowsTimeStandsOnTheDateLine)
{
    const struct
    {
        const char *datePattern, *dateTimePattern;
    } cases[] = {{"M/d/yy", "M/d/yy h:mm a"}, {"dd.MM.yy", "dd.MM.yy HH:mm"}, {"yyyy-MM-dd", "yyyy-MM-dd HH:mm"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dateTimePattern);
        WTKLabelDateTimeRowView row(QRect(0, 0, 320, 20), 90, QString::fromLatin1(c.datePattern),
                                    QString::fromLatin1(c.dateTimePattern));
        const QRect date = row.dayField()->geometry();
        ASSERT_LE(date.bottom(), row.height() - 1);
        QList<QWidget *> time{row.hourField(), row.minuteField()};
        if (row.ampmField())
            time << row.ampmField();
        for (QWidget *field : time) {
            EXPECT_EQ(field->y(), date.y());
            EXPECT_EQ(field->geometry().bottom(), date.bottom());
        }
        EXPECT_EQ(row.atTextField()->geometry().bottom(), date.bottom());
        EXPECT_EQ(row.separatorTimeField()->geometry().bottom(), date.bottom());
        EXPECT_EQ(row.atTextField()->text(), WTKDetailRows::localized(QStringLiteral("at")));
        EXPECT_EQ(row.atTextField()->textInteractionFlags(), Qt::NoTextInteraction);
        // Left to right: the date, then "at", hour, minute and AM/PM.
        EXPECT_LT(row.dateFieldsInOrder().constLast()->geometry().right(), row.atTextField()->x());
        EXPECT_LT(row.hourField()->x(), row.minuteField()->x());
    }
}
