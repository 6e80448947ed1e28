#include "WABDataPicker.h"

#include "WABModuleRegistration.h"
#include "WABServices.h"

#include "WABKPeoplePicker.h"
#include "WCLKRecordPickers.h"
#include "WCMKComPicker.h"
#include "WTKRecordPicker.h"
#include "WTKTRNavigationBar.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/LocalizedString.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kVisibleKey = QStringLiteral("WABDataPickerVisible");

void post(const char *name, WABDataPicker *picker)
{
    platform::NotificationCenter::defaultCenter().postNotification(QString::fromLatin1(name), picker,
                                                                   QVariant::fromValue<QObject *>(picker));
}

// The tab buttons' pictures: a person, a ticked box, a calendar page, a
// speech bubble, in white on the panel's dark background.
QIcon tabIcon(int tab)
{
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1.5));
    switch (tab) {
    case 0:
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(6.5, 2.5, 5, 5));
        p.drawChord(QRectF(3.5, 9.5, 11, 10), 0, 180 * 16);
        break;
    case 1:
        p.drawRect(QRectF(3.5, 3.5, 11, 11));
        p.drawPolyline(QPolygonF({QPointF(6, 9), QPointF(8.5, 11.5), QPointF(13, 5)}));
        break;
    case 2:
        p.drawRect(QRectF(3.5, 4.5, 11, 10));
        p.drawLine(QPointF(3.5, 7.5), QPointF(14.5, 7.5));
        break;
    default:
        p.drawRoundedRect(QRectF(2.5, 3.5, 13, 8), 2, 2);
        p.drawLine(QPointF(6, 11.5), QPointF(5, 15));
        break;
    }
    return QIcon(pixmap);
}

template <class Manager>
Manager *managerOf(const char *className, const char *operation)
{
    QObject *manager = nullptr;
    WABServices::send(QString::fromLatin1(className), operation, Q_RETURN_ARG(QObject *, manager));
    return qobject_cast<Manager *>(manager);
}

} // namespace

WABDataPicker *WABDataPicker::sharedInstance()
{
    static WABDataPicker *instance = new WABDataPicker;
    return instance;
}

WABDataPicker::WABDataPicker(QObject *parent)
    : QObject(parent)
    , m_todoManager([] { return managerOf<WBRKTodoManager>("WABTaskLocalModel", "todoManager"); })
    , m_eventManager([] { return managerOf<WBRKEventManager>("WABEventLocalModel", "eventManager"); })
{
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &WABDataPicker::closePanelForGood);
}

WABDataPicker::~WABDataPicker()
{
    closePanelForGood();
}

void WABDataPicker::closePanelForGood()
{
    // The contact picker keeps its view for good; the task, event and
    // communication pickers watch theirs, which go with the panel. Their
    // lists must be gone before the application is: a list left to the
    // pickers, which the application deletes last, would be destroyed after
    // the widgets' own services.
    if (m_tabs) {
        if (QWidget *contacts = tabView(QStringLiteral("contact"))) {
            m_tabs->removeWidget(contacts);
            contacts->setParent(nullptr);
        }
    }
    delete m_window.data();
    delete m_fade;
    m_fade = nullptr;
    m_tabs = nullptr;
    m_navigation = nullptr;
    m_shownTabs.clear();
}

QStringList WABDataPicker::tabIdentifiers()
{
    return {QStringLiteral("contact"), QStringLiteral("task"), QStringLiteral("event"), QStringLiteral("com")};
}

QString WABDataPicker::titleForTab(const QString &identifier)
{
    static const QHash<QString, QString> titles{{QStringLiteral("contact"), QStringLiteral("Data Picker - Contacts")},
                                                {QStringLiteral("task"), QStringLiteral("Data Picker - Tasks")},
                                                {QStringLiteral("event"), QStringLiteral("Data Picker - Events")},
                                                {QStringLiteral("com"), QStringLiteral("Data Picker - Communications")}};
    return platform::localizedString(titles.value(identifier), QStringLiteral("DataPickerStrings"));
}

void WABDataPicker::setFadeDuration(int milliseconds)
{
    m_fadeDuration = milliseconds;
    if (m_fade)
        m_fade->setDuration(milliseconds);
}

