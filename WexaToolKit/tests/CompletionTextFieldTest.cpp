#include "GalleryHelper.h"
#include "platform/testmain/EventuallyChecks.h"
#include "WTKActionTextFieldCell.h"
#include "WTKCompletionTextField.h"
#include "WTKCompletionTextFieldDelegate.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class Clicks : public QObject
{
    Q_OBJECT
public:
    QList<QObject *> left, right, ended;
public Q_SLOTS:
    void leftClicked(QObject *sender) { left << sender; }
    void rightClicked(QObject *sender) { right << sender; }
    void editingEnded(QObject *sender) { ended << sender; }
};

// A shown, active window holding a completion field, whose editing sends
// its action to clicks, and a plain field after it.
struct FieldWindow
{
    QWidget window;
    WTKCompletionTextField *field = new WTKCompletionTextField;
    QLineEdit *next = new QLineEdit;
    Clicks clicks;

    explicit FieldWindow(const QString &title = QString())
    {
        window.setWindowTitle(title);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(next);
        window.resize(220, 70);
        field->setTarget(&clicks);
        field->setAction("editingEnded");
    }
    bool showActive()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

TEST(ActionTextFieldGeometry, TextRectTooltipsAndPlaceholder)
{
    const QRectF bounds(0, 0, 200, 22);
    struct Case { WTKActionFieldLayout layout; QRectF expected; };
    const Case cases[] = {
        {{0, 0, false, false, false, false}, QRectF(0, 0, 200, 22)},
        {{16, 0, true, false, false, false}, QRectF(20, 0, 180, 22)},      // left button and inset 4
        {{16, 0, true, false, true, false}, QRectF(13, 0, 187, 22)},       // rounded bezel: inset -3
        {{16, 16, true, true, false, false}, QRectF(20, 0, 164, 22)},      // both buttons
        {{0, 16, false, false, false, false}, QRectF(0, 0, 184, 22)},      // right button made but disabled keeps room
        {{16, 16, true, false, false, true}, QRectF(20, 0, 160, 22)},      // centred, right disabled: symmetric
        {{16, 16, true, true, false, true}, QRectF(20, 0, 164, 22)},       // centred, right enabled
    };
    for (const Case &c : cases)
        EXPECT_EQ(wtkActionFieldTextRect(bounds, c.layout), c.expected)
            << c.layout.leftWidth << "/" << c.layout.rightWidth << " centred " << c.layout.centred;

    EXPECT_EQ(wtkActionFieldLeftButtonRect(bounds, 16), QRectF(4, 0, 16, 22));
    EXPECT_EQ(wtkActionFieldRightButtonRect(bounds, 16), QRectF(184, 0, 16, 22));
    EXPECT_EQ(wtkActionFieldLeftToolTipRect(16, 24), QRectF(0, 0, 16, 24));
    EXPECT_EQ(wtkActionFieldRightToolTipRect(200, 16, 21), QRectF(184, 0, 16, 21));
    EXPECT_EQ(wtkActionFieldPlaceholderOrigin(bounds, 16, true, 13), QPointF(23, 4));
    EXPECT_EQ(wtkActionFieldPlaceholderOrigin(bounds, 0, false, 13), QPointF(3, 4));

    struct Shown { bool focus; bool placeholder; bool empty; bool shows; };
    const Shown shown[] = {{false, true, true, true}, {true, true, true, false}, {false, true, false, false},
                           {false, false, true, false}};
    for (const Shown &s : shown)
        EXPECT_EQ(wtkActionFieldShowsPlaceholder(s.focus, s.placeholder, s.empty), s.shows);
}

TEST(ActionTextFieldCell, ButtonMetricsAndTheLastTooltipWins)
{
    WTKActionTextFieldCell cell;
    EXPECT_FALSE(cell.hasButton(WTKActionTextFieldCell::Left));
    EXPECT_EQ(cell.LEFT_BUTTON_WIDTH(), 0);
    EXPECT_EQ(cell.RIGHT_BUTTON_WIDTH(), 0);
    cell.setRightActionButtonImage(QImage(14, 14, QImage::Format_ARGB32));
    EXPECT_EQ(cell.RIGHT_BUTTON_WIDTH(), 14) << "the right button keeps its width while disabled";
    EXPECT_FALSE(cell.isButtonEnabled(WTKActionTextFieldCell::Right));
    cell.setLeftActionButtonImage(QImage(16, 16, QImage::Format_ARGB32));
    EXPECT_EQ(cell.LEFT_BUTTON_WIDTH(), 0) << "the left one only counts when enabled";
    EXPECT_EQ(cell.LEFT_BUTTON_HEIGHT(), 0);
    cell.setLeftActionButtonEnabled(true);
    EXPECT_EQ(cell.LEFT_BUTTON_WIDTH(), 16);
    EXPECT_EQ(cell.LEFT_BUTTON_HEIGHT(), 24);
    cell.setControlSize(WTKControlSize::Small);
    EXPECT_EQ(cell.RIGHT_BUTTON_HEIGHT(), 21);

    cell.setLeftActionButtonToolTip(QStringLiteral("Left"));
    EXPECT_EQ(cell.toolTipRect(), QRectF(0, 0, 16, 21));
    cell.setRightActionButtonToolTip(QStringLiteral("Right"));
    EXPECT_EQ(cell.toolTip(), QStringLiteral("Right")) << "only the tooltip set last is active";
}

TEST(CompletionTextField, ButtonsActAndNeverStartEditing)
{
    // A record's window, whose title has the place of the edited mark.
    FieldWindow fw(QStringLiteral("Lyon office[*]"));
    QWidget &window = fw.window;
    WTKCompletionTextField *field = fw.field;
    QLineEdit *next = fw.next;
    Clicks &clicks = fw.clicks;
    field->setLeftActionButtonEnabled(true);
    field->setLeftActionButtonTarget(&clicks);
    field->setLeftActionButtonAction("leftClicked");
    field->setRightActionButtonTarget(&clicks);
    field->setRightActionButtonAction("rightClicked");
    field->setExampleString(QStringLiteral("example"));
    ASSERT_TRUE(fw.showActive());
    // The window gave the field the first focus; moving it on ends that
    // (empty) editing. Only what follows counts.
    next->setFocus();
    EXPECT_EVENTUALLY(next->hasFocus());
    clicks.ended.clear();

    const int y = field->height() / 2;
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(10, y));
    ASSERT_EQ(clicks.left.size(), 1);
    EXPECT_EQ(clicks.left.first(), field->cell());
    EXPECT_FALSE(field->hasFocus()) << "a button click places no insertion point";

    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, y));
    EXPECT_TRUE(clicks.right.isEmpty()) << "a disabled right button neither acts";
    EXPECT_FALSE(field->hasFocus()) << "nor edits";
    field->setRightActionButtonEnabled(true);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() - 4, y));
    EXPECT_EQ(clicks.right.size(), 1);

    const QImage empty = galleryGrab(*field);
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() / 2, y));
    EXPECT_TRUE(field->hasFocus()) << "a click beside the buttons begins editing";
    const QImage focused = galleryGrab(*field);
    QTest::keyClicks(field, QStringLiteral("Lyon"));
    EXPECT_TRUE(field->hasBeenChanged());
    EXPECT_TRUE(window.isWindowModified()) << "a change marks the window as edited";
    const QImage typed = galleryGrab(*field);
    saveGalleryImage(QStringLiteral("completion-text-field"), galleryRow({empty, focused, typed}));

    // The placeholder's grey shows only in the empty, unfocused field.
    auto greyIn = [&](const QImage &image) {
        int count = 0;
        for (int x = 30; x < 80; ++x)
            for (int yy = 4; yy < image.height() - 4; ++yy) {
                const QColor c = image.pixelColor(x, yy);
                if (c.saturation() < 20 && c.lightness() > 90 && c.lightness() < 190)
                    ++count;
            }
        return count;
    };
    EXPECT_GT(greyIn(empty), 5);
    EXPECT_EQ(greyIn(focused), 0);

    next->setFocus();
    EXPECT_EVENTUALLY_EQ(clicks.ended.size(), 1);
    EXPECT_EQ(clicks.ended.first(), field) << "ending editing sends the field's action";
}

