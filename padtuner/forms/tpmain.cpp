#include "padtuner/forms/tpmain.h"

#include "padtuner/forms/tpwatch.h"
#include "padtuner/forms/widgetcontrols.h"
#include "padtuner/optiontable.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/keptwindow.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/textedits.h"
#include "shared/forms/windowfit.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace padtuner {

namespace {
QPlainTextEdit* objectView(const QString& name, QWidget* parent)
{
    auto* edit = new korvan::PlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setTabChangesFocus(false);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return edit;
}

QPushButton* button(const QString& name, const QString& caption, QWidget* parent, int left, int top, int width)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(left, top, width, 25);
    return b;
}

void setFontSize(QWidget* w, int size)
{
    QFont f = w->font();
    f.setPointSize(size);
    w->setFont(f);
}
} // namespace

Tpmain::Tpmain(const BuildProfile& profile, korvan::Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_tool(profile, *this, prompter), m_prompter(prompter)
{
    buildWindow();
    m_tool.formCreate();
    m_watch = new Tpwatch(m_tool, this);
    // The tool keeps both windows until it ends: closing the watch window
    // only hides it, and the main window's close ends the tool.
    korvan::keepOnClose(this);
    korvan::keepOnClose(m_watch);
    // Both are left by Esc too, with or without a window manager (the main
    // window has no Exit; its close asks as ever).
    korvan::commands::addCloseKey(this);
    korvan::commands::addCloseKey(m_watch);
    qApp->installEventFilter(this);
    connect(&m_bus, &korvan::MessageBus::messageReceived, this,
        [this](const QString& caption, quint32 message, qint64 wParam, qint64 lParam) {
            if (caption == kTouchpadCaption)
                (void)m_tool.dispatch(message, wParam, lParam); // a message of no command is ignored
        });
    // The programmer's STEP 1 brings a running tool to the front.
    connect(&m_bus, &korvan::MessageBus::raiseRequested, this, [this] {
        if (windowState() & Qt::WindowMinimized)
            setWindowState(windowState() & ~Qt::WindowMinimized);
        if (!isVisible())
            return;
        korvan::openWindow(this);
    });
    // The caption goes on the bus at the first show (showEvent).
    m_busUsable = m_bus.checkFolder(prompter);
}

Tpmain::~Tpmain()
{
    qApp->removeEventFilter(this);
}

void Tpmain::buildWindow()
{
    setObjectName(QStringLiteral("pmain"));
    setWindowTitle(kTouchpadCaption);
    setGeometry(m_tool.profile().mainGeometry);

    QMenuBar* menu = menuBar();
    menu->setObjectName(QStringLiteral("pmainform"));
    namespace commands = korvan::commands;
    QMenu* file = commands::addMenu(menu, QStringLiteral("filemenu"), QString(), QStringLiteral("File        "));
    QAction* open = commands::addItem(file, QStringLiteral("opencfgfile"), QStringLiteral("open file(*.cfg)"));
    korvan::commands::onRun(open, this, [this] { m_tool.opencfgfileClick(); });
    QAction* save = commands::addItem(file, QStringLiteral("savefilecfg"), QStringLiteral("save file(*.cfg)"));
    korvan::commands::onRun(save, this, [this] { m_tool.savefilecfgClick(); });
    QAction* saveAs = commands::addItem(file, QStringLiteral("saveasfilecfg"), QStringLiteral("save as file(*.cfg)"));
    korvan::commands::onRun(saveAs, this, [this] { m_tool.saveasfilecfgClick(); });
    QMenu* test = commands::addMenu(menu, QStringLiteral("testmenu"), QString(), QStringLiteral("Test purpose"));
    QAction* view = commands::addItem(test, QStringLiteral("subviewwatch"), QStringLiteral("view watch"));
    korvan::commands::onRun(view, this, [this] { m_tool.subviewwatchClick(); });
    if (m_tool.profile().keyPreview) {
        // A build with key preview sees every key before the control that
        // has the keyboard: every character typed shows the watch window
        // (typing into the option boxes too), and a hidden chord shows the
        // enhance mode button.
        commands::addTypingKeys(this, view);
        QAction* chord = commands::addKeyCommand(this, QStringLiteral("enhancemodechord"),
            QStringLiteral("Enhance mode"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_K));
        korvan::commands::onRun(chord, this, [this] { m_tool.formKeyChord(); });
    }

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("displaypage"));
    setCentralWidget(m_pages);

    // The option page: the customer panel, the reference panel with the
    // single options, and below them the key list and the per-key options.
    auto* customer = new QWidget;
    customer->setObjectName(kCustomerSheet);
    auto* customerLayout = new QVBoxLayout(customer);
    customerLayout->setContentsMargins(0, 0, 0, 0);
    customerLayout->setSpacing(0);
    auto* customerpanel = new QLabel(customer);
    customerpanel->setObjectName(QStringLiteral("customerpanel"));
    customerpanel->setFixedHeight(41);
    customerpanel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    customerpanel->setFrameShape(QFrame::Panel);
    customerLayout->addWidget(customerpanel);
    // The configuration in use, by its path.
    auto* filetext = new PathLabel(customerpanel);
    filetext->setObjectName(QStringLiteral("filetext"));
    filetext->move(496, 16);
    auto* versiondatetext = new QLabel(customerpanel);
    versiondatetext->setObjectName(QStringLiteral("versiondatetext"));
    versiondatetext->move(320, 16);
    m_refpanel = new QFrame(customer);
    m_refpanel->setObjectName(QStringLiteral("refpanel"));
    static_cast<QFrame*>(m_refpanel)->setFrameShape(QFrame::Panel);
    // The panels are painted in the colour their labels fill with.
    m_refpanel->setAutoFillBackground(true);
    m_refpanel->setFixedHeight(235);
    customerLayout->addWidget(m_refpanel);
    korvan::commands::onRun(commands::addButtonCommand(button(QStringLiteral("allthesamebutton"), QString(), m_refpanel, 553, 200, 190)), this, [this] { m_tool.allthesamebuttonClick(); });
    auto* lower = new QHBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    auto* keylistbox = new QListWidget(customer);
    keylistbox->setObjectName(QStringLiteral("keylistbox"));
    keylistbox->setSelectionMode(QAbstractItemView::MultiSelection);
    keylistbox->setFixedWidth(152);
    lower->addWidget(keylistbox);
    m_optionpanel = new QFrame(customer);
    m_optionpanel->setObjectName(QStringLiteral("optionpanel"));
    static_cast<QFrame*>(m_optionpanel)->setFrameShape(QFrame::Panel);
    m_optionpanel->setAutoFillBackground(true);
    lower->addWidget(m_optionpanel, 1);
    customerLayout->addLayout(lower, 1);
    korvan::commands::onRun(commands::addButtonCommand(button(QStringLiteral("allkeysamebutton"), QString(), m_optionpanel, 232, 16, 169)), this, [this] { m_tool.allkeysamebuttonClick(); });
    korvan::commands::onRun(commands::addButtonCommand(button(QStringLiteral("enhancemodebutton"), QString(), m_optionpanel, 8, 16, 121)), this, [this] { m_tool.enhancemodebuttonClick(); });
    // A press on a key's line is the door of the list's command: the key
    // the options are shown for.
    korvan::commands::onRun(commands::addLinesCommand(keylistbox, commands::LineUse::Press), this,
        [this, keylistbox] { m_tool.keylistboxMouseDown(keylistbox->currentRow()); });
    m_pages->addTab(customer, QStringLiteral("customer select sheet"));

    // The object page: the source object and the transform object.
    auto* obj = new QWidget;
    obj->setObjectName(kObjSheet);
    // Panels close around their views, as the halves of the page.
    auto* objLayout = new QHBoxLayout(obj);
    objLayout->setContentsMargins(2, 2, 2, 2);
    objLayout->setSpacing(2);
    const auto panelLayout = [](QGroupBox* panel) {
        auto* l = new QVBoxLayout(panel);
        l->setContentsMargins(2, 2, 2, 2);
        return l;
    };
    // Each panel's caption is its object's path.
    auto* sourcePanel = new PathPanel(obj);
    sourcePanel->setObjectName(QStringLiteral("sourceobjpanel"));
    panelLayout(sourcePanel)->addWidget(m_objedit = objectView(kObjEdit, sourcePanel));
    auto* insertPanel = new PathPanel(obj);
    insertPanel->setObjectName(QStringLiteral("insertobjpanel"));
    panelLayout(insertPanel)->addWidget(m_insertobjedit = objectView(kInsertObjEdit, insertPanel));
    // Each view shows a whole word line: the address and eight words.
    for (QPlainTextEdit* e : {m_objedit, m_insertobjedit})
        korvan::fitWidthToLine(e, QStringLiteral("@0000") + QStringLiteral("  0000").repeated(8));
    objLayout->addWidget(sourcePanel);
    objLayout->addWidget(insertPanel);
    m_pages->addTab(obj, QStringLiteral("obj  sheet   "));

    // The selection page, whose tab is hidden.
    auto* select = new QWidget;
    select->setObjectName(kSelectSheet);
    auto* selectLayout = new QHBoxLayout(select);
    auto* series = new QListWidget(select);
    series->setObjectName(QStringLiteral("serieslistbox"));
    series->setEnabled(false);
    auto* bodies = new QListWidget(select);
    bodies->setObjectName(QStringLiteral("bodylistbox"));
    selectLayout->addWidget(series);
    selectLayout->addWidget(bodies);
    // A click on a line chooses it: each list is the door of its command.
    korvan::commands::onRun(commands::addLinesCommand(series, commands::LineUse::Click), this,
        [this, series] { m_tool.serieslistboxClick(series->currentRow()); });
    korvan::commands::onRun(commands::addLinesCommand(bodies, commands::LineUse::Click), this,
        [this, bodies] { m_tool.bodylistboxClick(bodies->currentRow()); });
    m_pages->addTab(select, QStringLiteral(" type select  sheet   "));
    m_pages->setTabVisible(m_pages->indexOf(select), false);

    for (const DesignControl& d : designControls()) {
        QWidget* w = findChild<QWidget*>(d.name);
        if (!w)
            continue;
        auto c = std::make_shared<WidgetControl>(w);
        c->setCaption(d.caption);
        c->setVisible(d.visible);
        c->setEnabled(d.enabled);
        m_design.insert(d.name, c);
    }
    for (QListWidget* l : {keylistbox, series, bodies})
        m_lists.insert(l->objectName(), std::make_shared<WidgetList>(l));
    keylistbox->setVisible(false);
}

