#include "GalleryHelper.h"
#include "WTKComboBox.h"
#include "WTKComboBoxCell.h"
#include "WTKComboBoxDelegate.h"
#include "WTKFieldArtwork.h"
#include "WTKMenuAdditions.h"
#include "WTKStatusWindow.h"

#include "platform/foundation/NotificationCenter.h"

#include <QAction>
#include <QApplication>
#include <QMouseEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

namespace {

class ActionTarget : public QObject
{
    Q_OBJECT
public:
    QList<QObject *> senders;
public Q_SLOTS:
    void info(QObject *sender) { senders << sender; }
    void choose(QObject *sender) { senders << sender; }
};

// A window with two combo boxes whose delegate handles the pop-up keys, as
// a client sets it, and a plain field below them.
class ComboFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        first = new WTKComboBox;
        second = new WTKComboBox;
        first->setDelegate(&keys);
        second->setDelegate(&keys);
        other = new QLineEdit;
        for (QWidget *w : {static_cast<QWidget *>(first), static_cast<QWidget *>(second), static_cast<QWidget *>(other)})
            layout->addWidget(w);
        window.resize(260, 140);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        first->setFocus();
    }
    QPoint menuButton(WTKComboBox *box) const { return QPoint(box->width() - 5, box->height() / 2); }

    WTKComboBoxDelegate keys;
    QWidget window;
    WTKComboBox *first = nullptr;
    WTKComboBox *second = nullptr;
    QLineEdit *other = nullptr;
};

} // namespace

TEST(ComboBoxGeometry, ButtonZonesTextRectAndPopupPlace)
{
    const QRectF frame(0, 0, 200, 24);
    struct Case { qreal x; qreal action; WTKComboBoxZone zone; };
    const Case cases[] = {
        {5, 0, WTKComboBoxZone::Text},    {5, 20, WTKComboBoxZone::Action}, {19.9, 20, WTKComboBoxZone::Action},
        {20, 20, WTKComboBoxZone::Text},  {180, 20, WTKComboBoxZone::Text}, {181, 20, WTKComboBoxZone::Menu},
        {199, 0, WTKComboBoxZone::Menu},
    };
    for (const Case &c : cases)
        EXPECT_EQ(wtkComboBoxZoneAt(c.x, frame, c.action, 19), c.zone) << c.x << " with action " << c.action;
    EXPECT_EQ(wtkComboBoxTextRect(frame, 20, 19), QRectF(20, 0, 161, 24));
    EXPECT_EQ(wtkComboBoxPopupOrigin(QPoint(40, 60), 24), QPoint(41, 85));

    WTKComboBoxCell cell;
    EXPECT_EQ(cell.BUTTON_WIDTH(), 19);
    EXPECT_EQ(cell.BUTTON_HEIGHT(), 24);
    EXPECT_EQ(cell.ACTIONBUTTON_WIDTH(), 0);
    cell.setControlSize(WTKControlSize::Small);
    EXPECT_EQ(cell.BUTTON_WIDTH(), 12);
    EXPECT_EQ(cell.BUTTON_HEIGHT(), 21);
    cell.setActionButtonEnabled(true);
    EXPECT_EQ(cell.ACTIONBUTTON_WIDTH(), 20);
    EXPECT_EQ(cell.ACTIONBUTTON_HEIGHT(), 21);
}

