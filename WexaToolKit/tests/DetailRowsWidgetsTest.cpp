#include "WTKARTextFieldVariants.h"
#include "WTKARTokenField.h"
#include "WTKBorderView.h"
#include "WTKChooserRows.h"
#include "WTKDetailsPopUpButton.h"
#include "WTKDetailsView.h"
#include "WTKIdentityImageView.h"
#include "WTKIdentityRowView.h"
#include "WTKDetailRowSupport.h"
#include "WTKLabelTokenRowView.h"
#include "WTKRolloverLabelButton.h"
#include "WTKRollOverButton.h"
#include "WTKRolloverRows.h"
#include "WTKSectionEnhancedRowView.h"
#include "WTKRowLabel.h"
#include "WTKSteadyImageView.h"
#include "ViewTestSupport.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/testmain/GalleryHelper.h"
#include "platform/ui/Painting.h"

#include <gtest/gtest.h>

#include <utility>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFontMetricsF>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// ----- token field

TEST(InspectorTokenField, SizesForTokenPlaceholderAndText)
{
    const struct
    {
        const char *name;
        WTKTokenFieldMode mode;
        QSizeF measured;
        bool large;
        QSizeF expected;
    } cases[] = {
        {"small token", WTKTokenFieldMode::Token, {80.3, 13}, false, {127, 17}},
        {"large token", WTKTokenFieldMode::Token, {80.3, 13}, true, {127, 22}},
        {"long title stays within M - 3", WTKTokenFieldMode::Token, {400, 13}, false, {197, 17}},
        {"placeholder", WTKTokenFieldMode::Placeholder, {30.2, 13}, false, {36, 16}},
        {"nothing at all", WTKTokenFieldMode::Placeholder, {0, 0}, false, {6, 3}},
        {"wrapped text", WTKTokenFieldMode::Text, {191, 26}, false, {197, 29}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wtkTokenFieldSize(c.mode, c.measured, 200, c.large), c.expected);
    }
    EXPECT_EQ(wtkTokenFieldSize(WTKTokenFieldMode::Token, {}, 200, false, false).width(), 200);
}

namespace {

class TokenOwner : public QObject, public WTKARTokenFieldDelegate
{
    Q_OBJECT
public:
    QVariant choice;
    QMenu *menu = nullptr;
    QString stringValueRepresentationForObject(const QVariant &object) const override
    {
        return object.toMap().value("name").toString();
    }
    QMenu *contextualMenuForObject(const QVariant &) override { return menu; }
};

QVariant person(const QString &name)
{
    return QVariantMap{{QStringLiteral("name"), name}};
}

struct TokenFixture
{
    QWidget window;
    WTKDetailsView *view = new WTKDetailsView(&window);
    WTKLabelTokenRowView *row = nullptr;
    WTKARTokenField *field = nullptr;
    TokenOwner owner;

