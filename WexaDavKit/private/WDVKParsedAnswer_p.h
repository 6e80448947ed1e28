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
