#pragma once

#include "WABAccessoryFileDialog.h"

#include <optional>

// The open dialog of an import that asks for the text encoding of the file
// ("Automatic" lets the importer find it).
class WABEncodingOpenPanel : public WABAccessoryFileDialog
{
    Q_OBJECT

public:
    explicit WABEncodingOpenPanel(QWidget *parent = nullptr);

    virtual void createAccessoryView();
    virtual void cleanAccessoryView();

    QComboBox *encodingPopUpButton() const { return m_encodingPopUpButton; }
    // The chosen encoding's number; none for "Automatic".
    std::optional<int> encodingNumber() const;

protected:
    // The empty accessory view, 40 high; taller in the subclasses.
    virtual void setupAccessoryView();

    QPointer<QComboBox> m_encodingPopUpButton;
};

// The number as an optional: none for "Automatic" (and nothing chosen).
std::optional<int> WABEncodingNumberOf(const QComboBox *popUp);