    TokenFixture()
    {
        window.resize(320, 100);
        view->resize(320, 100);
        row = view->addLabelTokenRowView(QStringLiteral("attendee"), QStringLiteral("name"));
        field = row->tokenField();
        field->setTokenDelegate(&owner);
        row->setCanBeEdited(true);
        row->setEdited(true);
        field->setRepresentedObject(person(QStringLiteral("Ada")));
        field->displayRepresentedObject();
        QObject::connect(field, &WTKARTokenField::tokenEditingCommitted, &owner, [this](const QString &) {
            if (owner.choice.isValid()) {
                field->setRepresentedObject(owner.choice);
                field->displayRepresentedObject();
            }
        });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

} // namespace

TEST(InspectorTokenField, TypingKeepsTheObjectUntilCommitted)
{
    TokenFixture f;
    EXPECT_EQ(f.field->mode(), WTKTokenFieldMode::Token);
    EXPECT_FALSE(f.field->isEmpty());

    // Escape restores the reference.
    f.field->beginEditing();
    QTest::keyClicks(f.field->lineEdit(), QStringLiteral("Cha"));
    EXPECT_EQ(f.field->mode(), WTKTokenFieldMode::Text);
    QTest::keyClick(f.field->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(f.field->representedObject(), person(QStringLiteral("Ada")));
    EXPECT_EQ(f.field->mode(), WTKTokenFieldMode::Token);

    // Return that the owner answers with no record restores it too.
    f.field->beginEditing();
    QTest::keyClicks(f.field->lineEdit(), QStringLiteral("Nobody"));
    QTest::keyClick(f.field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(f.field->representedObject(), person(QStringLiteral("Ada")));

    // Leaving the field without a choice restores it.
    f.field->beginEditing();
    QTest::keyClicks(f.field->lineEdit(), QStringLiteral("Cha"));
    f.view->setFocus();
    EXPECT_EQ(f.field->representedObject(), person(QStringLiteral("Ada")));

    // A committed choice replaces it; keys reach the field as a user types.
    f.owner.choice = person(QStringLiteral("Charles"));
    f.field->beginEditing();
    QTest::keyClicks(f.field, QStringLiteral("Cha"));
    QTest::keyClick(f.field, Qt::Key_Return);
    EXPECT_EQ(f.field->representedObject(), person(QStringLiteral("Charles")));
    EXPECT_EQ(f.field->stringValue(), QStringLiteral("Charles"));
}

// Clicking the token starts editing with the token still shown (typing
// replaces it); its triangle end opens the owner's menu, editing or not.
TEST(InspectorTokenField, TheTokenStaysWhileEditingAndItsTriangleOpensTheMenu)
{
    TokenFixture f;
    QMenu menu;
    menu.addAction(QStringLiteral("Show Card"));
    f.owner.menu = &menu;
    const auto tokenPixels = [&] {
        const QImage image = f.field->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += colorNear(image.pixelColor(x, y), WTKDetailRows::alternateSelectedControlColor(), 8);
        return count;
    };
    const int before = tokenPixels();
    ASSERT_GT(before, 100);

    const QRectF token = f.field->tokenRect();
    QTest::mouseClick(f.field, Qt::LeftButton, {}, QPoint(int(token.left()) + 10, int(token.center().y())));
    ASSERT_TRUE(f.field->isEditing());
    EXPECT_FALSE(menu.isVisible()) << "a click left of the triangle only starts editing";
    EXPECT_GT(tokenPixels(), before / 2) << "the token stays shown until typing replaces it";
    saveGalleryImage(QStringLiteral("token-field-editing"), f.field->grab().toImage());
    EXPECT_FALSE(f.field->tokenRect().isEmpty());

    QTest::mouseClick(f.field, Qt::LeftButton, {}, QPoint(int(token.right()) - 5, int(token.center().y())));
    EXPECT_TRUE(menu.isVisible()) << "the triangle end opens the owner's menu";
    menu.hide();

    QTest::keyClicks(f.field->lineEdit(), QStringLiteral("C"));
    EXPECT_FALSE(f.field->representedObject().isValid());
    EXPECT_TRUE(f.field->tokenRect().isEmpty());
    EXPECT_LT(tokenPixels(), 10) << "typed text replaces the token";
    QTest::keyClick(f.field->lineEdit(), Qt::Key_Escape);
}

// The field's value given the token's own character keeps the represented
// object's name; any other text is stored as it is.
TEST(InspectorTokenField, TheTokenCharacterStandsForTheObject)
{
    TokenFixture f;
    f.field->setStringValue(QString(QChar(0xFFFC)));
    EXPECT_EQ(f.field->stringValue(), QStringLiteral("Ada"));
    EXPECT_FALSE(f.field->isEmpty());
    f.field->setStringValue(QStringLiteral("x"));
    EXPECT_EQ(f.field->stringValue(), QStringLiteral("x"));
    f.field->setRepresentedObject(QVariant());
    f.field->setStringValue(QString(QChar(0xFFFC)));
    EXPECT_EQ(f.field->stringValue(), QString(QChar(0xFFFC))) << "without an object the character is plain text";
}

namespace {

// Records the actions a token field sends it.
class TokenTarget : public QObject
{
    Q_OBJECT
public:
    QList<QObject *> opened;
    QList<QObject *> asked;
public Q_SLOTS:
    void openPerson(QObject *sender) { opened << sender; }
    void askAboutPerson(QObject *sender) { asked << sender; }
};

} // namespace

// A row that cannot be edited keeps its field disabled; a click there still
// sends the click action with the field, a right click the right action and
// no menu. An editable field sends no click action.
TEST(InspectorTokenField, ClickAndRightClickReachTheOwnerOfAFieldThatCannotBeEdited)
{
    QWidget window;
    window.resize(320, 60);
    WTKDetailsView *view = new WTKDetailsView(&window);
    view->resize(320, 60);
    WTKLabelTokenRowView *row = view->addLabelTokenRowView(QStringLiteral("attendee"), QStringLiteral("name"));
    WTKARTokenField *field = row->tokenField();
    field->setStringValue(QStringLiteral("Ada Lovelace"));
    TokenTarget target;
    field->setTarget(&target);
    field->setClickAction("openPerson:");
    field->setRightAction("askAboutPerson:");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_FALSE(field->isEnabled());

    const QPoint inside = field->rect().center();
    QTest::mouseClick(field, Qt::LeftButton, {}, inside);
    EXPECT_EQ(target.opened, QList<QObject *>{field});
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, field->mapToGlobal(inside));
    QApplication::sendEvent(field, &rightClick);
    EXPECT_EQ(target.asked, QList<QObject *>{field});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a right click shows no menu";

    field->setClickAction({});
    QTest::mouseClick(field, Qt::LeftButton, {}, inside);
    EXPECT_EQ(target.opened.size(), 1) << "without a click action nothing is sent";

    field->setClickAction("openPerson:");
    row->setCanBeEdited(true);
    row->setEdited(true);
    QTest::mouseClick(field, Qt::LeftButton, {}, inside);
    EXPECT_EQ(target.opened.size(), 1) << "an editable field starts editing instead";
    EXPECT_TRUE(field->isEditing());
}

// With a formatter the field shows and measures the formatted value and is
// empty when that text is; any other value that is not a text is kept and
// measured as an empty field; a mode change measures the value anew.
TEST(InspectorTokenField, ObjectValuesThroughAFormatterAndOtherValues)
{
    WTKLabelTokenRowView row(QRect(0, 0, 300, 20));
    row.setMaxWidth(300);
    WTKARTokenField *field = row.tokenField();
    field->setExampleString(QStringLiteral("name"));
    const int exampleWidth = field->width();

    field->setObjectValue(42);
    EXPECT_TRUE(field->isDisplayingPlaceHolder());
    EXPECT_FALSE(field->isEmpty()) << "a value that is not a text still counts";
    EXPECT_EQ(field->objectValue(), QVariant(42));
    field->setObjectValue(QVariant());
    EXPECT_TRUE(field->isEmpty());
    EXPECT_TRUE(row.canBeHidden());

    field->setFormatter([](const QVariant &value) {
        return value.isValid() ? QStringLiteral("Person number %1, a long label").arg(value.toInt()) : QString();
    });
    field->setObjectValue(7);
    EXPECT_EQ(field->objectValue(), QVariant(7));
    EXPECT_EQ(field->stringValue(), QStringLiteral("Person number 7, a long label"));
    EXPECT_FALSE(field->isDisplayingPlaceHolder());
    EXPECT_FALSE(field->isEmpty());
    EXPECT_GT(field->width(), exampleWidth);
    field->setObjectValue(QVariant());
    EXPECT_TRUE(field->isEmpty());
    EXPECT_TRUE(field->isDisplayingPlaceHolder());

    field->setObjectValue(7);
    const int readWidth = field->width();
    field->setRepresentedObject(QStringLiteral("Ada"));
    row.setCanBeEdited(true);
    row.setEdited(true);
    EXPECT_EQ(field->mode(), WTKTokenFieldMode::Token) << "edit mode measures the token";
    EXPECT_NE(field->width(), readWidth);
}

TEST(InspectorTokenField, EmptyEditShowsTheExampleSelectedAndTypingShowsTheEditor)
{
    TokenFixture f;
    f.field->setRepresentedObject(QVariant());
    f.field->setStringValue(QString());
    f.field->beginEditing();
    EXPECT_TRUE(f.field->lineEdit()->isHidden());
    const QImage image = f.field->grab().toImage();
    int selection = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            selection += colorNear(image.pixelColor(x, y), WTKDetailRows::selectedTextBackgroundColor(), 6);
    }
    EXPECT_GT(selection, 40);
    QTest::keyClicks(f.field, QStringLiteral("Ch"));
    EXPECT_FALSE(f.field->lineEdit()->isHidden());
    EXPECT_EQ(f.field->lineEdit()->text(), QStringLiteral("Ch"));
}

// The arrows do nothing while the field shows its example. Otherwise Up and
// Down move in the completion list: the entry reached is taken as typed, so
// the token gives way to it (Escape brings it back) and the field measures
// the text it shows, a completion of what was typed included.
TEST(InspectorTokenField, DownMovesInTheListUnlessTheExampleIsShown)
{
    TokenFixture f;
    f.row->setMaxWidth(320);
    f.field->addItems({QStringLiteral("Beatrice Shilling"), QStringLiteral("Cyd Charisse")});
    f.field->setCurrentIndex(-1);
    const auto measuredWidth = [&](const QString &text) {
        return int(wtkTokenFieldSize(WTKTokenFieldMode::Text, QFontMetricsF(f.field->font()).size(0, text),
                                     f.field->maxWidth(), false)
                       .width());
    };

    f.field->beginEditing();
    ASSERT_EQ(f.field->mode(), WTKTokenFieldMode::Token);
    QTest::keyClick(f.field->lineEdit(), Qt::Key_Down);
    EXPECT_FALSE(f.field->representedObject().isValid()) << "the entry replaces the token";
    EXPECT_EQ(f.field->mode(), WTKTokenFieldMode::Text);
    EXPECT_EQ(f.field->stringValue(), QStringLiteral("Beatrice Shilling"));
    EXPECT_FALSE(f.field->lineEdit()->isHidden());
    EXPECT_NEAR(f.field->width(), measuredWidth(QStringLiteral("Beatrice Shilling")), 2);
    QTest::keyClick(f.field->lineEdit(), Qt::Key_Down);
    EXPECT_EQ(f.field->stringValue(), QStringLiteral("Cyd Charisse"));
    // Up, with text, moves to the start of the text and stays on the entry.
    f.field->lineEdit()->end(false);
    QTest::keyClick(f.field->lineEdit(), Qt::Key_Up);
    EXPECT_EQ(f.field->stringValue(), QStringLiteral("Cyd Charisse"));
    EXPECT_EQ(f.field->currentIndex(), 1);
    EXPECT_EQ(f.field->lineEdit()->cursorPosition(), 0);
    EXPECT_FALSE(f.field->lineEdit()->hasSelectedText());
    QTest::keyClick(f.field->lineEdit(), Qt::Key_Escape);
    EXPECT_EQ(f.field->representedObject(), person(QStringLiteral("Ada")));
    EXPECT_EQ(f.field->mode(), WTKTokenFieldMode::Token);

    // Typing "B" completes to the first entry: the field is as wide as the
    // completed text, not as the letter.
    f.field->setCurrentIndex(-1);
    f.field->beginEditing();
    QTest::keyClicks(f.field->lineEdit(), QStringLiteral("B"));
    ASSERT_EQ(f.field->lineEdit()->text(), QStringLiteral("Beatrice Shilling"));
    EXPECT_EQ(f.field->stringValue(), QStringLiteral("Beatrice Shilling"));
    EXPECT_NEAR(f.field->width(), measuredWidth(QStringLiteral("Beatrice Shilling")), 2);
    QTest::keyClick(f.field->lineEdit(), Qt::Key_Escape);

    // An empty field showing its example swallows every arrow.
    f.field->setRepresentedObject(QVariant());
    f.field->setStringValue(QString());
    f.field->setCurrentIndex(-1);
    f.field->beginEditing();
    ASSERT_TRUE(f.field->isDisplayingPlaceHolder());
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right}) {
        QTest::keyClick(f.field->lineEdit(), key);
        EXPECT_TRUE(f.field->isDisplayingPlaceHolder()) << key;
        EXPECT_EQ(f.field->currentIndex(), -1) << key;
        EXPECT_TRUE(f.field->stringValue().isEmpty()) << key;
    }
}

// Leaving the field has the inspector draw again, so its focus frame goes.
TEST(InspectorTokenField, LeavingTheFieldRedrawsTheInspectorsFocusFrame)
{
    TokenFixture f;
    f.field->beginEditing();
    ASSERT_TRUE(f.field->isEditing());
    f.view->setNeedsDisplayShadow(false);
    f.view->setFocus();
    EXPECT_FALSE(f.field->isEditing());
    EXPECT_TRUE(f.view->needsDisplayShadow());
}

TEST(InspectorTokenRow, HeightFollowsTheTokenAndMaximumLeavesRoomForTheMarker)
{
    TokenFixture f;
    EXPECT_EQ(f.row->height(), f.field->height() + 4);
    EXPECT_EQ(f.field->height(), 17);
    EXPECT_EQ(f.row->height(), 21);
    f.field->setUseLargeTextAttachmentCell(true);
    f.field->sizeToFit();
    EXPECT_EQ(f.field->height(), 22);
    EXPECT_EQ(f.row->height(), 27);
    // The marker sits 3 points after the token.
    EXPECT_EQ(f.row->markerButton()->x(), f.field->geometry().right() + 1 + 3);

    f.row->setMaxWidth(300);
    EXPECT_EQ(f.field->maxWidth(), 185);
    f.row->setLeftPartWidth(130);
    f.row->setMaxWidth(300);
    EXPECT_EQ(f.field->maxWidth(), 145);
    EXPECT_LE(f.field->width(), 145);
}

