#include "WABAssistantController.h"

#include "WABAboutController.h"
#include "WABCalendarChoiceView.h"
#include "WABController.h"
#include "WABMailBridgeSender.h"
#include "WABMetadataCheckerController.h"
#include "WABOutgoingMailSettings.h"
#include "WABPaneSupport.h"
#include "WABServices.h"

#include "WCMKCallManager.h"
#include "WCMKChatManager.h"
#include "WCMKDocumentManager.h"
#include "WCMKEmailManager.h"
#include "WCMKFaxManager.h"
#include "WCMKEmailPrefController.h"
#include "WABKCountryCodes.h"
#include "WFKNode.h"
#include "WTKButtonCellBase.h"
#include "WTKBorderView.h"
#include "WTKURLButton.h"
#include "WTKWindowAdditions.h"
#include "WCKGlobals.h"

#include "platform/addressbook/ABAddressBook.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/addressbook/ABPerson.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserAccount.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/MailBridgeProtocol.h"
#include "platform/keychain/Keychain.h"
#include "platform/mail/Mailbox.h"
#include "platform/ui/Alert.h"
#include "platform/ui/FileActions.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

namespace {

using platform::defaults;

enum Step { Welcome, Me, MailBridge, Outgoing, MailboxObserving, Migration, Calendars, Finish };

// The step indicator: a dot per step; the current one blue, the steps left
// behind grey, the steps not reached yet a dimmer grey.
class StepDots : public QWidget
{
public:
    explicit StepDots(int count)
        : m_states(count, WABAssistantController::DotNotReached)
    {
        setFixedWidth(28);
        setMinimumHeight(count * 22 + 10);
        if (count > 0)
            m_states[0] = WABAssistantController::DotCurrent;
    }
    void setCurrent(int step)
    {
        if (step == m_current || step < 0 || step >= m_states.size())
            return;
        m_states[m_current] = WABAssistantController::DotLeft;
        m_states[step] = WABAssistantController::DotCurrent;
        m_current = step;
        update();
    }
    QList<WABAssistantController::StepDot> states() const { return m_states; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        for (qsizetype i = 0; i < m_states.size(); ++i) {
            QColor colour(40, 110, 220);
            if (m_states.at(i) == WABAssistantController::DotLeft)
                colour = QColor(150, 150, 150);
            else if (m_states.at(i) == WABAssistantController::DotNotReached)
                colour = QColor(205, 205, 205);
            painter.setPen(colour.darker(130));
            painter.setBrush(colour);
            painter.drawEllipse(QPointF(width() / 2.0, 16 + i * 22), 5, 5);
        }
    }

private:
    QList<WABAssistantController::StepDot> m_states;
    int m_current = 0;
};

QList<WABAssistantController::Mailbox> mailboxesOfPreferences()
{
    QList<WABAssistantController::Mailbox> list;
    WCMKEmailPrefController *preferences = WCMKEmailManager::sharedInstance()->prefController();
    if (!preferences)
        return list;
    for (const WFKNodePtr &account : preferences->tree()) {
        for (const WFKNodePtr &mailbox : account->children()) {
            const QVariantMap data = mailbox->nodeData().toMap();
            const QString path = data.value(QStringLiteral("MailboxFullPath")).toString();
            list.append({data.value(QStringLiteral("MailboxName")).toString(), path,
                         preferences->isMailboxPathObserved(path)});
        }
    }
    return list;
}

void saveObservedMailboxes(const QStringList &paths)
{
    WCMKEmailPrefController *preferences = WCMKEmailManager::sharedInstance()->prefController();
    if (!preferences)
        return;
    preferences->setObservedMailboxes(QSet<QString>(paths.begin(), paths.end()));
    // The labels follow the choice, and so does the watch for new messages,
    // which may be running already when the assistant is opened from the menu.
    WCMKEmailManager::sharedInstance()->rebuildStructure();
    if (!preferences->saveArchiveFile())
        platform::log(QStringLiteral("WABAssistantController,saveObservedMailboxes can not save email preferences to disk!"));
}

void importIntoStore(const QStringList &paths)
{
    // The first import of the mailboxes left observed; the live search then
    // looks only for messages delivered after it.
    WCMKEmailManager *emails = WCMKEmailManager::sharedInstance();
    if (!paths.isEmpty() && emails->prefController())
        emails->upgradeCommunicationsToV3Format(emails->prefController());
    // From now on new messages of the observed mailboxes are added as they come.
    if (!emails->startLookingForNewEmlxFilesAsynchronously())
        platform::log(QStringLiteral("WABAssistantController,importIntoStore a problem occured when starting the "
                                     "asynchronous search to find any new message file, to complete our communication "
                                     "database! Live adding of new emails is disabled!"));
}

// Moves the records of one kind kept by an earlier release into the
// communication store; records moved already are skipped.
bool migrateKind(const QString &kind)
{
    WCMKRecordManagerProtocol *manager = nullptr;
    if (kind == QLatin1String("Calls"))
        manager = WCMKCallManager::sharedInstance();
    else if (kind == QLatin1String("Chats"))
        manager = WCMKChatManager::sharedInstance();
    else if (kind == QLatin1String("Documents"))
        manager = WCMKDocumentManager::sharedInstance();
    else if (kind == QLatin1String("Faxes"))
        manager = WCMKFaxManager::sharedInstance();
    return manager && manager->upgradeCommunicationsToV3Format();
}

QMainWindow *programMainWindow()
{
    QMainWindow *main = nullptr;
    WABServices::send(QStringLiteral("WABController"), "mainWindow", Q_RETURN_ARG(QMainWindow *, main));
    return main;
}

} // namespace

struct WABAssistantController::Private
{
    std::unique_ptr<QWidget> window;
    QStackedWidget *steps = nullptr;
    StepDots *dots = nullptr;
    QPushButton *quit = nullptr, *previous = nullptr, *next = nullptr;
    // Me
    WABAssistantEmailList emails;
    QTableWidget *emailTable = nullptr;
    // Mail bridge
    QLabel *bridgeStatus = nullptr;
    // Outgoing
    QRadioButton *viaDesktop = nullptr, *viaSmtp = nullptr;
    QLineEdit *server = nullptr, *login = nullptr, *password = nullptr;
    QCheckBox *needsLogin = nullptr, *tls = nullptr;
    // False while the stored login's password has not been read into its field.
    bool passwordKnown = true;
    // Mailboxes
    QListWidget *mailboxes = nullptr;
    // Migration
    QPushButton *start = nullptr, *skip = nullptr;
    QProgressBar *progress = nullptr;
    QLabel *status = nullptr;
    WABAssistantImport import;
    bool migrationDone = false;
    QStringList observedAtStart;
    // The observed mailboxes' names, by path, as their step listed them.
    QHash<QString, QString> observedNames;
    // Calendars
    QComboBox *importOrSync = nullptr;
    WABCalendarChoiceView *calendars = nullptr;
    QCheckBox *createCategories = nullptr;
    QCheckBox *importOldTasks = nullptr;
    // Finish
    QComboBox *country = nullptr;
    QCheckBox *defaultAddressBook = nullptr, *defaultDateBook = nullptr;

