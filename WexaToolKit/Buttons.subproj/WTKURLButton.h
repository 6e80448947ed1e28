#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QUrl>

// Whether a link button may hand the address to the desktop: only web pages
// (http, https) and mail addresses (mailto). Addresses come from records and
// directory look-ups, so other schemes (file:, application schemes) are
// refused rather than launched by one click.
bool wtkURLButtonMayOpen(const QUrl &url);

// A link: an underlined title that opens its address with the desktop's
// default handler, with a neutral (grey) and an error (amber) look. A change
// of look shows from the next setTitle().
class WTKURLButton : public QAbstractButton
{
    Q_OBJECT
public:
    enum DisplayMode { NormalMode = 0, NeutralMode = 1, ErrorMode = 2 };

    explicit WTKURLButton(QWidget *parent = nullptr);
    ~WTKURLButton() override;

    void setTitle(const QString &title);

    void setButtonURL(const QUrl &url) { m_buttonURL = url; }
    QUrl buttonURL() const { return m_buttonURL; }

    void setActiveNeutralMode(bool on) { m_displayMode = on ? NeutralMode : NormalMode; }
    bool isNeutralModeActivated() const { return m_displayMode == NeutralMode; }
    void setActiveErrorMode(bool on) { m_displayMode = on ? ErrorMode : NormalMode; }
    bool isErrorModeActivated() const { return m_displayMode == ErrorMode; }

    // The colour and underline the title was last styled with.
    QColor titleColor() const { return m_titleColor; }
    bool isTitleUnderlined() const { return m_titleUnderlined; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _buttonClicked();

    QUrl m_buttonURL;
    int m_displayMode = NormalMode;
    QColor m_titleColor;
    bool m_titleUnderlined = true;
};