// A token's parts: the triangle 4 from the right end with its bottom 10 (13
// for the large token) below the top, an icon 7 from the left with its bottom
// 16 below the top, the title between them.
TEST(InspectorTokenField, TokenPartsSitAtTheirOffsets)
{
    const struct
    {
        const char *name;
        QRectF token;
        bool large;
        QSizeF icon;
        WTKTokenLayout expected;
    } cases[] = {
        {"small, no icon", {2, 1, 100, 14}, false, {}, {{}, {9, 1, 79, 14}, {91, 6, 7, 5}}},
        {"large, no icon", {2, 1, 100, 19}, true, {}, {{}, {9, 1, 79, 19}, {91, 9, 7, 5}}},
        {"small with icon", {0, 0, 120, 14}, false, {12, 12}, {{7, 4, 12, 12}, {22, 0, 84, 14}, {109, 5, 7, 5}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const WTKTokenLayout layout = wtkTokenLayout(c.token, c.large, QSizeF(7, 5), c.icon);
        EXPECT_EQ(layout.icon, c.expected.icon);
        EXPECT_EQ(layout.title, c.expected.title);
        EXPECT_EQ(layout.triangle, c.expected.triangle);
    }
}

// A field with neither example nor text measures 0 x 0 and becomes 6 wide
// and 3 high; a token without a title takes the whole maximum width.
TEST(InspectorTokenField, AFieldWithNothingToShowIsSixByThree)
{
    QWidget window;
    WTKARTokenField field(QRect(0, 0, 200, 22), &window);
    field.setEditable(true);
    field.setStringValue(QString());
    EXPECT_TRUE(field.isDisplayingPlaceHolder());
    EXPECT_EQ(field.size(), QSize(6, 3));

    field.setRepresentedObject(QVariant::fromValue(QSize(1, 1)));
    field.displayRepresentedObject();
    ASSERT_EQ(field.mode(), WTKTokenFieldMode::Token);
    ASSERT_TRUE(field.representedObjectAsString().isEmpty());
    EXPECT_EQ(field.size(), QSize(200, 17));
}

// The triangle end of the token begins where the click lies further right in
// the field than the token's width less 17; left of it a click only starts
// editing.
TEST(InspectorTokenField, TheTriangleEndStartsAtTheTokensWidthLess17)
{
    const struct
    {
        const char *name;
        int offset; // from floor(token width - 17)
        bool opensMenu;
    } cases[] = {
        {"just right of the edge", 1, true},
        {"on the edge", 0, false},
        {"left of the edge", -2, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TokenFixture f;
        QMenu menu;
        menu.addAction(QStringLiteral("Show Card"));
        f.owner.menu = &menu;
        const QRectF token = f.field->tokenRect();
        ASSERT_GT(token.left(), 0);
        const int x = int(std::floor(token.width() - 17)) + c.offset;
        QTest::mouseClick(f.field, Qt::LeftButton, {}, QPoint(x, int(token.center().y())));
        EXPECT_EQ(menu.isVisible(), c.opensMenu);
        EXPECT_EQ(f.field->isEditing(), !c.opensMenu);
        menu.hide();
    }
}

// The marker shows its picture unscaled from the top right corner: a picture
// larger than the marker is cut, never shrunk.
TEST(InspectorTokenRow, MarkerShowsItsPictureUnscaledFromTheTopRight)
{
    EXPECT_EQ(WTKImageFrameView::imageRect({16, 16}, {0, 0, 12, 12}, WTKImageFrameView::ScaleNone,
                                           Qt::AlignTop | Qt::AlignRight),
              QRectF(-4, 0, 16, 16));
    EXPECT_EQ(WTKImageFrameView::imageRect({8, 8}, {0, 0, 12, 12}, WTKImageFrameView::ScaleNone,
                                           Qt::AlignTop | Qt::AlignRight),
              QRectF(4, 0, 8, 8));
    EXPECT_EQ(WTKImageFrameView::imageRect({8, 8}, {0, 0, 12, 12}, WTKImageFrameView::ScaleNone), QRectF(2, 2, 8, 8));

    TokenFixture f;
    WTKSteadyImageView *marker = f.row->markerButton();
    ASSERT_EQ(marker->size(), QSize(12, 12));
    saveGalleryImage(QStringLiteral("token-row-marker"), f.row->grab().toImage());
    // Green in the top right 12 x 12, red elsewhere.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 12; ++y)
        for (int x = 4; x < 16; ++x)
            picture.setPixelColor(x, y, Qt::green);
    marker->setImage(picture);
    const QImage shown = marker->grab().toImage();
    int red = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            red += colorNear(shown.pixelColor(x, y), Qt::red, 60);
    EXPECT_EQ(red, 0) << "only the top right of the picture shows";
    EXPECT_TRUE(colorNear(shown.pixelColor(shown.width() / 2, shown.height() / 2), Qt::green, 60));
}

// Growing or shrinking with its field, the row keeps its top edge and
// centres the marker: floor((h - 12) / 2) above the row's bottom.
TEST(InspectorTokenRow, KeepsItsTopEdgeAndCentresTheMarker)
{
    TokenFixture f;
    const int top = f.row->geometry().top();
    const struct
    {
        bool large;
        int rowHeight;
        int markerFromBottom;
    } cases[] = {
        {true, 27, 7},
        {false, 21, 4},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rowHeight);
        f.field->setUseLargeTextAttachmentCell(c.large);
        f.field->sizeToFit();
        ASSERT_EQ(f.row->height(), c.rowHeight);
        EXPECT_EQ(f.row->geometry().top(), top);
        const QWidget *marker = f.row->markerButton();
        EXPECT_EQ(f.row->height() - (marker->y() + marker->height()), c.markerFromBottom);
    }
}

// Return in an empty field showing its example does nothing: the field
// stays in editing, empty, and commits no choice.
TEST(InspectorTokenField, ReturnInAnEmptyFieldDoesNothing)
{
    TokenFixture f;
    f.field->setRepresentedObject(QVariant());
    f.field->setStringValue(QString());
    QStringList committed;
    QObject::connect(f.field, &WTKARTokenField::tokenEditingCommitted, &f.owner,
                     [&](const QString &typed) { committed << typed; });
    f.field->beginEditing();
    ASSERT_TRUE(f.field->isDisplayingPlaceHolder());
    QTest::keyClick(f.field->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(f.field->isEditing());
    EXPECT_TRUE(f.field->isDisplayingPlaceHolder());
    EXPECT_TRUE(committed.isEmpty());
}

TEST(InspectorTokenRow, HiddenWhenEmptyOrCollapsed)
{
    WTKLabelTokenRowView row(QRect(0, 0, 300, 20));
    EXPECT_TRUE(row.canBeHidden());
    row.tokenField()->setStringValue(QStringLiteral("text"));
    EXPECT_FALSE(row.canBeHidden());
    row.setExpanded(false);
    EXPECT_TRUE(row.canBeHidden());

    // A collapsed row hides even while its field shows a token.
    row.tokenField()->setRepresentedObject(person(QStringLiteral("Ada")));
    row.tokenField()->displayRepresentedObject();
    ASSERT_FALSE(row.tokenField()->isEmpty());
    EXPECT_TRUE(row.canBeHidden());
    row.setExpanded(true);
    EXPECT_FALSE(row.canBeHidden());
}

// ----- identity row and well

TEST(InspectorIdentity, FollowUpGeometry)
{
    const struct
    {
        qreal title, subTitle;
        WTKIdentityLayout expected;
    } cases[] = {{23, 17, {75, 52, 31}}, {40, 34, {86, 42, 4}}};
    for (const auto &c : cases) {
        const WTKIdentityLayout got = wtkIdentityLayout(c.title, c.subTitle);
        EXPECT_EQ(got.height, c.expected.height);
        EXPECT_EQ(got.titleY, c.expected.titleY);
        EXPECT_EQ(got.subTitleY, c.expected.subTitleY);
    }
    EXPECT_EQ(wtkIdentityExampleOrigin({56, 56}, {32, 32}, 1), QPointF(12, 12));
    EXPECT_EQ(wtkIdentityExampleOrigin({100, 100}, {40, 40}, 0), QPointF(30, 40));
    EXPECT_EQ(wtkIdentityCaptionOrigin({100, 100}, {60, 12}, 0), QPointF(20, 28));
}

TEST(InspectorIdentity, RowWithAPictureIsNotHidden)
{
    WTKDetailsView view;
    view.resize(320, 200);
    WTKIdentityRowView *row = view.addIdentityRowView(QStringLiteral("Name"), QStringLiteral("Company"));
    EXPECT_GE(row->height(), 75);
    EXPECT_TRUE(row->canBeHidden());
    QImage picture(20, 20, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    row->imageView()->setImage(picture);
    EXPECT_FALSE(row->canBeHidden());

    row->setLeftControlMustBeHiddenWhenEdited(true);
    row->subTitleField()->setStringValue(QStringLiteral("Acme"));
    row->setEdited(true);
    EXPECT_TRUE(row->subTitleField()->isReadOnly());
    EXPECT_FALSE(row->titleField()->isReadOnly());
}

namespace {

class WellTarget : public QObject, public WTKIdentityImageViewDelegate
{
    Q_OBJECT
public:
    bool state = true;
    int ended = 0;
    QImage last;
    bool imageViewState() const override { return state; }
    void pictureTakerDidEnd(int code, const QImage &image) override
    {
        ++ended;
        if (code == 1)
            last = image;
    }
};

// Receives the well's double action and its buttons' actions.
class WellActions : public QObject
{
    Q_OBJECT
public:
    QStringList calls;
public Q_SLOTS:
    void open() { calls << QStringLiteral("open"); }
    void addPicture(QObject *) { calls << objectName() + QStringLiteral(" add"); }
    void removePicture(QObject *) { calls << objectName() + QStringLiteral(" remove"); }
};

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QMimeData *fileDrop(const QString &path)
{
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    return data;
}

} // namespace

// The inspector's captions, frames and example texts use the platform's
// named greys, not Qt's lighter colours of the same names.
TEST(InspectorGreys, CaptionsFramesAndExampleTextsUseThePlatformsGreys)
{
    // A section caption: white text on gray.
    WTKARSectionTextField section(QRect(0, 0, 120, 16));
    section.setText(QStringLiteral("Work"));
    const QImage caption = section.grab().toImage();
    ASSERT_FALSE(caption.isNull());
    EXPECT_EQ(caption.pixelColor(caption.width() - 2, caption.height() - 2).rgb(), platform::namedGray().rgb());

    // The example text of an empty field, outside editing.
    WTKARTextField field(QRect(0, 0, 120, 16));
    field.setExampleString(QStringLiteral("Phone"));
    const QColor example = darkestPixel(field.grab().toImage());
    EXPECT_NEAR(example.red(), 128, 10) << example.name().toStdString();
    EXPECT_NEAR(example.blue(), example.red(), 2) << example.name().toStdString();

    // A small picture well is framed in light gray.
    WTKIdentityImageView well;
    well.resize(56, 56);
    well.setControlSize(1);
    const QImage framed = well.grab().toImage();
    EXPECT_EQ(framed.pixelColor(0, 0).rgb(), platform::namedLightGray().rgb());
    EXPECT_EQ(framed.pixelColor(28, 55).rgb(), platform::namedLightGray().rgb());
}

TEST(InspectorIdentity, DroppedPicturesAreCheckedBeforeCropping)
{
    WTKPictureTaker::setResponder([](const QImage &input, QWidget *) {
        return WTKPictureTaker::Result{1, WTKPictureTaker::centredSquare(input)};
    });
    QTemporaryDir dir;
    WTKIdentityImageView well;
    well.resize(56, 56);
    well.setControlSize(1);
    WellTarget target;
    well.setDelegate(&target);

    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    QFile textFile(text);
    ASSERT_TRUE(textFile.open(QIODevice::WriteOnly));
    textFile.write("not a picture");
    textFile.close();
    std::unique_ptr<QMimeData> notImage(fileDrop(text));
    EXPECT_FALSE(well.concludeDrop(notImage.get()));

    // A picture that declares 60,000 x 60,000 is refused before decoding.
    const QString huge = dir.filePath(QStringLiteral("huge.ppm"));
    QFile hugeFile(huge);
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
    hugeFile.write("P6\n60000 60000\n255\n");
    hugeFile.write(QByteArray(64, '\0'));
    hugeFile.close();
    std::unique_ptr<QMimeData> hugeDrop(fileDrop(huge));
    EXPECT_FALSE(well.concludeDrop(hugeDrop.get()));
    EXPECT_EQ(target.ended, 0);
    EXPECT_TRUE(well.image().isNull());

    QImage wide(40, 20, QImage::Format_ARGB32);
    wide.fill(Qt::blue);
    const QString good = dir.filePath(QStringLiteral("good.png"));
    ASSERT_TRUE(wide.save(good));
    std::unique_ptr<QMimeData> goodDrop(fileDrop(good));
    target.state = false;
    EXPECT_FALSE(well.concludeDrop(goodDrop.get()));
    EXPECT_EQ(target.ended, 0);
    target.state = true;
    EXPECT_TRUE(well.concludeDrop(goodDrop.get()));
    EXPECT_EQ(target.ended, 1);
    EXPECT_EQ(target.last.size(), QSize(20, 20));
    // The well itself does not change: the target stores the crop.
    EXPECT_TRUE(well.image().isNull());

    QMimeData data;
    data.setData(QStringLiteral("image/png"), pngBytes(wide));
    EXPECT_TRUE(well.concludeDrop(&data));
    EXPECT_EQ(target.ended, 2);
    WTKPictureTaker::setResponder({});
}

// The well in read and edit mode: the plate and its buttons show only while
// the mouse is over an editable well, the double click acts in edit mode (or
// when allowed in read mode), a paste only posts the change, and a button
// target of none keeps the one before.
TEST(InspectorIdentity, WellPlateDoubleClickPasteAndButtonTargets)
{
    WTKIdentityImageView well;
    well.resize(56, 56);
    well.setControlSize(1);
    WellActions first, second;
    first.setObjectName(QStringLiteral("first"));
    second.setObjectName(QStringLiteral("second"));
    well.setTarget(&first);
    well.setDoubleAction("open:");
    well.setTargetForAddButton(&first);
    well.setActionForAddButton("addPicture:");
    well.setTargetForAddButton(nullptr);
    well.setTargetForRemoveButton(&second);
    well.setActionForRemoveButton("removePicture:");
    well.show();

    const auto enter = [&] {
        QEnterEvent event(QPointF(20, 20), QPointF(20, 20), well.mapToGlobal(QPointF(20, 20)));
        QApplication::sendEvent(&well, &event);
    };
    const auto leave = [&] {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(&well, &event);
    };
    const auto plateShown = [&] {
        return well.backBorderView()->isVisible() && well.addButton()->isVisible() && well.removeButton()->isVisible();
    };
    EXPECT_FALSE(plateShown());
    enter();
    EXPECT_TRUE(plateShown());
    QTest::mouseClick(well.addButton(), Qt::LeftButton);
    QTest::mouseClick(well.removeButton(), Qt::LeftButton);
    EXPECT_EQ(first.calls, QStringList({QStringLiteral("first add")}));
    EXPECT_EQ(second.calls, QStringList({QStringLiteral("second remove")}));
    leave();
    EXPECT_FALSE(plateShown());
    QTest::mouseDClick(&well, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(first.calls.count(QStringLiteral("open")), 1);

    well.setEditable(false);
    enter();
    EXPECT_FALSE(plateShown());
    QTest::mouseDClick(&well, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(first.calls.count(QStringLiteral("open")), 1);
    well.setAllowsDoubleActionWhenNotEdited(true);
    QTest::mouseDClick(&well, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(first.calls.count(QStringLiteral("open")), 2);

    QObject context;
    int notified = 0;
    platform::NotificationCenter::defaultCenter().addObserver(
        &context, QString::fromLatin1(WTKIdentityImageView::changedNotification), &well,
        [&](const platform::Notification &) { ++notified; });
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::green);
    QApplication::clipboard()->setImage(picture);
    well.paste();
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(well.image().isNull());
}

// Editing that starts while the pointer already rests on the well (a key or
// a double click began it) shows the plate at once: no crossing follows.
// Editing that ends hides it, the pointer still there.
TEST(InspectorIdentity, ThePlateShowsWhenEditingStartsUnderThePointer)
{
    QWidget window;
    window.resize(120, 120);
    auto *well = new WTKIdentityImageView(&window);
    well->setGeometry(20, 20, 56, 56);
    well->setControlSize(1);
    well->setEditable(false);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The pointer starts beside the well, no button held (a click there
    // ends any press an earlier test left).
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_EQ(QApplication::mouseButtons(), Qt::NoButton);
    QTest::mouseMove(well, QPoint(28, 28));
    ASSERT_TRUE(QTest::qWaitFor([&] { return well->underMouse(); }));
    ASSERT_TRUE(well->backBorderView()->isHidden());

    well->setEditable(true);
    EXPECT_FALSE(well->backBorderView()->isHidden());
    EXPECT_FALSE(well->addButton()->isHidden());
    EXPECT_FALSE(well->removeButton()->isHidden());
    saveGalleryImage(QStringLiteral("identity-well-editing-under-the-pointer"), well->grab().toImage());
    well->setEditable(false);
    EXPECT_TRUE(well->backBorderView()->isHidden());
    EXPECT_TRUE(well->addButton()->isHidden());

    // Away from the well, editing starts with the plate hidden.
    QTest::mouseMove(&window, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !well->underMouse(); }));
    well->setEditable(true);
    EXPECT_TRUE(well->backBorderView()->isHidden());
}

// Two files dropped at once offer the second one's picture, a link to a web
// page's picture its image data; without custom handling the well takes the
// picture itself and posts its change.
TEST(InspectorIdentity, DropsTakeTheLastFileOrGoStraightIntoTheWell)
{
    WTKPictureTaker::setResponder([](const QImage &input, QWidget *) { return WTKPictureTaker::Result{1, input}; });
    QTemporaryDir dir;
    const auto save = [&](const char *name, int side) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        const QString path = dir.filePath(QString::fromLatin1(name));
        image.save(path);
        return path;
    };
    const QString small = save("small.png", 10), large = save("large.png", 30);
    QMimeData both;
    both.setUrls({QUrl::fromLocalFile(small), QUrl::fromLocalFile(large)});

    WTKIdentityImageView well;
    well.resize(56, 56);
    well.setControlSize(1);
    WellTarget target;
    well.setDelegate(&target);
    EXPECT_TRUE(well.concludeDrop(&both));
    EXPECT_EQ(target.last.size(), QSize(30, 30));

    // A picture dragged out of a web page names its address, not a file:
    // its image data is the picture.
    QImage shown(12, 12, QImage::Format_ARGB32);
    shown.fill(Qt::red);
    QMimeData fromPage;
    fromPage.setUrls({QUrl(QStringLiteral("https://example.org/picture.png"))});
    fromPage.setData(QStringLiteral("image/png"), pngBytes(shown));
    EXPECT_TRUE(well.concludeDrop(&fromPage));
    EXPECT_EQ(target.ended, 2);
    EXPECT_EQ(target.last.size(), QSize(12, 12));
    // A link alone is no picture.
    QMimeData linkOnly;
    linkOnly.setUrls({QUrl(QStringLiteral("https://example.org/picture.png"))});
    EXPECT_FALSE(well.concludeDrop(&linkOnly));
    EXPECT_EQ(target.ended, 2);

    QObject context;
    QSize seen;
    platform::NotificationCenter::defaultCenter().addObserver(
        &context, QString::fromLatin1(WTKIdentityImageView::changedNotification), &well,
        [&](const platform::Notification &) { seen = well.image().size(); });
    well.setCustomDragOperation(false);
    EXPECT_TRUE(well.concludeDrop(&both));
    EXPECT_EQ(target.ended, 2);
    EXPECT_EQ(well.image().size(), QSize(30, 30));
    // The observers read the picture the well now shows.
    EXPECT_EQ(seen, QSize(30, 30));
    WTKPictureTaker::setResponder({});
}

// The subtitle in read and edit mode: read mode shows only what is filled,
// edit mode shows both fields, except that a subtitle kept read-only while
// editing still hides when empty.
TEST(InspectorIdentity, SubtitleVisibilityInReadAndEditMode)
{
    const struct
    {
        bool edited, keepReadOnly, filled;
        bool shown, editable;
    } cases[] = {
        {false, false, false, false, false}, {false, false, true, true, false},
        {true, false, false, true, true},    {true, false, true, true, true},
        {true, true, false, false, false},   {true, true, true, true, false},
    };
    for (const auto &c : cases) {
        WTKDetailsView view;
        view.resize(320, 200);
        WTKIdentityRowView *row = view.addIdentityRowView(QStringLiteral("Name"), QStringLiteral("Company"));
        row->setLeftControlMustBeHiddenWhenEdited(c.keepReadOnly);
        if (c.filled)
            row->subTitleField()->setStringValue(QStringLiteral("Acme"));
        row->setEdited(c.edited);
        const std::string where = std::string(c.edited ? "edit" : "read") + (c.keepReadOnly ? " read-only" : "") +
                                  (c.filled ? " filled" : " empty");
        EXPECT_EQ(!row->subTitleField()->isHidden(), c.shown) << where;
        EXPECT_EQ(row->subTitleField()->isEditable(), c.editable) << where;
        EXPECT_EQ(row->imageView()->isEditable(), c.edited) << where;
        if (!c.edited)
            EXPECT_EQ(row->subTitleField()->isSelectable(), c.filled) << where;
    }
}

// Of the three sizes, only the small well draws its light-gray frame.
TEST(InspectorIdentity, OnlyTheSmallWellIsFramed)
{
    for (const int size : {0, 1, 2}) {
        WTKIdentityImageView well;
        well.resize(56, 56);
        well.setControlSize(size);
        const QImage image = well.grab().toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.pixelColor(0, 0).rgb() == platform::namedLightGray().rgb(), size == 1) << size;
        EXPECT_EQ(image.pixelColor(28, 55).rgb() == platform::namedLightGray().rgb(), size == 1) << size;
    }
}

// ----- chooser buttons

TEST(InspectorChoosers, PopUpSizingAndReallyEnabled)
{
    EXPECT_EQ(wtkDetailsPopUpFittedWidth(5, 0, 200, true), 200);
    EXPECT_EQ(wtkDetailsPopUpFittedWidth(50, 0, 200, true), 64);
    EXPECT_EQ(wtkDetailsPopUpFittedWidth(50, 0, 200, false), 54);
    EXPECT_EQ(wtkDetailsPopUpFittedWidth(195, 0, 200, true), 200);

    WTKDetailsPopUpButton button(QRect(0, 0, 120, 16));
    button.menu()->addAction(QStringLiteral("Home"));
    button.selectItemAtIndex(0);
    button.setEnabled(false);
    EXPECT_TRUE(button.isEnabled());
    const qreal content = button.currentWidth();
    button.setReallyEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    button.setEnabled(true);
    EXPECT_FALSE(button.isEnabled());
    // Without the arrow the content keeps its width.
    EXPECT_EQ(button.currentWidth(), content);
    button.setReallyEnabled(true);
    button.setRightAlignment(true);
    // Right-aligned, the content hugs the right edge less 4 and the arrow's 10.
    EXPECT_EQ(button.clickZone().left(), 120 - 14 - content);
}

// Fitted to its title, a pop-up shows the title whole, whatever fraction of
// a point its width has; with no item selected it shows the title it was
// given.
TEST(InspectorChoosers, APopUpFittedToItsTitleShowsItWhole)
{
    WTKDetailsPopUpButton button(QRect(0, 0, 90, 16));
    QFont bold = button.font();
    bold.setBold(true);
    button.setFont(bold);
    const QStringList titles{"home", "work", "mobile", "spouse", "homepage", "other", "iPhone"};
    for (const QString &title : titles)
        button.menu()->addAction(title);
    for (int i = 0; i < titles.size(); ++i) {
        SCOPED_TRACE(titles.at(i).toStdString());
        button.selectItemAtIndex(i);
        button.sizeToFit();
        EXPECT_GE(button.currentWidth(), QFontMetricsF(button.font()).horizontalAdvance(titles.at(i)));
    }
    button.setTitle(QStringLiteral("no label"));
    button.selectItemAtIndex(-1);
    EXPECT_EQ(button.shownTitle(), QStringLiteral("no label"));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("no label"));
}

namespace {

// A represented object of a pop-up item: a record answering "image", or,
// without a picture, answering nothing for it.
class PictureRecord : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QImage image READ image)
public:
    explicit PictureRecord(const QImage &image)
        : m_image(image)
    {
    }
    QImage image() const { return m_image; }

private:
    QImage m_image;
};

} // namespace

