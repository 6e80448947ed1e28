#include "Sound.h"

#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

#include <canberra.h>
#include <libspeechd.h>

#include <atomic>

namespace platform {

namespace {

// libcanberra (with the decoders and sound-theme libraries it loads) and the
// speech-dispatcher client are opened on the first sound or utterance, not
// when the program starts: most sessions play none. Missing, either one
// reads as no sound service.
struct EventSounds
{
    decltype(&ca_context_create) create = nullptr;
    decltype(&ca_context_change_props) changeProps = nullptr;
    decltype(&ca_context_play) play = nullptr;
};

struct SpeechClient
{
    decltype(&spd_open) open = nullptr;
    decltype(&spd_set_notification_on) notifyOn = nullptr;
    decltype(&spd_say) say = nullptr;
};

// Sets `function` to the library's function `name`; false when it has none.
template <typename Function>
bool resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
    return function != nullptr;
}

// The library stays loaded for the process once opened: the pointers are
// used from then on, and the speech client's thread runs inside it.
const EventSounds *eventSounds()
{
    static const EventSounds *sounds = []() -> const EventSounds * {
        static EventSounds resolved;
        QLibrary library(QStringLiteral("canberra"), 0);
        if (library.load() && resolve(library, "ca_context_create", resolved.create)
            && resolve(library, "ca_context_change_props", resolved.changeProps)
            && resolve(library, "ca_context_play", resolved.play))
            return &resolved;
        return nullptr;
    }();
    return sounds;
}

const SpeechClient *speechClient()
{
    static const SpeechClient *client = []() -> const SpeechClient * {
        static SpeechClient resolved;
        QLibrary library(QStringLiteral("speechd"), 2);
        if (library.load() && resolve(library, "spd_open", resolved.open)
            && resolve(library, "spd_set_notification_on", resolved.notifyOn)
            && resolve(library, "spd_say", resolved.say))
            return &resolved;
        return nullptr;
    }();
    return client;
}

// One event-sound context for the process, made on first use; null when the
// library cannot make one.
ca_context *soundContext()
{
    static ca_context *context = []() -> ca_context * {
        const EventSounds *sounds = eventSounds();
        ca_context *made = nullptr;
        if (!sounds || sounds->create(&made) != CA_SUCCESS)
            return nullptr;
        sounds->changeProps(made, CA_PROP_APPLICATION_NAME, "Pelmora", nullptr);
        return made;
    }();
    return context;
}

std::atomic<int> utterancesUnderWay{0};

void utteranceEnded(size_t, size_t, SPDNotificationType)
{
    if (utterancesUnderWay.load() > 0)
        --utterancesUnderWay;
}

// The connection to the speech service, opened on first use; the service's
// notifications of ends arrive on its own thread.
SPDConnection *speechConnection()
{
    static QMutex lock;
    static SPDConnection *connection = nullptr;
    static bool tried = false;
    QMutexLocker locker(&lock);
    if (!tried) {
        tried = true;
        const SpeechClient *client = speechClient();
        connection = client ? client->open("Pelmora", "reminder", nullptr, SPD_MODE_THREADED) : nullptr;
        if (connection) {
            connection->callback_end = utteranceEnded;
            connection->callback_cancel = utteranceEnded;
            client->notifyOn(connection, SPD_END);
            client->notifyOn(connection, SPD_CANCEL);
        }
    }
    return connection;
}

} // namespace

bool Sound::playFile(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile() || !file.isReadable())
        return false;
    ca_context *context = soundContext();
    return context
        && eventSounds()->play(context, 0, CA_PROP_MEDIA_FILENAME,
                               QFile::encodeName(file.absoluteFilePath()).constData(), nullptr)
        == CA_SUCCESS;
}

bool Sound::playThemeSound(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    ca_context *context = soundContext();
    return context
        && eventSounds()->play(context, 0, CA_PROP_EVENT_ID, name.toUtf8().constData(), nullptr) == CA_SUCCESS;
}

bool Speech::isSpeaking()
{
    return utterancesUnderWay.load() > 0;
}

bool Speech::speak(const QString &text)
{
    if (text.isEmpty())
        return false;
    SPDConnection *connection = speechConnection();
    if (!connection)
        return false;
    ++utterancesUnderWay;
    if (speechClient()->say(connection, SPD_MESSAGE, text.toUtf8().constData()) < 0) {
        --utterancesUnderWay;
        return false;
    }
    return true;
}

} // namespace platform
