#pragma once

#include "WABArrayController.h"
#include "WABCalendarFilterController.h"
#include "WABSmartFilterRows.h"
#include "WABSourceActionsMenu.h"
#include "WABSourceListProjects.h"
#include "WABTaskSourceRows.h"

#include "WTKSmartListDatasource.h"

#include <QApplication>
#include <QHash>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>

class WABPendingInvitationsList;
class WABPendingInvitationsSwitch;
namespace platform {
class ManagedObjectContext;
}

namespace WABLocalFilterCore {

// The categories of `categoryType` and the contacts the rows of the input
// name, with the name of a contact the address book does not know.
void addCategoriesAndContacts(WABTaskSourceRows::Input &input, qint16 categoryType, const QString &unknownPersonName);

// The switch between the pane's source list and the pending invitations
// `makeList` makes, with the tool tips of its two segments; `countChanged`
// hears the count of invitations not replied to, now and at each change.
// None (and no list made) without a store or before the pane has its tile
// view and actions button.
WABPendingInvitationsSwitch *installPendingInvitations(WABCalendarFilterController *pane,
                                                      platform::ManagedObjectContext *store,
                                                      const std::function<WABPendingInvitationsList *()> &makeList,
                                                      const QStringList &tips,
                                                      const std::function<void(int)> &countChanged);

} // namespace WABLocalFilterCore

// What the source lists of the local events and of the local tasks share,
// between the kind's filter controller (Base) and the kind's own list
// (Derived): the rows of the list and the one selected, the smart filters
// (made, edited, stored, deleted, rebuilt when the day changes), the actions
// menu and its commands, the section toggles, the subscription refresh and
// the pending invitations in place of the list.
//
// The kind gives its types (its rows, its smart filters, its rule editor, its
// pending invitations), and Derived:
// - `kindName` ("Event", "Task": the commands' selectors are named after it)
//   and `text()`, the module's strings;
// - `smartGroupEntity`, the entity of its smart filters, and its four
//   section keys (`showCategoriesKey` ...);
// - `store()`, the kind's manager (null before the model has one);
// - `smartFiltersChanged()`, what the list reloads after a smart filter was
//   stored or deleted;
// - the signal `sourcePredicateChanged()`.
template <class Derived, class Base, class Row, class SmartRow, class SmartList, class Pending>
class WABLocalFilterControllerOf : public Base, public WTKSmartListDelegate
{
public:
    // The rows of the source list in display order, and the selected one.
    QList<Row *> sourceRows() const
    {
        QList<Row *> rows;
        for (const QVariant &value : this->filterArrayController()->arrangedObjects())
            if (auto *row = qobject_cast<Row *>(value.value<QObject *>()))
                rows << row;
        return rows;
    }
    Row *selectedSource() const
    {
        const QVariantList selected = this->filterArrayController()->selectedObjects();
        return selected.isEmpty() ? nullptr : qobject_cast<Row *>(selected.last().value<QObject *>());
    }
    bool selectSource(Row *row)
    {
        return this->filterArrayController()->setSelectedObjects({QVariant::fromValue<QObject *>(row)});
    }
    // The rows of a section's dictionary by key (heading included).
    QHash<QString, SmartRow *> sectionRows(WABTaskSourceRows::Section section) const
    {
        return m_sections.value(section);
    }

    // Smart filters. The rule editor opens on `sheetParent` (the program's
    // main window unless set). Confirmed rules are stored as a new filter or
    // into the selected one.
    void setSheetParent(QWidget *parent) { m_sheetParent = parent; }
    SmartList *smartList() const { return m_smartList.get(); }
    bool isEditingSmartFilter() const { return m_isEditingSmartFilter; }
    void storeSmartFilter(const QByteArray &data, bool all, const QString &predicateText, const QString &title)
    {
        const WABSmartFilterRows::Place place = smartFilterPlace();
        if (!place.context || data.isEmpty())
            return;
        auto *edited = m_isEditingSmartFilter ? qobject_cast<SmartRow *>(selectedSource()) : nullptr;
        SmartRow *row = WABSmartFilterRows::store(place, edited, data, all, predicateText, title);
        m_isEditingSmartFilter = false;
        self()->smartFiltersChanged();
        selectSource(row);
    }
    void smartPanelClosedWithDataAndConjonctionAndPredicateStream(const QVariant &data, bool all,
                                                                  const QString &predicate) override
    {
        storeSmartFilter(data.toByteArray(), all, predicate, m_smartList ? m_smartList->smartTitle() : QString());
    }
    // Edit and delete need a smart filter of the user's selected, the
    // subscription refresh a subscription row; the rest always applies.
    bool validateSmartFilterCommand(const QString &command) const
    {
        return WABSourceActionsMenu::mayRun(command, selectedSource(), sourceActions());
    }

    // The actions menu of the source list (the actions button's pull-down,
    // and the pop-up menu of every selectable row): the smart-filter
    // commands, the section toggles and "Refresh Subscribe Item". Items are
    // named after their commands' selectors; each opening ticks the toggles
    // from their defaults and validates the commands.
    QMenu *filterActionsMenu()
    {
        return WABSourceActionsMenu::menuOnce(m_actionsMenu, this->actionsButton(), this->filterTableView(), this,
                                              sourceActions());
    }
    // The pop-up menu of a row: the actions menu for a selectable row, none
    // for a heading.
    QMenu *menuForRow(const Row *row) { return row && row->isSelectable() ? filterActionsMenu() : nullptr; }

    // The pending invitations, in place of the source list while segment 1
    // of the two segments beside the actions button is chosen; made when
    // the pane starts (null before, or without a store).
    Pending *pendingInvitations() const { return m_pending; }
    WABPendingInvitationsSwitch *invitationsSwitch() const { return m_switch; }

