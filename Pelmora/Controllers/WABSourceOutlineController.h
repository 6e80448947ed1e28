#pragma once

#include "WFKNode.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class QMenu;
class QModelIndex;
class QToolButton;
class QTreeView;
class WTKOutlineView;
class QWidget;
class WABPluginView;
class WABTaskPluginOutlineViewDelegate;

// A module's sources outline: a titled box "Sources" with one row per
// source (the local one always; the sharing plug-in's peers and the trash
// when their classes are registered). Selecting a row hands the node's
// model to its source controller and shows that source in the module. The
// box's corner button switches the calendar of the left column.
//
// The module says what differs: the names below and the local node.
class WABSourceOutlineController : public QObject
{
    Q_OBJECT

public:
    struct Names
    {
        QString outlineName;          // the outline's object name
        QString nodeChangedNotification;
        const char *nodeOperation;    // asked of the other sources for their node
        const char *selectionOperation; // sent to a source whose node was selected
        QStringList otherSources;     // class names, in display order
        QString stringsTable;         // of "Sources" and the button's tool tips
        // The drag types the outline takes; what a drop on a row does is its
        // source controller's to decide (see WABTaskPluginOutlineViewDelegate).
        QStringList dropTypes = {};
        // A source with children opens and closes with the toolkit's
        // triangle cells in their plain theme (the normal one and the one
        // of a pressed triangle) in place of the style's branch marks.
        bool triangleCells = false;
    };

    ~WABSourceOutlineController() override;

    // The box; the outline is built on first call.
    Q_INVOKABLE QWidget *pluginView();
    QTreeView *outlineView();
    QToolButton *resizeButton();
    WABTaskPluginOutlineViewDelegate *treeDelegate() const;

    // What the module controller does with the button and a selected source.
    void setResizeButtonAction(std::function<void()> action) { m_resizeAction = std::move(action); }
    void setDisplayController(std::function<void(QObject *)> display) { m_display = std::move(display); }

    void loadOutlineViewWithLocalPluginNode();
    // Rebuilds the top-level rows from the sources present and restores the
    // selection (row 0 when the selected node is gone).
    Q_INVOKABLE void reloadPluginData();
    Q_INVOKABLE void reloadPluginNode(const WFKNodePtr &node);
    Q_INVOKABLE WFKNodePtr selectedNode() const;
    // Selects the node's row, unless it is already selected.
    Q_INVOKABLE void selectPluginNode(const WFKNodePtr &node);
    // Selects the module's own source (the first row).
    Q_INVOKABLE void selectLocalPluginNode();
    // A source busy loading shows a progress mark in its row until stopped.
    Q_INVOKABLE void startProgressAnimationForNode(const WFKNodePtr &node);
    Q_INVOKABLE void stopProgressAnimationForNode(const WFKNodePtr &node);
    // The source controller of the selected node.
    QObject *selectedController() const;
    // The context menu of a row: its source controller's "pluginMenu", or
    // none (also for no row).
    QMenu *menuForRow(const QModelIndex &index) const;
    // 1: the small calendar is shown (the button offers the normal one).
    void updateResizeButtonWithSize(int size);
    // Indentation of child rows: 16 when a source has children, else 0.
    int indentation() const;

    // A source at work: its row pulses.
    Q_INVOKABLE void startPulseAnimationForNode(const WFKNodePtr &node);
    Q_INVOKABLE void stopPulseAnimationForNode(const WFKNodePtr &node);
    bool isPulsing(const WFKNodePtr &node) const;
    // The offline button of a row: on another row than the selected one it
    // selects that row; on the selected row it tells the source again that
    // it is selected (a peer is then reached again). Nothing for a node
    // that is not offline or not listed.
    void cellAction(const WFKNodePtr &node);
    // The offline button of a row's cell: cellAction of the row it was
    // pressed on.
    Q_INVOKABLE void offlineButtonActivated(QObject *sender);

protected:
    WABSourceOutlineController(Names names, std::function<WFKNodePtr()> localNode);

private:
    void build();
    void selectionChanged();
    void selectionDidChange();
    QString text(const char *source) const;
    static QObject *controllerOfNode(const WFKNodePtr &node);
    // The groups the user folded, kept across rebuilds.
    bool isFoldedByUser(const WFKNodePtr &node) const;
    void groupFolded(const QModelIndex &index, bool folded);

    Names m_names;
    std::function<WFKNodePtr()> m_localNode;
    // The views live in the window that shows them and go with it: the
    // shared controller then builds them again when next asked.
    QPointer<WABPluginView> m_pluginView;
    QPointer<WTKOutlineView> m_outline;
    QPointer<QToolButton> m_resizeButton;
    QPointer<WABTaskPluginOutlineViewDelegate> m_delegate;
    QPointer<class WABContactSourceRowDelegate> m_rowDelegate;
    bool m_keepingSelection = false;
    std::function<void()> m_resizeAction;
    std::function<void(QObject *)> m_display;
    QList<std::weak_ptr<WFKNode>> m_foldedGroups;
};
