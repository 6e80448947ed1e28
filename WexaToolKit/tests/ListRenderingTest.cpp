#include "GalleryHelper.h"

#include "WTKOutlineView.h"
#include "WTKOutlineViewTreeDelegate.h"
#include "WTKSLOutlineView.h"
#include "WTKTriangleButtonCell.h"
#include "WTKListArtwork.h"
#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderPopUpButton.h"
#include "WTKTableHeaderView.h"
#include "WTKTableView.h"
#include "WTKTableViewDelegate.h"
#include "WTKIntercellSpacingDelegate.h"

#include "platform/ui/DeferredIconStyle.h"
#include "platform/ui/Painting.h"

#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

const QColor kStripe(220, 232, 250);
const QColor kSelection(56, 117, 215);

bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

class RowColors : public WTKTableViewDelegate
{
public:
    std::optional<QColor> tableViewColorBackgroundAtRow(WTKTableView *, int row) override
    {
        return row == 0 || row == 2 ? std::optional<QColor>(QColor(255, 200, 0)) : std::nullopt;
    }
};

// A window with a header pop-up above a striped table of three rows.
struct StripedTable
{
    QWidget window;
    WTKTableHeaderPopUpButton *popUp = new WTKTableHeaderPopUpButton(&window);
    WTKTableView *table = new WTKTableView(&window);
    QStandardItemModel model{3, 2};

    StripedTable()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(popUp);
        layout->addWidget(table);
        popUp->addItems({QStringLiteral("All Contacts"), QStringLiteral("Groups")});
        popUp->setFixedHeight(20);
        model.setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Company")});
        const char *names[] = {"Ada Lovelace", "Alan Turing", "Grace Hopper"};
        for (int row = 0; row < 3; ++row)
            model.setItem(row, 0, new QStandardItem(QString::fromLatin1(names[row])));
        table->setModel(&model);
        table->setUsesAlternatingRowBackgroundColors(true);
        table->setBgAlternateColor(kStripe);
        table->tableHeaderView()->setHeaderStyle(WTKTableHeaderStyleGray);
        table->activateColumnsManagement(true, WTKTableHeaderStyleGray);
        window.resize(260, 220);
        window.show();
    }
    int rowY(int row) const { return table->rowViewportPosition(row) + table->rowHeight(row) / 2; }
};

TEST(ListRendering, StripedTableRunsItsStripesBelowTheLastRow)
{
    StripedTable t;
    t.table->selectRowIndexes({1}, false);
    const QImage viewport = galleryGrab(*t.table->viewport());
    const int x = viewport.width() - 20; // clear of the text
    EXPECT_TRUE(near(viewport.pixelColor(x, t.rowY(0)), Qt::white));
    EXPECT_TRUE(near(viewport.pixelColor(x, t.rowY(1)), kSelection));
    EXPECT_TRUE(near(viewport.pixelColor(x, t.rowY(2)), Qt::white));
    // Virtual rows: 3 is the stripe colour, 4 white, 5 the stripe colour again.
    const int step = t.table->rowHeight(0);
    const int below = t.table->rowViewportPosition(2) + step;
    EXPECT_TRUE(near(viewport.pixelColor(x, below + step / 2), kStripe));
    EXPECT_TRUE(near(viewport.pixelColor(x, below + step + step / 2), Qt::white));
    EXPECT_TRUE(near(viewport.pixelColor(x, below + 2 * step + step / 2), kStripe));
    saveGalleryImage(QStringLiteral("lists-striped-table"), galleryGrab(t.window));
}

// A table that alternates with no colour of its own, its delegate's or the
// HUD's is striped in the platform's alternating colours, below its last row too.
TEST(ListRendering, AlternatingTableWithoutColoursHasThePlatformsStripes)
{
    StripedTable t;
    t.table->setBgAlternateColor(QColor());
    const QImage viewport = galleryGrab(*t.table->viewport());
    const int x = viewport.width() - 20;
    const int step = t.table->rowHeight(0);
    const int below = t.table->rowViewportPosition(2) + step;
    const QColor platformStripe(237, 243, 254);
    EXPECT_TRUE(near(viewport.pixelColor(x, t.rowY(0)), Qt::white, 2));
    EXPECT_TRUE(near(viewport.pixelColor(x, t.rowY(1)), platformStripe, 2));
    EXPECT_TRUE(near(viewport.pixelColor(x, below + step / 2), platformStripe, 2));
    saveGalleryImage(QStringLiteral("lists-platform-stripes"), galleryGrab(t.window));
    t.table->setUsesAlternatingRowBackgroundColors(false);
    EXPECT_TRUE(near(galleryGrab(*t.table->viewport()).pixelColor(x, t.rowY(1)), Qt::white, 2));
}