    bool allowPrematureQuit = true;
    bool lastStepCompleted = false;
    std::function<QList<Mailbox>()> mailboxSource = mailboxesOfPreferences;
    std::function<void(const QStringList &)> mailboxSave = saveObservedMailboxes;
    // Empty: the observed mailboxes are read (mailboxReading).
    std::function<QList<WABAssistantImport::Part>(const QStringList &)> importParts;
    std::function<void(const QStringList &)> handOff = importIntoStore;
    std::function<bool(const QString &)> kindMigration = migrateKind;
    QHash<QString, QLabel *> kindStatus;
    // The kinds the last run could not move.
    QStringList migrationFailures;
    std::function<void(int)> exitHandler = [](int code) { ::_exit(code); };
};

const QStringList &WABAssistantController::stepIdentifiers()
{
    static const QStringList ids{QStringLiteral("Welcome"),          QStringLiteral("Me"),
                                 QStringLiteral("NVMailBundle"),     QStringLiteral("Outgoing"),
                                 QStringLiteral("MailboxObserving"), QStringLiteral("communicationMigration"),
                                 QStringLiteral("iCalImport"),       QStringLiteral("Finish")};
    return ids;
}

WABAssistantController *WABAssistantController::sharedInstance()
{
    static WABAssistantController *instance = [] {
        platform::UserDefaults &settings = defaults();
        settings.registerDefaults({{QStringLiteral("3_SyncWithDevices"), true},
                                   {QStringLiteral("3_SyncWithDotMac"), true},
                                   {QStringLiteral("3_SyncWithApps"), false}});
        return new WABAssistantController;
    }();
    return instance;
}

WABAssistantController::WABAssistantController(QObject *parent)
    : QObject(parent)
    , d(new Private)
{
    connect(&d->import, &WABAssistantImport::progress, this, [this](int done, int total, const QString &text) {
        if (!d->progress || d->import.isCancelled())
            return;
        d->progress->setRange(0, qMax(total, 1));
        d->progress->setValue(done);
        d->progress->show();
        d->skip->show();
        if (!text.isEmpty())
            d->status->setText(text);
    });
    connect(&d->import, &WABAssistantImport::finished, this, &WABAssistantController::importFinished);
}

WABAssistantController::~WABAssistantController()
{
    d->import.cancel();
    d->import.wait(30000);
}

void WABAssistantController::setMailboxSource(std::function<QList<Mailbox>()> source,
                                              std::function<void(const QStringList &)> save)
{
    d->mailboxSource = std::move(source);
    d->mailboxSave = std::move(save);
}

void WABAssistantController::setCommunicationImport(
    std::function<QList<WABAssistantImport::Part>(const QStringList &)> parts, std::function<void(const QStringList &)> handOff)
{
    d->importParts = std::move(parts);
    d->handOff = std::move(handOff);
}

void WABAssistantController::setKindMigration(std::function<bool(const QString &)> migrate)
{
    d->kindMigration = std::move(migrate);
}

const QStringList &WABAssistantController::migratedKinds()
{
    static const QStringList kinds{QStringLiteral("Calls"), QStringLiteral("Chats"), QStringLiteral("Documents"),
                                   QStringLiteral("Faxes")};
    return kinds;
}

void WABAssistantController::setExitHandler(std::function<void(int)> handler)
{
    d->exitHandler = std::move(handler);
}


QList<WABAssistantImport::Part> WABAssistantController::mailboxReading(const QList<Mailbox> &observed)
{
    // Reads the message files of each mailbox on the worker thread; what was
    // read in full is handed to the e-mail store afterwards.
    QList<WABAssistantImport::Part> parts;
    for (const Mailbox &box : observed) {
        const QString path = box.path;
        const QString name = box.name.isEmpty() ? path.section(QLatin1Char('/'), -1) : box.name;
        parts.append({path, [path, name](const WABAssistantImport::Report &report, const std::atomic<bool> &cancelled) {
                          const platform::Mailbox mailbox(path, QString(), platform::Mailbox::Layout::Root);
                          const QList<platform::MessageFile> files = mailbox.messageFiles();
                          const int total = int(files.size());
                          report(0, total, QStringLiteral("Importing Mailbox \"%1\"").arg(name));
                          // The progress moves at every tenth file only.
                          for (int i = 0; i < total; ++i) {
                              if (cancelled)
                                  return QString();
                              if (i % 10 == 0)
                                  report(i, total, QString());
                          }
                          return QString();
                      }});
    }
    return parts;
}

QString WABAssistantController::mailBridgeVersion()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return {};
    if (!platform::mailbridge::ensureRunning(bus, 3000))
        return {};
    const QDBusMessage call = QDBusMessage::createMethodCall(
        QString::fromLatin1(platform::mailbridge::serviceName), QString::fromLatin1(platform::mailbridge::objectPath),
        QString::fromLatin1(platform::mailbridge::interfaceName), QStringLiteral("Version"));
    const QDBusMessage answer = bus.call(call, QDBus::Block, 3000);
    if (answer.type() != QDBusMessage::ReplyMessage || answer.arguments().isEmpty())
        return {};
    return answer.arguments().constFirst().toString();
}

static QLabel *heading(const QString &text)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    return label;
}

// A step stands on a light bordered box, the same for every step.
static QWidget *page(const QString &title, const QString &text, QLayout *content = nullptr)
{
    auto *widget = new WTKBorderView;
    widget->setBorderMode(WTKBorderLightBoxMode);
    auto *layout = new QVBoxLayout(widget);
    layout->addWidget(heading(title));
    auto *explanation = new QLabel(text);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    if (content)
        layout->addLayout(content);
    layout->addStretch();
    return widget;
}

