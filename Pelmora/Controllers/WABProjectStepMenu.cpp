#include "WABProjectStepMenu.h"

#include "WABProject.h"
#include "WABProjectStep.h"

#include "WBRKCalendarElement.h"

#include "platform/foundation/Log.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/ui/Alert.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QPointer>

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

bool addResources(WABProjectStep *step, const QList<WBRKCalendarElement *> &elements, QWidget *window)
{
    WABProject *project = step ? step->project() : nullptr;
    if (!project)
        return false;
    for (WBRKCalendarElement *element : elements) {
        if (!element)
            continue;
        WBRKCalendarElement *source = element->kind() == WBRKCalendarElement::Kind::Generated
            ? element->sourceCalendarElement()
            : nullptr;
        project->addAsResource(QVariant::fromValue<QObject *>(source ? source : element), step);
    }
    return saveProject(project, QStringLiteral("addAsProjectResourceActivated:"), window);
}

} // namespace WABProjectStepMenu
