#pragma once

#include <QColor>
#include <QList>
#include <QModelIndex>

#include <optional>

class QMenu;
class WTKOutlineView;

// The callbacks a WTKOutlineView sends to its data source and its delegate
// (the twins of WTKTableViewDelegate with items in place of rows; an item is
// the model index of its row, column 0). Every one is optional: the default
// implementation "does not answer" (returns false or an empty optional).
//
// The edit commands (copy:, cut:, paste:, delete:, duplicate:, print:),
// moveLeft:/moveRight: and validateMenuItem are found as slots when the data
// source or delegate is also a QObject (see WTKTableViewDelegate).
class WTKOutlineViewDelegate
{
public:
    virtual ~WTKOutlineViewDelegate() = default;

    virtual std::optional<bool> outlineViewShouldInterceptTextDidEndEditing(WTKOutlineView *) { return {}; }

    virtual void outlineViewWillAddManagedTableColumn(WTKOutlineView *, int /*column*/) {}
    virtual void outlineViewDidAddManagedTableColumn(WTKOutlineView *, int /*column*/) {}
    virtual void outlineViewWillRemoveManagedTableColumn(WTKOutlineView *, int /*column*/) {}
    virtual void outlineViewDidRemoveManagedTableColumn(WTKOutlineView *, int /*column*/) {}
    virtual std::optional<bool> outlineViewColumnShouldHide(WTKOutlineView *, int /*column*/) { return {}; }
    virtual std::optional<QList<int>> outlineViewResetTableColumnsToDefaults(WTKOutlineView *, const QList<int> & /*all*/) { return {}; }
    virtual bool outlineViewWillOpenColumnsManagementMenu(WTKOutlineView *, QMenu *) { return false; }

    // Keys: a delete key (source first) and Return (data source only) with
    // the selected items; true when answered.
    virtual bool outlineViewDeleteItems(WTKOutlineView *, const QModelIndexList &) { return false; }
    virtual bool outlineViewActivatedItems(WTKOutlineView *, const QModelIndexList &) { return false; }
    // Delegate only.
    virtual bool spaceKeyPressedForOutlineView(WTKOutlineView *) { return false; }
    virtual bool deleteItemsForOutlineView(WTKOutlineView *) { return false; }
    virtual bool returnKeyPressedForOutlineView(WTKOutlineView *) { return false; }

    virtual std::optional<QMenu *> outlineViewMenuForTableColumn(WTKOutlineView *, int /*column*/, int /*row*/) { return {}; }
    virtual std::optional<bool> outlineViewShouldSelectItem(WTKOutlineView *, const QModelIndex &) { return {}; }

    virtual std::optional<QColor> outlineViewColorBackgroundAtRow(WTKOutlineView *, int /*row*/) { return {}; }
    virtual std::optional<QList<QColor>> alternateRowBackgroundColorsForOutlineView(WTKOutlineView *) { return {}; }

    virtual bool draggingExitedForOutlineView(WTKOutlineView *) { return false; }
    virtual bool itemReallyDidExpandForOutlineView(WTKOutlineView *) { return false; }
    virtual bool itemReallyDidCollapseForOutlineView(WTKOutlineView *) { return false; }
};
