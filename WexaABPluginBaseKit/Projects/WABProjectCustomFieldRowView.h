#pragma once

#include "WABProjectCustomValueSetRowView.h"
#include "WTKRolloverRows.h"

#include <QPointer>

class WTKDetailsPopUpButton;
class WTKRollOverButton;

// One custom field in the project inspector: its label at the left (a
// pop-up of labels in edit mode), its value at the right, and small add and
// remove buttons in edit mode (add only on the first row, once it has a value).
class WABProjectRolloverLabelEditableRowView : public WTKRolloverLabelEditableRowView
{
    Q_OBJECT

public:
    WABProjectRolloverLabelEditableRowView(const QRect &frame, WABProjectCustomValueSetRowView *setRow,
                                           int index, QWidget *parent = nullptr);

    int index() const { return m_index; }
    WTKDetailsPopUpButton *leftEditControl() const { return m_leftEditControl; }
    WTKRollOverButton *addButton() const { return m_addButton; }
    WTKRollOverButton *removeButton() const { return m_removeButton; }

    void setLabelText(const QString &label);
    QString labelText() const;
    void setValueText(const QString &value);
    QString valueText() const;

    void setEdited(bool flag) override;
    // The row takes the width; the value leaves room for the add and remove
    // buttons while they show, and the buttons stay at the right edge.
    void setMaxWidth(qreal width) override;
    // The label menu's items (titles; an empty one is the separator).
    void setLabelMenu(const QStringList &items);
    QStringList labelMenu() const { return m_menuItems; }

    // The value field finished editing with that text.
    void valueDidEndEditing(const QString &text);
    // A label was chosen in the pop-up (an existing one, or typed in the sheet).
    void setCustomLabel(const QString &label, bool save);

    // The label pop-up, as wide as its title, ends where the labels end.
    void alignLabelPopUp();

private:
    void updateAddButton();
    void chooseLabelAt(int index);

    // The set row rebuilds its rows and may go before a row deleted later.
    QPointer<WABProjectCustomValueSetRowView> m_setRow;
    int m_index;
    WTKDetailsPopUpButton *m_leftEditControl = nullptr;
    WTKRollOverButton *m_addButton = nullptr;
    WTKRollOverButton *m_removeButton = nullptr;
    QStringList m_menuItems;
};
