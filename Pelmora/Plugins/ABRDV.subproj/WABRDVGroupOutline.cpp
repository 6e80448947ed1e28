#include "WABRDVGroupOutline.h"

#include "WCKRemoteAddressBook.h"
#include "WABRDVArtwork.h"
#include "WABRDVStrings.h"

#include "WABFilterRowArtwork.h"

#include "WFKColorAdditions.h"
#include "WTKButtonCellBase.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>

using namespace platform;

namespace {

QStandardItem *makeItem(const QString &title, WABRDVGroupOutline::Kind kind, const QString &uniqueId = QString(), int count = -1)
{
    auto *item = new QStandardItem(title);
    item->setEditable(false);
    item->setData(kind, WABRDVGroupOutline::KindRole);
    item->setData(uniqueId, WABRDVGroupOutline::UniqueIdRole);
    if (count >= 0)
        item->setData(count, WABRDVGroupOutline::CountRole);
    // The peer's entries are the peer's: none is dragged away, and nothing
    // dropped on one joins it.
    item->setDragEnabled(false);
    item->setDropEnabled(false);
    // A header only names its section: a click on it changes nothing, and
    // the arrow keys pass over it to the next entry.
    if (kind == WABRDVGroupOutline::Header)
        item->setFlags(Qt::NoItemFlags);
    // Every row, a header too, names itself in its tooltip.
    item->setToolTip(title);
    return item;
}

void sortByName(QList<WCKRemoteGroupPtr> &groups)
{
    std::sort(groups.begin(), groups.end(), [](const WCKRemoteGroupPtr &a, const WCKRemoteGroupPtr &b) {
        return a->compareGroupByName(*b) < 0;
    });
}

void appendGroups(QStandardItem *parent, QList<WCKRemoteGroupPtr> groups)
{
    sortByName(groups);
    for (const WCKRemoteGroupPtr &group : std::as_const(groups)) {
        auto *item = makeItem(group->valueForProperty(kABGroupNameProperty).toString(), WABRDVGroupOutline::Group,
            group->uniqueId(), int(group->memberUids().size()));
        parent->appendRow(item);
        appendGroups(item, group->subgroups());
    }
}

QString categoryOf(const WCKPerson &person, const WABRDVCategoryController *categories)
{
    return categories ? categories->categoryForUniqueId(person.primaryCategoryId())->uniqueId() : QStringLiteral("0");
}

} // namespace

void WABRDVGroupOutline::fill(QStandardItemModel &model, const std::shared_ptr<WCKRemoteAddressBook> &snapshot,
    const WABRDVCategoryController *categories)
{
    model.clear();
    // Nor does a drop between the rows add one.
    model.invisibleRootItem()->setDropEnabled(false);
    if (!snapshot)
        return;
    QStandardItem *root = model.invisibleRootItem();
    root->appendRow(makeItem(rdvString("CONTACTS"), Header));
    root->appendRow(makeItem(rdvString("All Contacts"), Root, QString(), int(snapshot->people().size())));
    root->appendRow(makeItem(rdvString("SHARED CATEGORIES"), Header));
    if (categories) {
        // "No Category" is listed even when every contact has a category.
        QHash<QString, int> counts{{categories->noneCategory()->uniqueId(), 0}};
        for (const WCKPersonPtr &person : snapshot->people())
            ++counts[categoryOf(*person, categories)];
        // The entries follow the categories' own order: "No Category" first,
        // then by name, whatever case the peer's names take.
        QList<WABCategorySharedPtr> listed;
        for (const WABCategorySharedPtr &category : categories->categories())
            if (counts.contains(category->uniqueId()))
                listed.append(category);
        std::stable_sort(listed.begin(), listed.end(),
            [](const WABCategorySharedPtr &a, const WABCategorySharedPtr &b) { return a->compare(*b) < 0; });
        for (const WABCategorySharedPtr &category : std::as_const(listed)) {
            const QString name = category->isNoneCategory() ? category->name()
                : (category->storedName().isEmpty() ? rdvString("No Name Category") : category->storedName());
            QStandardItem *item = makeItem(name, Category, category->uniqueId(), counts.value(category->uniqueId()));
            item->setData(category->color(), ColorRole);
            root->appendRow(item);
        }
    }
    root->appendRow(makeItem(rdvString("SHARED GROUPS"), Header));
    appendGroups(root, snapshot->rootGroupNodes());
}

QList<WCKPersonPtr> WABRDVGroupOutline::contactsOf(const QModelIndex &entry, const std::shared_ptr<WCKRemoteAddressBook> &snapshot,
    const WABRDVCategoryController *categories)
{
    if (!snapshot || !entry.isValid())
        return {};
    const QString id = entry.data(UniqueIdRole).toString();
    switch (entry.data(KindRole).toInt()) {
    case Root:
        return snapshot->people();
    case Category: {
        QList<WCKPersonPtr> found;
        for (const WCKPersonPtr &person : snapshot->people())
            if (categoryOf(*person, categories) == id)
                found.append(person);
        return found;
    }
    case Group:
        if (auto group = std::dynamic_pointer_cast<WCKRemoteGroup>(snapshot->recordForUniqueId(id)))
            return group->members();
        return {};
    default:
        return {};
    }
}

