#pragma once

#include "WFKNode.h"

#include "WTKSplitView.h"

#include <QObject>
#include <QPointer>
#include <QStackedWidget>

class QAction;
class QStackedWidget;
class QWidget;

// The contacts module of the main window: the sources outline above the
// group view of the selected source on the left, the display view of that
// source on the right. It owns no contact data: every action goes to the
// source selected in the sources outline (found by the class name in the
// node's "Controller").
class WABContactController : public QObject
{
    Q_OBJECT

public:
    static WABContactController *sharedInstance();
    static void resetSharedInstance();
    explicit WABContactController(QObject *parent = nullptr);
    ~WABContactController() override;

    // Divider limits: the left column between 80 and 250 points; the sources
    // view between 100 and three quarters of the window's height.
    static int constrainVertical(int proposed);
    static int constrainHorizontal(int proposed, int windowHeight);
    // The saved sources height, or 200 when it lies outside 10 .. window height - 100.
    static int checkedSourcesHeight(double saved, int windowHeight, bool *reset = nullptr);

    // The left column beside the source's display; the sources above the
    // source's group view. The sources' resize grip drags the first too.
    WTKSplitView *verticalSplitView() const { return m_vertSplitView; }
    WTKSplitView *horizontalSplitView() const { return m_horizSplitView; }
    QStackedWidget *displayTabView() const { return m_displayTabView; }
    QStackedWidget *groupTabView() const { return m_groupTabView; }
    // The identifiers of the tabs (source class names), in order.
    QStringList tabIdentifiers() const;
    void updateContactMainViewForPluginNode(const WFKNodePtr &node);

public Q_SLOTS:
    QWidget *contactMainView();
    QObject *activeSubController() const;
    // The window title the selected source gives ("WindowTitle" of its
    // node); empty when it gives none.
    QString shownWindowTitle() const;
    void applicationIsStarting();
    void applicationIsTerminating();
    void willEscapeMainController() {}
    void willBecomeMainController() {}
    void didBecomeMainController() {}
    // Around a live resize of the main window: the left column keeps its
    // width and the sources their height; a group view under 100 points
    // is first given 100 and then follows the window instead.
    void lockSplitViews();
    void unlockSplitViews();
    void searchActivated(QObject *sender);
    // The main menu's items while the module is shown, by the source shown:
    // the group commands are its group outline's to validate (disabled
    // without one); new tasks, events and projects for contacts, showing
    // the contacts as list or covers and their activities only apply to
    // the local address book itself; everything else is the source's.
    // Nothing applies without a source.
    bool validateMenuItem(QAction *item);
    void export_(QObject *sender);
    void exportAll(QObject *sender);
    void exportGroup(QObject *sender);
    void addContact(QObject *sender);
    void addGroup(QObject *sender);
    void openInSeparateWindow();
    void displayText(const QString &text);
    // The shell's call: shows the node selected in the sources outline.
    void updateContactMainViewForPluginNode(QObject *ignored);

private:
    void addSourceTabs(const QString &name, QObject *controller);
    // Whether the contacts are the module the main window shows.
    bool isShownModule() const;

    QPointer<WTKSplitView> m_vertSplitView;
    QPointer<WTKSplitView> m_horizSplitView;
    QPointer<QStackedWidget> m_displayTabView;
    QPointer<QStackedWidget> m_groupTabView;
};
