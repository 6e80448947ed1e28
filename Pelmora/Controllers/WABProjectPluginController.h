#pragma once

#include "WABProjectLocalModel.h"

#include "WFKNode.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QListWidget;
class QMenu;
class QMimeData;
class QWidget;
class WABProject;

// The source list of the projects tab, "Sources": one row per source node of
// the projects model (active projects, archive, trash), each with its icon
// and, when "ShowItems" is on, its project count. Selecting a row shows the
// node's controller in the module; the rows are rebuilt on
// "WABProjectNodeChangedNotification".
class WABProjectPluginController : public QObject
{
    Q_OBJECT

public:
    explicit WABProjectPluginController(WABProjectLocalModel *model, QObject *parent = nullptr);
    ~WABProjectPluginController() override;

    // Built on first call.
    QWidget *pluginView();
    QListWidget *outlineView() const { return m_outline; }
    // The resize grip in the right corner of the pane's title band.
    QWidget *splitHandler();

    WFKNodePtr selectedNode() const;
    int selectedBoxIndex() const;
    // Whether a row shows its count: a count above 0 while "ShowItems" is on.
    static bool showsCount(const WFKNodePtr &node, bool showItems);

    // "%1 - %2": the program's name and the node's window title.
    static QString windowTitleForNode(const QString &programName, const WFKNodePtr &node);

    // Projects dropped on a row go to the controller of its box: `accepts`
    // says whether the box takes them, `drop` moves them there.
    struct ProjectDrop
    {
        std::function<bool(int box)> accepts;
        std::function<bool(const QList<WABProject *> &projects, int box)> drop;
    };
    void setProjectDrop(ProjectDrop drop) { m_projectDrop = std::move(drop); }
    // A right-click on a row shows the menu of the row's controller (none
    // when it has none); the provider answers it for the row's box.
    using MenuProvider = std::function<QMenu *(int box)>;
    void setMenuProvider(MenuProvider provider) { m_menuProvider = std::move(provider); }
    // The menu a right-click on that row shows; null for no row or no menu.
    QMenu *menuForRow(int row) const;
    // Only drags that carry projects of the store are taken.
    bool canDropProjects(const QMimeData *data, int row) const;
    bool dropProjects(const QMimeData *data, int row);

public Q_SLOTS:
    // The local, archive and trash nodes, then the outline redrawn.
    void loadOutlineViewWithLocalPluginNode();
    // Rebuilds the rows and selects the node selected before (row 0 when it is gone).
    void rebuildNodes();
    void reloadProjectPluginNode(int boxIndex);
    // Selects the row of the node's box unless it is the selected row; a
    // null node selects the active projects.
    void selectPluginNode(const WFKNodePtr &node = {});
    void selectBox(int boxIndex);

Q_SIGNALS:
    // The user or the program selected a node.
    void nodeSelected(int boxIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectionChanged();
    int boxOfRow(int row) const;

    QPointer<WABProjectLocalModel> m_model;
    std::unique_ptr<QWidget> m_view;
    QListWidget *m_outline = nullptr;
    QWidget *m_splitHandler = nullptr;
    WFKNodeList m_nodes;
    ProjectDrop m_projectDrop;
    MenuProvider m_menuProvider;
};
