#pragma once

#include <QString>

namespace platform {

// Short sounds through the desktop's event-sound service (libcanberra). Both
// calls return at once; the sound plays on. They answer false when nothing
// will be heard: no such file, no such theme sound, no sound service.
class Sound
{
public:
    // A sound file (wav, ogg, ...), read from the path now.
    static bool playFile(const QString &path);
    // A sound of the freedesktop sound theme, by its name ("bell",
    // "complete", ...).
    static bool playThemeSound(const QString &name);
};

// Text read aloud with the user's default voice (speech-dispatcher).
class Speech
{
public:
    // Whether text this process asked for is still being spoken. The speech
    // service does not tell what other programs say, so only our own
    // utterances count.
    static bool isSpeaking();
    // Starts reading the text; false when the speech service is not there.
    static bool speak(const QString &text);
};

} // namespace platform
