#include "WABProjectStepMenu.h"

#include "WABProject.h"
#include "WABProjectLocalManager.h"
#include "WABProjectLocalModel.h"
#include "WABProjectStep.h"

#include "platform/foundation/ClassRegistry.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/ui/Alert.h"

#include <QAction>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

#include <algorithm>

namespace WABProjectStepMenu {

void fill(QMenu *menu, const QList<WABProject *> &projects, const Text &text, QObject *receiver,
          const std::function<void(WABProjectStep *)> &chosen)
{
    if (!menu)
        return;
    menu->clear();
    const auto addStepItem = [receiver, &chosen](QMenu *into, const QString &title, WABProjectStep *step) {
        QAction *item = into->addAction(title);
        item->setData(QVariant::fromValue<QObject *>(step));
        QObject::connect(item, &QAction::triggered, receiver,
                         [chosen, step = QPointer<WABProjectStep>(step)] { chosen(step); });
        return item;
    };
    for (WABProject *project : projects) {
        if (!project)
            continue;
        const QString title = project->summary().isEmpty() ? text("No Summary") : project->summary();
        QAction *item = addStepItem(menu, title, project->entireProcessStep());
        const QImage image = project->image();
        if (!image.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
        const QList<WABProjectStep *> steps = project->steps();
        if (steps.isEmpty())
            continue;
        auto *submenu = new QMenu(title, menu);
        addStepItem(submenu, text("Entire Process"), project->entireProcessStep());
        submenu->addSeparator();
        for (int i = 0; i < steps.size(); ++i) {
            const QString summary = steps.at(i)->summary();
            addStepItem(submenu,
                        summary.isEmpty() ? text("Step %d").replace(QLatin1String("%d"), QString::number(i + 1)) : summary,
                        steps.at(i));
        }
        item->setMenu(submenu);
    }
}

QList<WABProject *> projectsForMenu(QList<WABProject *> projects, bool optionHeld)
{
    projects.removeIf([optionHeld](const WABProject *project) {
        return !project || project->boxIndex() == 1 || (optionHeld && project->status() != 8);
    });
    std::stable_sort(projects.begin(), projects.end(), [](const WABProject *a, const WABProject *b) {
        return QString::localeAwareCompare(a->summary().toCaseFolded(), b->summary().toCaseFolded()) < 0;
    });
    return projects;
}

void fillFromProjectStore(QMenu *menu, const Text &text, QObject *receiver,
                          const std::function<void(WABProjectStep *)> &chosen)
{
    auto *model = qobject_cast<WABProjectLocalModel *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABProjectLocalModel")));
    WABProjectLocalManager *manager = model && model->isOpen() ? model->projectManager() : nullptr;
    const QList<WABProject *> all =
        manager ? manager->findAllProjects().value_or(QList<WABProject *>()) : QList<WABProject *>();
    const bool optionHeld = QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    fill(menu, projectsForMenu(all, optionHeld), text, receiver, chosen);
}

bool saveProject(WABProject *project, const QString &command, QWidget *window)
{
    platform::ManagedObjectContext *context = project ? project->managedObjectContext() : nullptr;
    platform::ObjectStoreError error;
    if (!context || context->save(&error))
        return context != nullptr;
    platform::log(QStringLiteral("%1 - error during MOC save:%2\n%3").arg(command, error.message, error.description()));
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Critical;
    request.messageText = error.message.isEmpty() ? error.description() : error.message;
    platform::Alert::run(request, window);
    return false;
}

} // namespace WABProjectStepMenu