void WABRDVGroupOutline::markEntriesHolding(QStandardItemModel &model, const QList<WCKPersonPtr> &contacts,
    const std::shared_ptr<WCKRemoteAddressBook> &snapshot, const WABRDVCategoryController *categories)
{
    QSet<QString> wanted;
    // Every label of a contact marks its category (one without any label
    // is of "No Category").
    QSet<QString> labelled;
    for (const WCKPersonPtr &person : contacts) {
        wanted.insert(person->uniqueId());
        const QSet<QString> labels = person->categoryIds();
        for (const QString &id : labels.isEmpty() ? QSet<QString>{QString()} : labels)
            labelled.insert(categories ? categories->categoryForUniqueId(id)->uniqueId() : QStringLiteral("0"));
    }
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            const int kind = index.data(KindRole).toInt();
            bool marked = false;
            if (!wanted.isEmpty() && kind == Category) {
                marked = labelled.contains(index.data(UniqueIdRole).toString());
            } else if (!wanted.isEmpty() && kind == Group) {
                for (const WCKPersonPtr &person : contactsOf(index, snapshot, categories))
                    if (wanted.contains(person->uniqueId())) {
                        marked = true;
                        break;
                    }
            }
            model.setData(index, marked, MarkedRole);
            walk(index);
        }
    };
    walk(QModelIndex());
}

QString WABRDVGroupOutline::countText(const QModelIndex &entry, bool showItems)
{
    const int count = entry.data(CountRole).toInt();
    return showItems && count > 0 ? QString::number(count) : QString();
}

int WABRDVGroupOutline::rowHeight(Kind kind, int row)
{
    return kind == Header && row > 0 ? 24 : 19;
}

QImage WABRDVGroupOutline::entryImage(const QModelIndex &entry)
{
    switch (entry.data(KindRole).toInt()) {
    case Root:
        return WABFilterRowArtwork::image(QStringLiteral("contacts"));
    case Group:
        return WABRDVArtwork::image(WABRDVArtwork::Group16RDV);
    case Category: {
        const QImage people = WABFilterRowArtwork::image(QStringLiteral("contacts"));
        if (entry.data(UniqueIdRole).toString() == QLatin1String("0"))
            return people;
        return WABRDVArtwork::labelOnGroup(entry.data(ColorRole).value<QColor>(), people);
    }
    default:
        return {};
    }
}

WABRDVGroupOutline::Delegate::Delegate(QObject *parent)
    : WTKImageTextCellDelegate(parent)
{
    WTKImageTextCell &shared = cell();
    shared.setDrawPatternBackground(true);
    QFont second(QStringLiteral("Helvetica"));
    second.setPointSizeF(10);
    second.setBold(true);
    shared.setSecondPartFont(second);
    WABFilterRowArtwork::setFindButtonImages(shared);
    setWillDisplayCell(&Delegate::willDisplayCell);
}

void WABRDVGroupOutline::Delegate::willDisplayCell(WTKImageTextCell &cell, const QModelIndex &index)
{
    const int kind = index.data(KindRole).toInt();
    cell.setFont(WTKButtonCellBase::systemFont(11));
    // The outline indents its levels itself.
    cell.setTabulationWidth(0);
    cell.setTopAligned(false);
    cell.setDrawBezierBackground(false);
    cell.setTextColor(Qt::black);
    cell.setGroupPattern(false);
    if (kind == Header) {
        cell.setTopAligned(true);
        cell.setDeltaTopAlignment(index.row() == 0 && !index.parent().isValid() ? 5 : 10);
        cell.setFont(WTKButtonCellBase::systemFont(11, true));
        cell.setTextColor(WFKColorAdditions::groupTextColor());
        cell.setImage({});
        cell.setGroupPattern(true);
        cell.setSecondPartTitle({});
        cell.setShowActionCell(false);
        return;
    }
    // Counts are shown unless the program's setting turns them off.
    const UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const bool showItems = defaults.objectForKey(QStringLiteral("ShowItems")).isNull() || defaults.boolForKey(QStringLiteral("ShowItems"));
    cell.setSecondPartTitle(countText(index, showItems));
    cell.setImage(entryImage(index));
    // An entry holding one of the selected contacts lies on yellow.
    const bool marked = index.data(MarkedRole).toBool();
    cell.setSelectedBgColor(marked ? QColor(Qt::yellow) : QColor());
    cell.setDrawBezierBackground(marked);
    cell.setShowActionCell(!index.data(SearchRole).toString().isEmpty());
}

bool WABRDVGroupOutline::Delegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
    const QModelIndex &index)
{
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QSize WABRDVGroupOutline::Delegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const Kind kind = Kind(index.data(KindRole).toInt());
    return QSize(WTKImageTextCellDelegate::sizeHint(option, index).width(), rowHeight(kind, index.parent().isValid() ? 1 : index.row()));
}
