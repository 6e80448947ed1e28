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
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// How the whole file is written.
enum class FileForm {
    AsIs,     // the bytes as they stand
    Utf8Bom,  // after a UTF-8 byte-order mark
    Utf16LE,  // the text (its bytes read as UTF-8) in UTF-16 with a byte-order mark
    Utf16BE,
};

struct DecodingCase
{
    const char *name;
    QByteArray value;     // the bytes of the name, as the file holds them
    QByteArray otherLine; // the bytes of the line after it (a note)
    QString name_;        // the name read
    QString other;        // the note read
    FileForm form = FileForm::AsIs;
};

QByteArray inForm(const QByteArray &text, FileForm form)
{
    switch (form) {
    case FileForm::AsIs:
        return text;
    case FileForm::Utf8Bom:
        return "\xEF\xBB\xBF" + text;
    case FileForm::Utf16LE:
    case FileForm::Utf16BE: {
        QStringEncoder encoder(form == FileForm::Utf16LE ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::WriteBom);
        return encoder.encode(QString::fromUtf8(text));
    }
    }
    return text;
}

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
    {"UTF-8 after a byte-order mark", "Caf\xC3\xA9 M\xC3\xBCller", "Stra\xC3\x9F" "e", QStringLiteral("Café Müller"),
     QStringLiteral("Straße"), FileForm::Utf8Bom},
    // The mark says UTF-8; a line that is not is still read on its own.
    {"a byte-order mark and a stray byte in another line", "Caf\xC3\xA9 M\xC3\xBCller", "Stra\xA7" "e",
     QStringLiteral("Café Müller"), QStringLiteral("Straße"), FileForm::Utf8Bom},
    {"UTF-16, little-endian", "Caf\xC3\xA9 M\xC3\xBCller", "Stra\xC3\x9F" "e", QStringLiteral("Café Müller"),
     QStringLiteral("Straße"), FileForm::Utf16LE},
    {"UTF-16, big-endian", "Caf\xC3\xA9 M\xC3\xBCller", "Stra\xC3\x9F" "e", QStringLiteral("Café Müller"),
     QStringLiteral("Straße"), FileForm::Utf16BE},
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

// Both roads of an import: the file read whole, and the file checked first
// then imported as File > Import Calendar… does, which reads a file a piece
// at a time and decodes each event on its own; a second event after the
// one decoded, and a line naming a character set, show that the pieces are
// cut where the file's events are.
TEST_F(LegacyLineDecoding, AnIcsFileIsDecodedLineByLine)
{
    for (const bool checkedFirst : { false, true }) {
        for (const DecodingCase &c : kLineDecodingCases) {
            SCOPED_TRACE(testing::Message() << c.name << (checkedFirst ? ", checked first" : ", read whole"));
            const QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:cafe\r\n"
                                    "DTSTART:20240506T090000Z\r\nDTEND:20240506T100000Z\r\nSUMMARY:"
                + c.value + "\r\nDESCRIPTION:" + c.otherLine
                + "\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:after\r\nDTSTART:20240507T090000Z\r\n"
                  "SUMMARY;CHARSET=UTF-8:Apr\xC3\xA8s\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
            WBRKEventManager events(QString(), WBRKDayWindows::noExpansion());
            events.setShouldManageAlarms(false);
            WBRKICSImporterManager delegate;
            const auto importer = WBRKICSImporter::newImporter();
            importer->setDelegate(&delegate);
            importer->setEventManager(&events);
            const QString path = write(QStringLiteral("c.ics"), inForm(text, c.form));
            if (checkedFirst) {
                const WBRKICSImporter::FileCheck check = WBRKICSImporter::checkFileAtPath(path);
                ASSERT_EQ(check.verdict, WBRKICSImporter::FileCheck::Verdict::Importable);
                importer->importCheckedFileAtPath(path, check);
            } else {
                importer->importFileAtPath(path);
            }
            QHash<QString, WBRKEvent *> byId;
            for (WBRKEvent *event : events.findAllEvents())
                byId.insert(event->summary() == QStringLiteral("Après") ? QStringLiteral("after") : QStringLiteral("cafe"), event);
            ASSERT_EQ(byId.size(), 2);
            EXPECT_EQ(byId.value(QStringLiteral("cafe"))->summary(), c.name_);
            EXPECT_EQ(byId.value(QStringLiteral("cafe"))->note(), c.other);
        }
    }
}

TEST_F(LegacyLineDecoding, AVcfFileIsDecodedLineByLine)
{
    for (const DecodingCase &c : kLineDecodingCases) {
        SCOPED_TRACE(c.name);
        const QByteArray text = "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;" + c.value + ";;;\r\nNOTE:" + c.otherLine
            + "\r\nEND:VCARD\r\n";
        const WCKVCardReader::FileCards read
            = WCKVCardReader::readVCardFile(write(QStringLiteral("c.vcf"), inForm(text, c.form)));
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
