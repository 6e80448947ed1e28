#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaDavKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaDavKit itself and its own tests can include it.
//

#include "WDVKRequest.h"
#include "WDVKXMLNode.h"

#include "WFKBlocks.h"

#include <QThread>

#include <functional>
#include <memory>

// Runs the completion on the thread and waits for it to return. The
// completion is let go of there too, so what it holds ends on that thread.
template<class Result>
void wdvkCompleteOn(QThread *thread, std::function<void(Result result, const WDVKError &error)> &completion,
                    Result result, const WDVKError &error)
{
    performBlockOnThread(thread, true, [&] {
        std::function<void(Result, const WDVKError &)> once = std::move(completion);
        completion = nullptr;
        once(std::move(result), error);
    });
}

// Sends a request whose answer is XML: the answer is parsed as it arrives
// and read into a result on a thread of its own, and the completion runs
// once, on the thread that sent it, with the result or the error; the
// parsing thread waits for it to return.
template<class Result>
void wdvkSendParsed(const std::shared_ptr<WDVKRequest> &request, const WDVKHttpRequest &http,
                    std::function<Result(const std::shared_ptr<const WDVKXMLNode> &document, WDVKError &error)> extract,
                    std::function<void(Result result, const WDVKError &error)> completion)
{
    request->setParsesAnswer(true);
    QThread *startingThread = QThread::currentThread();
    WDVKRequest *sent = request.get();
    request->sendRequest(http, [sent, startingThread, extract, completion](WDVKConnection *,
                                   const std::optional<WDVKHttpResponse> &, const WDVKError &error) {
        if (error) {
            completion(Result(), error);
            return;
        }
        sent->finishDocument([startingThread, extract, completion](std::shared_ptr<const WDVKXMLNode> document,
                                                                   const WDVKError &failure) mutable {
            WDVKError problem = failure;
            Result result {};
            if (document)
                result = extract(document, problem);
            // The tree goes before the completion runs: its answers share
            // the tree's text, not the tree.
            document.reset();
            wdvkCompleteOn(startingThread, completion, std::move(result), problem);
        });
    });
}

// Sends a request whose answer is a multi-status read response by
// response on a thread of its own: each is read into the result as soon as
// it is parsed and then dropped, so the answer is never held whole as a
// tree; `finish` reads what the document keeps beside its responses. The
// completion runs once, on the thread that sent it, with the result or the
// error; the parsing thread waits for it to return.
template<class Result>
void wdvkSendStreamed(const std::shared_ptr<WDVKRequest> &request, const WDVKHttpRequest &http,
                      std::function<void(const WDVKXMLNode &response, qsizetype index, Result &into)> each,
                      std::function<void(const WDVKXMLNode &rest, Result &into)> finish,
                      std::function<void(Result result, const WDVKError &error)> completion)
{
    // Touched on the parsing thread only, until the completion takes it.
    struct Reading
    {
        Result result {};
        qsizetype responses = 0;
    };
    auto reading = std::make_shared<Reading>();
    request->setParsesAnswer(true);
    request->setResponseSink([reading, each](const WDVKXMLNode &response) {
        each(response, reading->responses++, reading->result);
    });
    QThread *startingThread = QThread::currentThread();
    WDVKRequest *sent = request.get();
    request->sendRequest(http, [sent, reading, startingThread, finish, completion](WDVKConnection *,
                                   const std::optional<WDVKHttpResponse> &, const WDVKError &error) {
        if (error) {
            completion(Result(), error);
            return;
        }
        sent->finishDocument([reading, startingThread, finish, completion](std::shared_ptr<const WDVKXMLNode> rest,
                                                                           const WDVKError &failure) mutable {
            if (!rest) {
                wdvkCompleteOn(startingThread, completion, Result(), failure);
                return;
            }
            if (finish)
                finish(*rest, reading->result);
            rest.reset();
            wdvkCompleteOn(startingThread, completion, std::move(reading->result), WDVKError());
        });
    });
}
