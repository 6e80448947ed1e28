#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The decisions of the event and task inspectors, as plain functions.
namespace WCLKDetailsRows {

// The keys of the row map, in the order of their rows.
QStringList taskKeys();
QStringList eventKeys();

enum class Banner { SendInvitation, SendUpdate, SendStatus, MissingAttendee };

struct BannerState
{
    bool dialogViewsEnabled = true;
    bool sendInvitation = false;
    bool sendUpdate = false;
    bool sendStatus = false;
    // The delegate found the user among the attendees of the invitation.
    bool hasMeAsAttendee = false;
};

// The banners shown, top to bottom: none while the dialog views are off;
// the reply banner becomes the missing-attendee banner when the invitation
// does not list the user.
QList<Banner> visibleBanners(const BannerState &state);

// The strings-table keys of a banner's message and button (no button for
// the missing-attendee banner).
QString bannerMessageKey(Banner banner);
QString bannerButtonKey(Banner banner);

} // namespace WCLKDetailsRows
