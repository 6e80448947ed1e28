#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaToolKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaToolKit itself and its own tests can include it.
//

// Not part of the toolkit's API: what WTKListBehaviour asks of the view it
// serves, answered by a small host inside WTKTableView and WTKOutlineView.

#include "WTKListGeometry.h"

#include <QColor>
#include <QList>
#include <QModelIndex>
#include <QRect>

#include <optional>

class QAbstractItemView;
class QKeyEvent;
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
    // A key with a selection, sent to the receivers the view's rules name;
    // true when one answered.
    virtual bool keyPressed(WTKListKey key, const QModelIndexList &items) = 0;
    // The delete-forward and delete-backward commands, whatever the selection.
    virtual bool deleteCommandSent() = 0;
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

    // Rows the delegate will not have selected (headers of a source list):
    // a click on one leaves the selection as it was, a dragged range leaves
    // them out, and the arrow keys step over them.
    bool refusesShownRow(int row);
    // The rows from first to last (-1: to the end) of a selection the view
    // has just made; true when the click was on one refused row alone and
    // the selection is to stay as it was.
    bool clickRefused(int first, int last);
    void deselectRefusedRows(QAbstractItemView *view, int first, int last);
    // Up and Down onto a refused row: true when handled (the next row that
    // may be selected that way is selected, or the selection stays).
    bool stepOverRefusedRows(QAbstractItemView *view, QKeyEvent *event, int currentRow);
};

// The overriding declarations of a host, written once for every view's host.
#define WTK_LIST_HOST_OVERRIDES \
    int shownRowOf(const QModelIndex &index) const override; \
    QModelIndex itemAtShownRow(int row) const override; \
    QRect shownRowRect(int row) const override; \
    QModelIndexList selectedItems() const override; \
    void selectItemAlone(const QModelIndex &item) override; \
    QObject *receiverObject(Receiver which) const override; \
    bool hasReceiver(Receiver which) const override; \
    bool keyPressed(WTKListKey key, const QModelIndexList &items) override; \
    bool deleteCommandSent() override; \
    bool draggingExited(Receiver which) override; \
    std::optional<QMenu *> menuFor(Receiver which, int column, int row) override; \
    std::optional<bool> shouldSelect(const QModelIndex &item) override; \
    std::optional<QColor> rowColor(int row) override; \
    std::optional<QList<QColor>> stripeColors() override; \
    std::optional<bool> interceptsEndEditing() override; \
    bool willOpenColumnsMenu(QMenu *menu) override; \
    std::optional<bool> columnShouldHide(int column) override; \
    void columnChanged(ColumnChange change, int column) override; \
    std::optional<QList<int>> resetColumnsToDefaults(const QList<int> &all) override;
