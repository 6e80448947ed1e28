#pragma once

#include "WEMKSendEmailDelegateProtocol.h"

#include <QObject>

#include <deque>
#include <memory>
#include <optional>

class WCMKEmail;

// The base of the senders. A concrete controller delivers one e-mail at a
// time: sendEmail returns at once, the e-mail waits its turn, and when its
// exchange starts the delegate hears messageServerWillSendEmail, then, when it
// ends, exactly one of messageServerDidSendEmail and messageServerDidFailWithError,
// on the controller's thread. The base itself sends nothing and tells nothing.
class WEMKSendEmailController : public QObject
{
    Q_OBJECT
public:
    explicit WEMKSendEmailController(QObject *parent = nullptr);
    ~WEMKSendEmailController() override;

    // Not owned; the delegate clears itself (setDelegate(nullptr)) before it goes.
    void setDelegate(WEMKSendEmailDelegateProtocol *delegate) { m_delegate = delegate; }
    WEMKSendEmailDelegateProtocol *delegate() const { return m_delegate; }

    virtual void sendEmail(std::shared_ptr<WCMKEmail> email);
    virtual bool canClose() const { return false; }
    // Whether an e-mail without a sender address cannot go: a server's
    // envelope needs one, a mail program picks its own account.
    virtual bool needsSenderAddress() const { return false; }
    virtual void close(QObject *sender);

    // E-mails handed over and not answered yet, the one under way included.
    int pendingCount() const { return int(m_queue.size()) + (m_current ? 1 : 0); }

protected:
    // Subclasses queue what sendEmail gets and deliver each in turn. The
    // queue keeps a copy: changing the e-mail afterwards changes nothing sent.
    void enqueue(const std::shared_ptr<WCMKEmail> &email);
    // Delivers the current e-mail and calls finishCurrent once, now or later.
    virtual void deliver(const std::shared_ptr<WCMKEmail> &email);
    // Ends the current delivery: no error means sent.
    void finishCurrent(const std::optional<WEMKError> &error);
    // Called after a failure has been reported.
    virtual void didFail() { }
    // Called when the current e-mail went, before the delegate hears it.
    virtual void willReportSent() { }
    // The e-mails waiting their turn, the next one at 0, and how many wait.
    std::shared_ptr<WCMKEmail> queued(int index) const
    {
        return index >= 0 && index < int(m_queue.size()) ? m_queue.at(size_t(index)) : nullptr;
    }
    int queuedCount() const { return int(m_queue.size()); }
    bool isDelivering() const { return m_current != nullptr; }

private:
    void startNext();

    WEMKSendEmailDelegateProtocol *m_delegate = nullptr;
    std::deque<std::shared_ptr<WCMKEmail>> m_queue;
    std::shared_ptr<WCMKEmail> m_current;
    bool m_starting = false;
};