void WABAssistantController::buildWindow()
{
    d->window = std::make_unique<QWidget>(nullptr, Qt::Window);
    d->window->setWindowTitle(QStringLiteral("Pelmora Assistant"));
    d->window->installEventFilter(this);
    d->window->resize(680, 460);
    auto *outer = new QVBoxLayout(d->window.get());
    auto *body = new QHBoxLayout;
    d->dots = new StepDots(int(stepIdentifiers().size()));
    d->steps = new QStackedWidget;
    body->addWidget(d->dots);
    body->addWidget(d->steps, 1);
    outer->addLayout(body, 1);
    auto *buttons = new QHBoxLayout;
    d->quit = new QPushButton(QStringLiteral("Quit"));
    d->previous = new QPushButton(QStringLiteral("Previous"));
    d->next = new QPushButton(QStringLiteral("Next"));
    buttons->addWidget(d->quit);
    buttons->addStretch();
    buttons->addWidget(d->previous);
    buttons->addWidget(d->next);
    outer->addLayout(buttons);
    connect(d->quit, &QPushButton::clicked, this, &WABAssistantController::quit);
    connect(d->previous, &QPushButton::clicked, this, &WABAssistantController::previous);
    connect(d->next, &QPushButton::clicked, this, &WABAssistantController::next);
    // The button that answers Return (the window is no dialog: the flag is
    // read by the window's key filter below).
    d->next->setDefault(true);
    d->quit->setEnabled(d->allowPrematureQuit);

    // Welcome, with the two links to the maker: its support page and its
    // address.
    {
        auto *links = new QVBoxLayout;
        const std::pair<QString, QUrl> targets[] = {
            {QStringLiteral("Pelmora support on the web"), QUrl(WABAboutController::webSite())},
            {QStringLiteral("Write to %1").arg(WABAboutController::supportAddress()),
             QUrl(QStringLiteral("mailto:") + WABAboutController::supportAddress())}};
        for (const auto &[title, url] : targets) {
            // The toolkit's 13-point system font.
            auto *link = new WTKURLButton;
            link->setFont(WTKButtonCellBase::systemFont(13));
            link->setButtonURL(url);
            link->setTitle(title);
            links->addWidget(link, 0, Qt::AlignLeft);
        }
        d->steps->addWidget(page(QStringLiteral("Welcome to Pelmora"),
                                 QStringLiteral("This assistant prepares Pelmora for you: your own e-mail addresses, how "
                                                "e-mails are sent, the mailboxes whose e-mails are linked to your "
                                                "contacts, and your calendars. You can open it again from the Pelmora "
                                                "menu."),
                                 links));
    }
    // Me
    {
        auto *content = new QVBoxLayout;
        d->emailTable = new QTableWidget(0, 1);
        d->emailTable->setHorizontalHeaderLabels({QStringLiteral("E-mail address")});
        d->emailTable->horizontalHeader()->setStretchLastSection(true);
        d->emailTable->verticalHeader()->hide();
        connect(d->emailTable, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
            const int selected = d->emailTable->currentRow();
            if (!setEmailAddress(item->row(), item->text())) {
                d->emailTable->editItem(item);
                return;
            }
            // The rows are laid again: the row selected before is selected
            // again, alone, and kept in view (the first row needs neither).
            if (selected > 0 && selected < d->emailTable->rowCount()) {
                d->emailTable->selectRow(selected);
                d->emailTable->scrollToItem(d->emailTable->item(selected, 0));
            }
        });
        // The delete key removes the selected addresses, as "-" does (see
        // eventFilter); an address being edited keeps its keys.
        d->emailTable->installEventFilter(this);
        content->addWidget(d->emailTable);
        auto *row = new QHBoxLayout;
        auto *add = new QPushButton(QStringLiteral("+"));
        auto *remove = new QPushButton(QStringLiteral("-"));
        auto *edit = new QPushButton(QStringLiteral("Edit"));
        // "-" takes no focus: an address being edited is dropped with its
        // row, not first committed (and refused) by the click.
        remove->setFocusPolicy(Qt::NoFocus);
        connect(add, &QPushButton::clicked, this, &WABAssistantController::addEmail);
        connect(remove, &QPushButton::clicked, this, &WABAssistantController::removeSelectedEmails);
        connect(edit, &QPushButton::clicked, this, &WABAssistantController::editSelectedEmail);
        row->addWidget(add);
        row->addWidget(remove);
        row->addWidget(edit);
        row->addStretch();
        content->addLayout(row);
        d->steps->addWidget(page(QStringLiteral("Your e-mail addresses"),
                                 QStringLiteral("Pelmora links the e-mails you send and receive to your contacts. "
                                                "Enter every address you use."),
                                 content));
    }
    // Mail bridge
    {
        auto *content = new QVBoxLayout;
        d->bridgeStatus = new QLabel;
        d->bridgeStatus->setWordWrap(true);
        content->addWidget(d->bridgeStatus);
        d->steps->addWidget(page(QStringLiteral("Mail bridge"),
                                 QStringLiteral("The mail bridge files the e-mails you send into your Maildir "
                                                "folders and tells Pelmora about new ones."),
                                 content));
    }
    // Outgoing mail
    {
        auto *form = new QFormLayout;
        d->viaDesktop = new QRadioButton(QStringLiteral("Send e-mails with the desktop's mail program"));
        d->viaSmtp = new QRadioButton(QStringLiteral("Send e-mails through an SMTP server"));
        auto *group = new QButtonGroup(d->window.get());
        group->addButton(d->viaDesktop, 0);
        group->addButton(d->viaSmtp, 1);
        d->server = new QLineEdit;
        d->needsLogin = new QCheckBox(QStringLiteral("The server needs a login and password"));
        d->login = new QLineEdit;
        d->password = new QLineEdit;
        d->password->setEchoMode(QLineEdit::Password);
        d->tls = new QCheckBox(QStringLiteral("Use an encrypted connection (SSL/TLS)"));
        form->addRow(d->viaDesktop);
        form->addRow(d->viaSmtp);
        form->addRow(QStringLiteral("SMTP server:"), d->server);
        form->addRow(QString(), d->needsLogin);
        form->addRow(QStringLiteral("Login:"), d->login);
        form->addRow(QStringLiteral("Password:"), d->password);
        form->addRow(QString(), d->tls);
        connect(group, &QButtonGroup::idClicked, this, &WABAssistantController::outgoingControlsChanged);
        connect(d->needsLogin, &QCheckBox::toggled, this, [this] {
            outgoingControlsChanged();
            d->login->setFocus();
        });
        d->steps->addWidget(page(QStringLiteral("Sending e-mails"),
                                 QStringLiteral("Reminders and invitations are sent as e-mails."), form));
    }
    // Mailboxes
    {
        auto *content = new QVBoxLayout;
        d->mailboxes = new QListWidget;
        content->addWidget(d->mailboxes);
        d->steps->addWidget(page(QStringLiteral("Observed mailboxes"),
                                 QStringLiteral("The e-mails of the mailboxes you tick are linked to your contacts "
                                                "and kept current."),
                                 content));
    }
    // Migration
    {
        auto *content = new QVBoxLayout;
        d->start = new QPushButton(QStringLiteral("Start"));
        d->status = new QLabel;
        d->progress = new QProgressBar;
        d->skip = new QPushButton(QStringLiteral("Stop"));
        d->progress->hide();
        d->skip->hide();
        content->addWidget(d->start, 0, Qt::AlignLeft);
        // One text per kind moved from an earlier release, shown once moved.
        d->kindStatus.clear();
        for (const QString &kind : migratedKinds()) {
            auto *label = new QLabel;
            label->hide();
            content->addWidget(label);
            d->kindStatus.insert(kind, label);
        }
        content->addWidget(d->status);
        content->addWidget(d->progress);
        content->addWidget(d->skip, 0, Qt::AlignLeft);
        connect(d->start, &QPushButton::clicked, this, &WABAssistantController::startImportation);
        connect(d->skip, &QPushButton::clicked, this, &WABAssistantController::stopImportation);
        d->steps->addWidget(page(QStringLiteral("Importing your e-mails"),
                                 QStringLiteral("Pelmora now reads the e-mails of the observed mailboxes. You can "
                                                "stop and do it later in the preferences."),
                                 content));
    }
    // Calendars
    {
        auto *content = new QVBoxLayout;
        d->importOrSync = new QComboBox;
        d->importOrSync->addItem(QStringLiteral("Import these calendars"), 0);
        d->importOrSync->addItem(QStringLiteral("Synchronize"), 1);
        d->importOrSync->addItem(QStringLiteral("Do nothing"), 2);
        d->calendars = new WABCalendarChoiceView;
        d->createCategories = new QCheckBox(QStringLiteral("Create a category per calendar"));
        d->importOldTasks = new QCheckBox(QStringLiteral("Import the tasks of NV4Contact"));
        d->importOldTasks->setObjectName(QStringLiteral("importNV4ContactTasksButton"));
        content->addWidget(d->importOrSync);
        content->addWidget(d->calendars);
        content->addWidget(d->createCategories);
        content->addWidget(d->importOldTasks);
        connect(d->importOrSync, &QComboBox::activated, this, &WABAssistantController::importOrSyncChanged);
        connect(d->calendars, &WABCalendarChoiceView::marksChanged, this, &WABAssistantController::updateCalendarNextTitle);
        d->steps->addWidget(page(QStringLiteral("Your calendars"),
                                 QStringLiteral("Import the events and tasks of your calendars into Pelmora."), content));
    }
    // Finish
    {
        auto *form = new QFormLayout;
        d->country = new QComboBox;
        // The countries the address formats know, by title; each title
        // stands for the last code listing it, as the address pop-ups read it.
        for (const QString &title : WABKCountryCodes::orderedTitles())
            d->country->addItem(title, WABKCountryCodes::codeForTitle(title));
        d->defaultAddressBook = new QCheckBox(QStringLiteral("Make Pelmora the default address book"));
        d->defaultDateBook = new QCheckBox(QStringLiteral("Make Pelmora the default calendar"));
        form->addRow(QStringLiteral("Country:"), d->country);
        form->addRow(QString(), d->defaultAddressBook);
        form->addRow(QString(), d->defaultDateBook);
        d->steps->addWidget(page(QStringLiteral("Almost done"),
                                 QStringLiteral("Choose your country, used for addresses and phone numbers without "
                                                "one, then press Done to start Pelmora."),
                                 form));
    }

    // Set up from what is stored.
    // The stored country, else the contact store's, else the United States.
    QString title = WABKCountryCodes::titleForCode(defaults().stringForKey(QStringLiteral("DefaultAddressCountryCode")));
    if (title.isEmpty())
        title = WABKCountryCodes::titleForCode(platform::ABAddressBook::sharedAddressBook()->defaultCountryCode());
    if (title.isEmpty())
        title = WABKCountryCodes::titleForCode(QStringLiteral("us"));
    d->country->setCurrentIndex(d->country->findText(title));

    QStringList addresses;
    if (const platform::ABPersonPtr me = platform::ABAddressBook::sharedAddressBook()->me()) {
        if (const auto emails = platform::ABMultiValue::fromVariant(me->valueForProperty(platform::kABEmailProperty))) {
            for (int i = 0; i < emails->count(); ++i) {
                const QString address = emails->valueAtIndex(i).toString();
                if (!address.isEmpty() && !addresses.contains(address))
                    addresses.append(address);
            }
        }
    } else {
        platform::log(QStringLiteral("WABAssistantController,buildWindow there is no me in the ABAddressBook!"));
    }
    // And the addresses the mail bridge's accounts send as.
    for (const QString &address : WABMailBridgeSender::bridgeAccountAddresses()) {
        if (!addresses.contains(address))
            addresses.append(address);
    }
    d->emails.addresses = addresses;

    const WABOutgoingMailSettings outgoing = WABOutgoingMailSettings::load();
    d->server->setText(outgoing.server);
    d->needsLogin->setChecked(outgoing.needsLogin);
    d->tls->setChecked(outgoing.tls);
    (outgoing.sender == 1 ? d->viaSmtp : d->viaDesktop)->setChecked(true);
    d->passwordKnown = outgoing.login.isEmpty();
    if (!outgoing.login.isEmpty()) {
        d->login->setText(outgoing.login);
        QPointer<QLineEdit> field = d->password;
        platform::Keychain::readPassword(WABMailSettings::kKeychainService, outgoing.login,
                                         this, [this, field](const platform::Keychain::Result &result) {
                                             if (!field)
                                                 return;
                                             if (result.ok && !field->isModified())
                                                 field->setText(result.password);
                                             d->passwordKnown = result.ok || result.notFound;
                                         });
    }
    outgoingControlsChanged();

    QVariantList calendars;
    WABServices::send(QStringLiteral("WABTaskImportController"), "calendars", Q_RETURN_ARG(QVariantList, calendars));
    d->calendars->setRows(calendars);
    d->importOrSync->setCurrentIndex(2);
    importOrSyncChanged();
}

