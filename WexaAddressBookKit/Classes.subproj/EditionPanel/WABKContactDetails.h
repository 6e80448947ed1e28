#pragma once

#include "WABKEditionPage.h"

#include <QDateTime>
#include <QPointer>

class QMenu;
class QPlainTextEdit;
class WTKPopUpButton;

// The note tab of the edition panel: the contact's free-text note, and a
// pull-down menu that inserts the current date, or date and time, at the
// insertion point.
class WABKContactDetails : public WABKEditionPage
{
    Q_OBJECT
public:
    explicit WABKContactDetails(QObject *parent = nullptr);
    ~WABKContactDetails() override;

    QWidget *contactItemView() override;
    QIcon contactItemImage() const override;
    void loadFromContact(const WCKPerson &contact) override;
    void saveToContact(WCKPerson &contact) override;
    QString clientTitle() const override { return m_title; }
    void cleanInterface() override;
    void activateFirstResponder() override;

    QPlainTextEdit *noteTextView() const { return m_note; }
    WTKPopUpButton *stampPopupButton() const { return m_stampButton; }
    QMenu *stampMenu() const { return m_stampMenu; }
    // Rebuilds the menu for the moment given (done each time it opens).
    void rebuildStampMenu(const QDateTime &now);
    // The entries for a moment, in the system time zone: two dates, an empty
    // string for the separator, three dates with times.
    static QStringList stampTitles(const QDateTime &now);
    // Inserts a stamp and one space in place of the selection.
    void insertStamp(const QString &stamp);

private:
    void buildView();

    QString m_title;
    QString m_details;
    bool m_hasDetails = false;
    QPointer<QWidget> m_view;
    QPlainTextEdit *m_note = nullptr;
    WTKPopUpButton *m_stampButton = nullptr;
    QMenu *m_stampMenu = nullptr;
    bool m_loading = false;
};
