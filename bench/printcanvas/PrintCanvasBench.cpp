// Card and table printouts against a bare QPainter/QPdfWriter loop.
//
// Cards: 300 pages of cards (a title, wrapped notes, an image on every third
// card) paginated into a chain and written to PDF; the floor lays out the
// same texts with QTextLayout and draws them and the images page after page
// into a QPdfWriter, breaking pages by hand. Table: a 5,000-row table
// printout paginated and written to PDF; the floor draws the same cells
// with QTextLayout on the same number of pages. Prints ours/floor ratios.

#include "TimesReporter.h"

#include "WEKInvoicePrintBezierView.h"
#include "WEKPrintCanvas.h"
#include "WEKPrintCanvasImageLine.h"
#include "WEKPrintCanvasTextLine.h"
#include "WEKPrinting.h"
#include "WEKText.h"

#include <QApplication>
#include <QBuffer>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// About 7.5 cards to an A4 page: 300 pages.
constexpr int kCards = 2250;
constexpr int kTableRows = 5000;
const QMarginsF kMargins(36, 36, 36, 36);

struct Card {
    QString title;
    QString notes;
    bool image;
};

const QList<Card> &cards()
{
    static const QList<Card> all = [] {
        QList<Card> out;
        const QString words = QStringLiteral(
            "review the agenda with the team book the meeting room send the minutes to everyone who attended "
            "call the supplier about the delivery check the budget for the next quarter plan the visit ");
        for (int i = 0; i < kCards; ++i)
            out.append({QStringLiteral("Card %1: project meeting").arg(i), words.repeated(1 + i % 3).trimmed(),
                        i % 3 == 0});
        return out;
    }();
    return all;
}

const QImage &cardImage()
{
    static const QImage image = [] {
        QImage out(120, 80, QImage::Format_RGB32);
        out.fill(QColor(200, 90, 40));
        return out;
    }();
    return image;
}

std::unique_ptr<QPdfWriter> pdfWriter(QBuffer &buffer)
{
    auto writer = std::make_unique<QPdfWriter>(&buffer);
    writer->setResolution(300);
    writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMargins, QPageLayout::Point));
    return writer;
}

QSizeF printable()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMargins, QPageLayout::Point)
        .paintRect(QPageLayout::Point).size();
}

// The bare loop's text: one QTextLayout laid out at the width and drawn.
struct BareText {
    QTextLayout layout;
    qreal height = 0;
    BareText(const QString &text, const QFont &font, qreal width, Qt::Alignment alignment = Qt::AlignLeft)
        : layout(text, font)
    {
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
    }
    void draw(QPainter &painter, const QPointF &at, const QColor &color)
    {
        painter.setPen(color);
        layout.draw(&painter, at);
    }
};

void BM_CardsCanvas(benchmark::State &state)
{
    const QFont titleFont = WEKText::printFont(QStringLiteral("Helvetica-Bold"), 13);
    const QFont notesFont = WEKText::printFont(QStringLiteral("Helvetica"), 11);
    const QSizeF page = printable();
    qint64 pages = 0;
    for (auto _ : state) {
        QList<WEKPrintCanvasBodyPtr> content;
        auto spacer = WEKPrintCanvasBody::canvasEmptyBodyWithWidth(page.width() - 10, 12);
        for (const Card &card : cards()) {
            QList<WEKPrintCanvasLinePtr> lines{
                WEKPrintCanvasTextLine::textLineWithString(card.title, titleFont, Qt::black),
                WEKPrintCanvasTextLine::textLineWithString(card.notes, notesFont, Qt::darkGray)};
            QList<WEKPrintCanvasColumnPtr> columns{WEKPrintCanvasColumn::canvasColumnWithRows(lines)};
            if (card.image)
                columns.append(WEKPrintCanvasColumn::canvasColumnWithRows(
                    {WEKPrintCanvasImageLine::imageLineWithImage(cardImage())}));
            else
                columns.append(WEKPrintCanvasColumn::canvasColumnWithRows({}));
            content.append(WEKPrintCanvasBody::canvasBodyWithColumns(columns, QList<qreal>{page.width() - 140, 130},
                                                                     false, page.width() - 10));
            content.append(spacer);
        }
        WEKPrintCanvas first(QRectF(QPointF(0, 0), page));
        first.setContent(content);
        pages = first.pageCount();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        auto writer = pdfWriter(buffer);
        WEKPrinting::printPages(*writer, first.pages());
        benchmark::DoNotOptimize(buffer.size());
        state.counters["kB"] = double(buffer.size() / 1024);
    }
    state.counters["pages"] = double(pages);
}

