#include "WABComLinksController.h"

#include "WCMKCoreEmail.h"
#include "WCMKCoreRecord.h"
#include "WCMKRecordManager.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/PasteboardTypes.h"

#include <QButtonGroup>
#include <algorithm>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kTaskType = QStringLiteral("WABURITask");
const QString kEventType = QStringLiteral("WABURIEvent");
const QString kComType = QStringLiteral("WABURICom");
constexpr int ObjectRole = Qt::UserRole + 1;

QString linksString(const char *key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("ComLinksStrings"));
}

QObject *linkManager()
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABLinkManager"));
}

QVariantList asVariants(const QList<platform::ManagedObject *> &objects)
{
    QVariantList list;
    for (platform::ManagedObject *object : objects)
        list << QVariant::fromValue<QObject *>(object);
    return list;
}

QList<platform::ManagedObject *> asObjects(const QVariantList &list)
{
    QList<platform::ManagedObject *> objects;
    for (const QVariant &item : list) {
        if (auto *object = qobject_cast<platform::ManagedObject *>(item.value<QObject *>()))
            objects << object;
    }
    return objects;
}

bool isCommunication(const platform::ManagedObject *object)
{
    return qobject_cast<const WCMKCoreRecord *>(object) != nullptr;
}

QString entityName(const platform::ManagedObject *object)
{
    return object && object->entity() ? object->entity()->name() : QString();
}

QString titleOf(platform::ManagedObject *object)
{
    if (auto *record = qobject_cast<WCMKCoreRecord *>(object)) {
        const QString second = record->secondPartSummary();
        return second.isEmpty() ? record->mainPartSummary() : record->mainPartSummary() + QStringLiteral(" — ") + second;
    }
    return object->valueForKey(QStringLiteral("summary")).toString();
}

} // namespace

// ---------------------------------------------------------------------------

