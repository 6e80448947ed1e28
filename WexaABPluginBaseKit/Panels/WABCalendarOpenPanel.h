#pragma once

#include "WABAccessoryFileDialog.h"

#include <QCheckBox>

// The open dialog of a calendar import, which may give every imported item
// a category: a check box turns the category pop-up (filled by the caller,
// each item carrying its category record) on and off.
class WABCalendarOpenPanel : public WABAccessoryFileDialog
{
    Q_OBJECT

public:
    explicit WABCalendarOpenPanel(QWidget *parent = nullptr);

    void createAccessoryView();
    void cleanAccessoryView();

    QCheckBox *createCategoryButton() const { return m_createCategoryButton; }
    QComboBox *categoryPopUpButton() const { return m_categoryPopUpButton; }
    // None while the box is off; else the chosen category (none for an empty pop-up).
    QVariant categoryObject() const;

private:
    QPointer<QCheckBox> m_createCategoryButton;
    QPointer<QComboBox> m_categoryPopUpButton;
};
