#pragma once

#include "FakeDavServer.h"

#include "WDVKCalendarCollection.h"
#include "WDVKPrincipal.h"
#include "WDVKResource.h"
#include "WDVKSession.h"

#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

// What a completion received, and on which thread.
template<class T>
struct Outcome
{
    int calls = 0;
    T result {};
    WDVKError error;
    QThread *thread = nullptr;

    WDVKSession::Completion<T> completion()
    {
        return [this](T value, const WDVKError &failure) {
            ++calls;
            result = std::move(value);
            error = failure;
            thread = QThread::currentThread();
        };
    }
    // Runs the event loop until the completion ran (at most 20 s).
    bool wait()
    {
        return QTest::qWaitFor([this] { return calls > 0; }, 20000);
    }
};

// A session over a fake server on a free loopback port.
class SessionFixture : public ::testing::Test
{
protected:
    void serve(FakeDavServer::Handler handler, const QString &path = QStringLiteral("/"),
               const QString &user = {}, const QString &password = {})
    {
        server = std::make_unique<FakeDavServer>(std::move(handler));
        ASSERT_TRUE(server->isListening());
        session = WDVKSession::initWithHostURL(server->url(path), user, password);
    }
    // Serves the same answer to every request.
    void serveXml(const QByteArray &xml, const QString &path = QStringLiteral("/"))
    {
        serve([xml](const RecordedRequest &) { return FakeDavServer::multistatus(xml); }, path);
    }
    // One more exchange with the server, waited for: events of earlier
    // exchanges that were still on their way have been handled by then.
    void drain()
    {
        Outcome<bool> probe;
        session->isCalDAVSupportedWithCompletionBlock(probe.completion());
        ASSERT_TRUE(probe.wait());
    }
    static std::shared_ptr<WDVKPrincipal> principalAt(const QString &url, const QString &home = {})
    {
        auto principal = std::make_shared<WDVKPrincipal>();
        principal->setPrincipalURL(url);
        principal->setCalendarHome(home);
        return principal;
    }
    static std::shared_ptr<WDVKCalendarCollection> calendarAt(const QString &path)
    {
        auto calendar = std::make_shared<WDVKCalendarCollection>();
        calendar->setPath(path);
        return calendar;
    }

    std::unique_ptr<FakeDavServer> server;
    std::shared_ptr<WDVKSession> session;
};

// A multi-status document around the given responses.
inline QByteArray multistatus(const QByteArray &responses)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:multistatus xmlns:d=\"DAV:\" "
           "xmlns:c=\"urn:ietf:params:xml:ns:caldav\" xmlns:cs=\"http://calendarserver.org/ns/\" "
           "xmlns:ic=\"http://apple.com/ns/ical/\">\n"
        + responses + "\n</d:multistatus>\n";
}

// One response with one 200 propstat holding the properties.
inline QByteArray response(const QByteArray &href, const QByteArray &properties)
{
    return "  <d:response>\n    <d:href>" + href + "</d:href>\n    <d:propstat>\n      <d:prop>" + properties
        + "</d:prop>\n      <d:status>HTTP/1.1 200 OK</d:status>\n    </d:propstat>\n  </d:response>\n";
}