void WABAssistantController::outgoingControlsChanged()
{
    const bool smtp = d->viaSmtp->isChecked();
    d->server->setEnabled(smtp);
    d->needsLogin->setEnabled(smtp);
    const bool login = smtp && d->needsLogin->isChecked();
    d->login->setEnabled(login);
    d->password->setEnabled(login);
    d->tls->setEnabled(login);
}

void WABAssistantController::importOrSyncChanged()
{
    const int tag = d->importOrSync->currentData().toInt();
    // Synchronisation needs its plug-in, which is not installed.
    bool syncLoaded = false;
    WABServices::send(QStringLiteral("WABController"), "isSyncLoaded", Q_RETURN_ARG(bool, syncLoaded));
    d->importOrSync->setItemData(1, syncLoaded ? QVariant() : QVariant(0), Qt::UserRole - 1);
    if (tag == 1 && !syncLoaded) {
        d->importOrSync->setCurrentIndex(2);
        return importOrSyncChanged();
    }
    d->calendars->setVisible(tag == 0);
    d->createCategories->setVisible(tag == 0);
    defaults().setBool(tag == 1, QStringLiteral("35_SyncEventsEnabled"));
    defaults().setBool(tag == 1, QStringLiteral("35_SyncTasksEnabled"));
    updateCalendarNextTitle();
}

