#include "WABKPeoplePicker.h"

#include "WABKContactSearchQuery.h"
#include "WABKPeoplePickerLists.h"
#include "WABKPeoplePickerSearch.h"
#include "WABKStrings.h"

#include "WCKAddressBook.h"
#include "WCKGlobals.h"
#include "WMEKRecipientPasteboard.h"
#include "WTKHUDPalette.h"
#include "WTKHUDSearchField.h"
#include "WTKImageTextCellDelegate.h"
#include "WTKListArtwork.h"
#include "WTKPickerListModel.h"
#include "WTKScroller.h"
#include "WTKTableHeaderPopUpButton.h"
#include "WTKTableView.h"
#include "WTKTableViewDelegate.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"

#include <QComboBox>
#include <QDebug>
#include <QHash>
#include <QPointer>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

const QString WABKPeoplePicker::kSyntaxTagKey = QStringLiteral("WABContactControllerSearchFieldSyntaxTag");
const QString WABKPeoplePicker::kCaseSensitiveKey = QStringLiteral("WABContactControllerSearchFieldIsCaseSensitive");

namespace {

enum Roles { TagRole = Qt::UserRole + 1, GroupRole };

// The rows' icons, drawn: a figure (blue for the user's own card), a
// building for companies, two figures for a group (outlined for a smart one).
QIcon drawRowIcon(char kind)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor light(225, 228, 235);
    const auto figure = [&](qreal x, const QColor &color, bool outline) {
        p.setPen(outline ? QPen(color, 1) : Qt::NoPen);
        p.setBrush(outline ? Qt::NoBrush : QBrush(color));
        p.drawEllipse(QRectF(x + 2.5, 1.5, 5, 5));
        QPainterPath body;
        body.addRoundedRect(QRectF(x + 0.5, 7.5, 9, 7), 3, 3);
        p.drawPath(body);
    };
    switch (kind) {
    case 'm':
        figure(3, QColor(120, 170, 240), false);
        break;
    case 'c':
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawRect(QRectF(3, 2, 10, 13));
        p.setBrush(QColor(60, 60, 70));
        for (int y = 4; y < 13; y += 3)
            for (int x = 5; x < 12; x += 3)
                p.drawRect(QRectF(x, y, 1.5, 1.5));
        break;
    case 'g':
    case 's':
        figure(0, light, kind == 's');
        figure(6, light, kind == 's');
        break;
    default:
        figure(3, light, false);
        break;
    }
    return QIcon(QPixmap::fromImage(image));
}

// The picture of a row of the given kind ('m' me, 'c' company, 'p' person,
// 'g' group, 's' smart group), drawn once per kind: a list of ten thousand
// contacts asks for one per row each time it reloads.
QIcon rowIcon(char kind)
{
    // Kept to the end of the process: pictures must not outlive the
    // application object in a static's destructor.
    static auto *drawn = new QHash<char, QIcon>;
    auto found = drawn->constFind(kind);
    if (found == drawn->cend())
        found = drawn->insert(kind, drawRowIcon(kind));
    return *found;
}

// The list model of the picker: the shared picker list, dragging what the
// picker says (group rows give their members).
class PickerListModel : public WTKPickerListModel
{
public:
    explicit PickerListModel(const WABKPeoplePicker *picker)
        : m_picker(picker)
    {
    }
    QStringList mimeTypes() const override { return wmekPersonDragTypes().mid(0, 1); }
    QMimeData *mimeData(const QModelIndexList &indexes) const override
    {
        QList<int> rows;
        for (const QModelIndex &index : indexes)
            if (!rows.contains(index.row()))
                rows << index.row();
        return m_picker->mimeDataForRows(rows);
    }

private:
    const WABKPeoplePicker *m_picker;
};

// The list's delegate for its keys: Return and Space with rows selected do
// nothing (the table would otherwise open the selection on Return, as on a
// double click); a contact opens by its double click or its arrow.
class PickerKeys : public WTKTableViewDelegate
{
public:
    bool returnKeyPressedForTableView(WTKTableView *) override { return true; }
    bool spaceKeyPressedForTableView(WTKTableView *) override { return true; }
};

