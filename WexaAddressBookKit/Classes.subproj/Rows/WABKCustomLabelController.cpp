#include "WABKCustomLabelController.h"
#include "WABKStrings.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/HelpURL.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

WABKCustomLabelController::Responder &responder()
{
    static WABKCustomLabelController::Responder r;
    return r;
}


} // namespace

WABKCustomLabelController *WABKCustomLabelController::shared()
{
    static WABKCustomLabelController *controller = new WABKCustomLabelController;
    return controller;
}

void WABKCustomLabelController::setResponder(Responder r)
{
    responder() = std::move(r);
}

void WABKCustomLabelController::build(QWidget *parent)
{
    m_panel = new QDialog(parent ? parent->window() : nullptr);
    m_panel->setWindowTitle(WABKLocalized("Custom Label"));
    auto *layout = new QVBoxLayout(m_panel);
    layout->addWidget(new QLabel(WABKLocalized("Enter a custom label:"), m_panel));
    m_text = new QLineEdit(m_panel);
    layout->addWidget(m_text);
    m_save = new QCheckBox(WABKLocalized("Save this label"), m_panel);
    layout->addWidget(m_save);
    auto *buttons = new QHBoxLayout;
    m_help = new QPushButton(QStringLiteral("?"), m_panel);
    m_help->setFixedSize(24, 24);
    m_help->setToolTip(WABKLocalized("Help"));
    buttons->addWidget(m_help);
    auto *cancel = new QPushButton(WABKLocalized("Cancel"), m_panel);
    m_validate = new QPushButton(WABKLocalized("OK"), m_panel);
    m_validate->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_validate);
    layout->addLayout(buttons);
    connect(m_text, &QLineEdit::textChanged, m_panel, [this](const QString &t) { m_validate->setEnabled(!t.isEmpty()); });
    connect(cancel, &QPushButton::clicked, m_panel, &QDialog::reject);
    connect(m_help, &QPushButton::clicked, m_panel, [this] { customLabelHelpButtonActivated(); });
    connect(m_validate, &QPushButton::clicked, m_panel, [this] {
        const Done done = m_done;
        const QString text = m_text->text();
        const bool save = m_save->isChecked();
        m_panel->accept();
        if (done && !text.isEmpty())
            done(text, save);
    });
}

void WABKCustomLabelController::showPanelModalForWindow(QWidget *widget, Done done)
{
    if (responder()) {
        const auto [label, save] = responder()();
        if (!label.isEmpty() && done)
            done(label, save);
        return;
    }
    if (!m_panel)
        build(widget);
    // The sheet belongs to the window that asks: built for one window, it
    // moves to the next that asks, as a sheet over another would leave
    // this one free and cover that one.
    if (QWidget *window = widget ? widget->window() : nullptr; window && m_panel->parentWidget() != window)
        m_panel->setParent(window, m_panel->windowFlags());
    m_done = std::move(done);
    m_help->setVisible(platform::applicationHelpURL(helpKey()).isValid());
    m_text->clear();
    m_validate->setEnabled(false);
    // The save box keeps the choice made the last time.
    m_panel->setWindowModality(Qt::WindowModal);
    m_panel->open();
    m_text->setFocus();
}

void WABKCustomLabelController::customLabelHelpButtonActivated()
{
    platform::openApplicationHelpURL(platform::applicationHelpURL(helpKey()));
}