void WABAssistantController::updateCalendarNextTitle()
{
    if (!d->steps || d->steps->currentIndex() != Calendars)
        return;
    const bool marked = d->calendars->anyMarked();
    d->next->setText(marked && d->importOrSync->currentData().toInt() == 0 ? QStringLiteral("Import")
                                                                          : QStringLiteral("Next"));
}

bool WABAssistantController::showAssistantWindow()
{
    if (!d->window) {
        if (QMainWindow *main = programMainWindow())
            main->hide();
        buildWindow();
    } else if (d->window->isActiveWindow()) {
        return true;
    }
    selectStep(0);
    if (const QScreen *screen = d->window->screen())
        d->window->move(screen->availableGeometry().center() - d->window->rect().center());
    d->window->show();
    d->window->raise();
    d->window->activateWindow();
    d->lastStepCompleted = false;
    d->migrationDone = false;
    return true;
}

bool WABAssistantController::isAssistantWindowShown() const { return d->window != nullptr; }
bool WABAssistantController::allowPrematureQuit() const { return d->allowPrematureQuit; }

void WABAssistantController::setAllowPrematureQuit(bool allow)
{
    d->allowPrematureQuit = allow;
    if (d->quit)
        d->quit->setEnabled(allow);
}

void WABAssistantController::selectStep(int step)
{
    if (!d->steps || step < 0 || step >= d->steps->count())
        return;
    d->steps->setCurrentIndex(step);
    d->dots->setCurrent(step);
    stepEntered();
}

void WABAssistantController::stepEntered()
{
    const int step = d->steps->currentIndex();
    d->next->setEnabled(true);
    d->next->setText(step == Finish ? QStringLiteral("Done") : QStringLiteral("Next"));
    // There is nothing before the first page. At a first start the
    // assistant is a necessary phase: Quit is offered only when leaving it
    // early keeps the program running (the window's close button still asks
    // whether to end the program).
    d->previous->setEnabled(step > 0);
    d->quit->setEnabled(d->allowPrematureQuit);
    switch (step) {
    case Me: {
        const QSignalBlocker blocker(d->emailTable);
        d->emailTable->setRowCount(int(d->emails.addresses.size()));
        for (int row = 0; row < d->emails.addresses.size(); ++row)
            d->emailTable->setItem(row, 0, new QTableWidgetItem(d->emails.addresses.at(row)));
        break;
    }
    case MailBridge: {
        const QString version = mailBridgeVersion();
        d->bridgeStatus->setText(version.isEmpty()
                                     ? QStringLiteral("The mail bridge does not answer. Pelmora starts it when it is "
                                                      "installed; e-mails are then filed as you send them.")
                                     : QStringLiteral("The mail bridge %1 is running.").arg(version));
        break;
    }
    case MailboxObserving: {
        d->mailboxes->clear();
        for (const Mailbox &mailbox : d->mailboxSource ? d->mailboxSource() : QList<Mailbox>()) {
            auto *item = new QListWidgetItem(mailbox.name, d->mailboxes);
            item->setData(Qt::UserRole, mailbox.path);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(mailbox.observed ? Qt::Checked : Qt::Unchecked);
        }
        break;
    }
    case Migration:
        // Next and Quit wait for the import to have run; once it has, Quit
        // asks as it does on any step (ending the program at a first start).
        d->next->setEnabled(d->migrationDone);
        d->quit->setEnabled(d->migrationDone);
        d->start->setDefault(!d->migrationDone);
        d->next->setDefault(d->migrationDone);
        break;
    case Calendars:
        // Offered until the tasks of the previous product count as imported.
        if (!defaults().boolForKey(QStringLiteral("3_NV4ContactTasksHaveBeenImported")))
            d->importOldTasks->setChecked(true);
        updateCalendarNextTitle();
        break;
    default:
        break;
    }
}

void WABAssistantController::moveOn()
{
    const int step = d->steps->currentIndex();
    if (step < d->steps->count() - 1) {
        selectStep(step + 1);
        return;
    }
    startApplicationNormally();
}

