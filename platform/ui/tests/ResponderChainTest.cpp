#include "platform/ui/ResponderChain.h"

#include "platform/foundation/ClassRegistry.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A link of the chain that answers some commands and records what it got.
class Responder : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QStringList received;
    bool validation = true;

public slots:
    void copy(QObject *sender) { received << QStringLiteral("copy:%1").arg(sender ? sender->objectName() : QString()); }
    void delete_(QObject *) { received << QStringLiteral("delete"); }
};

class ValidatingResponder : public Responder
{
    Q_OBJECT
public:
    using Responder::Responder;
public slots:
    void paste() { received << QStringLiteral("paste"); }
    bool validateMenuItem(QAction *action) { return action && action->objectName() != QLatin1String("refused"); }
};

// A leaf with a copy method that takes copy: only when told to.
class DecliningResponder : public Responder
{
    Q_OBJECT
public:
    using Responder::Responder;
    bool takesCopy = false;
public slots:
    bool answersCommand(const QByteArray &selector) const { return selector != "copy:" || takesCopy; }
};

class Controller : public QObject
{
    Q_OBJECT
public:
    QStringList received;
public slots:
    void print(QObject *) { received << QStringLiteral("print"); }
    void copy(QObject *) { received << QStringLiteral("controller copy"); }
};

class AppDelegate : public QObject
{
    Q_OBJECT
public:
    QStringList received;
public slots:
    void duplicate(QObject *) { received << QStringLiteral("duplicate"); }
    bool validateMenuItem(QAction *) { return false; }
};

// window (ValidatingResponder) > middle (plain) > leaf (Responder)
struct ChainFixture : ::testing::Test
{
    ValidatingResponder window;
    QWidget *middle = new QWidget(&window);
    Responder *leaf = new Responder(middle);
    Controller controller;
    AppDelegate delegate;

    void SetUp() override
    {
        platform::ResponderChain::setWindowController(&window, &controller);
        platform::ResponderChain::setApplicationDelegate(&delegate);
    }
    void TearDown() override { platform::ResponderChain::setApplicationDelegate(nullptr); }
};

TEST(ResponderChainNames, SelectorsBecomeSlotNames)
{
    EXPECT_EQ(platform::slotNameForSelector("copy:"), "copy");
    EXPECT_EQ(platform::slotNameForSelector("moveRight:"), "moveRight");
    EXPECT_EQ(platform::slotNameForSelector("delete:"), "delete_");
    EXPECT_EQ(platform::slotNameForSelector("selectAll"), "selectAll");
}

TEST_F(ChainFixture, ChainRunsFromWidgetThroughParentsToControllerAndDelegate)
{
    const QList<QObject *> expected{leaf, middle, &window, &controller, &delegate};
    EXPECT_EQ(platform::ResponderChain::chain(leaf), expected);
}

TEST_F(ChainFixture, CommandGoesToFirstObjectThatAnswersIt)
{
    struct Case {
        QByteArray selector;
        QObject *expectedTarget;
    };
    const Case cases[] = {
        {"copy:", leaf},            // the focus widget answers before the controller
        {"delete:", leaf},          // a keyword selector reaches delete_
        {"paste:", &window},        // a parent answers
        {"print:", &controller},    // the window controller answers
        {"duplicate:", &delegate},  // only the application delegate answers
        {"undo:", nullptr},         // nobody
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selector.constData());
        EXPECT_EQ(platform::ResponderChain::targetForAction(c.selector, leaf), c.expectedTarget);
        EXPECT_EQ(platform::ResponderChain::sendAction(c.selector, nullptr, leaf), c.expectedTarget != nullptr);
    }
    EXPECT_EQ(leaf->received, (QStringList{QStringLiteral("copy:"), QStringLiteral("delete")}));
    EXPECT_EQ(window.received, QStringList{QStringLiteral("paste")});
    EXPECT_EQ(controller.received, QStringList{QStringLiteral("print")});
    EXPECT_EQ(delegate.received, QStringList{QStringLiteral("duplicate")});
}

TEST_F(ChainFixture, ACommandDeclinedByTheObjectThatHasItGoesOnAlongTheChain)
{
    DecliningResponder *declining = new DecliningResponder(middle);
    EXPECT_EQ(platform::ResponderChain::targetForAction("copy:", declining), &window); // the next that has it
    EXPECT_EQ(platform::ResponderChain::targetForAction("delete:", declining), declining);
    declining->takesCopy = true;
    EXPECT_EQ(platform::ResponderChain::targetForAction("copy:", declining), declining);
}

TEST_F(ChainFixture, SenderIsPassedToTheCommand)
{
    QObject sender;
    sender.setObjectName(QStringLiteral("menu item"));
    platform::ResponderChain::sendAction("copy:", &sender, leaf);
    EXPECT_EQ(leaf->received, QStringList{QStringLiteral("copy:menu item")});
}

