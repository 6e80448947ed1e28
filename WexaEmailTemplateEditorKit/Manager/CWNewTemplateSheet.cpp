#include "CWNewTemplateSheet.h"

#include "CWManagerImages.h"
#include "CWStrings.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CWNewTemplateSheet::CWNewTemplateSheet(bool showInvitations, QWidget *parent)
    : QDialog(parent, Qt::Sheet)
{
    setWindowModality(Qt::WindowModal);
    m_heading = new QLabel(cwString(QStringLiteral("New Email Template")), this);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_title = new QLineEdit(this);
    m_mode = new QComboBox(this);
    m_mode->addItem(cwManagerImage(QStringLiteral("MailRich")), cwString(QStringLiteral("NormalText")));
    m_mode->addItem(cwManagerImage(QStringLiteral("MailHtml")), cwString(QStringLiteral("HtmlText")));
    m_type = new QComboBox(this);
    m_typeLabel = new QLabel(cwString(QStringLiteral("Type:")), this);
    m_ok = new QPushButton(cwString(QStringLiteral("OK")), this);
    m_cancel = new QPushButton(cwString(QStringLiteral("Cancel")), this);
    m_ok->setDefault(true);

    auto *form = new QFormLayout;
    form->addRow(cwString(QStringLiteral("Title:")), m_title);
    form->addRow(cwString(QStringLiteral("Mode:")), m_mode);
    form->addRow(m_typeLabel, m_type);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_heading);
    column->addLayout(form);
    column->addLayout(buttons);

    if (showInvitations) {
        m_type->addItem(cwString(QStringLiteral("None")));
        for (int code = 1; code <= 6; ++code)
            m_type->addItem(cwManagerImage(code <= 3 ? QStringLiteral("MailTask") : QStringLiteral("MailEvent")),
                            cwString(QStringLiteral("INVIT_%1").arg(code)));
    } else {
        m_type->addItem(cwString(QStringLiteral("None")));
        m_typeLabel->hide();
        m_type->hide();
    }
    setMinimumWidth(360);

    connect(m_title, &QLineEdit::textChanged, this, [this](const QString &t) { m_ok->setEnabled(!t.isEmpty()); });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CWNewTemplateSheet::openWith(const QString &heading, const QString &name, int modeIndex, int typeIndex)
{
    m_heading->setText(heading);
    setWindowTitle(heading);
    m_title->setText(name);
    // Editing opens with OK on whatever the name; a new template needs one first.
    m_ok->setEnabled(m_editing || !name.isEmpty());
    m_mode->setCurrentIndex(modeIndex);
    m_type->setCurrentIndex(typeIndex >= 0 && typeIndex < m_type->count() ? typeIndex : 0);
    m_title->setFocus();
    open();
}

void CWNewTemplateSheet::openToCreate()
{
    m_editing = false;
    openWith(cwString(QStringLiteral("New Email Template")), QString(), 0, 0);
}

void CWNewTemplateSheet::openToEdit(const QString &name, int mode, int invitation)
{
    m_editing = true;
    openWith(cwString(QStringLiteral("Edit Email Template")), name, mode == 2 ? 1 : 0, invitation);
}

QString CWNewTemplateSheet::templateTitle() const
{
    return m_title->text();
}

int CWNewTemplateSheet::modeIndex() const
{
    return m_mode->currentIndex();
}

int CWNewTemplateSheet::typeIndex() const
{
    return m_type->currentIndex();
}