// A contact card: a white card with a photo square and three lines.
void drawCard(QPainter &p, const QRectF &card)
{
    p.setPen(QPen(QColor(120, 125, 135), 1));
    p.setBrush(QColor(252, 252, 250));
    p.drawRoundedRect(card, 2.5, 2.5);
    const qreal u = card.width() / 24;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 165, 190));
    p.drawRect(QRectF(card.left() + 3 * u, card.top() + 3 * u, 7 * u, 8 * u));
    p.setBrush(QColor(170, 170, 175));
    for (int line = 0; line < 3; ++line)
        p.drawRect(QRectF(card.left() + 12 * u, card.top() + (4 + 3 * line) * u, 9 * u, 1.2 * u));
}

} // namespace

QImage WABKPeoplePicker::dragImageForTag(int tag)
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    if (tag == AllGroups) {
        // Several cards, fanned.
        for (int i = 2; i >= 0; --i)
            drawCard(p, QRectF(2.5 + 3 * i, 10.5 - 3 * i, 24, 17));
    } else {
        drawCard(p, QRectF(2.5, 7.5, 27, 19));
    }
    return image;
}

struct WABKPeoplePicker::Private {
    WABKPeoplePickerLists lists;
    QList<WCKPersonPtr> displayed;
    QString previousSearch;
    // The picker made its view, but the view is placed in a window that may
    // delete it first (with the window), and its controls with it.
    QPointer<QWidget> view;
    QPointer<QComboBox> popUp;
    QPointer<QLineEdit> searchField;
    QPointer<WTKTableView> table;
    QPointer<WTKImageTextCellDelegate> cells;
    PickerListModel *model = nullptr;
    PickerKeys keys;
    bool observing = false;
    bool showsEmail = false;
    // The store's change notices that came while the view was not shown,
    // applied when it shows or when anything of the picker is asked for: a
    // hidden picker does not re-sort and reload its rows on every change
    // (ten thousand contacts imported at once). Past kMostKept of them, the
    // lists are loaded from the store again instead.
    static constexpr int kMostKept = 64;
    QList<QVariantMap> pending;
    bool reloadPending = false;

    void reloadTable(const WABKPeoplePicker *q);
    void fillMenu(const WABKPeoplePicker *q);
    void catchUp(const WABKPeoplePicker *q);
    WCKGroupPtr groupWithId(const QString &uniqueId) const
    {
        for (const WCKGroupPtr &group : lists.availableGroups())
            if (group->uniqueId() == uniqueId)
                return group;
        return nullptr;
    }
};

WABKPeoplePicker *WABKPeoplePicker::sharedInstance()
{
    // Main thread only: the static is made once, on first use.
    static WABKPeoplePicker *shared = new WABKPeoplePicker;
    return shared;
}

WABKPeoplePicker::WABKPeoplePicker(QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
}

WABKPeoplePicker::~WABKPeoplePicker()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    delete d->view.data();
}

// Whatever is asked for answers the store as it is: the notices kept back
// while the view was hidden are applied first.
QComboBox *WABKPeoplePicker::pickerContactPopupButton() const
{
    d->catchUp(this);
    return d->popUp;
}

QLineEdit *WABKPeoplePicker::pickerContactSearchField() const
{
    d->catchUp(this);
    return d->searchField;
}

QTableView *WABKPeoplePicker::pickerContactTableView() const
{
    d->catchUp(this);
    return d->table;
}

WTKPickerListModel *WABKPeoplePicker::listModel() const
{
    d->catchUp(this);
    return d->model;
}

QList<WCKPersonPtr> WABKPeoplePicker::allSortedContacts() const
{
    d->catchUp(this);
    return d->lists.allSortedContacts();
}

QList<WCKPersonPtr> WABKPeoplePicker::emailSortedContacts() const
{
    d->catchUp(this);
    return d->lists.emailSortedContacts();
}

