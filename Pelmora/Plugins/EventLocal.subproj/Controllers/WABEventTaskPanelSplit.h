#pragma once

#include "WABCalendarDetailsViewController.h"

#include <QPointer>
#include <QSplitter>

#include <functional>
#include <optional>

class WABMetalOnOffButton;
class WABRelatedTasksPanel;

// The details side of the Events tab: the event inspector above, the tasks
// panel of the tasks module below it (added on first need), shown and
// hidden by the "Related Tasks" button of the inspector's bottom bar, with
// its height remembered across launches. The panel comes from the given
// provider and is driven as a WABRelatedTasksPanel; without one the button
// does nothing.
// The divider stays 230 from the top and, while the panel shows, 150 from
// the bottom; dragged further down it hides the panel. The panel's header
// grip (its "taskForEventHandlerView") drags the divider too, and a double
// click on the divider hides or shows the panel: shown again that way it
// takes the length the divider remembers (the height it was hidden at, or
// the one launch or the button gave it; 200 after a launch with the panel
// hidden), and the stored height is left alone.
class WABEventTaskPanelSplit : public QSplitter
{
    Q_OBJECT

public:
    static inline const QString hideKey = QStringLiteral("3.2_HideThisView");
    static inline const QString positionKey = QStringLiteral("3.2_TaskForEventShowViewPosition");
    static constexpr int defaultHeight = 200;
    static constexpr int minimumShownHeight = 150;
    static constexpr int minimumDetailsHeight = 230;

    // `bottomBar` receives the button (unless "3.2_HideThisView" is on).
    WABEventTaskPanelSplit(QWidget *details, QWidget *bottomBar, std::function<QObject *()> panel,
                           QWidget *parent = nullptr);

    WABMetalOnOffButton *relatedTasksButton() const { return m_button; }
    bool isPanelShown() const;
    int panelHeight() const;
    // The button's action.
    void showTaskForEventsActivated();
    void setPanelShown(bool shown);
    // A double click on the divider.
    void toggleByDoubleClick();
    // The height a double click shows the panel at.
    int rememberedLength() const { return m_rememberedLength; }
    // At launch and at quit: the stored height.
    void restorePanel(int windowHeight);
    void savePanel() const;

    // The height a launch gives the panel from the stored height: 0 keeps
    // it hidden, a height not below the window's height less 100 is
    // replaced by the default.
    static int restoredHeight(double stored, int windowHeight);
    // Shown again by the button: at least the minimum shown height.
    static int shownHeight(double stored);
    // Where the "Related Tasks" button sits in a bottom bar that wide: 230
    // in the bar as the details pane lays it out, keeping its distance from
    // the bar's right end as the bar widens or narrows.
    static int relatedTasksButtonX(int barWidth);
    static constexpr int designBarWidth = WABCalendarDetailsViewController::bottomBarWidth;
    static constexpr int designButtonX = 230;

Q_SIGNALS:
    // The panel was shown or hidden by the button or the divider.
    void panelToggled();

protected:
    QSplitterHandle *createHandle() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    WABRelatedTasksPanel *panel() const;
    QWidget *panelView();
    void layOut(int panelHeight);
    void showPanelAt(int height);
    void hidePanel();
    void dividerMoved(int position);

    std::function<QObject *()> m_panelProvider;
    QPointer<QObject> m_panel;
    QPointer<QWidget> m_panelView;
    QPointer<QWidget> m_grip;
    // While the grip is dragged: where the press was and the divider then.
    std::optional<int> m_gripPressY;
    int m_gripPressDivider = 0;
    WABMetalOnOffButton *m_button = nullptr;
    QPointer<QWidget> m_bottomBar;
    int m_rememberedLength = defaultHeight;
};
