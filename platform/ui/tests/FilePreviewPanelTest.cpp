// The file preview panel picks its view from the file's content and shows
// outside HTML without loading what it names.

#include "platform/ui/FilePreviewPanel.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

using Kind = platform::FilePreviewPanel::Kind;

class FilePreviewPanelTest : public ::testing::Test
{
protected:
    QString write(const QString &name, const QByteArray &bytes, QFile::Permissions permissions = {})
    {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        if (permissions)
            file.setPermissions(permissions);
        return file.fileName();
    }
    QString picture()
    {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = dir.filePath(QStringLiteral("photo"));
        EXPECT_TRUE(image.save(path, "PNG")); // no extension: the content decides
        return path;
    }
    QString pdf()
    {
        const QString path = dir.filePath(QStringLiteral("page.pdf"));
        QPdfWriter writer(path);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("Hello"));
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(FilePreviewPanelTest, EachKindOfFileGetsItsView)
{
    platform::FilePreviewPanel panel;
    const struct
    {
        QString path;
        Kind kind;
        const char *view;
    } cases[] = {
        {picture(), Kind::Image, "QScrollArea"},
        {pdf(), Kind::Pdf, "QPdfView"},
        {write("notes.txt", "Buy milk\n"), Kind::Text, "QTextEdit"},
        {write("page.html", "<html><body><p>Hi</p></body></html>"), Kind::Html, "QTextEdit"},
        {write("data.bin", QByteArray("\x00\x01\x02\xff\xfe", 5)), Kind::Other, "QWidget"},
        {dir.filePath("gone.txt"), Kind::Missing, "QWidget"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(platform::FilePreviewPanel::kindForFile(c.path), c.kind);
        panel.setFile(c.path);
        EXPECT_EQ(panel.kind(), c.kind);
        EXPECT_STREQ(panel.currentView()->metaObject()->className(), c.view);
    }
}

TEST_F(FilePreviewPanelTest, HtmlLoadsNothingItNames)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString local = dir.filePath(QStringLiteral("tracker.png"));
    ASSERT_TRUE(image.save(local));
    platform::FilePreviewPanel panel;
    panel.setFile(write("mail.html", QStringLiteral("<p>Offer</p><img src=\"%1\"><img src=\"https://example.org/p.png\">")
                                         .arg(QUrl::fromLocalFile(local).toString())
                                         .toUtf8()));
    auto *text = qobject_cast<QTextEdit *>(panel.currentView());
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->toPlainText().contains(QStringLiteral("Offer")));
    const QVariant loaded = text->document()->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(local));
    EXPECT_TRUE(loaded.isNull() || loaded.value<QImage>().isNull());
}

TEST_F(FilePreviewPanelTest, OnlyDocumentsOfferToOpen)
{
    platform::FilePreviewPanel panel;
    panel.resize(400, 300);
    auto openButton = [&] { return panel.currentView()->findChild<QPushButton *>(); };
    panel.setFile(write("archive.bin", QByteArray("\x00\x01", 2)));
    ASSERT_NE(openButton(), nullptr);
    EXPECT_FALSE(openButton()->isHidden());
    panel.setFile(write("tool.bin", QByteArray("\x00\x02", 2),
                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_TRUE(openButton()->isHidden()) << "programs are never started from a preview";
}

} // namespace
