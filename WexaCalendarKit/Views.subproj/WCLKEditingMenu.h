#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// The editing actions the calendar views pass on to their host, and their
// own context menu for a host that gives none.
namespace WCLKEditingMenu {

// Cut, paste, delete and duplicate change records: nothing in read-only mode.
bool changesRecords(const QString &action);

// "Cut", "Copy", "Paste", "Duplicate", a separator and the mail item
// ("Mail Event" with "mailEvent", or "Mail Task" with "mailTask"); each
// item's data is its action name, and triggering it calls `perform`.
QMenu *makeMenu(QWidget *parent, const char *mailTitle, const char *mailAction,
                std::function<void(const QString &)> perform);
// Enables each item by `validate` of its action.
void validate(QMenu *menu, const std::function<bool(const QString &)> &validate);

// An action goes to a delegate that answers it, changing ones not when read-only.
template<class Delegate>
bool performAction(Delegate *delegate, bool readOnly, const QString &action)
{
    if (!delegate || (readOnly && changesRecords(action)) || !delegate->answersAction(action))
        return false;
    delegate->performAction(action);
    return true;
}

template<class Delegate>
bool validateAction(const Delegate *delegate, const QString &action)
{
    return delegate && delegate->answersAction(action) && delegate->validateAction(action);
}

// The view's own menu, made once into `menu` (its items calling `perform`)
// and enabled by `validate` each time it is asked for.
QMenu *ownMenu(QPointer<QMenu> &menu, QWidget *view, const char *mailTitle, const char *mailAction,
               const std::function<void(const QString &)> &perform, const std::function<bool(const QString &)> &validate);

// The context menu a view shows: with a delegate, the last menu the
// delegate gave (when it gives none the one kept stays); without one, the
// view's own (made once into `eventMenu`, its items calling `perform`)
// enabled by `validate`. Nothing when neither was ever obtained.
QMenu *menuOrOwn(bool hasDelegate, QMenu *delegateMenu, QPointer<QMenu> &eventMenu, QWidget *view,
                 const char *mailTitle, const char *mailAction, const std::function<void(const QString &)> &perform,
                 const std::function<bool(const QString &)> &validate);

} // namespace WCLKEditingMenu
