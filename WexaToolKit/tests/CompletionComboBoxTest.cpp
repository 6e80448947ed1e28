#include "GalleryHelper.h"
#include "WTKCompletionComboBox.h"
#include "WTKFieldArtwork.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKStatusWindow.h"
#include "WTKTableView.h"

#include "platform/ui/ArrayController.h"

#include <QLineEdit>
#include <QProxyStyle>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

QVariant city(const QString &name)
{
    return QVariantMap{{QStringLiteral("name"), name}};
}

class Receiver : public QObject
{
    Q_OBJECT
public:
    int actions = 0;
    QObject *sender = nullptr;
public Q_SLOTS:
    void tabbed(QObject *from)
    {
        ++actions;
        sender = from;
    }
};

// A style that opens a list's item on a single click, as some desktops
// are set up to.
class SingleClickStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == SH_ItemView_ActivateItemOnSingleClick)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

class CompletionComboFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        controller.setContent({city(QStringLiteral("Lyon")), city(QStringLiteral("Paris")), city(QStringLiteral("Parma"))});
        auto *layout = new QVBoxLayout(&window);
        box = new WTKCompletionComboBox;
        next = new QLineEdit;
        layout->addWidget(box);
        layout->addWidget(next);
        box->setArrayController(&controller);
        window.resize(200, 80);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setFocus();
    }

    platform::ArrayController controller;
    QWidget window;
    WTKCompletionComboBox *box = nullptr;
    QLineEdit *next = nullptr;
};

} // namespace

TEST_F(CompletionComboFixture, PopupSizeAndListFollowTheController)
{
    EXPECT_EQ(box->completionCell()->BUTTON_WIDTH(), 21);
    EXPECT_EQ(box->arrayController(), &controller);
    box->moveDown();
    WTKStatusWindow *popup = box->cell()->menuWindow();
    ASSERT_TRUE(popup && popup->isVisible());
    EXPECT_EQ(popup->size(), QSize(250, 125)) << "a narrow field gets a 250-point pop-up";
    WTKTableView *table = box->completionCell()->displayTableView();
    ASSERT_EQ(table->model()->rowCount(), 3);
    EXPECT_EQ(table->model()->index(1, 0).data().toString(), QStringLiteral("Paris"));
    EXPECT_EQ(box->cell()->menuButtonImage(), WTKFieldArtwork::toolkitImage(QStringLiteral("pcgcombobox_on")));
    saveGalleryImage(QStringLiteral("completion-combo-popup"), galleryGrab(*popup));
    box->_escapeRequired();
    EXPECT_EQ(box->cell()->menuButtonImage(), WTKFieldArtwork::toolkitImage(QStringLiteral("pcgcombobox_off")));

    window.resize(400, 80);
    QTest::qWait(1);
    box->moveDown();
    EXPECT_EQ(popup->size(), QSize(box->width(), 125)) << "a wider field's pop-up is as wide as the field";
}

// The list is what the pop-up window's keys reach, while the typing stays
// in the field.
TEST_F(CompletionComboFixture, TheListIsThePopupsFirstResponder)
{
    QTest::keyClick(box, Qt::Key_Down);
    WTKStatusWindow *popup = box->cell()->menuWindow();
    ASSERT_TRUE(popup && popup->isVisible());
    EXPECT_EQ(popup->focusWidget(), box->completionCell()->displayTableView());
    EXPECT_TRUE(box->hasFocus());
    QTest::keyClicks(box, QStringLiteral("Pa"));
    EXPECT_EQ(box->text(), QStringLiteral("Pa"));
    box->_escapeRequired();
}

TEST_F(CompletionComboFixture, ArrowsMoveTheSelectionAndStopAtTheEnds)
{
    box->completionCell()->setCurrentValue(QStringLiteral("Lyon"));
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_TRUE(box->_isPopupVisible());
    EXPECT_EQ(box->text(), QStringLiteral("Lyon")) << "an empty field takes the current selection value";
    EXPECT_EQ(box->selectedText(), QStringLiteral("Lyon"));
    EXPECT_EQ(controller.selectionIndex(), 0);

    const qsizetype expected[] = {1, 2, 2};
    for (qsizetype index : expected) {
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_EQ(controller.selectionIndex(), index);
    }
    EXPECT_TRUE(box->completionCell()->displayTableView()->selectionModel()->isRowSelected(2, {}));
    for (qsizetype index : {1, 0, 0}) {
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(controller.selectionIndex(), index);
    }
}

