#include "WABProjectListModel.h"

#include "WABTrimmedValueTransformer.h"

#include "WTKListSupport.h"

#include "WABProjectCategories.h"
#include "WABProjectDrag.h"
#include "WABProjectListRules.h"

#include "WABProject.h"
#include "WABProjectLabels.h"

#include "WABLabelRowColors.h"
#include "WABProjectBrowserRules.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ArrayController.h"
#include "platform/ui/PasteboardTypes.h"

#include <QFont>
#include <QMimeData>

#include <algorithm>

namespace {

WABProject *projectAt(const platform::ArrayController *controller, int row)
{
    return qobject_cast<WABProject *>(controller->arrangedObjectAt(row).value<QObject *>());
}

} // namespace

WABProjectListModel::WABProjectListModel(platform::ArrayController *controller, const QStringList &identifiers,
                                         QObject *parent)
    : platform::ArrangedObjectsModel(controller, identifiers, parent)
{
}

namespace {

const QLatin1String kCustomFieldPrefix("customFieldValueForLabel:");

} // namespace

QStringList WABProjectListModel::defaultColumnIdentifiers()
{
    return {QStringLiteral("status"),       QStringLiteral("overdue"),   QStringLiteral("hasNote"),
            QStringLiteral("beforedue"),    QStringLiteral("summary"),   QStringLiteral("priority"),
            QStringLiteral("dtstart"),      QStringLiteral("dtend"),     QStringLiteral("completedDate"),
            QStringLiteral("primaryCategoryId"), QStringLiteral("percentComplete"), QStringLiteral("location"),
            QStringLiteral("url"),          QStringLiteral("contacts"),  QStringLiteral("files")};
}

QStringList WABProjectListModel::allColumnIdentifiers(const QStringList &customFieldLabels)
{
    QStringList identifiers = defaultColumnIdentifiers();
    for (const QString &label : customFieldLabels)
        if (!label.isEmpty() && !identifiers.contains(customFieldColumn(label)))
            identifiers.append(customFieldColumn(label));
    return identifiers;
}

QString WABProjectListModel::customFieldColumn(const QString &label)
{
    return kCustomFieldPrefix + label;
}

bool WABProjectListModel::isCustomFieldColumn(const QString &identifier)
{
    return identifier.startsWith(kCustomFieldPrefix);
}

QString WABProjectListModel::sortKey(const QString &identifier)
{
    if (identifier == QLatin1String("overdue") || identifier == QLatin1String("hasNote")
        || identifier == QLatin1String("contacts") || identifier == QLatin1String("files"))
        return {};
    return identifier;
}

namespace {

// Column identifier, name in the saved layout.
const std::pair<QLatin1String, QLatin1String> kSavedColumnNames[] = {
    {QLatin1String("beforedue"), QLatin1String("beforeDue")},
    {QLatin1String("primaryCategoryId"), QLatin1String("category")},
};

} // namespace

QString WABProjectListModel::savedColumnName(const QString &identifier)
{
    for (const auto &[column, saved] : kSavedColumnNames)
        if (identifier == column)
            return saved;
    return identifier;
}

QString WABProjectListModel::columnOfSavedName(const QString &name)
{
    for (const auto &[column, saved] : kSavedColumnNames)
        if (name == saved)
            return column;
    return name;
}

QString WABProjectListModel::headerTitle(const QString &identifier)
{
    static const QHash<QString, QString> titles{
        {QStringLiteral("status"), QStringLiteral("Status")},
        {QStringLiteral("overdue"), QStringLiteral("Overdue")},
        {QStringLiteral("hasNote"), QStringLiteral("Has Comments")},
        {QStringLiteral("beforedue"), QStringLiteral("Before due")},
        {QStringLiteral("summary"), QStringLiteral("Summary")},
        {QStringLiteral("priority"), QStringLiteral("Priority")},
        {QStringLiteral("dtstart"), QStringLiteral("Start date")},
        {QStringLiteral("dtend"), QStringLiteral("End date")},
        {QStringLiteral("completedDate"), QStringLiteral("Completed")},
        {QStringLiteral("primaryCategoryId"), QStringLiteral("Primary Category")},
        {QStringLiteral("percentComplete"), QStringLiteral("Percent Complete")},
        {QStringLiteral("location"), QStringLiteral("Location")},
        {QStringLiteral("url"), QStringLiteral("Url")},
        {QStringLiteral("contacts"), QStringLiteral("Contacts")},
        {QStringLiteral("files"), QStringLiteral("Files")},
    };
    if (isCustomFieldColumn(identifier))
        return identifier.mid(kCustomFieldPrefix.size());
    const auto found = titles.constFind(identifier);
    return found == titles.constEnd() ? identifier : WABProjectLocalizedString(*found);
}

QString WABProjectListModel::headerImageName(const QString &identifier)
{
    if (identifier == QLatin1String("status"))
        return QStringLiteral("flagged_header");
    if (identifier == QLatin1String("overdue"))
        return QStringLiteral("warning_header");
    if (identifier == QLatin1String("hasNote"))
        return QStringLiteral("hasnote_header");
    return {};
}

