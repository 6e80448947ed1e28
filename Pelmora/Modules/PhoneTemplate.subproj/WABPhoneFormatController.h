#pragma once

// The "Phone Formats" preference pane: the user's ordered list of phone
// formats, edited by picking offered formats (by country, or found for a
// typed number) or typing them. Saving writes "phoneFormatters", makes the
// model re-read it and posts WABPhoneFormattersChangedNotification.
//
// The list editing is plain calls on the controller; the pane's widgets
// call them.

#include "WPKPreferenceClient.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class WPKIconbarPrefItem;

class WABPhoneFormatController : public WPKPreferenceClient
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
    // Shows the offered formats fitting a number; an empty text shows the country's.
    void search(const QString &number);

    // What may be typed in the pane: digits, space and " # ( ) + , - . / _.
    static QString filterTyped(const QString &text);

    // The widgets (built with the pane).
    QComboBox *countryPopUp() const { return m_countryPopUp; }
    QTableView *availableTable() const { return m_availableTable; }
    QTableView *formatTable() const { return m_formatTable; }
    QLineEdit *searchField() const { return m_searchField; }

private:
    void buildPane();
    void reloadTables();
    static QVariantMap record(const QString &format, int row);

    QPointer<WPKIconbarPrefItem> m_item;
    QPointer<QWidget> m_pane;
    QVariantMap m_templates;
    QStringList m_countries;
    QString m_country;
    QVariantList m_records;
    QVariantList m_available;
    bool m_mustSave = false;
    QComboBox *m_countryPopUp = nullptr;
    QTableView *m_availableTable = nullptr;
    QTableView *m_formatTable = nullptr;
    QLineEdit *m_searchField = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_addSelectedButton = nullptr;
    QStandardItemModel *m_availableModel = nullptr;
    QStandardItemModel *m_formatModel = nullptr;
    bool m_reloading = false;
};
