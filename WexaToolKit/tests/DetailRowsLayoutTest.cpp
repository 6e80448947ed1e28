#include "WTKCheckBoxButton.h"
#include "WTKCheckButtonRowView.h"
#include "WTKDetailsLayout.h"
#include "WTKDetailsView.h"
#include "WTKFieldRows.h"
#include "WTKARTextField.h"
#include "WTKLabelRowView.h"
#include "WTKLabelTokenRowView.h"
#include "WTKARTokenField.h"
#include "WTKRatingRowView.h"
#include "WTKRowView.h"
#include "WTKSeparatorView.h"
#include "WTKStarSlider.h"
#include "ViewTestSupport.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Painting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

WTKDetailsRowInfo row(qreal height = 20)
{
    WTKDetailsRowInfo info;
    info.height = height;
    return info;
}

WTKDetailsRowInfo hidable(qreal height = 20)
{
    WTKDetailsRowInfo info = row(height);
    info.canBeHidden = true;
    return info;
}

WTKDetailsRowInfo separator(bool line = false)
{
    WTKDetailsRowInfo info = row(11);
    info.isSeparator = true;
    info.showLine = line;
    return info;
}

struct LayoutCase
{
    const char *name;
    QList<WTKDetailsRowInfo> rows;
    bool edited;
    QList<bool> hidden;
    qreal currentHeight;
};

} // namespace

TEST(InspectorLayout, StackingRulesInBothModes)
{
    WTKDetailsRowInfo forced = row();
    forced.mustBeHidden = true;
    WTKDetailsRowInfo readOnly = row();
    readOnly.hiddenWhenEdited = true;

    const QList<LayoutCase> cases = {
        {"a separator that follows only hidden rows is dropped",
         {row(), separator(), hidable(), separator(), row()}, false, {false, false, true, true, false}, 51},
        {"a separator with a line replaces the previous one",
         {row(), separator(false), separator(true)}, false, {false, true, false}, 31},
        {"a separator on top stays", {separator(), row()}, false, {false, false}, 31},
        {"edit mode shows every separator and hideable row",
         {row(), separator(), hidable(), separator(), row()}, true, {false, false, false, false, false}, 82},
        {"a forced row is hidden in read mode", {forced, row()}, false, {true, false}, 20},
        {"a forced row is hidden in edit mode", {forced, row()}, true, {true, false}, 20},
        {"a read-only row is hidden in edit mode only", {readOnly, row()}, true, {true, false}, 20},
        {"a read-only row shows in read mode", {readOnly, row()}, false, {false, false}, 40},
    };
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        const WTKDetailsLayoutResult result = wtkDetailsLayout(c.rows, c.edited, 0);
        ASSERT_EQ(result.rows.size(), c.hidden.size());
        for (qsizetype i = 0; i < c.hidden.size(); ++i)
            EXPECT_EQ(result.rows[i].hidden, c.hidden[i]) << "row " << i;
        EXPECT_EQ(result.currentHeight, c.currentHeight);
        EXPECT_EQ(result.height, c.currentHeight);
    }
}

TEST(InspectorLayout, RowsHangFromTheTopAndHiddenRowsSitUnderTheLastVisibleOne)
{
    const WTKDetailsLayoutResult result = wtkDetailsLayout({row(20), hidable(30), row(25)}, false, 300);
    EXPECT_EQ(result.currentHeight, 45);
    EXPECT_EQ(result.height, 300);
    EXPECT_EQ(result.rows[0].y, 280);
    EXPECT_EQ(result.rows[1].y, 280); // the bottom edge of the row above
    EXPECT_EQ(result.rows[2].y, 255);
}

namespace {

// An inspector as the document of a scroll view 300 × 200.
struct InspectorFixture
{
    QScrollArea area;
    WTKDetailsView *view = new WTKDetailsView;