void WABDataPicker::loadWindow()
{
    if (m_window)
        return;
    auto *window = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    window->setObjectName(QStringLiteral("WABDataPicker"));
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(300, 420);
    window->setStyleSheet(QStringLiteral("QWidget#WABDataPicker { background: rgb(40, 40, 40); }"
                                         "QToolButton { border: none; padding: 4px; }"));
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(6, 6, 6, 6);
    auto *bar = new QHBoxLayout;
    // The toolkit's tab bar in its HUD skin: one button per tab showing its
    // picture alone (the buttons have no titles; the toolkit's cell draws a
    // picture placed left of a title only beside a title).
    m_navigation = new WTKTRNavigationBar(window);
    m_navigation->setObjectName(QStringLiteral("pickerNavView"));
    m_navigation->setMode(4);
    m_navigation->setImagePosition(WTKImagePosition::ImageOnly);
    for (int i = 0; i < tabIdentifiers().size(); ++i) {
        const QString identifier = tabIdentifiers().at(i);
        m_navigation->addButtonWithTitle(QString(), tabIcon(i).pixmap(18, 18).toImage(), this,
                                         [this, identifier](QObject *) { showTabWithIdentifier(identifier); });
    }
    m_navigation->setFixedSize(4 * 36, 24);
    bar->addWidget(m_navigation);
    bar->addStretch(1);
    auto *close = new QToolButton(window);
    close->setText(QStringLiteral("\u00d7"));
    close->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    connect(close, &QToolButton::clicked, this, &WABDataPicker::pickerCloseActivated);
    bar->addWidget(close);
    layout->addLayout(bar);
    m_tabs = new QStackedWidget(window);
    layout->addWidget(m_tabs, 1);
    m_fade = new QPropertyAnimation(window, "windowOpacity", this);
    m_fade->setDuration(m_fadeDuration);
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        // Only the end of a fade-out closes the panel.
        if (m_window && m_closing && m_window->windowOpacity() <= 0.0)
            m_window->close();
    });
    window->installEventFilter(this);
    m_window = window;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    showTabWithIdentifier(QStringLiteral("contact"));
}

void WABDataPicker::showPickerWindow()
{
    loadWindow();
    post("WABDataPickerWillShowWindowNotification", this);
    m_closing = false;
    m_fade->stop();
    m_window->setWindowOpacity(0.0);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->start();
    m_visible = true;
    platform::UserDefaults::standardUserDefaults().setBool(true, kVisibleKey);
    post("WABDataPickerDidShowWindowNotification", this);
}

void WABDataPicker::pickerCloseActivated()
{
    if (!m_window || !m_window->isVisible())
        return;
    m_closing = true;
    m_fade->stop();
    m_fade->setStartValue(m_window->windowOpacity());
    m_fade->setEndValue(0.0);
    m_fade->start();
}

bool WABDataPicker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        // The close box fades the panel out first; the end of the fade closes it.
        if (!m_closing || m_window->windowOpacity() > 0.0) {
            event->ignore();
            pickerCloseActivated();
            return true;
        }
        windowWillClose();
    }
    return QObject::eventFilter(watched, event);
}

void WABDataPicker::windowWillClose()
{
    post("WABDataPickerWillCloseWindowNotification", this);
    m_visible = false;
    m_closing = false;
    platform::UserDefaults::standardUserDefaults().setBool(false, kVisibleKey);
}

void WABDataPicker::showTabWithIdentifier(const QString &identifier)
{
    const int index = tabIdentifiers().indexOf(identifier);
    if (index < 0)
        return;
    loadWindow();
    m_navigation->highlightButtonAtIndex(index);
    if (!m_shownTabs.contains(identifier)) {
        QWidget *view = nullptr;
        QAbstractItemView *list = nullptr;
        switch (index) {
        case 0:
            view = WABKPeoplePicker::sharedInstance()->peoplePickerView();
            list = WABKPeoplePicker::sharedInstance()->pickerContactTableView();
            break;
        case 1: {
            WCLKTaskPicker *picker = WCLKTaskPicker::sharedInstance();
            picker->setTodoManager(m_todoManager ? m_todoManager() : nullptr);
            view = picker->taskPickerView();
            list = picker->picker()->tableView();
            break;
        }
        case 2: {
            WCLKEventPicker *picker = WCLKEventPicker::sharedInstance();
            picker->setEventManager(m_eventManager ? m_eventManager() : nullptr);
            view = picker->eventPickerView();
            list = picker->picker()->tableView();
            break;
        }
        default:
            view = WCMKComPicker::sharedInstance()->pickerCoreView();
            list = WCMKComPicker::sharedInstance()->pickerComTableView();
            break;
        }
        if (auto *table = qobject_cast<QTableView *>(list))
            table->verticalHeader()->setDefaultSectionSize(19);
        view->setProperty("dataPickerTab", identifier);
        m_tabs->addWidget(view);
        m_shownTabs.append(identifier);
    }
    m_tabs->setCurrentWidget(tabView(identifier));
    m_window->setWindowTitle(titleForTab(identifier));
}

void WABDataPicker::selectEmailContactsItem()
{
    WABKPeoplePicker::sharedInstance()->selectEmailContactsItem();
}

QString WABDataPicker::currentTabIdentifier() const
{
    return m_tabs && m_tabs->currentWidget() ? m_tabs->currentWidget()->property("dataPickerTab").toString() : QString();
}

QWidget *WABDataPicker::tabView(const QString &identifier) const
{
    if (!m_tabs)
        return nullptr;
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->property("dataPickerTab").toString() == identifier)
            return m_tabs->widget(i);
    }
    return nullptr;
}

namespace {

void registerDataPicker()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABDataPicker"), [] { return WABDataPicker::sharedInstance(); });
}

} // namespace

PELMORA_REGISTER_MODULE(WABDataPicker, registerDataPicker)
