#include "CWTemplatePreviewOperation.h"

#include "WFKHtmlReplacement.h"
#include "WFKImageAdditions.h"
#include "WTKViewArtwork.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/ui/InertTextDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

namespace {

// Picture geometry, in image coordinates (origin top left).
// The message is laid out on an 800 by 800 page, as a browser window of that
// size shows it (8 points of margin around the body), and that page is drawn
// into the 600 by 800 paper.
constexpr QSize kLayoutSize(800, 800);
constexpr int kLayoutMargin = 8;
constexpr QSize kPageSize(600, 800);
constexpr QRect kCornerRect(300, 0, 300, 300);
constexpr int kCanvas = 850;
constexpr QPoint kPaperOrigin(125, 25);
constexpr int kShadowOffset = 10;  // downwards
constexpr int kShadowBlur = 55;

// The paper: the page with its top right corner cut from (404,0) to (600,200).
QPolygonF paperOutline()
{
    return QPolygonF({ QPointF(0, 800), QPointF(0, 0), QPointF(404, 0), QPointF(600, 200), QPointF(600, 800) });
}

// The turned-down corner: the widget toolkit's folded-corner picture over
// the cut, from its own 300 by 300 rectangle.
void drawCorner(QPainter &painter)
{
    const QImage corner = WTKViewArtwork::toolkitImage(QStringLiteral("documentCorner.png"));
    if (corner.isNull())
        return;
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    painter.drawImage(QRectF(kCornerRect), corner, QRectF(0, 0, 300, 300));
}

// A soft blur of an alpha mask: down to a small size and back, smoothly; the
// smooth scaling back spreads each edge over about twice the factor, the
// blur's radius.
QImage blurred(const QImage &mask, int radius)
{
    const int factor = std::max(2, radius / 2);
    const QImage small = mask.scaled(mask.size() / factor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return small.scaled(mask.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The number of the last render made, and of the last one written, per
// template; guarded by writeLock(), which is held across each write.
QMutex &writeLock()
{
    static QMutex lock;
    return lock;
}
quint64 &lastGeneration()
{
    static quint64 generation = 0;
    return generation;
}
QHash<QString, quint64> &writtenGenerations()
{
    static QHash<QString, quint64> written;
    return written;
}

} // namespace

CWTemplatePreviewOperation::CWTemplatePreviewOperation(const QString &uniqueId, const QString &rawHtml,
                                                       const QString &rawText)
    : m_uniqueId(uniqueId)
    , m_rawHtml(rawHtml)
    , m_rawText(rawText)
{
    {
        QMutexLocker locker(&writeLock());
        m_generation = ++lastGeneration();
    }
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
    // A template without HTML keeps its text as typed, as its editor shows it.
    return WFKHtmlReplacement::htmlStringFromPlainText(rawText);
}

QImage CWTemplatePreviewOperation::renderPicture(const QString &html)
{
    QImage layout(kLayoutSize, QImage::Format_ARGB32_Premultiplied);
    layout.fill(Qt::white);
    {
        platform::InertTextDocument document;
        document.setDocumentMargin(kLayoutMargin);
        document.setHtml(html);
        document.setTextWidth(kLayoutSize.width());
        QPainter painter(&layout);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        document.drawContents(&painter, QRectF(QPointF(0, 0), kLayoutSize));
    }
    const QImage page = layout.scaled(kPageSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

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
        painter.setBrush(QColor(Qt::black));
        painter.drawPolygon(paperOutline().translated(kPaperOrigin + QPoint(0, kShadowOffset)));
    }

    QImage picture(kCanvas, kCanvas, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.drawImage(0, 0, blurred(shadowMask, kShadowBlur));
    painter.drawImage(kPaperOrigin, paper);
    return picture;
}

bool CWTemplatePreviewOperation::claimWrite() const
{
    quint64 &written = writtenGenerations()[m_uniqueId];
    if (written > m_generation)
        return false;
    written = m_generation;
    return true;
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
    const QImage reduced = WFKImageAdditions::resizeImageWithSize(
        picture, QSizeF(kSavedSize, kSavedSize), WFKImageAdditions::ImageInterpolationDefault);
    bool written = false;
    if (reduced.isNull()) {
        platform::log(QStringLiteral("[CWTemplatePreviewOperation run] Error: can't reduce finalPreviewImage!"));
    } else {
        QMutexLocker locker(&writeLock());
        // A later render of this template got there first: its picture is
        // the current one, and this outdated one is neither written nor shown.
        if (!claimWrite())
            return;
        written = !path.isEmpty() && QDir().mkpath(cacheFolder()) && WFKImageAdditions::saveToPNGFile(reduced, path);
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
