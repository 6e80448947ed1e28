#include "WABAttachmentPreview.h"

#include "WABAttachmentFiles.h"
#include "WABAttachmentManager.h"

#include "WFKDateFormatter.h"
#include "WMEKMessageText.h"
#include "WTKImage.h"

#include "platform/foundation/LocalizedString.h"
#include "platform/ui/InertTextDocument.h"
#include "platform/zip/ZipArchive.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QXmlStreamReader>

namespace {

constexpr int previewSide = 128;
constexpr qint64 maxPictureBytes = 64 * 1024 * 1024;
// The preview shows the top of a text: more is never laid out.
constexpr qint64 renderedTextBytes = 16 * 1024;

QString dateText(const QDateTime &date)
{
    // The program's shared formatter: in the time zone the user chose, as
    // every other date the program shows.
    return date.isValid() ? WFKDateFormatter::shortTimeAndShortDateFormatter()->stringFromDate(date)
                          : QStringLiteral("--");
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

// The first page of a rich document, as its text view of 480 by 640 points
// shows it: white, the text laid out from the top left, its lines kept 5
// points from either side (the view's line padding) and none above.
QImage renderFirstPage(const QString &html)
{
    platform::InertTextDocument document;
    document.setDefaultFont(QFont(QStringLiteral("Liberation Serif"), 12));
    document.setHtml(html);
    QTextFrameFormat page = document.rootFrame()->frameFormat();
    page.setMargin(0);
    page.setLeftMargin(5);
    page.setRightMargin(5);
    document.rootFrame()->setFrameFormat(page);
    document.setTextWidth(WABAttachmentPreview::kPageSize.width());
    QImage image(WABAttachmentPreview::kPageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter, QRectF(QPointF(0, 0), WABAttachmentPreview::kPageSize));
    return image;
}

std::optional<QByteArray> readStart(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(WABAttachmentPreview::kMaxReadDocumentBytes);
}

} // namespace

std::optional<QString> WABAttachmentPreview::htmlFromRtfFile(const QString &path)
{
    // A bundle keeps its text in "TXT.rtf" beside its pictures.
    const QString file = QFileInfo(path).isDir() ? path + QStringLiteral("/TXT.rtf") : path;
    const std::optional<QByteArray> rtf = readStart(file);
    if (!rtf || !rtf->startsWith("{\\rtf"))
        return std::nullopt;
    return WMEKMessageText::htmlFromRtf(*rtf);
}

std::optional<QString> WABAttachmentPreview::htmlFromWordXml(const QByteArray &xml)
{
    // Paragraphs (w:p) of runs (w:r) whose texts (w:t) are shown, with their
    // tabs and breaks, in bold or italic where the run's properties say so.
    const QString word = QStringLiteral("http://schemas.openxmlformats.org/wordprocessingml/2006/main");
    QXmlStreamReader reader(xml);
    QString html;
    bool bold = false, italic = false, inBody = false;
    const auto on = [&](const QXmlStreamAttributes &attributes) {
        const QString v = attributes.value(word, QStringLiteral("val")).toString();
        return v.isEmpty() || (v != QLatin1String("0") && v != QLatin1String("false"));
    };
    while (!reader.atEnd() && html.size() < renderedTextBytes) {
        reader.readNext();
        if (reader.isStartElement() && reader.namespaceUri() == word) {
            const QStringView name = reader.name();
            if (name == QLatin1String("body"))
                inBody = true;
            else if (!inBody)
                continue;
            else if (name == QLatin1String("p"))
                html += QStringLiteral("<p>");
            else if (name == QLatin1String("r"))
                bold = italic = false;
            else if (name == QLatin1String("b"))
                bold = on(reader.attributes());
            else if (name == QLatin1String("i"))
                italic = on(reader.attributes());
            else if (name == QLatin1String("tab"))
                html += QLatin1Char('\t');
            else if (name == QLatin1String("br") || name == QLatin1String("cr"))
                html += QStringLiteral("<br>");
            else if (name == QLatin1String("t")) {
                QString text = reader.readElementText().toHtmlEscaped();
                if (italic)
                    text = QStringLiteral("<i>") + text + QStringLiteral("</i>");
                if (bold)
                    text = QStringLiteral("<b>") + text + QStringLiteral("</b>");
                html += text;
            }
        } else if (reader.isEndElement() && reader.namespaceUri() == word && reader.name() == QLatin1String("p")) {
            html += QStringLiteral("</p>");
        }
    }
    if (!inBody || (reader.hasError() && html.isEmpty()))
        return std::nullopt;
    return html;
}

namespace {

std::optional<QString> htmlFromDocx(const QString &path)
{
    platform::zip::Limits limits;
    limits.maximumMemberSize = 16 * 1024 * 1024;
    const std::optional<QByteArray> xml = platform::zip::readMember(path, QStringLiteral("word/document.xml"), nullptr, limits);
    return xml ? WABAttachmentPreview::htmlFromWordXml(*xml) : std::nullopt;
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

QString WABAttachmentPreview::noWordReaderLine()
{
    return platform::localizedString(QStringLiteral("No reader for Word 97-2003 documents"), QStringLiteral("ABStrings"));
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
    const bool rtf = suffix == QLatin1String("rtf") || suffix == QLatin1String("rtfd");
    const bool docx = suffix == QLatin1String("docx");
    const bool doc = suffix == QLatin1String("doc");
    // Documents and plain texts are rendered up to a size; a web page always
    // is (only its first part is read). A ".rtfd" is a folder: its own size
    // says nothing of its text.
    const bool withinLimit = info.isDir() || info.size() <= kMaxRenderedTextBytes;
    // A ".doc" saved as RTF reads as one.
    if (withinLimit && (((rtf || doc) && info.exists()) || (docx && info.isFile()))) {
        const std::optional<QString> page = docx ? htmlFromDocx(attachment) : htmlFromRtfFile(attachment);
        if (page) {
            preview.kind = Kind::RenderedText;
            preview.image = renderFirstPage(*page);
            return preview;
        }
    }
    const bool document = rtf || docx || doc;
    if (info.isFile() && (html || text || document)) {
        if ((html || withinLimit) && !document) {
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
        // Nothing on this system reads the binary Word format: say so.
        if (doc && withinLimit)
            preview.title += QLatin1Char('\n') + noWordReaderLine();
        return preview;
    }
    const QImage picture = info.isFile() ? readPicture(attachment) : QImage();
    preview.kind = picture.isNull() ? Kind::Icon : Kind::Picture;
    preview.image = picture.isNull() ? (info.exists() ? fileIcon(info) : WABAttachmentManager::imageForFile(attachment, previewSide))
                                     : picture;
    preview.title = datesTitle(info.birthTime(), info.lastModified());
    return preview;
}
