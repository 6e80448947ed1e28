// Communication cards to PDF against a bare QPdfWriter + QPainter loop.
//
// 2,000 communications of every kind (calls, e-mails with recipients, text
// messages, faxes, chats, documents) with every card property ticked, laid
// out as cards grouped by day and written to PDF as the print window does;
// the floor writes as many pages with the same text lines and rules through
// QPdfWriter. Prints the ours/floor ratio (aim <= 3.0).

#include "TimesReporter.h"

#include "WABCardsComPrintController.h"
#include "WABComCardContent.h"

#include "WCLKPageWritingHeap.h"
#include "WCLKPrintPageSettings.h"
#include "WCLKPrintRendering.h"
#include "WCMKConstants.h"
#include "WEKPrintCanvas.h"

#include <QApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kRecords = 2000;

QList<WABComCardRecord> makeRecords()
{
    QList<WABComCardRecord> records;
    const WABComKind kinds[] = {WABComKind::Call, WABComKind::Email, WABComKind::Sms,
                                WABComKind::Fax,  WABComKind::Chat,  WABComKind::Document};
    for (int i = 0; i < kRecords; ++i) {
        WABComCardRecord r;
        r.kind = kinds[i % 6];
        r.subject = QStringLiteral("Communication %1 about the quarterly figures").arg(i);
        r.date = QDateTime(QDate(2026, 1, 1).addDays(i / 8), QTime(8 + i % 10, i % 60));
        r.comment = QStringLiteral("Call back about the figures of week %1 and send the signed offer.").arg(i % 52);
        r.values.insert(kWCMKDirectionProperty, i % 2);
        switch (r.kind) {
        case WABComKind::Call:
            r.values.insert(kWCMKCallDurationProperty, 60 * (i % 90));
            r.values.insert(kWCMKCallPhoneNumberProperty, QStringLiteral("+33 1 23 45 %1").arg(i % 100));
            r.values.insert(kWCMKCallDeviceTypeProperty, i % 4);
            r.values.insert(kWCMKCallModeProperty, i % 3);
            break;
        case WABComKind::Email:
            r.senderAddress = QStringLiteral("ann%1@example.org").arg(i % 20);
            r.recipientAddresses = QStringList{QStringLiteral("bob@example.org"), QStringLiteral("cy@example.org"),
                                               QStringLiteral("dee@example.org")};
            break;
        case WABComKind::Sms:
            r.values.insert(kWCMKSmsPhoneNumberProperty, QStringLiteral("+33 6 12 34 %1").arg(i % 100));
            r.values.insert(kWCMKSmsContentProperty, QStringLiteral("See you at noon in front of building %1.").arg(i % 9));
            r.values.insert(kWCMKSmsTypeProperty, i % 2);
            break;
        case WABComKind::Fax:
            r.values.insert(kWCMKFaxPhoneNumberProperty, QStringLiteral("+33 1 98 76 %1").arg(i % 100));
            r.values.insert(kWCMKFaxDeviceNameProperty, QStringLiteral("Office fax"));
            break;
        case WABComKind::Chat:
            r.values.insert(kWCMKChatDurationProperty, 30 * (i % 40));
            r.values.insert(kWCMKChatTypeProperty, i % 3);
            break;
        case WABComKind::Document:
            r.values.insert(kWCMKDocumentTitleProperty, QStringLiteral("Offer %1").arg(i));
            r.values.insert(kWCMKDocumentSendingDateProperty, r.date);
            break;
        case WABComKind::Other:
            break;
        }
        r.relatedPeopleUniqueIds = {QStringLiteral("p%1:ABPerson").arg(i % 30)};
        records << r;
    }
    return records;
}

const QList<WABComCardRecord> &records()
{
    static const QList<WABComCardRecord> made = makeRecords();
    return made;
}

const QPageLayout &layout()
{
    static const QPageLayout page = WCLKPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, {36, 36, 36, 36});
    return page;
}