namespace {

const WABTableColumns::Column *knownColumn(const QString &identifier)
{
    // identifier, header, minimum, first width, maximum, edited in place.
    static const QList<WABTableColumns::Column> columns{
        {QStringLiteral("status"), {}, 30, 30, 30, false},
        {QStringLiteral("overdue"), {}, 20, 20, 20, false},
        {QStringLiteral("hasNote"), {}, 20, 20, 20, false},
        {QStringLiteral("beforedue"), {}, 40, 50, 200, false},
        {QStringLiteral("summary"), {}, 90, 220, 800, true},
        {QStringLiteral("priority"), {}, 86, 86, 86, false},
        {QStringLiteral("dtstart"), {}, 70, 90, 100, true},
        {QStringLiteral("dtend"), {}, 70, 90, 100, false},
        {QStringLiteral("completedDate"), {}, 70, 80, 80, false},
        {QStringLiteral("primaryCategoryId"), {}, 70, 120, 250, true},
        // At least 70, and as wide as its title.
        {QStringLiteral("percentComplete"), {}, 70, 0, 70, true},
        {QStringLiteral("location"), {}, 70, 100, 200, true},
        {QStringLiteral("url"), {}, 70, 100, 200, true},
        // A flag under a title: as wide as its title.
        {QStringLiteral("contacts"), {}, 24, 0, 24, false},
        {QStringLiteral("files"), {}, 24, 34, 60, false},
    };
    return WABTableColumns::find(columns, identifier);
}

bool isEditableColumn(const QString &identifier)
{
    const WABTableColumns::Column *known = knownColumn(identifier);
    return known ? known->editable : WABProjectListModel::isCustomFieldColumn(identifier);
}

} // namespace

WABTableColumns::Column WABProjectListModel::column(const QString &identifier)
{
    if (const WABTableColumns::Column *found = knownColumn(identifier)) {
        WABTableColumns::Column column = *found;
        column.header = headerTitle(identifier);
        return column;
    }
    // A custom-field column, or one this list does not know.
    return {identifier, headerTitle(identifier), 50, 100, 250, isCustomFieldColumn(identifier)};
}

void WABProjectListModel::setBox(int box)
{
    if (m_box == box)
        return;
    m_box = box;
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

QVariant WABProjectListModel::data(const QModelIndex &index, int role) const
{
    const platform::ArrayController *controller = arrayController();
    if (!index.isValid() || !controller || index.row() >= controller->count())
        return {};
    WABProject *project = projectAt(controller, index.row());
    const QString identifier = columnKeyPaths().value(index.column());
    if (!project || role == ObjectRole)
        return platform::ArrangedObjectsModel::data(index, role);
    switch (role) {
    case SubTitleRole:
        return project->textualDescription();
    case OverdueImageRole:
        return WABProjectListRules::overdueImageName(project->status(), project->dtend(), m_box, now());
    case StatusFlagRole:
        return WABProjectListRules::statusFlag(project->valueForKey(QStringLiteral("status")), m_statusMode);
    case StatusEnabledRole:
        return m_box != 1 && m_box != -1 && !(m_isQuickEdited && m_isQuickEdited(project));
    case FlagImageRole:
        if (identifier == QLatin1String("hasNote"))
            return project->hasNote() ? QStringLiteral("HasNote") : QString();
        if (identifier == QLatin1String("contacts"))
            return project->contacts().isEmpty() ? QString() : QStringLiteral("contact_resources_step");
        return QString();
    case Qt::ForegroundRole: {
        const WABProjectCategories::Category category
            = WABProjectCategories::categoryForUniqueId(project->primaryCategoryId());
        const platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
        return WABLabelRowColors::textColor(category.isNone ? QColor() : category.color,
                                            defaults.boolForKey(QStringLiteral("WABLabelControllerColorText")),
                                            m_isQuickEdited && m_isQuickEdited(project));
    }
    case CategoryColorRole: {
        const WABProjectCategories::Category category
            = WABProjectCategories::categoryForUniqueId(project->primaryCategoryId());
        return category.isNone ? QVariant() : QVariant(category.color);
    }
    case Qt::DisplayRole:
        break;
    case Qt::EditRole:
        // What the editor of the cell starts from.
        if (identifier == QLatin1String("summary"))
            return project->summary();
        if (identifier == QLatin1String("dtstart")) {
            const QDateTime start = project->dtstart();
            return start.isValid() ? start.date() : now().date();
        }
        if (identifier == QLatin1String("percentComplete"))
            return qRound(project->percentComplete());
        // The category by its id ("0": none), which the pop-up selects.
        if (identifier == QLatin1String("primaryCategoryId"))
            return WABProjectCategories::categoryForUniqueId(project->primaryCategoryId()).uniqueId;
        if (isEditableColumn(identifier))
            return platform::ArrangedObjectsModel::data(index, Qt::DisplayRole).toString();
        return {};
    default:
        return {};
    }
    if (identifier == QLatin1String("summary"))
        return WABTrimmedValueTransformer::oneLine(project->summary());
    if (identifier == QLatin1String("status") || identifier == QLatin1String("overdue")
        || identifier == QLatin1String("priority") || identifier == QLatin1String("hasNote")
        || identifier == QLatin1String("contacts"))
        return {};
    if (identifier == QLatin1String("files")) {
        const qsizetype count = project->files().size();
        return count ? QString::number(count) : QString();
    }
    if (identifier == QLatin1String("beforedue"))
        return WABProjectListRules::beforeDueText(project->status(), project->beforedue(now()),
                                                  project->dtend().isValid(), m_box);
    if (identifier == QLatin1String("dtstart") || identifier == QLatin1String("dtend")
        || identifier == QLatin1String("completedDate")) {
        // The browser base's relative dates ("Today", "Tomorrow"...).
        return WABProjectBrowserRules::dateCellTitle(project->valueForKey(identifier).toDateTime(), now());
    }
    if (identifier == QLatin1String("primaryCategoryId"))
        return WABProjectCategories::categoryForUniqueId(project->primaryCategoryId()).name;
    if (identifier == QLatin1String("percentComplete"))
        return QStringLiteral("%1 %").arg(qRound(project->percentComplete()));
    return platform::ArrangedObjectsModel::data(index, role);
}

QVariant WABProjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::ToolTipRole)) {
        const QString identifier = columnKeyPaths().value(section);
        // A header shown as a picture is named by its tool tip (the column menu too).
        const bool picture = !headerImageName(identifier).isEmpty();
        if (role == Qt::DisplayRole)
            return picture ? QString() : headerTitle(identifier);
        return picture ? headerTitle(identifier) : QVariant();
    }
    // The priority's title stands centred over its level squares.
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole
        && columnKeyPaths().value(section) == QLatin1String("priority"))
        return int(Qt::AlignCenter);
    return platform::ArrangedObjectsModel::headerData(section, orientation, role);
}

