// The outline's drawing (stripes into the rows below its last row, row
// colours, pulses), its animation timers per item, and the source list's
// arrow commands.

#include "GalleryHelper.h"

#include "WTKListAnimator.h"
#include "WTKListGeometry.h"
#include "WTKOutlineView.h"
#include "WTKOutlineViewDelegate.h"
#include "WTKSLOutlineView.h"
#include "WTKTableView.h"

#include "platform/ui/PaletteColors.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// Named apart: the test files are compiled together in batches.
namespace outlineviewtest {

bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string text(const QColor &color)
{
    return QStringLiteral("(%1, %2, %3)").arg(color.red()).arg(color.green()).arg(color.blue()).toStdString();
}

const QColor kSelectedTextBackground(181, 213, 255);
const QColor kAlternateSelectedControl(56, 117, 215);

// Three names, the second with two children (collapsed), in two columns.
struct OutlineFixture : ::testing::Test
{
    WTKOutlineView outline;
    QStandardItemModel model{0, 2};

    void SetUp() override
    {
        for (const char *name : {"Ada Lovelace", "Alan Turing", "Grace Hopper"})
            model.appendRow({new QStandardItem(QString::fromLatin1(name)), new QStandardItem(QStringLiteral("x"))});
        for (const char *name : {"Enigma", "Bombe"})
            model.item(1)->appendRow({new QStandardItem(QString::fromLatin1(name)), new QStandardItem(QStringLiteral("y"))});
        outline.setHeaderHidden(true);
        outline.setModel(&model);
        outline.resize(240, 200);
        outline.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&outline));
        QCoreApplication::processEvents(); // no update left pending
    }
    QImage grab() { return galleryGrab(*outline.viewport()); }
    QRect rowRect(int row) const { return outline.rectOfRow(row); }
};

class StripeColors : public WTKOutlineViewDelegate
{
public:
    explicit StripeColors(QList<QColor> colors) : m_colors(std::move(colors)) {}
    std::optional<QList<QColor>> alternateRowBackgroundColorsForOutlineView(WTKOutlineView *) override { return m_colors; }

private:
    QList<QColor> m_colors;
};

// The stripes go on below the last row, one row step each, and an outline
// without rows is striped from its top, beginning with the first colour.
TEST_F(OutlineFixture, StripesGoOnBelowTheLastRowAndStartAtTheTopOfAnEmptyOutline)
{
    const QColor red(230, 90, 90), green(90, 200, 90), blue(90, 90, 230);
    const QColor platformStripe(237, 243, 254);
    const struct {
        const char *name;
        bool empty;
        QList<QColor> delegateColors;
        QList<QColor> expected; // rows 0 to 5
    } cases[] = {
        {"three colours over three rows and three rows below", false, {red, green, blue},
         {red, green, blue, red, green, blue}},
        {"no rows: from the top", true, {red, green}, {red, green, red, green, red, green}},
        {"a delegate giving no colours: the platform's", false, {}, {Qt::white, platformStripe, Qt::white, platformStripe,
                                                                    Qt::white, platformStripe}},
    };
    const int step = rowRect(0).height();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StripeColors delegate(c.delegateColors);
        outline.setDelegate(&delegate);
        outline.setUsesAlternatingRowBackgroundColors(true);
        if (c.empty)
            outline.setModel(nullptr);
        const QImage image = grab();
        // The stripes down a line clear of the text, from the top: each
        // stripe's colour, and where it begins.
        const int x = image.width() - 10;
        QList<QColor> stripes;
        QList<int> tops;
        for (int y = 0; y < image.height(); ++y) {
            if (stripes.isEmpty() || !near(image.pixelColor(x, y), stripes.last(), 2)) {
                stripes << image.pixelColor(x, y);
                tops << y;
            }
        }
        ASSERT_GE(stripes.size(), c.expected.size());
        for (int row = 0; row < c.expected.size(); ++row) {
            EXPECT_TRUE(near(stripes[row], c.expected[row], 2)) << "row " << row << ": " << text(stripes[row]);
            if (!c.empty)
                EXPECT_EQ(tops[row], row * step) << "row " << row;
        }
        if (c.empty)
            saveGalleryImage(QStringLiteral("lists-outline-empty-stripes"), image);
        outline.setDelegate(nullptr);
        outline.setModel(&model);
    }
}

