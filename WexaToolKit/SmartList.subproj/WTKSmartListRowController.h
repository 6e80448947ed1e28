#pragma once

#include "WTKSmartListMaker.h"
#include "WTKTextFieldTransformers.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class QWidget;
class WTKLevelSlider;
class WTKStarSlider;

// One rule of the smart-list editor: a property, a comparison and a value
// whose control follows the comparison's value kind ("selectionType"):
// 0 text, 1 list pop-up, 2 text with a unit, 3 date, 4 none, 5 rating,
// 6 level. The row works on its own copy of the property descriptions, and
// the value being edited lives in the selected comparison's "values" list,
// as the typed value it is (text, number, date, pop-up item).
class WTKSmartListRowController : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 32;

    WTKSmartListRowController(const QVariantList &propertyDescriptions, WTKSmartListMaker *parentController);
    ~WTKSmartListRowController() override;

    QWidget *rowView() const { return m_rowView; }
    WTKSmartListMaker *parentController() const { return m_parentController; }

    QVariantList conditionsArray() const { return m_conditionsArray; }
    // Keeps its own copy; selections go back to the first property.
    void setConditionsArray(const QVariantList &descriptions);

    // ---- Selections
    void selectProperty(int index);
    int selectedPropertyIndex() const { return m_propertyIndex; }
    QVariantMap selectedProperty() const;
    void selectComparison(int index);
    int selectedComparisonIndex() const { return m_comparisonIndex; }
    QVariantMap selectedComparison() const;
    // The selected comparison's "selectionType"; -1 without one.
    int valueKind() const;
    // The value page shown: the kind, or the empty page 4 for unknown kinds.
    int valuePageIndex() const;
    void selectPopUpItem(int index);
    int selectedPopUpIndex() const { return m_popUpIndex; }
    void selectUnit(int index);
    int selectedUnitIndex() const { return m_unitIndex; }
    // The property pop-up's title.
    QString propertyTitle() const;

    // ---- The value: the last element of the comparison's "values"
    QVariant value() const;
    // Replaces the last element (adds one to an empty list).
    void setValue(const QVariant &value);

    // Selects property, comparison and value from rule editing data ("key",
    // "property", "comparison_key", "value", "units"); what matches nothing
    // leaves the earlier selection.
    void fillWithData(const QVariantMap &data);
    // The rule dictionary of the row ("unit", "value", "selectionType",
    // "dataKey", "ruleData", "property").
    QVariantMap rule() const;

    bool canRemove() const { return m_canRemove; }
    void setCanRemove(bool canRemove);

    // The row's controls, for tests and owners.
    QComboBox *dataPopUp() const { return m_dataPopUp; }
    QComboBox *searchPopUp() const { return m_searchPopUp; }
    QStackedWidget *rowTabView() const { return m_rowTabView; }
    QLineEdit *valueField() const { return m_valueField; }
    QLineEdit *unitValueField() const { return m_unitValueField; }
    QComboBox *listPopUp() const { return m_listPopUp; }
    QComboBox *unitPopUp() const { return m_listAndStringPopUp; }
    QDateTimeEdit *dateField() const { return m_dateField; }
    WTKStarSlider *starSlider() const { return m_starSlider; }
    WTKLevelSlider *levelSlider() const { return m_levelSlider; }
    QLabel *levelTextField() const { return m_levelTextField; }
    QToolButton *removeButton() const { return m_removeButton; }
    QToolButton *addButton() const { return m_addButton; }

Q_SIGNALS:
    void addNewRow(WTKSmartListRowController *row);
    void removeRow(WTKSmartListRowController *row);
    void propertyActivated(WTKSmartListRowController *row);

private:
    QVariantList comparisons() const;
    QVariantList valuesOfSelection() const;
    void setValuesOfSelection(const QVariantList &values);
    void refreshComparisons();
    void refreshValuePage();
    void buildView();
    void valueEdited();

    QVariantList m_conditionsArray;
    QPointer<WTKSmartListMaker> m_parentController;
    int m_propertyIndex = -1;
    int m_comparisonIndex = -1;
    int m_popUpIndex = -1;
    int m_unitIndex = -1;
    bool m_canRemove = false;
    bool m_refreshing = false;

    QPointer<QWidget> m_rowView;
    QComboBox *m_dataPopUp = nullptr;
    QComboBox *m_searchPopUp = nullptr;
    QStackedWidget *m_rowTabView = nullptr;
    QLineEdit *m_valueField = nullptr;
    QLineEdit *m_unitValueField = nullptr;
    QComboBox *m_listPopUp = nullptr;
    QComboBox *m_listAndStringPopUp = nullptr;
    QDateTimeEdit *m_dateField = nullptr;
    WTKStarSlider *m_starSlider = nullptr;
    WTKLevelSlider *m_levelSlider = nullptr;
    QLabel *m_levelTextField = nullptr;
    // Writes the level's name into the text field beside the level slider.
    WTKNumberTextFieldTransformer m_levelNames;
    QToolButton *m_addButton = nullptr;
    QToolButton *m_removeButton = nullptr;
};