TEST_F(CompletionComboFixture, TabReturnAndARowClick)
{
    Receiver receiver;
    box->setTarget(&receiver);
    box->setAction("tabbed");
    box->moveDown();
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_FALSE(box->_isPopupVisible());
    EXPECT_EQ(receiver.actions, 1) << "Tab sends the action";
    EXPECT_EQ(receiver.sender, box) << "with the control as its argument";
    EXPECT_TRUE(next->hasFocus()) << "and moves on";

    box->setFocus();
    box->moveDown();
    QTest::keyClicks(box, QStringLiteral("x"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->_isPopupVisible()) << "ending editing with Return closes the pop-up";

    box->moveDown();
    WTKTableView *table = box->completionCell()->displayTableView();
    const QRect second = table->visualRect(table->model()->index(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(box->objectValue(), city(QStringLiteral("Paris")));
    EXPECT_EQ(box->text(), QStringLiteral("Paris"));
    EXPECT_FALSE(box->_isPopupVisible());
    EXPECT_TRUE(box->hasFocus()) << "the focus returns to the field";
}

// Return in the open list writes the current selection value; a row click
// writes the row's object, also where the style reports that click as an
// activation of the row too.
TEST_F(CompletionComboFixture, ReturnInTheListAndARowClickOnASingleClickStyle)
{
    box->completionCell()->setCurrentValue(QStringLiteral("Lyon"));
    box->moveDown();
    WTKTableView *table = box->completionCell()->displayTableView();
    table->setCurrentIndex(table->model()->index(2, 0));
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_FALSE(box->_isPopupVisible());
    EXPECT_EQ(box->text(), QStringLiteral("Lyon"));

    SingleClickStyle style;
    table->setStyle(&style);
    box->moveDown();
    ASSERT_TRUE(box->_isPopupVisible());
    const QRect second = table->visualRect(table->model()->index(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_FALSE(box->_isPopupVisible());
    EXPECT_EQ(box->objectValue(), city(QStringLiteral("Paris")));
    EXPECT_EQ(box->text(), QStringLiteral("Paris")) << "the click's choice is not overwritten";
    table->setStyle(nullptr);
}

// The menu button's pictures by mode: open shows the open picture over the
// closed one, closed the reverse, inactive the closed one for both.
TEST_F(CompletionComboFixture, TheMenuButtonShowsEachModesPictures)
{
    const QImage closed = WTKFieldArtwork::toolkitImage(QStringLiteral("pcgcombobox_off"));
    const QImage open = WTKFieldArtwork::toolkitImage(QStringLiteral("pcgcombobox_on"));
    ASSERT_NE(closed, open);
    WTKComboBoxCell *cell = box->cell();
    EXPECT_EQ(cell->mode(), 0);
    EXPECT_EQ(cell->menuButtonImage(), closed);
    EXPECT_EQ(cell->menuButtonAlternateImage(), open);
    box->moveDown();
    EXPECT_EQ(cell->mode(), 1);
    EXPECT_EQ(cell->menuButtonImage(), open);
    EXPECT_EQ(cell->menuButtonAlternateImage(), closed);
    box->_escapeRequired();
    box->setEnabled(false);
    EXPECT_EQ(cell->mode(), -1);
    EXPECT_EQ(cell->menuButtonImage(), closed);
    EXPECT_EQ(cell->menuButtonAlternateImage(), closed);
    box->setEnabled(true);
    EXPECT_EQ(cell->mode(), 0);
    EXPECT_EQ(cell->menuButtonAlternateImage(), open);
}

#include "CompletionComboBoxTest.moc"

// The pop-up list: names in the 11-point system font, rows two points apart
// with a grid line under each (horizontal lines only).
TEST_F(CompletionComboFixture, PopupListHasHorizontalGridLinesOnly)
{
    box->moveDown();
    WTKTableView *table = box->completionCell()->displayTableView();
    ASSERT_TRUE(table->isVisible());
    auto *names = qobject_cast<WTKImageTextCellDelegate *>(table->itemDelegateForColumn(0));
    ASSERT_TRUE(names);
    EXPECT_EQ(names->cell().font().pixelSize(), 11);
    auto *details = qobject_cast<WTKImageTextCellDelegate *>(table->itemDelegateForColumn(1));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->cell().textColor().rgb(), qRgb(85, 85, 85)) << "the second column in the platform's dark gray";
    table->clearSelection();
    const QImage shot = table->viewport()->grab().toImage();
    const QRect first = table->visualRect(table->model()->index(0, 0));
    const QRgb grid = table->palette().color(QPalette::Mid).rgb();
    // The row's last line is the grid colour across the row; the line above
    // it (inside the row) is not.
    const int x = first.left() + first.width() / 2;
    EXPECT_EQ(shot.pixel(x, first.bottom()), grid);
    EXPECT_NE(shot.pixel(x, first.bottom() - 1), grid);
    // No vertical grid line runs down the first column, as far as the list
    // shows it (the information pane takes all but the first hundred points).
    const int edge = std::min(first.right(), shot.width() - 1);
    EXPECT_NE(shot.pixel(edge, first.top() + first.height() / 2), grid);
    box->_escapeRequired();
}