TEST(ListRendering, VerticalSeparatorsAreDrawnBetweenColumnsOnly)
{
    StripedTable t;
    t.table->setUsesAlternatingRowBackgroundColors(false);
    t.table->setVerticalSeparatorEnabled(true);
    const int x = t.table->horizontalHeader()->sectionSize(0) - 1;
    QImage viewport = galleryGrab(*t.table->viewport());
    const int below = t.table->rowViewportPosition(2) + 2 * t.table->rowHeight(2);
    EXPECT_TRUE(near(viewport.pixelColor(x, below), QColor(192, 192, 192)));
    EXPECT_TRUE(near(viewport.pixelColor(x - 3, below), Qt::white));
    // No horizontal grid line between rows.
    EXPECT_TRUE(near(viewport.pixelColor(x - 3, t.table->rowViewportPosition(1)), Qt::white));
    t.table->setVerticalSeparatorEnabled(false);
    viewport = galleryGrab(*t.table->viewport());
    EXPECT_TRUE(near(viewport.pixelColor(x, below), Qt::white));
}

TEST(ListRendering, RowColoursAreNeverDrawnUnderASelectedTableRow)
{
    StripedTable t;
    RowColors colors;
    t.table->setDelegate(&colors);
    t.table->selectRowIndexes({2}, false);
    const QImage viewport = galleryGrab(*t.table->viewport());
    const int x = viewport.width() - 20;
    EXPECT_TRUE(near(viewport.pixelColor(x, t.rowY(0)), QColor(255, 200, 0)));
    EXPECT_TRUE(near(viewport.pixelColor(x, t.rowY(2)), kSelection));
    t.table->setDelegate(nullptr);
}

// A long table asks only the rows it shows for their colour, and draws a
// moved row's colour where the row is shown.
TEST(ListRendering, LongTableColoursTheRowsItShowsWhereTheyAreShown)
{
    struct AskedColors : WTKTableViewDelegate
    {
        QSet<int> asked;
        std::optional<QColor> tableViewColorBackgroundAtRow(WTKTableView *, int row) override
        {
            asked << row;
            return row == 700 || row == 1999 ? std::optional<QColor>(QColor(255, 200, 0)) : std::nullopt;
        }
    } colors;
    QStandardItemModel model(2000, 1);
    WTKTableView table;
    table.setModel(&model);
    table.setDelegate(&colors);
    table.resize(200, 300);
    table.show();
    table.verticalHeader()->moveSection(700, 5);
    const int x = table.viewport()->width() - 20;
    const auto middleOf = [&table](int row) { return table.rowViewportPosition(row) + table.rowHeight(row) / 2; };

    colors.asked.clear();
    QImage viewport = galleryGrab(*table.viewport());
    EXPECT_TRUE(colors.asked.contains(700));
    EXPECT_LT(colors.asked.size(), 40) << "a table of 2000 rows shows about 15";
    EXPECT_TRUE(near(viewport.pixelColor(x, middleOf(700)), QColor(255, 200, 0)));
    EXPECT_TRUE(near(viewport.pixelColor(x, middleOf(5)), Qt::white)) << "row 5 is shown one row lower";

    // At the end of the list the last row is coloured, and nothing below it.
    table.scrollToBottom();
    colors.asked.clear();
    viewport = galleryGrab(*table.viewport());
    EXPECT_TRUE(colors.asked.contains(1999));
    EXPECT_FALSE(colors.asked.contains(0));
    EXPECT_TRUE(near(viewport.pixelColor(x, middleOf(1999)), QColor(255, 200, 0)));
    EXPECT_TRUE(near(viewport.pixelColor(x, middleOf(1998)), Qt::white));
    table.setDelegate(nullptr);
}

// The relative luminance contrast of two colours (1 to 21).
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a) + 0.05, lb = luminance(b) + 0.05;
    return la > lb ? la / lb : lb / la;
}