TEST(CompletionTextField, AnotherWindowInFrontDoesNotEndTheEditing)
{
    FieldWindow fw;
    QWidget &window = fw.window;
    WTKCompletionTextField *field = fw.field;
    Clicks &clicks = fw.clicks;
    field->setExampleString(QStringLiteral("www.example.com"));
    ASSERT_TRUE(fw.showActive());
    field->setFocus();
    EXPECT_EVENTUALLY(field->hasFocus());
    clicks.ended.clear();

    // Another window comes to the front while the empty field is edited:
    // its action is not sent and its placeholder stays hidden.
    QWidget other;
    other.resize(120, 40);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(clicks.ended.isEmpty()) << "editing goes on behind another window";
    EXPECT_TRUE(field->cell()->hasFocus()) << "the placeholder stays hidden";

    // A pause that ends behind another window offers nothing there.
    field->setCompletionArray({QStringLiteral("Paris"), QStringLiteral("Parma")});
    field->setText(QStringLiteral("Pa"));
    field->completionDelegate()->controlTextDidChange();
    ASSERT_TRUE(field->completionDelegate()->isCompletionPending());
    EXPECT_EVENTUALLY(!field->completionDelegate()->isCompletionPending());
    EXPECT_TRUE(field->offeredCompletions().isEmpty());
    EXPECT_FALSE(field->completer()->popup()->isVisible()) << "no list over the window in front";

    // Back in the field's window, moving the focus on ends the editing once.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EVENTUALLY(field->hasFocus());
    fw.next->setFocus();
    EXPECT_EVENTUALLY_EQ(clicks.ended.size(), 1);
    EXPECT_FALSE(field->cell()->hasFocus());
}

