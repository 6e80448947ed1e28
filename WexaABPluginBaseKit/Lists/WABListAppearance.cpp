#include "WABListAppearance.h"

#include "platform/ui/PaletteColors.h"

#include "WABListDisplay.h"

#include "WTKDetailsView.h"
#include "WTKFontAdditions.h"
#include "WTKScrollView.h"
#include "WTKSplitView.h"
#include "WTKTableView.h"

#include "platform/foundation/UserDefaults.h"

#include <QApplication>
#include <QHeaderView>

void WABApplyListRowSize(QTableView *table, const QString &setting)
{
    Q_ASSERT(table);
    const WABListRowSize size = WABListRowSize::forSetting(setting);
    WABApplyListTextSize(table, size.pointSize, size.rowHeight);
}

void WABApplyListTextSize(QTableView *table, int size, int rowHeight)
{
    Q_ASSERT(table);
    // The sizes are given in the points of a 72 dpi screen, where a point is
    // a pixel: as pixels they keep their measure beside the window's text
    // (as points they came out a third larger).
    table->setFont(WABListCellFont(QApplication::font(table), size));
    // The size is the cells'; the column titles keep the window's font, or
    // they no longer fit their columns.
    table->horizontalHeader()->setFont(QApplication::font(table->horizontalHeader()));
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->viewport()->update();
}

QFont WABListTextFont(const QFont &base, int size)
{
    QFont font = base;
    font.setPixelSize(size);
    return font;
}

QFont WABListCellFont(const QFont &base, int size)
{
    QFont font = WABListTextFont(base, size);
    if (const std::optional<QFont> face = WTKFontAdditions::listFontWithSize(size))
        font.setFamilies({face->family()});
    return font;
}

void WABApplySourceListTextSize(QAbstractItemView *list)
{
    Q_ASSERT(list);
    list->setFont(WABListTextFont(QApplication::font(list), WABListRowSize().pointSize));
}

void WABApplyListAlternateColor(WTKTableView *table, const QColor &color)
{
    Q_ASSERT(table);
    table->setUsesAlternatingRowBackgroundColors(color.isValid());
    table->setBgAlternateColor(color.isValid() ? color : QColor());
    table->viewport()->update();
}

void WABApplyPlainListAlternateColor(QTableView *table, const QColor &color)
{
    Q_ASSERT(table);
    table->setAlternatingRowColors(color.isValid());
    if (color.isValid()) {
        QPalette palette = table->palette();
        palette.setColor(QPalette::AlternateBase, color);
        table->setPalette(palette);
    }
    table->viewport()->update();
}

void WABApplyDetailsBackground(WTKDetailsView *inspector, WTKScrollView *scroll, const QColor &color)
{
    const QColor background = color.isValid() ? color : QColor(Qt::white);
    if (inspector)
        inspector->setBackgroundColor(background);
    if (scroll) {
        QPalette palette = scroll->viewport()->palette();
        palette.setColor(QPalette::Window, platform::backgroundFor(background, palette));
        scroll->viewport()->setPalette(palette);
        scroll->viewport()->update();
    }
}

int WABDetailsPaneWidth(const QVariant &sizeIndex)
{
    bool ok = false;
    const int step = sizeIndex.toInt(&ok);
    if (!sizeIndex.isValid() || !ok || step < 0 || step > 2)
        return 280;
    return 280 + 50 * step;
}

int WABDetailsPaneStartWidth(const QVariant &draggedWidth, const QVariant &sizeIndex)
{
    bool ok = false;
    const double dragged = draggedWidth.toDouble(&ok);
    const int width = draggedWidth.isValid() && ok && dragged > 0 ? int(dragged) : WABDetailsPaneWidth(sizeIndex);
    return qMax(width, WABDetailsPaneMinimumWidth);
}

QString WABDetailsPaneWidthKey(const QString &sizeIndexKey)
{
    QString key = sizeIndexKey;
    return key.replace(QLatin1String("SizeIndex"), QLatin1String("Width"));
}

void WABApplyDetailsPaneWidth(QSplitter *split, int width)
{
    Q_ASSERT(split);
    if (split->count() < 2)
        return;
    width = qMax(width, WABDetailsPaneMinimumWidth);
    if (auto *view = qobject_cast<WTKSplitView *>(split))
        view->setSplitterLength(width);
    // The list grows and shrinks with the window; the pane keeps its width.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    const QList<int> given = WTKSplitViewAdditions::givenLengths(*split);
    if (given.value(1) == 0)
        return;
    // Before the split view is laid out at its size the list's length is
    // only a share: the layout gives it what the pane leaves.
    const int total = split->sizes().value(0) + split->sizes().value(1);
    split->setSizes({qMax(1, total - width), width});
}

void WABKeepDetailsPaneWidth(QSplitter *split, const QString &sizeIndexKey)
{
    Q_ASSERT(split);
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    const QString widthKey = WABDetailsPaneWidthKey(sizeIndexKey);
    WABApplyDetailsPaneWidth(split,
                             WABDetailsPaneStartWidth(defaults.objectForKey(widthKey), defaults.objectForKey(sizeIndexKey)));
    static const char watched[] = "wabDetailsWidthKept";
    if (split->property(watched).toBool())
        return;
    split->setProperty(watched, true);
    // Named for whoever looks for it (the tests, the accessibility tree).
    split->widget(1)->setObjectName(QStringLiteral("DetailsPane"));
    // A stop of the Tab path of its own, so the keyboard and assistive
    // technology reach the record's details even when they hold no field.
    split->widget(1)->setAccessibleName(QCoreApplication::translate("WABListAppearance", "Details"));
    if (split->widget(1)->focusPolicy() == Qt::NoFocus)
        split->widget(1)->setFocusPolicy(Qt::TabFocus);
    split->handle(1)->setObjectName(QStringLiteral("DetailsPaneDivider"));
    QObject::connect(split, &QSplitter::splitterMoved, split, [split, widthKey] {
        const int width = split->sizes().value(1);
        if (width > 0)
            platform::UserDefaults::standardUserDefaults().setInteger(width, widthKey);
    });
}

void WABResetDetailsPaneWidth(QSplitter *split, const QString &sizeIndexKey)
{
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABDetailsPaneWidthKey(sizeIndexKey));
    WABKeepDetailsPaneWidth(split, sizeIndexKey);
}

QColor WABListAlternateRowBlue()
{
    return QColor::fromRgbF(237 / 255.0f, 243 / 255.0f, 254 / 255.0f, 1.0f);
}

QColor WABListDecodeRowColor(const QVariant &stored, const QColor &fallback)
{
    const QVariantList components = stored.toList();
    if (components.size() != 4)
        return fallback;
    float values[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = components[i].toString().toFloat(&ok);
        if (!ok)
            return fallback;
    }
    return QColor::fromRgbF(values[0], values[1], values[2], values[3]);
}
