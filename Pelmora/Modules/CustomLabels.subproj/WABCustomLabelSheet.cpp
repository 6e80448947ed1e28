#include "WABCustomLabelSheet.h"

#include "Pelmora/Controllers/WABStringTables.h"
#include "platform/ui/HelpURL.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

WABCustomLabelSheet::WABCustomLabelSheet(const QList<QPair<QString, int>> &properties, QWidget *parent)
    : QDialog(parent)
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(nv4("Add Custom Label"));
    m_properties = new QComboBox(this);
    for (const auto &[title, tag] : properties)
        m_properties->addItem(title, tag);
    m_label = new QLineEdit(this);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_help = buttons->button(QDialogButtonBox::Help);
    m_help->setObjectName(QStringLiteral("customLabelHelpButton"));
    connect(buttons, &QDialogButtonBox::helpRequested, this,
            [this] { platform::openApplicationHelpURL(platform::applicationHelpURL(m_helpKey)); });
    auto *form = new QFormLayout(this);
    if (properties.isEmpty())
        m_properties->hide();
    else
        form->addRow(nv4("Property:"), m_properties);
    form->addRow(nv4("Label:"), m_label);
    form->addRow(buttons);
    connect(m_label, &QLineEdit::textChanged, this, [this](const QString &text) { m_ok->setEnabled(!text.isEmpty()); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!m_label->text().isEmpty())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    reset();
}

void WABCustomLabelSheet::setHelpKey(const QString &key)
{
    m_helpKey = key;
    updateHelpButton();
}

void WABCustomLabelSheet::updateHelpButton()
{
    m_help->setVisible(!m_helpKey.isEmpty() && platform::applicationHelpURL(m_helpKey).isValid());
}

void WABCustomLabelSheet::reset()
{
    updateHelpButton();
    m_label->clear();
    m_ok->setEnabled(false);
    if (m_properties->count())
        m_properties->setCurrentIndex(0);
}

int WABCustomLabelSheet::selectedTag() const
{
    return m_properties->count() ? m_properties->currentData().toInt() : -1;
}

QString WABCustomLabelSheet::labelText() const { return m_label->text(); }
