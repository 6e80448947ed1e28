#include "CWTemplate.h"

#include "CWTemplateEntities.h"
#include "CWTemplatePreviewOperation.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"

#include <QFile>
#include <QPointer>
#include <QThreadPool>
#include <QUuid>

namespace {

QPointer<QThreadPool> &queueOverride()
{
    static QPointer<QThreadPool> queue;
    return queue;
}

const QString kEmptyDocument = QStringLiteral("<html><body></body></html>");

} // namespace

CWTemplate::CWTemplate() = default;

CWTemplate::~CWTemplate()
{
    if (m_observer)
        platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
}

QList<CWBasicAttachment *> CWTemplate::attachments() const
{
    QList<CWBasicAttachment *> out;
    for (platform::ManagedObject *o : objectsForKey(QStringLiteral("attachments")))
        if (auto *a = qobject_cast<CWBasicAttachment *>(o))
            out << a;
    return out;
}

QStringList CWTemplate::attachmentPaths() const
{
    QStringList out;
    for (CWBasicAttachment *a : attachments())
        if (!a->path().isEmpty())
            out << a->path();
    out.sort();
    return out;
}

QList<CWTemplateGroup *> CWTemplate::groups() const
{
    QList<CWTemplateGroup *> out;
    for (platform::ManagedObject *o : objectsForKey(QStringLiteral("groups")))
        if (auto *g = qobject_cast<CWTemplateGroup *>(o))
            out << g;
    return out;
}

QString CWTemplate::invitationLabel(int invitation)
{
    return platform::localizedString(QStringLiteral("INVIT_%1").arg(invitation), QStringLiteral("CWStrings"));
}

QString CWTemplate::nameAndType() const
{
    const int kind = invitation();
    return kind > 0 ? name() + QStringLiteral(" (%1)").arg(invitationLabel(kind)) : name();
}

void CWTemplate::setPreviewQueue(QThreadPool *queue)
{
    queueOverride() = queue;
}

QThreadPool *CWTemplate::previewQueue()
{
    if (queueOverride())
        return queueOverride();
    // The application's shared operation queue, when the application is there.
    if (QObject *application = platform::ClassRegistry::sharedInstance(QStringLiteral("WABApplication"))) {
        QThreadPool *queue = nullptr;
        if (QMetaObject::invokeMethod(application, "sharedOperationQueue", Qt::DirectConnection,
                                      Q_RETURN_ARG(QThreadPool *, queue))
            && queue)
            return queue;
    }
    return QThreadPool::globalInstance();
}

void CWTemplate::observePreviews()
{
    if (m_observer)
        return;
    m_observer = platform::NotificationCenter::defaultCenter().addObserver(
        this, CWTemplatePreviewOperationDidFinishPreview, nullptr, [this](const platform::Notification &n) {
            if (n.userInfo.value(QStringLiteral("UniqueId")).toString() != uniqueId())
                return;
            if (n.userInfo.value(QStringLiteral("Written")).toBool())
                m_isGenerated = QFile::exists(CWTemplatePreviewOperation::previewFilePathForUniqueId(uniqueId()));
        });
}

void CWTemplate::generatePreview()
{
    const QString id = uniqueId();
    if (id.isEmpty())
        return;
    const QString html = htmlBody();
    const QString text = textBody();
    auto *operation = (html.isEmpty() && text.isEmpty())
        ? new CWTemplatePreviewOperation(id, kEmptyDocument, QString())
        : new CWTemplatePreviewOperation(id, html.isEmpty() ? QString() : html, text.isNull() ? QString() : text);
    observePreviews();
    m_renderRequested = true;
    previewQueue()->start(operation);
}

void CWTemplate::deleteCache()
{
    const QString path = CWTemplatePreviewOperation::previewFilePathForUniqueId(uniqueId());
    if (!path.isEmpty())
        QFile::remove(path);
    m_isGenerated = false;
    m_renderRequested = false;
}

QUrl CWTemplate::imageRepresentation()
{
    if (m_mustBeDeleted)
        return {};
    const QString path = CWTemplatePreviewOperation::previewFilePathForUniqueId(uniqueId());
    if (!path.isEmpty() && QFile::exists(path))
        return QUrl::fromLocalFile(path);
    // Missing file: render once; a render already asked for is not asked again.
    if (!m_renderRequested)
        generatePreview();
    return {};
}

QString CWTemplate::imageTitle() const
{
    return m_mustBeDeleted ? QStringLiteral("--") : name();
}

QString CWTemplate::imageSubtitle() const
{
    if (m_mustBeDeleted)
        return QStringLiteral("--");
    return invitation() > 0 ? invitationLabel(invitation()) : QString();
}

void CWTemplate::awakeFromInsert()
{
    if (uniqueId().isEmpty())
        setPrimitiveValueForKey(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), QStringLiteral("uniqueId"));
}

void CWTemplate::willSave()
{
    if (isDeleted())
        return;
    const QVariantMap changed = changedValues();
    if (changed.contains(QStringLiteral("htmlBody")) || changed.contains(QStringLiteral("textBody"))) {
        generatePreview();
        ++m_imageVersion;
    }
}

void CWTemplate::prepareForDeletion()
{
    // The picture of a deleted template would stay in the cache for ever.
    deleteCache();
}