// Where a pop-up's picture comes from: the item's own picture at its size;
// else its represented picture (the object's "image"), or a dictionary's
// "image", or a pull-down's own picture, each cut to 16 x 16 when taller.
// Sizing reads only the item's own and represented pictures.
TEST(InspectorChoosers, PopUpPictureSources)
{
    const auto square = [](int side) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    };
    enum class Source { ItemIcon, Represented, RepresentedObject, PlainObject, Dictionary, PullDown, NoItem };
    const struct
    {
        const char *name;
        Source source;
        int side;
        int drawn;
        int sized;
    } cases[] = {
        {"item's own picture keeps its size", Source::ItemIcon, 32, 32, 32},
        {"represented picture is cut to 16", Source::Represented, 32, 16, 32},
        {"small represented picture keeps its size", Source::Represented, 12, 12, 12},
        {"represented object's picture is cut to 16", Source::RepresentedObject, 32, 16, 32},
        {"represented object without a picture shows none", Source::PlainObject, 32, 0, 0},
        {"dictionary picture is drawn only", Source::Dictionary, 32, 16, 0},
        {"pull-down's own picture is drawn only", Source::PullDown, 32, 16, 0},
        {"pull-down without items draws its own picture", Source::NoItem, 12, 12, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WTKDetailsPopUpButton button(QRect(0, 0, 200, 16));
        QAction *item = c.source == Source::NoItem ? nullptr : button.menu()->addAction(QStringLiteral("Home"));
        switch (c.source) {
        case Source::ItemIcon: item->setIcon(QIcon(QPixmap::fromImage(square(c.side)))); break;
        case Source::Represented: item->setData(square(c.side)); break;
        case Source::RepresentedObject: {
            auto *record = new PictureRecord(square(c.side));
            record->setParent(item);
            item->setData(QVariant::fromValue<QObject *>(record));
            break;
        }
        case Source::PlainObject: item->setData(QVariant::fromValue<QObject *>(item)); break;
        case Source::Dictionary: item->setData(QVariantMap{{QStringLiteral("image"), square(c.side)}}); break;
        case Source::PullDown:
        case Source::NoItem:
            button.setPullsDown(true);
            button.setImage(square(c.side));
            break;
        }
        if (item)
            button.selectItemAtIndex(0);
        EXPECT_EQ(button.shownImage(true).width(), c.drawn);
        EXPECT_EQ(button.shownImage(false).width(), c.sized);
    }
    // A pop-up (not a pull-down) shows no picture of its own.
    WTKDetailsPopUpButton popUp(QRect(0, 0, 200, 16));
    popUp.setImage(square(12));
    EXPECT_TRUE(popUp.shownImage(true).isNull());
}

