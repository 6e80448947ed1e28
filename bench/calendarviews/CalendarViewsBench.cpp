// The calendar views against a bare QPainter loop.
//
// Week: 5,000 timed events over seven days, laid out into lanes by the hour
// grid and painted into an offscreen image; the floor fills the same boxes
// and draws the same titles with a plain QPainter. Month: 10,000 events over
// six weeks in the event month view, against the same floor for its line
// segments. Prints ours/floor ratios for painting alone and for layout plus
// painting.

#include "TimesReporter.h"

#include "WBRKDayWindows.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WCLKEventCalendarDaysView.h"
#include "WCLKEventCalendarMonthlyView.h"
#include "WCLKEventCalendarMonthlyDataSource.h"

#include "platform/ui/ArrayController.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kWeekEvents = 5000;
constexpr int kMonthEvents = 10000;
const QDate kMonday(2026, 12, 7);
const QDate kFirstOfGrid(2026, 11, 30);

struct Store
{
    WBRKEventManager manager{QString(), WBRKDayWindows::noExpansion()};
    QVariantList week, month;

    Store()
    {
        QRandomGenerator random(7);
        auto *context = manager.managedObjectContext();
        const QTimeZone zone("Europe/Paris");
        auto make = [&](QDate day, int startMinutes, int minutes, int i) {
            auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
            context->assignObjectToPersistentStore(event, manager.primaryStore());
            event->setSummary(QStringLiteral("Event %1 with a longer title").arg(i));
            event->setValueForKey(QStringLiteral("c#%1").arg(0x204080 + 0x101010 * (i % 8), 6, 16, QLatin1Char('0')),
                                  QStringLiteral("primaryCategoryId"));
            const QDateTime start(day, QTime(0, 0), zone);
            event->setDtstartInstant(start.addSecs(startMinutes * 60), zone, false);
            event->setDtendInstant(start.addSecs((startMinutes + minutes) * 60), zone, false);
            return QVariant::fromValue<QObject *>(event);
        };
        for (int i = 0; i < kWeekEvents; ++i)
            week << make(kMonday.addDays(random.bounded(7)), random.bounded(0, 1380 / 15) * 15,
                         15 * random.bounded(1, 8), i);
        for (int i = 0; i < kMonthEvents; ++i)
            month << make(kFirstOfGrid.addDays(random.bounded(42)), random.bounded(0, 1380 / 15) * 15,
                          15 * random.bounded(1, 8), i);
    }
};

Store &store()
{
    static Store instance;
    return instance;
}

struct Week
{
    platform::ArrayController controller;
    WCLKEventCalendarDaysView grid;
    QImage image{QSize(980, 1440), QImage::Format_ARGB32_Premultiplied};

    Week()
    {
        controller.setContent(store().week);
        controller.setAvoidsEmptySelection(false);
        controller.setSelectionIndexes({});
        grid.resize(965, 1440);
        grid.setScrollerWidth(15);
        grid.setNumberOfDays(7);
        for (int i = 0; i < 7; ++i) {
            const QDate d = kMonday.addDays(i);
            grid.setDayAsInt(d.year() * 10000 + d.month() * 100 + d.day(), i);
        }
        grid.bindEvents(&controller);
        grid.unlockDataReloading();
        grid.reloadData();
    }
    void paint()
    {
        image.fill(Qt::white);
        grid.render(&image);
    }
};

Week &week()
{
    static Week instance;
    return instance;
}

// The boxes and titles the view paints.
struct Pieces
{
    QList<QRectF> rects;
    QStringList titles;
};

Pieces weekPieces()
{
    Pieces pieces;
    for (const auto &roots : week().grid.columnNodes())
        for (std::size_t lane = 0; lane < roots.size(); ++lane)
            for (const WCLKEventCalendarNode *node = roots[lane].get(); node; node = node->next())
                if (node->hasItem()) {
                    pieces.rects << week().grid.boxOfNode(*node, int(lane));
                    pieces.titles << node->eventData()->summary();
                }
    return pieces;
}

void floorPaint(QImage &image, const Pieces &pieces)
{
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font;
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    for (qsizetype i = 0; i < pieces.rects.size(); ++i) {
        p.fillRect(pieces.rects[i], QColor(56, 117, 215, 80));
        p.setPen(QColor(40, 80, 160));
        p.drawRect(pieces.rects[i]);
        p.drawText(pieces.rects[i].adjusted(6, 2, -6, -2), Qt::TextWordWrap, pieces.titles[i]);
    }
}

