#pragma once

#include "WABDelayedCalls.h"

#include "WABMainSegmentControl.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <functional>

class WABMainWindow;

// Which module the main window shows: the module actions of the switcher
// and the View menu, the change of the active module controller with its
// three calls, the switch while records are dragged over a segment (the
// segment blinks after 1 s and the module changes 1.7 s after the drag
// entered), and the calendar commands passed to the module shown. A module
// whose controller is not registered is absent: its segment is disabled,
// its tab stays empty and its action does nothing.
class WABModuleSwitcher : public QObject, public WABMainSegmentControlDelegate
{
    Q_OBJECT

public:
    explicit WABModuleSwitcher(WABMainWindow *window, QObject *parent = nullptr);
    ~WABModuleSwitcher() override;

    // The clock of the drag-hover switch (the main loop's timers by default; not owned).
    void setDelayedCalls(WABDelayedCalls *calls);
    // Run after each switch to a module, to refresh the search field's menu.
    void setSearchMenuRefresher(std::function<void()> refresh) { m_refreshSearchMenu = std::move(refresh); }

    // Puts each present module's main view into its empty tab, wires the
    // segments and enables those of present modules. Run again at start, so
    // modules registered after the window was made take part.
    void installModules();
    bool isModulePresent(int tag) const;
    // Modules whose views installModules leaves unbuilt: each tab is filled
    // on the first switch to its module.
    void setModulesBuiltLater(const QSet<int> &tags) { m_buildLater = tags; }
    // A module that started its services only: the first switch to it, once
    // its view is in its tab, tells it to start its views ("startViews").
    void startViewsOnFirstShow(int tag) { m_startViewsPending.insert(tag); }

    QObject *activeMainController() const { return m_active; }
    // The tag of the module shown; -1 before the first switch.
    int activeTag() const;
    void setActiveMainController(QObject *controller);

    // The module action of a tag (the switcher's segment, the View menu).
    void moduleButtonActivated(int tag);
    // The window was shown: the tabs under the list of a module chosen
    // before that start now, laid out in the shown window, so that its first
    // paint has them.
    void windowShown();

    // WABMainSegmentControlDelegate
    Qt::DropActions mainSegmentControlMouseEnteredAtIndex(WABMainSegmentControl *control, int index,
                                                          const QMimeData *pasteboard) override;
    void mainSegmentControlMouseExitedAtIndex(WABMainSegmentControl *control, int index) override;
    // A drag hovers over a segment, or its segment blinks before the switch.
    bool isDragSwitchPending() const { return m_dndTimer != 0 || m_dragSwitch != 0; }

    // Navigation commands ("nextMonth:", ...) go to the module shown when it
    // answers them; period commands ("monthPeriodActivated:", ...) become the
    // module's own operation. False when nothing took the command.
    bool sendNavigationCommand(const QByteArray &selector, QObject *sender);
    bool sendPeriodCommand(const QByteArray &selector);
    // The operation a period command becomes for a module; empty for none.
    static QByteArray periodOperation(const QByteArray &selector, int tag, QString *argument);

Q_SIGNALS:
    // Another module is shown, whichever way it was chosen (its segment,
    // the View menu, a drag resting on its segment, the start).
    void moduleShown(int tag);

private:
    void changeModule(int tag, int index);
    void reallyChangeModule(int tag);
    void moduleSteps(int tag);
    // Puts the module's main view into its tab, when that tab is empty.
    void fillTab(int tag, QObject *controller);
    void bringWindowFront();

    QPointer<WABMainWindow> m_window;
    QPointer<QObject> m_active;
    WABDelayedCalls *m_calls = nullptr;
    // The hover timer of the segment a drag rests on; the drag leaving
    // cancels it.
    WABDelayedCalls::Id m_dndTimer = 0;
    // The switch the segment's blink announces: once the blink has begun it
    // happens, wherever the drag goes.
    WABDelayedCalls::Id m_dragSwitch = 0;
    std::function<void()> m_refreshSearchMenu;
    QSet<int> m_buildLater;
    QSet<int> m_startViewsPending;
    // The local lists whose tabs start once the window is shown.
    QStringList m_tabViewsAtShow;
};
