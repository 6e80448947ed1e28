#include "WABAttachmentPreview.h"

#include "WABAttachmentFiles.h"
#include "WABAttachmentManager.h"

#include "WTKImage.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/InertTextDocument.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPainter>

namespace {

constexpr int previewSide = 128;
constexpr qint64 maxPictureBytes = 64 * 1024 * 1024;
// The preview shows the top of a text: more is never laid out.
constexpr qint64 renderedTextBytes = 16 * 1024;

QString dateText(const QDateTime &date)
{
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QStringLiteral("--");
}

QImage fileIcon(const QFileInfo &info)
{
    return QFileIconProvider().icon(info).pixmap(previewSide, previewSide).toImage();
}

// The first page of a text, drawn as a document 400 points wide.
QImage renderDocument(const QString &text, bool html)
{
    platform::InertTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Liberation Sans"), 9));
    if (html)
        document.setHtml(text);
    else
        document.setPlainText(text);
    document.setTextWidth(400);
    const QSize size(400, int(qMin<qreal>(document.size().height(), 520)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

QImage readPicture(const QString &path)
{
    QFile file(path);
    if (file.size() > maxPictureBytes || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("%PDF"))
        return WTKImage::convertPDFToImage(bytes, 0);
    QImage image;
    image.loadFromData(bytes);
    return image;
}

} // namespace

QString WABAttachmentPreview::modifiedTitle(const QDateTime &modified)
{
    return platform::localizedString(QStringLiteral("Modified: %1"), QStringLiteral("ABStrings")).arg(dateText(modified));
}

QString WABAttachmentPreview::datesTitle(const QDateTime &created, const QDateTime &modified)
{
    return platform::localizedString(QStringLiteral("Created: %1\nModified: %2"), QStringLiteral("ABStrings"))
        .arg(dateText(created), dateText(modified));
}

WABAttachmentPreview WABAttachmentPreview::forAttachment(const QString &attachment)
{
    WABAttachmentPreview preview;
    if (WABAttachmentFiles::isWebAddress(attachment)) {
        preview.kind = Kind::Address;
        preview.image = WABAttachmentManager::imageForFile(attachment, previewSide);
        preview.title = attachment;
        return preview;
    }
    const QFileInfo info(attachment);
    const QString suffix = info.suffix().toLower();
    const bool html = suffix == QLatin1String("html") || suffix == QLatin1String("htm");
    const bool text = suffix == QLatin1String("txt") || suffix == QLatin1String("css");
    const bool document = suffix == QLatin1String("doc") || suffix == QLatin1String("docx")
        || suffix == QLatin1String("rtf") || suffix == QLatin1String("rtfd");
    if (info.isFile() && (html || text || document)) {
        if (info.size() <= kMaxRenderedTextBytes && !document) {
            QFile file(attachment);
            if (file.open(QIODevice::ReadOnly)) {
                preview.kind = Kind::RenderedText;
                preview.image = renderDocument(QString::fromUtf8(file.read(renderedTextBytes)), html);
                return preview;
            }
        }
        preview.kind = Kind::Icon;
        preview.image = fileIcon(info);
        preview.title = modifiedTitle(info.lastModified());
        return preview;
    }
    const QImage picture = info.isFile() ? readPicture(attachment) : QImage();
    preview.kind = picture.isNull() ? Kind::Icon : Kind::Picture;
    preview.image = picture.isNull() ? (info.exists() ? fileIcon(info) : WABAttachmentManager::imageForFile(attachment, previewSide))
                                     : picture;
    preview.title = datesTitle(info.birthTime(), info.lastModified());
    return preview;
}
