#include "WABCalendarImportEngine.h"

#include "WBRKEvent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopedValueRollback>

namespace {

bool isFilePath(const QString &path)
{
    return path.endsWith(QLatin1String(".ics")) || path.endsWith(QLatin1String(".vcs"));
}

bool wantsSomething(const QVariantMap &node)
{
    return node.value(QStringLiteral("importTasks")).toBool() || node.value(QStringLiteral("importEvents")).toBool();
}

} // namespace

WABCalendarImportEngine::WABCalendarImportEngine(QObject *parent)
    : WBRKICSImporterManager(parent)
{
}

WABCalendarImportEngine::~WABCalendarImportEngine() = default;

void WABCalendarImportEngine::cancelImport()
{
    m_cancel = true;
}

bool WABCalendarImportEngine::importNodes(const QVariantList &nodes, bool createCategories)
{
    if (m_running)
        return false;
    QScopedValueRollback running(m_running, true);
    m_perFile = m_observer && m_observer->importerShouldNotifyProgressForEachFile(this);
    m_cancel = false;
    m_createCategories = createCategories;
    m_outcomes.clear();
    for (const QVariant &value : nodes) {
        if (m_cancel)
            break;
        m_node = value.toMap();
        m_nodeCategory.clear();
        m_categoryMade = false;
        const QString path = m_node.value(QStringLiteral("path")).toString();
        if (isFilePath(path)) {
            if (QFileInfo::exists(path)) {
                // A calendar kept in one file (the desktop's local calendars)
                // is one step of a per-file progress.
                if (m_perFile && m_observer)
                    m_observer->importerWillStartImportingNode(this, m_node, 2, 0, 1);
                importFile(m_node, path);
            } else if (wantsSomething(m_node)) {
                m_outcomes.append({path, WBRKICSImporter::FileCheck::Verdict::Unreadable});
            }
        } else {
            const QDir events(QDir(path).filePath(QStringLiteral("Events")));
            const QStringList entries = events.exists() ? events.entryList(QDir::Files, QDir::Name) : QStringList();
            for (int i = 0; i < entries.size() && !m_cancel; ++i) {
                if (m_perFile && m_observer)
                    m_observer->importerWillStartImportingNode(this, m_node, 2, i, int(entries.size()));
                importFile(m_node, events.filePath(entries.at(i)));
            }
        }
        if (m_observer)
            m_observer->importerDidFinishImportingFile(this, path);
    }
    if (m_observer)
        m_observer->importerDidFinishImporting(this, m_cancel);
    m_categoryToAssign.clear();
    return true;
}

void WABCalendarImportEngine::importFile(const QVariantMap &node, const QString &path)
{
    if (!wantsSomething(node))
        return;
    const bool tasks = node.value(QStringLiteral("importTasks")).toBool();
    const bool events = node.value(QStringLiteral("importEvents")).toBool();
    const WBRKICSImporter::FileCheck check = WBRKICSImporter::checkFileAtPath(path);
    m_outcomes.append({path, check.verdict});
    if (check.verdict != WBRKICSImporter::FileCheck::Verdict::Importable)
        return;
    const std::unique_ptr<WBRKICSImporter> importer = WBRKICSImporter::newImporter();
    importer->setDelegate(this);
    importer->setTodoManager(tasks ? todoManager() : nullptr);
    importer->setEventManager(events ? eventManager() : nullptr);
    m_counts[0] = m_counts[1] = 0;
    m_indexes[0] = m_indexes[1] = 0;
    importer->importFileAtPath(path);
    if (m_cancel && m_observer)
        m_observer->importerDidCancelImporting(this);
    _importingElementsAtPathDidFinishWithSuccess(path, true);
}

bool WABCalendarImportEngine::importerShouldImportCalendarElementComponent(WBRKICSImporter *, icalcomponent *root)
{
    // The counts of the file give the progress of each kind.
    const WBRKICSImporter::Contents contents = WBRKICSImporter::contentsOf(root);
    m_counts[0] = contents.todos;
    m_counts[1] = contents.events;
    const bool publish = contents.published;
    const bool wanted = (m_node.value(QStringLiteral("importTasks")).toBool() && m_counts[0] > 0)
        || (m_node.value(QStringLiteral("importEvents")).toBool() && m_counts[1] > 0);
    if (publish && wanted && m_createCategories && !m_categoryMade && m_categoryMaker) {
        m_categoryMade = true;
        m_nodeCategory = m_categoryMaker(m_node);
    }
    return publish;
}

QString WABCalendarImportEngine::categoryUniqueIdForImportedCalendarElement(WBRKCalendarElement *, WBRKICSImporter *)
{
    return m_nodeCategory.isEmpty() ? m_categoryToAssign : m_nodeCategory;
}

void WABCalendarImportEngine::importerDidImportElement(WBRKICSImporter *importer, WBRKCalendarElement *element)
{
    WBRKICSImporterManager::importerDidImportElement(importer, element);
    const int kind = qobject_cast<WBRKEvent *>(element) ? 1 : 0;
    if (!m_outcomes.isEmpty() && !element->isRecurrence())
        ++(kind == 1 ? m_outcomes.last().events : m_outcomes.last().tasks);
    if (!m_perFile && m_observer)
        m_observer->importerWillStartImportingNode(this, m_node, kind, m_indexes[kind], m_counts[kind]);
    ++m_indexes[kind];
    // Every second element lets a click on the progress panel's cancel
    // button through; the running flag refuses a second run meanwhile.
    if (++m_imported % 2 == 0 && QCoreApplication::instance())
        QCoreApplication::processEvents();
    if (m_cancel)
        importer->cancel();
}
