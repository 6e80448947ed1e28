// What callers fall back on: a sound that cannot be played answers false.

#include "platform/sound/Sound.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <link.h>

#include <cstring>

namespace {

// Whether a shared object whose path holds `name` is loaded in this process.
bool isLoaded(const char *name)
{
    return dl_iterate_phdr(
               [](dl_phdr_info *info, size_t, void *wanted) {
                   return info->dlpi_name && std::strstr(info->dlpi_name, static_cast<const char *>(wanted)) ? 1 : 0;
               },
               const_cast<char *>(name))
        != 0;
}

} // namespace

TEST(Sound, NothingToPlayAnswersFalse)
{
    QTemporaryDir folder;
    struct Case
    {
        const char *what;
        QString path;
    };
    const Case cases[] = {
        {"empty path", QString()},
        {"missing file", folder.filePath(QStringLiteral("missing.wav"))},
        {"a folder", folder.path()},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(platform::Sound::playFile(c.path)) << c.what;
    EXPECT_FALSE(platform::Sound::playThemeSound(QStringLiteral("  ")));
}

TEST(Speech, NothingIsSpokenBeforeAskingAndEmptyTextIsRefused)
{
    EXPECT_FALSE(platform::Speech::isSpeaking());
    EXPECT_FALSE(platform::Speech::speak(QString()));
}

// The sound and speech libraries (and what they load) are opened by the first
// sound, not with the program: refused requests open nothing either.
TEST(Sound, TheLibrariesOpenOnTheFirstSound)
{
    platform::Sound::playFile(QString());
    platform::Sound::playThemeSound(QString());
    platform::Speech::speak(QString());
    EXPECT_FALSE(isLoaded("libcanberra.so"));
    EXPECT_FALSE(isLoaded("libspeechd.so"));
    // Heard or not (the test machine may have no sound service), the call
    // goes through the library's functions.
    platform::Sound::playThemeSound(QStringLiteral("bell"));
    EXPECT_TRUE(isLoaded("libcanberra.so"));
    EXPECT_FALSE(isLoaded("libspeechd.so"));
}
