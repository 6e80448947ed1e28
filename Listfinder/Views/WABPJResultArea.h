#pragma once

// The results of one past search: the header (title, date and count, "More
// results", reload), the result table with its context menu, the details
// pane, and the import button with the status text. It keeps the shown
// results (narrowed and sorted) and carries out export, import into the
// address book, drags, print and the read-only window.

#include "WCKPerson.h"
#include "WTKTableView.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;
class QMenu;
class QMimeData;
class QAbstractButton;
class QPushButton;
class QSplitter;
class QTableView;
class WTKURLButton;
class PJHistoryManagedObject;
class WABPJController;
class WABPJDetailsViewController;

class WABPJResultModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit WABPJResultModel(class WABPJResultArea *area);
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }
    void reset() { beginResetModel(); endResetModel(); }

private:
    WABPJResultArea *m_area;
};

class WABPJResultArea : public QWidget
{
    Q_OBJECT

public:
    // What an export works on.
    enum ExportContext { SelectedRows = 0, HistorySearch = 1, AllResults = 2 };
    enum class ExportType { VCard, Tabulated, CommaSeparated };

    explicit WABPJResultArea(WABPJController *controller, QWidget *parent = nullptr);
    ~WABPJResultArea() override;

    void showEntry(PJHistoryManagedObject *entry);
    // The shown entry's results changed (stopped: its run is over).
    void entryResultsChanged(bool stopped);
    void narrow(const QString &text);
    void sortByColumn(int column);

    QList<WCKPersonPtr> displayedContacts() const { return m_displayed; }
    QList<WCKPersonPtr> allDisplayedContacts() const { return m_all; }
    QList<WCKPersonPtr> selectedContacts() const;
    QList<WCKPersonPtr> draggedContacts() const { return m_dragged; }
    void selectRows(const QList<int> &rows);

    QTableView *tableView() const { return m_table; }
    WABPJResultModel *model() const { return m_model; }
    WABPJDetailsViewController *detailsViewController() const { return m_details; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    WTKURLButton *moreResultsButton() const { return m_moreResults; }
    QPushButton *reloadButton() const { return m_reload; }
    QAbstractButton *importButton() const { return m_import; }
    QMenu *contextMenu() const { return m_menu; }
    QString sortingProperty() const { return m_sortingProperty; }
    bool sortDescending() const { return m_descending; }

    // Export of the contacts of a context to a file of the type; false
    // (with the error shown to the user) when it cannot be written.
    bool exportToFile(ExportContext context, ExportType type, const QString &path);
    // The contacts a context means for an export of that type: a whole
    // search written as tabulated text is what the list shows once the
    // main window's search is emptied, or every result of a search of no
    // type.
    QList<WCKPersonPtr> contactsForContext(ExportContext context, ExportType type = ExportType::VCard) const;
    // Runs the export panel for a context; the history list's export also
    // offers comma-separated text and proposes the search's name.
    void runExportPanel(ExportContext context, const QString &fileName = {});
    void exportSelected();
    void exportAll();
    // Hands the selected results to the address book's import.
    void copyContact();
    void print();
    void openInSeparateWindow();

    // The drag of the given rows: writes the vCard files into the private
    // temporary folder and answers the drag's data.
    QMimeData *dragData(const QList<int> &rows);

    void storeTableSettings();
    // Hides or shows a column (the type, first and last name columns stay).
    void setColumnHidden(const QString &identifier, bool hidden);
    // Columns in table order and their widths, as kept in the settings.
    QStringList columnsInTableOrder() const;
    bool validateMenuItem(const QByteArray &action) const;
    // Appearance settings of the contacts module.
    void setRowSize(const QString &sizeIndex);
    void setAlternateRowColor(const QColor &color);
    void setDetailsColor(const QColor &color);
    void updateDetailsViewWidth();
    // The link shows (and opens) only http and https addresses.
    static bool isOpenableMoreResultsUrl(const QUrl &url);

private:
    void build();
    void restoreTableSettings();
    void updateHeader();
    void selectionChanged();

    WABPJController *m_controller;
    QPointer<PJHistoryManagedObject> m_entry;
    QList<WCKPersonPtr> m_all;
    QList<WCKPersonPtr> m_displayed;
    QList<WCKPersonPtr> m_dragged;
    QString m_sortingProperty;
    bool m_descending = false;
    WABPJResultModel *m_model = nullptr;
    WTKTableView *m_table = nullptr;
    WABPJDetailsViewController *m_details = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    WTKURLButton *m_moreResults = nullptr;
    QPushButton *m_reload = nullptr;
    QAbstractButton *m_import = nullptr;
    QLabel *m_status = nullptr;
    QMenu *m_menu = nullptr;
    QSplitter *m_split = nullptr;
};
