// Showing a contact of 5,000 e-mail addresses in the details pane.
//
// Ours: the card, read once from vCard text as an import reads it, bound to
// the contacts' details view and drawn once. Two ways: the card shown in a
// new pane (BM_ShowCard), and the card chosen while the pane, on screen,
// shows a card of one address, as a click in the list does (BM_SelectCard:
// the rows of the card before go, the card's rows come and are drawn).
// Floor: the same 5,000 label and address pairs as two bare QLabels a row,
// placed one under the other, shown and drawn once. Prints ours/floor at the end.

#include "TimesReporter.h"

#include "WABKDetailsView.h"
#include "WCKPerson.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kEmails = 5000;

QByteArray cardText()
{
    QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:M\xc3\xbcller;Zo\xc3\xa9;;;\r\nFN:Zo\xc3\xa9 M\xc3\xbcller\r\n"
                      "ORG:Caf\xc3\xa9 des Arts\r\nTEL;TYPE=WORK:+33 1 40 00 00 00\r\n";
    for (int i = 0; i < kEmails; ++i)
        text += "EMAIL;TYPE=INTERNET;TYPE=" + QByteArray(i % 2 ? "WORK" : "HOME") + ":zoe." + QByteArray::number(i)
            + "@cafe-des-arts.example\r\n";
    return text + "END:VCARD\r\n";
}

void BM_SelectCard(benchmark::State &state)
{
    const QList<WCKPersonPtr> read = WCKPerson::peopleFromVCardData(cardText());
    const QList<WCKPersonPtr> few = WCKPerson::peopleFromVCardData(
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Few;Ada;;;\r\nFN:Ada Few\r\nEMAIL:ada@example.com\r\nEND:VCARD\r\n");
    auto view = std::make_unique<WABKDetailsView>(QSize(420, 900));
    view->loadDetailsView();
    view->bindContact(few.first());
    view->show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // As the contacts' controller binds a card chosen in the list.
        view->bindContact(read.first());
        view->setEdited(false);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view->grab());
        state.PauseTiming();
        view->bindContact(few.first());
        view->setEdited(false);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectCard)->Unit(benchmark::kMillisecond);

void BM_ShowCard(benchmark::State &state)
{
    const QList<WCKPersonPtr> read = WCKPerson::peopleFromVCardData(cardText());
    for (auto _ : state) {
        auto view = std::make_unique<WABKDetailsView>(QSize(420, 900));
        view->loadDetailsView();
        view->bindContact(read.first());
        view->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view->grab());
    }
}
BENCHMARK(BM_ShowCard)->Unit(benchmark::kMillisecond);

void BM_FloorShowCard(benchmark::State &state)
{
    for (auto _ : state) {
        auto view = std::make_unique<QWidget>();
        view->resize(420, 900);
        for (int i = 0; i < kEmails; ++i) {
            auto *label = new QLabel(i % 2 ? QStringLiteral("work") : QStringLiteral("home"), view.get());
            label->setGeometry(0, 20 * i, 90, 20);
            auto *value = new QLabel(QStringLiteral("zoe.%1@cafe-des-arts.example").arg(i), view.get());
            value->setGeometry(95, 20 * i, 320, 20);
        }
        view->show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(view->grab());
    }
}
BENCHMARK(BM_FloorShowCard)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WCKPerson::loadDefaultProperties();
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.times["BM_FloorShowCard"];
    std::printf("\nours / floor (aim: 3x)\n");
    for (const char *ours : {"BM_ShowCard", "BM_SelectCard"}) {
        if (reporter.times[ours] > 0 && floor > 0)
            std::printf("%-24s %8.2fx %s\n", ours, reporter.times[ours] / floor, "BM_FloorShowCard");
    }
    benchmark::Shutdown();
    return 0;
}