// A selected row's text stays readable on its band whether the list has the
// focus (blue band) or another field of the active window has it (grey band):
// white on the unfocused grey could hardly be read.
TEST(ListRendering, SelectedTextStaysReadableOnTheBandWithOrWithoutTheFocus)
{
    struct Case
    {
        const char *what;
        bool outline;
        bool listFocused;
    };
    for (const Case &c : {Case{"table, focused", false, true}, Case{"table, another field focused", false, false},
                          Case{"outline, focused", true, true}, Case{"outline, another field focused", true, false}}) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *field = new QLineEdit(&window);
        QStandardItemModel model(3, 1);
        for (int row = 0; row < 3; ++row)
            model.setItem(row, 0, new QStandardItem(QStringLiteral("Élodie Moreau %1").arg(row)));
        QAbstractItemView *list = nullptr;
        if (c.outline) {
            auto *outline = new WTKOutlineView(&window);
            outline->setModel(&model);
            outline->selectItems({model.index(1, 0)}, false);
            list = outline;
        } else {
            auto *table = new WTKTableView(&window);
            table->setModel(&model);
            table->selectRowIndexes({1}, false);
            list = table;
        }
        layout->addWidget(field);
        layout->addWidget(list);
        window.resize(260, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        (c.listFocused ? static_cast<QWidget *>(list) : field)->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus() == c.listFocused; }));

        const QImage viewport = galleryGrab(*list->viewport());
        const QRect row = list->visualRect(model.index(1, 0));
        const QColor band = viewport.pixelColor(viewport.width() - 4, row.center().y());
        if (!c.listFocused)
            EXPECT_TRUE(near(band, QColor(202, 202, 202))) << band.name().toStdString();
        // The text's most contrasting pixel against the band: white on the
        // grey reaches about 1.6.
        double best = 1;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x < std::min(row.right(), viewport.width() - 8); ++x)
                best = std::max(best, contrast(viewport.pixelColor(x, y), band));
        EXPECT_GE(best, 3.0);
    }
}