// The arrow after the content: a pull-down's centred exactly in the button's
// height, a pop-up's on the whole point above; a button that is not really
// enabled draws none.
TEST(InspectorChoosers, ThePullDownArrowIsCentredExactlyAndThePopUpArrowsOnAWholePoint)
{
    // The first dark row of a picture, from its column x on.
    const auto firstDarkRow = [](const QImage &shot, int x0) {
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = x0; x < shot.width(); ++x) {
                if (qGray(shot.pixel(x, y)) < 128)
                    return y;
            }
        }
        return -1;
    };
    // The arrow is drawn right of an empty title (16 wide).
    const auto arrowTop = [&](WTKDetailsPopUpButton &button) { return firstDarkRow(button.grab().toImage(), 22); };
    for (const bool pullsDown : {true, false}) {
        SCOPED_TRACE(pullsDown ? "pull-down" : "pop-up");
        const QImage arrow = WTKDetailRows::image(pullsDown ? QStringLiteral("pulldownArrow.tiff")
                                                            : QStringLiteral("popUpArrows.tiff"));
        for (const int H : {16, 17}) {
            WTKDetailsPopUpButton button(QRect(0, 0, 60, H));
            button.setPullsDown(pullsDown);
            const qreal top = (H - arrow.height()) / 2.0;
            QImage onWhite(arrow.size(), QImage::Format_RGB32);
            onWhite.fill(Qt::white);
            QPainter(&onWhite).drawImage(0, 0, arrow);
            const int expected = (pullsDown ? qRound(top) : int(std::floor(top))) + firstDarkRow(onWhite, 0);
            EXPECT_EQ(arrowTop(button), expected) << "height " << H;
            button.setReallyEnabled(false);
            EXPECT_EQ(arrowTop(button), -1) << "height " << H;
        }
    }
}

