// Files meant to be UTF-8 that hold a line in an older encoding, read as an
// imported calendar (.ics) and as a contact card (.vcf): each line is decoded
// on its own, so one stray byte spoils no other line's accented letters.

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKICSImporter.h"
#include "WBRKICSImporterManager.h"
#include "WCKVCardReader.h"

#include "platform/addressbook/ABGlobals.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct DecodingCase
{
    const char *name;
    QByteArray value;     // the bytes of the name, as the file holds them
    QByteArray otherLine; // the bytes of the line after it (a note)
    QString name_;        // the name read
    QString other;        // the note read
};

const DecodingCase kLineDecodingCases[] = {
    {"UTF-8 throughout", "Caf\xC3\xA9 M\xC3\xBCller", "Stra\xC3\x9F" "e", QStringLiteral("Café Müller"),
     QStringLiteral("Straße")},
    // The fault: one Mac OS Roman byte elsewhere made the whole file Mac OS
    // Roman, "Café" became "CafÃ©".
    {"a stray byte in another line", "Caf\xC3\xA9 M\xC3\xBCller", "Stra\xA7" "e", QStringLiteral("Café Müller"),
     QStringLiteral("Straße")},
    {"the stray byte's own line", "Caf\x8E M\x9Fller", "Stra\xC3\x9F" "e", QStringLiteral("Café Müller"),
     QStringLiteral("Straße")},
    {"a character cut by a fold", "Caf\xC3\r\n \xA9 M\xC3\xBCller", "Stra\xA7" "e", QStringLiteral("Café Müller"),
     QStringLiteral("Straße")},
    {"all of it Mac OS Roman", "Caf\x8E M\x9Fller", "Stra\xA7" "e", QStringLiteral("Café Müller"),
     QStringLiteral("Straße")},
};

class LegacyLineDecoding : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(LegacyLineDecoding, AnIcsFileIsDecodedLineByLine)
{
    for (const DecodingCase &c : kLineDecodingCases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:cafe\r\n"
                                "DTSTART:20240506T090000Z\r\nDTEND:20240506T100000Z\r\nSUMMARY:"
            + c.value + "\r\nDESCRIPTION:" + c.otherLine + "\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
        WBRKEventManager events(QString(), WBRKDayWindows::noExpansion());
        events.setShouldManageAlarms(false);
        WBRKICSImporterManager delegate;
        const auto importer = WBRKICSImporter::newImporter();
        importer->setDelegate(&delegate);
        importer->setEventManager(&events);
        auto *event = qobject_cast<WBRKEvent *>(importer->importFileAtPath(write(QStringLiteral("c.ics"), text)));
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(event->summary(), c.name_);
        EXPECT_EQ(event->note(), c.other);
    }
}

TEST_F(LegacyLineDecoding, AVcfFileIsDecodedLineByLine)
{
    for (const DecodingCase &c : kLineDecodingCases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;" + c.value + ";;;\r\nNOTE:" + c.otherLine
            + "\r\nEND:VCARD\r\n";
        const WCKVCardReader::FileCards read = WCKVCardReader::readVCardFile(write(QStringLiteral("c.vcf"), text));
        ASSERT_EQ(read.people.size(), 1);
        EXPECT_EQ(read.people.first()->valueForProperty(platform::kABFirstNameProperty).toString(), c.name_);
        EXPECT_EQ(read.people.first()->valueForProperty(platform::kABNoteProperty).toString(), c.other);
    }
}

// A line that names its character set is left to the parser, which reads
// it in that set, whatever the other lines hold.
TEST_F(LegacyLineDecoding, AVcfLineNamingItsCharsetIsReadInIt)
{
    const QByteArray text = "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1:;Ren\xE9;;;\r\n"
                            "NOTE:Caf\xC3\xA9 and Stra\xA7" "e\r\nEND:VCARD\r\n";
    const WCKVCardReader::FileCards read = WCKVCardReader::readVCardFile(write(QStringLiteral("c.vcf"), text));
    ASSERT_EQ(read.people.size(), 1);
    EXPECT_EQ(read.people.first()->valueForProperty(platform::kABFirstNameProperty).toString(), QStringLiteral("René"));
}

} // namespace
