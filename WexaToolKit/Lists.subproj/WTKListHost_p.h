#pragma once

// Not part of the toolkit's API: what WTKListBehaviour asks of the view it
// serves, answered by a small host inside WTKTableView and WTKOutlineView.

#include "WTKListGeometry.h"

#include <QColor>
#include <QList>
#include <QModelIndex>
#include <QRect>

#include <optional>

class QMenu;
class QObject;

class WTKListHost
{
public:
    enum class Receiver { DataSource, Delegate };
    enum class ColumnChange { WillAdd, DidAdd, WillRemove, DidRemove };

    virtual ~WTKListHost() = default;

    // The view's geometry: its shown rows, counted from the top.
    virtual int shownRowOf(const QModelIndex &index) const = 0;  // -1 when not shown
    virtual QModelIndex itemAtShownRow(int row) const = 0;
    virtual QRect shownRowRect(int row) const = 0;
    virtual QModelIndexList selectedItems() const = 0;          // column 0, from the top
    virtual void selectItemAlone(const QModelIndex &item) = 0;

    // The view's delegate interface, asked of one receiver.
    virtual QObject *receiverObject(Receiver receiver) const = 0;
    virtual bool hasReceiver(Receiver receiver) const = 0;
    virtual bool keyPressed(Receiver receiver, WTKListKey key, const QModelIndexList &items) = 0;
    virtual bool draggingExited(Receiver receiver) = 0;
    virtual std::optional<QMenu *> menuFor(Receiver receiver, int column, int row) = 0;
    // The delegate's answers.
    virtual std::optional<bool> shouldSelect(const QModelIndex &item) = 0;
    virtual std::optional<QColor> rowColor(int row) = 0;
    virtual std::optional<QList<QColor>> stripeColors() = 0;
    virtual std::optional<bool> interceptsEndEditing() = 0;
    virtual bool willOpenColumnsMenu(QMenu *menu) = 0;
    virtual std::optional<bool> columnShouldHide(int column) = 0;
    virtual void columnChanged(ColumnChange change, int column) = 0;
    virtual std::optional<QList<int>> resetColumnsToDefaults(const QList<int> &all) = 0;
};
