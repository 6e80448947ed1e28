#include "GalleryHelper.h"
#include "platform/testmain/EventuallyChecks.h"
#include "ViewTestSupport.h"
#include "WTKARTextField.h"
#include "WTKARTextFieldVariants.h"
#include "WTKARTokenField.h"
#include "WTKDetailsView.h"
#include "WTKFieldRows.h"
#include "WTKIconWindow.h"
#include "WTKDetailRowSupport.h"
#include "WTKLabelRowView.h"
#include "WTKLabelTokenRowView.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRolloverRows.h"
#include "WTKSeparatorView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QTest>

namespace {

// Refuses every close of the window it watches, as a card with unsaved
// changes does when the user cancels.
class RefuseClose : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }
};

// A read-mode inspector with a label row, a roll-over row and a token row.
struct RollOverFixture
{
    QScrollArea area;
    WTKDetailsView *view = new WTKDetailsView;
    WTKTitleRowView *title = nullptr;
    WTKLabelRowView *plain = nullptr;
    WTKRolloverLabelRowView *rollover = nullptr;
    WTKLabelTokenRowView *token = nullptr;
    WTKRolloverLabelEditableRowView *editable = nullptr;

    RollOverFixture()
    {
        area.resize(320, 200);
        area.setFrameShape(QFrame::NoFrame);
        view->resize(320, 10);
        area.setWidget(view);
        title = view->addTitleRowView(QStringLiteral("Title"));
        title->titleField()->setStringValue(QStringLiteral("Ada Lovelace"));
        view->addSeparatorView();
        plain = view->addLabelRowView(QStringLiteral("company"));
        plain->valueField()->setStringValue(QStringLiteral("Analytical Engines"));
        rollover = view->addRolloverRowView(QStringLiteral("home"));
        rollover->valueButton()->setTitle(QStringLiteral("+44 20 7946 0000"));
        token = view->addLabelTokenRowView(QStringLiteral("attendee"), QStringLiteral("name"));
        token->setCanBeEdited(true);
        token->tokenField()->setRepresentedObject(QStringLiteral("Charles Babbage"));
        token->tokenField()->displayRepresentedObject();
        editable = view->addLabelEditableRowView(QStringLiteral("web"), QStringLiteral("address"));
        editable->setCanBeEdited(true);
        editable->valueField()->setStringValue(QStringLiteral("example.org"));
        view->addSeparatorView()->setShowLine(true);
        area.show();
        QCoreApplication::processEvents();
        view->adjustSubviews();
    }

    QPoint middleOf(QWidget *row) const { return row->geometry().center(); }

    // Edit mode in the window in front, the web field taking the focus; the
    // rectangle of the focus frame around that field.
    QRectF editWebField()
    {
        area.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&area));
        view->mustHaveFocusWidget(editable->valueField());
        view->edit();
        QCoreApplication::processEvents();
        WTKARTextField *field = editable->valueField();
        return wtkFocusFrameRect(QRectF(field->mapTo(view, QPoint(0, 0)), field->size()), true);
    }

    void moveTo(QPoint point)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(point), view->mapToGlobal(QPointF(point)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
    }
};

} // namespace

TEST(InspectorRollOver, HighlightFollowsTheMouseAndLeavesWithIt)
{
    RollOverFixture f;
    f.view->unlockTracking();
    EXPECT_TRUE(f.view->hasMouseTracking());

    f.moveTo(f.middleOf(f.rollover));
    EXPECT_TRUE(f.rollover->drawBackground());
    EXPECT_TRUE(f.rollover->labelButton()->drawBackground());
    EXPECT_TRUE(f.rollover->valueButton()->drawBackground());

    f.moveTo(f.token->mapTo(f.view, f.token->tokenField()->geometry().center()));
    EXPECT_FALSE(f.rollover->drawBackground());
    EXPECT_TRUE(f.token->drawBackground());

    // A plain label row is not a roll-over row.
    f.moveTo(f.middleOf(f.plain));
    EXPECT_FALSE(f.token->drawBackground());

    f.moveTo(f.middleOf(f.rollover));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.view, &leave);
    EXPECT_FALSE(f.rollover->drawBackground());
    EXPECT_EQ(f.view->trackedView(), nullptr);
}

