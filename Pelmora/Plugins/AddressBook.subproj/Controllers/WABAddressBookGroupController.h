#pragma once

#include "WABGroupTree.h"

#include "WFKNode.h"
#include "WABGroupOutlineView.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <functional>
#include <memory>

class QWidget;
class WABGroupOvDelegate;

// The group outline of the contacts module: builds the tree of groups,
// categories, smart groups and projects from the stores, keeps the selected
// node, the section filters ("WABGroupViewFilter") and the display mode
// ("WABGroupViewDisplayMode"), and brings the selection back after every
// rebuild (All contacts when the selected node is gone).
class WABAddressBookGroupController : public QObject
{
    Q_OBJECT

public:
    explicit WABAddressBookGroupController(QObject *parent = nullptr);
    ~WABAddressBookGroupController() override;

    // The projects with contacts (none until the projects module gives them).
    void setProjectSource(std::function<QList<WABGroupTree::Project>()> source);
    void setEnterpriseTest(std::function<bool(const QString &)> test);

    QWidget *groupView();
    WABGroupOutlineView *groupOutlineView();
    WABGroupOvDelegate *outlineModel() const { return m_model.get(); }

    const WFKNodeList &ABArray() const { return m_ABArray; }
    WFKNodePtr ABNode() const { return m_ABNode; }
    WFKNodePtr contactsNode() const { return m_contactsNode; }
    WFKNodePtr importNode() const { return m_importNode; }
    void setImportNode(const WFKNodePtr &node) { m_importNode = node; }
    WFKNodePtr selectedGroupNode() const { return m_selectedGroupNode; }
    void setSelectedGroupNode(const WFKNodePtr &node) { m_selectedGroupNode = node; }
    QString selectedGroupUID() const;

    qint64 filters() const { return m_filters; }
    bool containsFilter(qint64 mask) const { return (m_filters & mask) == mask; }
    void addFilter(qint64 mask);
    void removeFilter(qint64 mask);
    qint64 displayMode() const;
    void setDisplayMode(qint64 mode);
    // Toggles a filter bit or sets the mode, rebuilds and reselects.
    void modifyGroupViewFilter(qint64 bit);
    void modifyGroupViewMode(qint64 mode);

    void applicationIsStarting();
    void buildNodes();
    // nullptr for an empty uid gives All contacts; else the first top-level
    // subtree holding the uid.
    WFKNodePtr findNodeForUid(const QString &uid) const;
    // Rebuild keeping the selection: the node of the same uid, or All contacts.
    // notify re-sends the selection when the row did not change.
    void rebuildAndReselect(bool expand, bool notify);
    void selectNode(const WFKNodePtr &node, bool notify);
    void updateNumberOfMembersOfNode(const WFKNodePtr &node);
    void contactStoreChanged();

    // The unique ids drawn highlighted (groups and categories of the selected contacts).
    QSet<QString> highlightedContactGroups() const { return m_highlighted; }
    void setHighlightedContactGroups(const QSet<QString> &ids);

Q_SIGNALS:
    // A node was chosen in the outline (the list shows it).
    void nodeSelected(const WFKNodePtr &node);

private:
    WABGroupTree::Input input() const;
    void buildView();

    WFKNodeList m_ABArray;
    WFKNodePtr m_contactsNode;
    WFKNodePtr m_ABNode;
    WFKNodePtr m_importNode;
    WFKNodePtr m_selectedGroupNode;
    qint64 m_filters = 0;
    QSet<QString> m_highlighted;
    std::function<QList<WABGroupTree::Project>()> m_projects;
    std::function<bool(const QString &)> m_isEnterprise;
    std::unique_ptr<WABGroupOvDelegate> m_model;
    QPointer<QWidget> m_groupView;
    QPointer<WABGroupOutlineView> m_outline;
    bool m_selecting = false;
};
