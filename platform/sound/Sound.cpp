#include "Sound.h"

#include <QFileInfo>
#include <QLibrary>
#include <QMutex>

#include <canberra.h>
#include <libspeechd.h>

#include <array>
#include <atomic>
#include <tuple>
#include <type_traits>

namespace platform {

namespace {

// A library opened when first needed, with the functions the code calls,
// resolved by name in the order given. The library stays loaded for the
// process: the pointers are used from then on, and the speech client's thread
// runs inside it.
template <typename... Functions> class LoadedLibrary
{
public:
    LoadedLibrary(const char *name, int version, const std::array<const char *, sizeof...(Functions)> &names)
    {
        QLibrary library(QString::fromLatin1(name), version);
        if (!library.load())
            return;
        std::size_t next = 0;
        m_open = std::apply(
            [&](auto &...function) {
                return ((function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                             library.resolve(names[next++])))
                    && ...);
            },
            m_functions);
    }

    // False when the library or one of its functions is not there.
    bool isOpen() const { return m_open; }
    template <std::size_t I> auto function() const { return std::get<I>(m_functions); }

private:
    std::tuple<Functions...> m_functions {};
    bool m_open = false;
};

// libcanberra (with the decoders and sound-theme libraries it loads) and the
// speech-dispatcher client are opened on the first sound or utterance, not
// when the program starts: most sessions play none. Missing, either one
// reads as no sound service.
enum { Create, ChangeProps, Play };
const auto &eventSounds()
{
    static const LoadedLibrary<decltype(&ca_context_create), decltype(&ca_context_change_props),
        decltype(&ca_context_play)>
        library("canberra", 0, { "ca_context_create", "ca_context_change_props", "ca_context_play" });
    return library;
}

enum { Open, NotifyOn, Say };
const auto &speechClient()
{
    static const LoadedLibrary<decltype(&spd_open), decltype(&spd_set_notification_on), decltype(&spd_say)>
        library("speechd", 2, { "spd_open", "spd_set_notification_on", "spd_say" });
    return library;
}

// One event-sound context for the process, made on first use; null when the
// library cannot make one.
ca_context *soundContext()
{
    static ca_context *context = []() -> ca_context * {
        const auto &sounds = eventSounds();
        ca_context *made = nullptr;
        if (!sounds.isOpen() || sounds.function<Create>()(&made) != CA_SUCCESS)
            return nullptr;
        sounds.function<ChangeProps>()(made, CA_PROP_APPLICATION_NAME, "Pelmora", nullptr);
        return made;
    }();
    return context;
}

std::atomic<int> utterancesUnderWay { 0 };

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
        const auto &client = speechClient();
        connection = client.isOpen()
            ? client.function<Open>()("Pelmora", "reminder", nullptr, SPD_MODE_THREADED)
            : nullptr;
        if (connection) {
            connection->callback_end = utteranceEnded;
            connection->callback_cancel = utteranceEnded;
            client.function<NotifyOn>()(connection, SPD_END);
            client.function<NotifyOn>()(connection, SPD_CANCEL);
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
        && eventSounds().function<Play>()(context, 0, CA_PROP_MEDIA_FILENAME,
               QFile::encodeName(file.absoluteFilePath()).constData(), nullptr)
        == CA_SUCCESS;
}

bool Sound::playThemeSound(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    ca_context *context = soundContext();
    return context
        && eventSounds().function<Play>()(context, 0, CA_PROP_EVENT_ID, name.toUtf8().constData(), nullptr)
        == CA_SUCCESS;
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
    if (speechClient().function<Say>()(connection, SPD_MESSAGE, text.toUtf8().constData()) < 0) {
        --utterancesUnderWay;
        return false;
    }
    return true;
}

} // namespace platform
