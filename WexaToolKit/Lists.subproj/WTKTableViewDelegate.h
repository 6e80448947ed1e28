#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

class QMenu;
class WTKTableView;

// The callbacks a WTKTableView sends to its data source and its delegate.
// Every one is optional: the default implementation "does not answer"
// (returns false or an empty optional), and the table then behaves as a
// plain table. Keys and commands go to the data source first, to the
// delegate when the data source does not answer.
//
// The edit commands (copy:, cut:, paste:, delete:, duplicate:, print:),
// moveLeft:/moveRight: and validateMenuItem are found the way the responder
// chain finds them (platform/ui/ResponderChain.h) when the data source or
// delegate is also a QObject: slots copy(QObject*), delete_(QObject*),
// moveRight(QObject*), bool validateMenuItem(QAction*).
class WTKTableViewDelegate
{
public:
    virtual ~WTKTableViewDelegate() = default;

    // true: the delegate finishes the editing itself.
    virtual std::optional<bool> tableViewShouldInterceptTextDidEndEditing(WTKTableView *) { return {}; }

    // Column management.
    virtual void tableViewWillAddManagedTableColumn(WTKTableView *, int /*column*/) {}
    virtual void tableViewDidAddManagedTableColumn(WTKTableView *, int /*column*/) {}
    virtual void tableViewWillRemoveManagedTableColumn(WTKTableView *, int /*column*/) {}
    virtual void tableViewDidRemoveManagedTableColumn(WTKTableView *, int /*column*/) {}
    // Yes when the user may hide the column.
    virtual std::optional<bool> tableViewColumnShouldHide(WTKTableView *, int /*column*/) { return {}; }
    virtual std::optional<QList<int>> tableViewResetTableColumnsToDefaults(WTKTableView *, const QList<int> & /*all*/) { return {}; }
    // true when answered.
    virtual bool tableViewWillOpenColumnsManagementMenu(WTKTableView *, QMenu *) { return false; }

    // Whether the cell of the column and row may be edited; the toolkit's
    // check boxes ask it before a click toggles them. Nothing answered: yes.
    virtual std::optional<bool> tableViewShouldEditTableColumn(WTKTableView *, int /*column*/, int /*row*/) { return {}; }

    // Context menu: nullptr answered means "no menu".
    virtual std::optional<QMenu *> tableViewMenuForTableColumn(WTKTableView *, int /*column*/, int /*row*/) { return {}; }
    virtual std::optional<bool> tableViewShouldSelectRow(WTKTableView *, int /*row*/) { return {}; }

    // Keys with a row selected; true when answered.
    virtual bool returnKeyPressedForTableView(WTKTableView *) { return false; }
    virtual bool spaceKeyPressedForTableView(WTKTableView *) { return false; }
    virtual bool deleteItemsForTableView(WTKTableView *) { return false; }

    // Drawing: a row's colour (an invalid colour answered means none) and
    // the stripe colours.
    virtual std::optional<QColor> tableViewColorBackgroundAtRow(WTKTableView *, int /*row*/) { return {}; }
    virtual std::optional<QList<QColor>> alternateRowBackgroundColorsForTableView(WTKTableView *) { return {}; }

    // Type-select: the row the text typed in quick succession selects, -1
    // for none (or type-select not offered); empty: the table's own search.
    virtual std::optional<int> tableViewNextTypeSelectMatch(WTKTableView *, const QString & /*typed*/) { return {}; }

    virtual bool draggingExitedForTableView(WTKTableView *) { return false; }
    virtual bool deselectSelectionForTableView(WTKTableView *) { return false; }
};