// A choice gives the details pop-up the focus, so its grey highlight shows;
// the embossed pop-up, drawn in the system font, draws no highlight and
// leaves the focus where it was.
TEST(InspectorChoosers, AChoiceFocusesTheDetailsPopUpButNotTheEmbossedOne)
{
    QWidget pane;
    pane.resize(400, 40);
    auto *other = new QLineEdit(&pane);
    other->setGeometry(0, 0, 60, 20);
    auto *details = new WTKDetailsPopUpButton(QRect(70, 10, 150, 16), &pane);
    auto *embossed = new WTKEmbossedPopUpButton(QRect(230, 10, 150, 16), &pane);
    pane.show();
    pane.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    EXPECT_EQ(embossed->font().family(), QApplication::font().family());
    EXPECT_EQ(embossed->font().pixelSize(), 11);
    for (WTKDetailsPopUpButton *button : {details, static_cast<WTKDetailsPopUpButton *>(embossed)}) {
        button->menu()->addAction(QStringLiteral("None"));
        button->menu()->addAction(QStringLiteral("Tentative"));
        button->selectItemAtIndex(0);
    }
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    embossed->menu()->actions().at(1)->trigger();
    EXPECT_EQ(embossed->indexOfSelectedItem(), 1);
    EXPECT_TRUE(other->hasFocus());
    details->menu()->actions().at(1)->trigger();
    EXPECT_EQ(details->indexOfSelectedItem(), 1);
    EXPECT_TRUE(details->hasFocus());
}

// Fitted to its title, an embossed pop-up shows the title whole, with or
// without a picture, its arrows after it and its background inside it; a
// title too wide for the maximum gives the maximum and is cut at its tail.
TEST(InspectorChoosers, AFittedEmbossedPopUpShowsItsTitleWholeBeforeItsArrows)
{
    QImage picture(12, 12, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QStringList titles{"None", "Tentative", "Accepted", "Declined", "iPhone"};
    for (const bool withPicture : {false, true}) {
        for (const bool reallyEnabled : {true, false}) {
            SCOPED_TRACE(testing::Message() << (withPicture ? "picture" : "no picture")
                                            << (reallyEnabled ? ", enabled" : ", disabled"));
            WTKEmbossedPopUpButton button(QRect(0, 0, 200, 18));
            button.setReallyEnabled(reallyEnabled);
            for (const QString &title : titles) {
                QAction *item = button.menu()->addAction(title);
                if (withPicture)
                    item->setData(picture);
            }
            for (int i = 0; i < titles.size(); ++i) {
                SCOPED_TRACE(titles.at(i).toStdString());
                button.selectItemAtIndex(i);
                button.sizeToFit();
                const qreal titleWidth = QFontMetricsF(button.font()).horizontalAdvance(titles.at(i));
                const WTKEmbossedPopUpLayout at = button.layout();
                EXPECT_EQ(at.titleLeft, withPicture ? 24 : 8);
                EXPECT_GE(at.titleRoom, titleWidth);
                EXPECT_GE(at.arrowsLeft, at.titleLeft + titleWidth);
                EXPECT_LE(at.currentWidth + 14, button.width());
                EXPECT_LT(button.width(), 200);
                if (reallyEnabled && i == 1) {
                    saveGalleryImage(withPicture ? QStringLiteral("embossed-pop-up-fitted-picture")
                                                 : QStringLiteral("embossed-pop-up-fitted"),
                                     galleryGrab(button));
                }
            }
        }
    }
    WTKEmbossedPopUpButton narrow(QRect(0, 0, 60, 18));
    const QString longTitle = QStringLiteral("Needs an answer from everyone");
    narrow.menu()->addAction(longTitle);
    narrow.selectItemAtIndex(0);
    narrow.sizeToFit();
    EXPECT_EQ(narrow.width(), 60);
    const WTKEmbossedPopUpLayout at = narrow.layout();
    EXPECT_EQ(at.currentWidth, 60 - 8 - 10);
    EXPECT_LT(at.titleRoom, QFontMetricsF(narrow.font()).horizontalAdvance(longTitle));
}

namespace {

// A value column that counts the clicks its controls pass on.
class ClickCountingPane : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

} // namespace

// A pop-up opens its menu from its title and the arrow after it, wherever
// the title sits; a click beside them (the room of a wide value column) goes
// to the row, and a disabled pop-up opens none.
TEST(InspectorChoosers, APopUpOpensFromItsContentAndPassesClicksBesideItToTheRow)
{
    ClickCountingPane pane;
    pane.resize(300, 40);
    auto *button = new WTKDetailsPopUpButton(QRect(95, 10, 180, 16), &pane);
    button->menu()->addAction(QStringLiteral("None"));
    button->menu()->addAction(QStringLiteral("Tentative"));
    button->selectItemAtIndex(0);
    pane.show();
    const qreal title = button->currentWidth();
    // Right-aligned, the content starts this far in.
    const qreal start = 180 - 14 - title;
    struct Case {
        bool right;
        qreal x;
        bool opens;
    };
    const Case cases[] = {
        {false, 2, true},           {false, title + 8, true},   {false, title + 12, true},
        {false, title + 40, false}, {false, 170, false},        {true, start + 2, true},
        {true, 178, true},          {true, 2, false},           {true, start - 10, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "x " << c.x << (c.right ? " right-aligned" : ""));
        button->setRightAlignment(c.right);
        const int before = pane.presses;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(int(c.x), 8));
        EXPECT_EQ(button->menu()->isVisible(), c.opens);
        EXPECT_EQ(pane.presses - before, c.opens ? 0 : 1);
        button->menu()->hide();
    }
    button->setRightAlignment(false);
    button->setReallyEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 8));
    EXPECT_FALSE(button->menu()->isVisible());
}

TEST(InspectorChoosers, PopUpRowHeightsAndPullDownLargeHeight)
{
    WTKPopUpButtonRowView large(QRect(0, 0, 300, 24), 90, true);
    EXPECT_EQ(large.label()->height(), 19);
    EXPECT_EQ(large.popUpButton()->height(), 20);
    WTKPopUpButtonRowView normal(QRect(0, 0, 300, 20));
    EXPECT_EQ(normal.label()->height(), 16);
    EXPECT_EQ(normal.popUpButton()->height(), 16);

    WTKPullDownButtonRowView pullDown(QRect(0, 0, 300, 24), 90, true);
    pullDown.setLargeHeight(true);
    EXPECT_EQ(WTKDetailRows::unflipped(pullDown.label()->geometry(), 24), QRectF(0, 4, 90, 19));
    EXPECT_EQ(WTKDetailRows::unflipped(pullDown.fileButton()->geometry(), 24), QRectF(95, 4, 201, 20));
    pullDown.setLargeHeight(false);
    EXPECT_EQ(WTKDetailRows::unflipped(pullDown.label()->geometry(), 24), QRectF(0, 4, 90, 16));
    EXPECT_EQ(WTKDetailRows::unflipped(pullDown.fileButton()->geometry(), 24), QRectF(95, 5, 201, 16));
    pullDown.setMaxWidth(300);
    EXPECT_EQ(pullDown.fileButton()->maxWidth(), 200);

    // An always-edited, editable row is usable in read mode.
    pullDown.setCanBeEdited(true);
    pullDown.setAlwaysEdited(true);
    pullDown.setEdited(false);
    EXPECT_TRUE(pullDown.fileButton()->isEnabled());
    EXPECT_EQ(WTKDetailRows::labelColor(pullDown.label()), QColor(Qt::black));
}

// The percent row: it fits its field's height keeping its top, follows edit
// mode only once it may be edited, shows its value through the percent
// format from the first time it leaves edit mode, and hides when collapsed.
TEST(InspectorChoosers, PercentRowHeightEditModeAndFormat)
{
    WTKDetailsView view;
    view.resize(300, 200);
    WTKLabelPercentRowView *row = view.addLabelPercentRowView(QStringLiteral("done"));
    ASSERT_EQ(row->height(), 20);
    EXPECT_EQ(WTKDetailRows::unflipped(row->label()->geometry(), 20), QRectF(0, -4, 90, 20));
    const int top = row->y();
    row->percentField()->resize(row->percentField()->width(), 14);
    row->adjustFrameUsingRightControl();
    EXPECT_EQ(row->height(), 18);
    EXPECT_EQ(row->y(), top);

    const QColor readColour = WTKDetailRows::labelColor(row->label());
    row->percentField()->setObjectValue(40);
    row->setEdited(true);
    row->setEdited(false);
    EXPECT_FALSE(row->percentField()->hasFormatter());
    EXPECT_EQ(WTKDetailRows::labelColor(row->label()), readColour);

    row->setCanBeEdited(true);
    row->setEdited(true);
    EXPECT_EQ(WTKDetailRows::labelColor(row->label()), QColor(Qt::black));
    EXPECT_TRUE(row->percentField()->isEditable());
    row->setEdited(false);
    EXPECT_TRUE(row->percentField()->hasFormatter());
    EXPECT_EQ(row->percentField()->text(), QStringLiteral("40 %"));
    EXPECT_EQ(WTKDetailRows::labelColor(row->label()), readColour);
    row->setEdited(true);
    EXPECT_TRUE(row->percentField()->hasFormatter());

    EXPECT_FALSE(row->canBeHidden());
    row->setExpanded(false);
    EXPECT_TRUE(row->canBeHidden());

    row->setMaxWidth(300);
    EXPECT_EQ(row->percentField()->maxWidth(), 200);
}

