// What callers fall back on: a sound that cannot be played answers false.

#include "platform/sound/Sound.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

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
