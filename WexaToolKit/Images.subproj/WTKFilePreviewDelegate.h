#pragma once

#include <QImage>
#include <QString>
#include <QUrl>

class QMimeData;
class WTKFilePreview;

// What a file preview asks its owner. Every call has a default, so an owner
// implements only what it needs: without an answer nothing may be dropped.
class WTKFilePreviewDelegate
{
public:
    virtual ~WTKFilePreviewDelegate() = default;

    // May files or addresses be dropped now?
    virtual bool canDragFiles(WTKFilePreview *preview)
    {
        Q_UNUSED(preview);
        return false;
    }
    // A drop has finished; data is the drag's contents (valid for the call).
    virtual void appendFilesFromDraggingInfo(WTKFilePreview *preview, const QMimeData *data)
    {
        Q_UNUSED(preview);
        Q_UNUSED(data);
    }
    // Previews made in the background.
    virtual void imagePreviewForPath(const QImage &preview, const QString &path)
    {
        Q_UNUSED(preview);
        Q_UNUSED(path);
    }
    virtual void imagePreviewForURL(const QImage &preview, const QUrl &url)
    {
        Q_UNUSED(preview);
        Q_UNUSED(url);
    }
};