// The selector row starts as a pull-down with its stand-in title and item,
// and neither it nor the percent row moves for the large height.
TEST(InspectorChoosers, SelectorRowStartsAsAPullDownAndIgnoresTheLargeHeight)
{
    WTKPullDownSelectorRowView selector(QRect(0, 0, 300, 20));
    WTKDetailsPopUpButton *button = selector.popUpButton();
    EXPECT_TRUE(button->pullsDown());
    EXPECT_EQ(button->text(), QStringLiteral("No Title"));
    ASSERT_EQ(button->menu()->actions().size(), 1);
    EXPECT_EQ(button->menu()->actions().constFirst()->text(), QStringLiteral("Fake"));
    EXPECT_EQ(selector.label()->text(), QStringLiteral("label"));
    EXPECT_EQ(WTKDetailRows::unflipped(selector.label()->geometry(), 20), QRectF(0, 0, 90, 17));
    EXPECT_EQ(WTKDetailRows::unflipped(button->geometry(), 20), QRectF(93, 2, 201, 16));
    selector.setMaxWidth(300);
    EXPECT_EQ(button->maxWidth(), 200);

    WTKLabelPercentRowView percent(QRect(0, 0, 300, 20));
    const QRect labelBefore = selector.label()->geometry(), buttonBefore = button->geometry();
    const QRect percentLabel = percent.label()->geometry(), percentField = percent.percentField()->geometry();
    for (const bool large : {true, false}) {
        selector.setLargeHeight(large);
        percent.setLargeHeight(large);
        EXPECT_EQ(selector.label()->geometry(), labelBefore);
        EXPECT_EQ(button->geometry(), buttonBefore);
        EXPECT_EQ(percent.label()->geometry(), percentLabel);
        EXPECT_EQ(percent.percentField()->geometry(), percentField);
    }
}

namespace {

class FileDelegate : public QObject
{
    Q_OBJECT
public:
    QString path;
public Q_SLOTS:
    void fileChosen(const QString &p) { path = p; }
};

} // namespace

TEST(InspectorChoosers, FileButtonChoosesThroughTheSeam)
{
    WTKDetailsFileButton button(QRect(0, 0, 200, 16));
    FileDelegate delegate;
    button.setDelegate(&delegate);
    button.setDelegateSelector("fileChosen:");
    EXPECT_FALSE(button.isEnabled());
    EXPECT_TRUE(button.text().isEmpty());
    // Without a file it fits "No File" (its text, 4 and 6 points, no arrow
    // while disabled); with one, the file's name and the arrow's 10 points.
    const QFontMetricsF metrics(button.font());
    button.sizeToFit();
    EXPECT_EQ(button.width(), qRound(metrics.horizontalAdvance(QStringLiteral("No File")) + 10));
    button.setText(QStringLiteral("a.txt"));
    button.setReallyEnabled(true);
    button.sizeToFit();
    EXPECT_EQ(button.width(), qRound(metrics.horizontalAdvance(QStringLiteral("a.txt")) + 20));
    button.setText(QString());
    button.setReallyEnabled(false);

    WTKFileChooser::setResponder([](QWidget *) { return QString(); });
    EXPECT_FALSE(button.openPanel());
    EXPECT_TRUE(button.toolTip().isEmpty());
    EXPECT_TRUE(delegate.path.isEmpty());

    WTKFileChooser::setResponder([](QWidget *) { return QStringLiteral("/home/ada/notes/plan.pdf"); });
    ASSERT_EQ(button.selectMenu()->actions().size(), 1);
    button.selectMenu()->actions().first()->trigger();
    EXPECT_EQ(button.text(), QStringLiteral("plan.pdf"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("/home/ada/notes/plan.pdf"));
    EXPECT_EQ(delegate.path, QStringLiteral("/home/ada/notes/plan.pdf"));
    WTKFileChooser::setResponder({});
}

// A delegate that does not answer the chosen operation is skipped (and one
// that was set but is gone); the chosen file still becomes the title and
// the tool tip. The one menu item reads "Select File...".
TEST(InspectorChoosers, AFileChoiceShowsTheFileWhateverItsDelegateAnswers)
{
    WTKFileChooser::setResponder([](QWidget *) { return QStringLiteral("/srv/share/minutes 2026.odt"); });
    const struct {
        const char *what;
        QByteArray selector;
        bool delegateGone;
    } cases[] = {
        {"no such operation", "fileWasPicked:", false},
        {"no operation set", QByteArray(), false},
        {"delegate gone", "fileChosen:", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WTKDetailsFileButton button(QRect(0, 0, 200, 16));
        auto *delegate = new FileDelegate;
        button.setDelegate(delegate);
        button.setDelegateSelector(c.selector);
        if (c.delegateGone) {
            delete delegate;
            delegate = nullptr;
        }
        ASSERT_EQ(button.selectMenu()->actions().size(), 1);
        EXPECT_EQ(button.selectMenu()->actions().first()->text(), QStringLiteral("Select File..."));
        button.selectMenu()->actions().first()->trigger();
        EXPECT_EQ(button.text(), QStringLiteral("minutes 2026.odt"));
        EXPECT_EQ(button.toolTip(), QStringLiteral("/srv/share/minutes 2026.odt"));
        if (delegate)
            EXPECT_TRUE(delegate->path.isEmpty());
        delete delegate;
    }
    WTKFileChooser::setResponder({});
}

// Its one-item menu is a context menu for the click: it opens where the
// button was pressed, with the item "Select File...". It answers clicks on
// its name and arrow; a click beside them goes to the row.
TEST(InspectorChoosers, FileButtonMenuOpensWhereItsNameWasClicked)
{
    ClickCountingPane window;
    window.resize(240, 40);
    auto *button = new WTKDetailsFileButton(QRect(10, 10, 200, 16), &window);
    button->setReallyEnabled(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QPoint at(30, 8);
    QTest::mouseClick(button, Qt::LeftButton, {}, at);
    QMenu *menu = button->selectMenu();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), button->mapToGlobal(at));
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions().first()->text(), QStringLiteral("Select File..."));
    menu->hide();

    const qreal name = button->currentWidth();
    for (const auto &[x, opens] : {std::pair{2.0, true}, {name + 12, true}, {name + 30, false}, {190.0, false}}) {
        SCOPED_TRACE(testing::Message() << "x " << x);
        const int before = window.presses;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(int(x), 8));
        EXPECT_EQ(menu->isVisible(), opens);
        EXPECT_EQ(window.presses - before, opens ? 0 : 1);
        menu->hide();
    }
}

// ----- roll-over row parts

TEST(DetailRowsRollOverParts, LabelButtonFrameAndSectionVisibility)
{
    // A wide title takes the whole column; a short one hugs the value column.
    EXPECT_EQ(wtkRolloverLabelButtonFrame(QRectF(0, 0, 200, 20), false, 9, 90), QRectF(0, 0, 90, 18));
    EXPECT_EQ(wtkRolloverLabelButtonFrame(QRectF(0, 0, 40, 20), false, 9, 90), QRectF(46, 0, 44, 18));
    EXPECT_EQ(wtkRolloverLabelButtonFrame(QRectF(0, 0, 40, 20), true, 11, 280), QRectF(2, 1, 44, 18));

    WTKDetailsView view;
    view.resize(300, 100);
    WTKSectionRowView *section = view.addSectionRowView(QStringLiteral("Phones"));
    section->setHiddenByOwner(true);
    view.setEdited(true);
    view.setEdited(false);
    EXPECT_TRUE(section->isHidden());
    section->setHiddenByOwner(false);
    EXPECT_FALSE(section->isHidden());
}

// A section pill's triangle shows the state its owner set: a new section
// row is collapsed, and a click presses the pill without turning it. The
// enhanced section row still folds and unfolds on a click, as its owner.
TEST(DetailRowsRollOverParts, ASectionsTriangleFollowsItsOwnerNotTheClick)
{
    WTKDetailsView view;
    view.resize(300, 100);
    WTKSectionRowView *section = view.addSectionRowView(QStringLiteral("Phones"));
    WTKSectionEnhancedRowView *enhanced = view.addSectionWithButtonRowView(QStringLiteral("Alarms"));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    WTKRolloverLabelButton *button = section->sectionButton();
    EXPECT_FALSE(button->isChecked());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isChecked()) << "a click turned the triangle";
    button->setChecked(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isChecked());

    ASSERT_TRUE(enhanced->titleButton()->isChecked());
    QTest::mouseClick(enhanced->titleButton(), Qt::LeftButton);
    EXPECT_FALSE(enhanced->titleButton()->isChecked());
    EXPECT_FALSE(enhanced->expanded());
}

// A multi-line value is cut at the tail line by line, never wrapped.
TEST(DetailRowsRollOverParts, MultiLineValueIsCutAtTheTailOfEachLine)
{
    const QFont font = WTKDetailRows::detailsFont();
    const QFontMetricsF metrics(font);
    const QString longLine = QStringLiteral("1 Infinite Loop Drive, Building Four, Floor Seven");
    const QString shown = wtkTailTruncatedLines(QStringLiteral("Main St\n") + longLine + QStringLiteral("\nCupertino"), font, 120);
    const QStringList lines = shown.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("Main St"));
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1 Inf"))) << lines[1].toStdString();
    EXPECT_LE(metrics.horizontalAdvance(lines[1]), 120);
    EXPECT_EQ(lines[2], QStringLiteral("Cupertino"));
}

