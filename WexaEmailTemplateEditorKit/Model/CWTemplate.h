#pragma once

#include "platform/objectstore/ManagedObject.h"

#include <QList>
#include <QUrl>

class CWBasicAttachment;
class CWTemplateGroup;
class QThreadPool;

// An e-mail template ("Template"): name, subject, sender, a body in one of
// three modes, attachments, groups and, for invitation templates, the kind of
// invitation. Each template owns a preview picture in the preview cache,
// rendered in the background whenever a saved change touches its body.
class CWTemplate : public platform::ManagedObject
{
    Q_OBJECT
public:
    enum Mode { PlainText = 0, RichText = 1, Html = 2 };

    CWTemplate();
    ~CWTemplate() override;

    QString name() const { return stringForKey(QStringLiteral("name")); }
    void setName(const QString &v) { setValueForKey(v, QStringLiteral("name")); }
    QString subject() const { return stringForKey(QStringLiteral("subject")); }
    void setSubject(const QString &v) { setValueForKey(v, QStringLiteral("subject")); }
    QString from() const { return stringForKey(QStringLiteral("from")); }
    void setFrom(const QString &v) { setValueForKey(v, QStringLiteral("from")); }
    QString fromName() const { return stringForKey(QStringLiteral("fromName")); }
    void setFromName(const QString &v) { setValueForKey(v, QStringLiteral("fromName")); }
    QString textBody() const { return stringForKey(QStringLiteral("textBody")); }
    void setTextBody(const QString &v) { setValueForKey(v, QStringLiteral("textBody")); }
    QString htmlBody() const { return stringForKey(QStringLiteral("htmlBody")); }
    // An empty string stores nil: "no HTML body".
    void setHtmlBody(const QString &v) { setValueForKey(v.isNull() ? QVariant() : QVariant(v), QStringLiteral("htmlBody")); }
    int mode() const { return valueForKey(QStringLiteral("mode")).toInt(); }
    void setMode(int v) { setValueForKey(v, QStringLiteral("mode")); }
    int invitation() const { return valueForKey(QStringLiteral("invitation")).toInt(); }
    void setInvitation(int v) { setValueForKey(v, QStringLiteral("invitation")); }
    QString uniqueId() const { return stringForKey(QStringLiteral("uniqueId")); }
    void setUniqueId(const QString &v) { setValueForKey(v, QStringLiteral("uniqueId")); }
    QList<CWBasicAttachment *> attachments() const;
    QStringList attachmentPaths() const;
    QList<CWTemplateGroup *> groups() const;

    // Whether the preview file of the current body has been written.
    bool isGenerated() const { return m_isGenerated; }
    qint64 imageVersion() const { return m_imageVersion; }
    // Raised by the manager just before it deletes the template.
    void mustBeDeleted() { m_mustBeDeleted = true; }
    bool isMarkedForDeletion() const { return m_mustBeDeleted; }

    // The name, followed for an invitation template by " (<kind>)".
    QString nameAndType() const;
    // The label of invitation kind n ("INVIT_n" of the strings table).
    static QString invitationLabel(int invitation);

    // Removes the preview file; the next image request renders it again.
    void deleteCache();
    // Queues a render of the current body on the preview queue.
    void generatePreview();

    // Image browser item.
    QString imageUID() const { return uniqueId(); }
    // The preview file; nothing while it is missing (a render is then
    // queued, once) or while the template is about to be deleted.
    QUrl imageRepresentation();
    QString imageTitle() const;
    QString imageSubtitle() const;

    // The queue renders run on: the application's shared operation queue,
    // else Qt's global pool. Tests may set their own; nullptr restores.
    static void setPreviewQueue(QThreadPool *queue);
    static QThreadPool *previewQueue();

    void awakeFromInsert() override;
    void willSave() override;
    void prepareForDeletion() override;

private:
    QString stringForKey(const QString &key) const { return valueForKey(key).toString(); }
    void observePreviews();

    qint64 m_imageVersion = 0;
    bool m_mustBeDeleted = false;
    bool m_isGenerated = false;
    bool m_renderRequested = false;
    quint64 m_observer = 0;
};
