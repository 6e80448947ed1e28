#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaDavKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaDavKit itself and its own tests can include it.
//

#include "WDVKError.h"
#include "WDVKXMLBuilder_p.h"

#include <QPointer>

#include <functional>
#include <memory>

class QObject;
class QThread;

// Parses one answer on a thread of its own, so that the thread of the
// exchange is never held up by parsing however large the answer: bytes are
// handed over as they arrive and read there in the order given; the
// response sink and the end run there too. The thread ends after the end
// has run, or when the reader is let go of before the end was asked for.
class WDVKAnswerReader
{
public:
    using Refused = std::function<void(const WDVKError &error)>;
    using End = std::function<void(std::shared_ptr<const WDVKXMLNode> document, const WDVKError &error)>;

    // refused runs on the reading thread, once, when the parser refuses
    // the answer; the bytes handed over after that are dropped.
    WDVKAnswerReader(WDVKXMLBuilder::ResponseSink sink, Refused refused);
    ~WDVKAnswerReader();
    WDVKAnswerReader(const WDVKAnswerReader &) = delete;
    WDVKAnswerReader &operator=(const WDVKAnswerReader &) = delete;

    void addData(const QByteArray &bytes);
    // After the last bytes: end gets the document, or nothing and why, on
    // the reading thread. Asked for once.
    void finish(End end);

private:
    struct State;
    void post(std::function<void()> work);

    std::shared_ptr<State> m_state;
    QPointer<QThread> m_thread;
    QPointer<QObject> m_context;
    bool m_finishing = false;
};
