#include "Sound.h"

#include <QFileInfo>
#include <QMutex>

#include <canberra.h>
#include <libspeechd.h>

#include <atomic>

namespace platform {

namespace {

// One event-sound context for the process, made on first use; null when the
// library cannot make one.
ca_context *soundContext()
{
    static ca_context *context = [] {
        ca_context *made = nullptr;
        if (ca_context_create(&made) != CA_SUCCESS)
            return static_cast<ca_context *>(nullptr);
        ca_context_change_props(made, CA_PROP_APPLICATION_NAME, "Pelmora", nullptr);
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
        connection = spd_open("Pelmora", "reminder", nullptr, SPD_MODE_THREADED);
        if (connection) {
            connection->callback_end = utteranceEnded;
            connection->callback_cancel = utteranceEnded;
            spd_set_notification_on(connection, SPD_END);
            spd_set_notification_on(connection, SPD_CANCEL);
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
        && ca_context_play(context, 0, CA_PROP_MEDIA_FILENAME, QFile::encodeName(file.absoluteFilePath()).constData(),
                           nullptr)
        == CA_SUCCESS;
}

bool Sound::playThemeSound(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    ca_context *context = soundContext();
    return context && ca_context_play(context, 0, CA_PROP_EVENT_ID, name.toUtf8().constData(), nullptr) == CA_SUCCESS;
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
    if (spd_say(connection, SPD_MESSAGE, text.toUtf8().constData()) < 0) {
        --utterancesUnderWay;
        return false;
    }
    return true;
}

} // namespace platform
