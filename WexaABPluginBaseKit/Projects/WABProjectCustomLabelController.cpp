#include "WABProjectCustomLabelController.h"

#include "WABPluginStrings.h"

#include "platform/ui/HelpURL.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kHelpKey = QStringLiteral("3.2_HELP_PROJECT_CUSTOMFIELD");

// The help page of the key, asked of the application delegate.
QUrl helpUrl()
{
    return platform::applicationHelpURL(kHelpKey);
}

} // namespace

WABProjectCustomLabelController &WABProjectCustomLabelController::shared()
{
    static QPointer<WABProjectCustomLabelController> controller;
    if (!controller)
        controller = new WABProjectCustomLabelController(qApp);
    return *controller;
}

WABProjectCustomLabelController::WABProjectCustomLabelController(QObject *parent) : QObject(parent) {}
WABProjectCustomLabelController::~WABProjectCustomLabelController() = default;

void WABProjectCustomLabelController::build()
{
    m_panel = std::make_unique<QDialog>();
    m_panel->setWindowTitle(WABProjectString("Custom Label"));
    auto *layout = new QVBoxLayout(m_panel.get());
    layout->addWidget(new QLabel(WABProjectString("Custom label:"), m_panel.get()));
    m_textField = new QLineEdit(m_panel.get());
    layout->addWidget(m_textField);
    m_saveButton = new QCheckBox(WABProjectString("Save this label for later use"), m_panel.get());
    layout->addWidget(m_saveButton);
    auto *buttons = new QHBoxLayout();
    m_helpButton = new QPushButton(QStringLiteral("?"), m_panel.get());
    buttons->addWidget(m_helpButton);
    buttons->addStretch();
    auto *cancelButton = new QPushButton(WABProjectString("Cancel"), m_panel.get());
    buttons->addWidget(cancelButton);
    m_validateButton = new QPushButton(WABProjectString("OK"), m_panel.get());
    m_validateButton->setDefault(true);
    buttons->addWidget(m_validateButton);
    layout->addLayout(buttons);
    connect(m_textField, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_validateButton->setEnabled(!text.isEmpty()); });
    connect(m_validateButton, &QPushButton::clicked, this, &WABProjectCustomLabelController::validate);
    connect(cancelButton, &QPushButton::clicked, this, &WABProjectCustomLabelController::cancel);
    connect(m_helpButton, &QPushButton::clicked, this, [] { platform::openApplicationHelpURL(helpUrl()); });
}

void WABProjectCustomLabelController::showPanel(QWidget *window, Done done)
{
    if (!m_panel)
        build();
    m_done = std::move(done);
    m_helpButton->setVisible(helpUrl().isValid());
    m_textField->clear();
    m_textField->setFocus();
    m_validateButton->setEnabled(false);
    if (window) {
        m_panel->setParent(window, Qt::Sheet);
        m_panel->setWindowModality(Qt::WindowModal);
    }
    m_panel->open();
}

void WABProjectCustomLabelController::validate()
{
    const QString label = m_textField->text();
    const bool save = m_saveButton->isChecked();
    Done done = std::move(m_done);
    m_done = {};
    cancel();
    if (done && !label.isEmpty())
        done(label, save);
}

void WABProjectCustomLabelController::cancel()
{
    if (m_panel) {
        m_panel->close();
        m_panel->setParent(nullptr);
    }
}