// The mouse over a roll-over row's own bare strip, between its label and
// its value, lights nothing: only the row's controls do.
TEST(InspectorRollOver, TheRowsBareStripDoesNotHighlight)
{
    RollOverFixture f;
    f.view->unlockTracking();
    const QPoint gap(f.rollover->labelButton()->geometry().right() + 2, f.rollover->height() / 2);
    ASSERT_EQ(f.rollover->childAt(gap), nullptr);
    f.moveTo(f.rollover->mapTo(f.view, gap));
    EXPECT_FALSE(f.rollover->drawBackground());
    EXPECT_EQ(f.view->trackedView(), f.rollover);

    // From the bare strip onto the value, and back off it.
    f.moveTo(f.middleOf(f.rollover));
    EXPECT_TRUE(f.rollover->drawBackground());
    f.moveTo(f.rollover->mapTo(f.view, gap));
    EXPECT_FALSE(f.rollover->drawBackground());
}

// Every new frame installs the tracking rectangle afresh, locked or not;
// a read-only inspector never has one.
TEST(InspectorRollOver, ANewFrameInstallsTheTrackingRectUnlessReadOnly)
{
    RollOverFixture f;
    f.view->clearTrackingRect();
    f.area.resize(360, 200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.view->isTrackingLocked());
    EXPECT_TRUE(f.view->hasTrackingRect());

    f.view->setReadOnly(true);
    f.area.resize(300, 200);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.view->hasTrackingRect());
}

TEST(InspectorRollOver, RealMouseMovesReachTheInspector)
{
    RollOverFixture f;
    f.area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.area));
    f.view->unlockTracking();
    QTest::mouseMove(f.view, f.middleOf(f.rollover));
    EXPECT_EVENTUALLY(f.rollover->drawBackground());
}

TEST(InspectorRollOver, LockedReadOnlyOrEditedNeverHighlights)
{
    RollOverFixture f;
    f.moveTo(f.middleOf(f.rollover)); // tracking starts locked
    EXPECT_FALSE(f.rollover->drawBackground());

    f.view->setReadOnly(true);
    // Read-only takes effect at the next reset: the rectangle the frame
    // installed goes, and unlocking installs none.
    f.view->resetTrackingRect();
    f.view->unlockTracking();
    EXPECT_TRUE(f.view->isTrackingLocked());
    EXPECT_FALSE(f.view->hasTrackingRect());
    f.moveTo(f.middleOf(f.rollover));
    EXPECT_FALSE(f.rollover->drawBackground());

    f.view->setReadOnly(false);
    f.view->unlockTracking();
    f.moveTo(f.middleOf(f.rollover));
    EXPECT_TRUE(f.rollover->drawBackground());
    f.view->setEdited(true);
    f.moveTo(f.middleOf(f.token));
    EXPECT_FALSE(f.rollover->drawBackground());
    EXPECT_FALSE(f.token->drawBackground());
}

TEST(InspectorRollOver, MovesOutsideTheVisibleDocumentChangeNothing)
{
    RollOverFixture f;
    f.view->unlockTracking();
    f.moveTo(f.middleOf(f.rollover));
    f.moveTo(QPoint(10, f.area.viewport()->height() + 40));
    EXPECT_TRUE(f.rollover->drawBackground());
}

TEST(InspectorRollOver, IconWindowForwardsItsMoves)
{
    // The view receives moves sent to it by a window, in its own coordinates.
    RollOverFixture f;
    f.view->unlockTracking();
    const QPoint inRow = f.middleOf(f.rollover);
    QMouseEvent forwarded(QEvent::MouseMove, QPointF(inRow), f.view->mapToGlobal(QPointF(inRow)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.view, &forwarded);
    EXPECT_TRUE(f.rollover->drawBackground());
}

// A card window that closes drops the view its inspector tracks; one whose
// close is refused keeps it.
TEST(InspectorRollOver, ClosingTheIconWindowDropsTheTrackedView)
{
    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "close refused" : "closed");
        WTKIconWindow window(QRect(50, 50, 360, 260));
        auto *view = new WTKDetailsView;
        window.setContentView(view);
        WTKRolloverLabelRowView *row = view->addRolloverRowView(QStringLiteral("home"));
        row->valueButton()->setTitle(QStringLiteral("+44 20 7946 0000"));
        window.setTrackingDetailsView(view);
        window.show();
        view->setTrackedView(row->valueButton());
        RefuseClose refuse;
        if (refused)
            window.installEventFilter(&refuse);
        window.close();
        EXPECT_EQ(view->trackedView() == row->valueButton(), refused);
    }
}