    InspectorFixture()
    {
        area.resize(300, 200);
        area.setFrameShape(QFrame::NoFrame);
        view->resize(300, 10);
        area.setWidget(view);
        area.show();
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST(InspectorView, ShortRowsLeaveFreeSpaceAtTheBottom)
{
    InspectorFixture f;
    WTKLabelRowView *a = f.view->addLabelRowView(QStringLiteral("Name"), QStringLiteral("name"));
    a->valueField()->setStringValue(QStringLiteral("Ada"));
    f.view->addSeparatorView();
    WTKLabelRowView *b = f.view->addLabelRowView(QStringLiteral("Job"));
    f.view->adjustSubviews();
    EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(f.view->height(), f.area.viewport()->height());
    EXPECT_EQ(f.view->currentHeight(), a->height() + 11);
    EXPECT_EQ(a->y(), 0);
    EXPECT_EQ(b->y(), a->height() + 11);
}

TEST(InspectorView, LockedAddsThenOneLayoutEqualASingleLayout)
{
    InspectorFixture one;
    InspectorFixture locked;
    locked.view->lockAdjustment();
    for (InspectorFixture *f : {&one, &locked}) {
        f->view->addTitleRowView(QStringLiteral("Title"))->titleField()->setStringValue(QStringLiteral("Trip"));
        f->view->addSeparatorView();
        f->view->addLabelRowView(QStringLiteral("Empty"));
        f->view->addSeparatorView()->setShowLine(true);
        f->view->addLabelRowView(QStringLiteral("Place"))->valueField()->setStringValue(QStringLiteral("Rome"));
    }
    const QList<WTKRowView *> lockedRows = locked.view->rows();
    // Nothing moved or hid while locked.
    for (WTKRowView *r : lockedRows)
        EXPECT_FALSE(r->isHidden());
    locked.view->unlockAdjustment();
    locked.view->adjustSubviews();
    const QList<WTKRowView *> oneRows = one.view->rows();
    ASSERT_EQ(oneRows.size(), lockedRows.size());
    for (qsizetype i = 0; i < oneRows.size(); ++i) {
        EXPECT_EQ(oneRows[i]->isHidden(), lockedRows[i]->isHidden()) << i;
        EXPECT_EQ(oneRows[i]->geometry(), lockedRows[i]->geometry()) << i;
    }
    EXPECT_EQ(one.view->currentHeight(), locked.view->currentHeight());
}

// The layout lock holds the rows' widths too, and their large height.
TEST(InspectorView, LockedWidthAndHeightChangesReachNoRow)
{
    InspectorFixture f;
    WTKRowView *row = f.view->addLabelRowView(QStringLiteral("Place"));
    const QSize before = row->size();
    f.view->lockAdjustment();
    f.view->resize(before.width() + 120, f.view->height());
    f.view->adjustSubviewsWidth();
    f.view->setLargeHeight(true);
    EXPECT_EQ(row->size(), before);
    f.view->unlockAdjustment();
    f.view->adjustSubviewsWidth();
    EXPECT_EQ(row->width(), f.view->width());
}

TEST(InspectorView, TakesTheWidthOfTheScrollViewAndGivesItToTheRows)
{
    InspectorFixture f;
    WTKLabelRowView *r = f.view->addLabelRowView(QStringLiteral("Name"));
    f.area.resize(420, 200);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.view->width(), f.area.viewport()->width());
    EXPECT_EQ(r->width(), f.area.viewport()->width());
    EXPECT_EQ(r->valueField()->maxWidth(), f.area.viewport()->width() - 90 - 5 - 5);

    // Made narrower or wider itself, it goes back to the content's width.
    for (const int other : {150, 600}) {
        SCOPED_TRACE(other);
        f.view->resize(other, f.view->height());
        QCoreApplication::processEvents();
        EXPECT_EQ(f.view->width(), f.area.viewport()->width());
        EXPECT_EQ(r->width(), f.area.viewport()->width());
    }
}

// ----- delegate

class SpyDelegate : public QObject, public WTKDetailsViewDelegate
{
    Q_OBJECT
public:
    QStringList calls;
    bool allowEdit = true;
    bool allowUnedit = true;
    QWidget *focusAtDidStart = nullptr;

