#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class WCKAddressBook;
class WCKPerson;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;
class WABSHController;

// What tells one sharing plug-in's pane from another's: its defaults, its
// keychain service and the texts that name its records.
struct WABSHPreferenceSettings
{
    QString objectName;
    // Taken from the controller's settings when the pane has a controller.
    QString stringsContext;
    QString keychainService;
    QString shareAllIndexKey;
    QString filterByPeriodKey;
    QString sharedPeriodKey;
    QString filterByCategoryKey;
    QString sharedCategoryIdsKey;
    QString serverSharedNameKey;
    QString allowEditingKey;
    QString requirePasswordKey;
    // The records are chosen from the list alone (contacts by group): no
    // day, and the list needs no box of its own.
    bool listOnly = false;
    // A chosen id the list no longer shows stays chosen (and is saved
    // again): the records it names are only left out of the share while
    // they are gone (a group list read before the store is there loses
    // nothing).
    bool keepsUnknownChosen = false;
    // Turning the day box off keeps the pop-up's day (saved as before, under
    // a day flag of 0) instead of going back to "None".
    bool periodOffKeepsDay = false;
    // A click anywhere on a row of the list ticks or unticks it, as a click
    // on its box does (the list is a list of choices, not of check boxes
    // beside names).
    bool rowClickToggles = false;
    // Texts, translated. The title of the pane's tab ("Events").
    QString tabTitle;
    QString defaultName; // "%1's Events"
    QString allowEditing;
    QString notActive;
    QString lookShared;
    QString shareAll;
    QString shareOnly;
    QString groupTitle;
    QString allActive;
    QString someActive;
    QString startSharing;
    QString stopSharing;

    // The texts of a pane whose records are named plural ("events") and
    // title ("Events").
    void nameRecords(const QString &plural, const QString &title);

    // The stored choices of a pane whose records are shared by day and by
    // category (events, tasks), in the order of these fields.
    struct DatedKeys
    {
        QString shareAllIndex;
        QString filterByPeriod;
        QString sharedPeriod;
        QString filterByCategory;
        QString sharedCategoryIds;
    };
    static WABSHPreferenceSettings datedRecords(const QString &objectName, const DatedKeys &keys, const QString &plural,
                                                const QString &title);
};

// The sharing pane of a plug-in in the application's "Sharing" preferences:
// start and stop sharing, browse others' records, choose what is shared (all,
// or the records of a day and of chosen categories), whether peers may edit,
// whether they need the sharing password, and the published name.
class WABSHPreferenceController : public QObject
{
    Q_OBJECT

public:
    struct Category
    {
        QString uniqueId;
        QString name;
    };

    WABSHPreferenceController(WABSHPreferenceSettings settings, WABSHController *controller, QObject *parent = nullptr);
    ~WABSHPreferenceController() override;

    // The application's categories of these records and its "No Category" id.
    void setCategories(const QList<Category> &categories, const QString &noneCategoryId = QStringLiteral("0"));
    // The list shows the program's categories of one kind (a category-kind
    // bit) from now on: read now, and again whenever the category store
    // changes them (and at each load of the pane).
    void followProgramCategories(int categoryType);
    // The name the published records get by default: "%1's Events" with the
    // owner's name as given, else as ownerName() finds it in the program's
    // contacts.
    void setOwnerName(const QString &name);
    QString defaultServiceName() const;

    // Whose records are shared, as peers see it in their lists: the name of
    // the user's own card in the store (its organization when the card shows
    // as a company, else its full name); without one, the account's full
    // name, else its login name, else the machine's host name. Never an
    // address or an id.
    static QString ownerName(const WCKAddressBook *store);
    static QString ownerName(const WCKPerson &card);

    // The live choices the exchange reads.
    int sharedPeriod() const { return m_sharedPeriod; }
    std::optional<QSet<QString>> sharedCategoryIds() const { return m_sharedCategories; }
    QSet<QString> selectedCategoryIds() const { return m_selectedCategories; }

    // The pane (built on first call).
    QWidget *preferencesClientView();
    bool preferencesHaveBeenLoaded() const { return m_loaded; }

