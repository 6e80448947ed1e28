#include "WABCalendarOpenPanel.h"

#include <QCheckBox>
#include <QComboBox>

WABCalendarOpenPanel::WABCalendarOpenPanel(QWidget *parent)
    : WABAccessoryFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptOpen);
}

void WABCalendarOpenPanel::createAccessoryView()
{
    makeAccessoryView(40);
    m_createCategoryButton = new QCheckBox(text(QStringLiteral("Assign category:")), m_accessoryView);
    m_createCategoryButton->setObjectName(QStringLiteral("createCategoryButton"));
    m_createCategoryButton->setGeometry(storedFrame(QStringLiteral("createCategoryButtonRect"), 40));
    m_categoryPopUpButton = new QComboBox(m_accessoryView);
    m_categoryPopUpButton->setObjectName(QStringLiteral("categoryPopUpButton"));
    m_categoryPopUpButton->setGeometry(storedFrame(QStringLiteral("categoryPopupRect"), 40));
    m_categoryPopUpButton->setEnabled(false);
    connect(m_createCategoryButton, &QCheckBox::toggled, m_categoryPopUpButton, &QWidget::setEnabled);
    installAccessoryView();
}

void WABCalendarOpenPanel::cleanAccessoryView()
{
    removeAccessoryView();
}

QVariant WABCalendarOpenPanel::categoryObject() const
{
    if (!m_createCategoryButton || !m_createCategoryButton->isChecked())
        return {};
    return WABRepresentedObject(m_categoryPopUpButton);
}
