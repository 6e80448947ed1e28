#include "platform/ui/MenuMnemonics.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

TEST(MenuMnemonics, ChoosesAFreeLetterAndKeepsTheTextShown)
{
    const struct
    {
        const char *text;
        const char *taken;
        const char *expected;
    } cases[] = {
        {"File", "", "&File"},
        {"Import Contacts\u2026", "i", "Import &Contacts\u2026"}, // the next word's first letter
        {"Import Tasks\u2026", "ict", "I&mport Tasks\u2026"},     // then any letter
        {"Cut", "", "Cu&t"},                                       // a convention of its own
        {"Select All", "", "Select &All"},
        {"Cut", "t", "&Cut"},                                      // the convention taken
        {"Preferences\u2026", "p", "Pr&eferences\u2026"},
        {"E&xport", "e", "E&xport"},                               // a mark of its own stays
        {"Smith & Jones", "", "&Smith && Jones"},                 // a lone ampersand shows
        {"Fish && Chips", "f", "Fish && &Chips"},
        {"Share my Tasks", "sm", "Share my &Tasks"},
        {"42 Days", "", "&42 Days"},
        {"Ab", "ab", "Ab"},                                         // every letter taken
        {"", "", ""},
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QString marked = withMnemonic(text, QString::fromUtf8(c.taken));
        EXPECT_EQ(marked, QString::fromUtf8(c.expected)) << c.text;
        EXPECT_EQ(withoutMnemonic(marked), withoutMnemonic(withMnemonic(text, {}))) << c.text;
    }
    EXPECT_EQ(withoutMnemonic(QStringLiteral("Fish && &Chips")), QStringLiteral("Fish & Chips"));
    EXPECT_EQ(mnemonicOf(QStringLiteral("Fish && &Chips")), QLatin1Char('c'));
    EXPECT_TRUE(mnemonicOf(QStringLiteral("Fish && Chips")).isNull());
}

namespace {

QStringList menuMnemonicsTexts(const QWidget *host)
{
    QStringList texts;
    for (const QAction *action : host->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

} // namespace

// Items added later (as a menu fills itself when it opens) and texts set
// later get a letter the others of their menu do not use.
TEST(MenuMnemonics, TheBarKeepsItsMenusMarkedAsTheyChange)
{
    QMainWindow window;
    QMenuBar *bar = window.menuBar();
    QMenu *file = bar->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Print"));
    keepMnemonics(bar);
    QMenu *format = bar->addMenu(QStringLiteral("Format"));
    EXPECT_EQ(menuMnemonicsTexts(bar), (QStringList{QStringLiteral("&File"), QStringLiteral("F&ormat")}));

    QObject::connect(file, &QMenu::aboutToShow, file, [file] {
        file->clear();
        file->addAction(QStringLiteral("Print"));
        file->addSeparator();
        file->addAction(QStringLiteral("Page Setup"));
        QMenu *recent = file->addMenu(QStringLiteral("Recent"));
        recent->addAction(QStringLiteral("Report"));
        recent->addAction(QStringLiteral("Resume"));
    });
    Q_EMIT file->aboutToShow();
    EXPECT_EQ(menuMnemonicsTexts(file),
              (QStringList{QStringLiteral("&Print"), QStringLiteral("-"), QStringLiteral("Page &Setup"),
                           QStringLiteral("&Recent")}));
    QMenu *recent = file->actions().last()->menu();
    EXPECT_EQ(menuMnemonicsTexts(recent), (QStringList{QStringLiteral("&Report"), QStringLiteral("R&esume")}));

    // A retitled item gets its letter again.
    file->actions().first()->setText(QStringLiteral("Print Preview"));
    EXPECT_EQ(file->actions().first()->text(), QStringLiteral("&Print Preview"));
    format->setTitle(QStringLiteral("Fonts"));
    EXPECT_EQ(format->title(), QStringLiteral("F&onts"));

    // An item left without a free letter has the chosen letters chosen
    // again, the shortest texts first; a letter of the program's own stays.
    QMenu *view = bar->addMenu(QStringLiteral("View"));
    view->addAction(QStringLiteral("Day Ahead"));
    view->addAction(QStringLiteral("&Yesterday"));
    view->addAction(QStringLiteral("Dad"));
    view->addAction(QStringLiteral("Day"));
    EXPECT_EQ(menuMnemonicsTexts(view), (QStringList{QStringLiteral("Day A&head"), QStringLiteral("&Yesterday"),
                                                     QStringLiteral("&Dad"), QStringLiteral("D&ay")}));
}

// Alt and a title's letter open its menu; F10 opens the first one.
TEST(MenuMnemonics, AltLetterAndF10OpenTheMenus)
{
    QMainWindow window;
    QMenuBar *bar = window.menuBar();
    QMenu *file = bar->addMenu(QStringLiteral("File"));
    file->addAction(QStringLiteral("Print"));
    QMenu *edit = bar->addMenu(QStringLiteral("Edit"));
    edit->addAction(QStringLiteral("Copy"));
    keepMnemonics(bar);
    window.setCentralWidget(new QWidget);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
    EXPECT_TRUE(edit->isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    EXPECT_FALSE(edit->isVisible());

    QTest::keyClick(window.centralWidget(), Qt::Key_F10);
    EXPECT_TRUE(file->isVisible());
    // A letter in the menu chooses its item.
    QSignalSpy printed(file->actions().first(), &QAction::triggered);
    QTest::keyClick(file, Qt::Key_P);
    EXPECT_EQ(printed.count(), 1);
    file->hide();
}
