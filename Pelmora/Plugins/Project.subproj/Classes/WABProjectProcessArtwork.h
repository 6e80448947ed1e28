#pragma once

#include <QImage>
#include <QString>

// The pictures of the process pane, drawn in code: the step status icons
// ("completedProject16", "inProcessProject16", "onHoldProject16",
// "overdueProject16"), the scroll buttons ("scroll_steps_leftF" … "…D"), the
// edit-step button ("stepEditNormal", "stepEditPressed"), the step band
// ("bgStepEdit"), the step panel's title bar ("babarre"), the pieces of a
// segment's number badge ("new_badge_left", "new_badge_middle",
// "new_badge_right") and the whole process's item ("entireprocess16"). A
// name may end in its file's extension (".tiff", ".tif").
namespace WABProjectProcessArtwork {

QImage image(const QString &name);

} // namespace WABProjectProcessArtwork
