#pragma once

#include <QImage>
#include <QString>

// The images of invitation and reply rows, drawn here: an envelope for an
// invitation (a blue dot while it is new, a yellow warning sign when the
// user is not among its attendees), a round badge for a reply coloured by
// the answer (green accepted, red declined, orange tentative, blue
// delegated, green completed, blue in process, grey otherwise), and the
// two forms of the pending list's segment images with the source list's
// ("list_on", "list_off"). The task rows' names
// ("TaskReplyAccepted", "TaskInvitationNew"...) give the same images as
// the events'. Unknown names give a null image.
namespace WABInvitationImages {

QImage image(const QString &name, int size = 16);

} // namespace WABInvitationImages