QList<WCKPersonPtr> WABKPeoplePicker::displayedContacts() const
{
    d->catchUp(this);
    return d->displayed;
}

QList<WCKGroupPtr> WABKPeoplePicker::availableGroups() const
{
    d->catchUp(this);
    return d->lists.availableGroups();
}

QWidget *WABKPeoplePicker::peoplePickerView()
{
    if (d->view) {
        d->catchUp(this);
        return d->view;
    }
    d->view = new QWidget;
    d->view->setObjectName(QStringLiteral("pickerView"));
    d->view->resize(240, 360);
    // HUD colours: a dark translucent panel with light text.
    d->view->setPalette(wtkHUDPalette(d->view->palette()));
    d->view->setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(d->view);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(5);
    // The chooser of contacts or groups is dressed as a HUD list header.
    auto *chooser = new WTKTableHeaderPopUpButton(d->view);
    chooser->setHUDMode(true);
    d->popUp = chooser;
    // The counts and groups are those of the store as the menu opens.
    connect(chooser, &WTKTableHeaderPopUpButton::menuNeedsUpdate, this, &WABKPeoplePicker::menuNeedsUpdate);
    // The panel's black search field, with its own cancel mark.
    d->searchField = new WTKHUDSearchField(d->view);
    d->searchField->setFixedHeight(21);
    d->searchField->setPlaceholderText(WABKLocalized(QStringLiteral("Search")));
    d->table = new WTKTableView(d->view);
    d->table->setObjectName(QStringLiteral("pickerContactTableView"));
    d->table->setHUDMode(true);
    d->table->setDragImage(dragImageForTag(AllContacts));
    // Each contact row ends in an arrow that opens the contact's card.
    d->cells = new WTKImageTextCellDelegate(d->table);
    WTKImageTextCell &cell = d->cells->cell();
    cell.setHUDMode(true);
    cell.setRightActionButtonTarget(this);
    cell.setRightActionButtonAction("openInSeparateWindowFromCell");
    cell.setRightActionButtonNormalImage(WTKListArtwork::image(QStringLiteral("arrowHUD.tiff")));
    cell.setRightActionButtonSelectedImage(WTKListArtwork::image(QStringLiteral("arrowselectedHUD.tiff")));
    cell.setRightActionButtonDownImage(WTKListArtwork::image(QStringLiteral("arrowdownHUD.tiff")));
    cell.setRightActionButtonDownSelectedImage(WTKListArtwork::image(QStringLiteral("arrowdownselectedHUD.tiff")));
    // A group row: no arrow, its member count at the end of the row.
    d->cells->setWillDisplayCell([this](WTKImageTextCell &rowCell, const QModelIndex &index) {
        const bool groups = selectedTag() == AllGroups;
        rowCell.setShowActionCell(!groups);
        // The detail of a contact row is its e-mail, there only when asked.
        rowCell.setSecondPartTitle(groups || d->showsEmail ? index.data(WTKPickerListModel::DetailRole).toString()
                                                           : QString());
    });
    d->table->setItemDelegate(d->cells.data());
    d->table->setDelegate(&d->keys);
    d->model = new PickerListModel(this);
    d->model->setParent(this);
    d->table->setModel(d->model);
    d->table->horizontalHeader()->hide();
    d->table->horizontalHeader()->setStretchLastSection(true);
    d->table->verticalHeader()->hide();
    d->table->verticalHeader()->setDefaultSectionSize(18);
    d->table->setShowGrid(false);
    d->table->setSelectionBehavior(QAbstractItemView::SelectRows);
    d->table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    d->table->setDragEnabled(true);
    d->table->setDragDropMode(QAbstractItemView::DragOnly);
    d->table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    d->table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A HUD panel's list scrolls with the HUD skin.
    auto *scroller = new WTKScroller;
    scroller->setScrollStyle(WTKScrollStyleHUD);
    d->table->setVerticalScrollBar(scroller);
    d->table->setFrameShape(QFrame::NoFrame);
    layout->addWidget(d->popUp);
    layout->addWidget(d->searchField);
    layout->addWidget(d->table, 1);

    connect(d->popUp.data(), &QComboBox::activated, this, [this](int index) {
        selectItem(d->popUp->itemData(index, TagRole).toInt(), d->groupWithId(d->popUp->itemData(index, GroupRole).toString()));
    });
    connect(d->searchField.data(), &QLineEdit::textChanged, this, &WABKPeoplePicker::pickerContactSearchFieldActivated);
    connect(d->table.data(), &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) { openInSeparateWindow(index.row()); });

    // The store as it is now: what was kept back is in it.
    d->pending.clear();
    d->reloadPending = false;
    d->lists.load(WCKAddressBook::sharedAddressBook());
    d->displayed = d->lists.allSortedContacts();
    d->view->installEventFilter(this);
    menuNeedsUpdate();
    d->reloadTable(this);
    if (!d->observing) {
        d->observing = true;
        auto &center = platform::NotificationCenter::defaultCenter();
        for (const QString &name : {kWCKDatabaseChangedNotification, kWCKDatabaseChangedExternallyNotification})
            center.addObserver(this, name, nullptr,
                               [this](const platform::Notification &note) { databaseDidChange(note.userInfo); });
    }
    return d->view;
}

