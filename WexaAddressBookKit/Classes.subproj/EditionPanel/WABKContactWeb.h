#pragma once

#include "WABKEditionPage.h"

#include <QPointer>
#include <QUrl>

class WTKCompletionTextField;

// One web address of a contact in a single field: its home page or, when
// switched, its work page, with a button that opens it. The enterprise-group
// editor embeds it for an organization's web address; the edition panel
// edits web pages in their own list. Saving replaces or removes only the
// entry with the tab's label: the contact's other web addresses stay.
class WABKContactWeb : public WABKEditionPage
{
    Q_OBJECT
public:
    explicit WABKContactWeb(QObject *parent = nullptr);
    ~WABKContactWeb() override;

    // The work page (true) or the home page (false, the default) for the
    // following load and save.
    void showWorkWeb(bool work) { m_asWork = work; }
    bool showsWorkWeb() const { return m_asWork; }

    QWidget *contactItemView() override;
    QIcon contactItemImage() const override;
    void loadFromContact(const WCKPerson &contact) override;
    void saveToContact(WCKPerson &contact) override;
    QString clientTitle() const override { return m_title; }
    void cleanInterface() override;
    void activateFirstResponder() override;

    WTKCompletionTextField *webTextField() const { return m_field; }
    // The field's left button: opens the address (http, https and mailto
    // only; "http://" goes in front of a text without scheme).
    Q_INVOKABLE void launchWebPage();

private:
    QString label() const;

    QString m_title;
    QString m_urlString;
    bool m_asWork = false;
    QPointer<QWidget> m_view;
    WTKCompletionTextField *m_field = nullptr;
    bool m_loading = false;
};
