#include "SkypeConstants.h"

#define SKYPE_CONSTANT(name) const QString name = QStringLiteral(#name)

SKYPE_CONSTANT(SkypeServiceStatusChangedNotification);
SKYPE_CONSTANT(SkypePersonStatusChangedNotification);
SKYPE_CONSTANT(SkypePersonInfoChangedNotification);
SKYPE_CONSTANT(SkypeStatusImagesChangedAppearanceNotification);
SKYPE_CONSTANT(SkypePersonServiceNameKey);
SKYPE_CONSTANT(SkypePersonScreenNameKey);
SKYPE_CONSTANT(SkypePersonStatusKey);
SKYPE_CONSTANT(SkypePersonStatusMessageKey);
SKYPE_CONSTANT(SkypePersonCapabilitiesKey);
SKYPE_CONSTANT(SkypePersonIdleSinceKey);
SKYPE_CONSTANT(SkypePersonFirstNameKey);
SKYPE_CONSTANT(SkypePersonLastNameKey);
SKYPE_CONSTANT(SkypePersonEmailKey);
SKYPE_CONSTANT(SkypePersonPictureDataKey);
SKYPE_CONSTANT(SkypePersonAVBusyKey);
SKYPE_CONSTANT(SkypeCapabilityText);
SKYPE_CONSTANT(SkypeCapabilityDirectIM);
SKYPE_CONSTANT(SkypeCapabilityFileTransfer);
SKYPE_CONSTANT(SkypeCapabilityFileSharing);
SKYPE_CONSTANT(SkypeCapabilityAudioConference);
SKYPE_CONSTANT(SkypeCapabilityVideoConference);

#undef SKYPE_CONSTANT

bool isValidSkypeScreenName(const QString &text)
{
    if (text.size() <= 5)
        return false;
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format
            || c.category() == QChar::Separator_Line || c.category() == QChar::Separator_Paragraph)
            return false;
    }
    return true;
}
