#include "WEMKSendEmailController.h"

#include "WCMKEmail.h"

WEMKSendEmailController::WEMKSendEmailController(QObject *parent)
    : QObject(parent)
{ }

WEMKSendEmailController::~WEMKSendEmailController()
{
    m_delegate = nullptr;
}

void WEMKSendEmailController::sendEmail(std::shared_ptr<WCMKEmail>) { }

void WEMKSendEmailController::close(QObject *) { }

void WEMKSendEmailController::deliver(const std::shared_ptr<WCMKEmail> &)
{
    finishCurrent(std::nullopt);
}

void WEMKSendEmailController::enqueue(const std::shared_ptr<WCMKEmail> &email)
{
    if (!email)
        return;
    m_queue.push_back(std::make_shared<WCMKEmail>(email->dictionaryRepresentation()));
    if (!m_current && !m_starting)
        startNext();
}

void WEMKSendEmailController::startNext()
{
    // A delivery that answers at once starts the next one from here, in a loop
    // rather than by recursion.
    m_starting = true;
    while (!m_current && !m_queue.empty()) {
        m_current = std::move(m_queue.front());
        m_queue.pop_front();
        const std::shared_ptr<WCMKEmail> email = m_current;
        if (m_delegate)
            m_delegate->messageServerWillSendEmail(this, *email);
        deliver(email);
    }
    m_starting = false;
}

void WEMKSendEmailController::finishCurrent(const std::optional<WEMKError> &error)
{
    const std::shared_ptr<WCMKEmail> email = std::exchange(m_current, nullptr);
    if (!email)
        return;
    if (error) {
        didFail();
        if (m_delegate)
            m_delegate->messageServerDidFailWithError(this, *error);
    } else {
        willReportSent();
        if (m_delegate)
            m_delegate->messageServerDidSendEmail(this, *email);
    }
    if (!m_starting)
        startNext();
}