class RowColours : public WTKOutlineViewDelegate
{
public:
    std::optional<QColor> outlineViewColorBackgroundAtRow(WTKOutlineView *, int row) override
    {
        return row == 0 ? std::optional<QColor>(QColor(255, 200, 0)) : std::nullopt;
    }
};

// Unlike the table, the outline draws a row's colour on a selected row too
// (over the band); with the selection switched off there is no band at all.
TEST_F(OutlineFixture, RowColoursShowOnSelectedRowsAndTheSelectionCanBeLeftUndrawn)
{
    RowColours delegate;
    outline.setDelegate(&delegate);
    outline.selectItems({model.index(0, 0), model.index(2, 0)}, false);
    QImage image = grab();
    const int x = image.width() - 10;
    const int y0 = rowRect(0).center().y(), y2 = rowRect(2).center().y();
    EXPECT_TRUE(near(image.pixelColor(x, y0), QColor(255, 200, 0), 2)) << text(image.pixelColor(x, y0));
    // The colour's rectangle leaves the row's last line and a point at each side.
    EXPECT_FALSE(near(image.pixelColor(x, rowRect(0).bottom()), QColor(255, 200, 0), 40));
    EXPECT_FALSE(near(image.pixelColor(image.width() - 1, y0), QColor(255, 200, 0), 40));
    // The outline's ground: the source-list background.
    const QColor ground = outline.backgroundColor();
    const QColor band = image.pixelColor(x, y2);
    EXPECT_FALSE(near(band, ground, 20)) << "a band under the selected row without a colour";
    saveGalleryImage(QStringLiteral("lists-outline-row-colours"), image);

    outline.setDoNotDrawSelection(true);
    image = grab();
    EXPECT_TRUE(near(image.pixelColor(x, y2), ground, 2)) << text(image.pixelColor(x, y2));
    EXPECT_TRUE(near(image.pixelColor(x, y0), QColor(255, 200, 0), 2)) << "the row colour stays";
}

// An outline is in the source-list style: its ground is the platform's
// source-list background until it is given a colour; the source list and
// the table are white.
TEST(OutlineGround, TheSourceListBackgroundUntilAColourIsGiven)
{
    QStandardItemModel model(2, 1);
    WTKOutlineView outline;
    WTKSLOutlineView sourceList;
    WTKTableView table;
    for (QAbstractItemView *list : std::initializer_list<QAbstractItemView *>{&outline, &sourceList, &table}) {
        list->setModel(&model);
        list->resize(160, 120);
    }
    const QColor sourceListGround = platform::sourceListBackground(outline.palette());
    ASSERT_NE(sourceListGround, QColor(Qt::white));
    const auto groundOf = [](QAbstractItemView &list) {
        const QImage image = galleryGrab(*list.viewport());
        return image.pixelColor(image.width() / 2, image.height() - 4);
    };
    EXPECT_EQ(outline.backgroundColor(), sourceListGround);
    EXPECT_TRUE(near(groundOf(outline), sourceListGround, 2)) << text(groundOf(outline));
    EXPECT_TRUE(near(groundOf(sourceList), Qt::white, 2)) << text(groundOf(sourceList));
    EXPECT_TRUE(near(groundOf(table), Qt::white, 2)) << text(groundOf(table));
    outline.setBackgroundColor(QColor(250, 240, 200));
    EXPECT_TRUE(near(groundOf(outline), QColor(250, 240, 200), 2)) << text(groundOf(outline));
}

// Cells that paint their whole rectangle in one colour, selected or not.
class FillingCells : public QStyledItemDelegate
{
public:
    explicit FillingCells(const QColor &color) : m_color(color) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const override
    {
        painter->fillRect(option.rect, m_color);
    }

private:
    QColor m_color;
};

