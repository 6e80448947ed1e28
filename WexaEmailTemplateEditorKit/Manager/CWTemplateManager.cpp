#include "CWTemplateManager.h"

#include "WFKColorAdditions.h"

#include "CWLockButton.h"
#include "CWManagerImages.h"
#include "CWNewTemplateSheet.h"
#include "CWSourceCell.h"
#include "CWStrings.h"
#include "CWTemplate.h"
#include "CWTemplateEditorController.h"
#include "CWTemplateEntities.h"
#include "CWTemplateImageBrowserView.h"
#include "CWTemplatePreviewOperation.h"
#include "CWTemplateTableView.h"
#include "WCMKConstants.h"
#include "WCMKEmail.h"
#include "CWTemplateTextCell.h"

#include "WTKImageBrowserCell.h"
#include "CWTemplateBrowserModel.h"
#include "WFKImageAdditions.h"
#include "WFKManagedObjectContextAdditions.h"
#include "WTKBorderView.h"
#include "WTKHeaderCellView.h"
#include "WTKSplitView.h"
#include "WTKSplitViewHandler.h"
#include "WTKTableHeaderCell.h"
#include "WTKWhiteBackgroundView.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/SortDescriptor.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/ui/Alert.h"
#include "platform/ui/PasteboardTypes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPointer>
#include <QScopedValueRollback>
#include <QMenu>
#include <QSlider>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTreeView>
#include <QUuid>

#include <algorithm>

using platform::Predicate;

