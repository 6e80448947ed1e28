#include "WDVKAnswerReader_p.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

struct WDVKAnswerReader::State
{
    WDVKXMLBuilder builder;
    Refused refused;
};

WDVKAnswerReader::WDVKAnswerReader(WDVKXMLBuilder::ResponseSink sink, Refused refused)
    : m_state(std::make_shared<State>())
{
    if (sink)
        m_state->builder.setResponseSink(std::move(sink));
    m_state->refused = std::move(refused);
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("WDVKAnswerReader"));
    auto *context = new QObject;
    context->moveToThread(thread);
    // The context goes with the thread's end (with whatever was still
    // queued for it); the thread object is deleted by the main loop, as
    // the exchange's own thread may be gone by then.
    QObject::connect(thread, &QThread::finished, context, &QObject::deleteLater);
    if (const QCoreApplication *app = QCoreApplication::instance())
        thread->moveToThread(app->thread());
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_thread = thread;
    m_context = context;
    thread->start();
}

WDVKAnswerReader::~WDVKAnswerReader()
{
    // Once the end is asked for the thread ends by itself after it; before,
    // nobody waits for what is still queued.
    if (!m_finishing && m_thread)
        m_thread->quit();
}

void WDVKAnswerReader::post(std::function<void()> work)
{
    if (m_context)
        QMetaObject::invokeMethod(m_context.data(), std::move(work), Qt::QueuedConnection);
}

void WDVKAnswerReader::addData(const QByteArray &bytes)
{
    if (m_finishing)
        return;
    post([state = m_state, bytes] {
        if (state->builder.isRefused())
            return;
        if (!state->builder.addData(bytes) && state->refused) {
            // After a refusal finish() only says why.
            WDVKError error;
            state->builder.finish(&error);
            state->refused(error);
        }
    });
}

void WDVKAnswerReader::finish(End end)
{
    Q_ASSERT(!m_finishing);
    m_finishing = true;
    post([state = m_state, end = std::move(end), thread = m_thread] {
        WDVKError error;
        std::shared_ptr<const WDVKXMLNode> document = state->builder.finish(&error);
        end(std::move(document), error);
        if (thread)
            thread->quit();
    });
}
