#pragma once

#include "WPKPreferenceClient.h"

#include <QColor>
#include <QPointer>

#include <memory>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QPushButton;
class QTableView;
class WABCategory;
class WABCategoryController;
class WABCategoryTableModel;
class WPKIconbarPrefItem;

// The Categories pane of the preferences window: the list of categories
// with their colours and the kinds of records each allows, their order
// (by name or manual), adding, editing in a sheet, removing, and the return
// to the default categories. Every change goes through the category
// store's context and reaches the program when the store saves.
class WABCategoryPreferences : public WPKPreferenceClient, public WPKPreferenceClientHelp
{
    Q_OBJECT

public:
    static constexpr int nameColumnWidth = 401;
    static constexpr int pictureColumnWidth = 28;

    static WABCategoryPreferences *sharedInstance();
    explicit WABCategoryPreferences(WABCategoryController *store, QObject *parent = nullptr);
    ~WABCategoryPreferences() override;

    // Preference client.
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *sender) override;
    void savePreferences() override;
    QUrl helpURL() override;
    Q_INVOKABLE void setupPreferences() { preferencesClientView(); }
    Q_INVOKABLE void loadPreferences() {}
    // Opens the preferences window on this pane (registering it there first
    // when the window does not know it yet).
    Q_INVOKABLE void showInPreferencesWindow();

    // Decisions of the pane, for the tests.
    // The types after the sheet: the switches decide the kinds they show,
    // the others (notes) are kept.
    static qint16 typesAfterSheet(qint16 oldTypes, qint16 switches);
    static QString resetQuestionInformativeText(bool syncingCategories);

    // Actions (the buttons, the sorter pop-up, the table).
    void addCategoryButtonActivated();
    void editCategoryButtonActivated();
    void removeCategoryButtonActivated();
    void categorySorterPopUp(int item);
    // A click on a column header: the name header turns the name order round.
    void tableViewDidClickTableColumn(int column);
    void editCategory(WABCategory *category);
    void addButtonOKActivated();
    void addButtonCancelActivated();
    void setCategoriesSyncWarningHidden(bool hidden);

    // The pane's parts.
    QTableView *categoryTableView() const { return m_table; }
    QComboBox *categorySorterPopUpButton() const { return m_sorterPopUp; }
    QPushButton *addCategoryButton() const { return m_addButton; }
    QPushButton *removeCategoryButton() const { return m_removeButton; }
    QPushButton *editCategoryButton() const { return m_editButton; }
    QDialog *addTitlePanel() const { return m_sheet; }
    QComboBox *addTitleComboBox() const { return m_nameBox; }
    QPushButton *addButtonOK() const { return m_okButton; }
    QPushButton *addColorWell() const { return m_colorWell; }
    QCheckBox *typeSwitch(qint16 type) const;
    WABCategory *editedCategory() const { return m_editedCategory; }
    QColor sheetColor() const { return m_sheetColor; }
    void setSheetColor(const QColor &color);
    WABCategory *selectedCategory() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildView();
    void buildSheet();
    void updateButtons();
    void updateSortIndicator();

    QPointer<WABCategoryController> m_store;
    std::unique_ptr<WPKIconbarPrefItem> m_item;
    std::unique_ptr<QWidget> m_view;
    WABCategoryTableModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QComboBox *m_sorterPopUp = nullptr;
    QPushButton *m_addButton = nullptr;
    QPushButton *m_removeButton = nullptr;
    QPushButton *m_editButton = nullptr;
    QLabel *m_syncWarningImage = nullptr;
    QLabel *m_syncWarning = nullptr;
    QDialog *m_sheet = nullptr;
    QComboBox *m_nameBox = nullptr;
    QPushButton *m_colorWell = nullptr;
    QPushButton *m_okButton = nullptr;
    QList<QCheckBox *> m_switches;
    QColor m_sheetColor;
    QPointer<WABCategory> m_editedCategory;
    bool m_editedIsNew = false;
};
