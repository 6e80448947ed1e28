#include "WABExportPanel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

WABExportPanel::WABExportPanel(QWidget *parent)
    : WABAccessoryFileDialog(parent)
{
    setAcceptMode(QFileDialog::AcceptSave);
}

void WABExportPanel::setAvailableTypes(const QStringList &types, const QStringList &names)
{
    Q_ASSERT(types.size() == names.size());
    if (!m_formatPopUpButton) {
        makeAccessoryView(40);
        addLabel(QStringLiteral("Format:"), storedFrame(QStringLiteral("formatTextFieldRect"), 40));
        m_formatPopUpButton = new QComboBox(m_accessoryView);
        m_formatPopUpButton->setObjectName(QStringLiteral("formatPopUpButton"));
        m_formatPopUpButton->setGeometry(storedFrame(QStringLiteral("formatPopUpButtonRect"), 40));
        connect(m_formatPopUpButton, &QComboBox::activated, this, &WABExportPanel::fileTypeActivated);
        installAccessoryView();
    }
    const QSignalBlocker quiet(m_formatPopUpButton);
    for (qsizetype i = 0; i < names.size() && i < types.size(); ++i) {
        const int existing = m_formatPopUpButton->findText(names[i], Qt::MatchExactly);
        if (existing >= 0)
            m_formatPopUpButton->removeItem(existing);
        m_formatPopUpButton->addItem(names[i], types[i]);
    }
}

void WABExportPanel::setMessage(const QString &message)
{
    if (!m_message) {
        auto *grid = qobject_cast<QGridLayout *>(layout());
        if (!grid)
            return;
        m_message = new QLabel(this);
        m_message->setObjectName(QStringLiteral("exportMessage"));
        m_message->setWordWrap(true);
        grid->addWidget(m_message, grid->rowCount(), 0, 1, grid->columnCount());
    }
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

QString WABExportPanel::message() const
{
    return m_message ? m_message->text() : QString();
}

void WABExportPanel::setRequiredFileType(const QString &type)
{
    const QString former = m_requiredFileType;
    m_requiredFileType = type;
    setDefaultSuffix(type);
    // A name typed with the former format's extension takes the new one,
    // so the file is named after what it holds.
    auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!name || former.isEmpty() || type.isEmpty() || former == type)
        return;
    const QString typed = name->text();
    const QString formerEnding = QLatin1Char('.') + former;
    if (typed.size() > formerEnding.size() && typed.endsWith(formerEnding, Qt::CaseInsensitive))
        // Through the dialog, not the field: a file of the former name that
        // is there stays selected in the list otherwise, and the dialog
        // saves to the selection rather than to the name shown.
        selectFile(typed.left(typed.size() - former.size()) + type);
}

void WABExportPanel::fileTypeActivated(int index)
{
    if (m_formatPopUpButton && index >= 0)
        setRequiredFileType(m_formatPopUpButton->itemData(index).toString());
}

void WABExportPanel::cleanAccessoryView()
{
    removeAccessoryView();
}
