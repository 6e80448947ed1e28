#pragma once

// The directory engines: one design, a white pages and a yellow pages
// adapter. A run fetches the first answer and every further page on a
// worker thread of its own, cuts them into contact records and hands every
// change of the entry (status, totals, results) to the main thread, in order.

#include "WABPJAnswer.h"
#include "WABPJFetcher.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

class PJHistoryManagedObject;
class WABPJEngineDelegate;

// The criteria of one run, read from the entry on the main thread.
struct WABPJSearchCriteria
{
    QString firstname, lastname, business, activity, zip, city, state, country;
};

class WABPJEngine : public QObject
{
    Q_OBJECT

public:
    ~WABPJEngine() override;

    // The delegate must be a QObject: its reports are delivered on its thread.
    void setDelegate(WABPJEngineDelegate *delegate);
    // The directory service (http or https); no run can be formed without one.
    void setBaseAddress(const QUrl &address) { m_baseAddress = address; }
    QUrl baseAddress() const { return m_baseAddress; }
    void setFetchOptions(const WABPJFetchOptions &options) { m_fetchOptions = options; }
    void setMaxNbrOfResults(qint64 max) { m_maxNbrOfResults = max; }
    qint64 maxNbrOfResults() const { return m_maxNbrOfResults; }
    void setDebug(bool on) { m_debug = on; }

    WABPJAnswer::Kind kind() const { return m_kind; }
    // The request of a run, each value percent-encoded as a query component;
    // an invalid address when there is no usable base address.
    QUrl requestUrl(const WABPJSearchCriteria &criteria) const;
    static QUrl pageUrl(const QUrl &request, qint64 recordsFrom);

    // Starts a run for the entry (its status is already 1).
    void goFindInfosForObject(PJHistoryManagedObject *entry);

    // Whether a run of this engine is going on.
    bool isRunning() const;

protected:
    explicit WABPJEngine(WABPJAnswer::Kind kind, QObject *parent);

private:
    struct Run;
    static void runSearch(const std::shared_ptr<Run> &run);

    WABPJAnswer::Kind m_kind;
    QUrl m_baseAddress;
    WABPJFetchOptions m_fetchOptions;
    qint64 m_maxNbrOfResults = 200;
    bool m_debug = false;
    WABPJEngineDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    std::shared_ptr<std::atomic_int> m_running;
};

// White pages: people.
class WABWPController : public WABPJEngine
{
    Q_OBJECT
public:
    explicit WABWPController(QObject *parent = nullptr) : WABPJEngine(WABPJAnswer::Kind::White, parent) {}
};

// Yellow pages: businesses.
class WABYPController : public WABPJEngine
{
    Q_OBJECT
public:
    explicit WABYPController(QObject *parent = nullptr) : WABPJEngine(WABPJAnswer::Kind::Yellow, parent) {}
};
