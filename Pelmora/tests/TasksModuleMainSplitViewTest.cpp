// The split view whose divider only toggles the tasks module's calendar
// size: a left double click on the divider asks the module controller to
// switch, and no press drags the divider.

#include "TaskMainSplitView.h"

#include "WTKSplitView.h"
#include "WTKSplitViewAdditions.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands for the module controller: counts the toggles asked of it.
class ToggleRecorder : public QObject
{
    Q_OBJECT

public:
    int toggles = 0;

public Q_SLOTS:
    void switchCalendarControlSize() { ++toggles; }
};

// Two panes side by side, the first 120 wide, shown offscreen.
struct SplitFixture
{
    explicit SplitFixture(std::unique_ptr<WTKSplitView> splitView)
        : view(std::move(splitView))
    {
        view->setVertical(true);
        view->addWidget(new QWidget);
        view->addWidget(new QWidget);
        view->resize(400, 200);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        WTKSplitViewAdditions::adjustTwoSubviewsWithFirst(*view, 120, -1);
    }
    QSplitterHandle *divider() const { return view->handle(1); }
    QPoint dividerCentre() const { return divider()->rect().center(); }
    int firstWidth() const { return view->sizes().value(0); }

    // A press on the divider, a move 40 points to the right with the button
    // held, and the release.
    void drag()
    {
        const QPoint from = dividerCentre();
        const QPoint to = from + QPoint(40, 0);
        const auto send = [this](QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                                 Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(at), QPointF(divider()->mapToGlobal(at)), button, held, {});
            QApplication::sendEvent(divider(), &event);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    }

    std::unique_ptr<WTKSplitView> view;
};

TEST(TasksModuleMainSplitView, OnlyALeftDoubleClickOnTheDividerTogglesAndNothingDragsIt)
{
    // The plain split view first: the same drag moves its divider, so the
    // drag below would show if the toggling view let one through.
    {
        SplitFixture plain(std::make_unique<WTKSplitView>());
        plain.drag();
        EXPECT_EQ(plain.firstWidth(), 160);
    }

    enum class Action { LeftDoubleClick, RightDoubleClick, SingleClick, Drag };
    const struct
    {
        const char *name;
        Action action;
        int toggles;
    } cases[] = {
        {"left double click", Action::LeftDoubleClick, 1},
        {"right double click", Action::RightDoubleClick, 0},
        {"single click", Action::SingleClick, 0},
        {"drag", Action::Drag, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *toggling = new TaskMainSplitView;
        ToggleRecorder module;
        toggling->setModuleController(&module);
        SplitFixture f{std::unique_ptr<WTKSplitView>(toggling)};
        switch (c.action) {
        case Action::LeftDoubleClick:
            QTest::mouseDClick(f.divider(), Qt::LeftButton, {}, f.dividerCentre());
            break;
        case Action::RightDoubleClick:
            QTest::mouseDClick(f.divider(), Qt::RightButton, {}, f.dividerCentre());
            break;
        case Action::SingleClick:
            QTest::mouseClick(f.divider(), Qt::LeftButton, {}, f.dividerCentre());
            break;
        case Action::Drag:
            f.drag();
            break;
        }
        EXPECT_EQ(module.toggles, c.toggles);
        EXPECT_EQ(f.firstWidth(), 120) << "the divider stays where it was";
    }
}

} // namespace

#include "TasksModuleMainSplitViewTest.moc"
