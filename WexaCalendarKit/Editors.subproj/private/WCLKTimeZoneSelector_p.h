#pragma once

//
//  W A R N I N G
//  -------------
//
// This file is not part of the WexaCalendarKit API. It is an implementation detail
// of the sources in the folder and may change or disappear without notice; only
// WexaCalendarKit itself and its own tests can include it.
//

#include <QWidget>

#include <QTimeZone>
#include <optional>

class QComboBox;
class QCompleter;
class QStringListModel;

// The selector's view: an editable pop-up of "None" and the zones, whose
// completions are the zones matching the words typed so far.
class WCLKTimeZoneSelectorView : public QWidget
{
    Q_OBJECT
    // The chosen zone's id, empty for none: what a zone row binds.
    Q_PROPERTY(QString zoneName READ zoneName WRITE setZoneName NOTIFY zoneChosen USER true)
    // The title of the first item, no zone ("None" unless a host names it
    // otherwise); typing it chooses no zone.
    Q_PROPERTY(QString noneTitle READ noneTitle WRITE setNoneTitle)

public:
    explicit WCLKTimeZoneSelectorView(QWidget *parent = nullptr);

    QString zoneName() const { return m_zone ? QString::fromLatin1(m_zone->id()) : QString(); }
    // An unknown id is taken as none.
    void setZoneName(const QString &name);

    QString noneTitle() const;
    void setNoneTitle(const QString &title);

    bool drawBackground = false;

    std::optional<QTimeZone> zone() const { return m_zone; }
    void setZone(const std::optional<QTimeZone> &zone);
    QComboBox *comboBox() const { return m_combo; }

Q_SIGNALS:
    void zoneChosen();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void updateCompletions(const QString &text);
    // Takes the typed text when it names a zone or none, else shows the
    // current choice again.
    void commitText();
    void choose(const std::optional<QTimeZone> &zone);

    QComboBox *m_combo;
    QCompleter *m_completer;
    QStringListModel *m_completions;
    std::optional<QTimeZone> m_zone;
};