namespace {

const QString kSourceTemplateWidth = QStringLiteral("CWSourceTemplateWidth");

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Fills each "%@" of a format with the next argument; arguments are not
// scanned again.
QString fillFormat(const QString &format, const QStringList &arguments)
{
    QString out;
    qsizetype from = 0;
    for (const QString &argument : arguments) {
        const qsizetype at = format.indexOf(QStringLiteral("%@"), from);
        if (at < 0)
            break;
        out += format.mid(from, at - from) + argument;
        from = at + 2;
    }
    return out + format.mid(from);
}

const QString kDisplayTemplateAsTable = QStringLiteral("DisplayTemplateAsTable");

// The template a browser row shows.
constexpr int kTemplateRole = Qt::UserRole + 60;

// The table's flag of an invitation template: the calendar views' own flags
// of task (1 to 3) and event (4 to 6) invitations; nothing without that
// library, or for an ordinary template.
QVariant invitationFlag(int invitation)
{
    if (invitation < 1 || invitation > 6)
        return {};
    const QImage flag = WFKImageAdditions::imageNamedInBundleForClass(
        invitation <= 3 ? QStringLiteral("InvitTaskFlag") : QStringLiteral("InvitEventFlag"), QStringLiteral("WCLKDetailsView"));
    return flag.isNull() ? QVariant() : QVariant(QIcon(QPixmap::fromImage(flag)));
}

void registerDragType()
{
    static const bool done = [] {
        platform::registerPasteboardType({ kJXDraggedTemplates, QStringLiteral("application/x-pelmora-dragged-templates+xml"), 1 << 20 });
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace

CWTemplateManager::CWTemplateManager(QObject *parent)
    : QObject(parent)
{
    registerDragType();
    rebuildSources();
    // A preview written in the background shows at once in the browser.
    platform::NotificationCenter::defaultCenter().addObserver(
        this, CWTemplatePreviewOperationDidFinishPreview, nullptr,
        [this](const platform::Notification &) { reloadBrowserView(); });
}

CWTemplateManager::~CWTemplateManager()
{
    // A quit takes the view down with the application (aboutToQuit). Without
    // one, the shared manager goes with the program's statics, after the
    // application: its windows can no longer be deleted then, and are left.
    if (QCoreApplication::instance())
        delete m_view;
}

CWTemplateManager *CWTemplateManager::sharedInstance()
{
    static CWTemplateManager manager;
    return &manager;
}

platform::ManagedObjectContext *CWTemplateManager::context() const
{
    return m_dataSource ? m_dataSource->managedObjectContext() : nullptr;
}

void CWTemplateManager::rebuildSources()
{
    m_sources.clear();
    m_sources << CWSourceItem{ CWSourceItem::LibraryHeader, cwString(QStringLiteral("Templates")).toUpper(), false }
              << CWSourceItem{ CWSourceItem::All, cwString(QStringLiteral("All Templates")), true }
              << CWSourceItem{ CWSourceItem::Plain, cwString(QStringLiteral("NormalText")), true }
              << CWSourceItem{ CWSourceItem::Html, cwString(QStringLiteral("HtmlText")), true };
    if (m_showGroups) {
        m_sources << CWSourceItem{ CWSourceItem::GroupsHeader, cwString(QStringLiteral("GROUPS")), false };
        if (platform::ManagedObjectContext *ctx = context()) {
            QList<CWTemplateGroup *> groups;
            platform::ObjectStoreError error;
            const QList<platform::ManagedObject *> found
                = ctx->executeFetchRequest(platform::FetchRequest(QStringLiteral("TemplateGroup")), &error);
            // The list goes on without groups.
            if (error.isError())
                platform::log(QStringLiteral("CWTemplateManager, rebuildSources error:%1").arg(error.message));
            for (platform::ManagedObject *o : found)
                if (auto *g = qobject_cast<CWTemplateGroup *>(o))
                    groups << g;
            std::sort(groups.begin(), groups.end(), [](CWTemplateGroup *a, CWTemplateGroup *b) {
                return a->name().compare(b->name(), Qt::CaseInsensitive) < 0;
            });
            for (CWTemplateGroup *g : groups)
                m_sources << CWSourceItem{ CWSourceItem::Group, g->name(), true, int(g->templates().size()), g };
        }
    }
    if (m_showInvitations)
        m_sources << CWSourceItem{ CWSourceItem::InvitationsHeader, cwString(QStringLiteral("INVITATIONS")), false }
                  << CWSourceItem{ CWSourceItem::Events, cwString(QStringLiteral("Events")), true }
                  << CWSourceItem{ CWSourceItem::Tasks, cwString(QStringLiteral("Tasks")), true };
    updateNodesCount();
}

int CWTemplateManager::rowOf(CWSourceItem::Kind kind) const
{
    for (qsizetype i = 0; i < m_sources.size(); ++i)
        if (m_sources.at(i).kind == kind)
            return int(i);
    return -1;
}

Predicate CWTemplateManager::predicateForRow(int row, const QString &filterText) const
{
    QString format;
    QVariantList arguments;
    if (row >= 0 && row < m_sources.size()) {
        const CWSourceItem &item = m_sources.at(row);
        const QString ordinary = m_showInvitations ? QString() : QStringLiteral("invitation == 0");
        const auto withOrdinary = [&ordinary](const QString &f) { return ordinary.isEmpty() ? f : ordinary + QStringLiteral(" AND ") + f; };
        switch (item.kind) {
        case CWSourceItem::All: format = ordinary; break;
        case CWSourceItem::Plain: format = withOrdinary(QStringLiteral("mode != 2")); break;
        case CWSourceItem::Html: format = withOrdinary(QStringLiteral("mode == 2")); break;
        case CWSourceItem::Events: format = QStringLiteral("invitation == 4 OR invitation == 5 OR invitation == 6"); break;
        case CWSourceItem::Tasks: format = QStringLiteral("invitation == 1 OR invitation == 2 OR invitation == 3"); break;
        case CWSourceItem::Group:
            // The group's id is an argument, never text of the format.
            format = QStringLiteral("ANY groups.uniqueId == %@");
            arguments << (item.group ? item.group->uniqueId() : QString());
            break;
        default: break;
        }
    }
    if (!filterText.isEmpty()) {
        // The base is bracketed: an OR list must not swallow the name filter.
        format = format.isEmpty() ? QStringLiteral("name contains[cd] %@")
                                  : QStringLiteral("(") + format + QStringLiteral(") AND name contains[cd] %@");
        arguments << filterText;
    }
    return format.isEmpty() ? Predicate() : Predicate::predicateWithFormat(format, arguments);
}

QList<CWTemplate *> CWTemplateManager::arrangedTemplates(int row, const QString &filterText) const
{
    QList<CWTemplate *> out;
    platform::ManagedObjectContext *ctx = context();
    if (!ctx)
        return out;
    platform::FetchRequest request(QStringLiteral("Template"), predicateForRow(row, filterText));
    request.sortDescriptors = { platform::SortDescriptor(QStringLiteral("name"), true, platform::SortDescriptor::LocalizedCaseInsensitive) };
    for (platform::ManagedObject *o : ctx->executeFetchRequest(request))
        if (auto *t = qobject_cast<CWTemplate *>(o))
            out << t;
    return out;
}

QList<CWTemplate *> CWTemplateManager::allTemplates() const
{
    return fetchAllTemplates().value_or(QList<CWTemplate *>());
}

std::optional<QList<CWTemplate *>> CWTemplateManager::fetchAllTemplates() const
{
    QList<CWTemplate *> out;
    platform::ManagedObjectContext *ctx = context();
    if (!ctx)
        return out;
    platform::ObjectStoreError error;
    const QList<platform::ManagedObject *> found
        = ctx->executeFetchRequest(platform::FetchRequest(QStringLiteral("Template")), &error);
    if (error.isError()) {
        platform::log(QStringLiteral("[CWTemplateManager allTemplates] Error when fetching:%1").arg(error.message));
        WFKManagedObjectContextAdditions::presentError(error);
        return std::nullopt;
    }
    for (platform::ManagedObject *o : found)
        if (auto *t = qobject_cast<CWTemplate *>(o))
            out << t;
    return out;
}

void CWTemplateManager::updateNodesCount()
{
    int modes[3] = { 0, 0, 0 };
    int events = 0, tasks = 0;
    // A failed fetch (told to the user) leaves the counts as they were.
    const std::optional<QList<CWTemplate *>> all = fetchAllTemplates();
    if (!all)
        return;
    for (CWTemplate *t : *all) {
        const int kind = t->invitation();
        if ((kind == 0 || m_showInvitations) && t->mode() >= 0 && t->mode() <= 2)
            ++modes[t->mode()];
        if (kind >= 1 && kind <= 3)
            ++tasks;
        else if (kind >= 4 && kind <= 6)
            ++events;
    }
    for (CWSourceItem &item : m_sources) {
        switch (item.kind) {
        case CWSourceItem::All: item.number = modes[0] + modes[1] + modes[2]; break;
        case CWSourceItem::Plain: item.number = modes[0] + modes[1]; break;
        case CWSourceItem::Html: item.number = modes[2]; break;
        case CWSourceItem::Events: item.number = events; break;
        case CWSourceItem::Tasks: item.number = tasks; break;
        case CWSourceItem::Group: item.number = item.group ? int(item.group->templates().size()) : 0; break;
        default: break;
        }
    }
    reloadSourceModel();
    emit sourcesChanged();
}

CWTemplate *CWTemplateManager::insertTemplate(const QString &title)
{
    platform::ManagedObjectContext *ctx = context();
    if (!ctx)
        return nullptr;
    auto *t = ctx->insertNewObject<CWTemplate>(QStringLiteral("Template"));
    t->setName(title.isEmpty() ? cwString(QStringLiteral("Template Name")) : title);
    t->setUniqueId(newId());
    if (const CWSourceItem *source = selectedSource(); source && source->group) {
        t->setMode(0);
        source->group->addTemplatesObject(t);
    }
    return t;
}

CWTemplate *CWTemplateManager::createNewTemplate()
{
    return createNewTemplateWithModeAndTypeAndTitle(0, 0, QString());
}

CWTemplate *CWTemplateManager::createNewTemplateWithModeAndTypeAndTitle(int mode, int invitation, const QString &title)
{
    CWTemplate *t = insertTemplate(title);
    if (!t)
        return nullptr;
    t->setMode(mode);
    t->setInvitation(invitation);
    // Shown among all of them, whatever the filter held: the new template
    // is never hidden from the user who just made it.
    m_selectedRow = rowOf(CWSourceItem::All);
    m_filterText.clear();
    saveTemplate();
    if (m_view) {
        showAllTemplates();
        selectTemplate(t);
    }
    updateNodesCount();
    return t;
}

void CWTemplateManager::copyEmailIntoTemplate(const WCMKEmail &email, CWTemplate *t)
{
    if (!t)
        return;
    const struct
    {
        const QString &property;
        const char *key;
        bool integer;
    } copies[] = {
        { kWCMKEmailTitleProperty, "subject", false },          { kWCMKEmailSenderProperty, "from", false },
        { kWCMKEmailSenderNameProperty, "fromName", false },    { kWCMKEmailEditionTextModeProperty, "mode", true },
        { kWCMKEmailTextBodyProperty, "textBody", false },      { kWCMKEmailHtmlBodyProperty, "htmlBody", false },
        { kWCMKEmailTextFormatProperty, "encoding", true },
    };
    for (const auto &copy : copies) {
        const QVariant value = email.valueForProperty(copy.property);
        if (value.isValid())
            t->setValueForKey(copy.integer ? QVariant(value.toInt()) : value, QLatin1String(copy.key));
    }
}

CWTemplate *CWTemplateManager::createNewTemplateWithEmail(const WCMKEmail &email, const QString &title)
{
    CWTemplate *t = insertTemplate(title);
    if (!t)
        return nullptr;
    copyEmailIntoTemplate(email, t);
    saveTemplate();
    reloadBrowserView();
    // Selected where the chosen source shows it.
    const qsizetype row = arrangedTemplates(m_selectedRow, m_filterText).indexOf(t);
    if (row >= 0 && m_browser && m_browserModel) {
        m_browser->setCurrentIndex(m_browserModel->index(int(row), 0));
        if (m_table)
            m_table->scrollTo(m_browserModel->index(int(row), 0));
    }
    updateNodesCount();
    return t;
}

CWTemplate *CWTemplateManager::duplicate(CWTemplate *original)
{
    if (!context() || !original)
        return nullptr;
    // The defaults of a new template (made in a group, one of its
    // templates too); a template without a name gives a copy named as a
    // new one is.
    CWTemplate *t = insertTemplate(QString());
    if (!original->name().isEmpty())
        t->setName(original->name() + cwString(QStringLiteral(" copy")));
    for (const QString &key : { QStringLiteral("subject"), QStringLiteral("sendMode"), QStringLiteral("useBcc"),
                                QStringLiteral("from"), QStringLiteral("fromName"), QStringLiteral("mode"),
                                QStringLiteral("textBody"), QStringLiteral("htmlBody"), QStringLiteral("encoding") }) {
        const QVariant v = original->valueForKey(key);
        if (v.isValid())
            t->setValueForKey(v, key);
    }
    saveTemplate();
    updateNodesCount();
    return t;
}

CWTemplate *CWTemplateManager::duplicateActivated()
{
    const QList<CWTemplate *> selected = selectedTemplates();
    if (selected.isEmpty())
        return nullptr;
    CWTemplate *copy = duplicate(selected.last());
    if (!copy)
        return nullptr;
    selectTemplate(copy);
    const qsizetype row = arrangedTemplates(m_selectedRow, m_filterText).indexOf(copy);
    if (row >= 0 && m_table && m_displayTable) {
        const QModelIndex index = m_browserModel->index(int(row), 0);
        m_table->scrollTo(index);
        m_table->edit(index);
    }
    return copy;
}

void CWTemplateManager::renameTemplate(CWTemplate *t, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!t || trimmed.isEmpty() || trimmed == t->name())
        return;
    t->setName(trimmed);
    saveTemplate();
    // The table is sorted by name: the renamed template moves, still selected.
    selectTemplate(t);
}

void CWTemplateManager::tableNameEdited(QStandardItem *item)
{
    if (m_reloadingBrowser || !item)
        return;
    auto *t = qobject_cast<CWTemplate *>(item->data(kTemplateRole).value<QObject *>());
    if (!t)
        return;
    const QString typed = item->text();
    // The editor that wrote this is still closing: the rows change after it.
    QMetaObject::invokeMethod(this, [this, t = QPointer<CWTemplate>(t), typed] {
        if (!t)
            return;
        renameTemplate(t, typed);
        // Refused or unchanged: the row shows the name again.
        reloadBrowserView();
    }, Qt::QueuedConnection);
}

void CWTemplateManager::applyEditSheet(CWTemplate *t, int modeIndex, int invitation, const QString &title)
{
    if (!t)
        return;
    const int mode = modeIndex * 2;
    // "Normal" covers plain and rich text: a rich template keeps its mode.
    if (!(mode == 0 && t->mode() == CWTemplate::RichText) && mode != t->mode()) {
        // The body goes over to the new mode as the editor carries it: an
        // HTML template would otherwise start with an empty source, and a
        // plain one would keep showing and sending its old HTML.
        if (m_editor) {
            if (m_editor->currentTemplate() != t)
                m_editor->loadWidgetsFromTemplate(t);
            m_editor->setMode(mode);
        } else {
            t->setMode(mode);
        }
    }
    t->setInvitation(invitation);
    if (!title.isEmpty())
        t->setName(title);
    saveTemplate();
    updateNodesCount();
}

void CWTemplateManager::deleteTemplates(const QList<CWTemplate *> &templates)
{
    platform::ManagedObjectContext *ctx = context();
    if (!ctx)
        return;
    for (CWTemplate *t : templates) {
        t->mustBeDeleted();
        ctx->deleteObject(t);
    }
    saveTemplate();
    rebuildSources();
    reloadBrowserView();
}

CWTemplateGroup *CWTemplateManager::createNewTemplateGroup()
{
    platform::ManagedObjectContext *ctx = context();
    if (!ctx)
        return nullptr;
    auto *g = ctx->insertNewObject<CWTemplateGroup>(QStringLiteral("TemplateGroup"));
    g->setName(cwString(QStringLiteral("Untitled Group")));
    g->setUniqueId(newId());
    m_groupsExpanded = true;
    rebuildSources();
    // The new group is the chosen source, its name open for typing.
    if (const int row = rowOfGroup(g); row >= 0) {
        selectSourceRow(row);
        if (m_sourceView && m_sourceModel)
            m_sourceView->edit(m_sourceModel->index(row, 0));
    }
    return g;
}

int CWTemplateManager::rowOfGroup(const CWTemplateGroup *group) const
{
    for (qsizetype i = 0; i < m_sources.size(); ++i)
        if (m_sources.at(i).kind == CWSourceItem::Group && m_sources.at(i).group == group)
            return int(i);
    return -1;
}

void CWTemplateManager::renameGroup(CWTemplateGroup *group, const QString &name)
{
    if (!group || name.isEmpty()) {
        // The row shows the name it had.
        reloadSourceModel();
        return;
    }
    // The groups sort again: the source chosen before stays chosen.
    const CWSourceItem *before = selectedSource();
    CWTemplateGroup *chosenGroup = before ? before->group : nullptr;
    group->setName(name);
    saveTemplate();
    rebuildSources();
    if (chosenGroup)
        selectSourceRow(rowOfGroup(chosenGroup));
}

void CWTemplateManager::deleteGroup(CWTemplateGroup *group)
{
    if (platform::ManagedObjectContext *ctx = context(); ctx && group) {
        ctx->deleteObject(group);
        saveTemplate();
        rebuildSources();
    }
}

void CWTemplateManager::removeFromGroup(CWTemplate *t, CWTemplateGroup *group)
{
    if (!t || !group)
        return;
    group->removeTemplatesObject(t);
    saveTemplate();
    updateNodesCount();
}

QMimeData *CWTemplateManager::mimeDataForTemplates(const QList<CWTemplate *> &templates)
{
    registerDragType();
    QVariantList ids;
    for (CWTemplate *t : templates)
        ids << t->uniqueId();
    auto *data = new QMimeData;
    data->setData(platform::mimeTypeForPasteboardType(kJXDraggedTemplates),
                  platform::PropertyList::write(ids, platform::PlistFormat::Xml));
    return data;
}

bool CWTemplateManager::canAcceptDrop(const QMimeData *data, int row, int childIndex) const
{
    registerDragType();
    return data && platform::decodePasteboardData(data, kJXDraggedTemplates) && childIndex == -1 && row >= 0
        && row < m_sources.size() && m_sources.at(row).kind == CWSourceItem::Group && m_sources.at(row).group;
}

QMimeData *CWTemplateManager::dragDataForRows(const QModelIndexList &rows)
{
    // The dragged templates become the selection: a drop adds the selection.
    const QList<CWTemplate *> shown = arrangedTemplates(m_selectedRow, m_filterText);
    QList<CWTemplate *> dragged;
    QItemSelection selection;
    for (const QModelIndex &index : rows)
        if (index.row() >= 0 && index.row() < shown.size() && !dragged.contains(shown.at(index.row()))) {
            dragged << shown.at(index.row());
            selection.select(index, index);
        }
    if (dragged.isEmpty())
        return nullptr;
    if (m_browser && m_browser->selectionModel() && !selection.isEmpty()) {
        QItemSelectionModel *model = m_browser->selectionModel();
        model->select(selection, QItemSelectionModel::ClearAndSelect);
        if (!selection.contains(model->currentIndex()))
            model->setCurrentIndex(selection.indexes().constLast(), QItemSelectionModel::NoUpdate);
    }
    return mimeDataForTemplates(dragged);
}

bool CWTemplateManager::acceptDrop(const QMimeData *data, int row, int childIndex, const QList<CWTemplate *> &selected)
{
    if (!canAcceptDrop(data, row, childIndex))
        return false;
    CWTemplateGroup *group = m_sources.at(row).group;
    for (CWTemplate *t : selected)
        group->addTemplatesObject(t);
    saveTemplate();
    updateNodesCount();
    return true;
}

bool CWTemplateManager::saveTemplate()
{
    platform::ManagedObjectContext *ctx = context();
    if (!ctx)
        return false;
    platform::ObjectStoreError error;
    if (ctx->save(&error)) {
        if (m_table)
            m_table->viewport()->update();
        return true;
    }
    // The changes stay in the context; the user hears why they were not kept.
    platform::log(QStringLiteral("CWTemplateManager,saveTemplate error while saving:%1").arg(error.message));
    WFKManagedObjectContextAdditions::presentSaveError(error);
    return false;
}

QString CWTemplateManager::sourceImageName(CWSourceItem::Kind kind)
{
    switch (kind) {
    case CWSourceItem::All: return QStringLiteral("AllTemplates16");
    case CWSourceItem::Plain: return QStringLiteral("MailRich");
    case CWSourceItem::Html: return QStringLiteral("MailHtml");
    case CWSourceItem::Group: return QStringLiteral("Folder16");
    case CWSourceItem::Events: return QStringLiteral("MailEvent");
    case CWSourceItem::Tasks: return QStringLiteral("MailTask");
    default: return {};
    }
}

void CWTemplateManager::reloadSourceModel()
{
    if (!m_sourceModel)
        return;
    static_assert(int(CWSourceItem::Group) == CWSourceCell::GroupKind);
    const QScopedValueRollback reloading(m_reloadingSources, true);
    m_sourceModel->clear();
    for (const CWSourceItem &item : m_sources) {
        auto *row = new QStandardItem(item.name);
        row->setEditable(item.kind == CWSourceItem::Group);
        row->setSelectable(item.selectable);
        // A header is never the chosen source: a click on it changes nothing.
        row->setEnabled(item.selectable);
        const QString image = sourceImageName(item.kind);
        if (!image.isEmpty())
            row->setIcon(cwManagerImage(image));
        row->setData(item.isHeader(), CWSourceCell::HeaderRole);
        row->setData(item.number, CWSourceCell::NumberRole);
        row->setData(int(item.kind), CWSourceCell::KindRole);
        if (item.kind == CWSourceItem::GroupsHeader) {
            const bool hasGroups = std::any_of(m_sources.cbegin(), m_sources.cend(),
                                               [](const CWSourceItem &i) { return i.kind == CWSourceItem::Group; });
            row->setData(hasGroups, CWSourceCell::ExpandableRole);
            row->setData(m_groupsExpanded, CWSourceCell::ExpandedRole);
        }
        m_sourceModel->appendRow(row);
    }
    if (m_sourceView)
        for (qsizetype i = 0; i < m_sources.size(); ++i)
            m_sourceView->setRowHidden(int(i), {}, m_sources.at(i).kind == CWSourceItem::Group && !m_groupsExpanded);
    // The list is never without its chosen source: a reload (a new count,
    // a group made or renamed) shows the same row selected again.
    if (m_sourceView && m_selectedRow >= 0 && m_selectedRow < m_sourceModel->rowCount())
        m_sourceView->setCurrentIndex(m_sourceModel->index(m_selectedRow, 0));
}

void CWTemplateManager::setGroupsExpanded(bool expanded)
{
    if (expanded == m_groupsExpanded)
        return;
    m_groupsExpanded = expanded;
    // A folded group cannot stay the chosen source.
    const CWSourceItem *source = selectedSource();
    const bool chosenGroupFolds = !expanded && source && source->kind == CWSourceItem::Group;
    if (chosenGroupFolds)
        m_selectedRow = rowOf(CWSourceItem::All);
    reloadSourceModel();
    if (chosenGroupFolds)
        reloadBrowserView();
}

void CWTemplateManager::reloadBrowserView()
{
    if (!m_browserModel)
        return;
    const QScopedValueRollback reloading(m_reloadingBrowser, true);
    const QList<CWTemplate *> shown = arrangedTemplates(m_selectedRow, m_filterText);
    // The same templates in the same order are refreshed in place: the
    // selection, and the template open in the editor, stay.
    bool same = shown.size() == m_browserModel->rowCount();
    for (qsizetype row = 0; same && row < shown.size(); ++row)
        same = m_browserModel->item(int(row))->data(kTemplateRole).value<QObject *>() == shown.at(row);
    if (!same)
        m_browserModel->clear();
    // A row whose name is being typed in the table is left alone: a refresh
    // would put the stored name back in its field under the user's typing.
    const QWidget *focus = QApplication::focusWidget();
    const int editedRow
        = same && m_table && focus && m_table->viewport()->isAncestorOf(focus) ? m_table->currentIndex().row() : -1;
    for (qsizetype row = 0; row < shown.size(); ++row) {
        if (row == editedRow)
            continue;
        CWTemplate *t = shown.at(row);
        QStandardItem *item = same ? m_browserModel->item(int(row)) : new QStandardItem;
        item->setText(t->imageTitle());
        const QUrl image = t->imageRepresentation();
        item->setIcon(image.isEmpty() ? QIcon() : QIcon(image.toLocalFile()));
        item->setToolTip(t->imageSubtitle());
        item->setData(t->imageSubtitle(), WTKImageBrowserCell::SubtitleRole);
        item->setData(QVariant::fromValue<QObject *>(t), kTemplateRole);
        // What the table's cell shows.
        item->setData(t->subject().isEmpty() ? cwString(QStringLiteral("(No Subject)")) : t->subject(),
                      CWTemplateTextCell::SubtitleRole);
        item->setData(cwManagerImage(t->mode() == 2 ? QStringLiteral("MailHtml24") : QStringLiteral("MailRich24")),
                      CWTemplateTextCell::ImageRole);
        item->setData(invitationFlag(t->invitation()), CWTemplateTextCell::StatusImageRole);
        if (!same)
            m_browserModel->appendRow(item);
    }
}

QList<CWTemplate *> CWTemplateManager::selectedTemplates() const
{
    QList<CWTemplate *> out;
    if (!m_browser || !m_browser->selectionModel())
        return out;
    const QList<CWTemplate *> shown = arrangedTemplates(m_selectedRow, m_filterText);
    QModelIndexList rows = m_browser->selectionModel()->selectedIndexes();
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    for (const QModelIndex &i : rows)
        if (i.row() < shown.size())
            out << shown.at(i.row());
    return out;
}

void CWTemplateManager::filterActivated(const QString &text)
{
    if (text == m_filterText)
        return;
    m_filterText = text;
    if (m_filterField && m_filterField->text() != text)
        m_filterField->setText(text);
    reloadBrowserView();
}

int CWTemplateManager::sourceWidth()
{
    const double stored = platform::UserDefaults::standardUserDefaults().doubleForKey(kSourceTemplateWidth);
    return stored >= 100 && stored <= 300 ? int(stored) : 200;
}

int CWTemplateManager::preferredViewWidth() const
{
    if (!m_view || m_view->count() < 2)
        return sourceWidth();
    // The source list at its width, and the templates and editor at least as
    // wide as they can be.
    return sourceWidth() + m_view->handleWidth() + m_view->widget(1)->minimumSizeHint().width();
}

int CWTemplateManager::constrainedSourceWidth(int proposed)
{
    return std::clamp(proposed, 100, 300);
}

void CWTemplateManager::showAllTemplates()
{
    templateManagerView();
    m_selectedRow = rowOf(CWSourceItem::All);
    m_filterText.clear();
    if (m_filterField) {
        const QSignalBlocker quiet(m_filterField);
        m_filterField->clear();
    }
    if (m_sourceView && m_sourceModel)
        m_sourceView->setCurrentIndex(m_sourceModel->index(m_selectedRow, 0));
    reloadBrowserView();
}

void CWTemplateManager::selectTemplate(CWTemplate *t)
{
    templateManagerView();
    reloadBrowserView();
    // A template the chosen source does not show is looked for in all.
    if (!arrangedTemplates(m_selectedRow, m_filterText).contains(t))
        showAllTemplates();
    const qsizetype row = arrangedTemplates(m_selectedRow, m_filterText).indexOf(t);
    if (row >= 0)
        m_browser->setCurrentIndex(m_browserModel->index(int(row), 0));
}

QWidget *CWTemplateManager::madeTemplateManagerView() const
{
    return m_view.data();
}

QTreeView *CWTemplateManager::sourceView() const
{
    return m_sourceView.data();
}

WTKHeaderCellView *CWTemplateManager::templateTableHeader() const
{
    return m_tableHeader ? m_tableHeader->findChild<WTKHeaderCellView *>() : nullptr;
}

WTKBorderView *CWTemplateManager::templateTableCornerView() const
{
    return m_tableHeader ? m_tableHeader->findChild<WTKBorderView *>() : nullptr;
}

QListView *CWTemplateManager::templateTableView() const
{
    return m_table.data();
}

QSplitter *CWTemplateManager::templateSplitView() const
{
    return m_split.data();
}

CWTemplateImageBrowserView *CWTemplateManager::templateBrowserView() const
{
    return m_browser.data();
}

CWTemplateEditorController *CWTemplateManager::editor() const
{
    return m_editor.data();
}

CWLockButton *CWTemplateManager::tableButton() const
{
    return m_tableButton.data();
}

CWLockButton *CWTemplateManager::listButton() const
{
    return m_listButton.data();
}

QWidget *CWTemplateManager::templateManagerView()
{
    if (m_view)
        return m_view;
    // The source list beside the templates: the mail-like divider, locked
    // except while it is dragged (or the grip in the templates' bar is).
    auto *outer = new WTKSplitView;
    outer->setVertical(true);
    outer->setDirection(3);
    outer->setMailLikeSplitter(true);
    outer->lockSplitter();
    outer->setUnlockWhenDragging(true);
    m_view = outer;
    connect(
        QCoreApplication::instance(), &QCoreApplication::aboutToQuit, m_view.data(), &QObject::deleteLater);
    m_sourceView = new QTreeView(m_view);
    m_sourceView->setObjectName(QStringLiteral("templateSourceList"));
    m_sourceModel = new QStandardItemModel(m_sourceView);
    m_sourceView->setModel(m_sourceModel);
    // A group renamed in the list; the editor that wrote it is still
    // closing, so the rows are made again after it.
    connect(m_sourceModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (m_reloadingSources || !item || item->row() >= m_sources.size())
            return;
        const QPointer<CWTemplateGroup> group = m_sources.at(item->row()).group;
        const QString typed = item->text();
        if (!group || typed == group->name())
            return;
        QMetaObject::invokeMethod(this, [this, group, typed] {
            if (group)
                renameGroup(group, typed);
        }, Qt::QueuedConnection);
    });
    // Templates dropped on a group join it.
    m_sourceView->setAcceptDrops(true);
    m_sourceView->viewport()->setAcceptDrops(true);
    m_sourceView->viewport()->installEventFilter(this);
    m_sourceView->setHeaderHidden(true);
    m_sourceView->setRootIsDecorated(false);
    m_sourceView->setItemDelegate(new CWSourceCell(m_sourceView));
    m_sourceView->setFrameShape(QFrame::NoFrame);
    m_sourceView->installEventFilter(this);
    QPalette list = m_sourceView->palette();
    list.setColor(QPalette::Base, WFKColorAdditions::mailLikeBackgroundColor());
    m_sourceView->setPalette(list);
    auto *right = new QSplitter(Qt::Vertical, m_view);
    m_split = right;
    // The template area: the toggles over the picture grid or the table.
    auto *area = new QWidget(right);
    auto *areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    areaLayout->setSpacing(0);
    auto *bar = new QWidget(area);
    bar->setFixedHeight(22);
    bar->setAutoFillBackground(true);
    QPalette white = bar->palette();
    white.setColor(QPalette::Window, Qt::white);
    bar->setPalette(white);
    m_tableButton = new CWLockButton(bar);
    m_tableButton->setObjectName(QStringLiteral("tableButton"));
    m_tableButton->setIcon(cwManagerImage(QStringLiteral("TableMode")));
    m_listButton = new CWLockButton(bar);
    m_listButton->setObjectName(QStringLiteral("listButton"));
    m_listButton->setIcon(cwManagerImage(QStringLiteral("GridMode")));
    for (CWLockButton *b : { m_tableButton, m_listButton }) {
        b->setCheckable(true);
        b->setAutoRaise(true);
        b->setFixedSize(17, 16);
        b->setIconSize(QSize(16, 16));
    }
    m_tableButton->move(0, 5);
    m_listButton->move(17, 5);
    // The grip beside the toggles moves the source list's divider, within
    // the list's 100 to 300 points.
    auto *grip = new WTKSplitViewHandler(QRect(0, 0, WTKSplitViewHandler::kWidth, 22), bar);
    grip->setObjectName(QStringLiteral("templateSplitHandler"));
    grip->setFixedSize(WTKSplitViewHandler::kWidth, 22);
    grip->setMinWidth(100);
    grip->setMaxWidth(300);
    grip->setRefSplitView(outer);
    grip->move(36, 0);
    m_filterField = new QLineEdit(bar);
    m_filterField->setObjectName(QStringLiteral("templateFilterField"));
    m_filterField->setPlaceholderText(cwString(QStringLiteral("Filter Templates")));
    m_filterField->setClearButtonEnabled(true);
    m_filterField->setFixedHeight(20);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(56, 1, 4, 1);
    barLayout->addStretch();
    barLayout->addWidget(m_filterField);
    m_filterField->setFixedWidth(180);
    connect(m_filterField, &QLineEdit::textChanged, this, &CWTemplateManager::filterActivated);
    // The pictures' size: the zoom slider at the right of the bar.
    m_zoomSlider = new QSlider(Qt::Horizontal, bar);
    m_zoomSlider->setObjectName(QStringLiteral("templateZoomSlider"));
    m_zoomSlider->setRange(0, 100);
    m_zoomSlider->setFixedWidth(80);
    barLayout->addWidget(m_zoomSlider);
    m_browser = new CWTemplateImageBrowserView(area);
    m_zoomSlider->setValue(int(std::lround(m_browser->zoomValue() * 100)));
    connect(m_zoomSlider, &QSlider::valueChanged, this, &CWTemplateManager::zoomSliderActivated);
    auto *browserModel = new CWTemplateBrowserModel(m_browser);
    browserModel->dragType = platform::mimeTypeForPasteboardType(kJXDraggedTemplates);
    browserModel->dragData = [this](const QModelIndexList &rows) { return dragDataForRows(rows); };
    m_browserModel = browserModel;
    m_browser->setModel(m_browserModel);
    m_browser->setDragEnabled(true);
    m_browser->setDragDropMode(QAbstractItemView::DragOnly);
    m_browser->setDefaultDropAction(Qt::CopyAction);
    // The delegate hears of double and right clicks on the pictures.
    connect(m_browser, &CWTemplateImageBrowserView::doubleClickedAtIndex, this, [this](int index) {
        if (m_delegate)
            m_delegate->templateWasDoubleClickedAtIndex(this, index);
    });
    connect(m_browser, &CWTemplateImageBrowserView::rightClickedAtIndex, this, [this](int index, const QPoint &at) {
        if (m_delegate)
            m_delegate->templateWasRightClickedAtIndex(this, index, at);
    });
    connect(m_browserModel, &QStandardItemModel::itemChanged, this, &CWTemplateManager::tableNameEdited);
    m_browser->deleteCommand = [this] { deleteActivated(); };
    m_browser->deleteEnabled = [this] { return canDelete(); };
    m_table = new CWTemplateTableView(area);
    m_table->setObjectName(QStringLiteral("templateTableView"));
    m_table->setModel(m_browserModel);
    m_table->setSelectionModel(m_browser->selectionModel());
    m_table->setItemDelegate(new CWTemplateTextCell(m_table));
    m_table->setUniformItemSizes(true);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_table->installEventFilter(this);
    m_table->setDragEnabled(true);
    m_table->setDragDropMode(QAbstractItemView::DragOnly);
    m_table->setDefaultDropAction(Qt::CopyAction);
    // A double click on a selected row goes to the delegate; the table's
    // contextual menu is the delegate's.
    connect(m_table, &QListView::doubleClicked, this, [this](const QModelIndex &index) {
        if (m_delegate && index.isValid() && !selectedTemplates().isEmpty())
            m_delegate->templateWasDoubleClickedAtIndex(this, index.row());
    });
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (QMenu *menu = m_delegate ? m_delegate->contextualMenuFromTemplateManager(this) : nullptr)
            menu->popup(m_table->viewport()->mapToGlobal(at));
    });
    areaLayout->addWidget(bar);
    areaLayout->addWidget(m_browser, 1);
    // The table's only column is headed by the toolkit's separator-less
    // header, its title centred; it shows and hides with the table.
    // Above the always-shown scroller, the header's corner is a title-bar
    // border view of 16 points.
    m_tableHeader = new QWidget(area);
    auto *headerLayout = new QHBoxLayout(m_tableHeader);
    headerLayout->setContentsMargins(0, 0, 0, 0);
    headerLayout->setSpacing(0);
    auto *headerCell = new WTKHeaderCellView(WTKTableHeaderStyleNoSeparator, cwString(QStringLiteral("Templates")),
                                             Qt::AlignCenter, m_tableHeader);
    headerCell->setObjectName(QStringLiteral("templateTableHeader"));
    headerLayout->addWidget(headerCell, 1);
    auto *corner = new WTKBorderView(m_tableHeader);
    corner->setObjectName(QStringLiteral("templateTableCorner"));
    corner->setBorderMode(WTKBorderTitleBarMode);
    corner->setFixedSize(16, WTKHeaderCellView::kHeaderHeight);
    headerLayout->addWidget(corner);
    areaLayout->addWidget(m_tableHeader);
    areaLayout->addWidget(m_table, 1);
    // The white bottom bar under the templates, where the host adds its
    // buttons (addActionButton): the toolkit's blank background band with
    // its light line on the right edge.
    m_bottomBar = new WTKWhiteBackgroundView(area);
    m_bottomBar->setObjectName(QStringLiteral("templateBottomBar"));
    m_bottomBar->setFixedHeight(22);
    auto *bottomLayout = new QHBoxLayout(m_bottomBar);
    bottomLayout->setContentsMargins(4, 0, 4, 0);
    bottomLayout->setSpacing(4);
    bottomLayout->addStretch(1);
    areaLayout->addWidget(m_bottomBar);
    connect(m_tableButton, &QToolButton::clicked, this, &CWTemplateManager::tableActivated);
    connect(m_listButton, &QToolButton::clicked, this, &CWTemplateManager::listActivated);
    showTableOrGrid(platform::UserDefaults::standardUserDefaults().boolForKey(kDisplayTemplateAsTable));
    m_editor = new CWTemplateEditorController(this);
    connect(m_view.data(), &QObject::destroyed, m_editor.data(), &QObject::deleteLater);
    // A saved subject or body shows at once in the browser.
    m_editor->setSaveTemplate([this] {
        saveTemplate();
        reloadBrowserView();
    });
    right->addWidget(area);
    right->addWidget(m_editor->view());
    // The divider keeps 100 points for the templates and 200 for the editor.
    area->setMinimumHeight(100);
    m_editor->view()->setMinimumHeight(std::max(200, m_editor->view()->minimumHeight()));
    right->setCollapsible(0, false);
    right->setCollapsible(1, false);
    // The source list under its label; its width, 100 to 300 points, is kept.
    auto *sources = new QWidget(m_view);
    auto *sourcesLayout = new QVBoxLayout(sources);
    sourcesLayout->setContentsMargins(0, 0, 0, 0);
    sourcesLayout->setSpacing(0);
    auto *sourcesLabel = new QLabel(cwString(QStringLiteral("Sources")), sources);
    sourcesLabel->setObjectName(QStringLiteral("sourcesLabel"));
    sourcesLabel->setContentsMargins(8, 3, 4, 3);
    QFont labelFont = sourcesLabel->font();
    labelFont.setBold(true);
    labelFont.setPointSize(11);
    sourcesLabel->setFont(labelFont);
    sourcesLayout->addWidget(sourcesLabel);
    m_sourceView->setParent(sources);
    sourcesLayout->addWidget(m_sourceView, 1);
    sources->setMinimumWidth(100);
    sources->setMaximumWidth(300);
    m_view->addWidget(sources);
    m_view->addWidget(right);
    outer->addAdditionalEffectiveArea(grip, 0);
    m_view->setCollapsible(0, false);
    // The window's growth goes to the templates; the source list keeps its width.
    m_view->setStretchFactor(0, 0);
    m_view->setStretchFactor(1, 1);
    m_view->setSizes({ sourceWidth(), 600 });
    connect(m_view.data(), &QSplitter::splitterMoved, this, [this] {
        const int accepted = constrainedSourceWidth(m_view->sizes().value(0));
        platform::UserDefaults::standardUserDefaults().setDouble(accepted, kSourceTemplateWidth);
    });
    reloadSourceModel();
    reloadBrowserView();
    // The list never goes without its chosen source: a Ctrl-click on the
    // selected row leaves it selected.
    m_sourceView->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_sourceView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        QItemSelectionModel *selection = m_sourceView->selectionModel();
        if (!m_reloadingSources && !selection->hasSelection() && m_selectedRow >= 0
            && m_selectedRow < m_sourceModel->rowCount())
            selection->select(m_sourceModel->index(m_selectedRow, 0), QItemSelectionModel::Select);
    });
    connect(m_sourceView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &i) {
        m_selectedRow = i.row();
        reloadBrowserView();
    });
    // Template changes are logged when the debug default is on (read once).
    const bool debug = platform::UserDefaults::standardUserDefaults().boolForKey(QStringLiteral("CWTemplateManagerDebugEnabled"));
    // The editor holds the last of the selected templates (in the order
    // shown), whichever was clicked last; with none selected it holds none.
    connect(m_browser->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, debug] {
        if (m_reloadingBrowser)
            return;
        const QList<CWTemplate *> selected = selectedTemplates();
        CWTemplate *chosen = selected.isEmpty() ? nullptr : selected.last();
        if (!chosen && !m_editor->currentTemplate())
            return;
        if (debug)
            platform::log(QStringLiteral("-> [CWTemplateManager] template has changed %1")
                              .arg(chosen ? chosen->name() + QStringLiteral(" (") + chosen->uniqueId() + QLatin1Char(')')
                                          : QStringLiteral("(null)")));
        m_editor->loadWidgetsFromTemplate(chosen);
    });
    // The view opens on the first template, in the editor ready for work;
    // with no template at all the editor stays off.
    if (!m_browser->currentIndex().isValid() && m_browserModel->rowCount() > 0)
        m_browser->setCurrentIndex(m_browserModel->index(0, 0));
    return m_view;
}

