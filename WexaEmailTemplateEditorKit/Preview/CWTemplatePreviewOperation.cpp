#include "CWTemplatePreviewOperation.h"

#include "WFKHtmlReplacement.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/InertTextDocument.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

namespace {

// Picture geometry, in image coordinates (origin top left).
constexpr QSize kPageSize(600, 800);
constexpr int kCanvas = 850;
constexpr QPoint kPaperOrigin(125, 25);
constexpr int kShadowOffset = 10;  // downwards
constexpr int kShadowBlur = 55;
constexpr int kPageMargin = 36;

// The paper: the page with its top right corner cut from (404,0) to (600,200).
QPolygonF paperOutline()
{
    return QPolygonF({ QPointF(0, 800), QPointF(0, 0), QPointF(404, 0), QPointF(600, 200), QPointF(600, 800) });
}

// The flap of the turned-down corner: the cut triangle folded over the cut line.
void drawCorner(QPainter &painter)
{
    const QPolygonF flap({ QPointF(404, 0), QPointF(404, 196), QPointF(600, 200) });
    QLinearGradient shade(QPointF(404, 196), QPointF(502, 98));
    shade.setColorAt(0.0, QColor(214, 214, 214));
    shade.setColorAt(1.0, QColor(246, 246, 246));
    painter.setPen(QPen(QColor(170, 170, 170), 2));
    painter.setBrush(shade);
    painter.drawPolygon(flap);
}

// A soft blur of an alpha mask: down to a small size and back, smoothly.
QImage blurred(const QImage &mask, int radius)
{
    const int factor = std::max(2, radius / 4);
    const QImage small = mask.scaled(mask.size() / factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return small.scaled(mask.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

CWTemplatePreviewOperation::CWTemplatePreviewOperation(const QString &uniqueId, const QString &rawHtml,
                                                       const QString &rawText)
    : m_uniqueId(uniqueId)
    , m_rawHtml(rawHtml)
    , m_rawText(rawText)
{
    Q_ASSERT_X(!uniqueId.isEmpty(), Q_FUNC_INFO, "Can't create a template preview operation without a valid uniqueId!");
    Q_ASSERT_X(!rawHtml.isNull() || !rawText.isNull(), Q_FUNC_INFO,
               "Can't create a template preview operation without a valid raw HTML or raw Text!");
}

QString CWTemplatePreviewOperation::cacheFolder()
{
    return platform::paths::cachesFolder() + QStringLiteral("/Email Templates Preview Cache");
}

QString CWTemplatePreviewOperation::previewFilePathForUniqueId(const QString &uniqueId)
{
    if (uniqueId.isEmpty())
        return {};
    return platform::paths::pathInside(cacheFolder(),
                                       platform::paths::encodedFileName(uniqueId) + QStringLiteral(".png"));
}

QString CWTemplatePreviewOperation::previewFilePath() const
{
    return previewFilePathForUniqueId(m_uniqueId);
}

QString CWTemplatePreviewOperation::finalizedHtml(const QString &rawHtml, const QString &rawText)
{
    if (!rawHtml.isEmpty())
        return rawHtml;
    if (rawText.isEmpty())
        return {};
    QString html = WFKHtmlReplacement::wfkHtmlStringFromMimeEnrichedString(rawText);
    if (html.isEmpty())
        html = WFKHtmlReplacement::wfkHtmlStringFromMimeRichTextString(rawText);
    return html.isEmpty() ? rawText : html;
}

QImage CWTemplatePreviewOperation::renderPicture(const QString &html)
{
    QImage page(kPageSize, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    {
        platform::InertTextDocument document;
        document.setDocumentMargin(kPageMargin);
        document.setHtml(html);
        document.setTextWidth(kPageSize.width());
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        document.drawContents(&painter, QRectF(QPointF(0, 0), kPageSize));
    }

    QImage paper(kPageSize, QImage::Format_ARGB32_Premultiplied);
    paper.fill(Qt::transparent);
    {
        QPainter painter(&paper);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(page));
        painter.drawPolygon(paperOutline());
        drawCorner(painter);
    }

    QImage shadowMask(kCanvas, kCanvas, QImage::Format_ARGB32_Premultiplied);
    shadowMask.fill(Qt::transparent);
    {
        QPainter painter(&shadowMask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 150));
        painter.drawPolygon(paperOutline().translated(kPaperOrigin + QPoint(0, kShadowOffset)));
    }

    QImage picture(kCanvas, kCanvas, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawImage(0, 0, blurred(shadowMask, kShadowBlur));
    painter.drawImage(kPaperOrigin, paper);
    return picture;
}

void CWTemplatePreviewOperation::run()
{
    const QString path = previewFilePath();
    const QString html = finalizedHtml(m_rawHtml, m_rawText);
    if (html.isEmpty()) {
        platform::log(QStringLiteral("[CWTemplatePreviewOperation run] Error: invalid finalized HTML!"));
        return;
    }
    const QImage picture = renderPicture(html);
    const QImage reduced = picture.scaled(kSavedSize, kSavedSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    bool written = false;
    if (reduced.isNull()) {
        platform::log(QStringLiteral("[CWTemplatePreviewOperation run] Error: can't reduce finalPreviewImage!"));
    } else if (!path.isEmpty() && QDir().mkpath(cacheFolder())) {
        QSaveFile file(path);
        written = file.open(QIODevice::WriteOnly) && reduced.save(&file, "PNG") && file.commit();
    }
    if (!written)
        platform::log(QStringLiteral("[CWTemplatePreviewOperation run] Error: can't write preview image to path:%1").arg(path));

    const QString uniqueId = m_uniqueId;
    QVariantMap userInfo{ { QStringLiteral("Image"), picture },
                          { QStringLiteral("ImageFilePath"), path },
                          { QStringLiteral("UniqueId"), uniqueId },
                          { QStringLiteral("Written"), written } };
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, [uniqueId, userInfo] {
        platform::NotificationCenter::defaultCenter().postNotification(
            CWTemplatePreviewOperationDidFinishPreview, nullptr, uniqueId, userInfo);
    }, Qt::QueuedConnection);
}