TEST_F(ChainFixture, MenuValidationAsksTheReceiverOfTheCommand)
{
    struct Case {
        const char *name;
        QByteArray selector;
        bool enabled;
    };
    const Case cases[] = {
        {"copy", "copy:", true},           // receiver without validateMenuItem: enabled
        {"paste", "paste:", true},         // receiver validates yes
        {"refused", "paste:", false},      // receiver validates no
        {"dup", "duplicate:", false},      // the delegate receives it and refuses
        {"undo", "undo:", false},          // nobody answers: disabled
    };
    QMenu menu;
    for (const Case &c : cases) {
        QAction *action = menu.addAction(QString::fromLatin1(c.name));
        action->setObjectName(QString::fromLatin1(c.name));
        platform::ResponderChain::bindAction(action, c.selector);
    }
    QAction *unbound = menu.addAction(QStringLiteral("plain"));
    unbound->setEnabled(true);
    platform::ResponderChain::validateMenu(&menu, leaf);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(menu.actions().at(i)->isEnabled(), cases[i].enabled);
    }
    EXPECT_TRUE(unbound->isEnabled());
}

// Undo and Redo over a text field are enabled only while the field has a
// step to take back or again: its undo slot alone does not enable them.
TEST(ResponderChainTextFields, UndoAndRedoFollowTheFieldsOwnHistory)
{
    QLineEdit line;
    QPlainTextEdit plain;
    QAction undo(QStringLiteral("Undo"));
    platform::ResponderChain::bindAction(&undo, "undo:");
    QAction redo(QStringLiteral("Redo"));
    platform::ResponderChain::bindAction(&redo, "redo:");
    QAction selectAll(QStringLiteral("Select All"));
    platform::ResponderChain::bindAction(&selectAll, "selectAll:");
    const auto enabled = [](QAction &action, QWidget *from) {
        return platform::ResponderChain::validateAction(&action, from);
    };
    for (QWidget *field : {static_cast<QWidget *>(&line), static_cast<QWidget *>(&plain)}) {
        SCOPED_TRACE(field->metaObject()->className());
        EXPECT_FALSE(enabled(undo, field)) << "nothing typed yet";
        EXPECT_FALSE(enabled(redo, field));
        EXPECT_TRUE(enabled(selectAll, field)) << "other commands of the field stay as they were";
        if (field == &line)
            line.insert(QStringLiteral("typed"));
        else
            plain.insertPlainText(QStringLiteral("typed"));
        EXPECT_TRUE(enabled(undo, field));
        EXPECT_FALSE(enabled(redo, field));
        platform::sendSelector(field, "undo:");
        EXPECT_TRUE(enabled(redo, field));
    }
}

TEST_F(ChainFixture, AnItemHandingItsWorkToAnAbsentClassIsDisabledWhateverItsReceiverSays)
{
    // copy: has a receiver that enables everything; the class it needs
    // decides: absent, then present, then gone again.
    const QString service = QStringLiteral("ResponderChainTestService");
    QObject instance;
    QAction needing(QStringLiteral("Fax"));
    platform::ResponderChain::bindAction(&needing, "copy:");
    platform::ResponderChain::requireClass(&needing, service);
    QAction plain(QStringLiteral("Copy"));
    platform::ResponderChain::bindAction(&plain, "copy:");
    EXPECT_FALSE(platform::ResponderChain::validateAction(&needing, leaf));
    EXPECT_TRUE(platform::ResponderChain::validateAction(&plain, leaf));
    platform::ClassRegistry::registerClass(service, [&instance] { return &instance; });
    EXPECT_TRUE(platform::ResponderChain::validateAction(&needing, leaf));
    platform::ClassRegistry::unregisterClass(service);
    EXPECT_FALSE(platform::ResponderChain::validateAction(&needing, leaf));
    // A required class does not enable a command nobody answers.
    QAction unanswered(QStringLiteral("Undo"));
    platform::ResponderChain::bindAction(&unanswered, "undo:");
    platform::ResponderChain::requireClass(&unanswered, service);
    platform::ClassRegistry::registerClass(service, [&instance] { return &instance; });
    EXPECT_FALSE(platform::ResponderChain::validateAction(&unanswered, leaf));
    platform::ClassRegistry::unregisterClass(service);
}

