#pragma once

#include "platform/ui/ArrayController.h"

#include <QObject>
#include <QTimer>

#include <functional>

// The selection of a filter pane's rows, for the panes that rebuild their
// rows after every fetch (the sharing browsers): the rows of a kind, the
// last selected one, and a fetch that keeps the selection when the row is
// still listed and falls back to the all row.
namespace WABFilterRowsSelection {

template <class Group>
QList<Group *> rows(const platform::ArrayController *controller)
{
    QList<Group *> list;
    for (const QVariant &value : controller->arrangedObjects())
        if (auto *row = qobject_cast<Group *>(value.value<QObject *>()))
            list << row;
    return list;
}

template <class Group>
Group *selected(const platform::ArrayController *controller)
{
    const QVariantList selection = controller->selectedObjects();
    return selection.isEmpty() ? nullptr : qobject_cast<Group *>(selection.last().value<QObject *>());
}

inline bool select(platform::ArrayController *controller, QObject *row)
{
    return controller->setSelectedObjects({QVariant::fromValue<QObject *>(row)});
}

// Fetches the rows again; the row selected before stays selected while it
// is listed, else the all row (row 1, under the heading) is.
inline void refetchKeepingSelection(platform::ArrayController *controller, QObject *formerlySelected)
{
    controller->fetch();
    if (formerlySelected && controller->arrangedObjects().contains(QVariant::fromValue<QObject *>(formerlySelected)))
        select(controller, formerlySelected);
    if (controller->selectionIndex() <= 0)
        controller->setSelectionIndex(1);
}

} // namespace WABFilterRowsSelection

// A call run once on the next pass of the event loop, however often it is
// asked for before (a burst of fetches rebuilds the rows once).
class WABCoalescedCall
{
public:
    WABCoalescedCall(QObject *context, std::function<void()> call)
        : m_context(context)
        , m_call(std::move(call))
    {
    }
    void schedule()
    {
        if (m_pending)
            return;
        m_pending = true;
        QTimer::singleShot(0, m_context, [this] {
            m_pending = false;
            m_call();
        });
    }

private:
    QObject *m_context;
    std::function<void()> m_call;
    bool m_pending = false;
};
