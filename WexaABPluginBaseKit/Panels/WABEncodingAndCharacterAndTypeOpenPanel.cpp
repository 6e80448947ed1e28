#include "WABEncodingAndCharacterAndTypeOpenPanel.h"

#include <QComboBox>

void WABEncodingAndCharacterAndTypeOpenPanel::setupAccessoryView()
{
    makeAccessoryView(100);
}

void WABEncodingAndCharacterAndTypeOpenPanel::createAccessoryView()
{
    WABEncodingAndTypeOpenPanel::createAccessoryView();
    m_characterComboBox = addCharacterControls(QRect(8, 71, 191, 20), QRect(191, 70, 52, 25));
}

QString WABEncodingAndCharacterAndTypeOpenPanel::characterString() const
{
    return m_characterComboBox ? m_characterComboBox->currentText() : QString();
}