TEST(InspectorRendering, ReadModeWithHighlightAndEditModeWithFocusFrame)
{
    RollOverFixture f;
    f.area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.area));
    f.view->unlockTracking();
    f.moveTo(f.middleOf(f.rollover));
    QImage read = f.area.grab().toImage();
    saveGalleryImage(QStringLiteral("inspector-read-highlight"), read);

    // The label pill and the value pill of the highlighted row.
    const QRect label = f.rollover->labelButton()->geometry().translated(f.rollover->pos());
    const QRect value = f.rollover->valueButton()->geometry().translated(f.rollover->pos());
    // The pill begins where the right-aligned content begins.
    int pillStart = -1;
    for (int x = label.left(); x <= label.right() && pillStart < 0; ++x) {
        if (colorNear(read.pixelColor(x, label.top() + 8), WTKDetailRows::alternateSelectedControlColor(), 8))
            pillStart = x;
    }
    EXPECT_GE(pillStart, label.left());
    EXPECT_LT(pillStart, label.left() + 10);
    EXPECT_TRUE(colorNear(read.pixelColor(value.left() + 1, value.top() + 9),
                          WTKDetailRows::selectedTextBackgroundColor(), 8));
    // Other rows stay on white.
    const QRect plain = f.plain->geometry();
    EXPECT_TRUE(colorNear(read.pixelColor(plain.left() + 3, plain.center().y()), Qt::white, 3));

    f.view->mustHaveFocusWidget(f.editable->valueField());
    f.view->edit();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), f.editable->valueField());
    QImage edit = f.area.grab().toImage();
    saveGalleryImage(QStringLiteral("inspector-edit-focus"), edit);
    const QRectF frame = wtkFocusFrameRect(
        QRectF(f.editable->valueField()->mapTo(f.view, QPoint(0, 0)), f.editable->valueField()->size()), true);
    const QColor border = WTKDetailRows::alternateSelectedControlColor();
    EXPECT_TRUE(colorNear(edit.pixelColor(int(frame.left()), int(frame.center().y())), border, 8));
    EXPECT_TRUE(colorNear(edit.pixelColor(int(frame.center().x()), int(frame.top())), border, 8));
    EXPECT_TRUE(colorNear(edit.pixelColor(int(frame.center().x()), int(frame.bottom()) - 1), border, 8));
    // No highlight in edit mode.
    EXPECT_FALSE(f.rollover->drawBackground());
}

#include "WTKARNumericTextFields.h"
#include "WTKChooserRows.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKIdentityRowView.h"
#include "WTKLabelDateRowView.h"
#include "WTKMarkerRows.h"
#include "WTKRollOverButton.h"
#include "WTKSectionEnhancedRowView.h"
#include "WTKSetRowView.h"

namespace {

class Contact : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantList phones READ phones)
public:
    QVariantList phones() const
    {
        return {QVariantMap{{"label", "home"}, {"value", "+44 20 7946 0000"}},
                QVariantMap{{"label", "work"}, {"value", "+44 20 7946 0999"}}};
    }
Q_SIGNALS:
    void valueChanged(const QString &key);
};

} // namespace