// The focused list's current cell gets no focus frame from the
// application's style: the selected row is one band. A plain table under
// the same style does frame its current cell, so the check sees frames.
TEST(ListRendering, TheFocusedCurrentCellDrawsNoFrameOnTheBand)
{
    struct Case
    {
        const char *what;
        int kind; // 0 the toolkit's table, 1 its outline, 2 a plain table
        bool framed;
    };
    for (const Case &c : {Case{"table", 0, false}, Case{"outline", 1, false}, Case{"plain table", 2, true}}) {
        SCOPED_TRACE(c.what);
        platform::DeferredIconStyle style;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        QStandardItemModel model(3, 2);
        for (int row = 0; row < 3; ++row)
            model.setItem(row, 0, new QStandardItem(QStringLiteral("Ada")));
        QAbstractItemView *list = nullptr;
        if (c.kind == 1) {
            auto *outline = new WTKOutlineView(&window);
            outline->setModel(&model);
            list = outline;
        } else {
            auto *table = c.kind == 0 ? new WTKTableView(&window) : new QTableView(&window);
            table->setModel(&model);
            table->setShowGrid(false);
            table->horizontalHeader()->resizeSection(0, 120);
            list = table;
        }
        list->setStyle(&style);
        layout->addWidget(list);
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        list->setFocus(Qt::TabFocusReason);
        list->setCurrentIndex(model.index(1, 0));
        list->selectionModel()->select(model.index(1, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        ASSERT_TRUE(QTest::qWaitFor([&] { return list->hasFocus(); }));

        const QImage viewport = galleryGrab(*list->viewport());
        const QRect cell = list->visualRect(model.index(1, 0));
        // The band beside the cell, and the cell's edges clear of its text.
        const QColor band = viewport.pixelColor(cell.right() + 40, cell.center().y());
        int framePixels = 0;
        for (int x = cell.center().x(); x <= cell.right(); ++x)
            for (int y : {cell.top(), cell.top() + 1, cell.bottom() - 1, cell.bottom()})
                framePixels += near(viewport.pixelColor(x, y), band, 10) ? 0 : 1;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.right() - 1; x <= cell.right(); ++x)
                framePixels += near(viewport.pixelColor(x, y), band, 10) ? 0 : 1;
        if (c.framed)
            EXPECT_GT(framePixels, 0);
        else
            EXPECT_EQ(framePixels, 0);
        if (c.kind == 0)
            saveGalleryImage(QStringLiteral("lists-focused-table-band"), viewport);
    }
}

// Intercell spacing: the row grows by the spacing, the cell is drawn as an
// unspaced row would be, moved in by half the spacing, and a selected row's
// band fills the spacing too.
TEST(ListRendering, IntercellSpacingInsetsTheCellAndTheSelectionFillsTheRow)
{
    for (const QSize spacing : {QSize(3, 2), QSize(0, 0), QSize(4, 5)}) {
        SCOPED_TRACE(testing::Message() << spacing.width() << " x " << spacing.height());
        QListView list;
        QStandardItemModel model(1, 1);
        model.setItem(0, 0, new QStandardItem(QStringLiteral("Ada")));
        list.setModel(&model);
        QPalette palette = list.palette();
        palette.setColor(QPalette::Highlight, kSelection);
        list.setPalette(palette);
        WTKIntercellSpacingDelegate spaced(spacing);
        QStyledItemDelegate plain;
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.widget = &list;
        option.state |= QStyle::State_Selected | QStyle::State_Active;
        const QModelIndex index = model.index(0, 0);
        const QSize cell = plain.sizeHint(option, index) + QSize(60, 0);
        EXPECT_EQ(spaced.sizeHint(option, index), plain.sizeHint(option, index) + spacing);

        const auto draw = [&](const QStyledItemDelegate &delegate, const QSize &size) {
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            QStyleOptionViewItem row = option;
            row.rect = QRect(QPoint(0, 0), size);
            delegate.paint(&painter, row, index);
            return image;
        };
        const QImage unspaced = draw(plain, cell);
        const QImage row = draw(spaced, cell + spacing);
        const QRect inner = WTKIntercellSpacingDelegate::cellRect(QRect(QPoint(0, 0), cell + spacing), spacing);
        EXPECT_EQ(inner, QRect(QPoint(spacing.width() / 2, spacing.height() / 2), cell));
        EXPECT_EQ(row.copy(inner), unspaced);
        // The band as the unspaced row has it at its left edge and top, now
        // in the spacing too.
        const QColor band = unspaced.pixelColor(0, unspaced.height() / 2);
        EXPECT_TRUE(near(band, kSelection)) << band.name().toStdString();
        if (spacing.width() > 0)
            EXPECT_EQ(row.pixelColor(0, row.height() / 2), band);
        if (spacing.height() > 0)
            EXPECT_EQ(row.pixelColor(row.width() - 4, 0), unspaced.pixelColor(unspaced.width() - 4, 0));
    }
}

TEST(ListRendering, HeaderPopUpShowsTheHeaderBackgroundAndItsTitle)
{
    StripedTable t;
    const QImage popUp = galleryGrab(*t.popUp);
    // Light grey edge lines at both ends, dark title pixels near the left.
    EXPECT_TRUE(near(popUp.pixelColor(0, 10), QColor(170, 170, 170), 3));
    bool dark = false;
    for (int x = 4; x < 40 && !dark; ++x)
        for (int y = 2; y < 18 && !dark; ++y)
            dark = popUp.pixelColor(x, y).lightness() < 90;
    EXPECT_TRUE(dark);
    // The gradient header of the table, lighter at its top than at its bottom.
    const QImage header = galleryGrab(*t.table->horizontalHeader());
    EXPECT_GT(header.pixelColor(60, 2).lightness(), header.pixelColor(60, header.height() - 3).lightness());
}

template <class Outline>
struct SourceListOf
{
    Outline outline;
    WFKNodePtr root = WFKNode::treeNodeWithData(QStringLiteral("Library"));
    WFKNodePtr contacts = root->appendChildWithData(QStringLiteral("Contacts"));
    WFKNodePtr groups = root->appendChildWithData(QStringLiteral("Groups"));
    WTKOutlineViewTreeDelegate model{root};

    SourceListOf()
    {
        contacts->appendChildWithData(QStringLiteral("Family"));
        contacts->appendChildWithData(QStringLiteral("Work"));
        groups->appendChildWithData(QStringLiteral("Friends"));
        outline.setHeaderHidden(true);
        outline.setModel(&model);
        outline.expand(model.index(0, 0));
        outline.expand(model.indexForNode(contacts));
        outline.resize(200, 200);
        outline.show();
    }
    QRect branchRect(const WFKNodePtr &node) const
    {
        const QRect item = outline.visualRect(model.indexForNode(node));
        return QRect(0, item.y(), item.left(), item.height());
    }
};
using SourceList = SourceListOf<WTKSLOutlineView>;

// Whether the opaque pixels of a picture appear in a shot at that origin.
bool showsPicture(const QImage &shot, const QImage &picture, QPointF origin)
{
    int compared = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor want = picture.pixelColor(x, y);
            if (want.alpha() < 255)
                continue;
            ++compared;
            if (!near(shot.pixelColor(int(origin.x()) + x, int(origin.y()) + y), want, 12))
                return false;
        }
    return compared > 0;
}

