#pragma once

#include "WABProjectLocalModel.h"

#include "WABProjectFilterController.h"
#include "WABProjectSidebarRows.h"

#include <QHash>
#include <QPointer>

#include <functional>

class WABProjectGroup;
class WABProjectSmartGroup;

// The filter sidebar of the project list: the base's heading and "All
// Projects", the smart filters of the store, and the category and contact
// rows worked out from the projects of the box shown. Rows it makes live in
// the store's in-memory part and are kept from one rebuild to the next (with
// their search text) while their category or contact is in use.
class WABProjectLocalFilterController : public WABProjectFilterController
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

public Q_SLOTS:
    void showCategoriesFilterActivated(QObject *sender);
    void showContactsFilterActivated(QObject *sender);
    void doubleActionActivated(QObject *sender) override;

private:
    WABProjectGroup *makeRow(const WABProjectSidebarRows::Row &row);
    void syncSection(QHash<QString, QPointer<WABProjectGroup>> &section, const QList<WABProjectSidebarRows::Row> &rows);

    QPointer<WABProjectLocalModel> m_model;
    QHash<QString, QPointer<WABProjectGroup>> m_categories;
    QHash<QString, QPointer<WABProjectGroup>> m_contacts;
    ContactLookup m_contactLookup;
    int m_boxIndex = 0;
};