TEST(InspectorRendering, ContactLikeInspectorInBothModes)
{
    QScrollArea area;
    area.resize(340, 420);
    area.setFrameShape(QFrame::NoFrame);
    auto *view = new WTKDetailsView;
    view->resize(340, 10);
    area.setWidget(view);
    Contact contact;
    WTKIdentityRowView *identity = view->addIdentityRowView(QStringLiteral("First Last"), QStringLiteral("Company"));
    identity->titleField()->setStringValue(QStringLiteral("Ada Lovelace"));
    identity->subTitleField()->setStringValue(QStringLiteral("Analytical Engines Ltd"));
    identity->setCanBeEdited(true);
    view->addSeparatorView();
    WTKSectionEnhancedRowView *phones = view->addSectionWithButtonRowView(QStringLiteral("Phones"));
    phones->setCanBeEdited(true);
    WTKSetRowView *set = view->addSetRowView();
    set->setTitleView(phones);
    phones->setDelegate(set);
    set->bind(QStringLiteral("multivalues"), QVariant::fromValue<QObject *>(&contact), QStringLiteral("phones"));
    view->addSeparatorView()->setShowLine(true);
    WTKLabelDateRowView *birthday = view->addLabelDateRowView(QStringLiteral("birthday"), true);
    birthday->setCanBeEdited(true);
    birthday->checkBoxButton()->setChecked(true);
    birthday->dayField()->setObjectValue(QStringLiteral("10"));
    birthday->monthField()->setObjectValue(QStringLiteral("12"));
    birthday->yearField()->setObjectValue(QStringLiteral("1815"));
    WTKLabelDateTimeRowView *meeting = view->addLabelDateTimeRowView(QStringLiteral("meeting"));
    meeting->setCanBeEdited(true);
    WTKLabelPercentRowView *done = view->addLabelPercentRowView(QStringLiteral("done"));
    done->setCanBeEdited(true);
    done->percentField()->setObjectValue(40);
    WTKPopUpButtonRowView *kind = view->addPopUpButtonRowView(QStringLiteral("kind"));
    kind->setCanBeEdited(true);
    kind->popUpButton()->menu()->addAction(QStringLiteral("Person"));
    kind->popUpButton()->selectItemAtIndex(0);
    kind->setMaxWidth(340);
    WTKPullDownButtonRowView *file = view->addPullDownButtonRowView(QStringLiteral("file"));
    file->setCanBeEdited(true);
    file->setCanBeHidden(false);
    WTKNoteRowView *note = view->addNoteView(QStringLiteral("Note"));
    note->noteField()->setStringValue(QStringLiteral("First programmer.\nWrote the notes on the engine."));
    note->setCanBeEdited(true);
    view->setEdited(false);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    QCoreApplication::processEvents();
    const QImage read = area.grab().toImage();
    saveGalleryImage(QStringLiteral("inspector-contact-read"), read);
    // The collapsed check box left the date fields 15 points to the left.
    EXPECT_EQ(birthday->dateFieldsInOrder().constFirst()->x(), 95);
    // The percent row shows its value through the formatter in read mode.
    EXPECT_EQ(done->percentField()->text(), QStringLiteral("40 %"));

    view->edit();
    QCoreApplication::processEvents();
    const QImage edit = area.grab().toImage();
    saveGalleryImage(QStringLiteral("inspector-contact-edit"), edit);
    EXPECT_FALSE(phones->addButton()->isHidden());
    EXPECT_FALSE(birthday->checkBoxButton()->isHidden());
}

TEST(InspectorRendering, EmptyEditedFieldShowsItsExampleSelectedWithoutCaret)
{
    QWidget window;
    window.resize(200, 40);
    auto *field = new WTKARTextField(QRect(10, 10, 150, 20), &window);
    field->setEditable(true);
    field->setExampleString(QStringLiteral("example"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    QCoreApplication::processEvents();
    const QImage image = field->grab().toImage();
    saveGalleryImage(QStringLiteral("inspector-empty-field-editing"), image);
    int selection = 0;
    for (int x = 0; x < image.width(); ++x)
        selection += colorNear(image.pixelColor(x, image.height() - 2), WTKDetailRows::selectedTextBackgroundColor(), 6);
    EXPECT_GT(selection, 10);
}

// A roll-over label's menu is a context menu for the click: it opens where
// the label was pressed.
TEST(InspectorRollOver, TheLabelsMenuOpensWhereItWasClicked)
{
    RollOverFixture f;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.area));
    WTKRolloverLabelButton *label = f.rollover->labelButton();
    QMenu menu;
    menu.addAction(QStringLiteral("home"));
    menu.addAction(QStringLiteral("work"));
    label->setMenu(&menu);
    const QPoint at(label->width() - 6, 5);
    QTest::mouseClick(label, Qt::LeftButton, {}, at);
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), label->mapToGlobal(at));
    menu.hide();
}