QWidget* Tpmain::panel(Panel p) const
{
    return p == Panel::Ref ? m_refpanel : m_optionpanel;
}

Control* Tpmain::control(const QString& name)
{
    if (auto c = m_design.value(name))
        return c.get();
    return m_lists.value(name).get();
}

ListControl* Tpmain::list(const QString& name)
{
    return m_lists.value(name).get();
}

ComboControl* Tpmain::createCombo(const ControlPlace& place)
{
    auto* box = new QComboBox(panel(place.parent));
    box->setObjectName(place.name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setProperty("tag", place.tag);
    box->setGeometry(place.left, place.top, place.width, place.height);
    setFontSize(box, place.fontSize);
    box->setVisible(place.visible);
    // The tool changes boxes with their signals blocked, so this is the
    // user's change: a picked item, or a typed text (which the tool
    // recognises as no item).
    const QString name = place.name;
    korvan::commands::connectNoCommand(box, &QComboBox::currentTextChanged, this, [this, name] { m_tool.optionboxChange(name); },
        "keeps the option picked or typed for the key, which Save writes");
    auto c = std::make_shared<WidgetCombo>(box);
    m_made.insert(c.get(), c);
    return c.get();
}

Control* Tpmain::createLabel(const ControlPlace& place)
{
    auto* label = new QLabel(place.caption, panel(place.parent));
    label->setObjectName(place.name);
    label->setProperty("tag", place.tag);
    setFontSize(label, place.fontSize);
    label->setGeometry(place.left, place.top, qMax(place.width, label->sizeHint().width()), place.height);
    // Labels that share a place (options 7 and 8) cover one another: the
    // one made later stands above, as its box does, instead of both texts
    // being drawn on each other.
    label->setAutoFillBackground(true);
    label->setVisible(place.visible);
    auto c = std::make_shared<WidgetControl>(label);
    m_made.insert(c.get(), c);
    return c.get();
}

void Tpmain::destroy(Control* control)
{
    auto c = m_made.take(control);
    if (!c)
        return;
    if (auto* combo = dynamic_cast<WidgetCombo*>(c.get()))
        delete combo->box();
    else if (auto* w = dynamic_cast<WidgetControl*>(c.get()))
        delete w->widget();
}

void Tpmain::setActivePage(const QString& page)
{
    if (QWidget* w = m_pages->findChild<QWidget*>(page))
        m_pages->setCurrentWidget(w);
}

QString Tpmain::activePage() const
{
    return m_pages->currentWidget() ? m_pages->currentWidget()->objectName() : QString();
}

QStringList Tpmain::lines(const QString& edit) const
{
    const QPlainTextEdit* e = edit == kObjEdit ? m_objedit : m_insertobjedit;
    const QString text = e->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void Tpmain::setLines(const QString& edit, const QStringList& lines)
{
    QPlainTextEdit* e = edit == kObjEdit ? m_objedit : m_insertobjedit;
    e->setPlainText(lines.join(QLatin1Char('\n')));
}

void Tpmain::showWatch()
{
    korvan::openWindow(m_watch);
}

void Tpmain::closeWindow()
{
    close();
}

void Tpmain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    m_tool.formShow();
    // The caption goes on the bus once the first show's work is done and the
    // window is up: the programmer that started the tool waits for it with
    // a busy cursor, and finds the tool by it afterwards.
    if (m_busUsable && !m_busRegistered) {
        m_busRegistered = true;
        (void)m_bus.registerCaption(kTouchpadCaption, m_prompter); // a refusal is told in m_prompter
        // Its menu bar, which the suite's windows keep clear of.
        korvan::setMainWindow(this, &m_bus);
    }
}

void Tpmain::closeEvent(QCloseEvent* event)
{
    if (!m_tool.formCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    m_watch->close();
    emit closed();
}

bool Tpmain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        // Entering a per-key box moves the key pointer; the focus may land
        // on the box or on its edit field. Focus coming back with the window
        // or from the box's own list is no entering.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* w = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
            ? nullptr
            : qobject_cast<QWidget*>(watched);
        auto* box = qobject_cast<QComboBox*>(w);
        if (!box && w)
            box = qobject_cast<QComboBox*>(w->parentWidget());
        if (box && box->window() == this)
            m_tool.optionboxEnter(box->objectName());
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace padtuner
