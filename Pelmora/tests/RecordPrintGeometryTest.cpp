// Page settings taken from print templates, and the report's page stacking.

#include "WABRecordPrintGeometry.h"

#include <gtest/gtest.h>

using namespace WABRecordPrintGeometry;
using WABKPrintGeometry::MarginUnit;
using WABKPrintGeometry::PrintInfo;

namespace {

QVariantMap page(const char *paper, double left, int unit, double right = 36)
{
    return {{"paperSize", QString::fromLatin1(paper)},
            {"paperOrientationIsHorizontal", true},
            {"leftMargin", left},
            {"leftUnit", unit},
            {"rightMargin", right},
            {"rightUnit", 0},
            {"topMargin", 20},
            {"topUnit", 0},
            {"bottomMargin", 20},
            {"bottomUnit", 0}};
}

} // namespace

TEST(RecordPrintGeometry, TemplateMarginsInEveryUnit)
{
    struct Case
    {
        double value;
        int unit;
        double points;
    };
    const Case cases[] = {{72, 0, 72}, {1, 2, 72}, {2.54, 1, 72}, {2, 1, 56.6929}};
    for (const Case &c : cases) {
        PrintInfo info;
        EXPECT_EQ(applyTemplatePage(page("US Letter", c.value, c.unit), info), TemplatePageProblem::None);
        EXPECT_NEAR(info.margins().left(), c.points, 1e-3) << c.value << " in unit " << c.unit;
        EXPECT_NEAR(info.paperSize().width(), 612, 1e-6);
    }
    // And back into the units shown.
    PrintInfo info;
    applyTemplatePage(page("A4", 2, 1), info);
    const QVariantMap saved = templatePageValues(info, QStringLiteral("A4"), {MarginUnit::Centimetres});
    EXPECT_NEAR(saved.value("leftMargin").toDouble(), 2, 1e-6);
    EXPECT_EQ(saved.value("leftUnit").toInt(), 1);
    EXPECT_EQ(saved.value("paperOrientationIsHorizontal").toBool(), true);
}

TEST(RecordPrintGeometry, TemplateMarginsThatLeaveNoPageAreRefused)
{
    PrintInfo info;
    ASSERT_EQ(applyTemplatePage(page("US Letter", 20, 0, 20), info), TemplatePageProblem::None);
    // Left plus right equal to the paper width: no printable width.
    EXPECT_EQ(applyTemplatePage(page("US Letter", 306, 0, 306), info), TemplatePageProblem::MarginsDoNotFit);
    EXPECT_EQ(info.margins().left(), 20);
    EXPECT_GT(info.printableRect().width(), 0);
    EXPECT_EQ(applyTemplatePage(page("US Letter", -5, 0), info), TemplatePageProblem::MarginsDoNotFit);
    EXPECT_EQ(applyTemplatePage(page("Napkin", 20, 0), info), TemplatePageProblem::UnknownPaper);
}

TEST(RecordPrintGeometry, ReportStacksOnePagePerSheet)
{
    PrintInfo info;
    ASSERT_EQ(applyTemplatePage(page("US Letter", 20, 0, 20), info), TemplatePageProblem::None);
    EXPECT_EQ(info.printableRect(), QRectF(20, 20, 572, 752));
    // One contact page, three task pages, two communication pages.
    const QList<QRectF> frames = stackedPageFrames({1, 3, 2}, info.printableRect().size());
    QList<qreal> tops;
    for (const QRectF &frame : frames) {
        tops << frame.top();
        EXPECT_EQ(frame.size(), QSizeF(572, 752));
    }
    EXPECT_EQ(tops, (QList<qreal>{0, 752, 1504, 2256, 3008, 3760}));
    EXPECT_EQ(frames.last().bottom(), 4512);
}
