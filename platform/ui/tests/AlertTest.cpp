#include "platform/ui/Alert.h"
#include "platform/testmain/EventuallyChecks.h"
#include "platform/testmain/GalleryHelper.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

using platform::Alert;
using platform::AlertAnswer;
using platform::AlertRequest;

namespace {

QMessageBox *openBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

QPushButton *buttonTitled(QMessageBox *box, const QString &title)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == title)
            return qobject_cast<QPushButton *>(b);
    return nullptr;
}

} // namespace

TEST(Alert, ResponderAnswersInsteadOfTheDialog)
{
    QList<AlertRequest> asked;
    Alert::setResponder([&](const AlertRequest &r) {
        asked << r;
        return AlertAnswer{1, true};
    });
    AlertRequest request;
    request.messageText = QStringLiteral("Delete?");
    request.buttons = {QStringLiteral("Delete"), QStringLiteral("Cancel")};
    const AlertAnswer answer = Alert::run(request);
    Alert::setResponder({});
    EXPECT_EQ(answer.button, 1);
    EXPECT_TRUE(answer.suppressed);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().messageText, QStringLiteral("Delete?"));
    EXPECT_FALSE(Alert::hasResponder());
}

TEST(Alert, ShowAnswersLaterThroughTheResponder)
{
    Alert::setResponder([](const AlertRequest &) { return AlertAnswer{0, false}; });
    int got = -2;
    Alert::show(AlertRequest{}, nullptr, [&](const AlertAnswer &a) { got = a.button; });
    EXPECT_EQ(got, -2) << "the answer must not come before show returns";
    EXPECT_EVENTUALLY_EQ(got, 0);
    Alert::setResponder({});
}

// A responder that goes away (its test ended, what it wrote into is gone)
// before the event loop runs never answers the alert it took, and neither
// does the next one.
TEST(Alert, AnAlertPendingWhenItsResponderIsReplacedStaysUnanswered)
{
    int oldAnswers = 0;
    int newAnswers = 0;
    int done = 0;
    Alert::setResponder([&](const AlertRequest &) {
        ++oldAnswers;
        return AlertAnswer{0, false};
    });
    Alert::show(AlertRequest{}, nullptr, [&](const AlertAnswer &) { ++done; });
    Alert::setResponder([&](const AlertRequest &) {
        ++newAnswers;
        return AlertAnswer{0, false};
    });
    // Nothing is answered within the wait: the responder that took the alert was replaced.
    QTest::qWait(20);
    EXPECT_EQ(oldAnswers, 0);
    EXPECT_EQ(newAnswers, 0);
    EXPECT_EQ(done, 0);
    // Alerts shown after the change go to the new responder.
    Alert::show(AlertRequest{}, nullptr, [&](const AlertAnswer &) { ++done; });
    EXPECT_EVENTUALLY_EQ(done, 1);
    EXPECT_EQ(newAnswers, 1);
    Alert::setResponder({});
}

