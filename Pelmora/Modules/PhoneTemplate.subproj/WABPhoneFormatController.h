#pragma once

// The "Phone Formats" preference pane: the user's ordered list of phone
// formats, edited by picking offered formats (by country, or found for a
// typed number) or typing them. Saving writes "phoneFormatters", makes the
// model re-read it and posts WABPhoneFormattersChangedNotification.
//
// The list editing is plain calls on the controller; the pane's widgets
// call them.

#include "WPKPreferenceClient.h"
#include "WTKTableViewDelegate.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class WABPhoneFormatTableModel;
class WPKIconbarPrefItem;
class WTKTableView;

class WABPhoneFormatController : public WPKPreferenceClient, public WTKTableViewDelegate
{
    Q_OBJECT

public:
    explicit WABPhoneFormatController(QObject *parent = nullptr);
    ~WABPhoneFormatController() override;
    static WABPhoneFormatController *sharedInstance();

    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE void applicationIsTerminating() { }

    // WPKPreferenceClient
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *) override { }
    void savePreferences() override;
    void loadPreferences();

    // The user's list as edited, and the offered records shown.
    const QVariantList &formattersRecords() const { return m_records; }
    const QVariantList &availableRecords() const { return m_available; }
    QStringList countries() const { return m_countries; }
    bool mustSavePreferences() const { return m_mustSave; }

    // Editing (each marks the list for saving).
    void chooseCountry(const QString &country);
    // Appends "#" and answers its row.
    int addFormat();
    void removeFormats(QList<int> rows);
    void addOfferedFormats(const QList<int> &rows);
    void editFormat(int row, const QString &text);
    // Moves the row dragged to the drop row (between rows).
    void moveFormat(int dragged, int dropRow);
    // Inserts those offered records, in that order, at the drop row.
    void insertOfferedFormats(const QList<int> &rows, int dropRow);
    // Shows the offered formats fitting a number; an empty text shows the country's.
    void search(const QString &number);

    // What may be typed in the pane: digits, space and " # ( ) + , - . / _.
    static QString filterTyped(const QString &text);

    // The widgets (built with the pane).
    QComboBox *countryPopUp() const { return m_countryPopUp; }
    WTKTableView *availableTable() const { return m_availableTable; }
    WTKTableView *formatTable() const { return m_formatTable; }
    QLineEdit *searchField() const { return m_searchField; }
    QProgressBar *searchProgress() const { return m_searchProgress; }

    // WTKTableViewDelegate: the delete key in the user's list removes its
    // selected formats.
    bool deleteItemsForTableView(WTKTableView *table) override;
    std::optional<bool> tableViewShouldSelectRow(WTKTableView *, int) override { return true; }

private:
    void buildPane();
    void reloadTables();
    static QVariantMap record(const QString &format, int row);
    void dragStarted(bool fromUserList, const QList<int> &rows);
    void dropped(int row);

    QPointer<WPKIconbarPrefItem> m_item;
    QPointer<QWidget> m_pane;
    QVariantMap m_templates;
    QStringList m_countries;
    QString m_country;
    QVariantList m_records;
    QVariantList m_available;
    bool m_mustSave = false;
    QComboBox *m_countryPopUp = nullptr;
    WTKTableView *m_availableTable = nullptr;
    WTKTableView *m_formatTable = nullptr;
    QLineEdit *m_searchField = nullptr;
    QProgressBar *m_searchProgress = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_addSelectedButton = nullptr;
    WABPhoneFormatTableModel *m_availableModel = nullptr;
    WABPhoneFormatTableModel *m_formatModel = nullptr;
    bool m_reloading = false;
    // The last row dragged (-1: no drag to drop), whether it came from the
    // user's list (a move) or the offered list (a copy of every row dragged).
    int m_draggedRowIndex = -1;
    bool m_dragFromUserList = false;
    QList<int> m_draggedTemplatesIndexes;
};