    bool shouldEditDetailsView(WTKDetailsView *) override
    {
        calls << QStringLiteral("shouldEdit");
        return allowEdit;
    }
    bool shouldUneditDetailsView(WTKDetailsView *) override
    {
        calls << QStringLiteral("shouldUnedit");
        return allowUnedit;
    }
    void detailsViewWillStartEditing(WTKDetailsView *view) override
    {
        calls << QStringLiteral("willStart:") + QString::number(view->isEdited());
    }
    void detailsViewDidStartEditing(WTKDetailsView *view) override
    {
        calls << QStringLiteral("didStart:") + QString::number(view->isEdited());
        focusAtDidStart = QApplication::focusWidget();
    }
    void detailsViewWillEndEditing(WTKDetailsView *view) override
    {
        calls << QStringLiteral("willEnd:") + QString::number(view->isEdited());
    }
    void detailsViewDidEndEditing(WTKDetailsView *view) override
    {
        calls << QStringLiteral("didEnd:") + QString::number(view->isEdited());
    }
};

// Only some questions answered: the rest counts as consent.
class QuietDelegate : public QObject, public WTKDetailsViewDelegate
{
    Q_OBJECT
public:
    int didStart = 0;
    void detailsViewDidStartEditing(WTKDetailsView *) override { ++didStart; }
};

TEST(InspectorEditing, DelegateIsAskedAndToldInOrder)
{
    InspectorFixture f;
    SpyDelegate spy;
    f.view->setDelegate(&spy);
    f.view->edit();
    f.view->edit();
    EXPECT_EQ(spy.calls, QStringList({"shouldEdit", "willStart:0", "didStart:1", "shouldUnedit", "willEnd:1",
                                      "didEnd:0"}));
}

TEST(InspectorEditing, RefusalSendsNothingFurther)
{
    InspectorFixture f;
    SpyDelegate spy;
    spy.allowEdit = false;
    f.view->setDelegate(&spy);
    WTKLabelRowView *r = f.view->addLabelRowView(QStringLiteral("Name"));
    r->setCanBeEdited(true);
    f.view->setLastFieldString(QStringLiteral("typed"));
    f.view->edit();
    EXPECT_EQ(spy.calls, QStringList({"shouldEdit"}));
    EXPECT_FALSE(f.view->isEdited());
    EXPECT_EQ(f.view->lastFieldString(), QStringLiteral("typed"));

    spy.allowEdit = true;
    spy.allowUnedit = false;
    f.view->edit();
    spy.calls.clear();
    f.view->edit();
    EXPECT_EQ(spy.calls, QStringList({"shouldUnedit"}));
    EXPECT_TRUE(f.view->isEdited());
}

TEST(InspectorEditing, SetEditedAsksNobody)
{
    InspectorFixture f;
    SpyDelegate spy;
    f.view->setDelegate(&spy);
    f.view->setEdited(true);
    EXPECT_TRUE(f.view->isEdited());
    EXPECT_TRUE(spy.calls.isEmpty());
}

TEST(InspectorEditing, FocusGoesToTheFocusWidgetBeforeTheFirstEditableRow)
{
    InspectorFixture f;
    f.area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.area));
    SpyDelegate spy;
    f.view->setDelegate(&spy);
    WTKLabelRowView *first = f.view->addLabelRowView(QStringLiteral("First"), QStringLiteral("first"));
    WTKLabelRowView *second = f.view->addLabelRowView(QStringLiteral("Second"), QStringLiteral("second"));
    first->setCanBeEdited(true);
    second->setCanBeEdited(true);

    f.view->edit();
    EXPECT_EQ(spy.focusAtDidStart, first->valueField());
    f.view->edit();

    f.view->mustHaveFocusWidget(second->valueField());
    f.view->edit();
    EXPECT_EQ(spy.focusAtDidStart, second->valueField());
}

