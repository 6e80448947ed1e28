#pragma once

#include "WCLKCalendarDrag.h"

#include "platform/ui/PasteboardTypes.h"

#include <QMimeData>
#include <QUrl>

#include <memory>
#include <utility>

// A drag's data: raw bytes under pasteboard types, and file URLs.
inline std::unique_ptr<QMimeData> makeDragData(const QList<std::pair<const char *, QByteArray>> &entries,
                                               const QStringList &files = {})
{
    WCLKCalendarDrag::registerTypes();
    auto data = std::make_unique<QMimeData>();
    for (const auto &[type, bytes] : entries)
        data->setData(platform::mimeTypeForPasteboardType(QString::fromLatin1(type)), bytes);
    QList<QUrl> urls;
    for (const QString &file : files)
        urls << QUrl::fromLocalFile(file);
    if (!urls.isEmpty())
        data->setUrls(urls);
    return data;
}

// Plays the drags a view starts through `runner` while it lives.
class DragRunnerScope
{
public:
    explicit DragRunnerScope(WCLKCalendarDrag::DragRunner runner) { WCLKCalendarDrag::setDragRunner(std::move(runner)); }
    ~DragRunnerScope() { WCLKCalendarDrag::setDragRunner({}); }
    DragRunnerScope(const DragRunnerScope &) = delete;
    DragRunnerScope &operator=(const DragRunnerScope &) = delete;
};