TEST(DetailRowsRollOverParts, EditableRowInEditMode)
{
    WTKDetailsView view;
    view.resize(300, 100);
    WTKRolloverLabelEditableRowView *row = view.addLabelEditableRowView(QStringLiteral("web"), QStringLiteral("url"));
    EXPECT_TRUE(row->canBeHidden());
    row->setCanBeEdited(true);
    row->setDrawBackground(true);
    view.setEdited(true);
    EXPECT_FALSE(row->drawBackground());
    EXPECT_FALSE(row->valueField()->isReadOnly());
    EXPECT_EQ(row->labelButton()->titleColor(), QColor(Qt::black));
}

// The editable roll-over row's value reads as a link in read mode: the
// pointing hand over it (a click action set or not), a click inside sends
// the click action with the field, a release outside it none, a right click
// the right action and no menu. In edit mode it is a text field: the text
// cursor, and a click sends nothing.
TEST(DetailRowsRollOverParts, EditableRowsValueIsALinkInReadModeOnly)
{
    QWidget window;
    window.resize(320, 60);
    WTKDetailsView *view = new WTKDetailsView(&window);
    view->resize(320, 60);
    WTKRolloverLabelEditableRowView *row = view->addLabelEditableRowView(QStringLiteral("home page"),
                                                                         QStringLiteral("url"));
    WTKARActionTextField *field = row->valueField();
    field->setStringValue(QStringLiteral("example.org"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(field->cursor().shape(), Qt::PointingHandCursor) << "no click action set yet";

    TokenTarget target;
    field->setTarget(&target);
    field->setClickAction("openPerson:");
    field->setRightAction("askAboutPerson:");
    EXPECT_EQ(field->cursor().shape(), Qt::PointingHandCursor);
    const QPoint inside = field->rect().center();
    QTest::mouseClick(field, Qt::LeftButton, {}, inside);
    EXPECT_EQ(target.opened, QList<QObject *>{field});
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(field->width() + 4, inside.y()));
    EXPECT_EQ(target.opened.size(), 1) << "released outside the field";
    QTest::mouseClick(field, Qt::RightButton, {}, inside);
    EXPECT_EQ(target.opened.size(), 1) << "a right button is no click";
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, inside, field->mapToGlobal(inside));
    QApplication::sendEvent(field, &rightClick);
    EXPECT_EQ(target.asked, QList<QObject *>{field});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a right click shows no menu";

    row->setCanBeEdited(true);
    view->setEdited(true);
    ASSERT_FALSE(field->isReadOnly());
    EXPECT_EQ(field->cursor().shape(), Qt::IBeamCursor);
    QTest::mouseClick(field, Qt::LeftButton, {}, inside);
    EXPECT_EQ(target.opened.size(), 1) << "an editable field sends no click action";
    view->setEdited(false);
    EXPECT_EQ(field->cursor().shape(), Qt::PointingHandCursor);
}

// The auto-resizing roll-over row grows with its value: a title of three
// lines makes the value button two lines taller than one line does, and the
// row stays 2 points taller than its button.
TEST(DetailRowsRollOverParts, AutoResizingRowGrowsWithAMultiLineValue)
{
    WTKDetailsView view;
    view.resize(300, 100);
    WTKRolloverARLabelRowView *row = view.addRolloverARRowView(QStringLiteral("address"));
    WTKRolloverValueButton *value = row->valueButton();
    ASSERT_NE(qobject_cast<WTKRolloverARValueButton *>(value), nullptr);
    value->setTitle(QStringLiteral("Main St"));
    const int oneLine = value->height();
    EXPECT_EQ(row->height(), oneLine + 2);
    value->setTitle(QStringLiteral("Main St\nSpringfield\nUSA"));
    const qreal lineSpacing = QFontMetricsF(value->font()).lineSpacing();
    EXPECT_NEAR(value->height() - oneLine, 2 * lineSpacing, 1.5);
    EXPECT_GE(value->height(), 3 * QFontMetricsF(value->font()).height());
    EXPECT_EQ(row->height(), value->height() + 2);
    value->setTitle(QStringLiteral("Main St"));
    EXPECT_EQ(value->height(), oneLine);
    EXPECT_EQ(row->height(), oneLine + 2);
}

// A right click on a roll-over value sends its right action to the target
// with the button and shows no menu; without a target or an action it does
// nothing at all.
TEST(DetailRowsRollOverParts, AValuesRightClickSendsItsRightActionAndNeverAMenu)
{
    QWidget window;
    window.resize(320, 60);
    WTKDetailsView *view = new WTKDetailsView(&window);
    view->resize(320, 60);
    WTKRolloverLabelRowView *row = view->addRolloverRowView(QStringLiteral("phone"), QString());
    WTKRolloverValueButton *value = row->valueButton();
    value->setTitle(QStringLiteral("555 0100"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    TokenTarget target;
    const QPoint inside = value->rect().center();
    const auto rightClick = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, inside, value->mapToGlobal(inside));
        QApplication::sendEvent(value, &event);
    };
    value->setRightAction("askAboutPerson:");
    rightClick();
    EXPECT_TRUE(target.asked.isEmpty());
    value->setTarget(&target);
    value->setRightAction(QByteArray());
    rightClick();
    EXPECT_TRUE(target.asked.isEmpty()) << "no right action set";
    value->setRightAction("askAboutPerson:");
    rightClick();
    EXPECT_EQ(target.asked, QList<QObject *>{value});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "a right click shows no menu";
}

// A highlighted plain row joins its two pills across the gap: from the end
// of the label column, 2 points of the label colour, one unpainted point,
// then the value colour, into which the value pill runs; the value's picture
// sits at its right end and the title gives way to it.
TEST(DetailRowsRollOverParts, AHighlightedRowJoinsItsPillsAcrossTheGap)
{
    WTKDetailsView view;
    view.resize(300, 40);
    WTKRolloverLabelRowView *row = view.addRolloverRowView(QStringLiteral("work"), QString());
    row->labelButton()->setTitle(QStringLiteral("work"));
    row->valueButton()->setTitle(QStringLiteral("555 0100"));
    row->setDrawBackground(true);
    ASSERT_EQ(row->labelButton()->geometry().right() + 1, 90) << "the label ends at its column";
    ASSERT_EQ(row->valueButton()->x(), 95);

    QImage shot(row->size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    row->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    const int y = row->labelButton()->geometry().center().y();
    const QColor label = WTKDetailRows::alternateSelectedControlColor();
    const QColor value = WTKDetailRows::selectedTextBackgroundColor();
    const struct {
        int x;
        QColor expected;
    } columns[] = {{90, label}, {91, label}, {92, Qt::transparent}, {93, value}, {95, value}, {96, value}};
    for (const auto &c : columns)
        EXPECT_EQ(shot.pixelColor(c.x, y).rgba(), c.expected.rgba()) << "x " << c.x;

    row->setDrawBackground(false);
    shot.fill(Qt::transparent);
    row->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(shot.pixelColor(91, y).alpha(), 0) << "no strips without the highlight";
    EXPECT_EQ(shot.pixelColor(93, y).alpha(), 0);
}

// A value's picture sits at the right end of the button and widens it by
// its width and 2, so the title keeps its room; an empty value lets the row
// be hidden, a collapsed row always may.
TEST(DetailRowsRollOverParts, AValuesPictureSitsAtItsRightEndAndAnEmptyValueMayHide)
{
    WTKDetailsView view;
    view.resize(300, 40);
    WTKRolloverLabelRowView *row = view.addRolloverRowView(QStringLiteral("email"), QString());
    WTKRolloverValueButton *value = row->valueButton();
    EXPECT_TRUE(row->canBeHidden());
    value->setTitle(QStringLiteral("ada@example.org"));
    EXPECT_FALSE(row->canBeHidden());
    row->setExpanded(false);
    EXPECT_TRUE(row->canBeHidden());
    row->setExpanded(true);

    const int plain = value->width();
    QImage picture(10, 10, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    value->setImage(picture);
    EXPECT_EQ(value->width(), plain + 10 + 2 + 2);
    QImage shot(value->size(), QImage::Format_ARGB32);
    shot.fill(Qt::white);
    value->render(&shot);
    const int left = value->width() - 10 - 7;
    EXPECT_EQ(shot.pixelColor(left + 5, value->height() / 2), QColor(Qt::red));
    EXPECT_NE(shot.pixelColor(left - 1, value->height() / 2), QColor(Qt::red));

    value->setTitle(QString());
    EXPECT_EQ(value->title(), QStringLiteral("ada@example.org")) << "a null title is ignored";
}

#include "DetailRowsWidgetsTest.moc"

// ----- row labels

// A title too long for the label column is shortened with an ellipsis,
// never drawn past the column (a right-aligned label would lose its start).
TEST(InspectorRowLabel, ATitleTooLongForTheColumnIsShortenedToFit)
{
    const QFontMetrics metrics(WTKDetailRows::boldDetailsFont());
    const QString title = QStringLiteral("Phonetic First Name");
    const int whole = metrics.horizontalAdvance(title);
    const struct {
        const char *what;
        int width;
        bool shortened;
    } cases[] = {
        {"room to spare", whole + 20, false},
        {"exactly its width", whole, false},
        {"the details column", 90, true},
        {"a narrow column", 40, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const QString shown = wtkFittedLabelText(title, metrics, c.width);
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width);
        if (c.shortened) {
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(shown.startsWith(QLatin1String("Ph"))) << shown.toStdString();
        } else {
            EXPECT_EQ(shown, title);
        }
    }
    // The label keeps the whole title: only its drawing is shortened.
    QWidget host;
    QLabel *label = WTKDetailRows::makeRowLabel(&host, QColor(Qt::gray));
    label->setText(title);
    label->setGeometry(0, 0, 90, 20);
    EXPECT_EQ(label->text(), title);
}
