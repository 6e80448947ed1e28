#pragma once

#include <QColor>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QTabWidget;
class QWidget;
class WABEventTemplateEditor;
class WCLKTimeZoneSelector;
class WPKIconbarPrefItem;

// The Events pane of the preferences window: the calendars' display
// options, the time-zone support with the default time zone, automatic
// birthdays and invitations, what dragging events to the desktop makes, and
// the event templates. The events module controller is the preferences
// client and hands its calls on; the pane reads and writes the template
// dictionary through the two functions it is given.
//
// The default time zone is stored under "35_LocalTimeZoneData" as a keyed
// archive (WFKTimeZoneArchive). Automatic birthdays need a birthday scanner that is not part of the
// program: the box only stores the choice, on and off.
class WABEventPreferencePane : public QObject
{
    Q_OBJECT

public:
    static inline const QString timeZoneSupportKey = QStringLiteral("3_EventTimeZoneSupport");
    static inline const QString localTimeZoneKey = QStringLiteral("35_LocalTimeZoneData");
    static inline const QString askTimeZoneKey = QStringLiteral("AskWhenSystemAndDefaultTimeZoneAreDifferents");
    static inline const QString birthdayKey = QStringLiteral("3.8_EnableAutomaticBirthday");
    static inline const QString birthdayColorKey = QStringLiteral("3.8_BirthdayCalendarColor");
    static inline const QString invitationsKey = QStringLiteral("3.8_AutomaticallyRetrieveInvitationsFromMail");
    static inline const QString desktopFileKey = QStringLiteral("DesktopSingleEventFile");

    WABEventPreferencePane(std::function<QVariantMap()> templates, std::function<void(const QVariantMap &)> setTemplates,
                           std::function<void()> resetTemplates, QObject *parent = nullptr);
    ~WABEventPreferencePane() override;

    WPKIconbarPrefItem *iconbarPrefItem();
    QWidget *view();

    // Before the first display: the zone selector and the controls from
    // the defaults; after each display: the selector shows the default zone.
    void preferencesWillDisplay();
    void preferencesDidDisplay();
    void loadPreferences();
    // Stores the controls (nothing before the first display) and tells the
    // events panes; answers whether their display changed.
    bool savePreferences();
    // Asks, then puts every option and the templates back to the defaults
    // and saves.
    void defaultsActivated(QObject *sender);
    void displayPreferencesTab(int index);
    void resetTimeZone();
    void timeZoneSupportActivated();
    void birthdayActivated();
    bool isLoaded() const { return m_loaded; }

    // The controls (tests).
    QTabWidget *tabView() const { return m_tabs; }
    QCheckBox *checkBox(const QString &key) const;
    QAbstractButton *desktopFileButton(int column) const;
    WCLKTimeZoneSelector *timeZoneSelector() const { return m_zones.get(); }
    WABEventTemplateEditor *templateEditor() const { return m_editor; }
    QAbstractButton *birthdayColorWell() const { return m_colorWell; }
    QColor birthdayColor() const { return m_birthdayColor; }
    void setBirthdayColor(const QColor &color);

private:
    void buildView();

    std::function<QVariantMap()> m_templates;
    std::function<void(const QVariantMap &)> m_setTemplates;
    std::function<void()> m_resetTemplates;
    std::unique_ptr<WPKIconbarPrefItem> m_item;
    QPointer<QWidget> m_view;
    QTabWidget *m_tabs = nullptr;
    QHash<QString, QCheckBox *> m_boxes;
    QButtonGroup *m_desktopFile = nullptr;
    QAbstractButton *m_colorWell = nullptr;
    QColor m_birthdayColor = Qt::red;
    QWidget *m_zonePlace = nullptr;
    std::unique_ptr<WCLKTimeZoneSelector> m_zones;
    WABEventTemplateEditor *m_editor = nullptr;
    bool m_loaded = false;
};
