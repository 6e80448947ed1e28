#include "WABBGButton.h"
#include "WABMainSegmentControl.h"
#include "WABMetalArtwork.h"
#include "WABSegmentLayout.h"

#include "platform/testmain/GalleryHelper.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

using WABSegmentLayout::Piece;

namespace {

QList<Piece> pieces(const WABMainSegmentControl &control)
{
    QList<Piece> result;
    for (int i = 0; i < control.segmentCount(); ++i) {
        const WABBGButton *b = control.segment(i);
        const QString name = b->normalImage() == WABMetalArtwork::image(QStringLiteral("rb_left_normal.png"))
                                 ? QStringLiteral("left")
                                 : b->normalImage() == WABMetalArtwork::image(QStringLiteral("rb_right_normal.png"))
                                       ? QStringLiteral("right")
                                       : QStringLiteral("middle");
        result << (name == QLatin1String("left") ? Piece::Left : name == QLatin1String("right") ? Piece::Right
                                                                                                  : Piece::Center);
        EXPECT_EQ(b->isRightButton(), result.last() == Piece::Right);
        EXPECT_EQ(b->geometry(), QRect(30 * i, 0, 30, 25));
    }
    return result;
}

TEST(MainSegmentControl, CountMakesTheRightPieces)
{
    struct Case { int count; QList<Piece> pieces; };
    const Case cases[] = {
        {1, {Piece::Left}},
        {2, {Piece::Left, Piece::Right}},
        {4, {Piece::Left, Piece::Center, Piece::Center, Piece::Right}},
        {0, {}},
    };
    for (const Case &c : cases) {
        WABMainSegmentControl control;
        control.setSegmentCount(c.count);
        EXPECT_EQ(pieces(control), c.pieces) << c.count;
    }
    WABMainSegmentControl negative;
    negative.setSegmentCount(-2);
    EXPECT_TRUE(negative.findChildren<WABBGButton *>().isEmpty());
}

TEST(MainSegmentControl, SettingTheCountAgainDiscardsFormerSegments)
{
    WABMainSegmentControl control;
    control.setSegmentCount(3);
    QImage face(16, 16, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::green);
    control.setImage(face, 1);
    control.setTag(7, 1);
    control.setToolTip(QStringLiteral("Tasks"), 1);
    EXPECT_EQ(control.imageForSegment(1), face);
    EXPECT_EQ(control.toolTipForSegment(1), QStringLiteral("Tasks"));
    control.setSegmentCount(3);
    EXPECT_EQ(control.findChildren<WABBGButton *>().size(), 3);
    EXPECT_TRUE(control.imageForSegment(1).isNull());
    EXPECT_EQ(control.tagForSegment(1), 0);
    EXPECT_TRUE(control.toolTipForSegment(1).isEmpty());
}

TEST(MainSegmentControl, SelectionByTagAndByClick)
{
    WABMainSegmentControl control;
    control.setSegmentCount(4);
    const int tags[] = {10, 20, 30, 20};
    for (int i = 0; i < 4; ++i)
        control.setTag(tags[i], i);
    int ran = 0;
    control.setAction([&ran] { ++ran; }, 1);

    EXPECT_TRUE(control.selectSegmentWithTag(20));
    EXPECT_EQ(control.selectedSegment(), 3); // the later of two
    EXPECT_TRUE(control.segment(3)->isChecked());
    EXPECT_FALSE(control.segment(1)->isChecked());

    EXPECT_FALSE(control.selectSegmentWithTag(99));
    EXPECT_EQ(control.selectedSegment(), -1);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(control.segment(i)->isChecked());

    control.setSelectedSegment(1);
    QTest::mouseClick(control.segment(1), Qt::LeftButton);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(control.segment(1)->isChecked()); // off until the owner re-selects
    EXPECT_EQ(control.selectedSegment(), 1);

    control.setEnabled(false);
    EXPECT_FALSE(control.segment(2)->isEnabled());
}

TEST(MainSegmentControl, SeparatorsSkipTheSelectedAndTheLastSegment)
{
    EXPECT_EQ(WABSegmentLayout::separatorRect({30, 25}, false, false), QRect(29, 0, 1, 23));
    EXPECT_FALSE(WABSegmentLayout::separatorRect({30, 25}, true, false));
    EXPECT_FALSE(WABSegmentLayout::separatorRect({30, 25}, false, true));
    EXPECT_EQ(WABSegmentLayout::separatorColor(true), QColor(80, 80, 80));
    EXPECT_EQ(WABSegmentLayout::separatorColor(false), QColor(154, 154, 154));

    WABMainSegmentControl control;
    control.resize(90, 25);
    control.setSegmentCount(3);
    control.setSelectedSegment(1);
    const QImage drawn = galleryGrab(control);
    const QColor inactive = WABSegmentLayout::separatorColor(false);
    EXPECT_EQ(drawn.pixelColor(29, 12), inactive);  // segment 0
    EXPECT_NE(drawn.pixelColor(59, 12), inactive);  // segment 1 is on
    EXPECT_NE(drawn.pixelColor(89, 12), inactive);  // the last one

    // A redraw of part of a segment (a tool tip or a drag passing over its
    // left half) keeps the line at the segment's own right edge: nothing
    // new appears at the edge of the part redrawn.
    WABBGButton *first = control.segment(0);
    const auto render = [first](const QRegion &region) {
        QImage image(first->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        first->render(&image, QPoint(), region, QWidget::DrawChildren);
        return image;
    };
    const QImage whole = render(QRegion(first->rect()));
    const QImage part = render(QRegion(0, 0, 15, 25));
    EXPECT_EQ(whole.pixelColor(29, 12), inactive);
    for (int y : {2, 12, 20})
        EXPECT_EQ(part.pixelColor(14, y), whole.pixelColor(14, y)) << y;
}

class RecordingDelegate : public WABMainSegmentControlDelegate
{
public:
    Qt::DropActions answer = Qt::CopyAction;
    QStringList calls;
    Qt::DropActions mainSegmentControlMouseEnteredAtIndex(WABMainSegmentControl *, int index,
                                                          const QMimeData *data) override
    {
        calls << QStringLiteral("entered %1 %2").arg(index).arg(data->text());
        return answer;
    }
    void mainSegmentControlMouseExitedAtIndex(WABMainSegmentControl *, int index) override
    {
        calls << QStringLiteral("exited %1").arg(index);
    }
};

bool enter(WABBGButton *button, const QMimeData &data, Qt::DropAction *shown = nullptr,
           Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction)
{
    QDragEnterEvent event(QPoint(5, 5), possible, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &event);
    if (shown)
        *shown = event.dropAction();
    return event.isAccepted();
}

void leave(WABBGButton *button)
{
    QDragLeaveEvent event;
    QCoreApplication::sendEvent(button, &event);
}

TEST(MainSegmentControl, DragHoverIsReportedToTheDelegate)
{
    WABMainSegmentControl control;
    control.resize(90, 25);
    control.setSegmentCount(3);
    control.registerForDraggedTypes({QStringLiteral("text/plain")}, 2);
    QMimeData data;
    data.setText(QStringLiteral("note"));

    // Without a delegate: refused, nothing changes.
    EXPECT_FALSE(enter(control.segment(2), data));
    EXPECT_FALSE(control.segment(2)->isDragged());

    RecordingDelegate delegate;
    control.setDelegate(&delegate);
    EXPECT_FALSE(enter(control.segment(1), data)); // not registered there
    EXPECT_TRUE(delegate.calls.isEmpty());

    delegate.answer = Qt::IgnoreAction;
    enter(control.segment(2), data);
    EXPECT_FALSE(control.segment(2)->isDragged());
    leave(control.segment(2));
    EXPECT_EQ(delegate.calls, QStringList({"entered 2 note", "exited 2"}));

    delegate.answer = Qt::CopyAction;
    EXPECT_TRUE(enter(control.segment(2), data));
    EXPECT_TRUE(control.segment(2)->isDragged());
    QImage hovered = galleryGrab(control);
    const QColor frame = hovered.pixelColor(75, 0);
    EXPECT_GT(frame.blue(), frame.red() + 40);
    saveGalleryImage(QStringLiteral("browserbase-module-selector-drag"), hovered.scaled(hovered.size() * 3));

    leave(control.segment(2));
    EXPECT_FALSE(control.segment(2)->isDragged());

    // The drag shows the operation the delegate answers, not one of its own.
    const Qt::DropActions possible = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    const struct
    {
        Qt::DropActions answer;
        Qt::DropAction shown;
    } answers[] = {{Qt::LinkAction, Qt::LinkAction},
                   {Qt::CopyAction | Qt::LinkAction, Qt::CopyAction},
                   {Qt::MoveAction, Qt::MoveAction}};
    for (const auto &[answer, expected] : answers) {
        delegate.answer = answer;
        Qt::DropAction shown = Qt::IgnoreAction;
        EXPECT_TRUE(enter(control.segment(2), data, &shown, possible));
        EXPECT_EQ(shown, expected) << int(answer);
        QDragMoveEvent move(QPoint(6, 6), possible, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(control.segment(2), &move);
        EXPECT_TRUE(move.isAccepted());
        EXPECT_EQ(move.dropAction(), expected) << "while it moves over the segment";
        leave(control.segment(2));
    }

    control.segment(2)->changeDragged();
    EXPECT_TRUE(control.segment(2)->isDragged());
}

TEST(MainSegmentControl, Gallery)
{
    WABMainSegmentControl control;
    control.resize(150, 25);
    control.setSegmentCount(5);
    const char *faces[] = {"Add", "Email", "Refresh", "Import", "Trash"};
    for (int i = 0; i < 5; ++i) {
        control.setImage(WABMetalArtwork::image(QString::fromLatin1(faces[i]) + QStringLiteral("Metal")), i);
        control.setAlternateImage(WABMetalArtwork::image(QString::fromLatin1(faces[i]) + QStringLiteral("Highlighted")), i);
    }
    control.setSelectedSegment(2);
    control.segment(3)->setDown(true);
    const QImage image = galleryGrab(control);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("browserbase-module-selector"), image.scaled(image.size() * 3)));
}

} // namespace
