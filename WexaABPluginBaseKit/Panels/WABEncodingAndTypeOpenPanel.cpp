#include "WABEncodingAndTypeOpenPanel.h"

#include "WABEncodingOpenPanel.h"

#include <QComboBox>

WABEncodingAndTypeOpenPanel::WABEncodingAndTypeOpenPanel(QWidget *parent)
    : WABAccessoryFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptOpen);
}

void WABEncodingAndTypeOpenPanel::setupAccessoryView()
{
    makeAccessoryView(70);
}

void WABEncodingAndTypeOpenPanel::createAccessoryView()
{
    setupAccessoryView();
    m_encodingPopUpButton = addEncodingControls();
    const int height = m_accessoryView->height();
    // The data-type row sits 30 points above the encoding row.
    m_typePopUpButton = new QComboBox(m_accessoryView);
    m_typePopUpButton->setObjectName(QStringLiteral("typePopUpButton"));
    m_typePopUpButton->setGeometry(storedFrame(QStringLiteral("formatPopUpButtonRect"), height).translated(0, -30));
    addLabel(QStringLiteral("Data Type:"), storedFrame(QStringLiteral("encodingTextFieldRect"), height).translated(0, -30));
    installAccessoryView();
}

void WABEncodingAndTypeOpenPanel::cleanAccessoryView()
{
    removeAccessoryView();
}

std::optional<int> WABEncodingAndTypeOpenPanel::encodingNumber() const
{
    return WABEncodingNumberOf(m_encodingPopUpButton);
}

QVariant WABEncodingAndTypeOpenPanel::dataType() const
{
    return WABRepresentedObject(m_typePopUpButton);
}