void WABAssistantController::next()
{
    if (!d->steps)
        return;
    switch (d->steps->currentIndex()) {
    case Me: {
        QStringList listed = d->emails.addresses;
        listed.removeAll(QString());
        platform::ABAddressBook *book = platform::ABAddressBook::sharedAddressBook();
        platform::ABPersonPtr me = book->me();
        if (!me && !listed.isEmpty()) {
            // A first start has no card of one's own yet: it is made from
            // these addresses, so the user's own mail is known as sent.
            me = platform::ABPerson::create();
            const QString name = platform::userFullName();
            me->setValueForProperty(name.section(QLatin1Char(' '), 0, 0), platform::kABFirstNameProperty);
            if (const QString last = name.section(QLatin1Char(' '), 1); !last.isEmpty())
                me->setValueForProperty(last, platform::kABLastNameProperty);
            if (book->addRecord(me))
                book->setMe(me);
            else
                me.reset();
        }
        if (me) {
            // The card keeps its addresses; the new ones are added as work addresses.
            const auto existing = platform::ABMultiValue::fromVariant(me->valueForProperty(platform::kABEmailProperty));
            platform::ABMutableMultiValue emails(existing.value_or(platform::ABMultiValue()));
            QStringList present;
            for (int i = 0; i < emails.count(); ++i)
                present.append(emails.valueAtIndex(i).toString());
            bool added = false;
            for (const QString &address : std::as_const(listed)) {
                if (!present.contains(address))
                    added = !emails.addValue(address, platform::kABEmailWorkLabel).isEmpty() || added;
            }
            if (added) {
                me->setValueForProperty(emails.toVariant(), platform::kABEmailProperty);
                book->save();
            }
        } else {
            platform::log(QStringLiteral("WABAssistantController,next there is no me in the ABAddressBook!"));
        }
        if (listed.isEmpty()) {
            platform::AlertRequest request;
            request.messageText = QStringLiteral("No Email Address!");
            request.informativeText = QStringLiteral("If you do not enter you email address(es), the synchronization of "
                                                     "your emails will not be done correctly.\n\nDo you want to enter "
                                                     "your email address(es)?");
            request.buttons = {QStringLiteral("Enter my email address(es)"), QStringLiteral("I do not have email address!")};
            if (platform::Alert::run(request, d->window.get()).button != 1)
                return;
        }
        break;
    }
    case Outgoing: {
        WABOutgoingMailSettings settings;
        settings.sender = d->viaSmtp->isChecked() ? 1 : 0;
        settings.needsLogin = d->needsLogin->isChecked();
        settings.tls = d->tls->isChecked();
        settings.login = d->login->text();
        const QString problem = settings.problem();
        if (settings.sender == 1 && !problem.isEmpty()) {
            platform::AlertRequest request;
            request.messageText = QStringLiteral("These settings cannot be used.");
            request.informativeText = problem;
            platform::Alert::run(request, d->window.get());
            return;
        }
        break;
    }
    case MailboxObserving: {
        QStringList observed;
        for (int i = 0; i < d->mailboxes->count(); ++i) {
            if (d->mailboxes->item(i)->checkState() == Qt::Checked)
                observed.append(d->mailboxes->item(i)->data(Qt::UserRole).toString());
        }
        if (observed.isEmpty()) {
            platform::AlertRequest request;
            request.messageText = QStringLiteral("No Mailbox is observed!");
            request.informativeText = QStringLiteral("If you do not select any mailbox to observe, the synchronization "
                                                     "of your emails will not be done.\n\nDo you want to select some "
                                                     "mailboxes to synchronize?");
            request.buttons = {QStringLiteral("Select some mailboxes"), QStringLiteral("Do not observe any mailbox")};
            if (platform::Alert::run(request, d->window.get()).button != 1)
                return;
        }
        if (d->mailboxSave)
            d->mailboxSave(observed);
        d->observedAtStart = observed;
        d->observedNames.clear();
        for (int i = 0; i < d->mailboxes->count(); ++i)
            d->observedNames.insert(d->mailboxes->item(i)->data(Qt::UserRole).toString(), d->mailboxes->item(i)->text());
        break;
    }
    case Calendars: {
        WABServices::send(QStringLiteral("WABCalendarSyncManager"), "setEnableAutomaticPushSync", Q_ARG(bool, false));
        if (d->importOldTasks->isChecked())
            WABServices::send(QStringLiteral("WABTaskLocalModel"), "startConversionFromNV4Contact");
        if (d->importOrSync->currentData().toInt() == 0) {
            // Each calendar with what was marked of it: its events, its
            // tasks, or both.
            QVariantList marked;
            for (const QVariant &calendar : d->calendars->rows()) {
                const QVariantMap row = calendar.toMap();
                if (row.value(WABCalendarChoiceView::importEventsKey).toBool()
                    || row.value(WABCalendarChoiceView::importTasksKey).toBool())
                    marked.append(row);
            }
            if (!marked.isEmpty())
                WABServices::send(QStringLiteral("WABTaskImportController"), "importCalendars", Q_ARG(QVariantList, marked),
                                  Q_ARG(bool, d->createCategories->isChecked()), Q_ARG(QWidget *, d->window.get()));
        }
        break;
    }
    default:
        break;
    }
    moveOn();
}

void WABAssistantController::previous()
{
    if (!d->steps || d->steps->currentIndex() == 0)
        return;
    d->lastStepCompleted = false;
    d->next->setDefault(true);
    if (d->start)
        d->start->setDefault(false);
    selectStep(d->steps->currentIndex() - 1);
}

