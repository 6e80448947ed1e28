#pragma once

#include <QImage>
#include <QString>

// The pictures of the process pane, drawn in code: the step status icons
// ("completedProject16", "inProcessProject16", "onHoldProject16",
// "overdueProject16"), the scroll buttons ("scroll_steps_leftF" … "…D"), the
// edit-step button ("stepEditNormal", "stepEditPressed"), the step band
// ("bgStepEdit"), the step panel's title bar ("babarre") and the whole
// process's item ("entireprocess16").
namespace WABProjectProcessArtwork {

QImage image(const QString &name);

} // namespace WABProjectProcessArtwork