QImage trianglePicture(const char *name)
{
    return WTKListArtwork::image(QString::fromLatin1(name));
}

TEST(ListRendering, SourceListDrawsItsTrianglesWithTheTriangleCells)
{
    SourceList s;
    s.outline.selectItems({s.model.indexForNode(s.groups)}, false);
    const QImage image = galleryGrab(*s.outline.viewport());
    saveGalleryImage(QStringLiteral("lists-source-list"), image);
    const auto origin = [&](const WFKNodePtr &node) {
        return WTKTriangleButtonCell::triangleOrigin(WTKSLOutlineView::disclosureTriangleRect(s.branchRect(node)), 0,
                                                     QSizeF(10, 10));
    };

    // The cells are of the HUD theme: an expanded row shows the open picture,
    // a selected collapsed one the closed picture over the highlight.
    EXPECT_TRUE(showsPicture(image, trianglePicture("hud-titleTriangle_open-N"), origin(s.contacts)));
    EXPECT_FALSE(showsPicture(image, trianglePicture("hud-titleTriangle_closed-N"), origin(s.contacts)));
    EXPECT_TRUE(showsPicture(image, trianglePicture("hud-titleTriangle_closed-N"), origin(s.groups)));
    const int rowY = s.outline.visualRect(s.model.indexForNode(s.groups)).center().y();
    EXPECT_TRUE(near(image.pixelColor(image.width() - 10, rowY), kSelection));
    // Leaves have no triangle.
    const WFKNodePtr family = s.contacts->childAtIndex(0);
    const QRectF none = WTKSLOutlineView::disclosureTriangleRect(s.branchRect(family));
    for (int x = int(none.left()); x < none.right(); ++x)
        EXPECT_TRUE(near(image.pixelColor(x, int(none.center().y())), Qt::white)) << x;

    // Pressing a triangle draws it with the tracking cell until the button comes up.
    const QPoint press = WTKSLOutlineView::disclosureTriangleRect(s.branchRect(s.contacts)).center().toPoint();
    QTest::mousePress(s.outline.viewport(), Qt::LeftButton, {}, press);
    EXPECT_EQ(s.outline.trackedDisclosureIndex(), s.model.indexForNode(s.contacts));
    QImage pressed = galleryGrab(*s.outline.viewport());
    saveGalleryImage(QStringLiteral("lists-source-list-pressed"), pressed);
    const QImage openPressed = trianglePicture("hud-titleTriangle_open-P");
    const QImage closedPressed = trianglePicture("hud-titleTriangle_closed-P");
    // The press may already have collapsed the row; either way it is drawn pressed.
    EXPECT_TRUE(showsPicture(pressed, openPressed, origin(s.contacts))
                || showsPicture(pressed, closedPressed, origin(s.contacts)));
    QTest::mouseRelease(s.outline.viewport(), Qt::LeftButton, {}, press);
    EXPECT_FALSE(s.outline.trackedDisclosureIndex().isValid());
    const QImage released = galleryGrab(*s.outline.viewport());
    EXPECT_FALSE(showsPicture(released, openPressed, origin(s.contacts)));
    EXPECT_FALSE(showsPicture(released, closedPressed, origin(s.contacts)));
}

// A cell that draws a selected row's band from the outline's left edge,
// under where the triangle goes, as the toolkit's image-text cell does.
class LeftEdgeBandCell : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (option.state & QStyle::State_Selected)
            painter->fillRect(QRect(0, option.rect.y(), option.rect.right() + 1, option.rect.height()), kSelection);
        QStyledItemDelegate::paint(painter, option, index);
    }
};

