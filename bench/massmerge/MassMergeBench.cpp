// A twenty-key template merged for 5,000 recipients of a mass mailing, each
// with its own values, through the composition's per-recipient merge (HTML
// body, values escaped) against a bare QString::replace loop doing the same
// substitutions and escaping. Prints the ratio.

#include "WMEKDocument.h"
#include "WMEKRecipient.h"

#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "WEMKSendEmailController.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "TimesReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Recipients = 5000;
constexpr int ContactKeys = 15; // plus five keys of the message editor's own

QString contactKey(int k)
{
    return QStringLiteral("${contact.key%1}").arg(k);
}

QString valueFor(int recipient, int k)
{
    return QStringLiteral("v%1<%2>&").arg(recipient).arg(k);
}

const QString &templateHtml()
{
    static const QString html = [] {
        QString t = QStringLiteral("<html><body><p>Dear ${email.to},</p>");
        for (int k = 0; k < ContactKeys; ++k)
            t += QStringLiteral("<p>Line %1: %2 and some text around it.</p>").arg(k).arg(contactKey(k));
        t += QStringLiteral("<p>${email.fromname} ${email.from} ${email.subject} ${event.me.attendee.status}</p></body></html>");
        return t;
    }();
    return html;
}

// Replaces the contact keys from the recipient's own values, escaped.
class BenchDelegate : public WMEKDocDelegateProtocol
{
public:
    std::unique_ptr<WEMKSendEmailController> createSendEmailController() override { return nullptr; }
    void messageDocumentDidFailWithError(WMEKDocument *, const WEMKError &) override { }
    QString mergeContactKeysWithSubject(const QString &t, const QList<WCKPersonPtr> &, WMEKDocument *) override { return t; }
    QString mergeContactKeysWithTextBody(const QString &t, const QList<WCKPersonPtr> &, WMEKDocument *) override { return t; }
    QString mergeContactKeysWithHtmlBody(const QString &t, const QList<WCKPersonPtr> &, WMEKDocument *) override
    {
        QString s = t;
        for (int k = 0; k < ContactKeys; ++k)
            s.replace(contactKey(k), valueFor(current, k).toHtmlEscaped());
        return s;
    }
    int current = 0;
};

void BM_DocumentMerge(benchmark::State &state)
{
    BenchDelegate delegate;
    WMEKDocument document;
    document.setDocDelegate(&delegate);
    QList<WCKPersonPtr> none;
    QStringList addresses;
    for (int i = 0; i < Recipients; ++i)
        addresses << QStringLiteral("r%1@example.org").arg(i);
    none.resize(Recipients);
    document.loadRecipientsAndEmails(none, addresses);
    document.setSender(QStringLiteral("me@example.org"), QStringLiteral("Me & Co"));
    document.setReplyStatus(QStringLiteral("ACCEPTED"));
    document.messageEditorController()->setTemplateHtmlBody(templateHtml());
    const QList<WMEKRecipientPtr> recipients = document.recipients();
    for (auto _ : state) {
        qsizetype total = 0;
        for (int i = 0; i < Recipients; ++i) {
            delegate.current = i;
            total += document.mergeContentWithRecipient(recipients.at(i))->valueForProperty(kWCMKEmailHtmlBodyProperty).toString().size();
        }
        benchmark::DoNotOptimize(total);
    }
}

void BM_BareReplace(benchmark::State &state)
{
    const QStringList own = { QStringLiteral("${email.to}"), QStringLiteral("${email.fromname}"), QStringLiteral("${email.from}"),
                              QStringLiteral("${email.subject}"), QStringLiteral("${event.me.attendee.status}") };
    for (auto _ : state) {
        qsizetype total = 0;
        for (int i = 0; i < Recipients; ++i) {
            QString s = templateHtml();
            for (int k = 0; k < ContactKeys; ++k)
                s.replace(contactKey(k), valueFor(i, k).toHtmlEscaped());
            const QString values[] = { QStringLiteral("r%1@example.org").arg(i), QStringLiteral("Me & Co"),
                                       QStringLiteral("me@example.org"), QString(), QStringLiteral("ACCEPTED") };
            for (int k = 0; k < own.size(); ++k)
                s.replace(own[k], values[k].toHtmlEscaped());
            total += s.size();
        }
        benchmark::DoNotOptimize(total);
    }
}

BENCHMARK(BM_DocumentMerge)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareReplace)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir folder;
    const QByteArray home = QFile::encodeName(folder.path());
    for (const char *var : { "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME" })
        setenv(var, home.constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    double merge = 0, bare = 0;
    for (const auto &[name, time] : reporter.times) {
        if (name.rfind("BM_DocumentMerge", 0) == 0)
            merge = time;
        else if (name.rfind("BM_BareReplace", 0) == 0)
            bare = time;
    }
    if (merge > 0 && bare > 0)
        std::printf("%d recipients, 20 keys: document merge / bare replace = %.2fx\n", Recipients, merge / bare);
    return 0;
}