TEST_F(ChainFixture, TriggeringABoundActionSendsItsCommandFromTheFocusWidget)
{
    window.show();
    QApplication::setActiveWindow(&window);
    leaf->setFocusPolicy(Qt::StrongFocus);
    leaf->setFocus();
    QAction action(QStringLiteral("Print"));
    platform::ResponderChain::bindAction(&action, "print:");
    action.trigger();
    if (QApplication::focusWidget() != leaf)
        GTEST_SKIP() << "no focus on this platform";
    EXPECT_EQ(controller.received, QStringList{QStringLiteral("print")});
}

// A window whose content responder is its leaf: while none of the window's
// widgets has the focus, the focus chain starts at the content responder, or
// at the window itself when there is none shown; with no window active it
// is the main window's chain.
TEST_F(ChainFixture, WithNothingFocusedTheChainStartsAtTheWindowsContent)
{
    window.show();
    QApplication::setActiveWindow(&window);
    if (QApplication::activeWindow() != &window)
        GTEST_SKIP() << "no active window on this platform";
    QWidget *content = leaf;
    platform::ResponderChain::setContentResponder(&window, [&content] { return content; });
    window.setFocus();
    window.clearFocus();
    ASSERT_EQ(QApplication::focusWidget(), nullptr);

    struct Case {
        const char *name;
        std::function<void()> arrange;
        QList<QObject *> expected;
    };
    const Case cases[] = {
        {"content responder shown", [] {}, {leaf, middle, &window, &controller, &delegate}},
        {"content responder hidden", [this] { leaf->hide(); }, {&window, &controller, &delegate}},
        {"no content responder", [&content] { content = nullptr; }, {&window, &controller, &delegate}},
        {"a widget of another window", [&content] { content = new QWidget; }, {&window, &controller, &delegate}},
        {"no window active: the main window's",
         [this] {
             platform::ResponderChain::setMainWindow(&window);
             QApplication::setActiveWindow(nullptr);
         },
         {leaf, middle, &window, &controller, &delegate}},
        {"no window active and no main window",
         [] {
             platform::ResponderChain::setMainWindow(nullptr);
             QApplication::setActiveWindow(nullptr);
         },
         {&delegate}},
        {"no window active: the main window's last focus",
         [this] {
             platform::ResponderChain::setMainWindow(&window);
             middle->setFocus();
             QApplication::setActiveWindow(nullptr);
         },
         {middle, &window, &controller, &delegate}},
    };
    std::unique_ptr<QWidget> stray;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        content = leaf;
        leaf->show();
        QApplication::setActiveWindow(&window);
        c.arrange();
        if (content && content != leaf)
            stray.reset(content);
        EXPECT_EQ(platform::ResponderChain::chain(), c.expected);
    }
    // A command of the menu goes the same way.
    QApplication::setActiveWindow(&window);
    window.setFocus();
    window.clearFocus();
    content = leaf;
    platform::ResponderChain::setMainWindow(&window);
    EXPECT_TRUE(platform::ResponderChain::sendAction("copy:", nullptr));
    EXPECT_EQ(leaf->received, QStringList{QStringLiteral("copy:")});
    platform::ResponderChain::setMainWindow(nullptr);
}

TEST_F(ChainFixture, TheContentResponderTakesTheFocusOfAWindowThatHasNone)
{
    leaf->setFocusPolicy(Qt::StrongFocus);
    platform::ResponderChain::setContentResponder(&window, [this] { return leaf; });
    window.show();
    QApplication::setActiveWindow(&window);
    if (QApplication::activeWindow() != &window)
        GTEST_SKIP() << "no active window on this platform";
    EXPECT_EQ(QApplication::focusWidget(), leaf) << "on activation";
    // The focus it had is taken back when the window is active again.
    QWidget *other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    other->setFocus();
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(QApplication::focusWidget(), other);
    // Its focus widget gone, the content responder takes the focus again.
    QApplication::setActiveWindow(nullptr);
    delete other;
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(QApplication::focusWidget(), leaf);
    // By request too; not when it is not shown.
    window.setFocus();
    EXPECT_TRUE(platform::ResponderChain::focusContentResponder(&window));
    EXPECT_EQ(QApplication::focusWidget(), leaf);
    leaf->hide();
    EXPECT_FALSE(platform::ResponderChain::focusContentResponder(&window));
}

TEST(ResponderChainNil, NothingAnswersForNullObjects)
{
    EXPECT_FALSE(platform::respondsToSelector(nullptr, "copy:"));
    EXPECT_FALSE(platform::sendSelector(nullptr, "copy:"));
    EXPECT_FALSE(platform::ResponderChain::validateAction(nullptr));
    EXPECT_EQ(platform::ResponderChain::windowController(nullptr), nullptr);
    EXPECT_EQ(platform::ResponderChain::contentResponder(nullptr), nullptr);
    EXPECT_FALSE(platform::ResponderChain::focusContentResponder(nullptr));
}

} // namespace

#include "ResponderChainTest.moc"