// The plain outline keeps the style's arrows unless it asks for the
// toolkit's triangles; then they are of the theme asked for, and the
// selected row's triangle, and it alone, takes the selected look.
TEST(ListRendering, ThePlainOutlineDrawsTheTriangleCellsOnlyWhenAskedAndTheSelectedLookOnTheSelectedRow)
{
    struct Case {
        const char *name;
        bool triangles;
        bool selectContacts; // else "Groups", the collapsed row
        const char *contactsPicture; // Contacts is open
        const char *groupsPicture;   // Groups is closed
    };
    const Case cases[] = {
        {"style arrows, Groups selected", false, false, nullptr, nullptr},
        {"triangles, Groups selected", true, false, "sl-titleTriangle_open-N", "hud-titleTriangle_closed-N"},
        {"triangles, Contacts selected", true, true, "hud-titleTriangle_open-N", "sl-titleTriangle_closed-N"},
    };
    const char *every[] = {"sl-titleTriangle_open-N", "sl-titleTriangle_closed-N", "hud-titleTriangle_open-N",
                           "hud-titleTriangle_closed-N"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SourceListOf<WTKOutlineView> s;
        s.outline.setItemDelegate(new LeftEdgeBandCell(&s.outline));
        EXPECT_EQ(s.outline.outlineCell(), nullptr);
        if (c.triangles)
            s.outline.useTriangleCells(0);
        EXPECT_EQ(s.outline.usesTriangleCells(), c.triangles);
        s.outline.selectItems({s.model.indexForNode(c.selectContacts ? s.contacts : s.groups)}, false);
        const QImage image = galleryGrab(*s.outline.viewport());
        const auto origin = [&](const WFKNodePtr &node) {
            return WTKTriangleButtonCell::triangleOrigin(WTKOutlineView::disclosureTriangleRect(s.branchRect(node)), 0,
                                                         QSizeF(10, 10));
        };
        for (const char *name : every) {
            SCOPED_TRACE(name);
            const QImage picture = trianglePicture(name);
            EXPECT_EQ(showsPicture(image, picture, origin(s.contacts)), c.contactsPicture && !qstrcmp(name, c.contactsPicture));
            EXPECT_EQ(showsPicture(image, picture, origin(s.groups)), c.groupsPicture && !qstrcmp(name, c.groupsPicture));
        }
    }
}

TEST(ListRendering, TriangleCellsDrawEveryStateInBothThemes)
{
    // closed, half-open and open; normal and pressed; source-list and HUD.
    QImage sheet(3 * 16 + 4, 4 * 16 + 4, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    WTKTriangleButtonCell cell;
    cell.setAllowsMixedState(true);
    const int states[] = {WTKOffState, WTKMixedState, WTKOnState};
    for (int theme = 0; theme < 2; ++theme)
        for (int pressed = 0; pressed < 2; ++pressed)
            for (int i = 0; i < 3; ++i) {
                cell.setTheme(theme);
                cell.setHighlighted(pressed);
                cell.setState(states[i]);
                const QRectF frame(2 + i * 16, 2 + (theme * 2 + pressed) * 16, 14, 14);
                cell.drawInterior(painter, frame);
                WTKButtonStateRecord record;
                record.value = states[i];
                record.highlighted = pressed;
                WTKTriangleState state;
                state.setTheme(theme);
                painter.end();
                EXPECT_TRUE(showsPicture(sheet, state.triangleImageForState(record),
                                         WTKTriangleButtonCell::triangleOrigin(frame, 0, QSizeF(10, 10))))
                    << theme << pressed << i;
                painter.begin(&sheet);
            }
    painter.end();
    saveGalleryImage(QStringLiteral("cells-triangle-states"), sheet.scaled(sheet.size() * 4));
}

TEST(ListRendering, EmptySourceListShowsItsMessageOnAGradient)
{
    WTKSLOutlineView outline;
    outline.setHeaderHidden(true);
    outline.setEmptyMessageString(QStringLiteral("No Selection"));
    outline.setDrawEmptyMessage(true);
    outline.resize(200, 160);
    outline.show();
    const QImage image = galleryGrab(*outline.viewport());
    saveGalleryImage(QStringLiteral("lists-source-list-empty"), image);
    EXPECT_TRUE(near(image.pixelColor(2, 1), QColor(249, 249, 249), 2));
    EXPECT_TRUE(near(image.pixelColor(2, image.height() - 2), QColor(232, 232, 232), 2));
    const QRectF band = WTKSLOutlineView::emptyMessageRect(QRectF(image.rect()));
    EXPECT_EQ(band, QRectF(5, std::floor((image.height() - 20) / 2.0), image.width() - 10, 40));
    bool text = false;
    for (int x = int(band.left()); x < band.right() && !text; ++x)
        for (int y = int(band.top()); y < band.top() + 20 && !text; ++y)
            text = image.pixelColor(x, y).lightness() < 180;
    EXPECT_TRUE(text);
}

} // namespace