    void dayHasChanged() override
    {
        // Smart filters build their predicate for the current day: dropping
        // the built one has the next read rebuild it.
        for (Row *row : sourceRows())
            if (auto *smart = qobject_cast<SmartRow *>(row); smart && smart->order() == 4)
                smart->setFilterPredicateFormat(smart->filterPredicateFormat());
        Q_EMIT self()->sourcePredicateChanged();
    }

protected:
    using Base::Base;

    // The section toggles' defaults; a toggle rebuilds the rows.
    typename Base::FilterSectionKeys filterSectionKeys() const override
    {
        return {Derived::showProjectsKey, Derived::showCategoriesKey, Derived::showAttendeesKey,
                Derived::showSubscribeKey};
    }
    // The rows' pop-up menu (the list selects the row first).
    QMenu *menuForSourceRow(int row) override { return menuForRow(sourceRows().value(row)); }

    // The three smart-filter commands and the subscription refresh.
    void newSmartFilter()
    {
        m_smartList = std::make_unique<SmartList>(self());
        m_isEditingSmartFilter = false;
        openRuleEditor();
    }
    void editSelectedSmartFilter()
    {
        auto *row = qobject_cast<SmartRow *>(selectedSource());
        if (!WABSmartFilterRows::isSmartFilter(row) || !row->isEditable()) {
            QApplication::beep();
            return;
        }
        m_isEditingSmartFilter = true;
        m_smartList = std::make_unique<SmartList>(self());
        m_smartList->setEditionData(row->predicateData(), row->conjonction().toBool());
        m_smartList->setSmartTitle(row->name());
        openRuleEditor();
    }
    void deleteSelectedSmartFilter()
    {
        Row *row = selectedSource();
        const WABSmartFilterRows::Deletion deletion = WABSmartFilterRows::isSmartFilter(row)
                                                          ? WABSmartFilterRows::deleteRow(smartFilterPlace(), row)
                                                          : WABSmartFilterRows::Deletion::None;
        if (deletion == WABSmartFilterRows::Deletion::None) {
            QApplication::beep();
            return;
        }
        self()->smartFiltersChanged();
        if (deletion == WABSmartFilterRows::Deletion::Deleted)
            this->filterArrayController()->setSelectionIndex(1);
    }
    // Asks the subscription plug-in (by class name) to refresh the selected
    // subscription row's subscription; nothing without the plug-in.
    void refreshSelectedSubscription()
    {
        const Row *row = selectedSource();
        if (row && row->order() == -2)
            WABSourceListProjects::refreshSubscription(row->refUID());
    }

    // The rows fetched again: the row selected before stays selected while
    // it is listed, the first row below the all row otherwise; then the
    // list hears of the new predicate.
    void fetchRowsKeepingSelection(Row *selected)
    {
        WABArrayController *rows = this->filterArrayController();
        rows->fetch();
        if (selected && rows->arrangedObjects().contains(QVariant::fromValue<QObject *>(selected)))
            selectSource(selected);
        if (rows->selectionIndex() <= 0)
            rows->setSelectionIndex(1);
        Q_EMIT self()->sourcePredicateChanged();
    }

    // The period mode shown from the dates the model keeps for each mode.
    template <class Model>
    void switchPeriodModeOf(const Model *model, const QString &mode, const QString &periodIndexKey)
    {
        this->switchPeriodMode(mode,
                               {model->lastCalendarDate(), model->lastWeekCalendarDate(),
                                model->lastMonthCalendarDate()},
                               periodIndexKey);
    }

    // The pending invitations of `store` made once, with the tool tips of
    // the two segments; `countChanged` hears the count of invitations not
    // replied to, now and at each change.
    template <class Store>
    void installPendingInvitationsOf(Store *store, const QStringList &tips, const std::function<void(int)> &countChanged)
    {
        if (m_switch || !store)
            return;
        m_switch = WABLocalFilterCore::installPendingInvitations(
            this, store->managedObjectContext(), [this, store] { return m_pending = new Pending(store); }, tips,
            countChanged);
    }

    // Where the smart-filter rows of the store's file live.
    WABSmartFilterRows::Place smartFilterPlace() const
    {
        auto *manager = self()->store();
        if (!manager)
            return {};
        return {this->context(), manager->primaryStore(), Derived::smartGroupEntity,
                [manager] { manager->saveToArchive(); }, Derived::staticMetaObject.className()};
    }

    QHash<int, QHash<QString, SmartRow *>> m_sections;
    QPointer<Pending> m_pending;
    QPointer<WABPendingInvitationsSwitch> m_switch;

private:
    Derived *self() { return static_cast<Derived *>(this); }
    const Derived *self() const { return static_cast<const Derived *>(this); }

    WABSourceActionsMenu::Commands sourceActions() const
    {
        const QString kind = Derived::kindName;
        return {[](const char *text) { return Derived::text(text); },
                {QStringLiteral("new%1SmartFilterActivated:").arg(kind),
                 QStringLiteral("edit%1SmartFilterActivated:").arg(kind),
                 QStringLiteral("delete%1SmartFilterActivated:").arg(kind)},
                {Derived::showCategoriesKey, Derived::showAttendeesKey, Derived::showSubscribeKey,
                 Derived::showProjectsKey},
                [this](const QString &selector) { return validateSmartFilterCommand(selector); }};
    }
    void openRuleEditor() { m_smartList->showModalOnWindow(WABSmartFilterRows::editorParent(m_sheetParent)); }

    QPointer<QMenu> m_actionsMenu;
    std::unique_ptr<SmartList> m_smartList;
    bool m_isEditingSmartFilter = false;
    QPointer<QWidget> m_sheetParent;
};