// The focus frame's shadow falls outside the frame only: inside it, between
// the border and the field, the inspector's own background shows.
TEST(InspectorRendering, FocusFrameKeepsTheBackgroundInside)
{
    RollOverFixture f;
    const QColor background(255, 244, 200);
    f.view->setBackgroundColor(background);
    const QRectF frame = f.editWebField();
    ASSERT_EQ(QApplication::focusWidget(), f.editable->valueField());
    const QImage edit = f.area.grab().toImage();
    const QPoint inside(int(frame.center().x()), int(frame.top()) + 1);
    EXPECT_TRUE(colorNear(edit.pixelColor(inside), background, 4)) << edit.pixelColor(inside).name().toStdString();
    // The shadow darkens the background just under the frame.
    const QPoint below(int(frame.center().x()), int(frame.bottom()) + 2);
    EXPECT_LT(edit.pixelColor(below).lightness(), background.lightness());
}

// A window sent behind keeps the focus frame of the field it edits, without
// the shadow, and gets the shadow back once it is in front again.
TEST(InspectorRendering, AWindowBehindKeepsTheFocusFrameWithoutItsShadow)
{
    RollOverFixture f;
    const QRectF frame = f.editWebField();
    ASSERT_EQ(QApplication::focusWidget(), f.editable->valueField());

    QWidget other;
    other.resize(120, 80);
    other.move(600, 400);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(f.area.isActiveWindow());
    ASSERT_EQ(f.area.focusWidget(), f.editable->valueField());

    const QColor border = WTKDetailRows::alternateSelectedControlColor();
    const QPoint left(int(frame.left()), int(frame.center().y()));
    const QPoint top(int(frame.center().x()), int(frame.top()));
    const QPoint below(int(frame.center().x()), int(frame.bottom()) + 2);
    const QImage behind = f.area.grab().toImage();
    saveGalleryImage(QStringLiteral("inspector-edit-focus-window-behind"), behind);
    EXPECT_TRUE(colorNear(behind.pixelColor(left), border, 8)) << behind.pixelColor(left).name().toStdString();
    EXPECT_TRUE(colorNear(behind.pixelColor(top), border, 8)) << behind.pixelColor(top).name().toStdString();
    EXPECT_TRUE(colorNear(behind.pixelColor(below), Qt::white, 3)) << behind.pixelColor(below).name().toStdString();

    f.area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.area));
    EXPECT_EVENTUALLY_EQ(QApplication::focusWidget(), f.editable->valueField());
    const QImage front = f.area.grab().toImage();
    EXPECT_TRUE(colorNear(front.pixelColor(left), border, 8));
    EXPECT_LT(front.pixelColor(below).lightness(), QColor(Qt::white).lightness());
}

// Each drawing of the focus frame keeps the edited field's text and frame
// (in its row, from the bottom left); a click on the inspector's own area and
// the end of edit mode drop the text, the click keeping edit mode.
TEST(InspectorRendering, TheFocusFrameKeepsTheEditedTextUntilEditingEnds)
{
    RollOverFixture f;
    f.editWebField();
    WTKARTextField *field = f.editable->valueField();
    ASSERT_EQ(QApplication::focusWidget(), field);
    QTest::keyClicks(field, QStringLiteral("typed.org"));
    f.area.grab();
    EXPECT_EQ(f.view->lastFieldString(), QStringLiteral("typed.org"));
    EXPECT_EQ(f.view->fieldFrame(), WTKDetailRows::unflipped(field->geometry(), f.editable->height()));

    const int below = f.view->rows().constLast()->geometry().bottom() + 5;
    ASSERT_LT(below, f.view->height());
    QTest::mouseClick(f.view, Qt::LeftButton, {}, QPoint(20, below));
    EXPECT_TRUE(f.view->isEdited());
    EXPECT_NE(QApplication::focusWidget(), field);
    f.area.grab();
    EXPECT_TRUE(f.view->lastFieldString().isEmpty());

    field->setFocus();
    f.area.grab();
    EXPECT_FALSE(f.view->lastFieldString().isEmpty());
    f.view->edit();
    EXPECT_FALSE(f.view->isEdited());
    EXPECT_TRUE(f.view->lastFieldString().isEmpty());
}

#include "DetailRowsRollOverTest.moc"