void WABProjectListModel::setCellEditing(MayEdit mayEdit, CommitEdit commit)
{
    m_mayEdit = std::move(mayEdit);
    m_commitEdit = std::move(commit);
}

bool WABProjectListModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The status check box and the priority squares are the list's controls:
    // both change a project of an enabled row (the active box, not quick-edited).
    if (role == StatusFlagRole || role == PriorityLevelRole) {
        const std::function<void(WABProject *, int)> &apply = role == StatusFlagRole ? m_statusFromCheck : m_priorityChosen;
        WABProject *project = index.isValid() ? projectAt(arrayController(), index.row()) : nullptr;
        if (!project || !apply || !index.data(StatusEnabledRole).toBool())
            return false;
        apply(project, value.toInt());
        // The save may have arranged the list anew (a status filter drops the row).
        if (index.row() < rowCount())
            Q_EMIT dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
        return true;
    }
    if (role != Qt::EditRole || !index.isValid() || !m_commitEdit || !(flags(index) & Qt::ItemIsEditable))
        return false;
    WABProject *project = projectAt(arrayController(), index.row());
    if (!project || !m_commitEdit(project, columnKeyPaths().value(index.column()), value))
        return false;
    Q_EMIT dataChanged(index.siblingAtColumn(0), index.siblingAtColumn(columnCount() - 1));
    return true;
}

Qt::ItemFlags WABProjectListModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = platform::ArrangedObjectsModel::flags(index);
    const QString identifier = columnKeyPaths().value(index.column());
    if (index.isValid() && identifier != QLatin1String("status") && identifier != QLatin1String("priority"))
        flags |= Qt::ItemIsDragEnabled;
    if (index.isValid() && m_mayEdit && isEditableColumn(identifier) && arrayController()
        && index.row() < arrayController()->count()) {
        const WABProject *project = projectAt(arrayController(), index.row());
        if (project && m_mayEdit(project, identifier))
            flags |= Qt::ItemIsEditable;
    }
    return flags;
}

QStringList WABProjectListModel::mimeTypes() const
{
    WABProjectDrag::registerTypes();
    return {platform::mimeTypeForPasteboardType(QString::fromLatin1(WABProjectDrag::kUriType)),
            platform::mimeTypeForPasteboardType(QString::fromLatin1(WABProjectDrag::kUidType))};
}

QMimeData *WABProjectListModel::mimeData(const QModelIndexList &indexes) const
{
    QList<WABProject *> projects;
    const QList<int> rows = WTKSortedDistinctRows(indexes);
    for (int row : std::as_const(rows))
        if (auto *project = qobject_cast<WABProject *>(arrayController()->arrangedObjectAt(row).value<QObject *>()))
            projects.append(project);
    return projects.isEmpty() ? nullptr : WABProjectDrag::mimeDataForProjects(projects);
}
