#pragma once

// The small window from which the user calls a contact: who is called, which
// of the contact's numbers, through which phone plug-in (with its status),
// what will be dialled (the plug-in's prefix and the number), how the call
// goes, and the Call and Hang Up buttons.

#include "WCKPerson.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class WABPhonePluginBase;

class WABCallPanel : public QWidget
{
    Q_OBJECT
public:
    explicit WABCallPanel(QWidget *parent = nullptr);

    void setCall(const WCKPersonPtr &person, const QString &labelUid, const QList<WABPhonePluginBase *> &plugins,
                 WABPhonePluginBase *current);
    // Calls the chosen number with the chosen plug-in.
    void call();
    void hangUp();

    WABPhonePluginBase *selectedPlugin() const;
    QString selectedNumber() const;
    QString selectedLabelUid() const;
    // What the plug-in will dial.
    QString dialString() const;
    QString statusText() const;

    // The initials drawn in place of a contact without a picture.
    static QString initialsOf(const QString &name);

private:
    void updateTexts();
    void setStatus(const QString &text);

    WCKPersonPtr m_person;
    QList<QPointer<WABPhonePluginBase>> m_plugins;
    QPointer<WABPhonePluginBase> m_callingPlugin;
    QLabel *m_picture = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_organization = nullptr;
    QComboBox *m_numbers = nullptr;
    QComboBox *m_phones = nullptr;
    QLabel *m_dialed = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_callButton = nullptr;
    QPushButton *m_hangUpButton = nullptr;
};
