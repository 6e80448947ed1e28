#include "WABEncodingOpenPanel.h"

#include <QComboBox>

WABEncodingOpenPanel::WABEncodingOpenPanel(QWidget *parent)
    : WABAccessoryFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptOpen);
}

void WABEncodingOpenPanel::setupAccessoryView()
{
    makeAccessoryView(40);
}

void WABEncodingOpenPanel::createAccessoryView()
{
    setupAccessoryView();
    m_encodingPopUpButton = addEncodingControls();
    installAccessoryView();
}

void WABEncodingOpenPanel::cleanAccessoryView()
{
    removeAccessoryView();
}

std::optional<int> WABEncodingOpenPanel::encodingNumber() const
{
    return WABEncodingNumberOf(m_encodingPopUpButton);
}

std::optional<int> WABEncodingNumberOf(const QComboBox *popUp)
{
    const QVariant number = WABRepresentedObject(popUp);
    if (!number.isValid())
        return std::nullopt;
    return number.toInt();
}
