#pragma once

#include "WPKPreferenceClient.h"

#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class WABTaskTitles;

// The "Titles" pane and the data source of the editors' title combo boxes,
// found by name as "WABTitleController".
class WABTitleController : public WPKPreferenceClient
{
    Q_OBJECT

public:
    static WABTitleController *sharedInstance();
    // A controller over the titles of folder (tests).
    explicit WABTitleController(const QString &folder, QObject *parent = nullptr);
    ~WABTitleController() override;

    WABTaskTitles &titles() const;

    // For the editors.
    Q_INVOKABLE int numberOfItems() const;
    Q_INVOKABLE QString objectValueAtIndex(int index, const QString &typed) const;
    Q_INVOKABLE int indexOfItemWithStringValue(const QString &string) const;
    Q_INVOKABLE QString completedString(const QString &typed) const;
    Q_INVOKABLE bool addTitleToCombo(const QString &title);
    Q_INVOKABLE void applicationIsTerminating();

    // The pane.
    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE void loadPreferences();
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *sender) override;
    void savePreferences() override;

    Q_INVOKABLE void addActivated();
    Q_INVOKABLE void removeActivated();
    Q_INVOKABLE void cleanCacheActivated();
    // A row edited in the table (also the table's own edits).
    void setTitleForRow(int row, const QString &title);

    QTableWidget *titleTableView() const;
    QPushButton *addTitleButton() const;
    QPushButton *remTitleButton() const;
    QLabel *nbOfElementsTextField() const;

private:
    void reloadTable();
    void showCount();

    struct Private;
    std::unique_ptr<Private> d;
};