bool WABAssistantController::eventFilter(QObject *watched, QEvent *event)
{
    // Closing the window is quitting the assistant: without this the main
    // window, hidden while the assistant shows, stayed hidden for good.
    if (d->window && watched == d->window.get() && event->type() == QEvent::Close) {
        event->ignore();
        QMetaObject::invokeMethod(this, &WABAssistantController::quit, Qt::QueuedConnection);
        return true;
    }
    if (d->emailTable && watched == d->emailTable && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Delete || key == Qt::Key_Backspace)) {
            removeSelectedEmails();
            return true;
        }
    }
    // Return that no control of the window took (an address being edited
    // keeps its own) presses the button that has it, when it can be pressed.
    if (d->window && watched == d->window.get() && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            for (QPushButton *button : {d->next, d->start}) {
                if (button && button->isDefault() && button->isEnabled() && button->isVisible()) {
                    button->click();
                    return true;
                }
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void WABAssistantController::quit()
{
    if (!d->window)
        return;
    platform::AlertRequest request;
    request.messageText = QStringLiteral("Last Pelmora Assistant step not completed!");
    request.buttons = {QStringLiteral("OK"), QStringLiteral("Cancel")};
    if (d->allowPrematureQuit) {
        if (d->lastStepCompleted)
            return;
        request.informativeText = QStringLiteral(
            "Quitting the assistant before having completed the last step may disable some of the most interesting "
            "features of Pelmora.\nYou can launch the Assistant later in Pelmora Application menu.\n\nAre you sure you "
            "want to stop Pelmora Assistant prematurely?");
        if (platform::Alert::run(request, d->window.get()).button != 0)
            return;
        endWindow();
        WABServices::send(QStringLiteral("WABController"), "showMainWindow");
        defaults().setBool(false, QString::fromLatin1(firstRunKey));
        return;
    }
    request.informativeText = QStringLiteral("Quitting the Assistant before having completed the last step will quit "
                                             "the Application. The Assistant is a necessary phase and will reoccur next "
                                             "time you'll launch %1")
                                  .arg(QCoreApplication::applicationName());
    if (platform::Alert::run(request, d->window.get()).button == 0)
        d->exitHandler(0);
}

void WABAssistantController::addEmail()
{
    if (!d->emails.add()) {
        WABPaneSupport::beep();
        return;
    }
    stepEntered();
    const int row = int(d->emails.addresses.size()) - 1;
    d->emailTable->setCurrentCell(row, 0);
    d->emailTable->editItem(d->emailTable->item(row, 0));
}

void WABAssistantController::editSelectedEmail()
{
    if (QTableWidgetItem *item = d->emailTable->item(d->emailTable->currentRow(), 0))
        d->emailTable->editItem(item);
}

void WABAssistantController::removeSelectedEmails()
{
    // The editing is abandoned, its text discarded.
    const QModelIndex edited = d->emailTable->currentIndex();
    if (QWidget *editor = edited.isValid() ? d->emailTable->indexWidget(edited) : nullptr)
        Q_EMIT d->emailTable->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    QList<int> rows;
    for (const QModelIndex &index : d->emailTable->selectionModel()->selectedRows())
        rows.append(index.row());
    d->emails.removeRows(rows);
    stepEntered();
}

bool WABAssistantController::setEmailAddress(int row, const QString &text)
{
    const WABAssistantEmailList::Set result = d->emails.setAddress(row, text);
    if (result == WABAssistantEmailList::Set::Refused) {
        WABPaneSupport::beep();
        return false;
    }
    if (d->steps && d->steps->currentIndex() == Me)
        stepEntered();
    return true;
}

const WABAssistantEmailList &WABAssistantController::emailList() const
{
    return d->emails;
}

void WABAssistantController::startImportation()
{
    QStringList observed = d->observedAtStart;
    d->start->setEnabled(false);
    d->previous->setEnabled(false);
    d->next->setEnabled(false);
    d->skip->setEnabled(true);
    d->skip->hide();
    d->status->clear();
    d->progress->setRange(0, 0);
    d->progress->show();
    for (QLabel *label : std::as_const(d->kindStatus))
        label->hide();
    d->migrationFailures.clear();
    // The records of the earlier releases come first, one kind after the
    // other, each told as soon as it is moved.
    for (const QString &kind : migratedKinds()) {
        const bool moved = !d->kindMigration || d->kindMigration(kind);
        if (!moved) {
            d->migrationFailures.append(kind);
            platform::log(QStringLiteral("WABAssistantController,startImportation the %1 of the earlier release could "
                                         "not be moved").arg(kind.toLower()));
        }
        if (QLabel *label = d->kindStatus.value(kind)) {
            label->setText(moved ? QStringLiteral("V  %1 migrated").arg(kind)
                                 : QStringLiteral("X  %1 not migrated").arg(kind));
            label->show();
            label->repaint();
        }
        if (!d->window)
            return;
    }
    // The e-mails' text stays empty until the first mailbox is read.
    if (d->importParts) {
        d->import.start(d->importParts(observed));
        return;
    }
    QList<Mailbox> named;
    for (const QString &path : std::as_const(observed))
        named.append({d->observedNames.value(path), path, true});
    d->import.start(mailboxReading(named));
}

void WABAssistantController::stopImportation()
{
    platform::AlertRequest request;
    request.messageText = QStringLiteral("Do you really want to stop emails importation?");
    request.informativeText = QStringLiteral(
        "You are going to stop the emails importation process, this importation can be done later, in the Pelmora "
        "Preferences, then Email tab.\n If you do not import them now, Pelmora will not be able to link the non "
        "processed emails to your contacts.");
    request.buttons = {QStringLiteral("Continue Importing my Emails"), QStringLiteral("Stop Importing, i'll do it later")};
    if (platform::Alert::run(request, d->window.get()).button == 1) {
        d->import.cancel();
        d->status->setText(QStringLiteral("Cancelling..."));
        // Busy until the mailbox being read lets go.
        d->progress->setRange(0, 0);
        d->status->repaint();
    }
}

void WABAssistantController::importFinished(const QStringList &completed, bool cancelled, const QString &error)
{
    if (!d->window)
        return;
    if (cancelled) {
        d->status->setText(QStringLiteral("X Emails importation cancelled"));
        // Only the mailboxes read in full stay observed.
        if (d->mailboxSave)
            d->mailboxSave(completed);
    } else if (!error.isEmpty()) {
        d->status->setText(QStringLiteral("An error occured while importing your e-mails: %1").arg(error));
    } else if (d->observedAtStart.isEmpty()) {
        // Nothing was read: no mailbox was chosen on the step before.
        d->status->setText(QStringLiteral("No mailbox is observed: no e-mail was imported"));
    } else {
        d->status->setText(QStringLiteral("V  Emails successfully imported"));
    }
    // A kind that could not be moved, or e-mails that could not be read:
    // told, with the way to report it; the step then goes on as after a run
    // that went through.
    const QString reason = !error.isEmpty() ? QStringLiteral("EmailImport,%1").arg(error)
                         : !d->migrationFailures.isEmpty()
                             ? QStringLiteral("Migration,%1 could not be moved").arg(d->migrationFailures.join(QStringLiteral(", ")))
                             : QString();
    if (!reason.isEmpty()) {
        platform::AlertRequest request;
        request.messageText = QStringLiteral("An error occured while importing or migrating your datas!");
        request.informativeText =
            QStringLiteral("Pelmora did not succeed to import some emails, or did not succeed to migrate your previous "
                           "datas to the new V3 format.\nYour previous datas have not been modified, so you can "
                           "continue to use an older version of Pelmora. Please report this error to Norvale using the "
                           "\"report bug\" form on their website.\n\n reason:%1")
                .arg(reason);
        request.buttons = {QStringLiteral("Report Bug")};
        if (platform::Alert::run(request, d->window.get()).button == 0)
            platform::FileActions::openWebAddress(QUrl(WABAboutController::webSite() + QStringLiteral("/bugreport")));
        if (!d->window)
            return;
    }
    // The store takes what was read: the progress turns busy while it saves.
    d->skip->setEnabled(false);
    d->progress->setRange(0, 0);
    d->progress->repaint();
    if (d->handOff)
        d->handOff(completed);
    if (!d->window)
        return;
    d->progress->setRange(0, 1);
    d->progress->setValue(0);
    d->progress->hide();
    d->skip->hide();
    d->migrationDone = true;
    // The import may have run long: the user is called back.
    QApplication::alert(d->window.get());
    // Next takes Return from Start; Quit keeps its state until the step is
    // entered again.
    d->start->setEnabled(true);
    d->start->setDefault(false);
    d->next->setEnabled(true);
    d->next->setDefault(true);
    d->previous->setEnabled(d->steps->currentIndex() > 0);
}

bool WABAssistantController::migrationDone() const { return d->migrationDone; }
WABAssistantImport *WABAssistantController::importer() const { return &d->import; }

bool WABAssistantController::saveAssistantSettings()
{
    if (!d->window)
        return true;
    defaults().setObject(d->country->currentData().toString(), QStringLiteral("DefaultAddressCountryCode"));
    defaults().setObject(d->country->currentText(), QStringLiteral("PhoneCountryCode"));
    // The phone preferences take the country as if chosen in their pop-up.
    WABServices::send(QStringLiteral("WABPhonePrefController"), "loadPreferences");
    WABServices::send(QStringLiteral("WABPhonePrefController"), "phonePrefPopupButtonActivated",
                      Q_ARG(QObject *, this));
    WABServices::send(QStringLiteral("WABPhonePrefController"), "savePreferences");

    WABOutgoingMailSettings settings;
    settings.sender = d->viaSmtp->isChecked() ? 1 : 0;
    settings.server = d->server->text();
    settings.needsLogin = d->needsLogin->isChecked();
    settings.tls = d->tls->isChecked();
    settings.login = d->login->text();
    settings.password = d->password->text();
    // A password field still waiting for the secret store is not an emptied one.
    settings.passwordKnown = d->passwordKnown || d->password->isModified();
    settings.save(this, [](bool ok, const QString &error) {
        if (ok)
            return;
        // The password was not stored: the user must know.
        platform::AlertRequest request;
        request.style = platform::AlertRequest::Style::Warning;
        request.messageText = QStringLiteral("The SMTP password could not be saved.");
        request.informativeText = QStringLiteral("Your keyring did not accept it (%1). Enter it again in the mail "
                                                 "preferences.")
                                      .arg(error);
        platform::Alert::show(request, nullptr);
    });

    if (d->defaultAddressBook->isChecked())
        WABServices::send(QStringLiteral("WABController"), "applyPelmoraAsDefaultAddressBook");
    if (d->defaultDateBook->isChecked())
        WABServices::send(QStringLiteral("WABController"), "applyPelmoraAsDefaultDateBook");
    return true;
}

void WABAssistantController::endWindow()
{
    d->import.cancel();
    d->import.wait(30000);
    if (d->window) {
        d->window->hide();
        d->window.release()->deleteLater();
    }
    // The window's widgets go with it: nothing may reach them until the next
    // window is built (the menu sets the Quit button's state first).
    d->steps = nullptr;
    d->quit = d->previous = d->next = nullptr;
    d->emailTable = nullptr;
    // The metadata files are checked once the window has gone.
    QTimer::singleShot(2000, this, &WABAssistantController::checkMetadataFiles);
}

void WABAssistantController::startApplicationNormally()
{
    if (d->lastStepCompleted)
        return;
    d->lastStepCompleted = true;
    migrateContactRatings(platform::paths::applicationSupportFolder() + QStringLiteral("/contactRating.plist"),
                          platform::ABAddressBook::sharedAddressBook());
    WABServices::find(QStringLiteral("WABCategoryController"));
    WABServices::send(QStringLiteral("WABController"), "startPresenceAndChatScanner");
    // As a start without the assistant: the modules, then the server sync,
    // which writes into their stores.
    for (const char *module : {"WABContactController", "WABTaskController", "WABEventController",
                               "WABComCenterController", "WABProjectController", "WABPhoneController",
                               "WABDavSyncController"})
        WABServices::send(QString::fromLatin1(module), "applicationIsStarting");
    WABServices::send(QStringLiteral("WABAppearanceController"), "applyAppearance");
    saveAssistantSettings();
    endWindow();
    // The program opens in the middle of the screen (a window filling the
    // screen already stands there).
    if (QMainWindow *main = programMainWindow(); main && !(main->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        WTKWindowAdditions::reallyCenter(main);
    WABServices::send(QStringLiteral("WABController"), "showMainWindow");
    defaults().setBool(false, QString::fromLatin1(firstRunKey));
    defaults().synchronize();
    WABServices::send(QStringLiteral("WABController"), "_commonApplicationIsStarting");
    Q_EMIT completed();
}

int WABAssistantController::migrateContactRatings(const QString &path, platform::ABAddressBook *book)
{
    // Ratings of an older release, kept apart by contact id; a rating the
    // contact has already wins. The file is left where it is.
    const QVariantMap ratings = platform::PropertyList::readFile(path).toMap();
    if (ratings.isEmpty() || !book)
        return 0;
    int migrated = 0;
    for (auto it = ratings.cbegin(); it != ratings.cend(); ++it) {
        const platform::ABRecordPtr contact = book->recordForUniqueId(it.key());
        if (!contact || contact->valueForProperty(kWCKRatingProperty).isValid())
            continue;
        if (contact->setValueForProperty(it.value().toInt(), kWCKRatingProperty))
            ++migrated;
    }
    platform::log(QStringLiteral("WABAssistantController,migrateContactRatings migrated old Pelmora Contact Ratings!"));
    book->save();
    return migrated;
}

void WABAssistantController::checkMetadataFiles()
{
    WABMetadataCheckerController checker;
    checker.rebuildMetadataFiles();
    defaults().setBool(false, QStringLiteral("370_ForceRebuildMetadataFiles"));
}

QWidget *WABAssistantController::assistantWindow() const { return d->window.get(); }
QList<WABAssistantController::StepDot> WABAssistantController::stepDots() const
{
    return d->dots && d->window ? d->dots->states() : QList<StepDot>();
}
int WABAssistantController::currentStep() const { return d->steps ? d->steps->currentIndex() : -1; }
QString WABAssistantController::currentIdentifier() const { return stepIdentifiers().value(currentStep()); }
QPushButton *WABAssistantController::nextButton() const { return d->next; }
QPushButton *WABAssistantController::previousButton() const { return d->previous; }
QPushButton *WABAssistantController::quitButton() const { return d->quit; }
QTableWidget *WABAssistantController::emailTable() const { return d->emailTable; }
QRadioButton *WABAssistantController::smtpRadio() const { return d->viaSmtp; }
QLineEdit *WABAssistantController::smtpServerField() const { return d->server; }
QCheckBox *WABAssistantController::smtpLoginButton() const { return d->needsLogin; }
QLineEdit *WABAssistantController::smtpLoginField() const { return d->login; }
QLineEdit *WABAssistantController::smtpPasswordField() const { return d->password; }
QCheckBox *WABAssistantController::smtpTlsButton() const { return d->tls; }
QListWidget *WABAssistantController::mailboxList() const { return d->mailboxes; }
QPushButton *WABAssistantController::importStartButton() const { return d->start; }
QPushButton *WABAssistantController::importSkipButton() const { return d->skip; }
QProgressBar *WABAssistantController::importProgress() const { return d->progress; }
QLabel *WABAssistantController::importStatus() const { return d->status; }
QLabel *WABAssistantController::kindMigrationStatus(const QString &kind) const { return d->kindStatus.value(kind); }
QComboBox *WABAssistantController::importOrSyncPopUp() const { return d->importOrSync; }
WABCalendarChoiceView *WABAssistantController::calendarList() const { return d->calendars; }
QCheckBox *WABAssistantController::createCategoriesButton() const { return d->createCategories; }
QCheckBox *WABAssistantController::importNV4ContactTasksButton() const { return d->importOldTasks; }
QComboBox *WABAssistantController::countryPopUp() const { return d->country; }
QCheckBox *WABAssistantController::defaultAddressBookButton() const { return d->defaultAddressBook; }
QCheckBox *WABAssistantController::defaultDateBookButton() const { return d->defaultDateBook; }
