#include "WEMKSendEmailWithSMTPController.h"

#include "WCMKEmail.h"
#include "WEMKSendEmail.h"

#include <QPointer>

void WEMKSendEmailWithSMTPController::sendEmail(std::shared_ptr<WCMKEmail> email)
{
    enqueue(std::move(email));
}

void WEMKSendEmailWithSMTPController::deliver(const std::shared_ptr<WCMKEmail> &email)
{
    m_localEmail = email;
    platform::SmtpSettings settings = WEMKSendEmail::smtpSettings(m_smtp, m_login, m_password, m_enableSSL);
    settings.stepTimeoutMs = m_stepTimeoutMs;
    settings.extraCaCertificates = m_extraCa;
    // The messages waiting behind this one go over the same connection.
    settings.moreToFollow = pendingCount() > 1;
    QPointer<WEMKSendEmailWithSMTPController> self = this;
    const bool started = WEMKSendEmail::sendEmailWithSMTP(*email, settings, this,
        [self](const std::optional<WEMKError> &error) {
            if (self)
                self->finishCurrent(error);
        });
    if (!started)
        finishCurrent(WEMKError::make(WEMKErrorText::kCannotSendSMTP));
}
