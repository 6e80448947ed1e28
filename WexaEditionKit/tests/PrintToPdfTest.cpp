// Chains printed through QPrinter and read back with Qt Pdf; a page of each
// kind rendered into the gallery.

#include "platform/testmain/GalleryHelper.h"
#include "PrintTestSupport.h"
#include "WEKInvoicePrintBezierView.h"
#include "WEKPrintCanvas.h"
#include "WEKPrintGridCanvas.h"
#include "WEKPrinting.h"
#include "WEKTemplatedCanvas.h"
#include "WEKTextBlock.h"

#include <QPageLayout>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QPrinter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QList<WEKPrintCanvasBodyPtr> cards(int count, qreal width = 500)
{
    QList<WEKPrintCanvasBodyPtr> content;
    for (int i = 0; i < count; ++i) {
        auto title = WEKPrintCanvasTextLine::textLineWithString(QStringLiteral("Card %1 Meeting").arg(i),
                                                                WEKText::printFont(QStringLiteral("Helvetica-Bold"), 13),
                                                                Qt::black, QColor(40, 120, 220), 0);
        title->setDrawBottomLine(true);
        auto body = WEKPrintCanvasTextLine::textLineWithString(
            QStringLiteral("Notes for card %1: review the agenda, book the room and send the minutes to everyone "
                           "who attended the session.").arg(i),
            testFont(), Qt::darkGray);
        auto image = WEKPrintCanvasImageLine::imageLineWithImage(solidImage(60, 40, QColor(200, 90, 40)));
        image->setVerticalOffset(2.0);
        content.append(WEKPrintCanvasBody::canvasBodyWithColumns(
            {WEKPrintCanvasColumn::canvasColumnWithRows({title, body}),
             WEKPrintCanvasColumn::canvasColumnWithRows({image})},
            QList<qreal>{width - 100, 100}, false, width));
        content.append(WEKPrintCanvasBody::canvasEmptyBodyWithWidth(width, 15));
    }
    return content;
}

TEST(PrintToPdf, ChainPrintedThroughQPrinterReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cards.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(36, 36, 36, 36),
                                      QPageLayout::Point));
    const QRectF printable = printer.pageLayout().paintRect(QPageLayout::Point);
    EXPECT_NEAR(printable.width(), 595 - 72, 1);

    WEKPrintCanvas first(QRectF(QPointF(0, 0), printable.size()));
    first.setContent(cards(20));
    const qint64 count = first.pageCount();
    ASSERT_GE(count, 2);
    ASSERT_TRUE(WEKPrinting::printPages(printer, first.pages()));

    QPdfDocument pdf;
    ASSERT_EQ(pdf.load(path), QPdfDocument::Error::None);
    EXPECT_EQ(pdf.pageCount(), count);
    const QSizeF size = pdf.pagePointSize(0);
    EXPECT_NEAR(size.width(), 595, 1.5);
    EXPECT_NEAR(size.height(), 842, 1.5);
    const QString firstText = pdf.getAllText(0).text();
    EXPECT_TRUE(firstText.contains(QStringLiteral("Card 0 Meeting"))) << firstText.toStdString();
    const QString lastText = pdf.getAllText(int(count) - 1).text();
    EXPECT_TRUE(lastText.contains(QStringLiteral("Card 19 Meeting"))) << lastText.toStdString();
    EXPECT_FALSE(lastText.contains(QStringLiteral("Card 0 Meeting")));
}

TEST(PrintToPdf, NothingToPrint)
{
    QTemporaryDir dir;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("none.pdf")));
    EXPECT_FALSE(WEKPrinting::printPages(printer, {}));
}

// Ink (non-white pixels) inside a rectangle of an image.
int ink(const QImage &image, const QRect &rect)
{
    int n = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            n += image.pixelColor(x, y).value() < 230 ? 1 : 0;
    return n;
}