// The real dialog: button order and indexes, the default, Escape on "Cancel"
// and the suppression box.
TEST(Alert, DialogReportsTheButtonPressedByIndex)
{
    QWidget parent;
    parent.show();
    struct Case {
        QStringList buttons;
        QString press; // a title, or "Escape" / "Return"
        int expected;
    } cases[] = {
        {{}, QStringLiteral("OK"), 0},
        {{QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")}, QStringLiteral("Don't Save"), 2},
        {{QStringLiteral("Save"), QStringLiteral("Cancel"), QStringLiteral("Don't Save")}, QStringLiteral("Escape"), 1},
        {{QStringLiteral("Replace"), QStringLiteral("Keep Both")}, QStringLiteral("Return"), 0},
    };
    for (const Case &c : cases) {
        AlertRequest request;
        request.messageText = QStringLiteral("Question");
        request.buttons = c.buttons;
        request.suppressionText = QStringLiteral("Do not ask again");
        AlertAnswer answer{-5, false};
        bool done = false;
        Alert::show(request, &parent, [&](const AlertAnswer &a) {
            answer = a;
            done = true;
        });
        QMessageBox *box = openBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowModality(), Qt::WindowModal);
        ASSERT_NE(box->checkBox(), nullptr);
        box->checkBox()->setChecked(true);
        if (c.press == QStringLiteral("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (c.press == QStringLiteral("Return"))
            QTest::keyClick(box, Qt::Key_Return);
        else
            buttonTitled(box, c.press)->click();
        EXPECT_EVENTUALLY(done);
        EXPECT_EQ(answer.button, c.expected) << c.press.toStdString();
        EXPECT_TRUE(answer.suppressed);
    }
}

// An alert shown over no window (one raised from a table's mouse press)
// blocks every window until answered, as one that waits does; one over a
// window blocks only that window.
TEST(Alert, AShownAlertWithoutWindowBlocksTheWholeProgram)
{
    QWidget window;
    window.show();
    for (QWidget *parent : {static_cast<QWidget *>(nullptr), &window}) {
        AlertRequest request;
        request.messageText = QStringLiteral("You were invited to this task");
        bool done = false;
        Alert::show(request, parent, [&](const AlertAnswer &) { done = true; });
        QMessageBox *box = openBox();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        EXPECT_EQ(box->windowModality(), parent ? Qt::WindowModal : Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), box);
        EXPECT_FALSE(done) << "answered before the user chose";
        buttonTitled(box, QStringLiteral("OK"))->click();
        EXPECT_EVENTUALLY(done);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A pop-up of choices under the texts and above the buttons, its label
// before it; the answer says which was chosen. Escape answers the button
// asked for, whatever the rule of titles would pick (the last of three).
TEST(Alert, APopUpOfChoicesAndTheEscapeButtonAsked)
{
    QWidget parent;
    parent.show();
    for (const int escape : {1, -1}) {
        AlertRequest request;
        request.messageText = QStringLiteral("Complete");
        request.informativeText = QStringLiteral("Call someone?");
        request.buttons = {QStringLiteral("Create"), QStringLiteral("Continue"), QStringLiteral("Call Contact")};
        request.escapeButton = escape;
        request.choicesLabel = QStringLiteral("Contact: ");
        request.choices = {QStringLiteral("Ann"), QStringLiteral("Bo")};
        AlertAnswer answer{-5, false};
        bool done = false;
        Alert::show(request, &parent, [&](const AlertAnswer &a) {
            answer = a;
            done = true;
        });
        QMessageBox *box = openBox();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
        auto *choices = box->findChild<QComboBox *>(QStringLiteral("alertChoices"));
        ASSERT_NE(choices, nullptr);
        ASSERT_EQ(choices->count(), 2);
        EXPECT_EQ(choices->currentIndex(), 0);
        EXPECT_TRUE(choices->isVisible());
        const auto *label = qobject_cast<QLabel *>(choices->parentWidget()->findChild<QLabel *>());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Contact: "));
        const int choicesBottom = choices->mapTo(box, QPoint(0, choices->height())).y();
        const QPushButton *create = buttonTitled(box, QStringLiteral("Create"));
        ASSERT_NE(create, nullptr);
        EXPECT_LE(choicesBottom, create->mapTo(box, QPoint(0, 0)).y()) << "above the buttons";
        if (escape == 1)
            EXPECT_TRUE(saveGalleryImage(QStringLiteral("alert-with-choices"), box->grab().toImage()));
        choices->setCurrentIndex(1);
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_EVENTUALLY(done);
        EXPECT_EQ(answer.button, escape == 1 ? 1 : 2);
        EXPECT_EQ(answer.choice, 1);
    }
    // Without choices the answer has none.
    AlertRequest plain;
    plain.buttons = {QStringLiteral("OK")};
    AlertAnswer answer{-5, false};
    bool done = false;
    Alert::show(plain, &parent, [&](const AlertAnswer &a) {
        answer = a;
        done = true;
    });
    QMessageBox *box = openBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->findChild<QComboBox *>(), nullptr);
    buttonTitled(box, QStringLiteral("OK"))->click();
    EXPECT_EVENTUALLY(done);
    EXPECT_EQ(answer.choice, -1);
}

// The window a question was asked over closes while it is open (the program
// closes its windows): the question goes with it and counts as its escape
// button, without touching the dialog that is gone.
TEST(Alert, AQuestionWhoseWindowGoesAwayAnswersItsEscapeButton)
{
    const struct {
        QStringList buttons;
        int expected;
    } cases[] = {
        {{QStringLiteral("Continue"), QStringLiteral("Cancel")}, 1},
        {{QStringLiteral("OK")}, 0},
    };
    for (const auto &c : cases) {
        auto *window = new QWidget;
        window->show();
        AlertRequest request;
        request.messageText = QStringLiteral("Problem");
        request.buttons = c.buttons;
        QTimer::singleShot(0, window, [window] {
            if (openBox())
                delete window;
        });
        QPointer<QWidget> watched = window;
        const AlertAnswer answer = Alert::run(request, window);
        EXPECT_TRUE(watched.isNull());
        EXPECT_EQ(answer.button, c.expected);
        if (watched)
            delete window;
    }
}
