#include "WABEncodingAndCharacterOpenPanel.h"

#include <QComboBox>

void WABEncodingAndCharacterOpenPanel::setupAccessoryView()
{
    makeAccessoryView(70);
}

void WABEncodingAndCharacterOpenPanel::createAccessoryView()
{
    WABEncodingOpenPanel::createAccessoryView();
    m_characterComboBox = addCharacterControls(QRect(8, 44, 191, 20), QRect(191, 43, 52, 25));
}

QString WABEncodingAndCharacterOpenPanel::characterString() const
{
    return m_characterComboBox ? m_characterComboBox->currentText() : QString();
}