TEST_F(ComboFixture, DownArrowOpensEscapeAndTabClose)
{
    QTest::keyClick(first, Qt::Key_Down);
    ASSERT_TRUE(first->_isPopupVisible());
    EXPECT_EQ(first->cell()->mode(), 1);
    WTKStatusWindow *popup = first->cell()->menuWindow();
    EXPECT_EQ(popup->size(), QSize(first->width(), 100)) << "first size: the field's width by 100";
    EXPECT_EQ(popup->pos(), wtkComboBoxPopupOrigin(first->mapToGlobal(QPoint(0, 0)), first->height()));

    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_FALSE(first->_isPopupVisible());
    EXPECT_EQ(first->cell()->mode(), 0);

    QTest::keyClick(first, Qt::Key_Down);
    ASSERT_TRUE(first->_isPopupVisible());
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_FALSE(first->_isPopupVisible());
    EXPECT_TRUE(second->hasFocus()) << "Tab still moves the focus";

    // Escape in the pop-up window itself closes it too.
    QTest::keyClick(first, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_FALSE(first->_isPopupVisible());

    // The field's own delegate hears the text but takes no keys: without a
    // delegate set, the down arrow stays the text field's.
    second->setDelegate(nullptr);
    second->setFocus();
    QTest::keyClick(second, Qt::Key_Down);
    EXPECT_FALSE(second->_isPopupVisible());
    EXPECT_EQ(second->delegate(), nullptr);
}

// The open list goes out of sight while the application is in the
// background and is there again, still open, when it returns; it then
// closes as usual.
TEST_F(ComboFixture, AnOpenListComesBackWithTheApplication)
{
    QTest::keyClick(first, Qt::Key_Down);
    ASSERT_TRUE(first->_isPopupVisible());
    WTKStatusWindow *popup = first->cell()->menuWindow();
    const QPoint placed = popup->pos();

    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(popup->isVisible());
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(first->_isPopupVisible()) << "the list the button shows open is there again";
    EXPECT_EQ(first->cell()->mode(), 1);
    EXPECT_EQ(popup->pos(), placed);

    QTest::keyClick(first, Qt::Key_Escape);
    EXPECT_FALSE(first->_isPopupVisible());
    EXPECT_EQ(first->cell()->mode(), 0);
}

TEST_F(ComboFixture, OpeningOneClosesTheOtherAndAPressElsewhereCloses)
{
    first->moveDown();
    second->moveDown();
    EXPECT_TRUE(second->_isPopupVisible());
    EXPECT_FALSE(first->_isPopupVisible()) << "a second pop-up closes the first";
    EXPECT_EQ(first->cell()->mode(), 0);

    // Anybody may post the notification.
    platform::NotificationCenter::defaultCenter().postNotification(WTKComboBoxCell::willPopUpNotification, nullptr);
    EXPECT_FALSE(second->_isPopupVisible());

    first->moveDown();
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(first->_isPopupVisible()) << "a press elsewhere closes it";

    first->moveDown();
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(30, first->height() / 2));
    EXPECT_FALSE(first->_isPopupVisible()) << "so does a press in the field's text";

    first->moveDown();
    auto *inside = new QWidget;
    inside->resize(120, 60);
    first->setContentViewOfPopupWindow(inside);
    EXPECT_EQ(first->cell()->menuWindow()->size(), QSize(120, 60));
    QTest::mouseClick(inside, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(first->_isPopupVisible()) << "a press inside the pop-up keeps it";
}

TEST_F(ComboFixture, MenuButtonTogglesAndOneEventIsTrackedOnce)
{
    QTest::mouseClick(first, Qt::LeftButton, {}, menuButton(first));
    EXPECT_TRUE(first->_isPopupVisible());
    QTest::mouseClick(first, Qt::LeftButton, {}, menuButton(first));
    EXPECT_FALSE(first->_isPopupVisible()) << "the menu button closes an open pop-up";
    EXPECT_TRUE(first->hasFocus());

    QMouseEvent press(QEvent::MouseButtonPress, QPointF(menuButton(first)), first->mapToGlobal(QPointF(menuButton(first))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    press.setTimestamp(4242);
    EXPECT_TRUE(first->cell()->trackMouse(&press, QRectF(first->rect())));
    EXPECT_TRUE(first->_isPopupVisible());
    EXPECT_FALSE(first->cell()->trackMouse(&press, QRectF(first->rect()))) << "the same event again does nothing";
    EXPECT_TRUE(first->_isPopupVisible());
}

TEST_F(ComboFixture, ActionButtonDisabledControlAndTooltip)
{
    ActionTarget target;
    first->setActionButtonEnabled(true);
    first->setActionButtonTarget(&target);
    first->setActionButtonAction("info");
    first->setActionButtonToolTip(QStringLiteral("Details"));
    EXPECT_EQ(first->textMargins().left(), 20) << "with the action button the text starts 20 points further right";
    EXPECT_EQ(first->textMargins().right(), 19);
    EXPECT_EQ(first->cell()->actionButtonToolTipRect(), QRectF(0, 0, 20, 24));

    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(8, first->height() / 2));
    ASSERT_EQ(target.senders.size(), 1);
    EXPECT_EQ(target.senders.first(), first->cell()) << "the action goes with the cell as argument";

    first->setEnabled(false);
    EXPECT_EQ(first->cell()->mode(), -1);
    EXPECT_EQ(first->cell()->menuButtonImage(), WTKFieldArtwork::toolkitImage(QStringLiteral("combobox_off")));
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(8, first->height() / 2));
    QTest::mouseClick(first, Qt::LeftButton, {}, menuButton(first));
    EXPECT_EQ(target.senders.size(), 1);
    EXPECT_FALSE(first->_isPopupVisible()) << "a disabled combo box ignores its buttons";
}

// The text cursor shows over the text only: the action button at the left
// and the menu button at the right keep the arrow.
TEST_F(ComboFixture, TextCursorOnlyOverTheText)
{
    first->setActionButtonEnabled(true);
    const int middle = first->height() / 2;
    const struct {
        int x;
        Qt::CursorShape shape;
    } cases[] = {{8, Qt::ArrowCursor},
                 {first->width() / 2, Qt::IBeamCursor},
                 {first->width() - 5, Qt::ArrowCursor},
                 {25, Qt::IBeamCursor}};
    for (const auto &c : cases) {
        const QPointF at(c.x, middle);
        QMouseEvent move(QEvent::MouseMove, at, first->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(first, &move);
        EXPECT_EQ(first->cursor().shape(), c.shape) << c.x;
    }
}

TEST_F(ComboFixture, RenderingShowsTheMenuButtonOfEachMode)
{
    first->setText(QStringLiteral("Paris"));
    second->setText(QStringLiteral("Lyon"));
    second->setActionButtonEnabled(true);
    second->moveDown();
    const QImage closed = galleryGrab(*first);
    const QImage open = galleryGrab(*second);
    saveGalleryImage(QStringLiteral("combo-box"), galleryRow({closed, open}));

    const int y = first->height() / 2;
    const QColor closedButton = closed.pixelColor(closed.width() - 5, y - 6);
    const QColor openButton = open.pixelColor(open.width() - 5, y - 6);
    EXPECT_GT(closedButton.lightness(), 180) << "closed: a light button";
    EXPECT_LT(openButton.lightness(), 170) << "open: the pressed, darker button";
    // The action button's badge shows at the left of the second field.
    bool badge = false;
    for (int x = 2; x < 18 && !badge; ++x)
        badge = open.pixelColor(x, y).saturation() > 40;
    EXPECT_TRUE(badge);
}

TEST(MenuAdditions, RemoveAllItemsAndItemsWithTargets)
{
    QMenu menu;
    for (const char *title : {"One", "Two", "Three"})
        menu.addAction(QString::fromLatin1(title));
    WTKMenuAdditions::removeAllItems(&menu);
    EXPECT_TRUE(menu.actions().isEmpty());
    WTKMenuAdditions::removeAllItems(&menu);

    QAction *small = WTKMenuAdditions::addItemWithSmallTitle(&menu, QStringLiteral("Copy"), "copy:");
    EXPECT_EQ(small->font().pointSize(), 11);
    EXPECT_EQ(menu.actions().size(), 1);

    ActionTarget target;
    std::unique_ptr<QAction> item(WTKMenuAdditions::menuItemWithTitle(QStringLiteral("Paris"), "choose:", &target, {},
                                                                      QStringLiteral("FR-75")));
    EXPECT_EQ(item->data().toString(), QStringLiteral("FR-75"));
    item->trigger();
    ASSERT_EQ(target.senders.size(), 1);
    EXPECT_EQ(target.senders.first(), item.get());
}

#include "ComboBoxTest.moc"
