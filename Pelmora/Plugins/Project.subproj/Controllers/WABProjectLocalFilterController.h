#pragma once

#include "WABProjectLocalModel.h"

#include "WABProjectFilterController.h"
#include "WABProjectSidebarRows.h"

#include "WTKSmartListDatasource.h"
#include "WTKTableViewDelegate.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;
class WABProjectGroup;
class WABProjectSmartGroup;
class WABProjectSmartListDatasource;

// The filter sidebar of the project list: the base's heading and "All
// Projects", the smart filters of the store, and the category and contact
// rows worked out from the projects of the box shown. Rows it makes live in
// the store's in-memory part and are kept from one rebuild to the next (with
// their search text) while their category or contact is in use. Smart
// filters are made, edited and deleted here through the rule editor.
class WABProjectLocalFilterController : public WABProjectFilterController,
                                        public WTKSmartListDelegate,
                                        public WTKTableViewDelegate
{
    Q_OBJECT

public:
    explicit WABProjectLocalFilterController(WABProjectLocalModel *model, QObject *parent = nullptr);
    ~WABProjectLocalFilterController() override;

    WABProjectLocalModel *projectModel() const { return m_model; }
    void applicationIsStarting();

    int boxIndex() const { return m_boxIndex; }
    void setBoxIndex(int box) { m_boxIndex = box; }

    // Who a contact id is (tests replace the contact store's answer).
    using ContactLookup = std::function<WABProjectSidebarRows::Contact(const QString &uniqueId)>;
    void setContactLookup(ContactLookup lookup) { m_contactLookup = std::move(lookup); }

    // Rebuilds the category and contact rows from the reference controller's
    // projects of the box, counts "All Projects", sets the box predicate on
    // every row and keeps a selectable row selected.
    void setupProjectsAndFilters() override;
    void applyBoxIndexPredicate();
    // The rows in the sidebar's order.
    QList<WABProjectGroup *> rows() const;
    // The text shown for a row: headings by their section, others by name.
    static QString displayName(const WABProjectGroup *group);

    // A smart filter whose stored text is not one the rules make reads no
    // projects; its rules are used instead when they are stored.
    static void guardSmartFilter(WABProjectSmartGroup *group);

    // The editor opened last (kept until the next one opens) and whether it
    // edits the selected filter.
    WABProjectSmartListDatasource *smartList() const { return m_smartList.get(); }
    bool isEditingSmartFilter() const { return m_isEditingSmartFilter; }
    // The window the rule editor opens on (the main window when not set).
    void setSheetParent(QWidget *parent) { m_sheetParent = parent; }
    // The selected row.
    WABProjectGroup *selectedRow() const;
    // The actions pop-up's menu, also the sidebar's context menu: new, edit
    // and delete smart filter, then the two section toggles.
    QMenu *filterActionButtonMenu();
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;
    // Edit and delete apply to a selected smart filter only.
    bool validateSmartFilterCommand(const QByteArray &selector) const;

    void smartPanelClosedWithDataAndConjonctionAndPredicateStream(const QVariant &data, bool all,
                                                                  const QString &predicate) override;

    // The sidebar table's delete key and context menu.
    bool deleteItemsForTableView(WTKTableView *table) override;
    std::optional<QMenu *> tableViewMenuForTableColumn(WTKTableView *table, int column, int row) override;
    // The headings cannot be selected.
    std::optional<bool> tableViewShouldSelectRow(WTKTableView *, int row) override { return shouldSelectRow(row); }

public Q_SLOTS:
    void showCategoriesFilterActivated(QObject *sender);
    void showContactsFilterActivated(QObject *sender);
    void doubleActionActivated(QObject *sender) override;
    void newProjectSmartFilterActivated(QObject *sender = nullptr);
    void editProjectSmartFilterActivated(QObject *sender = nullptr);
    void deleteProjectSmartFilterActivated(QObject *sender = nullptr);

private:
    void setSmartList(std::unique_ptr<WABProjectSmartListDatasource> list);
    void openRuleEditor();
    bool saveContext(const char *operation);
    // The store file's rows of that order.
    QList<WABProjectSmartGroup *> primaryRows(int order, bool *failed = nullptr) const;
    void refreshAndSelect(WABProjectGroup *row);

    WABProjectGroup *makeRow(const WABProjectSidebarRows::Row &row);
    void syncSection(QHash<QString, QPointer<WABProjectGroup>> &section, const QList<WABProjectSidebarRows::Row> &rows);

    QPointer<WABProjectLocalModel> m_model;
    QHash<QString, QPointer<WABProjectGroup>> m_categories;
    QHash<QString, QPointer<WABProjectGroup>> m_contacts;
    ContactLookup m_contactLookup;
    int m_boxIndex = 0;
    std::unique_ptr<WABProjectSmartListDatasource> m_smartList;
    bool m_isEditingSmartFilter = false;
    QPointer<QWidget> m_sheetParent;
    // The row whose search the search field was last given.
    QPointer<WABProjectGroup> m_searchShownFor;
    std::unique_ptr<QMenu> m_actionMenu;
};