// Each pulse mode as it looks at full intensity: mode 0 and unselected rows
// of mode 1 put a filled, blue-edged shape under the row's cells; a selected
// row of mode 1 keeps its band and gets a white outline over its cells; in
// any other mode the pulsing row's cells are not drawn.
TEST_F(OutlineFixture, EachPulseModeDrawsItsPulse)
{
    const QColor green(60, 170, 60);
    const QColor ground = outline.backgroundColor();
    const struct {
        const char *name;
        int mode;
        bool selected;
        QColor cellBackground;          // painted by the row's cells over their whole rectangles
        std::optional<QColor> middle;   // none: as without the pulse
        QColor topEdge;                 // the line just inside the row's top
        bool lettersShown;              // the row's name
    } cases[] = {
        {"mode 0", 0, false, {}, kSelectedTextBackground, kAlternateSelectedControl, true},
        {"mode 0, selected: the fill covers the band", 0, true, {}, kSelectedTextBackground, kAlternateSelectedControl, true},
        {"mode 1", 1, false, {}, kSelectedTextBackground, kAlternateSelectedControl, true},
        {"mode 1, selected: the band and a white outline", 1, true, {}, std::nullopt, Qt::white, true},
        {"mode 1, selected: the white outline over the cells", 1, true, green, green, Qt::white, false},
        {"mode 2: the row's cells are not drawn", 2, false, {}, ground, ground, false},
    };
    QList<QImage> sheet;
    const QModelIndex ada = model.index(0, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FillingCells filling(c.cellBackground);
        outline.setItemDelegateForRow(0, c.cellBackground.isValid() ? &filling : nullptr);
        if (c.selected)
            outline.selectItems({ada}, false);
        else
            outline.selectionModel()->clearSelection();
        const QImage still = grab();
        outline.setPulseMode(c.mode);
        outline.startPulseForItem(ada);
        outline.animator().stopPulse(); // the clock held at its start: full intensity
        ASSERT_NEAR(outline.pulsedAlpha(), 1.0, 1e-9);
        const QImage image = grab();
        sheet << image.copy(0, 0, image.width(), rowRect(1).bottom() + 1);
        outline.stopPulses();

        const QRect row = rowRect(0);
        const QPoint middle(image.width() - 10, row.center().y());
        const QColor expectedMiddle = c.middle ? *c.middle : still.pixelColor(middle);
        EXPECT_TRUE(near(image.pixelColor(middle), expectedMiddle, 3)) << text(image.pixelColor(middle));
        const QPoint edge(image.width() / 2, row.top() + 1);
        EXPECT_TRUE(near(image.pixelColor(edge), c.topEdge, 8)) << text(image.pixelColor(edge));
        // The name's letters, inside the row clear of the shape's edges.
        const QRect letters(outline.visualRect(ada).x() + 2, row.top() + 4, 60, row.height() - 8);
        bool drawn = false;
        for (int y = letters.top(); y <= letters.bottom() && !drawn; ++y)
            for (int x = letters.left(); x <= letters.right() && !drawn; ++x)
                drawn = !near(image.pixelColor(x, y), image.pixelColor(middle), 30);
        EXPECT_EQ(drawn, c.lettersShown);
        // The row below is untouched.
        EXPECT_EQ(image.copy(rowRect(1)), still.copy(rowRect(1)));
        outline.setItemDelegateForRow(0, nullptr);
    }
    const QImage pulses = galleryRow(sheet);
    saveGalleryImage(QStringLiteral("lists-outline-pulses"), pulses.scaled(pulses.size() * 3));
}

// Paint events of a widget, with their rectangles.
struct PaintRecorder : QObject
{
    QList<QRect> rects;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            rects << static_cast<QPaintEvent *>(event)->rect();
        return false;
    }
};