bool WABKPeoplePicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == d->view && event->type() == QEvent::Show)
        d->catchUp(this);
    return QObject::eventFilter(watched, event);
}

int WABKPeoplePicker::selectedTag() const
{
    d->catchUp(this);
    if (!d->popUp || d->popUp->currentIndex() < 0)
        return AllContacts;
    return d->popUp->currentData(TagRole).toInt();
}

WCKGroupPtr WABKPeoplePicker::selectedGroup() const
{
    d->catchUp(this);
    return d->popUp ? d->groupWithId(d->popUp->currentData(GroupRole).toString()) : nullptr;
}

void WABKPeoplePicker::menuNeedsUpdate()
{
    d->catchUp(this);
    d->fillMenu(this);
}

void WABKPeoplePicker::Private::fillMenu(const WABKPeoplePicker *q)
{
    if (!popUp)
        return;
    const int tag = q->selectedTag();
    const WCKGroupPtr group = q->selectedGroup();
    const QSignalBlocker blocker(popUp.data());
    popUp->clear();
    const auto title = [](const QString &name, qsizetype count) {
        return WABKLocalized(QStringLiteral("%1 (%2)")).arg(name).arg(count);
    };
    const auto add = [this](const QString &text, int itemTag, const WCKGroupPtr &itemGroup, const QIcon &icon) {
        popUp->addItem(icon, text);
        popUp->setItemData(popUp->count() - 1, itemTag, TagRole);
        popUp->setItemData(popUp->count() - 1, itemGroup ? itemGroup->uniqueId() : QString(), GroupRole);
    };
    add(title(WABKLocalized(QStringLiteral("All Contacts")), lists.allSortedContacts().size()), AllContacts, nullptr,
        {});
    add(title(WABKLocalized(QStringLiteral("All Contacts with Email")), lists.emailSortedContacts().size()),
        EmailContacts, nullptr, {});
    add(title(WABKLocalized(QStringLiteral("All Groups")), lists.availableGroups().size()), AllGroups, nullptr, {});
    popUp->insertSeparator(popUp->count());
    for (const WCKGroupPtr &g : lists.availableGroups())
        add(title(WABKPeoplePickerLists::groupName(*g), g->members().size()), GroupMembers, g,
            rowIcon(g->isSmartGroup() ? 's' : 'g'));
    int index = 0;
    for (int i = 0; i < popUp->count(); ++i) {
        const int itemTag = popUp->itemData(i, TagRole).toInt();
        if (itemTag != tag || popUp->itemData(i, TagRole).isNull())
            continue;
        if (tag == GroupMembers && (!group || popUp->itemData(i, GroupRole).toString() != group->uniqueId()))
            continue;
        index = i;
        break;
    }
    popUp->setCurrentIndex(index);
}

