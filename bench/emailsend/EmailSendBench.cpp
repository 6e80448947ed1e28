// Building 10,000 messages (plain and HTML bodies, one .ics invitation)
// through the kit against GMime alone building the same structure, and
// delivering 1,000 messages through the SMTP controller to a loopback server
// against a bare socket speaking the same commands, a connection and a wait
// for each answer per message. The server offers PIPELINING, as the servers
// mail goes through commonly do; the controller's delivery to one that does
// not is printed beside. Prints the ratios.

#include "ScriptedSmtpServer.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKRFC822.h"
#include "WEMKSendEmailWithSMTPController.h"

#include "platform/mail/SmtpClient.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "TimesReporter.h"

#include <benchmark/benchmark.h>
#include <gmime/gmime.h>

#include <cstdio>

namespace {

constexpr int Built = 10000;
constexpr int Delivered = 1000;

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

const QByteArray kInvitation = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nMETHOD:REQUEST\r\nBEGIN:VEVENT\r\n"
                               "UID:bench-1\r\nSUMMARY:Weekly meeting = review\r\nDTSTART:20261214T090000Z\r\n"
                               "END:VEVENT\r\nEND:VCALENDAR\r\n";

QString invitationPath()
{
    static const QString path = [] {
        const QString p = folder().filePath(QStringLiteral("invite.ics"));
        QFile f(p);
        if (!f.open(QIODevice::WriteOnly))
            std::abort();
        f.write(kInvitation);
        return p;
    }();
    return path;
}

std::shared_ptr<WCMKEmail> benchEmail(int i)
{
    auto e = std::make_shared<WCMKEmail>();
    e->setValueForProperty(QStringLiteral("me@example.org"), kWCMKEmailSenderProperty);
    e->setValueForProperty(QStringLiteral("Me Myself"), kWCMKEmailSenderNameProperty);
    e->setValueForProperty(QStringLiteral("Meeting %1").arg(i), kWCMKEmailTitleProperty);
    e->setValueForProperty(QVariantList{QStringLiteral("ann@example.org (Ann Lee)"), QStringLiteral("bob@example.org")},
        kWCMKEmailRecipientsProperty);
    e->setValueForProperty(QVariantList{QStringLiteral("cat@example.org")}, kWCMKEmailCcProperty);
    e->setValueForProperty(QVariantList{QStringLiteral("dan@example.org")}, kWCMKEmailBccProperty);
    e->setValueForProperty(QStringLiteral("Hello,\nsee the invitation attached.\n"), kWCMKEmailTextBodyProperty);
    e->setValueForProperty(QStringLiteral("<html><body><p>Hello,</p><p>see the invitation attached.</p></body></html>"),
        kWCMKEmailHtmlBodyProperty);
    e->setValueForProperty(QStringLiteral("REQUEST"), kWCMKEmailInvitStatusProperty);
    e->setValueForProperty(QVariantList{invitationPath()}, kWCMKEmailFilesProperty);
    return e;
}

void BM_KitBuild(benchmark::State &state)
{
    const auto email = benchEmail(1);
    for (auto _ : state) {
        qint64 bytes = 0;
        for (int i = 0; i < Built; ++i)
            bytes += WEMKRFC822::createRFC822(*email).size();
        benchmark::DoNotOptimize(bytes);
    }
}

GMimeObject *gmimeText(const char *subtype, const char *text)
{
    GMimeTextPart *part = g_mime_text_part_new_with_subtype(subtype);
    g_mime_text_part_set_text(part, text);
    g_mime_object_encode(GMIME_OBJECT(part), GMIME_ENCODING_CONSTRAINT_7BIT);
    return GMIME_OBJECT(part);
}

void BM_GMimeAlone(benchmark::State &state)
{
    for (auto _ : state) {
        qint64 bytes = 0;
        for (int i = 0; i < Built; ++i) {
            GMimeMessage *m = g_mime_message_new(TRUE);
            g_mime_message_set_message_id(m, "0F2D8A8E-1111-4222-8333-944455556666");
            g_mime_message_set_subject(m, "Meeting 1", "utf-8");
            g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_TO, "Ann Lee", "ann@example.org");
            g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_TO, nullptr, "bob@example.org");
            g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_CC, nullptr, "cat@example.org");
            g_mime_object_set_header(GMIME_OBJECT(m), "Date", "Sun, 13 Dec 2026 18:00:00 +0100", nullptr);
            g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_FROM, "Me Myself", "me@example.org");
            GMimeMultipart *alternative = g_mime_multipart_new_with_subtype("alternative");
            GMimeObject *plain = gmimeText("plain", "Hello,\nsee the invitation attached.\n");
            GMimeObject *html = gmimeText("html", "<html><body><p>Hello,</p><p>see the invitation attached.</p></body></html>");
            g_mime_multipart_add(alternative, plain);
            g_mime_multipart_add(alternative, html);
            // The file is read each time, as the kit does.
            QFile f(invitationPath());
            f.open(QIODevice::ReadOnly);
            const QByteArray ics = f.readAll();
            GMimePart *calendar = g_mime_part_new_with_type("text", "calendar");
            GMimeStream *stream = g_mime_stream_mem_new_with_buffer(ics.constData(), size_t(ics.size()));
            GMimeDataWrapper *wrapper = g_mime_data_wrapper_new_with_stream(stream, GMIME_CONTENT_ENCODING_DEFAULT);
            g_mime_part_set_content(calendar, wrapper);
            g_mime_object_set_disposition(GMIME_OBJECT(calendar), "attachment");
            g_mime_object_set_content_disposition_parameter(GMIME_OBJECT(calendar), "filename", "invite.ics");
            g_mime_part_set_content_encoding(calendar, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
            g_mime_object_set_content_type_parameter(GMIME_OBJECT(calendar), "method", "REQUEST");
            g_mime_object_set_content_type_parameter(GMIME_OBJECT(calendar), "filename", "invite.ics");
            GMimeMultipart *mixed = g_mime_multipart_new_with_subtype("mixed");
            g_mime_multipart_add(mixed, GMIME_OBJECT(alternative));
            g_mime_multipart_add(mixed, GMIME_OBJECT(calendar));
            g_mime_message_set_mime_part(m, GMIME_OBJECT(mixed));
            GMimeStream *out = g_mime_stream_mem_new();
            g_mime_object_write_to_stream(GMIME_OBJECT(m), nullptr, out);
            bytes += g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(out))->len;
            for (gpointer o : {gpointer(out), gpointer(mixed), gpointer(calendar), gpointer(wrapper), gpointer(stream),
                     gpointer(alternative), gpointer(plain), gpointer(html), gpointer(m)})
                g_object_unref(o);
        }
        benchmark::DoNotOptimize(bytes);
    }
}

