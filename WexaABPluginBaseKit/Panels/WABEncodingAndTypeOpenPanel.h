#pragma once

#include "WABAccessoryFileDialog.h"

#include <optional>

// The encoding choice and the kind of records the file holds; the caller
// fills the data-type pop-up (titles and represented objects).
class WABEncodingAndTypeOpenPanel : public WABAccessoryFileDialog
{
    Q_OBJECT

public:
    explicit WABEncodingAndTypeOpenPanel(QWidget *parent = nullptr);

    virtual void createAccessoryView();
    virtual void cleanAccessoryView();

    QComboBox *encodingPopUpButton() const { return m_encodingPopUpButton; }
    QComboBox *typePopUpButton() const { return m_typePopUpButton; }
    std::optional<int> encodingNumber() const;
    // The chosen data type's represented object; none while the pop-up is empty.
    QVariant dataType() const;

protected:
    virtual void setupAccessoryView();

private:
    QPointer<QComboBox> m_encodingPopUpButton;
    QPointer<QComboBox> m_typePopUpButton;
};
