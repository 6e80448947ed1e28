#pragma once

// The contact template: which groups of fields a contact card shows. The
// new-contact template applies to every contact; a contact may have a
// template of its own. Both are kept in contactTemplate.plist ("DefaultTemplate"
// and one array per contact unique id). Other parts reach the controller by
// the class name "WABContactTemplateController".
//
// It is also the "Template" preference pane of the "Contacts" category:
// a check list of the twenty field groups beside a read-only preview card,
// and the custom labels kept by WABContactCustomLabelModel.

#include "WPKPreferenceClient.h"

#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <optional>

class WABContactTemplatePane;
class WPKIconbarPrefItem;

class WABContactTemplateController : public WPKPreferenceClient, public WPKPreferenceClientHelp
{
    Q_OBJECT

public:
    static WABContactTemplateController *sharedInstance();
    static QString defaultFilePath();
    // The new-contact template of the controller registered under its class
    // name; nothing when the program has none (new cards then show no
    // optional group, as before any template existed).
    static std::optional<QStringList> registeredLocalAttributes();

    // Reads the file at path (a missing or unreadable one is an empty dictionary).
    explicit WABContactTemplateController(const QString &path, QObject *parent = nullptr);
    ~WABContactTemplateController() override;

    // The field-group identifiers, in table order, and their display names.
    Q_INVOKABLE static QStringList allAttributes();
    Q_INVOKABLE static QStringList allLocalizedAttributes();

    // The new-contact template as being edited in the pane (saved or not).
    Q_INVOKABLE QStringList localAttributes() const { return m_local; }
    // The contact's own template when it has one, else the new-contact template.
    Q_INVOKABLE QStringList attributesForContactId(const QString &uniqueId) const;
    // Keeps a contact's own template and writes the file at once.
    Q_INVOKABLE void setAttributesForContactId(const QStringList &attributes, const QString &uniqueId);
    // Rereads the file; the template being edited stays as it is.
    Q_INVOKABLE void suicideReload();
    QString filePath() const { return m_path; }

    // Editing the new-contact template (each redraws and posts the change).
    // A click on the check box of a row toggles that row's group: removed
    // when present, added at the end otherwise.
    void toggleAttributeAtRow(int row);
    void allActivated();
    void noneActivated();

    // The custom-label property of a tag of the label sheet's pop-up.
    static QString propertyForTag(int tag);
    static QList<int> propertyTags();
    // Keeps a label for the property of a tag; an empty text does nothing.
    void addLabel(const QString &text, int tag);

    Q_INVOKABLE void setupPreferences();
    Q_INVOKABLE void applicationIsTerminating() { }
    // WPKPreferenceClient
    WPKIconbarPrefItem *iconbarPrefItem() override;
    QWidget *preferencesClientView() override;
    // The template becomes all twenty groups (saved only by savePreferences).
    void defaultsActivated(QObject *sender) override;
    // Writes the new-contact template; a failed write leaves it in memory.
    void savePreferences() override;
    void loadPreferences() { }
    // WPKPreferenceClientHelp
    QUrl helpURL() override;

    // The pane once built.
    WABContactTemplatePane *pane() const;

Q_SIGNALS:
    // The new-contact template being edited changed (the pane redraws; the
    // preview scrolls back to the top after a click).
    void localAttributesEdited(bool scrollPreview);
    // A custom label was added.
    void labelsEdited();

private:
    void read();
    void write();
    void templateChanged(bool scrollPreview);

    QString m_path;
    QVariantMap m_dictionary;
    QStringList m_local;
    QPointer<WPKIconbarPrefItem> m_item;
    QPointer<QWidget> m_pane;
};
