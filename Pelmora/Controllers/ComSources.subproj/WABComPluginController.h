#pragma once

#include "WABComCenterSmartFilter.h"
#include "WABContactSourcesOutlineView.h"
#include "WABFilterRows.h"

#include <QObject>
#include <QPointer>

class QStandardItemModel;
class QToolButton;
class WABComPluginController;

// The outline of communication sources: a device opens and closes with the
// sources' triangle cells; the arrow keys collapse and expand, or move the
// focus to the neighbouring lists when there is nothing to fold.
class WABComPluginOutlineView : public WABContactSourcesOutlineView
{
    Q_OBJECT

public:
    explicit WABComPluginOutlineView(WABComPluginController *controller, QWidget *parent = nullptr);

    using WABContactSourcesOutlineView::edit;

public Q_SLOTS:
    // Edit > Delete and the edit command while the outline has the focus:
    // they delete or edit the selected smart filter, and are off on any
    // other row.
    void delete_(QObject *sender);
    void edit(QObject *sender);
    bool validateMenuItem(QAction *item);

Q_SIGNALS:
    void moveRightRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    WABComPluginController *m_controller;
};

// The "Sources" pane of the communication center: the store-wide source,
// one source per kind, the user's smart filters (kept in
// "CommunicationSmartFilters.data") and the devices of a backup folder.
// Every selection goes to the module controller through sourceSelected().
class WABComPluginController : public QObject
{
    Q_OBJECT

public:
    static WABComPluginController *sharedInstance();
    // Tests: drops the shared instance (the next call makes a new one).
    static void resetSharedInstance();

    explicit WABComPluginController(QObject *parent = nullptr);
    ~WABComPluginController() override;

    // The folder of the filter file (the communication store's folder by default).
    void setFolder(const QString &folder);
    QString smartFiltersFilePath() const;

    QWidget *pluginView();
    WABComPluginOutlineView *pluginOutlineView();
    // The title band's button that switches the calendar below between its
    // two sizes (it sends resizeButtonClicked()).
    QToolButton *resizeButton();
    // 1: the small calendar is shown (the button offers the normal one).
    void updateResizeButtonWithSize(int size);

    // (Re)builds the tree: the kinds, the smart filters from their file (the
    // defaults when there is none), the devices.
    Q_INVOKABLE void loadOutlineViewWithLocalPluginNode();
    const WFKNodeList &pluginsArray() const { return m_plugins; }
    void setPluginsArray(const WFKNodeList &plugins);
    const QList<WABComCenterSmartFilterPtr> &smartFiltersArray() const { return m_filters; }
    // The names of the top-level rows and their children, depth first.
    QStringList rowNames() const;

    Q_INVOKABLE WFKNodePtr selectedNode() const;
    void selectPluginNode(const WFKNodePtr &node);
    void reloadComPluginNode(const WFKNodePtr &node);

    // The smart-filter commands.
    Q_INVOKABLE void newComSmartFilterActivated(QObject *sender = nullptr);
    Q_INVOKABLE void editComSmartFilterActivated(QObject *sender = nullptr);
    Q_INVOKABLE void deleteComSmartFilterActivated(QObject *sender = nullptr);
    bool canEditSelectedFilter() const;
    // What the rule editor hands back: a new filter (no context) or an edit
    // of the context row. An empty predicate (a cancelled editor) changes nothing.
    void smartListDataSourceDidFinishEditing(const QString &title, const QString &predicateFormat,
                                             const QVariantMap &userInfo, const WFKNodePtr &context);

    // The artwork of a row ("WCMKCoreCall", "SmartFilter", "Device", ...,
    // as WABComCenterArtwork::sourceIcon draws it).
    static QString iconKindOf(const QVariantMap &data);
    // How a row is drawn: a title row bold in the group look, set lower
    // (5 points on the first row, 10 on the others), indented 13 when it
    // holds rows; any other row bold when it holds rows, indented 16 after
    // its icon when it stands alone at the top level, with the Find button
    // while it keeps a search.
    static WABFilterRowLook rowLook(const QVariantMap &data, bool firstRow, bool hasChildren, bool hasParent);
    // Whether a node is a title row, a smart filter, selectable.
    static bool isTitle(const WFKNodePtr &node);
    static bool isSelectable(const WFKNodePtr &node);

Q_SIGNALS:
    void sourceSelected(const WFKNodePtr &node);
    // The rule editor is wanted, for a new filter (nullptr) or to edit that one.
    void editorRequested(const WFKNodePtr &filter);
    // The filter file could not be read; it was moved to keptAs (empty: it stayed).
    void smartFiltersUnreadable(const QString &path, const QString &keptAs, const QString &error);
    void moveRightRequested();
    void resizeButtonClicked();

private:
    void reloadOutline();
    WFKNodePtr titleNode(const QString &name) const;
    void makeDevices(WFKNodeList &plugins);
    void applyDevicesFolding();
    // Writes the filter file; a failure is logged under the caller's name.
    void writeFilters(const char *method);
    void selectionChanged();
    QModelIndex indexOfNode(const WFKNode *node) const;

    QString m_folder;
    QPointer<QWidget> m_pluginView;
    QPointer<WABComPluginOutlineView> m_outline;
    QPointer<QToolButton> m_resizeButton;
    QStandardItemModel *m_model = nullptr;
    WFKNodeList m_plugins;
    QList<WABComCenterSmartFilterPtr> m_filters;
    WFKNodePtr m_smartFiltersNode;
    WFKNodePtr m_devicesNode;
    WFKNodePtr m_selected;
    // The rows unfolded in this run, unfolded again after every reload.
    WFKNodeList m_expanded;
    bool m_reloading = false;
    // A backup folder with entries was seen: rows fold and are indented.
    bool m_devicesFold = false;
};
