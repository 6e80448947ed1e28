#pragma once

#include "WABKContactPrintPages.h"
#include "WABKPrintStyleController.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class WABKColorWell;

// The "Lists" style: the columns (property, width in percent, lock) and
// the table's title, date, page numbers, separators and tints.
class WABKListContactPrintController : public WABKPrintStyleController
{
    Q_OBJECT
public:
    WABKListContactPrintController();

    WABKContactPrintPages::ListSettings settings() const;
    const WABKPrintGeometry::ListColumns &columns() const { return m_columns; }
    void setColumns(const WABKPrintGeometry::ListColumns &columns);
    QTableWidget *attributesTableView() const { return m_table; }

    // The table's edits: a width outside 1..99 or one nobody can absorb is
    // refused and the old width shows again.
    bool setWidth(int row, int width);
    void setLocked(int row, bool locked);
    // The property of a column (its pop-up): refused for a key that is not
    // in the catalogue or is already another column's.
    bool setColumnProperty(int row, const QString &key);
    // The catalogue keys the pop-up of that row offers enabled: its own and
    // those no column shows yet.
    QStringList offeredProperties(int row) const;

    // The colour wells, by their template attribute: "headerFontColor",
    // "fontColor", "frameColor", "headerColor", "verticalSeparatorColor",
    // "horizontalSeparatorColor", "alternateColor".
    WABKColorWell *colorWell(const QString &attribute) const;
    QCheckBox *verticalButton() const { return m_vertical; }
    QCheckBox *horizontalButton() const { return m_horizontal; }
    QCheckBox *alternateButton() const { return m_alternate; }
    QPushButton *removeButton() const { return m_remove; }

    void reloadWidgetsFromObject(platform::ManagedObject *templateObject) override;
    void saveSettingsToObject(platform::ManagedObject *templateObject) override;

public Q_SLOTS:
    void addColumnActivated();
    void removeColumnActivated();
    void selectAllButtonActivated();
    void clearButtonActivated();

private:
    void reloadTable();
    // Enabled exactly while one column row is chosen.
    void enableRemoveButton();
    // The separator and alternate wells work while their check box is on.
    void enableWells();

    WABKPrintGeometry::ListColumns m_columns = WABKPrintGeometry::defaultListColumns();
    QTableWidget *m_table = nullptr;
    QComboBox *m_font = nullptr;
    QCheckBox *m_title = nullptr, *m_date = nullptr, *m_pages = nullptr, *m_vertical = nullptr, *m_horizontal = nullptr,
              *m_alternate = nullptr;
    QLineEdit *m_titleText = nullptr;
    QPushButton *m_remove = nullptr;
    QList<std::pair<QString, WABKColorWell *>> m_wells;
};