void BM_WeekPaint(benchmark::State &state)
{
    week();
    for (auto _ : state)
        week().paint();
}
BENCHMARK(BM_WeekPaint)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_WeekLayoutAndPaint(benchmark::State &state)
{
    week();
    for (auto _ : state) {
        week().grid.reloadData();
        week().paint();
    }
}
BENCHMARK(BM_WeekLayoutAndPaint)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_WeekFloor(benchmark::State &state)
{
    const Pieces pieces = weekPieces();
    QImage image(QSize(980, 1440), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        floorPaint(image, pieces);
}
BENCHMARK(BM_WeekFloor)->Iterations(5)->Unit(benchmark::kMillisecond);

class MonthSource : public WCLKEventCalendarMonthlyDataSource
{
public:
    QString monthTitle() const override { return QStringLiteral("December 2026"); }
    int numberOfRows() const override { return 6; }
    QString dayValue(int tag) const override { return QString::number(kFirstOfGrid.addDays(tag).day()); }
    bool dayEnabled(int tag) const override { return kFirstOfGrid.addDays(tag).month() == 12; }
    int dayAsInt(int tag) const override
    {
        const QDate d = kFirstOfGrid.addDays(tag);
        return d.year() * 10000 + d.month() * 100 + d.day();
    }
    QString dayName(int weekday) const override { return QString::number(weekday); }
    int tagOfToday() const override { return 9; }
    int tagOfRelatedDay() const override { return 9; }
};

struct Month
{
    MonthSource source;
    platform::ArrayController controller;
    WCLKEventCalendarMonthlyView view;
    QImage image{QSize(1000, 800), QImage::Format_ARGB32_Premultiplied};

    Month()
    {
        controller.setContent(store().month);
        controller.setAvoidsEmptySelection(false);
        controller.setSelectionIndexes({});
        view.resize(1000, 800);
        view.setDataSource(&source);
        view.bindItems(&controller);
        view.reloadMonthlyView();
        view.unlockDataReloading();
        view.reloadData();
    }
    void paint()
    {
        image.fill(Qt::white);
        view.render(&image);
    }
};

Month &month()
{
    static Month instance;
    return instance;
}

void BM_MonthPaint(benchmark::State &state)
{
    month();
    for (auto _ : state)
        month().paint();
}
BENCHMARK(BM_MonthPaint)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_MonthLayoutAndPaint(benchmark::State &state)
{
    month();
    for (auto _ : state) {
        month().view.reloadData();
        month().paint();
    }
}
BENCHMARK(BM_MonthLayoutAndPaint)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_MonthFloor(benchmark::State &state)
{
    // The segments of the lines that fit, as the view draws them.
    const WCLKMonthGeometry g = month().view.monthGeometry();
    Pieces pieces;
    const int lines = g.linesPerCell();
    for (int tag = 0; tag < 42; ++tag) {
        const int shown = std::min(lines, month().view.density()[std::size_t(tag)]);
        for (int lane = 0; lane < shown; ++lane) {
            pieces.rects << g.segments(tag, tag + 1, lane).first();
            pieces.titles << QStringLiteral("Event %1 with a longer title").arg(tag * 10 + lane);
        }
    }
    QImage image(QSize(1000, 800), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state)
        floorPaint(image, pieces);
}
BENCHMARK(BM_MonthFloor)->Iterations(5)->Unit(benchmark::kMillisecond);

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
    std::printf("week (5,000 events): paint/floor = %.2f (aim <= 2.0), layout+paint/floor = %.2f (aim <= 3.0)\n",
                ratio("BM_WeekPaint/iterations:5", "BM_WeekFloor/iterations:5"),
                ratio("BM_WeekLayoutAndPaint/iterations:5", "BM_WeekFloor/iterations:5"));
    std::printf("month (10,000 events): paint/floor = %.2f (aim <= 2.0), layout+paint/floor = %.2f (aim <= 3.0)\n",
                ratio("BM_MonthPaint/iterations:5", "BM_MonthFloor/iterations:5"),
                ratio("BM_MonthLayoutAndPaint/iterations:5", "BM_MonthFloor/iterations:5"));
    return 0;
}
