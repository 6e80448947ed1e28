// Table printouts.

#include "PrintTestSupport.h"
#include "WEKInvoicePrintBezierView.h"
#include "WEKPrinting.h"

#include <gtest/gtest.h>

namespace {

QVariantList rows(int count, const QString &prefix = QStringLiteral("row"))
{
    QVariantList out;
    for (int i = 0; i < count; ++i)
        out.append(QVariantMap{{QStringLiteral("name"), QStringLiteral("%1 %2").arg(prefix).arg(i)},
                               {QStringLiteral("amount"), QString::number(i * 10)}});
    return out;
}

QVariantList columns()
{
    return {QVariantMap{{QStringLiteral("title"), QStringLiteral("Name")}, {QStringLiteral("key"), QStringLiteral("name")},
                        {QStringLiteral("size"), 0.7}, {QStringLiteral("align"), 0}},
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Amount")},
                        {QStringLiteral("key"), QStringLiteral("amount")}, {QStringLiteral("size"), 0.3},
                        {QStringLiteral("align"), 2}}};
}

class TablePrintout : public ::testing::Test
{
protected:
    std::unique_ptr<WEKInvoicePrintBezierView> page(int dataRows, int endRows = 0, qreal height = 400)
    {
        auto view = std::make_unique<WEKInvoicePrintBezierView>(QRectF(0, 0, 400, height));
        view->setPrintDate(QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
        view->setTableMetaData(columns());
        view->setPrintData(::rows(dataRows));
        view->setTableEndMetaData(columns());
        view->setTableEndData(::rows(endRows, QStringLiteral("total")));
        view->processCalculations();
        return view;
    }
    // Rows per page on this frame: T = 80 without headers, 400 − 155 = 245.
    const qint64 R = 13;
};

TEST_F(TablePrintout, RowsPerPage)
{
    EXPECT_EQ(page(0)->geometry().tableTop, 80);
    EXPECT_EQ(page(0)->numberOfRowsPerPage(), R);
    const struct {
        int data, end;
        qint64 pages;
        qsizetype secondPageRows;
    } cases[] = {{0, 0, 1, 0}, {int(R - 1), 0, 1, 0}, {int(R), 0, 2, 1}, {int(R - 1), 1, 2, 0}, {30, 2, 3, 6}};
    for (const auto &c : cases) {
        auto first = page(c.data, c.end);
        EXPECT_EQ(first->pageNumber(), c.pages) << c.data << "+" << c.end;
        if (c.pages > 1) {
            EXPECT_EQ(first->nextView()->printData().size(), qsizetype(c.data - (R - 1))) << c.data;
            EXPECT_EQ(first->nextView()->frame(), QRectF(0, 400, 400, 400));
            EXPECT_EQ(first->nextView()->drawnPageNumber(), 2);
        } else {
            EXPECT_EQ(first->nextView(), nullptr);
        }
    }
}

TEST_F(TablePrintout, PageNumberOfThePagesSetByTheCaller)
{
    auto first = page(30);
    ASSERT_EQ(first->pageNumber(), 3);
    for (const WEKPage *p : first->pages())
        const_cast<WEKInvoicePrintBezierView *>(static_cast<const WEKInvoicePrintBezierView *>(p))->setNumberOfPages(3);
    WEKInvoicePrintBezierView *second = first->nextView();
    second->setDrawsDate(false);
    const QImage image = WEKPrinting::renderPage(*second, 2);
    // "2/3" in grey at the foot, centred.
    int grey = 0;
    for (int y = 2 * (400 - 20); y < 2 * 400; ++y)
        for (int x = 2 * 180; x < 2 * 220; ++x)
            grey += image.pixelColor(x, y).value() < 200 ? 1 : 0;
    EXPECT_GT(grey, 20);
}

TEST_F(TablePrintout, EndRowsAtTheFootOfTheLastPage)
{
    auto first = page(3, 1);
    first->setDrawsDate(false);
    first->setDrawsPageNumbers(false);
    first->setHeaderColor(Qt::white);
    const QImage image = WEKPrinting::renderPage(*first);
    auto inkInRow = [&](qint64 row) {
        int ink = 0;
        for (int y = int(80 + row * 20 + 2); y < int(80 + row * 20 + 14); ++y)
            for (int x = 20; x < 380; ++x)
                ink += image.pixelColor(x, y).value() < 128 ? 1 : 0;
        return ink;
    };
    EXPECT_GT(inkInRow(1), 0);
    EXPECT_GT(inkInRow(3), 0);
    EXPECT_EQ(inkInRow(4), 0);
    EXPECT_EQ(inkInRow(R - 2), 0);
    EXPECT_GT(inkInRow(R - 1), 0) << "the end row in the bottom table row";
}

TEST_F(TablePrintout, HeaderImageScaling)
{
    const struct {
        QSize image;
        QSizeF drawn;
    } cases[] = {{{100, 50}, {64, 32}}, {{40, 60}, {40, 60}}, {{50, 100}, {64, 128}}};
    for (const auto &c : cases) {
        WEKInvoicePrintBezierView view(QRectF(0, 0, 600, 800));
        view.setHeaderLeftString(QStringLiteral("Contacts"), solidImage(c.image.width(), c.image.height()), testFont());
        EXPECT_EQ(view.geometry().leftImage, QRectF(QPointF(5, 5), c.drawn)) << c.image.width();
        EXPECT_DOUBLE_EQ(view.geometry().leftText.x(), c.drawn.width() + 5);
    }
}

TEST_F(TablePrintout, HeadersOnThePageOneOnly)
{
    auto view = std::make_unique<WEKInvoicePrintBezierView>(QRectF(0, 0, 400, 400));
    view->setHeaderLeftString(QStringLiteral("Contacts"), QImage(), testFont(30));
    view->setTableMetaData(columns());
    view->setPrintData(rows(40));
    view->setSmallData();
    view->processCalculations();
    EXPECT_GT(view->geometry().tableTop, 80);
    ASSERT_NE(view->nextView(), nullptr);
    EXPECT_EQ(view->nextView()->geometry().tableTop, 80);
    EXPECT_EQ(view->nextView()->rowHeight(), 15);
    EXPECT_EQ(view->nextView()->dataFontSize(), 9);
}

TEST_F(TablePrintout, PagesThatCanNeverHoldTheRowsEndTheChain)
{
    LogCapture log;
    auto tooLow = page(5, 0, 170); // R = 1: no data row fits
    EXPECT_EQ(tooLow->pageNumber(), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("cannot hold one row")));
    auto manyEnds = page(2, int(R + 3));
    EXPECT_LE(manyEnds->pageNumber(), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("end rows do not fit")));
}

TEST_F(TablePrintout, CellColourAndAlignment)
{
    QVariantList data = rows(1);
    QVariantMap row = data.first().toMap();
    row.insert(QStringLiteral("amount__color"), QColor(Qt::red));
    data[0] = row;
    WEKInvoicePrintBezierView view(QRectF(0, 0, 400, 400));
    view.setDrawsDate(false);
    view.setTableMetaData(columns());
    view.setPrintData(data);
    view.processCalculations();
    const QImage image = WEKPrinting::renderPage(view);
    int redLeft = 0, redRight = 0, dark = 0;
    for (int y = 100; y < 115; ++y) {
        for (int x = 15; x < 385; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 180 && c.green() < 120)
                (x < 330 ? redLeft : redRight)++;
            if (x < 200 && c.value() < 100 && c.red() < 100)
                ++dark;
        }
    }
    EXPECT_EQ(redLeft, 0) << "the amount is right-aligned";
    EXPECT_GT(redRight, 0);
    EXPECT_GT(dark, 0) << "the other cell in the font colour";
}

} // namespace
