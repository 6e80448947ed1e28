#include "WABNoMeCardController.h"

#include "WABContactLocalWindowController.h"
#include "WABModuleRegistration.h"

#include "WABKPeoplePicker.h"
#include "WCKAddressBook.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/UserDefaults.h"
#include "Pelmora/Controllers/WABStringTables.h"

#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

void registerNoMeCard()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABNoMeCardController"), [] {
        static QPointer<WABNoMeCardController> shared;
        if (!shared)
            shared = new WABNoMeCardController(qApp);
        return shared.data();
    });
}

} // namespace

PELMORA_REGISTER_MODULE(WABNoMeCardController, registerNoMeCard)

WABNoMeCardController::WABNoMeCardController(QObject *parent)
    : QObject(parent)
{
}

WABNoMeCardController::~WABNoMeCardController()
{
    // The picker owns its view, which sits in the window: the picker goes first.
    m_picker.reset();
    delete m_window.data();
}

bool WABNoMeCardController::isNeeded()
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    return store && !store->me();
}

bool WABNoMeCardController::askIfNeeded()
{
    if (platform::defaults().boolForKey(QString::fromLatin1(answeredLaterKey)))
        return false;
    return ask();
}

bool WABNoMeCardController::ask()
{
    if (!isNeeded())
        return false;
    // The question waits beside the main window, which stays usable: its
    // menus and Quit work while the person looks for the card.
    QDialog *window = noMeCardWindow();
    window->setWindowModality(Qt::NonModal);
    window->show();
    return true;
}

QDialog *WABNoMeCardController::noMeCardWindow()
{
    if (m_window)
        return m_window;
    m_picker = std::make_unique<WABKPeoplePicker>();
    m_picker->setShowsEmailColumn(true);
    m_window = new QDialog(QApplication::activeWindow());
    m_window->setObjectName(QStringLiteral("NoMeCard"));
    m_window->setWindowTitle(nv4("Your Card"));
    auto *layout = new QVBoxLayout(m_window);
    auto *text = new QLabel(nv4("Pelmora fills your name, addresses and signature in from your own card. "
                                "Choose your card in the list, or have a new one made."),
                            m_window);
    text->setWordWrap(true);
    layout->addWidget(text);
    QWidget *picker = m_picker->peoplePickerView();
    layout->addWidget(picker, 1);
    QTableView *table = m_picker->pickerContactTableView();
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &WABNoMeCardController::contactSelectionChanged);
    auto *buttons = new QHBoxLayout;
    auto *later = new QPushButton(nv4("Later"), m_window);
    auto *create = new QPushButton(nv4("Create My Card"), m_window);
    m_myCard = new QPushButton(nv4("This Is My Card"), m_window);
    later->setObjectName(QStringLiteral("later"));
    create->setObjectName(QStringLiteral("create"));
    m_myCard->setObjectName(QStringLiteral("myCard"));
    m_myCard->setDefault(true);
    m_myCard->setEnabled(false);
    connect(later, &QPushButton::clicked, this, &WABNoMeCardController::laterButtonActivated);
    connect(create, &QPushButton::clicked, this, [this] { createMyCardActivated(); });
    connect(m_myCard, &QPushButton::clicked, this, [this] { myCardButtonActivated(); });
    buttons->addWidget(later);
    buttons->addStretch();
    buttons->addWidget(create);
    buttons->addWidget(m_myCard);
    layout->addLayout(buttons);
    m_window->resize(420, 360);
    return m_window;
}

void WABNoMeCardController::contactSelectionChanged()
{
    if (m_myCard)
        m_myCard->setEnabled(m_picker->pickerContactTableView()->selectionModel()->hasSelection());
}

bool WABNoMeCardController::makeMe(const WCKPersonPtr &person)
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    const auto record = person && store ? std::dynamic_pointer_cast<WCKPerson>(store->recordForUniqueId(person->uniqueId()))
                                        : nullptr;
    if (!record || !store->setMe(record))
        return false;
    store->save();
    return true;
}

bool WABNoMeCardController::myCardButtonActivated()
{
    if (!m_picker)
        return false;
    const QModelIndexList rows = m_picker->pickerContactTableView()->selectionModel()->selectedRows();
    const QList<WCKPersonPtr> shown = m_picker->displayedContacts();
    if (rows.isEmpty() || rows.last().row() >= shown.size())
        return false;
    const bool done = makeMe(shown.at(rows.last().row()));
    if (done && m_window)
        m_window->accept();
    return done;
}

WCKPersonPtr WABNoMeCardController::createMyCardActivated()
{
    WCKAddressBook *store = WCKAddressBook::sharedAddressBook();
    if (!store)
        return nullptr;
    WCKPersonPtr person = WCKPerson::create();
    if (!store->addRecord(person) || !makeMe(person))
        return nullptr;
    if (m_window)
        m_window->accept();
    WABContactLocalWindowController::sharedInstance()->editInSeparateWindowWithContact(person);
    return person;
}

void WABNoMeCardController::laterButtonActivated()
{
    // The answer holds for the next starts too: the card can still be chosen
    // from the contacts list at any time.
    platform::defaults().setBool(true, QString::fromLatin1(answeredLaterKey));
    platform::defaults().synchronize();
    if (m_window)
        m_window->reject();
}
