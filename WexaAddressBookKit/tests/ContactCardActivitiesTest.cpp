// The Activities pane: the five group nodes, the outline's model (heights,
// selection, no drag and drop, row looks) and the cell's drawing.

#include "ContactCardFixture.h"

#include "WABKActivitiesOutlineView.h"
#include "WABKSLOutlineViewTreeDelegate.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QStandardItemModel>
#include <QTreeView>

using namespace cardtest;

namespace {

WFKNodePtr leaf(const QString &text, bool other = false)
{
    QVariantMap data{{QStringLiteral("DESCRIPTION"), text}};
    if (other)
        data.insert(QStringLiteral("OTHER"), true);
    return WFKNode::treeNodeWithData(data);
}

QStringList titles(const QAbstractItemModel *model)
{
    QStringList list;
    for (int row = 0; row < model->rowCount(); ++row)
        list << model->index(row, 0).data().toString();
    return list;
}

} // namespace

TEST_F(ContactCard, ActivitiesListsFiveGroupsInOrder)
{
    card->showActivities();
    card->reloadSpotLightView();
    QAbstractItemModel *model = card->spotLightOutlineView()->model();
    ASSERT_TRUE(model);
    EXPECT_EQ(titles(model), (QStringList{QStringLiteral("Tasks"), QStringLiteral("Events"), QStringLiteral("Files"),
                                          QStringLiteral("Communications"), QStringLiteral("Projects")}));
    // Before the host fills anything every group is a plain, selectable row.
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(model->flags(model->index(row, 0)) & Qt::ItemIsSelectable);

    // A host fills a group and reloads.
    card->eventsNode()->appendChild(leaf(QStringLiteral("Dentist")));
    card->eventsNode()->appendChild(leaf(QStringLiteral("Lunch"), true));
    card->reloadSpotLightView();
    const QModelIndex events = model->index(1, 0);
    ASSERT_EQ(model->rowCount(events), 2);
    const QModelIndex dentist = model->index(0, 0, events);
    EXPECT_EQ(dentist.data().toString(), QStringLiteral("Dentist"));
    EXPECT_EQ(dentist.parent(), events);
    EXPECT_EQ(events.data(Qt::SizeHintRole).toSize().height(), 19);
    EXPECT_EQ(dentist.data(Qt::SizeHintRole).toSize().height(), 18);
    // Only leaves can be selected; nothing drags or drops.
    EXPECT_FALSE(model->flags(events) & Qt::ItemIsSelectable);
    EXPECT_TRUE(model->flags(dentist) & Qt::ItemIsSelectable);
    for (const QModelIndex &index : {events, dentist}) {
        EXPECT_FALSE(model->flags(index) & Qt::ItemIsDragEnabled);
        EXPECT_FALSE(model->flags(index) & Qt::ItemIsDropEnabled);
    }
    EXPECT_FALSE(model->canDropMimeData(nullptr, Qt::CopyAction, 0, 0, events));
    EXPECT_EQ(model->supportedDragActions(), Qt::IgnoreAction);
}

TEST(ContactCardActivities, RowLooks)
{
    const WFKNodePtr group = leaf(QStringLiteral("Tasks"));
    const WFKNodePtr child = leaf(QStringLiteral("Call back"));
    group->appendChild(child);
    const WFKNodePtr other = leaf(QStringLiteral("Kept"), true);
    const WFKNodePtr empty = leaf(QStringLiteral("Files"));
    const WABKActivityCellStyle header = wabkActivityCellStyle(*group);
    EXPECT_TRUE(header.bold);
    EXPECT_TRUE(header.groupBackground);
    EXPECT_EQ(header.textColor, QColor(Qt::white));
    EXPECT_TRUE(wabkActivityCellStyle(*other).unchanged);
    for (const WFKNodePtr &plain : {child, empty}) {
        const WABKActivityCellStyle style = wabkActivityCellStyle(*plain);
        EXPECT_FALSE(style.unchanged || style.bold || style.groupBackground);
        EXPECT_EQ(style.textColor, QColor(Qt::black));
    }
    EXPECT_EQ(wabkActivityRowHeight(*group), 19);
    EXPECT_EQ(wabkActivityRowHeight(*child), 18);
}

