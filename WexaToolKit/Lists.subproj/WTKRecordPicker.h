#pragma once

#include <QList>
#include <QObject>
#include <QStringList>

class QLineEdit;
class QMimeData;
class QModelIndex;
class QTableView;
class QWidget;

namespace platform {
class ArrayController;
class ArrangedObjectsModel;
} // namespace platform

// What a record picker shows and writes when rows are dragged out.
struct WTKRecordPickerSetup
{
    QStringList columnKeyPaths;
    QStringList columnTitles;
    // Texts sort as a person reads them (localized, case ignored).
    QString sortKey;
    bool ascending = true;
    // The key path the search field looks in ("CONTAINS[cd]" the text).
    QString searchKeyPath;
    // The pasteboard types (registered by the caller) that each receive the
    // list of the dragged records' unique ids, and their URI list.
    QStringList uidTypes;
    QStringList uriTypes;
    // The object name of the list, as callers find it.
    QString listKey;
};

// The list part of the data pickers (tasks, events, communications): a
// black HUD search field above a read-only table of one store's records,
// sorted and filtered by an array controller. Rows drag out as two JSON string lists
// in row order: the records' "uniqueId" values and their object-ID URIs.
// A double click on a row activates its record.
class WTKRecordPicker : public QObject
{
    Q_OBJECT
public:
    explicit WTKRecordPicker(const WTKRecordPickerSetup &setup, QObject *parent = nullptr);
    ~WTKRecordPicker() override;

    // The picker's view (search field and list), made on first use; it goes
    // with the picker unless a window has taken it.
    QWidget *view() const;
    QTableView *tableView() const;
    QLineEdit *searchField() const;
    platform::ArrayController *arrayController() const { return m_controller; }
    platform::ArrangedObjectsModel *model() const;

    // Sets or removes (empty text) the filter.
    void search(const QString &text);
    // The drag data of the arranged records at those rows, in row order;
    // null when no row names a record.
    QMimeData *mimeDataForRows(const QList<int> &rows) const;

Q_SIGNALS:
    // A row's record was double-clicked.
    void recordActivated(QObject *record);

private:
    void activateRow(const QModelIndex &index);

    WTKRecordPickerSetup m_setup;
    platform::ArrayController *m_controller = nullptr;
    struct Views;
    Views *m_views = nullptr;
};