// The floor: the same texts laid out once with QTextLayout and drawn, pages
// broken by hand when a card does not fit.
void BM_CardsFloor(benchmark::State &state)
{
    const QFont titleFont = WEKText::layoutFont(WEKText::printFont(QStringLiteral("Helvetica-Bold"), 13));
    const QFont notesFont = WEKText::layoutFont(WEKText::printFont(QStringLiteral("Helvetica"), 11));
    const QSizeF page = printable();
    const qreal textWidth = page.width() - 140;
    qint64 pages = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        auto writer = pdfWriter(buffer);
        QPainter painter(writer.get());
        const qreal scale = writer->logicalDpiX() / 72.0;
        painter.scale(scale, scale);
        qreal y = 0;
        pages = 1;
        for (const Card &card : cards()) {
            BareText title(card.title, titleFont, textWidth);
            BareText notes(card.notes, notesFont, textWidth);
            const qreal height = std::max(title.height + notes.height, card.image ? 80.0 : 0.0);
            if (y + height > page.height()) {
                writer->newPage();
                ++pages;
                y = 0;
            }
            title.draw(painter, QPointF(5, y), Qt::black);
            notes.draw(painter, QPointF(5, y + title.height), Qt::darkGray);
            if (card.image)
                painter.drawImage(QRectF(5 + textWidth + 10, y, 120, 80), cardImage());
            y += height + 7;
        }
        painter.end();
        benchmark::DoNotOptimize(buffer.size());
        state.counters["kB"] = double(buffer.size() / 1024);
    }
    state.counters["pages"] = double(pages);
}

QVariantList tableRows()
{
    QVariantList rows;
    for (int i = 0; i < kTableRows; ++i)
        rows.append(QVariantMap{{QStringLiteral("name"), QStringLiteral("Person number %1").arg(i)},
                                {QStringLiteral("company"), QStringLiteral("Company %1 Ltd").arg(i % 97)},
                                {QStringLiteral("phone"), QStringLiteral("+44 1865 %1").arg(100000 + i)}});
    return rows;
}

QVariantList tableColumns()
{
    auto column = [](const char *title, const char *key, double size, int align) {
        return QVariantMap{{QStringLiteral("title"), QString::fromLatin1(title)},
                           {QStringLiteral("key"), QString::fromLatin1(key)},
                           {QStringLiteral("size"), size},
                           {QStringLiteral("align"), align}};
    };
    return {column("Name", "name", 0.4, 0), column("Company", "company", 0.35, 0), column("Phone", "phone", 0.25, 2)};
}

void BM_TableCanvas(benchmark::State &state)
{
    const QVariantList rows = tableRows();
    const QVariantList columns = tableColumns();
    const QSizeF page = printable();
    qint64 pages = 0;
    for (auto _ : state) {
        WEKInvoicePrintBezierView first(QRectF(QPointF(0, 0), page));
        first.setDrawsDate(false);
        first.setDrawsAlternateRows(true);
        first.setDrawsHorizontalSeparator(true);
        first.setTableMetaData(columns);
        first.setPrintData(rows);
        first.processCalculations();
        pages = first.pageNumber();
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        auto writer = pdfWriter(buffer);
        WEKPrinting::printPages(*writer, first.pages());
        benchmark::DoNotOptimize(buffer.size());
    }
    state.counters["pages"] = double(pages);
}

void BM_TableFloor(benchmark::State &state)
{
    const QVariantList rows = tableRows();
    const QVariantList columns = tableColumns();
    const QSizeF page = printable();
    const QFont font = WEKText::layoutFont(WEKText::printFont(QStringLiteral("Arial"), 11));
    const qreal rowHeight = 20, top = 80, tableWidth = page.width() - 30;
    const int perPage = int((page.height() - top - 75) / rowHeight) - 1;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        auto writer = pdfWriter(buffer);
        QPainter painter(writer.get());
        const qreal scale = writer->logicalDpiX() / 72.0;
        painter.scale(scale, scale);
        for (int r = 0; r < rows.size(); ++r) {
            const int onPage = r % perPage;
            if (r > 0 && onPage == 0)
                writer->newPage();
            if (onPage == 0)
                painter.fillRect(QRectF(15, top, tableWidth, rowHeight), QColor(230, 230, 230));
            const qreal y = top + (onPage + 1) * rowHeight;
            if (onPage % 2 == 1)
                painter.fillRect(QRectF(15, y, tableWidth, rowHeight), QColor(237, 243, 254));
            painter.fillRect(QRectF(15, y, tableWidth, 1), Qt::black);
            const QVariantMap row = rows[r].toMap();
            qreal x = 15;
            for (const QVariant &c : columns) {
                const QVariantMap column = c.toMap();
                const qreal w = column.value(QStringLiteral("size")).toDouble() * tableWidth;
                BareText cell(row.value(column.value(QStringLiteral("key")).toString()).toString(), font, w - 6,
                              column.value(QStringLiteral("align")).toInt() == 0 ? Qt::AlignLeft : Qt::AlignRight);
                cell.draw(painter, QPointF(x + 4, y), Qt::black);
                x += w;
            }
        }
        painter.end();
        benchmark::DoNotOptimize(buffer.size());
    }
}

BENCHMARK(BM_CardsCanvas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CardsFloor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TableCanvas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TableFloor)->Unit(benchmark::kMillisecond)->Iterations(3);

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
    std::printf("cards (300 pages): canvas/floor = %.2f (aim <= 2.0)\n",
                ratio("BM_CardsCanvas/iterations:3", "BM_CardsFloor/iterations:3"));
    std::printf("table (5,000 rows): printout/floor = %.2f (aim <= 1.5)\n",
                ratio("BM_TableCanvas/iterations:3", "BM_TableFloor/iterations:3"));
    return 0;
}
