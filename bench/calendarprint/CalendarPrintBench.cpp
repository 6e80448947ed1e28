// Calendar printing to PDF against a bare QPdfWriter + QPainter loop.
//
// Cards: 2,000 events with every property ticked, laid out as cards (about
// 500 pages) and written to PDF; the floor writes as many pages with the same
// texts and rules. Month: a year of month pages holding 5,000 events, keyed,
// laid out and written; the floor writes twelve pages with one bar and title
// per event and the day numbers. Prints ours/floor ratios (aim <= 2.0).

#include "TimesReporter.h"

#include "WBRKDayWindows.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WCLKCardsEventPrintController.h"
#include "WCLKCategoryController.h"
#include "WCLKMonthEventPrintController.h"
#include "WCLKPrintKeys.h"
#include "WCLKPageWritingHeap.h"
#include "WCLKPrintPageSettings.h"
#include "WCLKPrintRendering.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Eight categories, one colour each.
class Categories : public WCLKCategoryController
{
public:
    QColor colorForCategoryId(const QString &id) const override
    {
        return QColor::fromHsv(id.mid(1).toInt() * 45, 160, 220);
    }
    QString nameForCategoryId(const QString &id) const override { return QStringLiteral("Category ") + id; }
};

constexpr int kCardEvents = 2000;
constexpr int kMonthEvents = 5000;

struct Store
{
    WBRKEventManager manager{QString(), WBRKDayWindows::noExpansion()};
    QList<WBRKEvent *> cards, year;
    QTemporaryDir dir;

    Store()
    {
        QRandomGenerator random(11);
        auto *context = manager.managedObjectContext();
        const QTimeZone zone("Europe/Paris");
        auto make = [&](QDate day, int i) {
            auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
            context->assignObjectToPersistentStore(event, manager.primaryStore());
            event->setSummary(QStringLiteral("Event %1 with a longer title").arg(i));
            event->setPrimaryCategoryId(QStringLiteral("c%1").arg(i % 8));
            event->setLocation(QStringLiteral("Room %1, main building").arg(i % 40));
            event->setNote(QStringLiteral("Bring the notes of the last meeting and the figures of week %1.").arg(i % 52));
            const QDateTime start(day, QTime(8 + random.bounded(10), 15 * random.bounded(4)), zone);
            event->setDtstartInstant(start, zone, false);
            event->setDtendInstant(start.addSecs(60 * 15 * random.bounded(1, 8)), zone, false);
            return event;
        };
        for (int i = 0; i < kCardEvents; ++i)
            cards << make(QDate(2026, 1, 1).addDays(random.bounded(365)), i);
        for (int i = 0; i < kMonthEvents; ++i)
            year << make(QDate(2026, 1, 1).addDays(random.bounded(365)), i);
    }
};

Store &store()
{
    static Store instance;
    return instance;
}

const QPageLayout &layout()
{
    static const QPageLayout page = WCLKPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, {36, 36, 36, 36});
    return page;
}

int g_cardPages = 0;

void BM_CardsPrint(benchmark::State &state)
{
    WCLKCardsEventPrintController cards;
    Categories categories;
    cards.setCategoryController(&categories);
    cards.setEvents(store().cards);
    cards.selectAll();
    const QRectF rect(QPointF(), WCLKPageRect(layout()).size());
    const QString path = store().dir.filePath(QStringLiteral("cards.pdf"));
    for (auto _ : state) {
        auto canvas = cards.createCardsCanvasView(rect);
        g_cardPages = int(canvas->pageCount());
        WCLKWritePdf(path, layout(), g_cardPages,
                     [&](int index, QPainter &painter) { canvas->pageAtIndex(index)->drawPage(painter); });
    }
    state.counters["pages"] = g_cardPages;
}
BENCHMARK(BM_CardsPrint)->Iterations(2)->Unit(benchmark::kMillisecond);

// The card layout alone (bodies, measuring, pagination).
void BM_CardsLayout(benchmark::State &state)
{
    WCLKCardsEventPrintController cards;
    Categories categories;
    cards.setCategoryController(&categories);
    cards.setEvents(store().cards);
    cards.selectAll();
    const QRectF rect(QPointF(), WCLKPageRect(layout()).size());
    for (auto _ : state)
        benchmark::DoNotOptimize(cards.createCardsCanvasView(rect));
}
BENCHMARK(BM_CardsLayout)->Iterations(2)->Unit(benchmark::kMillisecond);