WABComLinksListView::WABComLinksListView(WABComLinksController *controller, QWidget *parent)
    : QListWidget(parent)
    , m_controller(controller)
{
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QStringList WABComLinksListView::mimeTypes() const
{
    WCMKLinkDrop::registerTypes();
    QStringList types{QStringLiteral("text/uri-list")};
    for (const QString &type : {kTaskType, kEventType, kComType, QString::fromLatin1(WCMKLinkDrop::kMailMessagesType)})
        types << platform::mimeTypeForPasteboardType(type);
    return types;
}

void WABComLinksListView::dragEnterEvent(QDragEnterEvent *event)
{
    if (m_controller->validateDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABComLinksListView::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_controller->validateDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABComLinksListView::dropEvent(QDropEvent *event)
{
    if (m_controller->acceptDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void WABComLinksListView::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !selectedItems().isEmpty()) {
        m_controller->removeLinkActivated();
        return;
    }
    QListWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------

WABComLinksController::WABComLinksController(QObject *parent)
    : QObject(parent)
{
}

WABComLinksController::~WABComLinksController()
{
    delete m_view.data();
}

QWidget *WABComLinksController::linksComView()
{
    if (m_view)
        return m_view;
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("WABComLinksView"));
    auto *layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(4, 2, 4, 2);
    m_filters = new QButtonGroup(view);
    const char *titles[] = {"All", "Tasks", "Events", "Comms."};
    for (int tag = 0; tag < 4; ++tag) {
        auto *button = new QPushButton(linksString(titles[tag]), view);
        button->setCheckable(true);
        button->setFlat(true);
        m_filters->addButton(button, tag);
        bar->addWidget(button);
    }
    bar->addStretch(1);
    layout->addLayout(bar);
    m_message = new QLabel(view);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setStyleSheet(QStringLiteral("QLabel { color: #777; }"));
    layout->addWidget(m_message);
    m_list = new WABComLinksListView(this, view);
    m_list->setObjectName(QStringLiteral("WABComLinksList"));
    layout->addWidget(m_list, 1);
    if (QAbstractButton *button = m_filters->button(std::clamp(filter(), 0, 3)))
        button->setChecked(true);
    connect(m_filters, &QButtonGroup::idClicked, this, &WABComLinksController::setFilter);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { showLinkActivated(); });
    m_view = view;
    refresh();
    return view;
}

WABComLinksListView *WABComLinksController::linksTableView()
{
    linksComView();
    return m_list;
}

int WABComLinksController::filter() const
{
    return int(platform::UserDefaults::standardUserDefaults().integerForKey(QStringLiteral("3_ComLinksFilter")));
}

void WABComLinksController::setFilter(int value)
{
    platform::UserDefaults::standardUserDefaults().setObject(value, QStringLiteral("3_ComLinksFilter"));
    setSourcesArray(sourcesArray());
}

QList<platform::ManagedObject *> WABComLinksController::sourcesArray() const
{
    QList<platform::ManagedObject *> sources;
    for (const auto &source : m_sources) {
        if (source)
            sources << source.data();
    }
    return sources;
}

void WABComLinksController::setSourcesArray(const QList<platform::ManagedObject *> &sources)
{
    m_sources.clear();
    for (platform::ManagedObject *source : sources)
        m_sources << source;
    m_links.reset();
    QObject *links = linkManager();
    if (sources.size() == 1 && links) {
        QVariantList linked;
        QMetaObject::invokeMethod(links, "objectsLinkedToObjects", Q_RETURN_ARG(QVariantList, linked),
                                  Q_ARG(QVariantList, asVariants(sources)));
        const int kind = filter();
        QList<platform::ManagedObject *> kept;
        for (platform::ManagedObject *object : asObjects(linked)) {
            if (WABComLinksRules::passesFilter(entityName(object), isCommunication(object), kind))
                kept << object;
        }
        m_links.emplace();
        for (platform::ManagedObject *object : WABComLinksRules::sortedByEntityName(kept))
            m_links->append(object);
    }
    refresh();
}

std::optional<QList<platform::ManagedObject *>> WABComLinksController::linksArray() const
{
    if (!m_links)
        return std::nullopt;
    QList<platform::ManagedObject *> objects;
    for (const auto &object : *m_links) {
        if (object)
            objects << object.data();
    }
    return objects;
}

void WABComLinksController::refresh()
{
    if (!m_list)
        return;
    m_list->clear();
    const auto links = linksArray();
    if (!links) {
        m_message->setText(linksString("No Linkable Communication Selected"));
    } else {
        m_message->setText(links->isEmpty() ? linksString("Drag Events, Tasks, Communications to link to the selected Communication")
                                            : QString());
        for (platform::ManagedObject *object : *links) {
            auto *item = new QListWidgetItem(titleOf(object), m_list);
            item->setData(ObjectRole, QVariant::fromValue<QObject *>(object));
        }
    }
    m_message->setVisible(!m_message->text().isEmpty());
}

QList<platform::ManagedObject *> WABComLinksController::selectedObjects() const
{
    QList<platform::ManagedObject *> objects;
    if (!m_list)
        return objects;
    for (QListWidgetItem *item : m_list->selectedItems()) {
        if (auto *object = qobject_cast<platform::ManagedObject *>(item->data(ObjectRole).value<QObject *>()))
            objects << object;
    }
    return objects;
}

QList<platform::ManagedObject *> WABComLinksController::resolve(const QMimeData *data, const QString &type) const
{
    QObject *links = linkManager();
    const std::optional<QStringList> uris = WCMKLinkDrop::stringList(data, type);
    if (!links || !uris || uris->isEmpty())
        return {};
    QVariantList found;
    QMetaObject::invokeMethod(links, "objectsForURIRepresentations", Q_RETURN_ARG(QVariantList, found),
                              Q_ARG(QVariantList, QVariant(*uris).toList()), Q_ARG(QVariant, QVariant()));
    return asObjects(found);
}

QList<WCMKLinkDrop::MailMessage> WABComLinksController::droppedMessages(const QMimeData *data) const
{
    QList<WCMKLinkDrop::MailMessage> messages = WCMKLinkDrop::mailMessages(data).value_or(QList<WCMKLinkDrop::MailMessage>{});
    // Message files of a Maildir dropped from a file manager.
    for (const QString &path : platform::decodePasteboardFilenames(data, WCMKLinkDrop::kMaxItems)) {
        if (const auto message = WABComLinksRules::messageFromMaildirFile(path))
            messages << *message;
    }
    return messages;
}

bool WABComLinksController::validateDrop(const QMimeData *data) const
{
    if (!data)
        return false;
    const QList<platform::ManagedObject *> sources = sourcesArray();
    const QList<platform::ManagedObject *> dragged = resolve(data, kComType);
    bool includesSource = false;
    for (platform::ManagedObject *object : dragged)
        includesSource = includesSource || sources.contains(object);
    if (!WABComLinksRules::canDrop(int(sources.size()), includesSource))
        return false;
    if (!resolve(data, kTaskType).isEmpty() || !resolve(data, kEventType).isEmpty() || !dragged.isEmpty())
        return true;
    return !droppedMessages(data).isEmpty();
}

bool WABComLinksController::acceptDrop(const QMimeData *data)
{
    if (!validateDrop(data))
        return false;
    QObject *links = linkManager();
    const QList<platform::ManagedObject *> sources = sourcesArray();
    if (!links || sources.isEmpty())
        return false;
    QList<platform::ManagedObject *> objects;
    for (const QString &type : {kTaskType, kEventType, kComType}) {
        for (platform::ManagedObject *object : resolve(data, type)) {
            if (!objects.contains(object))
                objects << object;
        }
    }
    int refused = 0;
    platform::ManagedObjectContext *store = WCMKRecordManager::sharedInstance()->managedObjectContext();
    for (platform::ManagedObject *email : WCMKLinkDrop::emailsForMessages(store, droppedMessages(data), &refused)) {
        if (!objects.contains(email) && !sources.contains(email))
            objects << email;
    }
    if (refused > 0) {
        platform::AlertRequest request;
        request.messageText = platform::localizedString(QStringLiteral("Some messages can't be linked!"), QStringLiteral("NV4Strings"));
        request.informativeText = platform::localizedString(
            QStringLiteral("Some messages have not been linked in Pelmora because they are not found in Pelmora Communication Center."),
            QStringLiteral("NV4Strings"));
        platform::Alert::show(request, m_list ? m_list->window() : nullptr);
    }
    if (!objects.isEmpty()) {
        bool linked = false;
        QMetaObject::invokeMethod(links, "link", Q_RETURN_ARG(bool, linked), Q_ARG(QObject *, sources.last()),
                                  Q_ARG(QVariantList, asVariants(WABComLinksRules::sortedByEntityName(objects))));
    }
    setSourcesArray(sources);
    return true;
}

void WABComLinksController::showLinkActivated()
{
    for (platform::ManagedObject *object : selectedObjects()) {
        const QString entity = entityName(object);
        if (entity == QLatin1String("Todo")) {
            if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskLocalWindowController")))
                QMetaObject::invokeMethod(windows, "openInSeparateWindowWithTask", Q_ARG(QObject *, object));
        } else if (entity == QLatin1String("Event")) {
            if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventLocalWindowController")))
                QMetaObject::invokeMethod(windows, "openInSeparateWindowWithEvent", Q_ARG(QObject *, object));
        } else if (isCommunication(object)) {
            if (QObject *windows = platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController"))) {
                QList<QObject *> cards;
                QMetaObject::invokeMethod(windows, "openInSeparateWindow", Q_RETURN_ARG(QList<QObject *>, cards),
                                          Q_ARG(QList<QObject *>, QList<QObject *>{object}));
            }
        }
    }
}

void WABComLinksController::removeLinkActivated()
{
    const QList<platform::ManagedObject *> selected = selectedObjects();
    const QList<platform::ManagedObject *> sources = sourcesArray();
    QObject *links = linkManager();
    if (selected.isEmpty() || sources.isEmpty() || !links)
        return;
    bool done = false;
    QMetaObject::invokeMethod(links, "unlink", Q_RETURN_ARG(bool, done), Q_ARG(QObject *, sources.last()),
                              Q_ARG(QVariantList, asVariants(selected)));
    setSourcesArray(sources);
}