// One timer each for all the items; a tick repaints at once the rows of the
// pulsing items that are shown, or the progress squares of the progress
// column; the timers stop with the last item still in the model.
TEST_F(OutlineFixture, AnimationTimersServeTheShownItemsWhileAnyAnimates)
{
    WTKListAnimator &animator = outline.animator();
    const QModelIndex ada = model.index(0, 0), grace = model.index(2, 0);
    const QModelIndex enigma = model.index(0, 0, model.index(1, 0)); // collapsed away
    PaintRecorder recorder;
    outline.viewport()->installEventFilter(&recorder);

    outline.startPulseForItem(ada);
    outline.startPulseForItem(enigma);
    EXPECT_TRUE(animator.isPulsing());
    animator.advancePulse();
    EXPECT_NEAR(animator.pulseClock(), 0.1, 1e-9);
    EXPECT_NEAR(outline.pulsedAlpha(), WTKPulseIntensity(0.1), 1e-9);
    EXPECT_EQ(recorder.rects, QList<QRect>{rowRect(0)}) << "the shown pulsing row alone";
    outline.startPulseForItem(grace);
    EXPECT_NEAR(animator.pulseClock(), 0.1, 1e-9) << "a second item does not restart the clock";
    outline.stopPulseForItem(ada);
    outline.stopPulseForItem(enigma);
    EXPECT_TRUE(animator.isPulsing());
    EXPECT_TRUE(outline.isItemPulsing(grace));
    outline.stopPulseForItem(grace);
    EXPECT_FALSE(animator.isPulsing());

    outline.startProgressForItem(ada, -1);
    EXPECT_FALSE(animator.isProgressing()) << "a negative column is ignored";
    EXPECT_EQ(outline.progressedColumn(), -1);
    outline.startProgressForItem(enigma, 0);
    outline.startProgressForItem(ada, 1);
    EXPECT_TRUE(animator.isProgressing());
    EXPECT_EQ(outline.progressedColumn(), 1) << "the last call names the column of all items";
    QCoreApplication::processEvents(); // the updates the calls asked for
    recorder.rects.clear();
    Q_EMIT animator.progressTick();
    EXPECT_EQ(recorder.rects, QList<QRect>{WTKProgressSquareRect(outline.visualRect(model.index(0, 1)))});
    outline.stopProgressForItem(ada);
    EXPECT_TRUE(animator.isProgressing());
    outline.stopProgressForItem(enigma);
    EXPECT_FALSE(animator.isProgressing());
    EXPECT_EQ(outline.progressedColumn(), -1);
    outline.viewport()->removeEventFilter(&recorder);

    // An item that left the model does not keep the timers running.
    for (const QModelIndex &item : {ada, grace}) {
        outline.startPulseForItem(item);
        outline.startProgressForItem(item, 0);
    }
    model.removeRow(2);
    outline.stopPulseForItem(ada);
    outline.stopProgressForItem(ada);
    EXPECT_FALSE(animator.isPulsing());
    EXPECT_FALSE(animator.isProgressing());
}

// A receiver of the arrow commands: the slots are what answers them.
class ArrowReceiver : public QObject, public WTKOutlineViewDelegate
{
    Q_OBJECT
public:
    QStringList got;
    QList<QObject *> arguments;
public slots:
    void moveRight(QObject *sender) { got << QStringLiteral("moveRight"); arguments << sender; }
    void moveLeft(QObject *sender) { got << QStringLiteral("moveLeft"); arguments << sender; }
};

class Silent : public QObject, public WTKOutlineViewDelegate
{
    Q_OBJECT
};

