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

// Sends a request whose answer is XML: the answer is parsed as it arrives,
// read into a result on a background thread, and the completion runs once,
// on the thread that sent it, with the result or the error.
template<class Result>
void wdvkSendParsed(const std::shared_ptr<WDVKRequest> &request, const WDVKHttpRequest &http,
                    std::function<Result(const std::shared_ptr<const WDVKXMLNode> &document, WDVKError &error)> extract,
                    std::function<void(Result result, const WDVKError &error)> completion)
{
    request->setParsesAnswer(true);
    QThread *startingThread = QThread::currentThread();
    request->sendRequest(http, [request, startingThread, extract, completion](WDVKConnection *,
                                   const std::optional<WDVKHttpResponse> &, const WDVKError &error) {
        if (error) {
            completion(Result(), error);
            return;
        }
        WDVKError failure;
        std::shared_ptr<const WDVKXMLNode> document = request->takeDocument(&failure);
        if (!document) {
            completion(Result(), failure);
            return;
        }
        performBlockInBackground([document = std::move(document), startingThread, extract, completion]() mutable {
            WDVKError failure;
            Result result = extract(document, failure);
            // The tree goes before the completion runs: its answers share
            // the tree's text, not the tree.
            document.reset();
            performBlockOnThread(startingThread, true, [&] { completion(std::move(result), failure); });
        });
    });
}

// Sends a request whose answer is a multi-status read response by
// response: each is read into the result as soon as it is parsed and then
// dropped, so the answer is never held whole as a tree; `finish` reads what
// the document keeps beside its responses. The completion runs once, on the
// thread that sent it, with the result or the error.
template<class Result>
void wdvkSendStreamed(const std::shared_ptr<WDVKRequest> &request, const WDVKHttpRequest &http,
                      std::function<void(const WDVKXMLNode &response, qsizetype index, Result &into)> each,
                      std::function<void(const WDVKXMLNode &rest, Result &into)> finish,
                      std::function<void(Result result, const WDVKError &error)> completion)
{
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
    request->sendRequest(http, [request, reading, startingThread, finish, completion](WDVKConnection *,
                                   const std::optional<WDVKHttpResponse> &, const WDVKError &error) {
        if (error) {
            completion(Result(), error);
            return;
        }
        WDVKError failure;
        std::shared_ptr<const WDVKXMLNode> rest = request->takeDocument(&failure);
        if (!rest) {
            completion(Result(), failure);
            return;
        }
        if (finish)
            finish(*rest, reading->result);
        rest.reset();
        performBlockOnThread(startingThread, true, [&] { completion(std::move(reading->result), WDVKError()); });
    });
}
