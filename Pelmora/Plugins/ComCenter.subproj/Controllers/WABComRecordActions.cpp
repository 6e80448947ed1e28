#include "WABComRecordActions.h"

#include "WABComDocumentFiles.h"

#include "WABDynamicMenus.h"
#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectStep.h"
#include "WABRecordMenus.h"
#include "WABRecordPrintLauncher.h"

#include "WCMKCoreRecord.h"
#include "WCMKRecordManagerProtocol.h"

#include "Pelmora/Controllers/WABStringTables.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/KeyValueCoding.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Alert.h"
#include "platform/ui/FilePreviewPanel.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QMetaObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <algorithm>

namespace WABComRecordActions {

namespace {

QObject *windowController()
{
    return platform::ClassRegistry::sharedInstance(QStringLiteral("WABComCenterWindowController"));
}

void sendToWindows(const char *method, const QList<platform::ManagedObject *> &records)
{
    QObject *windows = windowController();
    if (!windows || records.isEmpty())
        return;
    QList<QObject *> objects;
    for (platform::ManagedObject *record : records)
        objects << record;
    QList<QObject *> cards;
    QMetaObject::invokeMethod(windows, method, Q_RETURN_ARG(QList<QObject *>, cards), Q_ARG(QList<QObject *>, objects));
}

// The file a record previews: a local file that exists, else nothing.
QString previewPath(platform::ManagedObject *object)
{
    auto *record = qobject_cast<WCMKCoreRecord *>(object);
    if (!record || !record->isQuickLookable())
        return {};
    const QUrl url = record->quickLookURL();
    return url.isLocalFile() && QFileInfo::exists(url.toLocalFile()) ? url.toLocalFile() : QString();
}

WABProjectLocalManager *projectManager()
{
    auto *model = qobject_cast<WABProjectLocalModel *>(platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    return model ? model->projectManager() : nullptr;
}

} // namespace

QMenu *actionsMenu(const MenuHost &host, QObject *receiver, QWidget *parent)
{
    using C = Command;
    auto *menu = new QMenu(parent);
    const auto add = [&](C command) {
        QAction *item = menu->addAction(WABComCenterCommands::commandTitle(command), receiver,
                                        [perform = host.perform, command] { perform(command); });
        item->setData(int(command));
        item->setEnabled(host.enabled(command));
        item->setShortcut(WABComCenterCommands::commandShortcut(command));
        item->setShortcutVisibleInContextMenu(true);
    };
    for (C command : {C::Open, C::Edit, C::QuickEdit, C::OpenInSeparateWindow})
        add(command);
    menu->addSeparator();
    for (C command : {C::AddChat, C::AddFax, C::AddMailing, C::AddCall, C::AddSms})
        add(command);
    menu->addSeparator();
    for (C command : {C::CreateEvent, C::CreateTask})
        add(command);
    menu->addSeparator();
    menu->addMenu(host.categories(menu));
    auto *projects = new QMenu(comString("Add to Project"), menu);
    host.fillProjects(projects, QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
    QObject::connect(projects, &QMenu::aboutToShow, receiver, [fill = host.fillProjects, projects] {
        fill(projects, QGuiApplication::keyboardModifiers().testFlag(Qt::AltModifier));
    });
    menu->addMenu(projects);
    menu->addSeparator();
    for (C command : {C::Print, C::QuickLook, C::Delete})
        add(command);
    return menu;
}

QMenu *categoryMenu(const QList<platform::ManagedObject *> &records, QObject *receiver,
                    const std::function<void(QAction *item)> &chosen, QWidget *parent, const QString &inspectorTable)
{
    auto *menu = new QMenu(comString("Categories"), parent);
    auto *one = records.size() == 1 ? qobject_cast<WCMKCoreRecord *>(records.first()) : nullptr;
    const QSet<QString> held = one ? one->categoryIds() : QSet<QString>();
    for (const WABDynamicMenus::Category &category : WABDynamicMenus::categoriesContainingType(8)) {
        QAction *item = menu->addAction(category.image, category.name);
        item->setData(category.category);
        item->setEnabled(!records.isEmpty());
        item->setCheckable(true);
        item->setChecked(one && held.contains(platform::valueForKey(category.category, QStringLiteral("uniqueId")).toString()));
        QObject::connect(item, &QAction::triggered, receiver, [chosen, item] { chosen(item); });
    }
    // The end every category menu has: "Edit Categories..." (the tasks'
    // text) and the inspector's item (the list's own table).
    WABRecordMenus::addCategoryMenuTail(menu, [&inspectorTable](const char *key) {
        return qstrcmp(key, "Edit Categories...") == 0 ? tasksString(key)
                                                        : platform::localizedString(key, inspectorTable);
    });
    return menu;
}

void fillProjectsMenu(QMenu *menu, const QList<WABProject *> &projects, bool enabled, QObject *receiver,
                      const std::function<void(WABProjectStep *)> &chosen, ProjectImages images)
{
    menu->clear();
    const auto add = [receiver, enabled, &chosen](QMenu *into, const QString &title, WABProjectStep *step) {
        QAction *item = into->addAction(title, receiver, [chosen, step = QPointer<WABProjectStep>(step)] {
            chosen(step);
        });
        item->setData(QVariant::fromValue<QObject *>(step));
        item->setEnabled(enabled && step);
        return item;
    };
    for (WABProject *project : projects) {
        const QString title = project->summary().isEmpty() ? comString("No Summary") : project->summary();
        QImage image = project->image();
        if (images == ProjectImages::Scaled && !image.isNull())
            image = image.scaled(16, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QIcon icon = image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
        const QList<WABProjectStep *> steps = project->steps();
        if (steps.isEmpty()) {
            add(menu, title, project->entireProcessStep())->setIcon(icon);
            continue;
        }
        QMenu *sub = menu->addMenu(icon, title);
        add(sub, comString("Entire Process"), project->entireProcessStep());
        sub->addSeparator();
        for (int i = 0; i < steps.size(); ++i) {
            const QString summary = steps.at(i)->summary();
            add(sub, summary.isEmpty() ? comString("Step %1").arg(i + 1) : summary, steps.at(i));
        }
    }
}

QList<WABProject *> everyProjectBySummary(QList<WABProject *> projects)
{
    projects.removeIf([](const WABProject *project) { return !project || project->isDeleted(); });
    std::stable_sort(projects.begin(), projects.end(),
                     [](const WABProject *a, const WABProject *b) { return a->summary() < b->summary(); });
    return projects;
}

bool addAsProjectResource(const QList<platform::ManagedObject *> &records, QObject *object, QWidget *parent,
                          const QString &command, SaveErrorLog log)
{
    auto *step = qobject_cast<WABProjectStep *>(object);
    WABProject *project = step ? step->project() : nullptr;
    if (!project || records.isEmpty())
        return false;
    QVariantList resources;
    for (platform::ManagedObject *record : records)
        resources << QVariant::fromValue<QObject *>(record);
    project->addAsResources(resources, step);
    WABProjectLocalManager *manager = projectManager();
    platform::ObjectStoreError error;
    if (manager && manager->saveToArchive(&error))
        return true;
    platform::log(QStringLiteral("%1%2 error during MOC save:%3\n%4")
                      .arg(command, log == SaveErrorLog::Dashed ? QStringLiteral(" -") : QString(),
                           error.message, error.description()));
    platform::AlertRequest request;
    request.messageText = comString("The project could not be saved.");
    request.informativeText = error.description();
    platform::Alert::show(request, parent);
    return false;
}

bool quickLook(const QList<platform::ManagedObject *> &records)
{
    if (records.size() != 1 || !WABComCenterCommands::selectionOf(records).quickLookable)
        return false;
    // The window the user works in stays the key window once the preview
    // shows: its list keeps the keys (the space bar closes the preview, the
    // arrows move it along the records).
    const QPointer<QWidget> keyWindow = QApplication::activeWindow();
    const bool done = platform::FilePreviewPanel::toggleSharedPanel(previewPath(records.first()));
    if (keyWindow && keyWindow->isVisible() && platform::FilePreviewPanel::sharedPanelExists()
        && platform::FilePreviewPanel::sharedPanel()->isVisible())
        keyWindow->activateWindow();
    return done;
}

void followSelectionWithPreview(const QList<platform::ManagedObject *> &records)
{
    if (!platform::FilePreviewPanel::sharedPanelExists() || !platform::FilePreviewPanel::sharedPanel()->isVisible())
        return;
    platform::FilePreviewPanel *panel = platform::FilePreviewPanel::sharedPanel();
    const QString path = records.size() == 1 ? previewPath(records.first()) : QString();
    if (path.isEmpty())
        panel->close();
    else
        panel->setFile(path);
}

void openRecordAs(WCMKCoreRecord *record, WABComCenterCommands::Opening opening, const std::function<void()> &quickEdit)
{
    using O = WABComCenterCommands::Opening;
    if (!record)
        return;
    switch (opening) {
    case O::EditInWindow:
        editInSeparateWindow({record});
        break;
    case O::ShowInWindow:
        openInSeparateWindow({record});
        break;
    case O::QuickEdit:
        if (quickEdit)
            quickEdit();
        break;
    case O::OpenOutside:
        if (WCMKRecordManagerProtocol *manager = record->kindManager())
            manager->openRecord(record);
        break;
    case O::FilesMenu:
    case O::Nothing:
        break;
    }
}

void openRecordFromCell(platform::ManagedObject *object, const QPoint &globalPosition, Qt::KeyboardModifiers modifiers,
                        QWidget *parent)
{
    auto *record = qobject_cast<WCMKCoreRecord *>(object);
    const WABComCenterCommands::Opening opening =
        WABComCenterCommands::openingFromCell(record, modifiers.testFlag(Qt::AltModifier));
    if (opening != WABComCenterCommands::Opening::FilesMenu) {
        openRecordAs(record, opening, {});
        return;
    }
    QMenu *files = WABComDocumentFiles::filesMenu(record, parent);
    files->setObjectName(QStringLiteral("WABComDocumentFilesMenu"));
    files->setAttribute(Qt::WA_DeleteOnClose);
    files->popup(globalPosition);
}

void editInSeparateWindow(const QList<platform::ManagedObject *> &records)
{
    sendToWindows("editInSeparateWindow", records);
}

void openInSeparateWindow(const QList<platform::ManagedObject *> &records)
{
    sendToWindows("openInSeparateWindow", records);
}

QObject *printRecords(const QList<platform::ManagedObject *> &records)
{
    QObjectList objects;
    for (platform::ManagedObject *record : records)
        objects << record;
    return WABRecordPrintLauncher::print(QStringLiteral("WABComPrintController"), objects);
}

} // namespace WABComRecordActions
