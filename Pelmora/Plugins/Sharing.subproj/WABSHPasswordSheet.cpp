#include "WABSHPasswordSheet.h"

#include "platform/ui/ApplicationIcon.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

WABSHPasswordSheet::WABSHPasswordSheet(const QString &message, const QString &stringsContext, QWidget *parent)
    : QDialog(parent)
{
    const QByteArray context = stringsContext.toUtf8();
    const auto text = [&context](const char *key) { return QCoreApplication::translate(context.constData(), key); };
    setWindowTitle(text("Password"));
    setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    // The application's image beside the question.
    auto *top = new QHBoxLayout;
    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("image"));
    m_image->setPixmap(platform::applicationIcon().pixmap(64, 64));
    m_image->setAlignment(Qt::AlignTop);
    top->addWidget(m_image);
    m_message = new QLabel(message, this);
    m_message->setWordWrap(true);
    // The peer's name comes from the network: shown as plain text.
    m_message->setTextFormat(Qt::PlainText);
    top->addWidget(m_message, 1);
    layout->addLayout(top);
    m_password = new QLineEdit(this);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setAttribute(Qt::WA_InputMethodEnabled, false);
    layout->addWidget(m_password);
    m_remember = new QCheckBox(text("Remember password"), this);
    layout->addWidget(m_remember);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(text("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(text("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setMinimumWidth(360);
}

QString WABSHPasswordSheet::password() const
{
    return m_password->text();
}

bool WABSHPasswordSheet::remember() const
{
    return m_remember->isChecked();
}