// Editing starts with the row of the focus widget (else the first editable
// row) at the bottom of the visible part, as far as the scroll bar goes:
// the view scrolls up to it from below, down to it from above, and also
// when it is already in sight.
TEST(InspectorEditing, TheFocusedRowEndsAtTheBottomOfTheVisiblePart)
{
    struct Case
    {
        const char *name;
        int scrolledTo; // before editing; -1: the scroll bar's end
        int focusRow;   // -1: none, the first editable row takes the focus
    };
    const Case cases[] = {
        {"a row below the visible part", 0, 15},
        {"a row above the visible part", -1, 2},
        {"a row in sight", 100, 12},
        {"the first editable row", -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        InspectorFixture f;
        QList<WTKLabelRowView *> rows;
        for (int i = 0; i < 25; ++i) {
            WTKLabelRowView *r = f.view->addLabelRowView(QStringLiteral("Row %1").arg(i), QStringLiteral("x"));
            r->valueField()->setStringValue(QStringLiteral("value %1").arg(i));
            r->setCanBeEdited(true);
            rows << r;
        }
        QCoreApplication::processEvents();
        QScrollBar *bar = f.area.verticalScrollBar();
        ASSERT_GT(bar->maximum(), 200);
        bar->setValue(c.scrolledTo < 0 ? bar->maximum() : c.scrolledTo);
        if (c.focusRow >= 0)
            f.view->mustHaveFocusWidget(rows[c.focusRow]->valueField());
        f.view->edit();
        const WTKLabelRowView *focused = rows[qMax(c.focusRow, 0)];
        const int expected = qBound(0, focused->geometry().bottom() + 1 - f.area.viewport()->height(), bar->maximum());
        EXPECT_EQ(bar->value(), expected);
        EXPECT_EQ(f.view->mapTo(f.area.viewport(), focused->geometry().bottomLeft()).y() + 1,
                  expected > 0 ? f.area.viewport()->height() : focused->geometry().bottom() + 1);
    }
}

TEST(InspectorEditing, FirstEditableRowWithoutValueControlStillEndsInDidStart)
{
    InspectorFixture f;
    f.area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.area));
    QuietDelegate quiet;
    f.view->setDelegate(&quiet);
    WTKSeparatorView *bare = f.view->addSeparatorView(); // no value control
    bare->setCanBeEdited(true);
    WTKLabelRowView *later = f.view->addLabelRowView(QStringLiteral("Later"), QStringLiteral("x"));
    later->setCanBeEdited(true);
    f.view->setFocus();
    f.view->edit();
    EXPECT_TRUE(f.view->isEdited());
    EXPECT_EQ(quiet.didStart, 1);
    EXPECT_NE(QApplication::focusWidget(), later->valueField());
}

TEST(InspectorEditing, DoubleClickTogglesAndSingleClickEndsFieldEditingOnly)
{
    InspectorFixture f;
    f.area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.area));
    WTKLabelRowView *r = f.view->addLabelRowView(QStringLiteral("Name"), QStringLiteral("name"));
    r->setCanBeEdited(true);
    const QPoint empty(150, 150);
    QTest::mouseDClick(f.view, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(f.view->isEdited());
    EXPECT_EQ(QApplication::focusWidget(), r->valueField());
    QTest::mouseClick(f.view, Qt::LeftButton, {}, empty);
    EXPECT_TRUE(f.view->isEdited());
    EXPECT_NE(QApplication::focusWidget(), r->valueField());
    QTest::mouseDClick(f.view, Qt::LeftButton, {}, empty);
    EXPECT_FALSE(f.view->isEdited());
}

// ----- simple rows

TEST(InspectorRows, LeftPartWidthOnlyWidensPastTheUnlabelledColumn)
{
    WTKLabelRowView r(QRect(0, 0, 300, 20));
    EXPECT_EQ(r.leftPartWidth(), 90);
    r.setLeftPartWidth(100);
    EXPECT_EQ(r.leftPartWidth(), 90) << "a width of 120 or less is ignored";
    r.setLeftPartWidth(120);
    EXPECT_EQ(r.leftPartWidth(), 90);
    r.setLeftPartWidth(150);
    EXPECT_EQ(r.leftPartWidth(), 150);
    r.setLeftPartWidth(0);
    EXPECT_EQ(r.leftPartWidth(), 150);
    WTKRowView unlabelled(QRect(0, 0, 300, 20));
    EXPECT_EQ(unlabelled.leftPartWidth(), 120);
    EXPECT_FALSE(unlabelled.leftControlColor().isValid()) << "an unlabelled row has no label colour";
}

TEST(InspectorRows, ReadModeHidingAnswers)
{
    WTKLabelRowView empty(QRect(0, 0, 300, 20));
    EXPECT_TRUE(empty.canBeHidden());
    WTKLabelRowView filled(QRect(0, 0, 300, 20));
    filled.valueField()->setStringValue(QStringLiteral("x"));
    EXPECT_FALSE(filled.canBeHidden());
    filled.setExpanded(false);
    EXPECT_TRUE(filled.canBeHidden());
    WTKNoteRowView note(QRect(0, 0, 300, 20));
    EXPECT_FALSE(note.canBeHidden());
    WTKSeparatorView sep(QRect(0, 0, 300, 3));
    EXPECT_EQ(sep.height(), 11);
}

