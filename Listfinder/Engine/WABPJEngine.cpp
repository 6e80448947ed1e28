#include "WABPJEngine.h"

#include "PJHistoryManagedObject.h"
#include "WABPJEngineDelegate.h"

#include "platform/foundation/Log.h"

#include <QThread>

#include <algorithm>

#include <atomic>

namespace {

// Records made from one answer at most (a service that sends more is cut).
constexpr int kMaxRecordsPerAnswer = 1000;

bool fitsLatin1(const QString &value)
{
    return std::all_of(value.cbegin(), value.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
}

// The service reads its parameters as ISO 8859-1 when every character of
// the request fits it, else as UTF-8; each value is escaped whole, so "&",
// "=", "?" and "/" typed in a field stay inside that field's parameter.
QString encoded(const QString &value, bool latin1)
{
    return QString::fromLatin1((latin1 ? value.toLatin1() : value.toUtf8()).toPercentEncoding());
}

// The debug lines of each engine at each point of a run; nullptr where that
// engine writes none. "%1" is the request, the answer or the entry's id.
struct DebugLines
{
    const char *request;      // the request text
    const char *noAddress;
    const char *address;
    const char *noAnswer;
    const char *parsing;
    const char *noResults;
    const char *total;
    const char *totalIsZero;
    const char *paging;
    const char *noPaging;
    const char *pageStart;
    const char *pageEnd;
    bool pageEndAfterCountDown;
    const char *countDown;
    const char *lastPage;
};

constexpr DebugLines kWhiteLines{
    nullptr,
    "[WP Engine] no requestURL for %1",
    "[WP Engine] requestURL for %1",
    "[WP] no html answer from server you should call stopSearching...",
    "[WP Engine] start parsing xml: %1",
    "[WP] no results you should call stopSearching...",
    "[WP Engine] totalNbrOfResults: %1",
    "[WP] totalNumber is 0 you should call stopSearching...",
    nullptr,
    "[WP] threadCounter 0 you should call stopSearching...",
    "[WP] extractInfos from URL start...",
    "[WP] extractInfos from URL should decrementThreadCounter ...",
    false,
    "> [WP] start decrementThreadCounter %1",
    "> [WP] finally we can stop decrementThreadCounter %1",
};

constexpr DebugLines kYellowLines{
    "> yellowRequest = %1",
    "[YP Engine] no requestURL for %1",
    nullptr,
    nullptr,
    "[YP Engine] start parsing xml: %1",
    nullptr,
    "[YP Engine] totalNbrOfResults: %1",
    nullptr,
    "*** let's threads... ***",
    "*** No more thread we just need to stop searching and display the current results... ***",
    "*** start new autorelease pool ***",
    "*** end new autorelease pool ***",
    true,
    "> start decrementThreadCounter %1",
    "> finally we can stop decrementThreadCounter %1",
};

} // namespace

struct WABPJEngine::Run
{
    WABPJAnswer::Kind kind;
    QUrl request;
    QString country;
    WABPJFetchOptions options;
    qint64 maxNbrOfResults = 0;
    bool debug = false;
    QPointer<PJHistoryManagedObject> entry;
    WABPJEngineDelegate *delegate = nullptr;
    QPointer<QObject> delegateObject;
    std::shared_ptr<std::atomic_int> running;

    QString entryId; // names the entry in the debug lines

    const DebugLines &lines() const { return kind == WABPJAnswer::Kind::White ? kWhiteLines : kYellowLines; }
    // Writes the engine's line of that point, when it has one and debug is on.
    void debugLog(const char *DebugLines::*point, const QString &argument = QString()) const
    {
        const char *line = lines().*point;
        if (!debug || !line)
            return;
        QString text = QString::fromLatin1(line);
        if (text.contains(QLatin1String("%1")))
            text = text.arg(argument);
        platform::log(text);
    }

