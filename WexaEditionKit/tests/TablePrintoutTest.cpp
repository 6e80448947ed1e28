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

TEST_F(TablePrintout, HeaderBlocksOnTheirPages)
{
    // A left header on page 1 only (or on every page), a title and a footer
    // on every page; the table starts below what shows.
    for (const bool onAllPages : {false, true}) {
        SCOPED_TRACE(onAllPages);
        auto view = std::make_unique<WEKInvoicePrintBezierView>(QRectF(0, 0, 400, 400));
        view->setDrawsHeadersOnAllPages(onAllPages);
        view->setHeaderLeftString(QStringLiteral("Contacts"), QImage(), testFont(12));
        view->setTitreString(QStringLiteral("Phone list"), QImage(), testFont(14));
        view->setFooterString(QStringLiteral("Printed by Pelmora"), QImage(), testFont(9));
        view->setTableMetaData(columns());
        view->setPrintData(rows(20));
        view->processCalculations();
        ASSERT_NE(view->nextView(), nullptr);
        const WEKInvoicePrintBezierView::Geometry first = view->geometry();
        const WEKInvoicePrintBezierView::Geometry second = view->nextView()->geometry();
        EXPECT_FALSE(first.leftText.isEmpty());
        EXPECT_EQ(second.leftText.isEmpty(), !onAllPages);
        // Without the left header: leftH 10, rightY 5, rightH 10.
        const qreal rightY = onAllPages ? first.leftHeight / 2 : 5;
        EXPECT_DOUBLE_EQ(second.tableTop, onAllPages ? first.tableTop : 80);
        EXPECT_DOUBLE_EQ(second.titleText.y(), rightY + 10 + 30);
        const qreal footerHeight = WEKText::size(QStringLiteral("Printed by Pelmora"), testFont(9)).height();
        EXPECT_EQ(second.footer, QRectF(15, 400 - (30 + footerHeight), 370, footerHeight));
    }
}

TEST_F(TablePrintout, LeftHeaderTextGrowsPerWidthItNeeds)
{
    // The room beside a 40-point image on a 400-point page: 200 - 50.
    const qreal room = 150;
    const QFont font = testFont(12);
    const QString word = QStringLiteral("Contacts ");
    for (const int widths : {0, 1, 3}) {
        QString text = QStringLiteral("A");
        while (WEKText::size(text, font).width() < widths * room + room / 2)
            text += word;
        const QSizeF measured = WEKText::size(text, font);
        const int n = int(measured.width() / room);
        ASSERT_EQ(n, widths);
        WEKInvoicePrintBezierView view(QRectF(0, 0, 400, 400));
        view.setHeaderLeftString(text, solidImage(40, 40), font);
        const WEKInvoicePrintBezierView::Geometry g = view.geometry();
        EXPECT_EQ(g.leftText, QRectF(45, 5, room, measured.height() + 20 * n)) << widths;
        EXPECT_DOUBLE_EQ(g.tableTop, g.leftText.height() / 2 + 10 + 65) << widths;
    }
}

TEST_F(TablePrintout, ColumnLinesStopAtTheEndRowsAndTintsRunToTheFoot)
{
    auto first = page(3, 2);
    first->setDrawsDate(false);
    first->setDrawsPageNumbers(false);
    first->setDrawsVerticalSeparator(true);
    first->setVerticalSeparatorColor(Qt::red);
    first->setDrawsAlternateRows(true);
    first->setAlternateColor(Qt::green);
    // End columns split at the middle, the table's at 70 %.
    first->setTableEndMetaData(
        {QVariantMap{{QStringLiteral("key"), QStringLiteral("name")}, {QStringLiteral("size"), 0.5}, {QStringLiteral("align"), 0}},
         QVariantMap{{QStringLiteral("key"), QStringLiteral("amount")}, {QStringLiteral("size"), 0.5},
                     {QStringLiteral("align"), 2}}});
    first->processCalculations();
    ASSERT_EQ(first->nextView(), nullptr);
    const QImage image = WEKPrinting::renderPage(*first);
    const int tableColumnLine = 15 + 259, endColumnLine = 15 + 185;
    auto rowMiddle = [&](qint64 row) { return int(80 + row * 20 + 10); };
    const struct {
        const char *what;
        QPoint at;
        QColor expected;
        bool equal;
    } cases[] = {
        {"table column line above the end rows", {tableColumnLine, rowMiddle(R - 3)}, Qt::red, true},
        {"no table column line in the end rows", {tableColumnLine, rowMiddle(R - 2)}, Qt::red, false},
        {"end column line in the end rows", {endColumnLine, rowMiddle(R - 2)}, Qt::red, true},
        {"no end column line above them", {endColumnLine, rowMiddle(R - 3)}, Qt::red, false},
        {"an empty even row is tinted", {320, rowMiddle(10)}, Qt::green, true},
        {"an odd row is not", {320, rowMiddle(9)}, Qt::green, false},
        {"the last table row, an end row, is tinted", {320, rowMiddle(R - 1)}, Qt::green, true},
    };
    // The lines are 1 point wide at a fractional place: one of three pixels.
    auto near = [&](const QPoint &at, const QColor &color) {
        for (int dx = -1; dx <= 1; ++dx)
            if (colorNear(image.pixelColor(at + QPoint(dx, 0)), color, 8))
                return true;
        return false;
    };
    for (const auto &c : cases)
        EXPECT_EQ(near(c.at, c.expected), c.equal) << c.what;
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
