#pragma once

// The list of past searches shown in place of the contacts module's group
// list: the search form entry, a separator, then the searches, each with
// its icon, title, date and count, a close button, and the progress bar of
// a running search. Refresh and remove buttons below.

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QAbstractButton>

class QListView;

class QWidget;
class PJHistoryManagedObject;
class WABPJController;
class QAction;
class WTKImageTextCellDelegate;

class WABPJHistoryListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Roles { EntryRole = Qt::UserRole + 1 };
    explicit WABPJHistoryListModel(WABPJController *controller, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    PJHistoryManagedObject *entryAt(int row) const;
    int rowOf(const PJHistoryManagedObject *entry) const;
    // Reads the entries again from the store.
    void reload();

private:
    WABPJController *m_controller;
    QList<QPointer<PJHistoryManagedObject>> m_entries;
};

class WABPJGroupController : public QObject
{
    Q_OBJECT

public:
    explicit WABPJGroupController(WABPJController *controller);
    ~WABPJGroupController() override;

    QWidget *groupView();
    QListView *groupTableView();
    WABPJHistoryListModel *model() const { return m_model; }
    QAbstractButton *refreshButton() const { return m_refreshButton; }
    QAbstractButton *removeButton() const { return m_removeButton; }

    PJHistoryManagedObject *selectedEntry() const;
    QList<PJHistoryManagedObject *> selectedEntries() const;
    void selectRow(int row);
    void selectEntry(PJHistoryManagedObject *entry);

public Q_SLOTS:
    void updateGroupTableView();
    void refreshButtonActivated();
    void removeButtonActivated();
    void deleteEntry(PJHistoryManagedObject *entry);
    // The close button of a row: removes the search of the row the mouse
    // last tracked.
    Q_INVOKABLE void deleteTrackedRowActivated(QObject *sender);
    void tableViewSelectionDidChange();
    // The selected search's results: exported (vCard, tab- or comma-separated)
    // or handed to the address book's import.
    void exportGroup();
    void copyContact();
    bool validateMenuItem(const QByteArray &action) const;
    // The main menu's group commands while the source is shown.
    Q_INVOKABLE bool validateMenuItem(QAction *item) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeProgressBars();
    void removeEntries(const QList<PJHistoryManagedObject *> &entries);

    WABPJController *m_controller;
    WABPJHistoryListModel *m_model;
    QPointer<QWidget> m_groupView;
    QPointer<QListView> m_list;
    WTKImageTextCellDelegate *m_cells = nullptr;
    QPointer<QAbstractButton> m_refreshButton;
    QPointer<QAbstractButton> m_removeButton;
    bool m_updating = false;
};
