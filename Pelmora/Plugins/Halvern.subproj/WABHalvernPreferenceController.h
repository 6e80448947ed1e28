#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;
class WABHalvernController;

// The event sharing pane of the application's "Sharing" preferences: start
// and stop sharing, browse others' events, choose what is shared (all, or the
// events of a day and of chosen categories), whether peers may edit, whether
// they need the sharing password, and the published name.
class WABHalvernPreferenceController : public QObject
{
    Q_OBJECT

public:
    struct Category
    {
        QString uniqueId;
        QString name;
    };

    explicit WABHalvernPreferenceController(WABHalvernController *controller, QObject *parent = nullptr);
    ~WABHalvernPreferenceController() override;

    // The application's event categories and its "No Category" id.
    void setEventCategories(const QList<Category> &categories, const QString &noneCategoryId = QStringLiteral("0"));
    // The name the published events get by default ("%1's Events" with the
    // owner's card name).
    void setOwnerName(const QString &name);
    QString defaultServiceName() const;

    // The live choices the exchange reads.
    int sharedEventPeriod() const { return m_sharedEventPeriod; }
    std::optional<QSet<QString>> sharedEventCategoryIds() const { return m_sharedEventCategories; }
    QSet<QString> selectedEventCategoryIds() const { return m_selectedEventCategories; }

    // The pane (built on first call).
    QWidget *preferencesClientView();
    bool preferencesHaveBeenLoaded() const { return m_loaded; }

    void loadPreferences();
    // Writes the settings; the password goes to the keychain, or the entry
    // goes (and the requirement off) when the field is empty. done runs when
    // the keychain has answered.
    void savePreferences(std::function<void()> done = {});
    void defaultsActivated();

    void sharingDidStart();
    void sharingDidFail();
    void sharingDidStop();

    // Actions of the controls.
    void shareEventsButtonActivated();
    void lookSharedButtonActivated();
    void shareEventsMatrixActivated();
    void shareEventsPeriodCheckBoxAction();
    void shareEventsCategoriesCheckBoxAction();
    void requirePasswordButtonActivated();
    void setCategoryChecked(int row, bool checked);

    // The controls (tests drive them).
    QPushButton *shareEventsButton() const { return m_shareEventsButton; }
    QCheckBox *lookSharedButton() const { return m_lookSharedButton; }
    QCheckBox *allowsEditingButton() const { return m_allowsEditingButton; }
    QCheckBox *shareEventsPeriodCheckBox() const { return m_periodCheckBox; }
    QComboBox *shareEventsPeriodPopUp() const { return m_periodPopUp; }
    QCheckBox *shareEventsCategoriesCheckBox() const { return m_categoriesCheckBox; }
    QListWidget *shareEventsCategoriesTableView() const { return m_categoriesList; }
    QLineEdit *serviceNameTextField() const { return m_serviceNameField; }
    QRadioButton *shareAllButton() const { return m_shareAll; }
    QRadioButton *shareFilteredButton() const { return m_shareFiltered; }
    QLabel *statusServerTextField() const { return m_statusText; }
    QCheckBox *requirePasswordButton() const { return m_requirePasswordButton; }
    QLineEdit *requirePasswordTF() const { return m_passwordField; }
    QLabel *statusImageView() const { return m_statusImage; }

Q_SIGNALS:
    void passwordLoaded();

private:
    void buildView();
    void reloadCategories();
    void setListEnabled(bool enabled);
    void setStatus(bool on, const QString &text);
    int matrixRow() const;
    bool isSharing() const;
    QString sharingText() const;
    void refreshPassword(bool disableField);

    WABHalvernController *m_controller;
    QList<Category> m_eventCategories;
    QString m_noneCategoryId = QStringLiteral("0");
    QString m_ownerName;
    std::optional<QSet<QString>> m_sharedEventCategories;
    QSet<QString> m_selectedEventCategories;
    int m_sharedEventPeriod = -1;
    bool m_loaded = false;

    QPointer<QWidget> m_view;
    QPushButton *m_shareEventsButton = nullptr;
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