void WABKPeoplePicker::selectItem(int tag, const WCKGroupPtr &group)
{
    peoplePickerView();
    for (int i = 0; i < d->popUp->count(); ++i) {
        if (d->popUp->itemData(i, TagRole).isNull() || d->popUp->itemData(i, TagRole).toInt() != tag)
            continue;
        if (tag == GroupMembers && (!group || d->popUp->itemData(i, GroupRole).toString() != group->uniqueId()))
            continue;
        const QSignalBlocker blocker(d->popUp.data());
        d->popUp->setCurrentIndex(i);
        break;
    }
    d->searchField->setEnabled(tag != AllGroups);
    d->table->setDragImage(dragImageForTag(tag));
    d->displayed = sortedMembersForGroupUID(tag == GroupMembers && group ? group->uniqueId() : QString());
    d->reloadTable(this);
    if (d->model->rowCount() > 0)
        d->table->selectRow(0);
}

QList<WCKPersonPtr> WABKPeoplePicker::sortedMembersForGroupUID(const QString &uniqueId) const
{
    d->catchUp(this);
    if (uniqueId.isEmpty())
        return selectedTag() == EmailContacts ? d->lists.emailSortedContacts() : d->lists.allSortedContacts();
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const auto group = store ? std::dynamic_pointer_cast<WCKGroup>(store->recordForUniqueId(uniqueId)) : nullptr;
    return group ? d->lists.membersInContactOrder(*group) : QList<WCKPersonPtr>{};
}

void WABKPeoplePicker::search(const QString &text)
{
    peoplePickerView();
    if (d->searchField->text() == text)
        pickerContactSearchFieldActivated();
    else
        d->searchField->setText(text); // searches through textChanged
}

void WABKPeoplePicker::pickerContactSearchFieldActivated()
{
    if (!d->searchField)
        return;
    using namespace WABKContactSearchQuery;
    const QString typed = d->searchField->text();
    const QString query = normalizedQuery(typed);
    const auto &defaults = platform::UserDefaults::standardUserDefaults();
    const int syntax = int(defaults.integerForKey(kSyntaxTagKey));
    const bool caseSensitive = defaults.boolForKey(kCaseSensitiveKey);
    const WCKGroupPtr group = selectedGroup();
    const QString groupUid = selectedTag() == GroupMembers && group ? group->uniqueId() : QString();
    if (query.isEmpty()) {
        d->displayed = sortedMembersForGroupUID(groupUid);
    } else {
        // A query that continues the previous one holds the previous text
        // once; any other count of its removals means the narrowing rule
        // went wrong.
        if (!d->previousSearch.isEmpty() && continuesSearch(query, d->previousSearch)) {
            qsizetype times = 0;
            withoutPrevious(query, d->previousSearch, Removal::Everywhere, &times);
            if (times != 1)
                qWarning().noquote() << QStringLiteral("%1,%2 %3")
                                            .arg(QLatin1String(metaObject()->className()),
                                                 QLatin1String("pickerContactSearchFieldActivated:"),
                                                 removalProblem(times));
        }
        const QList<WCKPersonPtr> candidates = narrows(query, d->previousSearch, syntax != 0, Removal::Everywhere)
                                                   ? d->displayed
                                                   : sortedMembersForGroupUID(groupUid);
        d->displayed = d->lists.filter(candidates, queryWords(query), syntax != 0, caseSensitive);
    }
    d->previousSearch = typed;
    d->reloadTable(this);
}