// ---- Commands ----

const CWSourceItem *CWTemplateManager::selectedSource() const
{
    return m_selectedRow >= 0 && m_selectedRow < m_sources.size() ? &m_sources.at(m_selectedRow) : nullptr;
}

void CWTemplateManager::selectSourceRow(int row)
{
    m_selectedRow = row;
    if (m_sourceView && m_sourceModel && row >= 0 && row < m_sourceModel->rowCount())
        m_sourceView->setCurrentIndex(m_sourceModel->index(row, 0));
    reloadBrowserView();
}

CWNewTemplateSheet *CWTemplateManager::newTemplateSheet()
{
    if (!m_sheet) {
        m_sheet = new CWNewTemplateSheet(m_showInvitations, templateManagerView());
        connect(m_sheet, &QDialog::accepted, this, &CWTemplateManager::newTemplateSheetDone);
    }
    return m_sheet;
}

void CWTemplateManager::newTemplateActivated()
{
    newTemplateSheet()->openToCreate();
}

void CWTemplateManager::renameActivated()
{
    const QList<CWTemplate *> selected = selectedTemplates();
    if (selected.isEmpty())
        return;
    CWTemplate *t = selected.last();
    newTemplateSheet()->openToEdit(t->name(), t->mode(), t->invitation());
}

