#include "WABTableColumns.h"

#include "WTKListViewProperties.h"

#include "platform/ui/ArrangedObjectsModel.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace WABTableColumns {

namespace {

// A column of one width given no first width is as wide as its title.
bool fitsItsTitle(const Column &column) { return column.width <= 0 && column.minWidth == column.maxWidth; }

} // namespace

const Column *find(const QList<Column> &columns, const QString &identifier)
{
    for (const Column &c : columns)
        if (c.identifier == identifier)
            return &c;
    return nullptr;
}

QString identifierOfColumn(const QTableView &table, int column)
{
    const QAbstractItemModel *model = table.model();
    if (!model || column < 0 || column >= model->columnCount(table.rootIndex()))
        return {};
    const QVariant identifier = model->headerData(column, Qt::Horizontal, WTKColumnIdentifierRole);
    if (identifier.isValid())
        return identifier.toString();
    if (const auto *rows = qobject_cast<const platform::ArrangedObjectsModel *>(model))
        return rows->columnKeyPaths().value(column);
    return {};
}

QList<Shown> arrange(const QList<Column> &columns, const QStringList &defaults, const QVariant &storedIdentifiers,
                     const QVariant &storedWidths)
{
    const bool stored = storedIdentifiers.typeId() == QMetaType::QVariantList
        || storedIdentifiers.typeId() == QMetaType::QStringList;
    const QStringList identifiers = stored ? storedIdentifiers.toStringList() : defaults;
    const QVariantList widths = storedWidths.toList();
    QList<Shown> shown;
    QStringList seen;
    for (int index = 0; index < identifiers.size(); ++index) {
        const Column *c = find(columns, identifiers.at(index));
        if (!c || seen.contains(c->identifier))
            continue;
        seen << c->identifier;
        Shown entry{c->identifier, std::nullopt};
        bool ok = false;
        const double width = index < widths.size() ? widths.at(index).toDouble(&ok) : 0.0;
        // A column as wide as its title takes that width again.
        if (ok && width > 0 && !fitsItsTitle(*c))
            entry.width = qBound(c->minWidth, int(width), c->maxWidth);
        shown << entry;
    }
    return shown;
}

QStringList without(const QStringList &shown, const QStringList &dropped)
{
    QStringList kept;
    for (const QString &identifier : shown)
        if (!dropped.contains(identifier))
            kept << identifier;
    return kept;
}

std::pair<int, int> widthLimits(const Column &column, int headerWidth)
{
    if (fitsItsTitle(column)) {
        const int width = std::max(column.minWidth, headerWidth);
        return {width, width};
    }
    return {column.minWidth, column.maxWidth};
}

int initialWidth(const Column &column, int headerWidth)
{
    if (fitsItsTitle(column))
        return widthLimits(column, headerWidth).first;
    const int first = std::max(column.width > 0 ? column.width : column.minWidth * 2, headerWidth);
    return column.maxWidth > 0 ? std::min(first, std::max(column.maxWidth, column.minWidth)) : first;
}

namespace {

// The narrow flag columns keep their width under the style's least section
// size: the header's least size comes down to the narrowest column's.
void allowNarrowestColumn(QHeaderView *header, const QList<Column> &columns)
{
    int narrowest = header->minimumSectionSize();
    for (const Column &column : columns)
        narrowest = qMin(narrowest, column.minWidth);
    header->setMinimumSectionSize(narrowest);
}

} // namespace

void applyWidths(QHeaderView *header, const QList<Column> &columns, const QList<Shown> &shown)
{
    header->setStretchLastSection(true);
    allowNarrowestColumn(header, columns);
    for (int index = 0; index < shown.size(); ++index) {
        const Column *column = find(columns, shown.at(index).identifier);
        if (!column)
            continue;
        header->resizeSection(index, shown.at(index).width.value_or(initialWidth(*column, header->sectionSizeHint(index))));
        if (column->minWidth == column->maxWidth)
            header->setSectionResizeMode(index, QHeaderView::Fixed);
    }
}

std::pair<QVariantList, QVariantList> storedLayout(const QHeaderView *header, const QStringList &identifiers)
{
    QVariantList stored;
    QVariantList widths;
    for (int index = 0; index < identifiers.size(); ++index) {
        stored << identifiers.at(index);
        widths << double(header->sectionSize(index));
    }
    return {stored, widths};
}

void applyShown(QHeaderView *header, const QList<Column> &columns, const QStringList &modelIdentifiers,
                const QList<Shown> &shown)
{
    allowNarrowestColumn(header, columns);
    for (int logical = 0; logical < header->count(); ++logical)
        header->setSectionHidden(logical, true);
    int position = 0;
    for (const Shown &entry : shown) {
        const int logical = int(modelIdentifiers.indexOf(entry.identifier));
        const Column *column = find(columns, entry.identifier);
        if (logical < 0 || logical >= header->count() || !column)
            continue;
        header->setSectionHidden(logical, false);
        header->moveSection(header->visualIndex(logical), position++);
        header->resizeSection(logical, entry.width.value_or(initialWidth(*column, header->sectionSizeHint(logical))));
        if (column->minWidth == column->maxWidth)
            header->setSectionResizeMode(logical, QHeaderView::Fixed);
    }
}

