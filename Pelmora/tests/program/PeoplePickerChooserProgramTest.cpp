// The data picker, a HUD panel: the chooser above its contacts list is a
// pop-up dressed as a HUD list header (the keys still move it through the
// kinds of list), its search field is the black HUD one, and the list of
// every page scrolls with the HUD scroller.

#include "ProgramFixture.h"

#include "platform/testmain/GalleryHelper.h"

#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>

namespace programtest {
namespace {

using PeoplePickerChooser = StartedProgramFixture;

TEST_F(PeoplePickerChooser, TheChooserIsAHUDHeaderPopUpOfTheListsKinds)
{
    ASSERT_TRUE(menu(QStringLiteral("Window > Data Picker")));
    sync();
    const QString picker = QStringLiteral("Data Picker");
    showDataPickerPage(QStringLiteral("Data Picker - Contacts"));
    sync();
    const QJsonArray choosers = widgets(picker, QStringLiteral("WTKTableHeaderPopUpButton"));
    ASSERT_EQ(choosers.size(), 1) << "the contacts page's chooser";
    EXPECT_EQ(widgets(picker, QStringLiteral("WTKScroller")).size(), 1) << "the list's HUD scroller";
    const Locator chooser{.window = picker, .cls = QStringLiteral("WTKTableHeaderPopUpButton")};
    EXPECT_TRUE(text(chooser).startsWith(QStringLiteral("All Contacts"))) << text(chooser).toStdString();
    // Its search field is the panel's black one, and takes what is typed.
    ASSERT_EQ(widgets(picker, QStringLiteral("WTKHUDSearchField")).size(), 1) << "the contacts page's search field";
    const Locator search{.window = picker, .cls = QStringLiteral("WTKHUDSearchField")};
    type(QStringLiteral("zz"), search);
    sync();
    EXPECT_EQ(text(search), QStringLiteral("zz"));
    key(QStringLiteral("Backspace"), search);
    key(QStringLiteral("Backspace"), search);
    sync();
    QDir().mkpath(galleryDirectory());
    const QString shot = QDir(galleryDirectory()).filePath(QStringLiteral("PeoplePicker-chooser.png"));
    screenshot(shot, picker);
    // With no contacts the list has nothing to scroll: its scroller shows the
    // track alone, the same from end to end (no arrows at its bottom).
    {
        const QImage image(shot);
        const QJsonArray r = widgets(picker, QStringLiteral("WTKScroller")).at(0).toObject().value(QLatin1String("rect")).toArray();
        ASSERT_EQ(r.size(), 4);
        const QRect scroller(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
        ASSERT_TRUE(image.rect().contains(scroller)) << scroller.x() << "," << scroller.y();
        const QImage middle = image.copy(scroller.x(), scroller.center().y(), scroller.width(), 1);
        for (int y = scroller.bottom() - 40; y <= scroller.bottom(); ++y)
            ASSERT_EQ(image.copy(scroller.x(), y, scroller.width(), 1), middle) << "row " << y;
    }

    // Down twice: past "All Contacts with Email" to "All Groups".
    focus(chooser);
    key(QStringLiteral("Down"), chooser);
    key(QStringLiteral("Down"), chooser);
    sync();
    EXPECT_TRUE(text(chooser).startsWith(QStringLiteral("All Groups"))) << text(chooser).toStdString();

    // The other pages of the panel scroll with the HUD skin too.
    for (const QString &page : {QStringLiteral("Data Picker - Tasks"), QStringLiteral("Data Picker - Events"),
                                QStringLiteral("Data Picker - Communications")}) {
        showDataPickerPage(page);
        sync();
        EXPECT_EQ(widgets(picker, QStringLiteral("WTKScroller")).size(), 1) << page.toStdString();
    }
    screenshot(QDir(galleryDirectory()).filePath(QStringLiteral("PeoplePicker-communications.png")), picker);
}

} // namespace
} // namespace programtest
