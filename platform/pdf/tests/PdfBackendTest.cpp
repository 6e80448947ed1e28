// Qt Pdf is opened on first use, from a library of its own: a process that
// shows no PDF never loads it, and one where it cannot be loaded gets the
// reason from every load, and a label giving it in place of a view.

#include "platform/pdf/PdfDocument.h"
#include "platform/pdf/PdfView.h"
#include "platform/testmain/ChildProcess.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::PdfDocument;
using platform::PdfView;

namespace {

bool qtPdfIsLoaded()
{
    return childprocess::libraryIsLoaded("libQt6Pdf.so");
}

// A document of two A4 pages (595 x 842 points).
QByteArray twoPages()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("one"));
        writer.newPage();
        painter.drawText(100, 100, QStringLiteral("two"));
    }
    return buffer.data();
}

} // namespace

// Run by the tests below in a process of their own.
TEST(PdfBackendChild, LoadsQtPdfOnlyWhenADocumentIsRead)
{
    if (!childprocess::runsAsChild())
        GTEST_SKIP() << "runs only when started by PdfBackend.QtPdfIsLoadedOnFirstUse";
    EXPECT_FALSE(qtPdfIsLoaded()) << "the PDF layer alone loads no Qt Pdf";
    PdfDocument document;
    EXPECT_EQ(document.pageCount(), 0);
    EXPECT_FALSE(qtPdfIsLoaded()) << "an empty document loads nothing";

    QString error;
    ASSERT_TRUE(document.load(twoPages(), &error)) << error.toStdString();
    EXPECT_TRUE(qtPdfIsLoaded());
    EXPECT_EQ(document.pageCount(), 2);
    EXPECT_EQ(document.pagePointSize(1).toSize(), QSize(595, 842));
    EXPECT_TRUE(document.pagePointSize(2).isEmpty());
    const QImage page = document.render(0, QSize(60, 84));
    EXPECT_EQ(page.size(), QSize(60, 84));
    EXPECT_TRUE(document.render(2, QSize(60, 84)).isNull());
    EXPECT_FALSE(document.load("no pdf", &error));
    EXPECT_EQ(document.pageCount(), 0);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(twoPages());
    file.close();
    PdfView view(PdfView::Pages::All, PdfView::Zoom::FitToWidth);
    EXPECT_STREQ(view.widget()->metaObject()->className(), "QPdfView");
    ASSERT_TRUE(view.load(path, &error)) << error.toStdString();
    EXPECT_EQ(view.pageCount(), 2);
    view.close();
    EXPECT_EQ(view.pageCount(), 0);
    EXPECT_FALSE(view.load(dir.filePath(QStringLiteral("missing.pdf")), &error));
}

TEST(PdfBackendChild, EveryLoadAnswersAnErrorWithoutQtPdf)
{
    if (!childprocess::runsAsChild())
        GTEST_SKIP() << "runs only when started by PdfBackend.WithoutQtPdfLoadsAnswerErrors";
    const auto expectReason = [](const QString &error) {
        EXPECT_TRUE(error.startsWith(QLatin1String("Qt Pdf cannot be loaded: "))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String("/nonexistent/libplatform_pdfbackend.so"))) << error.toStdString();
    };
    PdfDocument document;
    QString error;
    EXPECT_FALSE(document.load(twoPages(), &error));
    expectReason(error);
    EXPECT_EQ(document.pageCount(), 0);
    EXPECT_TRUE(document.pagePointSize(0).isEmpty());
    EXPECT_TRUE(document.render(0, QSize(10, 10)).isNull());
    document.close();

    PdfView view(PdfView::Pages::One, PdfView::Zoom::Custom);
    auto *label = qobject_cast<QLabel *>(view.widget());
    ASSERT_TRUE(label);
    expectReason(label->text());
    error.clear();
    EXPECT_FALSE(view.load(QStringLiteral("/tmp/any.pdf"), &error));
    expectReason(error);
    EXPECT_EQ(view.pageCount(), 0);
    view.setZoomFactor(2);
    view.close();
    EXPECT_FALSE(qtPdfIsLoaded());
}

TEST(PdfBackend, QtPdfIsLoadedOnFirstUse)
{
    if (childprocess::runsAsChild())
        GTEST_SKIP();
    const auto child = childprocess::runTest(QStringLiteral("PdfBackendChild.LoadsQtPdfOnlyWhenADocumentIsRead"));
    EXPECT_TRUE(child.passed && !child.skipped) << child.output.toStdString();
}

TEST(PdfBackend, WithoutQtPdfLoadsAnswerErrors)
{
    if (childprocess::runsAsChild())
        GTEST_SKIP();
    const auto child = childprocess::runTest(
        QStringLiteral("PdfBackendChild.EveryLoadAnswersAnErrorWithoutQtPdf"),
        {{QStringLiteral("PELMORA_PDF_LIBRARY"), QStringLiteral("/nonexistent/libplatform_pdfbackend.so")}});
    EXPECT_TRUE(child.passed && !child.skipped) << child.output.toStdString();
}