void CWTemplateManager::newTemplateSheetDone()
{
    const int modeIndex = m_sheet->modeIndex();
    const int type = m_sheet->typeIndex();
    const QString title = m_sheet->templateTitle();
    if (m_sheet->isEditing()) {
        const QList<CWTemplate *> selected = selectedTemplates();
        if (selected.isEmpty())
            return;
        CWTemplate *t = selected.last();
        applyEditSheet(t, modeIndex, type, title);
        // Edited, the template is shown among all of them.
        showAllTemplates();
        selectTemplate(t);
    } else {
        createNewTemplateWithModeAndTypeAndTitle(modeIndex * 2, type, title);
    }
}

bool CWTemplateManager::deleteActivated()
{
    const QList<CWTemplate *> selected = selectedTemplates();
    if (selected.isEmpty())
        return false;
    const QString name = selected.last()->name().isEmpty() ? cwString(QStringLiteral("(No Name)")) : selected.last()->name();
    const CWSourceItem *source = selectedSource();
    platform::AlertRequest request;
    if (source && source->kind == CWSourceItem::Group && source->group) {
        CWTemplateGroup *group = source->group;
        request.messageText = fillFormat(cwString(QStringLiteral("Do you want to delete “%@” or remove the template from the group “%@”?")),
                                         { name, group->name() });
        request.buttons = { cwString(QStringLiteral("Remove from Group")), cwString(QStringLiteral("Cancel")),
                            cwString(QStringLiteral("Delete")) };
        const int answer = platform::Alert::run(request, m_view).button;
        if (answer == 0) {
            for (CWTemplate *t : selected)
                group->removeTemplatesObject(t);
            saveTemplate();
        } else if (answer == 2) {
            deleteTemplates(selected);
        }
        updateNodesCount();
        reloadBrowserView();
        return true;
    }
    if (source && (source->kind == CWSourceItem::Events || source->kind == CWSourceItem::Tasks
                   || source->kind == CWSourceItem::InvitationsHeader)) {
        QApplication::beep();
        return false;
    }
    request.messageText = fillFormat(cwString(QStringLiteral("Are you sure you want to delete the template “%@”?")), { name });
    request.informativeText = cwString(QStringLiteral("This action cannot be undone."));
    request.buttons = { cwString(QStringLiteral("OK")), cwString(QStringLiteral("Cancel")) };
    if (platform::Alert::run(request, m_view).button == 0) {
        deleteTemplates(selected);
        reloadBrowserView();
    }
    return true;
}

