#pragma once

#include "WCLKCalendarDrag.h"

#include "platform/ui/PasteboardTypes.h"

#include <QDrag>
#include <QMimeData>
#include <QUrl>

#include <memory>
#include <optional>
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

// What a started drag carried: the event unique id, the files and the day
// count. recordDrag() gives a runner that takes them and refuses the drag.
struct CarriedDrag
{
    QString uid;
    QStringList files;
    std::optional<int> columns;
};
inline WCLKCalendarDrag::DragRunner recordDrag(CarriedDrag &carried)
{
    return [&carried](QDrag &drag) {
        carried.uid = WCLKCalendarDrag::string(drag.mimeData(), WCLKCalendarDrag::kUidEventType);
        carried.files = platform::decodePasteboardFilenames(drag.mimeData(), 10);
        carried.columns = WCLKCalendarDrag::duration(drag.mimeData());
        return Qt::IgnoreAction;
    };
}