void WABKPeoplePicker::Private::reloadTable(const WABKPeoplePicker *q)
{
    if (!model)
        return;
    QList<WTKPickerItem> items;
    if (q->selectedTag() == AllGroups) {
        for (const WCKGroupPtr &group : lists.availableGroups()) {
            WTKPickerItem item;
            item.uniqueId = group->uniqueId();
            item.title = WABKPeoplePickerLists::groupName(*group);
            item.detail = QString::number(group->members().size());
            item.icon = rowIcon(group->isSmartGroup() ? 's' : 'g');
            items << item;
        }
    } else {
        WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
        const WCKPersonPtr me = store ? store->me() : nullptr;
        items.reserve(displayed.size());
        for (const WCKPersonPtr &person : std::as_const(displayed)) {
            WTKPickerItem item;
            item.uniqueId = person->uniqueId();
            item.title = WABKPeoplePickerLists::rowTitle(*person);
            if (showsEmail)
                item.detail = WABKPeoplePickerLists::firstEmail(*person);
            const bool isMe = me && me->uniqueId() == item.uniqueId;
            item.icon = rowIcon(isMe ? 'm' : person->isCompany() ? 'c' : 'p');
            items << item;
        }
    }
    model->setItems(std::move(items));
}

void WABKPeoplePicker::setShowsEmailColumn(bool shows)
{
    if (d->showsEmail == shows)
        return;
    d->showsEmail = shows;
    d->reloadTable(this);
}

bool WABKPeoplePicker::showsEmailColumn() const
{
    return d->showsEmail;
}

QMimeData *WABKPeoplePicker::mimeDataForRows(const QList<int> &rows) const
{
    d->catchUp(this);
    if (!d->model)
        return nullptr;
    const bool groups = selectedTag() == AllGroups;
    QStringList ids;
    for (int row : rows) {
        if (row < 0 || row >= d->model->rowCount())
            continue;
        if (!groups) {
            ids << d->model->itemAt(row).uniqueId;
            continue;
        }
        const QList<WCKGroupPtr> all = d->lists.availableGroups();
        if (row < all.size())
            for (const WCKPersonPtr &member : all.at(row)->members())
                ids << member->uniqueId();
    }
    if (ids.isEmpty())
        return nullptr;
    return WABKPeoplePickerLists::peopleUidsMimeData(ids);
}

void WABKPeoplePicker::openInSeparateWindow(int row)
{
    d->catchUp(this);
    if (row < 0 || row >= d->displayed.size() || selectedTag() == AllGroups)
        return;
    if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABContactLocalWindowController")))
        QMetaObject::invokeMethod(windows, "openInSeparateWindowWithContactId",
                                  Q_ARG(QString, d->displayed.at(row)->uniqueId()));
}

void WABKPeoplePicker::openInSeparateWindowFromCell(QObject *tableView)
{
    Q_UNUSED(tableView);
    if (d->table)
        openInSeparateWindow(d->table->lastTrackedRow());
}

void WABKPeoplePicker::databaseDidChange(const QVariantMap &userInfo)
{
    if (d->reloadPending || d->pending.size() >= Private::kMostKept) {
        d->pending.clear();
        d->reloadPending = true;
    } else {
        d->pending << userInfo;
    }
    // A hidden view (or none: its window deleted it) waits until it shows
    // or is asked.
    if (d->view && d->view->isVisible())
        d->catchUp(this);
}

void WABKPeoplePicker::Private::catchUp(const WABKPeoplePicker *q)
{
    if (pending.isEmpty() && !reloadPending)
        return;
    // Taken first: what follows asks the picker again.
    const QList<QVariantMap> notices = std::exchange(pending, {});
    const bool reload = std::exchange(reloadPending, false);
    const int tag = q->selectedTag();
    const QString groupUid = popUp ? popUp->currentData(GroupRole).toString() : QString();
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    if (reload)
        lists.load(store);
    else
        lists.apply(notices, store);
    // Without its view (its window deleted it) the lists stay current for
    // the next one.
    if (!view)
        return;
    // The group shown was deleted: back to all contacts.
    if (tag == GroupMembers && !groupWithId(groupUid) && popUp)
        popUp->setCurrentIndex(0);
    fillMenu(q);
    const WCKGroupPtr shown = q->selectedGroup();
    displayed = q->sortedMembersForGroupUID(q->selectedTag() == GroupMembers && shown ? shown->uniqueId() : QString());
    reloadTable(q);
}