    // Changes of the entry are made on its (the main) thread, in order.
    template <class F>
    void onEntry(F change) const
    {
        if (PJHistoryManagedObject *target = entry.data())
            QMetaObject::invokeMethod(target, [target, change] { change(target); }, Qt::QueuedConnection);
    }
    template <class F>
    void report(F call) const
    {
        QObject *receiver = delegateObject.data();
        if (!receiver || !delegate)
            return;
        QPointer<PJHistoryManagedObject> target = entry;
        WABPJEngineDelegate *to = delegate;
        QMetaObject::invokeMethod(receiver, [to, target, call] {
            if (target)
                call(to, target.data());
        }, Qt::QueuedConnection);
    }
    void stop(qint64 status, std::optional<qint64> numberResults = std::nullopt) const
    {
        onEntry([status, numberResults](PJHistoryManagedObject *e) {
            if (numberResults)
                e->setNumberresults(*numberResults);
            e->setStatus(status);
        });
        report([](WABPJEngineDelegate *d, PJHistoryManagedObject *e) { d->stopSearchingForObject(e); });
    }
};

WABPJEngine::WABPJEngine(WABPJAnswer::Kind kind, QObject *parent)
    : QObject(parent)
    , m_kind(kind)
    , m_running(std::make_shared<std::atomic_int>(0))
{
}

WABPJEngine::~WABPJEngine() = default;

void WABPJEngine::setDelegate(WABPJEngineDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
}

bool WABPJEngine::isRunning() const { return m_running->load() > 0; }

QUrl WABPJEngine::requestUrl(const WABPJSearchCriteria &c) const
{
    const QString scheme = m_baseAddress.scheme().toLower();
    if (!m_baseAddress.isValid() || m_baseAddress.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    QUrl url = m_baseAddress;
    QString path = url.path();
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    const bool white = m_kind == WABPJAnswer::Kind::White;
    url.setPath(path + (white ? QStringLiteral("white.php") : QStringLiteral("yellow.php")));
    const QList<std::pair<const char *, QString>> items = white
        ? QList<std::pair<const char *, QString>>{{"firstName", c.firstname}, {"lastName", c.lastname},
                                                  {"zip", c.zip}, {"city", c.city}, {"state", c.state},
                                                  {"country", c.country}}
        : QList<std::pair<const char *, QString>>{{"businessName", c.business}, {"activityName", c.activity},
                                                  {"zip", c.zip}, {"city", c.city}, {"state", c.state},
                                                  {"country", c.country}};
    const bool latin1 = std::all_of(items.cbegin(), items.cend(), [](const auto &item) { return fitsLatin1(item.second); });
    QStringList query;
    for (const auto &[key, value] : items)
        query.append(QLatin1String(key) + QLatin1Char('=') + encoded(value, latin1));
    url.setQuery(query.join(QLatin1Char('&')), QUrl::StrictMode);
    url.setFragment(QString());
    return url;
}

QUrl WABPJEngine::pageUrl(const QUrl &request, qint64 recordsFrom)
{
    QUrl url = request;
    url.setQuery(request.query(QUrl::FullyEncoded) + QStringLiteral("&RecordsFrom=%1").arg(recordsFrom),
                 QUrl::StrictMode);
    return url;
}

void WABPJEngine::goFindInfosForObject(PJHistoryManagedObject *entry)
{
    Q_ASSERT(entry && QThread::currentThread() == entry->thread());
    auto run = std::make_shared<Run>();
    run->kind = m_kind;
    WABPJSearchCriteria criteria{entry->firstname(), entry->lastname(), entry->business(), entry->activity(),
                                 entry->zip(),       entry->city(),     entry->state(),    entry->country()};
    run->request = requestUrl(criteria);
    run->country = entry->country();
    run->options = m_fetchOptions;
    run->maxNbrOfResults = m_maxNbrOfResults;
    run->debug = m_debug;
    run->entry = entry;
    run->entryId = entry->uniqueId();
    run->delegate = m_delegate;
    run->delegateObject = m_delegateObject;
    run->running = m_running;
    m_running->fetch_add(1);
    // The thread keeps everything the run needs, so the engine may go first.
    QThread *thread = QThread::create([run] {
        runSearch(run);
        run->running->fetch_sub(1);
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void WABPJEngine::runSearch(const std::shared_ptr<Run> &run)
{
    const Run &r = *run;
    r.debugLog(&DebugLines::request, r.request.toString());
    if (!r.request.isValid()) {
        r.debugLog(&DebugLines::noAddress, r.request.toString());
        r.stop(PJHistoryManagedObject::Failed);
        return;
    }
    r.debugLog(&DebugLines::address, r.request.toString());
    QString error;
    const std::optional<QString> answer = WABPJFetcher::fetch(r.request, r.options, &error);
    if (!answer)
        platform::log(QStringLiteral("Connection failed! Error - %1 %2").arg(error, r.request.toString()));
    // A fetch without any text goes on as an answer without any element.
    if (answer && answer->isEmpty()) {
        r.debugLog(&DebugLines::noAnswer);
        r.stop(PJHistoryManagedObject::Finished);
        return;
    }
    const QString text = answer.value_or(QString());
    r.debugLog(&DebugLines::parsing, text);
    const WABPJAnswer::Head head = WABPJAnswer::readHead(text);
    r.onEntry([head](PJHistoryManagedObject *e) {
        e->setRestricted(head.restricted);
        if (head.restricted)
            e->setMoreresultsurl(head.moreResultsUrl);
    });
    if (!head.total) {
        r.debugLog(&DebugLines::noResults);
        r.stop(PJHistoryManagedObject::Finished, 0);
        return;
    }
    const qint64 total = std::min(*head.total, r.maxNbrOfResults);
    r.debugLog(&DebugLines::total, QString::number(total));
    if (total <= 0) {
        r.debugLog(&DebugLines::totalIsZero);
        r.stop(PJHistoryManagedObject::Finished, 0);
        return;
    }
    r.report([total](WABPJEngineDelegate *d, PJHistoryManagedObject *e) { d->updateSearchingForObjectTotal(e, total); });

    const WABPJAnswer::RecordContext context{r.kind, r.country};
    const auto addPage = [&](const QString &pageText) {
        const QList<WCKPersonPtr> made = WABPJAnswer::records(pageText, context, kMaxRecordsPerAnswer);
        // A page's records follow what the entry holds when they arrive, in
        // its order then: results the user sorted while later pages were
        // still coming keep that order.
        r.onEntry([made](PJHistoryManagedObject *e) { e->setContacts(e->contacts() + made); });
        const qint64 count = made.size();
        r.report([count](WABPJEngineDelegate *d, PJHistoryManagedObject *e) {
            d->updateSearchingForObjectProcessed(e, count);
        });
    };
    addPage(text);

    // Further pages: none for a restricted answer, and none without a
    // positive page size (a count of 0 would never advance).
    const qint64 pageSize = head.count;
    if (!head.restricted && pageSize > 0 && pageSize < total) {
        r.debugLog(&DebugLines::paging);
        qint64 pagesLeft = (total - 1) / pageSize;
        for (qint64 start = pageSize; start < total; start += pageSize) {
            r.debugLog(&DebugLines::pageStart);
            const QUrl page = pageUrl(r.request, start);
            QString pageError;
            const std::optional<QString> pageText = WABPJFetcher::fetch(page, r.options, &pageError);
            if (!pageText)
                platform::log(QStringLiteral("Connection failed! Error - %1 %2").arg(pageError, page.toString()));
            addPage(pageText.value_or(QString()));
            if (!r.lines().pageEndAfterCountDown)
                r.debugLog(&DebugLines::pageEnd);
            // The page is counted down; the last one ends the search.
            r.debugLog(&DebugLines::countDown, r.entryId);
            if (--pagesLeft == 0)
                r.debugLog(&DebugLines::lastPage, r.entryId);
            if (r.lines().pageEndAfterCountDown)
                r.debugLog(&DebugLines::pageEnd);
        }
    } else {
        r.debugLog(&DebugLines::noPaging);
    }
    r.stop(PJHistoryManagedObject::Finished, total);
}