    // What the application's "Sharing" pane asks of its tabs.
    // Builds the pane and loads it (registration with the Sharing pane).
    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE QWidget *tabviewItem() { return preferencesClientView(); }
    // The tab is about to be shown: the lists, the editing box and the
    // password are read again; the rest keeps what the user chose since the
    // load (a pane never loaded is loaded whole).
    Q_INVOKABLE void preferencesWillDisplayPreferencesClient(QObject *);
    Q_INVOKABLE void defaultsActivated(QObject *) { defaultsActivated(); }
    Q_INVOKABLE void savePreferences() { savePreferencesThen({}); }

    // Fills the controls from the defaults and the controller's state; the
    // lists are refreshed first (refreshLists).
    Q_INVOKABLE void loadPreferences();
    // Writes the settings; the password goes to the keychain, or the entry
    // goes (and the requirement off) when the field is empty. done runs when
    // the keychain has answered.
    void savePreferencesThen(std::function<void()> done);
    void defaultsActivated();

    void sharingDidStart();
    void sharingDidFail();
    void sharingDidStop();

    // Actions of the controls.
    void shareButtonActivated();
    void lookSharedButtonActivated();
    void shareMatrixActivated();
    void sharePeriodCheckBoxAction();
    void shareCategoriesCheckBoxAction();
    void requirePasswordButtonActivated();
    void setCategoryChecked(int row, bool checked);

    // The controls (tests drive them).
    QPushButton *shareButton() const { return m_shareButton; }
    QCheckBox *lookSharedButton() const { return m_lookSharedButton; }
    QCheckBox *allowsEditingButton() const { return m_allowsEditingButton; }
    QCheckBox *sharePeriodCheckBox() const { return m_periodCheckBox; }
    QComboBox *sharePeriodPopUp() const { return m_periodPopUp; }
    QCheckBox *shareCategoriesCheckBox() const { return m_categoriesCheckBox; }
    QListWidget *shareCategoriesTableView() const { return m_categoriesList; }
    QLineEdit *serviceNameTextField() const { return m_serviceNameField; }
    QRadioButton *shareAllButton() const { return m_shareAll; }
    QRadioButton *shareFilteredButton() const { return m_shareFiltered; }
    QLabel *statusServerTextField() const { return m_statusText; }
    QCheckBox *requirePasswordButton() const { return m_requirePasswordButton; }
    QLineEdit *requirePasswordTF() const { return m_passwordField; }
    QLabel *statusImageView() const { return m_statusImage; }

Q_SIGNALS:
    void passwordLoaded();

protected:
    // Asked before the controls are filled: a plug-in whose list follows a
    // store reads it again here.
    virtual void refreshLists() {}
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString text(const char *source) const;
    void buildView();
    void reloadCategories();
    void reloadProgramCategories();
    void setListEnabled(bool enabled);
    void setStatus(bool on, const QString &text);
    int matrixRow() const;
    bool isSharing() const;
    QString sharingText() const;
    void refreshPassword(bool disableField);

    const WABSHPreferenceSettings m_settings;
    WABSHController *m_controller;
    QList<Category> m_categories;
    QString m_noneCategoryId = QStringLiteral("0");
    // The category kind whose program categories the list follows.
    std::optional<int> m_programCategoryType;
    QString m_ownerName;
    std::optional<QSet<QString>> m_sharedCategories;
    QSet<QString> m_selectedCategories;
    int m_sharedPeriod = -1;
    bool m_loaded = false;
    // The password controls were changed since the last load.
    bool m_passwordTouched = false;
    // Keychain reads not answered yet.
    int m_passwordReads = 0;
    // The tick of the row under the last press: a click that its box has
    // not toggled toggles it (rowClickToggles).
    Qt::CheckState m_pressedCheckState = Qt::Unchecked;

    QPointer<QWidget> m_view;
    QPushButton *m_shareButton = nullptr;
    QCheckBox *m_lookSharedButton = nullptr;
    QCheckBox *m_allowsEditingButton = nullptr;
    QCheckBox *m_periodCheckBox = nullptr;
    QComboBox *m_periodPopUp = nullptr;
    QCheckBox *m_categoriesCheckBox = nullptr;
    QListWidget *m_categoriesList = nullptr;
    QLineEdit *m_serviceNameField = nullptr;
    QButtonGroup *m_matrix = nullptr;
    QRadioButton *m_shareAll = nullptr;
    QRadioButton *m_shareFiltered = nullptr;
    QLabel *m_statusImage = nullptr;
    QLabel *m_statusText = nullptr;
    QCheckBox *m_requirePasswordButton = nullptr;
    QLineEdit *m_passwordField = nullptr;
};
