#pragma once

#include "WABEncodingOpenPanel.h"

// The encoding choice and the separating character of a delimited text file.
class WABEncodingAndCharacterOpenPanel : public WABEncodingOpenPanel
{
    Q_OBJECT

public:
    using WABEncodingOpenPanel::WABEncodingOpenPanel;

    void createAccessoryView() override;
    QComboBox *characterComboBox() const { return m_characterComboBox; }
    // The text of the combo box, as chosen or typed (possibly empty).
    QString characterString() const;

protected:
    void setupAccessoryView() override;

private:
    QPointer<QComboBox> m_characterComboBox;
};
