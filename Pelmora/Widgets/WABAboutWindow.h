#pragma once

#include <QWidget>

class QLabel;
class WABCreditsView;

// The About window's view: a grey-to-white gradient panel with the icon on
// the left, the name, version and links on the right and the credits under them.
class WABAboutWindow : public QWidget
{
    Q_OBJECT

public:
    WABAboutWindow(const QString &name, const QString &version, const QString &webSite,
                   const QString &supportAddress, QWidget *parent = nullptr);

    QLabel *nameField() const { return m_name; }
    QLabel *versionField() const { return m_version; }
    QLabel *linkButton() const { return m_link; }
    QLabel *mailtoButton() const { return m_mailto; }
    QLabel *copyrightField() const { return m_copyright; }
    WABCreditsView *credits() const { return m_credits; }

    // The window's texts carry the year of the release: every "2011" in them
    // reads "2013".
    static QString withReleaseYear(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_name = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_link = nullptr;
    QLabel *m_mailto = nullptr;
    QLabel *m_copyright = nullptr;
    WABCreditsView *m_credits = nullptr;
};
