#pragma once

#include "WABEncodingAndTypeOpenPanel.h"

// The encoding, the data type and the separating character.
class WABEncodingAndCharacterAndTypeOpenPanel : public WABEncodingAndTypeOpenPanel
{
    Q_OBJECT

public:
    using WABEncodingAndTypeOpenPanel::WABEncodingAndTypeOpenPanel;

    void createAccessoryView() override;
    QComboBox *characterComboBox() const { return m_characterComboBox; }
    QString characterString() const;

protected:
    void setupAccessoryView() override;

private:
    QPointer<QComboBox> m_characterComboBox;
};
