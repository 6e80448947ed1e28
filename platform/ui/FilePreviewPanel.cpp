#include "platform/ui/FilePreviewPanel.h"

#include "platform/ui/FileActions.h"
#include "platform/pdf/PdfView.h"
#include "platform/ui/InertTextDocument.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace platform {

namespace {

QPointer<FilePreviewPanel> s_panel;

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.read(FilePreviewPanel::kMaxTextBytes));
}

} // namespace

struct FilePreviewPanel::Private
{
    QString path;
    Kind kind = Kind::Missing;
    QStackedWidget *stack = nullptr;
    QLabel *image = nullptr;
    QScrollArea *imageScroll = nullptr;
    // Made with the first PDF shown: Qt Pdf is loaded only then.
    std::unique_ptr<PdfView> pdf;
    QTextEdit *text = nullptr;
    QWidget *other = nullptr;
    QLabel *otherIcon = nullptr;
    QLabel *otherTitle = nullptr;
    QPushButton *openButton = nullptr;
};

FilePreviewPanel::Kind FilePreviewPanel::kindForFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return Kind::Missing;
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    if (type.inherits(QStringLiteral("application/pdf")))
        return Kind::Pdf;
    if (type.inherits(QStringLiteral("text/html")))
        return Kind::Html;
    if (type.name().startsWith(QLatin1String("image/"))
        && QImageReader::supportedMimeTypes().contains(type.name().toLatin1()))
        return Kind::Image;
    if (type.inherits(QStringLiteral("text/plain")))
        return Kind::Text;
    return Kind::Other;
}

FilePreviewPanel *FilePreviewPanel::sharedPanel()
{
    if (!s_panel)
        s_panel = new FilePreviewPanel;
    return s_panel;
}

bool FilePreviewPanel::sharedPanelExists()
{
    return !s_panel.isNull();
}

bool FilePreviewPanel::toggleSharedPanel(const QString &path)
{
    if (sharedPanelExists() && s_panel->isVisible()) {
        s_panel->close();
        return true;
    }
    if (path.isEmpty()) {
        QApplication::beep();
        return false;
    }
    FilePreviewPanel *panel = sharedPanel();
    panel->setFile(path);
    panel->show();
    panel->raise();
    return true;
}

FilePreviewPanel::FilePreviewPanel(QWidget *parent)
    : QWidget(parent, Qt::Tool)
    , d(new Private)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(640, 520);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    d->stack = new QStackedWidget(this);
    layout->addWidget(d->stack);

    d->image = new QLabel;
    d->image->setAlignment(Qt::AlignCenter);
    d->imageScroll = new QScrollArea;
    d->imageScroll->setWidget(d->image);
    d->imageScroll->setWidgetResizable(true);
    d->imageScroll->setAlignment(Qt::AlignCenter);
    d->stack->addWidget(d->imageScroll);

    d->text = new QTextEdit;
    d->text->setReadOnly(true);
    d->text->setDocument(new InertTextDocument(d->text));
    d->stack->addWidget(d->text);

    d->other = new QWidget;
    auto *otherLayout = new QVBoxLayout(d->other);
    otherLayout->addStretch();
    d->otherIcon = new QLabel;
    d->otherIcon->setAlignment(Qt::AlignCenter);
    otherLayout->addWidget(d->otherIcon);
    d->otherTitle = new QLabel;
    d->otherTitle->setAlignment(Qt::AlignCenter);
    d->otherTitle->setWordWrap(true);
    otherLayout->addWidget(d->otherTitle);
    d->openButton = new QPushButton(tr("Open with Default Application"));
    otherLayout->addWidget(d->openButton, 0, Qt::AlignHCenter);
    otherLayout->addStretch();
    d->stack->addWidget(d->other);
    connect(d->openButton, &QPushButton::clicked, this, [this] { FileActions::openFile(d->path); });
}

FilePreviewPanel::~FilePreviewPanel() = default;

void FilePreviewPanel::setFile(const QString &path)
{
    d->path = path;
    d->kind = kindForFile(path);
    const QFileInfo info(path);
    setWindowTitle(info.fileName());
    if (d->pdf)
        d->pdf->close();
    d->text->document()->clear();
    d->image->clear();
    switch (d->kind) {
    case Kind::Image: {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage picture = reader.read();
        if (!picture.isNull()) {
            d->image->setPixmap(QPixmap::fromImage(picture));
            d->stack->setCurrentWidget(d->imageScroll);
            return;
        }
        d->kind = Kind::Other;
        break;
    }
    case Kind::Pdf:
        if (!d->pdf) {
            d->pdf = std::make_unique<PdfView>(PdfView::Pages::All, PdfView::Zoom::FitToWidth);
            d->stack->addWidget(d->pdf->widget());
        }
        if (d->pdf->load(path)) {
            d->stack->setCurrentWidget(d->pdf->widget());
            return;
        }
        d->kind = Kind::Other;
        break;
    case Kind::Text:
        d->text->setPlainText(readText(path));
        d->stack->setCurrentWidget(d->text);
        return;
    case Kind::Html:
        d->text->setHtml(readText(path));
        d->stack->setCurrentWidget(d->text);
        return;
    case Kind::Missing:
    case Kind::Other:
        break;
    }
    // Anything else: what it is, and a way to open it.
    const bool exists = d->kind != Kind::Missing;
    d->otherIcon->setPixmap(exists ? QFileIconProvider().icon(info).pixmap(128, 128) : QPixmap());
    const QString detail = exists
        ? QLocale().formattedDataSize(info.size()) + QLatin1Char('\n')
            + QLocale().toString(info.lastModified(), QLocale::ShortFormat)
        : tr("The file cannot be found.");
    d->otherTitle->setText(info.fileName() + QLatin1Char('\n') + detail);
    d->openButton->setVisible(exists && FileActions::isOpenableDocument(path));
    d->stack->setCurrentWidget(d->other);
}

QString FilePreviewPanel::file() const
{
    return d->path;
}

FilePreviewPanel::Kind FilePreviewPanel::kind() const
{
    return d->kind;
}

QWidget *FilePreviewPanel::currentView() const
{
    return d->stack->currentWidget();
}

void FilePreviewPanel::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    Q_EMIT closed();
}

void FilePreviewPanel::keyPressEvent(QKeyEvent *event)
{
    // Space and Escape close the panel, as they opened it.
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace platform