QTemporaryDir &folder()
{
    static QTemporaryDir dir;
    return dir;
}

int g_pages = 0;
// The text lines of the cards, as the floor writes them: each card's rows.
QList<QStringList> g_cardLines;

std::unique_ptr<WABCardsComPrintController> cardsLayout()
{
    auto cards = std::make_unique<WABCardsComPrintController>();
    cards->setRecords(records());
    cards->setContactNameResolver([](const QString &id) { return QStringLiteral("Person ") + id.left(3); });
    cards->selectAll();
    return cards;
}

void BM_ComCardsPrint(benchmark::State &state)
{
    const auto cards = cardsLayout();
    const QRectF rect(QPointF(), WCLKPageRect(layout()).size());
    const QString path = folder().filePath(QStringLiteral("cards.pdf"));
    for (auto _ : state) {
        auto canvas = cards->createCardsCanvasView(rect);
        g_pages = int(canvas->pageCount());
        WCLKWritePdf(path, layout(), g_pages,
                     [&](int index, QPainter &painter) { canvas->pageAtIndex(index)->drawPage(painter); });
    }
    state.counters["pages"] = g_pages;
}
BENCHMARK(BM_ComCardsPrint)->Iterations(2)->Unit(benchmark::kMillisecond);

// The card layout alone (rows, measuring, pagination).
void BM_ComCardsLayout(benchmark::State &state)
{
    const auto cards = cardsLayout();
    const QRectF rect(QPointF(), WCLKPageRect(layout()).size());
    for (auto _ : state)
        benchmark::DoNotOptimize(cards->createCardsCanvasView(rect));
}
BENCHMARK(BM_ComCardsLayout)->Iterations(2)->Unit(benchmark::kMillisecond);

// The same text lines (headline, labelled rows, comment) and a rule per
// card, spread over as many pages, with no measuring.
void BM_ComCardsFloor(benchmark::State &state)
{
    if (g_cardLines.isEmpty()) {
        QSet<QString> all;
        for (const QString &key : cardsLayout()->properties())
            all.insert(key);
        for (const WABComCardRecord &record : records()) {
            const WABComCardContent card = WABComCardContentForRecord(record, all);
            QStringList lines{card.headline};
            for (const WABCardRow &row : card.rows)
                lines << row.label + QStringLiteral(": ") + row.text;
            if (card.comment)
                lines << *card.comment;
            g_cardLines << lines;
        }
    }
    const QString path = folder().filePath(QStringLiteral("cards-floor.pdf"));
    const int pages = std::max(g_pages, 1);
    const int perPage = (int(g_cardLines.size()) + pages - 1) / pages;
    QFont bold(QStringLiteral("Helvetica"));
    bold.setPixelSize(11);
    bold.setBold(true);
    QFont normal(QStringLiteral("Helvetica"));
    normal.setPixelSize(10);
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
            for (int i = page * perPage; i < std::min<int>((page + 1) * perPage, int(g_cardLines.size())); ++i) {
                const QStringList &lines = g_cardLines[i];
                painter.fillRect(QRectF(0, y, 530, 1), Qt::gray);
                painter.setFont(bold);
                painter.drawText(QRectF(0, y + 2, 530, 14), lines.first());
                y += 18;
                painter.setFont(normal);
                for (qsizetype l = 1; l < lines.size(); ++l) {
                    painter.drawText(QRectF(0, y, 530, 12), lines[l]);
                    y += 12;
                }
            }
        }
    }
}
BENCHMARK(BM_ComCardsFloor)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimesReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double ours = reporter.times["BM_ComCardsPrint/iterations:2"];
    const double floor = reporter.times["BM_ComCardsFloor/iterations:2"];
    std::printf("communication cards (%d records, %d pages): print/floor = %.2f (aim <= 3.0)\n", kRecords, g_pages,
                floor > 0 ? ours / floor : 0.0);
    return 0;
}