// Return at the end of a cell's editing keeps that cell current and gives
// the outline the focus back; Tab moves on to the next cell as usual. A
// delegate that takes the end over keeps the editor open until it ends the
// editing the outline's way, later or from inside its own answer.
TEST_F(OutlineFixture, ReturnEndsEditingInPlaceAndAnInterceptingDelegateEndsItItself)
{
    class Intercepting : public WTKOutlineViewDelegate
    {
    public:
        bool intercept = false;
        bool endAtOnce = false;
        int asked = 0;
        std::optional<bool> outlineViewShouldInterceptTextDidEndEditing(WTKOutlineView *outline) override
        {
            ++asked;
            if (endAtOnce)
                outline->superTextDidEndEditing();
            return intercept;
        }
    } delegate;
    outline.setDelegate(&delegate);
    outline.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outline));
    const auto editorAt = [&](const QModelIndex &cell) { return qobject_cast<QLineEdit *>(outline.indexWidget(cell)); };
    const auto startEditing = [&](const QModelIndex &cell, const QString &text) {
        outline.setCurrentIndex(cell);
        outline.edit(cell);
        QLineEdit *editor = editorAt(cell);
        if (editor) {
            editor->setText(text);
            editor->setFocus();
        }
        return editor;
    };

    const QModelIndex ada = model.index(0, 0);
    QLineEdit *editor = startEditing(ada, QStringLiteral("Ada King"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the item delegate commits on a queued call
    EXPECT_EQ(model.item(0, 0)->text(), QStringLiteral("Ada King"));
    EXPECT_EQ(outline.currentIndex(), ada);
    EXPECT_EQ(editorAt(ada), nullptr);
    EXPECT_TRUE(outline.hasFocus());

    editor = startEditing(ada, QStringLiteral("Ada"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(model.item(0, 0)->text(), QStringLiteral("Ada"));
    // Moved on, editing the next cell (the tree view's next: the row below).
    const QModelIndex next = outline.currentIndex();
    EXPECT_NE(next, ada);
    ASSERT_NE(editorAt(next), nullptr);
    QTest::keyClick(editorAt(next), Qt::Key_Escape);
    QCoreApplication::processEvents();

    delegate.intercept = true;
    delegate.asked = 0;
    const QModelIndex grace = model.index(2, 0);
    outline.superTextDidEndEditing(); // nothing taken over yet: nothing happens
    editor = startEditing(grace, QStringLiteral("Grace Murray Hopper"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(delegate.asked, 1);
    EXPECT_NE(editorAt(grace), nullptr); // the delegate finishes it
    outline.superTextDidEndEditing();
    EXPECT_EQ(editorAt(grace), nullptr);
    EXPECT_EQ(model.item(2, 0)->text(), QStringLiteral("Grace Murray Hopper"));
    EXPECT_EQ(outline.currentIndex(), grace);
    outline.superTextDidEndEditing(); // over already
    EXPECT_EQ(delegate.asked, 1);

    delegate.endAtOnce = true;
    const QModelIndex alan = model.index(1, 0);
    editor = startEditing(alan, QStringLiteral("A. M. Turing"));
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(editorAt(alan), nullptr);
    EXPECT_EQ(model.item(1, 0)->text(), QStringLiteral("A. M. Turing"));
    outline.setDelegate(nullptr);
}

// The source list's Right and Left go to the data source first, else to the
// delegate, with the outline as argument; without either they do nothing,
// so they neither expand nor collapse.
TEST(SourceListArrows, GoToTheSourceFirstAndOtherwiseDoNothing)
{
    enum Who { Nobody, Source, Delegate };
    const struct {
        const char *name;
        bool sourceAnswers, delegateAnswers;
        Who gets;
    } cases[] = {
        {"neither answers", false, false, Nobody},
        {"both answer: the source", true, true, Source},
        {"the delegate when the source does not", false, true, Delegate},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WTKSLOutlineView outline;
        QStandardItemModel model;
        model.appendRow(new QStandardItem(QStringLiteral("Contacts")));
        model.item(0)->appendRow(new QStandardItem(QStringLiteral("Family")));
        model.appendRow(new QStandardItem(QStringLiteral("Groups")));
        model.item(1)->appendRow(new QStandardItem(QStringLiteral("Work")));
        outline.setModel(&model);
        outline.expand(model.index(1, 0));
        ArrowReceiver answeringSource, answeringDelegate;
        Silent silentSource, silentDelegate;
        WTKOutlineViewDelegate *source = c.sourceAnswers ? static_cast<WTKOutlineViewDelegate *>(&answeringSource) : &silentSource;
        WTKOutlineViewDelegate *delegate = c.delegateAnswers ? static_cast<WTKOutlineViewDelegate *>(&answeringDelegate) : &silentDelegate;
        outline.setDataSource(source);
        outline.setDelegate(delegate);
        outline.resize(200, 150);
        outline.show();
        outline.setFocus();

        outline.selectItems({model.index(0, 0)}, false);
        QTest::keyClick(&outline, Qt::Key_Right);
        outline.selectItems({model.index(1, 0)}, false);
        QTest::keyClick(&outline, Qt::Key_Left);
        EXPECT_FALSE(outline.isExpanded(model.index(0, 0)));
        EXPECT_TRUE(outline.isExpanded(model.index(1, 0)));
        const QStringList both{"moveRight", "moveLeft"};
        EXPECT_EQ(answeringSource.got, c.gets == Source ? both : QStringList());
        EXPECT_EQ(answeringDelegate.got, c.gets == Delegate ? both : QStringList());
        for (QObject *argument : answeringSource.arguments + answeringDelegate.arguments)
            EXPECT_EQ(argument, &outline);
    }
}

} // namespace outlineviewtest

#include "OutlineViewTest.moc"