// The same texts and rules as the cards, spread over as many pages.
void BM_CardsFloor(benchmark::State &state)
{
    const QString path = store().dir.filePath(QStringLiteral("cards-floor.pdf"));
    const QList<WBRKEvent *> &events = store().cards;
    const int pages = std::max(g_cardPages, 1);
    const int perPage = (int(events.size()) + pages - 1) / pages;
    QFont bold(QStringLiteral("Helvetica"));
    bold.setPixelSize(11);
    bold.setBold(true);
    QFont normal(QStringLiteral("Helvetica"));
    normal.setPixelSize(10);
    QImage badge(9, 9, QImage::Format_ARGB32_Premultiplied);
    badge.fill(Qt::red);
    for (auto _ : state) {
        // The same free stretch of heap as WCLKWritePdf keeps for the page
        // buffers, so the floor's writing does not hang on what the runs
        // before it left on the heap.
        const WCLKPageWritingHeap heap;
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageLayout(layout());
        QPainter painter(&writer);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            qreal y = 0;
            for (int i = page * perPage; i < std::min<int>((page + 1) * perPage, int(events.size())); ++i) {
                const WBRKEvent *event = events[i];
                painter.fillRect(QRectF(0, y, 530, 1), Qt::gray);
                painter.drawImage(QPointF(0, y + 4), badge);
                painter.setFont(bold);
                painter.drawText(QRectF(16, y + 2, 500, 14), event->summary());
                y += 18;
                painter.setFont(normal);
                for (const QString &text : {event->location(), event->note(), event->summary(), event->location(),
                                            event->note(), event->summary(), event->location(), event->note()}) {
                    painter.drawText(QRectF(0, y, 60, 12), Qt::AlignRight, QStringLiteral("label"));
                    painter.drawText(QRectF(68, y, 460, 12), text);
                    y += 12;
                }
            }
        }
    }
}
BENCHMARK(BM_CardsFloor)->Iterations(2)->Unit(benchmark::kMillisecond);

void BM_MonthPrint(benchmark::State &state)
{
    WCLKMonthEventPrintController month;
    month.setFirstWeekday(1);
    const QRectF rect(QPointF(), WCLKPageRect(layout()).size());
    const QString path = store().dir.filePath(QStringLiteral("year.pdf"));
    for (auto _ : state) {
        WCLKKeyedRecords<WBRKEvent *> keyed;
        for (WBRKEvent *event : store().year)
            keyed.add(event, WCLKMonthKeys(event->dtstart(), event->dtend()));
        const QStringList keys = WCLKOrderedMonthOrDayKeys(keyed.keys);
        WCLKWritePdf(path, layout(), int(keys.size()), [&](int index, QPainter &painter) {
            month.createMonthCanvasView(rect, keys[index], keyed.records.value(keys[index]), index + 1)->drawPage(painter);
        });
    }
}
BENCHMARK(BM_MonthPrint)->Iterations(2)->Unit(benchmark::kMillisecond);

// Twelve pages: the grid, the day numbers and one bar with its title per event.
void BM_MonthFloor(benchmark::State &state)
{
    const QString path = store().dir.filePath(QStringLiteral("year-floor.pdf"));
    QFont font(QStringLiteral("Helvetica"));
    font.setPixelSize(8);
    for (auto _ : state) {
        // The same free stretch of heap as WCLKWritePdf keeps for the page
        // buffers, so the floor's writing does not hang on what the runs
        // before it left on the heap.
        const WCLKPageWritingHeap heap;
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageLayout(layout());
        QPainter painter(&writer);
        painter.setFont(font);
        for (int month = 1; month <= 12; ++month) {
            if (month > 1)
                writer.newPage();
            for (int cell = 0; cell < 42; ++cell) {
                const QRectF box(cell % 7 * 77, 40 + cell / 7 * 120, 77, 120);
                painter.drawRect(box);
                painter.drawText(QRectF(box.topLeft(), QSizeF(77, 12)), Qt::AlignCenter, QString::number(cell % 31 + 1));
            }
            int lane = 0;
            for (const WBRKEvent *event : store().year) {
                if (event->dtstart().date().month() != month)
                    continue;
                const int day = event->dtstart().date().day();
                const QRectF bar(day % 7 * 77 + 1, 52 + day / 7 * 120 + (lane++ % 10) * 10, 75, 9);
                painter.fillRect(bar, QColor(200, 220, 255));
                painter.drawText(bar, Qt::AlignLeft | Qt::AlignVCenter, event->summary());
            }
        }
    }
}
BENCHMARK(BM_MonthFloor)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    auto ratio = [&](const char *ours, const char *floor) {
        const double a = reporter.times[ours], b = reporter.times[floor];
        return b > 0 ? a / b : 0.0;
    };
    std::printf("cards (%d events, %d pages): print/floor = %.2f (aim <= 2.0)\n", kCardEvents, g_cardPages,
                ratio("BM_CardsPrint/iterations:2", "BM_CardsFloor/iterations:2"));
    std::printf("month (a year, %d events): print/floor = %.2f (aim <= 2.0)\n", kMonthEvents,
                ratio("BM_MonthPrint/iterations:2", "BM_MonthFloor/iterations:2"));
    return 0;
}
