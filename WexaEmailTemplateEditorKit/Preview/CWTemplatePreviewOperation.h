#pragma once

#include <QImage>
#include <QRunnable>
#include <QString>

inline const QString CWTemplatePreviewOperationDidFinishPreview
    = QStringLiteral("CWTemplatePreviewOperationDidFinishPreview");

// Renders the preview picture of one template: its body laid out as a page,
// cut into a sheet of paper with a turned-down corner and a soft shadow,
// reduced to 200 by 200 and written as "<uniqueId>.png" into the preview
// cache. Runs on a pool thread and touches only its own copies of the texts;
// the notification is posted on the main thread with the object the
// template's uniqueId and the user info "Image" (the 850 by 850 picture),
// "ImageFilePath", "UniqueId" and "Written" (whether the file was written).
class CWTemplatePreviewOperation : public QRunnable
{
public:
    // A uniqueId and at least one of the two texts are required.
    CWTemplatePreviewOperation(const QString &uniqueId, const QString &rawHtml, const QString &rawText);

    const QString &uniqueId() const { return m_uniqueId; }
    QString previewFilePath() const;

    void run() override;

    // The HTML a template renders: its HTML, else its text shown as typed;
    // empty when there is neither.
    static QString finalizedHtml(const QString &rawHtml, const QString &rawText);
    // The shadowed 850 by 850 picture of a page of that HTML.
    static QImage renderPicture(const QString &html);

    // "<caches>/Email Templates Preview Cache" and the file of a uniqueId in
    // it (the id encoded into one file name; empty when it cannot be).
    static QString cacheFolder();
    static QString previewFilePathForUniqueId(const QString &uniqueId);

    static constexpr int kSavedSize = 200;

private:
    // Renders of one template may run on several pool threads at once; each
    // is numbered as it is made, and a render that finishes after a later one
    // of the same template has written its file leaves that file alone.
    bool claimWrite() const;

    quint64 m_generation = 0;
    QString m_uniqueId;
    QString m_rawHtml;
    QString m_rawText;
};