// A separator draws a one-point grey line 5 points above its bottom, 5 points
// in from either side, and only when asked; it keeps its 11 points of height
// whatever width the inspector gives it.
TEST(InspectorRows, SeparatorDrawsItsLineOnlyWhenAsked)
{
    for (const bool line : {false, true}) {
        SCOPED_TRACE(line ? "with line" : "without line");
        WTKSeparatorView sep(40);
        sep.setShowLine(line);
        sep.setMaxWidth(120);
        ASSERT_EQ(sep.size(), QSize(120, 11));
        const QImage image = renderWidget(sep);
        EXPECT_EQ(colorNear(image.pixelColor(5, 5), platform::namedGray()), line);
        EXPECT_EQ(colorNear(image.pixelColor(114, 5), platform::namedGray()), line);
        for (const QPoint outside : {QPoint(4, 5), QPoint(115, 5), QPoint(60, 4), QPoint(60, 6)})
            EXPECT_TRUE(isTransparent(image.pixelColor(outside))) << outside.x() << "," << outside.y();
    }
}

TEST(InspectorRows, LabelRowGrowsWithItsFieldKeepingItsTop)
{
    InspectorFixture f;
    WTKLabelRowView *top = f.view->addLabelRowView(QStringLiteral("Top"));
    top->valueField()->setStringValue(QStringLiteral("x"));
    WTKLabelRowView *r = f.view->addLabelRowView(QStringLiteral("Name"));
    r->valueField()->setStringValue(QStringLiteral("x"));
    const int topEdge = r->y();
    r->valueField()->resize(r->valueField()->width(), 34);
    r->adjustFrameUsingRightControl();
    EXPECT_EQ(r->height(), 38);
    EXPECT_EQ(r->y(), topEdge);
    EXPECT_EQ(r->valueField()->geometry().bottom(), 37);
}