TEST(CompletionTextField, OffersAfterThePauseCaseSensitivelyAndNothingAfterABackspace)
{
    QWidget window;
    auto *field = new WTKCompletionTextField(&window);
    field->resize(200, 22);
    field->setCompletionArray({QStringLiteral("Paris"), QStringLiteral("Parma"), QStringLiteral("Lyon")});
    field->addCompletionElement(QStringLiteral("Lyon"));
    field->addCompletionElement(QString());
    EXPECT_EQ(field->completionArray().size(), 3) << "an entry already there is not added again";
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    WTKCompletionTextFieldDelegate *delegate = field->completionDelegate();

    struct Step { QString keys; bool backspace; bool shiftFirst; bool pending; QStringList offered; };
    const QStringList both{QStringLiteral("Paris"), QStringLiteral("Parma")};
    const Step steps[] = {
        {QStringLiteral("P"), false, false, false, {}},  // one character: no wait, nothing offered
        {QStringLiteral("a"), false, false, true, both}, // "Pa" after the pause
        {QStringLiteral("r"), false, false, true, both}, // "Par"
        {QString(), true, false, true, {}},              // backspace to "Pa": that request offers nothing
        {QStringLiteral("r"), false, false, true, both}, // the following one works again
        // Backspace to "Pa", Shift pressed alone and "r" typed on at once: a
        // bare modifier is no command, so that request still follows the
        // backspace and offers nothing.
        {QStringLiteral("r"), true, true, true, {}},
        {QStringLiteral("i"), false, false, true, {QStringLiteral("Paris")}},
    };
    for (const Step &step : steps) {
        if (step.backspace)
            QTest::keyClick(field, Qt::Key_Backspace);
        if (step.shiftFirst) {
            QTest::keyPress(field, Qt::Key_Shift);
            QTest::keyRelease(field, Qt::Key_Shift);
        }
        QTest::keyClicks(field, step.keys);
        EXPECT_EQ(delegate->isCompletionPending(), step.pending) << field->text().toStdString();
        if (step.pending) {
            // Half the completion delay: the timer's period is what is checked.
            QTest::qWait(WTKCompletionTextFieldDelegate::kCompletionDelayMilliseconds / 2);
            EXPECT_TRUE(delegate->isCompletionPending()) << "still waiting half-way";
            EXPECT_EVENTUALLY(!delegate->isCompletionPending());
            EXPECT_EQ(field->offeredCompletions(), step.offered) << field->text().toStdString();
            EXPECT_EQ(field->completer()->popup()->isVisible(), !step.offered.isEmpty());
            field->completer()->popup()->hide();
            field->setFocus();
        }
    }

    field->clear();
    QTest::keyClicks(field, QStringLiteral("pa"));
    EXPECT_EVENTUALLY(!delegate->isCompletionPending());
    EXPECT_TRUE(field->offeredCompletions().isEmpty()) << "completion is case-sensitive";

    EXPECT_EQ(wtkCompletionsForText({"Paris", "Parma", "Lyon"}, QStringLiteral("Pa")), both);
    // A window without the mark's place (the main window, a panel) is
    // never marked; nor one whose field was told not to.
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_FALSE(window.isWindowModified());
    window.setWindowTitle(QStringLiteral("Offices[*]"));
    QTest::keyClicks(field, QStringLiteral("y"));
    EXPECT_TRUE(window.isWindowModified());
    field->setWindowOfEdition(false);
    window.setWindowModified(false);
    QTest::keyClicks(field, QStringLiteral("x"));
    EXPECT_FALSE(window.isWindowModified());
}

