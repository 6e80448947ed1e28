#pragma once

#include "WABAssistantEmailList.h"
#include "WABAssistantImport.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class WABCalendarChoiceView;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QWidget;

namespace platform {
class ABAddressBook;
}

// The first-run assistant: a window of steps that collects the user's own
// addresses, shows the mail bridge, chooses how e-mails are sent and which
// mailboxes are observed, imports the e-mails and the calendars, offers to
// make Pelmora the default address book and calendar, and finally starts
// the modules. Found by name as "WABAssistantController".
class WABAssistantController : public QObject
{
    Q_OBJECT

public:
    // The steps, by identifier, in order; the last one's button is "Done".
    static const QStringList &stepIdentifiers();
    static constexpr const char *firstRunKey = "WABAssistantShouldLaunchAssistantV300";

    // A cell of the step indicator: not reached since the window was built,
    // left behind, or the current step.
    enum StepDot { DotNotReached, DotLeft, DotCurrent };

    // A mailbox the "MailboxObserving" step offers.
    struct Mailbox
    {
        QString name;
        QString path;
        bool observed = false;
    };

    static WABAssistantController *sharedInstance();
    explicit WABAssistantController(QObject *parent = nullptr);
    ~WABAssistantController() override;

    // What the steps work with (tests put in their own).
    void setMailboxSource(std::function<QList<Mailbox>()> source, std::function<void(const QStringList &)> save);
    // The reading of these mailboxes' message files, one part per mailbox:
    // its name told as it starts, the progress at every tenth file.
    static QList<WABAssistantImport::Part> mailboxReading(const QList<Mailbox> &observed);
    // Replaces the reading of the observed mailboxes and their hand-off to
    // the e-mail store (tests).
    void setCommunicationImport(std::function<QList<WABAssistantImport::Part>(const QStringList &observed)> parts,
                                std::function<void(const QStringList &imported)> handOff);
    // Replaces the move of one kind's records of the earlier storage
    // generation ("Calls", "Chats", "Documents", "Faxes") into the
    // communication store (tests): answers whether it worked.
    void setKindMigration(std::function<bool(const QString &kind)> migrate);
    // The kinds moved before the e-mails are imported, in that order.
    static const QStringList &migratedKinds();
    void setExitHandler(std::function<void(int)> handler);

    Q_INVOKABLE bool showAssistantWindow();
    Q_INVOKABLE bool isAssistantWindowShown() const;
    Q_INVOKABLE bool allowPrematureQuit() const;
    Q_INVOKABLE void setAllowPrematureQuit(bool allow);

    Q_INVOKABLE void next();
    Q_INVOKABLE void previous();
    Q_INVOKABLE void quit();

    // "Me" step.
    void addEmail();
    void removeSelectedEmails();
    // Edits the selected row's address.
    void editSelectedEmail();
    // The end of editing a row; false (with a beep) keeps the editor open.
    bool setEmailAddress(int row, const QString &text);
    const WABAssistantEmailList &emailList() const;

    // "communicationMigration" step.
    Q_INVOKABLE void startImportation();
    Q_INVOKABLE void stopImportation();
    bool migrationDone() const;
    WABAssistantImport *importer() const;

    Q_INVOKABLE bool saveAssistantSettings();
    Q_INVOKABLE void checkMetadataFiles();
    // Done's first work: the ratings of the property list at path (contact
    // id to number) given to those contacts of book that have none yet, and
    // the book saved; answers how many were given.
    static int migrateContactRatings(const QString &path, platform::ABAddressBook *book);

    // The mail bridge's version as the "NVMailBundle" step asks it, the bridge
    // started first when nothing runs it; empty when it does not answer.
    static QString mailBridgeVersion();

    // The window's parts (tests and gallery).
    QWidget *assistantWindow() const;
    // The step indicator's cells, one per step (empty without a window).
    QList<StepDot> stepDots() const;
    int currentStep() const;
    QString currentIdentifier() const;
    void selectStep(int step);
    QPushButton *nextButton() const;
    QPushButton *previousButton() const;
    QPushButton *quitButton() const;
    QTableWidget *emailTable() const;
    QRadioButton *smtpRadio() const;
    QLineEdit *smtpServerField() const;
    QCheckBox *smtpLoginButton() const;
    QLineEdit *smtpLoginField() const;
    QLineEdit *smtpPasswordField() const;
    QCheckBox *smtpTlsButton() const;
    QListWidget *mailboxList() const;
    QPushButton *importStartButton() const;
    QPushButton *importSkipButton() const;
    QProgressBar *importProgress() const;
    QLabel *importStatus() const;
    // The status text of a migrated kind (one of migratedKinds()).
    QLabel *kindMigrationStatus(const QString &kind) const;
    QComboBox *importOrSyncPopUp() const;
    WABCalendarChoiceView *calendarList() const;
    QCheckBox *createCategoriesButton() const;
    QCheckBox *importNV4ContactTasksButton() const;
    QComboBox *countryPopUp() const;
    QCheckBox *defaultAddressBookButton() const;
    QCheckBox *defaultDateBookButton() const;

Q_SIGNALS:
    // The assistant ended after its last step (the modules are started).
    void completed();

protected:
    // The window's close button asks as the Quit button does.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    void moveOn();
    void stepEntered();
    void outgoingControlsChanged();
    void importOrSyncChanged();
    void updateCalendarNextTitle();
    void importFinished(const QStringList &completed, bool cancelled, const QString &error);
    void startApplicationNormally();
    void endWindow();

    struct Private;
    std::unique_ptr<Private> d;
};
