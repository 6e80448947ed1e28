#pragma once

#include "WPKPreferenceClient.h"

#include <QPointer>

#include <memory>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class WABCalendarCustomTypeModel;
namespace platform {
class ManagedObject;
}

// The "Types" pane: the custom types of tasks and events in a table, and a
// sheet that names a custom type and puts it under a built-in type. The task
// and event editors open the same sheet (addLabelActivated) and learn the new
// type from "WABCustomTypeAddedNotification".
class WABCalendarCustomTypeController : public WPKPreferenceClient, public WPKPreferenceClientHelp
{
    Q_OBJECT

public:
    static constexpr const char *addedNotification = "WABCustomTypeAddedNotification";

    static WABCalendarCustomTypeController *sharedInstance();
    // A pane over model (tests); the shared one uses the shared store.
    explicit WABCalendarCustomTypeController(WABCalendarCustomTypeModel *model, QObject *parent = nullptr);
    ~WABCalendarCustomTypeController() override;

    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE void loadPreferences() {}
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    void defaultsActivated(QObject *sender) override;
    void savePreferences() override;
    QUrl helpURL() override;

    Q_INVOKABLE void addLabelActivated(QObject *sender);
    Q_INVOKABLE void editLabelActivated(QObject *sender);
    Q_INVOKABLE void cancelLabelPanelActivated();
    Q_INVOKABLE void validateLabelPanelActivated();
    void familyActivated();
    void customIconActivated();

    // The pane's parts (tests).
    QTableWidget *labelsTableView() const;
    QDialog *addLabelPanel() const;
    QComboBox *propertyPopUpButton() const;
    QComboBox *propertyImagePopUpButton() const;
    QLineEdit *labelTextField() const;
    QLabel *imageLabelTextField() const;
    QPushButton *okButton() const;
    bool isEditing() const;
    bool isPanelVisible() const;
    // Reloads the table from the store (sorted by label).
    void reloadTable();

private:
    void buildInterface();
    void buildPanel();
    // Opens the sheet on the sender's window.
    void showPanel(QObject *sender);
    void labelTextChanged();
    void updateEditButton();
    // The selected custom type lowest in the table, or null.
    platform::ManagedObject *lastSelectedType() const;

    struct Private;
    std::unique_ptr<Private> d;
};