bool CWTemplateManager::deleteGroupActivated()
{
    const CWSourceItem *source = selectedSource();
    if (!source || source->kind != CWSourceItem::Group || !source->group) {
        QApplication::beep();
        return false;
    }
    platform::AlertRequest request;
    request.messageText = fillFormat(cwString(QStringLiteral("Are you sure you want to delete the folder “%@” ?")), { source->name });
    request.informativeText = cwString(QStringLiteral("This action cannot be undone."));
    request.buttons = { cwString(QStringLiteral("OK")), cwString(QStringLiteral("Cancel")) };
    if (platform::Alert::run(request, m_view).button != 0)
        return true;
    m_groupsExpanded = true;
    deleteGroup(source->group);
    // The last remaining group, or All Templates.
    int row = rowOf(CWSourceItem::All);
    for (int i = 0; i < m_sources.size(); ++i)
        if (m_sources.at(i).kind == CWSourceItem::Group)
            row = i;
    selectSourceRow(row);
    return true;
}

void CWTemplateManager::showTableOrGrid(bool table)
{
    m_displayTable = table;
    if (!m_browser)
        return;
    m_browser->setVisible(!table);
    m_table->setVisible(table);
    m_tableHeader->setVisible(table);
    m_tableButton->setChecked(table);
    m_tableButton->setLock(table);
    m_listButton->setChecked(!table);
    m_listButton->setLock(!table);
}