TEST(PrintGallery, PageOfEachKind)
{
    const QSizeF page(420, 595);
    // Cards.
    WEKPrintCanvas cardPage(QRectF(QPointF(0, 0), page));
    cardPage.setIntercellSpace(4);
    cardPage.setContent(cards(6, 400));
    const QImage cardsImage = WEKPrinting::renderPage(cardPage);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("print-cards"), cardsImage));
    EXPECT_GT(ink(cardsImage, QRect(30, 5, 200, 20)), 50) << "first title";
    // The image column starts 100 points from the right of the 400-wide body.
    EXPECT_EQ(cardsImage.pixelColor(int(9 + 300 + 30), 30), QColor(200, 90, 40)) << "image column";
    const QColor badge = cardsImage.pixelColor(13, 10);
    EXPECT_GT(badge.blue(), 150) << "category badge";

    // Labels.
    WEKPrintGridCanvas::Settings settings;
    settings.columns = 3;
    settings.lines = 7;
    settings.columnSpace = 8;
    settings.lineSpace = 6;
    settings.font = testFont(10);
    settings.drawBorders = true;
    settings.image = solidImage(24, 24, QColor(60, 140, 90));
    QStringList addresses;
    for (int i = 0; i < 25; ++i)
        addresses << QStringLiteral("Ann Smith %1\n12 High Street\nOxford OX1 2AB").arg(i);
    WEKPrintGridCanvas labels(QRectF(QPointF(0, 0), page), settings, addresses);
    const QImage labelsImage = WEKPrinting::renderPage(labels);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("print-labels"), labelsImage));
    EXPECT_EQ(labelsImage.pixelColor(10, 10), QColor(60, 140, 90));
    EXPECT_GT(ink(labelsImage, QRect(30, 4, 90, 30)), 40);

    // Table.
    WEKInvoicePrintBezierView table(QRectF(QPointF(0, 0), page));
    table.setPrintDate(QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
    table.setHeaderLeftString(QStringLiteral("Contacts of the Oxford office"), solidImage(48, 48, QColor(90, 90, 200)),
                              WEKText::printFont(QStringLiteral("Helvetica-Bold"), 14));
    table.setTitreString(QStringLiteral("Phone list"), QImage(), WEKText::printFont(QStringLiteral("Helvetica"), 16));
    table.setFooterString(QStringLiteral("Printed by Pelmora"), QImage(), testFont(9));
    table.setDrawsAlternateRows(true);
    table.setDrawsHorizontalSeparator(true);
    table.setDrawsVerticalSeparator(true);
    table.setHorizontalSeparatorColor(QColor(200, 200, 200));
    table.setVerticalSeparatorColor(QColor(200, 200, 200));
    table.setTableMetaData({QVariantMap{{QStringLiteral("title"), QStringLiteral("Name")},
                                        {QStringLiteral("key"), QStringLiteral("name")}, {QStringLiteral("size"), 0.6},
                                        {QStringLiteral("align"), 0}},
                            QVariantMap{{QStringLiteral("title"), QStringLiteral("Phone")},
                                        {QStringLiteral("key"), QStringLiteral("phone")}, {QStringLiteral("size"), 0.4},
                                        {QStringLiteral("align"), 2}}});
    QVariantList rows;
    for (int i = 0; i < 40; ++i)
        rows.append(QVariantMap{{QStringLiteral("name"), QStringLiteral("Person %1").arg(i)},
                                {QStringLiteral("phone"), QStringLiteral("+44 1865 %1").arg(100000 + i)}});
    table.setPrintData(rows);
    table.processCalculations();
    for (const WEKPage *p : table.pages())
        const_cast<WEKInvoicePrintBezierView *>(static_cast<const WEKInvoicePrintBezierView *>(p))
            ->setNumberOfPages(table.pageNumber());
    const QImage tableImage = WEKPrinting::renderPage(table);
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("print-table"), tableImage));
    const WEKInvoicePrintBezierView::Geometry g = table.geometry();
    EXPECT_TRUE(colorNear(tableImage.pixelColor(150, int(g.tableTop + 5)), QColor::fromRgbF(0.9, 0.9, 0.9))) << "header row";
    EXPECT_EQ(tableImage.pixelColor(15, int(g.tableTop + 30)), QColor(Qt::black)) << "outline";
    EXPECT_EQ(tableImage.pixelColor(10, 10), QColor(90, 90, 200)) << "header image";

    // Templated page.
    const qreal lh = WEKText::heightForWidth(QStringLiteral("A"), testFont(), 500) + 4;
    QVariantList lines;
    for (int i = 0; i < 12; ++i)
        lines.append(QVariantMap{{QStringLiteral("WEKkListLineDataEntries"),
                                  QVariantList{QVariantMap{{QStringLiteral("WEKkListLineDataEntryvalue"), QStringLiteral("Item %1").arg(i)}},
                                               QVariantMap{{QStringLiteral("WEKkListLineDataEntryvalue"), QString::number(i * 3)}}}}});
    const QVariantMap list{
        {QStringLiteral("blocktype"), 4},
        {QStringLiteral("blockListConfiguration"),
         QVariantMap{{QStringLiteral("blockfont"), testFont()}, {QStringLiteral("blockOriginX"), 20.0},
                     {QStringLiteral("blockOriginY"), 80.0}, {QStringLiteral("blockWidth"), 380.0},
                     {QStringLiteral("blockHeight"), lh * 16}, {QStringLiteral("blockListBGStyle"), 2},
                     {QStringLiteral("blockListDisplayStyle"), 23},
                     {QStringLiteral("blockListBackgroundColor1"), QColor(235, 242, 255)},
                     {QStringLiteral("blockListBackgroundColor2"), QColor(Qt::white)},
                     {QStringLiteral("blockListSeparatorColor"), QColor(120, 120, 120)}}},
        {QStringLiteral("blockListColumns"),
         QVariantList{QVariantMap{{QStringLiteral("blockListColumnSizeInPercent"), 70},
                                  {QStringLiteral("blockListColumnName"), QStringLiteral("Item")},
                                  {QStringLiteral("blockListColumnHeaderAlign"), 0}},
                      QVariantMap{{QStringLiteral("blockListColumnSizeInPercent"), 30},
                                  {QStringLiteral("blockListColumnName"), QStringLiteral("Quantity")},
                                  {QStringLiteral("blockListColumnHeaderAlign"), 1}}}},
        {QStringLiteral("blockListData"), lines}};
    QVariantMap title = *WEKTextBlock::defaultTextBlockWithString(QStringLiteral("Order summary"), QRectF(20, 20, 380, 40));
    title.insert(QStringLiteral("blockfont"), WEKText::printFont(QStringLiteral("Helvetica-Bold"), 18));
    WEKListTemplatedCanvas templated(QVariantMap{{QStringLiteral("paperWidth"), 460},
                                                 {QStringLiteral("paperHeight"), 635},
                                                 {QStringLiteral("paperLeftMargin"), 20},
                                                 {QStringLiteral("paperRightMargin"), 20},
                                                 {QStringLiteral("paperTopMargin"), 20},
                                                 {QStringLiteral("paperBottomMargin"), 20},
                                                 {QStringLiteral("blocks"), QVariantList{title, list}}});
    ASSERT_EQ(templated.documentPages().size(), 1u);
    const QImage templatedImage = WEKPrinting::renderPage(*templated.pageAtIndex(0));
    EXPECT_TRUE(saveGalleryImage(QStringLiteral("print-templated"), templatedImage));
    EXPECT_EQ(templatedImage.pixelColor(398, int(80 + lh + lh / 2)), QColor(235, 242, 255)) << "first stripe";
    EXPECT_GT(ink(templatedImage, QRect(25, 25, 200, 30)), 50) << "title text";
}

} // namespace