TEST(InspectorRows, LabelRowFollowsEditModeOnlyWhenEditable)
{
    WTKLabelRowView r(QRect(0, 0, 300, 20));
    r.setEdited(true);
    EXPECT_TRUE(r.valueField()->isReadOnly());
    EXPECT_EQ(r.label()->palette().color(QPalette::WindowText), platform::namedGray());
    r.setCanBeEdited(true);
    r.setEdited(true);
    EXPECT_FALSE(r.valueField()->isReadOnly());
    EXPECT_EQ(r.label()->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST(InspectorRows, CheckBoxKeepsItsReallyEnabledState)
{
    WTKCheckBoxButton box(QRect(0, 0, 16, 16));
    box.setReallyEnabled(false);
    box.setEnabled(true);
    EXPECT_FALSE(box.isEnabled());
    box.setReallyEnabled(true);
    box.setEnabled(false);
    EXPECT_TRUE(box.isEnabled());
}

// A click on a usable box takes the focus away from the field being typed in
// before it switches the box; a box the row left disabled takes neither.
TEST(InspectorRows, CheckBoxClickTakesTheFocusFirst)
{
    for (const bool usable : {true, false}) {
        SCOPED_TRACE(usable ? "usable" : "disabled");
        QWidget window;
        window.resize(300, 60);
        auto *field = new QLineEdit(&window);
        field->setGeometry(0, 0, 200, 20);
        WTKCheckButtonRowView row(QRect(0, 30, 300, 20));
        row.setParent(&window);
        row.setGeometry(0, 30, 300, 20);
        row.setEdited(usable);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
        ASSERT_TRUE(field->hasFocus());
        WTKCheckBoxButton *box = row.checkBox();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
        EXPECT_EQ(box->hasFocus(), usable);
        EXPECT_EQ(box->isChecked(), usable);
    }
}

TEST(InspectorRows, TitleFieldMaximumLeavesRoomForTheReadOnlyPicture)
{
    WTKTitleRowView r(QRect(0, 0, 300, 25));
    r.setMaxWidth(400);
    EXPECT_EQ(r.titleField()->maxWidth(), 364);
    r.readOnlyImageView()->hide();
    r.setMaxWidth(400);
    EXPECT_EQ(r.titleField()->maxWidth(), 390);
}

// An always-edited rating row has usable stars and a black label in read
// mode at once and keeps them through mode changes; an always-edited check
// box becomes usable only at the row's next mode change, because it ignores
// an enabling its really-enabled state disagrees with. Without the flag both
// follow the mode.
TEST(InspectorRows, AlwaysEditedRowsStayUsableInReadMode)
{
    const QColor black(Qt::black), gray = platform::namedGray();
    const auto colour = [](QLabel *label) { return label->palette().color(QPalette::WindowText); };

    WTKRatingRowView rating(QRect(0, 0, 300, 20));
    rating.setAlwaysEdited(true);
    EXPECT_TRUE(rating.stars()->isEnabled());
    EXPECT_EQ(colour(rating.label()), black);
    rating.setEdited(false);
    EXPECT_TRUE(rating.stars()->isEnabled()) << "an always-edited rating row ignores the mode";
    EXPECT_EQ(colour(rating.label()), black);

    WTKCheckButtonRowView check(QRect(0, 0, 300, 20));
    check.setAlwaysEdited(true);
    EXPECT_EQ(colour(check.label()), black);
    EXPECT_FALSE(check.checkBox()->reallyEnabled()) << "not usable before the next mode change";
    check.setEdited(false);
    EXPECT_TRUE(check.checkBox()->isEnabled());
    EXPECT_EQ(colour(check.label()), black);

    WTKCheckButtonRowView plain(QRect(0, 0, 300, 20));
    plain.setEdited(true);
    EXPECT_TRUE(plain.checkBox()->isEnabled());
    EXPECT_EQ(colour(plain.label()), black);
    plain.setEdited(false);
    EXPECT_FALSE(plain.checkBox()->isEnabled());
    EXPECT_EQ(colour(plain.label()), gray);
    plain.setCanBeHiddenWhenNotEditable(true);
    EXPECT_TRUE(plain.canBeHidden());
}

// A rating row that is not always edited follows the inspector's mode: its
// stars take clicks in edit mode and none in read mode, and the label's
// colour says which.
TEST(InspectorRows, RatingRowStarsFollowTheMode)
{
    const QColor black(Qt::black), gray = platform::namedGray();
    WTKRatingRowView rating(QRect(0, 0, 300, 20));
    for (const bool edited : {true, false, true, false}) {
        rating.setEdited(edited);
        EXPECT_EQ(rating.stars()->isEnabled(), edited) << "edited " << edited;
        EXPECT_EQ(rating.label()->palette().color(QPalette::WindowText), edited ? black : gray);
    }
    // A container switching its controls does not reach the stars.
    rating.setEdited(true);
    rating.stars()->setEnabled(false);
    EXPECT_TRUE(rating.stars()->isEnabled());

    // A click on the stars rates only in edit mode.
    WTKStarSlider *stars = rating.stars();
    const QPoint fourthStar(stars->width() * 7 / 10, stars->height() / 2);
    rating.setEdited(false);
    QTest::mouseClick(stars, Qt::LeftButton, {}, fourthStar);
    EXPECT_EQ(stars->value(), 0) << "read mode";
    rating.setEdited(true);
    QTest::mouseClick(stars, Qt::LeftButton, {}, fourthStar);
    EXPECT_GT(stars->value(), 0) << "edit mode";
    rating.label()->setText(QStringLiteral("Rating"));
    saveGalleryImage(QStringLiteral("inspector-rating-row-edited"), rating.grab().toImage());
}

// The title, subtitle and note fields are editable in edit mode; in read
// mode they stay selectable only while they show a value.
TEST(InspectorRows, FullWidthFieldsAreSelectableInReadModeOnlyWithAValue)
{
    WTKTitleRowView title(QRect(0, 0, 300, 25));
    WTKSubTitleRowView subtitle(QRect(0, 0, 300, 22));
    WTKNoteRowView note(QRect(0, 0, 300, 20));
    const struct
    {
        const char *name;
        WTKARTextField *field;
    } cases[] = {{"title", title.titleField()}, {"subtitle", subtitle.subTitleField()}, {"note", note.noteField()}};
    const QList<WTKRowView *> rows{&title, &subtitle, &note};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        WTKARTextField *field = cases[i].field;
        rows[i]->setEdited(true);
        EXPECT_TRUE(field->isEditable());
        rows[i]->setEdited(false);
        EXPECT_FALSE(field->isEditable());
        EXPECT_FALSE(field->isSelectable()) << "an empty field is not selectable";
        field->setStringValue(QStringLiteral("Quarterly review"));
        rows[i]->setEdited(false);
        EXPECT_TRUE(field->isSelectable());
    }
    EXPECT_FALSE(subtitle.canBeHidden()) << "a subtitle with a value stays";
    subtitle.subTitleField()->setStringValue(QString());
    EXPECT_TRUE(subtitle.canBeHidden());
}

// Each row fits its height to its control, keeping its top edge: subtitle
// and title 4 more than the field, the note the field's own height, the
// rating row 4 more than its label; the check-button row does not move.
TEST(InspectorRows, RowsFitTheirHeightToTheirControl)
{
    InspectorFixture f;
    f.view->addLabelRowView(QStringLiteral("Top"))->valueField()->setStringValue(QStringLiteral("x"));
    WTKSubTitleRowView *subtitle = f.view->addSubTitleRowView(QStringLiteral("subtitle"));
    subtitle->subTitleField()->setStringValue(QStringLiteral("x"));
    WTKNoteRowView *note = f.view->addNoteView(QStringLiteral("note"));
    WTKRatingRowView *rating = f.view->addRatingRowView(QStringLiteral("Rating"));
    WTKCheckButtonRowView *check = f.view->addCheckButtonRowView(QStringLiteral("Company"));
    f.view->setEdited(true);

    const struct
    {
        const char *name;
        WTKRowView *row;
        QWidget *control;
        int controlHeight;
        int rowHeight;
    } cases[] = {
        {"subtitle", subtitle, subtitle->subTitleField(), 40, 44},
        {"note", note, note->noteField(), 52, 52},
        {"rating", rating, rating->label(), 19, 23},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int top = c.row->y();
        c.control->resize(c.control->width(), c.controlHeight);
        c.row->adjustFrameUsingRightControl();
        EXPECT_EQ(c.row->height(), c.rowHeight);
        EXPECT_EQ(c.row->y(), top);
    }
    const QRect before = check->geometry();
    check->checkBox()->resize(16, 30);
    check->adjustFrameUsingRightControl();
    EXPECT_EQ(check->geometry(), before);
    // The rows below moved down under the grown ones.
    EXPECT_GE(rating->y(), note->geometry().bottom());
}

// A row's value keeps the distance to the row's bottom it was made with
// while the row fits its height to it: none in a normal label row (the label
// stays 4 points below the top), 4 in a large one, where label and value line
// up; none under the subtitle, whose 4 spare points lie above it; 4 under the
// title; 2 under the token.
TEST(InspectorRows, ValuesKeepTheirDistanceToTheRowsBottomAsTheRowGrows)
{
    InspectorFixture f;
    WTKLabelRowView *normal = f.view->addLabelRowView(QStringLiteral("Name"));
    WTKLabelRowView *large = f.view->addLabelRowView(QStringLiteral("Name"), QString(), 90, true);
    WTKSubTitleRowView *subtitle = f.view->addSubTitleRowView(QStringLiteral("subtitle"));
    WTKTitleRowView *title = f.view->addTitleRowView(QStringLiteral("title"));
    WTKLabelTokenRowView *token = f.view->addLabelTokenRowView(QStringLiteral("attendee"), QStringLiteral("name"));
    const struct
    {
        const char *name;
        WTKRowView *row;
        QWidget *value;
        int bottom;
    } cases[] = {
        {"label row", normal, normal->valueField(), 0},
        {"large label row", large, large->valueField(), 4},
        {"subtitle", subtitle, subtitle->subTitleField(), 0},
        {"title", title, title->titleField(), 4},
        {"token", token, token->tokenField(), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const int grown : {34, 17}) {
            c.value->resize(c.value->width(), grown);
            c.row->adjustFrameUsingRightControl();
            EXPECT_EQ(c.row->height() - (c.value->y() + c.value->height()), c.bottom) << grown;
        }
    }
    EXPECT_EQ(normal->label()->y(), 4);
    EXPECT_EQ(large->label()->y(), large->valueField()->y()) << "a large row lines label and value up";

    title->titleField()->setStringValue(QStringLiteral("Ada Lovelace"));
    subtitle->subTitleField()->setStringValue(QStringLiteral("Analytical Engines Ltd"));
    normal->valueField()->setStringValue(QStringLiteral("Countess"));
    large->valueField()->setStringValue(QStringLiteral("Lovelace"));
    token->tokenField()->setStringValue(QStringLiteral("Charles Babbage"));
    saveGalleryImage(QStringLiteral("inspector-simple-rows"), f.area.grab().toImage());
}

#include "DetailRowsLayoutTest.moc"

TEST(InspectorEditing, ADestroyedDelegateIsNotAskedAndTheToggleGoesAhead)
{
    InspectorFixture f;
    {
        SpyDelegate gone;
        gone.allowEdit = false;
        f.view->setDelegate(&gone);
    }
    f.view->edit();
    EXPECT_TRUE(f.view->isEdited());
    EXPECT_EQ(f.view->delegate(), nullptr);
}