void CWTemplateManager::tableActivated()
{
    showTableOrGrid(true);
    platform::UserDefaults::standardUserDefaults().setBool(true, kDisplayTemplateAsTable);
}

void CWTemplateManager::listActivated()
{
    showTableOrGrid(false);
    platform::UserDefaults::standardUserDefaults().setBool(false, kDisplayTemplateAsTable);
}

void CWTemplateManager::addActionButton(QWidget *button)
{
    templateManagerView();
    if (!button || !m_bottomBar)
        return;
    // In the order given, from the left; the stretch stays last.
    auto *bar = static_cast<QHBoxLayout *>(m_bottomBar->layout());
    bar->insertWidget(bar->count() - 1, button);
}

QWidget *CWTemplateManager::bottomBar() const
{
    return m_bottomBar.data();
}

QSlider *CWTemplateManager::zoomSlider() const
{
    return m_zoomSlider.data();
}

void CWTemplateManager::zoomSliderActivated(int value)
{
    if (m_browser)
        m_browser->setZoomValue(value / 100.0);
}

bool CWTemplateManager::eventFilter(QObject *watched, QEvent *event)
{
    // Templates dragged over the source list: only a group row takes them.
    if (m_sourceView && watched == m_sourceView->viewport()
        && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)) {
        auto *drag = static_cast<QDropEvent *>(event);
        const int row = m_sourceView->indexAt(drag->position().toPoint()).row();
        // Dragged templates are followed over every row; each row says yes or no.
        if (event->type() == QEvent::DragEnter) {
            registerDragType();
            if (platform::decodePasteboardData(drag->mimeData(), kJXDraggedTemplates)) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            return true;
        }
        if (!canAcceptDrop(drag->mimeData(), row, -1)) {
            drag->ignore();
            return true;
        }
        drag->setDropAction(Qt::CopyAction);
        if (event->type() == QEvent::Drop)
            acceptDrop(drag->mimeData(), row, -1, selectedTemplates());
        drag->accept();
        return true;
    }
    // A click on the groups header, when groups lie under it, folds them
    // away or brings them back.
    if (m_sourceView && watched == m_sourceView->viewport() && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const int row = m_sourceView->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint()).row();
        if (row >= 0 && row < m_sources.size() && m_sources.at(row).kind == CWSourceItem::GroupsHeader
            && m_sourceModel->index(row, 0).data(CWSourceCell::ExpandableRole).toBool()) {
            setGroupsExpanded(!m_groupsExpanded);
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            if (watched == m_sourceView) {
                deleteGroupActivated();
                return true;
            }
            if (watched == m_table) {
                deleteActivated();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
