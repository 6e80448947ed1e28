#include "WABHeaderPictures.h"

#include "WABColumnIdentifiers.h"
#include "WABHeaderArtwork.h"

#include "WTKTableHeaderCell.h"
#include "WTKTableHeaderView.h"
#include "WTKTableView.h"

#include "platform/ui/PaletteColors.h"

#include <QGuiApplication>
#include <QHash>
#include <QPixmap>

namespace WABHeaderPictures {

void apply(QTableView *table, const QStringList &identifiers,
           const std::function<QString(const QString &identifier)> &pictureName, int size)
{
    auto *managed = qobject_cast<WTKTableView *>(table);
    WTKTableHeaderView *header = managed ? managed->tableHeaderView() : nullptr;
    if (!header)
        return;
    // Every column's header is the toolkit's cell with a top line: only
    // such a cell shows a picture.
    header->setHeaderStyle(WTKTableHeaderStyleTopLine);
    if (!pictureName)
        return;
    for (int column = 0; column < identifiers.size(); ++column) {
        const QImage picture = WABHeaderArtwork::image(pictureName(identifiers.at(column)), size);
        WTKTableHeaderCell *cell = picture.isNull() ? nullptr : header->headerCell(column);
        if (!cell)
            continue;
        cell->setHeaderImage(picture);
        cell->setAlignment(Qt::AlignCenter);
    }
    header->viewport()->update();
}

QString taskColumnPicture(const QString &identifier)
{
    static const QHash<QString, QString> names{
        {TASK_STATUS, QStringLiteral("flagged_header")},       {TASK_REMINDER, QStringLiteral("reminder_header")},
        {TASK_RECURRENCE, QStringLiteral("recurrence_header")}, {TASK_ATTACH, QStringLiteral("attachment_header")},
        {TASK_HASNOTE, QStringLiteral("hasnote_header")},       {TASK_PEOPLE, QStringLiteral("person_header")},
        {TASK_WARNING, QStringLiteral("warning_header")},       {TASK_TYPEIMAGE, QStringLiteral("type_header")},
    };
    return names.value(identifier);
}

QVariant decoration(const QString &pictureName, int size)
{
    // Asked for at every paint of a header section: each picture is drawn
    // once per size and palette lightness (kept as an image, which may
    // outlive the application's graphics).
    static QHash<QString, QImage> drawn;
    const QPalette palette = QGuiApplication::palette();
    const QString key = QStringLiteral("%1/%2/%3").arg(pictureName).arg(size).arg(platform::isDarkPalette(palette));
    auto found = drawn.constFind(key);
    if (found == drawn.constEnd())
        found = drawn.insert(key, platform::imageFor(WABHeaderArtwork::image(pictureName, size), palette));
    if (found->isNull())
        return {};
    return QPixmap::fromImage(*found);
}

} // namespace WABHeaderPictures