TEST(ContactCardActivities, TheCellDrawsABandBehindUnderlinedText)
{
    QStandardItemModel model;
    auto *underlined = new QStandardItem(QStringLiteral("Linked"));
    QFont font;
    font.setUnderline(true);
    underlined->setFont(font);
    model.appendRow(underlined);
    model.appendRow(new QStandardItem(QStringLiteral("Plain")));
    WABKImageTextCell cell;
    const auto render = [&](int row) {
        QImage image(200, 18, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = QRect(40, 0, 160, 18);
        option.palette.setColor(QPalette::Text, Qt::black);
        cell.paint(&painter, option, model.index(row, 0));
        return image;
    };
    const QRgb grey = WABKImageTextCell::lightGrey().rgb();
    const QImage band = render(0);
    // The band runs from x 0, left of the cell, over the full height.
    EXPECT_EQ(band.pixel(2, 2), grey);
    EXPECT_EQ(band.pixel(2, 16), grey);
    const QImage plain = render(1);
    // A plain row only gets the separator line at its bottom.
    EXPECT_EQ(plain.pixel(2, 2), QColor(Qt::white).rgb());
    EXPECT_EQ(plain.pixel(2, 17), grey);
}

TEST_F(ContactCard, TheLoadingPageShowsInPlaceOfTheOutline)
{
    card->showLoadingView();
    EXPECT_EQ(card->currentPane(), WABKContactKeyNoteController::Pane::Activities);
    EXPECT_FALSE(card->spotLightOutlineView()->isVisibleTo(card->contactWindow()));
    card->hideLoadingView(); // the base card leaves it to the host
    card->showActivities();
    EXPECT_TRUE(card->spotLightOutlineView()->isVisibleTo(card->contactWindow()));
}

// The outline is the toolkit's source list: empty, it lies on the list's
// light grey gradient; with a row, on white.
TEST(ContactCardActivities, AnEmptyOutlineLiesOnTheSourceListsGradient)
{
    WABKActivitiesOutlineView view;
    view.setEmptyMessage(QStringLiteral("No Activities"));
    view.resize(220, 160);
    QStandardItemModel model;
    view.setModel(&model);
    const auto shade = [&view](int y) {
        view.grab(); // the first paint settles whether the message shows
        const QImage image = view.grab().toImage();
        return image.pixelColor(image.width() - 3, y).red();
    };
    EXPECT_NEAR(shade(1), 249, 3);
    EXPECT_NEAR(shade(view.viewport()->height() - 2), 232, 3);
    model.appendRow(new QStandardItem(QStringLiteral("Tasks")));
    EXPECT_EQ(shade(view.viewport()->height() - 2), 255);
}

TEST(ContactCardActivities, AnEmptyOutlineSaysSo)
{
    WABKActivitiesOutlineView view;
    view.setEmptyMessage(QStringLiteral("No Activities"));
    view.resize(220, 120);
    QStandardItemModel model;
    view.setModel(&model);
    const auto greyPixels = [&] {
        const QImage image = view.grab().toImage();
        int n = 0;
        // The middle band, where the message goes (rows start at the top).
        for (int y = image.height() / 2 - 12; y < image.height() / 2 + 12; ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += qAbs(c.red() - 150) < 30 && qAbs(c.green() - 150) < 30 && qAbs(c.blue() - 150) < 30;
            }
        return n;
    };
    EXPECT_GT(greyPixels(), 20);
    model.appendRow(new QStandardItem(QStringLiteral("Tasks")));
    EXPECT_EQ(greyPixels(), 0);
}