// The loopback server runs on a thread of its own, so a blocking client can
// talk to it.
struct ServerThread
{
    QThread thread;
    QObject context; // lives on the thread: what runs there runs through it
    ScriptedSmtpServer *server = nullptr;
    quint16 port = 0;
    explicit ServerThread(bool pipelining)
    {
        context.moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(
            &context,
            [this, pipelining] {
                server = new ScriptedSmtpServer(QString());
                server->recording = false;
                server->script().offerPipelining = pipelining;
                port = server->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(&context, [this] { delete server; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }
};

ServerThread &loopback()
{
    static ServerThread s(true);
    return s;
}

ServerThread &loopbackWithoutPipelining()
{
    static ServerThread s(false);
    return s;
}

struct Counter : WEMKSendEmailDelegateProtocol
{
    int sent = 0;
    int failed = 0;
    void messageServerWillSendEmail(WEMKSendEmailController *, const WCMKEmail &) override { }
    void messageServerDidSendEmail(WEMKSendEmailController *, const WCMKEmail &) override { ++sent; }
    void messageServerDidFailWithError(WEMKSendEmailController *, const WEMKError &) override { ++failed; }
};

void kitDeliver(benchmark::State &state, quint16 port)
{
    std::vector<std::shared_ptr<WCMKEmail>> emails;
    for (int i = 0; i < Delivered; ++i)
        emails.push_back(benchEmail(i));
    for (auto _ : state) {
        WEMKSendEmailWithSMTPController controller;
        controller.setSmtp(QStringLiteral("127.0.0.1:%1").arg(port));
        controller.setStepTimeout(10000);
        Counter counter;
        controller.setDelegate(&counter);
        for (const auto &e : emails)
            controller.sendEmail(e);
        QEventLoop loop;
        while (counter.sent + counter.failed < Delivered)
            loop.processEvents(QEventLoop::WaitForMoreEvents);
        if (counter.failed)
            state.SkipWithError("a delivery failed");
    }
}

void BM_KitDeliver(benchmark::State &state)
{
    kitDeliver(state, loopback().port);
}

void BM_KitDeliverWithoutPipelining(benchmark::State &state)
{
    kitDeliver(state, loopbackWithoutPipelining().port);
}

bool expect(QTcpSocket &s, const char *code)
{
    // Reads one whole reply (continuation lines included).
    for (;;) {
        while (!s.canReadLine()) {
            if (!s.waitForReadyRead(10000))
                return false;
        }
        const QByteArray line = s.readLine();
        if (!line.startsWith(code))
            return false;
        if (line.size() < 4 || line.at(3) != '-')
            return true;
    }
}

void BM_BareSocket(benchmark::State &state)
{
    const quint16 port = loopback().port;
    // The same bytes the kit sends, built once.
    const QByteArray data = platform::SmtpClient::dataBlock(WEMKRFC822::smtpRFC822(*benchEmail(1)));
    for (auto _ : state) {
        for (int i = 0; i < Delivered; ++i) {
            QTcpSocket s;
            s.connectToHost(QHostAddress::LocalHost, port);
            bool ok = s.waitForConnected(10000) && expect(s, "220");
            for (const char *command : {"EHLO bench\r\n", "MAIL FROM:<me@example.org>\r\n", "RCPT TO:<ann@example.org>\r\n",
                     "RCPT TO:<bob@example.org>\r\n", "RCPT TO:<cat@example.org>\r\n", "RCPT TO:<dan@example.org>\r\n"}) {
                s.write(command);
                ok = ok && expect(s, "250");
            }
            s.write("DATA\r\n");
            ok = ok && expect(s, "354");
            s.write(data);
            ok = ok && expect(s, "250");
            s.write("QUIT\r\n");
            s.disconnectFromHost();
            if (!ok) {
                state.SkipWithError("the bare exchange failed");
                return;
            }
        }
    }
}

BENCHMARK(BM_KitBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GMimeAlone)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KitDeliver)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareSocket)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_KitDeliverWithoutPipelining)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    const QByteArray home = QFile::encodeName(folder().filePath(QStringLiteral("home")));
    for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(var, home.constData(), 1);
    QCoreApplication app(argc, argv);
    g_mime_init();
    benchmark::Initialize(&argc, argv);
    invitationPath();
    loopback();
    loopbackWithoutPipelining();
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double kitBuild = 0, gmime = 0, kitDeliver = 0, bare = 0, commandByCommand = 0;
    for (const auto &[name, time] : reporter.times) {
        if (name.rfind("BM_KitBuild", 0) == 0)
            kitBuild = time;
        else if (name.rfind("BM_GMimeAlone", 0) == 0)
            gmime = time;
        else if (name.rfind("BM_KitDeliverWithoutPipelining", 0) == 0)
            commandByCommand = time;
        else if (name.rfind("BM_KitDeliver", 0) == 0)
            kitDeliver = time;
        else if (name.rfind("BM_BareSocket", 0) == 0)
            bare = time;
    }
    if (kitBuild > 0 && gmime > 0)
        std::printf("%d messages built: kit / GMime alone = %.2fx\n", Built, kitBuild / gmime);
    if (kitDeliver > 0 && bare > 0)
        std::printf("%d messages delivered: SMTP controller / bare socket = %.2fx\n", Delivered, kitDeliver / bare);
    if (commandByCommand > 0 && bare > 0)
        std::printf("%d messages delivered to a server without PIPELINING: SMTP controller / bare socket = %.2fx\n",
            Delivered, commandByCommand / bare);
    return 0;
}
