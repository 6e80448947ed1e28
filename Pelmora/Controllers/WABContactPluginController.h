#pragma once

#include "WFKNode.h"
#include "WTKOutlineView.h"
#include "WTKOutlineViewDelegate.h"

#include <QObject>
#include <QPointer>

#include <memory>

class QMimeData;
class QWidget;
class WABContactPluginOvDelegate;
class WTKSplitViewHandler;

// The sources outline at the top of the contacts module's left column: the
// local address book and the sources plug-ins add (sharing, directory
// lookup, map, trash), each a node whose "Controller" names the shared
// object of the source. Selecting a node shows its source in the module.
class WABContactPluginController : public QObject
{
    Q_OBJECT

public:
    static WABContactPluginController *sharedInstance();
    static void resetSharedInstance();
    explicit WABContactPluginController(QObject *parent = nullptr);
    ~WABContactPluginController() override;

    QWidget *pluginView();
    WTKOutlineView *contactPluginOutlineView();
    WABContactPluginOvDelegate *treeDelegate() const { return m_model.get(); }
    QWidget *splitHandler();

    // The class names of the sources asked for a node, in display order
    // (the print-deposit source is asked but never listed).
    static QStringList sourceClassNames();
    // Indentation per level: 16 when a listed node has children, else 0.
    static int indentationFor(const WFKNodeList &nodes);

    // Called by name by the sources' controllers too.
    Q_INVOKABLE void selectPluginNode(const WFKNodePtr &node);
    Q_INVOKABLE WFKNodePtr selectedNode() const;
    // Our own address book's node (a sharing plug-in leaves a peer's node
    // for it when the peer's contacts cannot be shown).
    Q_INVOKABLE void selectLocalPluginNode();
    Q_INVOKABLE void reloadContactPluginNode(const WFKNodePtr &node);
    Q_INVOKABLE void startProgressAnimationForNode(const WFKNodePtr &node);
    Q_INVOKABLE void stopProgressAnimationForNode(const WFKNodePtr &node);
    // Also asked by name by the sharing plug-ins.
    Q_INVOKABLE void startPulseAnimationForNode(const WFKNodePtr &node);
    Q_INVOKABLE void stopPulseAnimationForNode(const WFKNodePtr &node);
    bool isPulsing(const WFKNodePtr &node) const;

    // A drop on a node goes to the controller its "Controller" names, which
    // answers "outlineViewValidateDrop" and "outlineViewAcceptDrop" (the
    // data, the node, the child index: -1 on the node itself). A node whose
    // controller answers neither takes no drop.
    static bool validateDrop(const QMimeData *data, const WFKNodePtr &node, int childIndex);
    static bool acceptDrop(const QMimeData *data, const WFKNodePtr &node, int childIndex);

    // The offline mark of a row is a button: on another row than the
    // selected one it selects that row (which shows its source); on the
    // selected row it shows the source again (a sharing peer then connects
    // again). Nothing for a node that is not offline.
    void cellAction(const WFKNodePtr &node);
    // The offline button of a row, sent by the row's cell: cellAction of the
    // row the button was pressed on.
    Q_INVOKABLE void offlineButtonActivated(QObject *sender);

public Q_SLOTS:
    void applicationIsStarting();
    void loadOutlineViewWithLocalPluginNode();
    void _reloadPluginData(QObject *ignored = nullptr);

Q_SIGNALS:
    void selectedNodeChanged(const WFKNodePtr &node);

private:
    void buildView();
    void selectRow(const WFKNodePtr &node);

    std::unique_ptr<WABContactPluginOvDelegate> m_model;
    QPointer<QWidget> m_pluginView;
    QPointer<WTKOutlineView> m_outline;
    QPointer<class WABContactSourceRowDelegate> m_rowDelegate;
    QPointer<QWidget> m_splitHandler;
    WFKNodePtr m_selectedItem;
    QList<WFKNodePtr> m_pulsing;
};

// The model of the sources outline (only nodes without children can be
// selected) and the outline's delegate: a node's context menu and the
// print command belong to the source its "Controller" names.
class WABContactPluginOvDelegate : public QObject, public WTKOutlineViewDelegate
{
    Q_OBJECT
public:
    explicit WABContactPluginOvDelegate(QObject *parent = nullptr);
    ~WABContactPluginOvDelegate() override;
    class WABNodeListModel *model() const { return m_model.get(); }
    void setPluginsArray(const WFKNodeList &nodes);
    const WFKNodeList &pluginsArray() const;
    WFKNodePtr selectedItem() const { return m_selectedItem; }
    void setSelectedItem(const WFKNodePtr &node) { m_selectedItem = node; }

    // The node's controller's "pluginMenu" (none when it has none).
    static QMenu *menuForNode(const WFKNodePtr &node);
    // Print is sent on to the node's controller; enabled only when that
    // controller prints (every other item is left enabled).
    static void printNode(const WFKNodePtr &node, QObject *sender);
    static bool validateMenuItemForNode(const WFKNodePtr &node, QAction *item);
    std::optional<QMenu *> outlineViewMenuForTableColumn(WTKOutlineView *outline, int column, int row) override;
    // Only a node without children is a source the user can select; a
    // group of sources only opens and closes.
    std::optional<bool> outlineViewShouldSelectItem(WTKOutlineView *outline, const QModelIndex &item) override;

    // The nodes the user opened and has not closed since, each once.
    const WFKNodeList &expansionStateSet() const { return m_expansionStateSet; }
    void outlineViewItemDidExpand(const WFKNodePtr &node);
    void outlineViewItemDidCollapse(const WFKNodePtr &node);

public Q_SLOTS:
    // Printing is the selected source's: sent on when its controller prints.
    void print(QObject *sender);
    bool validateMenuItem(QAction *item);

private:
    std::unique_ptr<class WABNodeListModel> m_model;
    WFKNodePtr m_selectedItem;
    WFKNodeList m_expansionStateSet;
};
