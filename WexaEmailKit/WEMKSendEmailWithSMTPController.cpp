#include "WEMKSendEmailWithSMTPController.h"

#include "WCMKEmail.h"
#include "WEMKSendEmail.h"

#include "platform/sound/Sound.h"

#include <QPointer>

namespace {

// How many e-mails are built and handed over beyond the one under way: enough
// that the connection never waits for the next, few enough that a long mass
// mailing with attachments is not all in memory at once.
constexpr int kHandedAhead = 4;

} // namespace

void WEMKSendEmailWithSMTPController::sendEmail(std::shared_ptr<WCMKEmail> email)
{
    enqueue(std::move(email));
    handAhead();
}

void WEMKSendEmailWithSMTPController::deliver(const std::shared_ptr<WCMKEmail> &email)
{
    m_localEmail = email;
    std::shared_ptr<Handed> handed;
    if (!m_ahead.empty() && m_ahead.front()->email == email) {
        handed = std::move(m_ahead.front());
        m_ahead.pop_front();
    } else {
        handed = hand(email, queuedCount(), false);
    }
    handAhead();
    if (handed->answered)
        finishCurrent(handed->error);
    else
        m_underWay = std::move(handed);
}

void WEMKSendEmailWithSMTPController::handAhead()
{
    if (!isDelivering())
        return;
    while (int(m_ahead.size()) < kHandedAhead) {
        const int index = int(m_ahead.size());
        const std::shared_ptr<WCMKEmail> next = queued(index);
        if (!next)
            return;
        m_ahead.push_back(hand(next, queuedCount() - index - 1, true));
    }
}

std::shared_ptr<WEMKSendEmailWithSMTPController::Handed> WEMKSendEmailWithSMTPController::hand(
    const std::shared_ptr<WCMKEmail> &email, int queuedBehind, bool followsCurrent)
{
    auto handed = std::make_shared<Handed>();
    handed->email = email;
    platform::SmtpSettings settings = WEMKSendEmail::smtpSettings(m_smtp, m_login, m_password, m_enableSSL);
    settings.stepTimeoutMs = m_stepTimeoutMs;
    settings.extraCaCertificates = m_extraCa;
    // The messages waiting behind this one go over the same connection.
    settings.moreToFollow = queuedBehind > 0;
    settings.followsEarlier = followsCurrent;
    QPointer<WEMKSendEmailWithSMTPController> self = this;
    const std::weak_ptr<Handed> weak = handed;
    const auto answer = [self, weak](const std::optional<WEMKError> &error) {
        const std::shared_ptr<Handed> h = weak.lock();
        if (!self || !h)
            return;
        if (h == self->m_underWay) {
            self->m_underWay.reset();
            self->finishCurrent(error);
        } else {
            h->answered = true;
            h->error = error;
        }
    };
    if (!WEMKSendEmail::sendEmailWithSMTP(*email, settings, this, answer))
        answer(WEMKError::make(WEMKErrorText::kCannotSendSMTP));
    return handed;
}

void WEMKSendEmailWithSMTPController::willReportSent()
{
    // The sound plays on while the next e-mail goes; nothing waits for it.
    const SoundPlayer play = m_playSentSound ? m_playSentSound : SoundPlayer(platform::Sound::playThemeSound);
    play(kSentSoundName);
}