TEST(CompletionTextField, PressedLeftButtonAndTheCursorOverTheText)
{
    EXPECT_EQ(wtkActionFieldCursorRect(QRectF(0, 0, 200, 22), 16, 14), QRectF(16, 0, 170, 22));

    QWidget window;
    auto *field = new WTKCompletionTextField(&window);
    field->resize(200, 22);
    Clicks clicks;
    QImage normal(16, 16, QImage::Format_ARGB32);
    normal.fill(Qt::blue);
    QImage pressed(16, 16, QImage::Format_ARGB32);
    pressed.fill(Qt::red);
    field->setLeftActionButtonImage(normal);
    field->setLeftActionButtonAlternateImage(pressed);
    field->setLeftActionButtonEnabled(true);
    field->setLeftActionButtonTarget(&clicks);
    field->setLeftActionButtonAction("leftClicked");
    field->setRightActionButtonImage(normal);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QPoint onLeft(12, 11);
    auto centre = [&] { return galleryGrab(*field).pixelColor(onLeft); };
    EXPECT_EQ(centre(), QColor(Qt::blue));
    QTest::mousePress(field, Qt::LeftButton, {}, onLeft);
    EXPECT_EQ(clicks.left.size(), 1) << "the action runs on the press";
    EXPECT_EQ(centre(), QColor(Qt::red)) << "the held button shows its alternate picture";
    QTest::mouseRelease(field, Qt::LeftButton, {}, onLeft);
    EXPECT_EQ(centre(), QColor(Qt::blue));

    // The text cursor only over the text; the arrow over either button.
    struct Spot { int x; Qt::CursorShape shape; };
    const Spot spots[] = {{8, Qt::ArrowCursor}, {100, Qt::IBeamCursor}, {195, Qt::ArrowCursor}};
    for (const Spot &spot : spots) {
        QTest::mouseMove(field, QPoint(spot.x, 11));
        SCOPED_TRACE(spot.x);
        EXPECT_EVENTUALLY_EQ(field->cursor().shape(), spot.shape);
    }
}

#include "CompletionTextFieldTest.moc"

TEST(CompletionTextField, NullArgumentsAreIgnoredButEmptyOnesAreNot)
{
    WTKCompletionTextField field;
    field.setCompletionArray({QString(), QStringLiteral("Lyon"), QStringLiteral("")});
    // A null string compares equal to an empty entry: removing "nothing"
    // must not take the empty entries with it.
    field.removeCompletionElement(QString());
    EXPECT_EQ(field.completionArray().size(), 3);
    field.removeCompletionElement(QStringLiteral("Lyon"));
    EXPECT_EQ(field.completionArray().size(), 2);
    field.removeCompletionElement(QStringLiteral("Paris"));
    EXPECT_EQ(field.completionArray().size(), 2) << "an absent element changes nothing";

    field.setExampleString(QStringLiteral("www.example.com"));
    field.setExampleString(QString());
    EXPECT_EQ(field.exampleString(), QStringLiteral("www.example.com")) << "a null placeholder is ignored";
    field.setExampleString(QStringLiteral(""));
    EXPECT_TRUE(field.exampleString().isEmpty()) << "an empty one removes the placeholder";
}

// The list of completions opens with its first entry proposed: Return takes
// it; without the list, Return keeps the text as typed.
TEST(CompletionTextField, TheFirstCompletionIsProposedAndReturnTakesIt)
{
    QWidget window;
    auto *field = new WTKCompletionTextField(&window);
    field->resize(200, 22);
    field->setCompletionArray({QStringLiteral("Lyon"), QStringLiteral("Parma"), QStringLiteral("Paris")});
    window.show();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("Pa"));
    QAbstractItemView *popup = field->completer()->popup();
    EXPECT_EVENTUALLY(popup->isVisible());
    EXPECT_EQ(popup->currentIndex().data().toString(), QStringLiteral("Parma")) << "the first in list order";
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("Parma"));
    EXPECT_FALSE(popup->isVisible());
}
