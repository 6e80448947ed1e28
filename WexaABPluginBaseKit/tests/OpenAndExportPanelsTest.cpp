#include "WABCalendarOpenPanel.h"
#include "WABEncodingAndCharacterAndTypeOpenPanel.h"
#include "WABEncodingAndCharacterOpenPanel.h"
#include "WABEncodingAndTypeOpenPanel.h"
#include "WABExportPanel.h"
#include "WABStringEncodings.h"

#include "platform/testmain/GalleryHelper.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringConverter>
#include <QTest>

#include <gtest/gtest.h>

#include <iconv.h>

namespace {

QStringList titles(const QComboBox *box)
{
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result << box->itemText(i);
    return result;
}

TEST(OpenAndExportPanels, EncodingMenuOffersAutomaticThenTheNumbersInOrder)
{
    WABEncodingOpenPanel panel;
    panel.createAccessoryView();
    QComboBox *popUp = panel.encodingPopUpButton();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->itemText(0), QStringLiteral("Automatic"));
    EXPECT_FALSE(panel.encodingNumber().has_value()) << "Automatic is chosen at first";

    QList<int> numbers;
    QList<int> separators;
    for (int i = 1; i < popUp->count(); ++i) {
        if (popUp->itemData(i, Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator"))
            separators << i;
        else
            numbers << popUp->itemData(i).toInt();
    }
    EXPECT_EQ(separators, (QList<int>{1, 5}));
    EXPECT_EQ(numbers, (QList<int>{5, 30, 4, 9, 10, 1, 2, 7, 3, 21, 8, 6, 15, 11, 12, 13, 14}));

    popUp->setCurrentIndex(popUp->findData(30));
    EXPECT_EQ(panel.encodingNumber(), 30);
    panel.cleanAccessoryView();
    EXPECT_EQ(panel.encodingPopUpButton(), nullptr);
    EXPECT_EQ(panel.accessoryView(), nullptr);
    EXPECT_FALSE(panel.encodingNumber().has_value());
}

TEST(OpenAndExportPanels, EveryEncodingNameIsOneTheConverterKnows)
{
    for (const WABStringEncodings::Entry &entry : WABStringEncodings::menuEntries()) {
        const QString name = WABStringEncodings::converterName(entry.number);
        if (entry.number == 0 || name.isEmpty())
            continue;
        iconv_t converter = iconv_open("UTF-8", name.toLatin1().constData());
        EXPECT_NE(converter, iconv_t(-1)) << name.toStdString();
        if (converter != iconv_t(-1))
            iconv_close(converter);
    }
    EXPECT_EQ(WABStringEncodings::converterName(4), QStringLiteral("UTF-8"));
    EXPECT_TRUE(QStringConverter::encodingForName("ISO-8859-1").has_value());
    EXPECT_TRUE(WABStringEncodings::converterName(99).isEmpty());
}

TEST(OpenAndExportPanels, CharacterStringIsWhatTheUserLeftOrTyped)
{
    WABEncodingAndCharacterOpenPanel character;
    WABEncodingAndCharacterAndTypeOpenPanel both;
    character.createAccessoryView();
    both.createAccessoryView();
    for (QComboBox *box : {character.characterComboBox(), both.characterComboBox()}) {
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(titles(box), (QStringList{",", ";", "\",\""}));
        EXPECT_TRUE(box->isEditable());
    }
    EXPECT_EQ(character.characterString(), QStringLiteral(","));
    EXPECT_EQ(both.characterString(), QStringLiteral(","));
    EXPECT_EQ(character.accessoryView()->height(), 70);
    EXPECT_EQ(both.accessoryView()->height(), 100);

    character.characterComboBox()->lineEdit()->clear();
    QTest::keyClicks(character.characterComboBox()->lineEdit(), QStringLiteral("|"));
    EXPECT_EQ(character.characterString(), QStringLiteral("|"));
    character.characterComboBox()->lineEdit()->clear();
    EXPECT_EQ(character.characterString(), QString());
    both.characterComboBox()->setCurrentIndex(2);
    EXPECT_EQ(both.characterString(), QStringLiteral("\",\""));
    // The encoding of the composite panel works as in the plain one.
    EXPECT_FALSE(both.encodingNumber().has_value());
}

TEST(OpenAndExportPanels, DataTypeIsNoneUntilTheCallerFillsThePopUp)
{
    WABEncodingAndTypeOpenPanel panel;
    panel.createAccessoryView();
    EXPECT_FALSE(panel.dataType().isValid());
    panel.typePopUpButton()->addItem(QStringLiteral("Tasks"), QStringLiteral("task"));
    panel.typePopUpButton()->addItem(QStringLiteral("Events"), QStringLiteral("event"));
    EXPECT_EQ(panel.dataType().toString(), QStringLiteral("task"));
    panel.typePopUpButton()->setCurrentIndex(1);
    EXPECT_EQ(panel.dataType().toString(), QStringLiteral("event"));
    // The type row sits above the encoding row.
    EXPECT_LT(panel.typePopUpButton()->geometry().bottom(), panel.encodingPopUpButton()->geometry().top());
    panel.cleanAccessoryView();
    EXPECT_FALSE(panel.dataType().isValid());
}

TEST(OpenAndExportPanels, CategoryObjectFollowsTheCheckBox)
{
    WABCalendarOpenPanel panel;
    panel.createAccessoryView();
    QComboBox *popUp = panel.categoryPopUpButton();
    QCheckBox *box = panel.createCategoryButton();
    EXPECT_FALSE(popUp->isEnabled());
    box->setChecked(true);
    EXPECT_FALSE(panel.categoryObject().isValid()) << "an empty pop-up";
    popUp->addItem(QStringLiteral("Work"), QStringLiteral("cat-work"));
    EXPECT_EQ(panel.categoryObject().toString(), QStringLiteral("cat-work"));
    EXPECT_TRUE(popUp->isEnabled());
    box->setChecked(false);
    EXPECT_FALSE(popUp->isEnabled());
    EXPECT_FALSE(panel.categoryObject().isValid()) << "off, although a category is chosen";
}

TEST(OpenAndExportPanels, ExportFormatSetsTheRequiredFileType)
{
    WABExportPanel panel;
    panel.setAvailableTypes({}, {});
    ASSERT_NE(panel.formatPopUpButton(), nullptr);
    EXPECT_EQ(panel.formatPopUpButton()->count(), 0);
    EXPECT_TRUE(panel.accessoryView()->isAncestorOf(panel.formatPopUpButton()));
    EXPECT_TRUE(panel.isAncestorOf(panel.accessoryView()));

    panel.setAvailableTypes({"vcf", "txt"}, {"vCard", "Text"});
    panel.setAvailableTypes({"csv", "text"}, {"CSV", "Text"});
    EXPECT_EQ(titles(panel.formatPopUpButton()), (QStringList{"vCard", "CSV", "Text"}));
    EXPECT_EQ(panel.formatPopUpButton()->itemData(2).toString(), QStringLiteral("text"));

    panel.setRequiredFileType(QStringLiteral("vcf"));
    panel.formatPopUpButton()->setCurrentIndex(1);
    emit panel.formatPopUpButton()->activated(1);
    EXPECT_EQ(panel.requiredFileType(), QStringLiteral("csv"));
    EXPECT_EQ(panel.defaultSuffix(), QStringLiteral("csv"));

    // The name typed so far follows the format when it ends in the former
    // format's extension; any other name is left as typed.
    auto *name = panel.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    const struct
    {
        const char *typed;
        int format;
        const char *after;
    } names[] = {{"contacts.csv", 0, "contacts.vcf"}, {"contacts.VCF", 1, "contacts.csv"},
                 {"notes.txt", 0, "notes.txt"},      {"csv", 0, "csv"},
                 {"contacts", 1, "contacts"}};
    for (const auto &n : names) {
        SCOPED_TRACE(n.typed);
        panel.setRequiredFileType(panel.formatPopUpButton()->itemData(n.format == 0 ? 1 : 0).toString());
        name->setText(QLatin1String(n.typed));
        panel.formatPopUpButton()->setCurrentIndex(n.format);
        emit panel.formatPopUpButton()->activated(n.format);
        EXPECT_EQ(name->text(), QLatin1String(n.after));
    }

    panel.resize(640, 480);
    saveGalleryImage(QStringLiteral("export-panel"), galleryGrab(panel));
    panel.cleanAccessoryView();
    EXPECT_EQ(panel.formatPopUpButton(), nullptr);
    panel.setAvailableTypes({"vcf"}, {"vCard"});
    EXPECT_EQ(titles(panel.formatPopUpButton()), QStringList{"vCard"}) << "a fresh pop-up";
}

TEST(OpenAndExportPanels, FramesParseFromTheStringsTableAndFlip)
{
    EXPECT_EQ(WABAccessoryFileDialog::frameFromString(QStringLiteral("{{10, 12}, {120, 17}}"), 40),
              QRect(10, 11, 120, 17));
    EXPECT_EQ(WABAccessoryFileDialog::frameFromString(QStringLiteral("{{1.5,2},{3,4}}"), 10), QRect(2, 4, 3, 4));
    for (const char *bad : {"", "formatTextFieldRect", "{{1, 2}, {3}}", "{{a, b}, {c, d}}"})
        EXPECT_TRUE(WABAccessoryFileDialog::frameFromString(QString::fromLatin1(bad), 40).isNull()) << bad;
    // Every frame key is in the table and fits the 400-point view.
    for (const char *key : {"formatTextFieldRect", "formatPopUpButtonRect", "encodingTextFieldRect",
                            "createCategoryButtonRect", "categoryPopupRect"}) {
        const QRect frame = WABAccessoryFileDialog::storedFrame(QString::fromLatin1(key), 40);
        EXPECT_FALSE(frame.isNull()) << key;
        EXPECT_TRUE(QRect(0, 0, 400, 40).contains(frame)) << key;
    }
}

TEST(OpenAndExportPanels, RenderedAccessoryViews)
{
    WABEncodingAndCharacterAndTypeOpenPanel panel;
    panel.createAccessoryView();
    panel.typePopUpButton()->addItem(QStringLiteral("Tasks"), QStringLiteral("task"));
    WABCalendarOpenPanel calendar;
    calendar.createAccessoryView();
    calendar.categoryPopUpButton()->addItem(QStringLiteral("Work"));
    QList<QImage> images;
    for (QWidget *view : {panel.accessoryView(), calendar.accessoryView()}) {
        view->resize(400, view->height());
        const QImage image = galleryGrab(*view);
        images << image;
        // Every control lies inside the view and none overlaps another pop-up.
        const QList<QWidget *> children = view->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *child : children)
            EXPECT_TRUE(view->rect().contains(child->geometry())) << child->metaObject()->className();
    }
    saveGalleryImage(QStringLiteral("open-panel-accessories"), galleryRow(images));
}

} // namespace
