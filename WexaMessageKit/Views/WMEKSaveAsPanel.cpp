#include "WMEKSaveAsPanel.h"

#include "WMEKRecipient.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

WMEKSaveAsPanel::WMEKSaveAsPanel(const QString &proposedTitle, const QVariantList &templates, QWidget *parent)
    : QDialog(parent, Qt::Sheet)
    , m_templates(templates)
{
    setWindowTitle(wmekString(QStringLiteral("Save")));
    setObjectName(QStringLiteral("saveAsPanel"));
    auto *layout = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(wmekString(QStringLiteral("Title:")), this));
    m_title = new QLineEdit(proposedTitle, this);
    m_title->setObjectName(QStringLiteral("saveAsTitleTextField"));
    m_title->setMinimumWidth(260);
    row->addWidget(m_title, 1);
    layout->addLayout(row);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("saveAsStatusTextField"));
    QFont small = m_status->font();
    small.setPointSize(small.pointSize() - 1);
    m_status->setFont(small);
    layout->addWidget(m_status);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *cancel = new QPushButton(wmekString(QStringLiteral("Cancel")), this);
    m_ok = new QPushButton(wmekString(QStringLiteral("OK")), this);
    m_ok->setObjectName(QStringLiteral("saveAsOKButton"));
    m_ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_title, &QLineEdit::textChanged, this, &WMEKSaveAsPanel::titleChanged);
    titleChanged();
}

QString WMEKSaveAsPanel::title() const
{
    // As typed: the title names the template exactly.
    return m_title->text();
}

QString WMEKSaveAsPanel::statusForTitle(const QString &title, const QVariantList &templates)
{
    for (const QVariant &t : templates)
        if (t.toMap().value(QStringLiteral("name")).toString() == title)
            return wmekString(QStringLiteral("Existing Model will be overwritten"));
    return wmekString(QStringLiteral("New Model"));
}

void WMEKSaveAsPanel::titleChanged()
{
    const QString t = title();
    // A new title names a new template; an empty one names none.
    m_status->setText(t.isEmpty() ? wmekString(QStringLiteral("New Model")) : statusForTitle(t, m_templates));
    m_ok->setEnabled(!t.isEmpty());
}