std::pair<QVariantList, QVariantList> storedShownLayout(const QHeaderView *header, const QStringList &modelIdentifiers)
{
    QVariantList stored;
    QVariantList widths;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical) || logical >= modelIdentifiers.size())
            continue;
        stored << modelIdentifiers.at(logical);
        widths << double(header->sectionSize(logical));
    }
    return {stored, widths};
}

QVariant storedSortDescriptors(const QList<platform::SortDescriptor> &descriptors, const QStringList &unstored)
{
    QVariantList stored;
    for (const platform::SortDescriptor &descriptor : descriptors) {
        if (descriptor.key.isEmpty() || unstored.contains(descriptor.key))
            continue;
        stored << QVariantMap{{QStringLiteral("key"), descriptor.key},
                              {QStringLiteral("ascending"), descriptor.ascending},
                              {QStringLiteral("comparison"), int(descriptor.comparison)}};
    }
    return stored;
}

QList<platform::SortDescriptor> sortAfterClick(const QList<platform::SortDescriptor> &current,
                                               const platform::SortDescriptor &clicked)
{
    if (clicked.key.isEmpty())
        return current;
    if (!current.isEmpty() && current.first().key == clicked.key) {
        QList<platform::SortDescriptor> turned = current;
        turned.first().ascending = !turned.first().ascending;
        return turned;
    }
    QList<platform::SortDescriptor> sorted{clicked};
    sorted.first().ascending = true;
    for (const platform::SortDescriptor &descriptor : current)
        if (descriptor.key != clicked.key)
            sorted.append(descriptor);
    return sorted;
}

QList<platform::SortDescriptor> sortDescriptors(const QVariant &stored, const QStringList &unstored)
{
    QList<platform::SortDescriptor> descriptors;
    if (stored.typeId() != QMetaType::QVariantList)
        return descriptors;
    for (const QVariant &entry : stored.toList()) {
        const QVariantMap map = entry.toMap();
        const QString key = map.value(QStringLiteral("key")).toString();
        const int comparison = map.value(QStringLiteral("comparison")).toInt();
        if (key.isEmpty() || unstored.contains(key) || comparison < platform::SortDescriptor::Default
            || comparison > platform::SortDescriptor::LocalizedStandard)
            continue;
        descriptors << platform::SortDescriptor(key, map.value(QStringLiteral("ascending"), true).toBool(),
                                                platform::SortDescriptor::Comparison(comparison));
    }
    return descriptors;
}

namespace {

int lastShownSection(const QHeaderView *header)
{
    for (int visual = header->count() - 1; visual >= 0; --visual)
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            return header->logicalIndex(visual);
    return -1;
}

// The size the section may have; the size itself when it has no limits.
int boundedSize(const std::optional<Column> &column, int size, int headerWidth)
{
    if (!column || column->maxWidth <= 0 || column->maxWidth < column->minWidth)
        return size;
    const auto [least, greatest] = widthLimits(*column, headerWidth);
    return qBound(least, size, greatest);
}

void boundSection(QHeaderView *header, const std::function<std::optional<Column>(int logical)> &columnAt, int logical)
{
    if (header->isSectionHidden(logical) || (header->stretchLastSection() && logical == lastShownSection(header)))
        return;
    const int size = header->sectionSize(logical);
    const int bounded = boundedSize(columnAt(logical), size, header->sectionSizeHint(logical));
    if (size > 0 && bounded != size)
        header->resizeSection(logical, bounded);
}

} // namespace

void boundSections(QHeaderView *header, const std::function<std::optional<Column>(int logical)> &columnAt)
{
    if (!header || !columnAt)
        return;
    for (int logical = 0; logical < header->count(); ++logical)
        boundSection(header, columnAt, logical);
}

void keepWithinLimits(QHeaderView *header, std::function<std::optional<Column>(int logical)> columnAt)
{
    if (!header || !columnAt)
        return;
    const auto bound = [header, columnAt](int logical) { boundSection(header, columnAt, logical); };
    // The narrow flag columns keep their width under the style's minimum.
    int narrowest = header->minimumSectionSize();
    for (int logical = 0; logical < header->count(); ++logical) {
        const std::optional<Column> column = columnAt(logical);
        if (!column || column->minWidth <= 0)
            continue;
        narrowest = qMin(narrowest, column->minWidth);
        if (column->minWidth == column->maxWidth)
            header->setSectionResizeMode(logical, QHeaderView::Fixed);
    }
    header->setMinimumSectionSize(narrowest);
    boundSections(header, columnAt);
    QObject::connect(header, &QHeaderView::sectionResized, header,
                     [bound](int logical, int, int size) {
                         if (size > 0)
                             bound(logical);
                     });
}

} // namespace WABTableColumns
