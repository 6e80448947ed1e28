#pragma once

#include <QString>

// Notification names, information keys and capabilities of the Skype
// service; each text is its own name.
extern const QString SkypeServiceStatusChangedNotification;
extern const QString SkypePersonStatusChangedNotification;
extern const QString SkypePersonInfoChangedNotification;
extern const QString SkypeStatusImagesChangedAppearanceNotification;

extern const QString SkypePersonServiceNameKey;
extern const QString SkypePersonScreenNameKey;
extern const QString SkypePersonStatusKey;
extern const QString SkypePersonStatusMessageKey;
extern const QString SkypePersonCapabilitiesKey;
extern const QString SkypePersonIdleSinceKey;
extern const QString SkypePersonFirstNameKey;
extern const QString SkypePersonLastNameKey;
extern const QString SkypePersonEmailKey;
extern const QString SkypePersonPictureDataKey;
extern const QString SkypePersonAVBusyKey;

extern const QString SkypeCapabilityText;
extern const QString SkypeCapabilityDirectIM;
extern const QString SkypeCapabilityFileTransfer;
extern const QString SkypeCapabilityFileSharing;
extern const QString SkypeCapabilityAudioConference;
extern const QString SkypeCapabilityVideoConference;

// Person status numbers.
enum SkypePersonStatus {
    SkypeStatusUnknown = 0, // no status, logged out
    SkypeStatusOffline = 1,
    SkypeStatusIdle = 2,
    SkypeStatusAway = 3,
    SkypeStatusAvailable = 4,
    SkypeStatusInvisible = 6,
};

// Whether text may be used as a Skype name: more than 5 characters, and no
// white space or control character anywhere (such a character would end
// the command the name is put into and start another).
bool isValidSkypeScreenName(const QString &text);
