/*
 * Shows eight breakpoint slots, each with a read-only address and an editable pass count. A
 * changed count, typed or set through setRow, goes through that slot's handler to passcountChange,
 * which checks it and passes it to storepasscount. The Send button takes nothing from the edits:
 * it relies on the counts already stored and calls startbreaksendall. The callbacks are set from
 * outside and are skipped while empty.
 */
#include "emudesk/debugwin/forms/tppasscount.h"

#include "emudesk/debugwin/breakpoints.h"
#include "emudesk/state/emudeskstate.h"

#include "shared/prompter.h"
#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace emudesk {

namespace {

// The index is the slot number, 0 to 7; this table, kPassCountNames and the handlers array must
// stay in the same order.
const char* const kAddressNames[8] = {"oneaddress", "twoaddress", "threeaddress", "fouraddress", "fiveaddress",
    "sixaddress", "sevenaddress", "eightaddress"};
const char* const kPassCountNames[8] = {"onepasscount", "twopasscount", "threepasscount", "fourpasscount",
    "fivepasscount", "sixpasscount", "sevenpasscount", "eighthpasscount"};

// Sizes in pixels keep the text in step with the fixed pixel geometry, whatever the screen's
// resolution; the widget's font family is kept.
QFont pixelFont(const QWidget* w, int pixels)
{
    QFont f = w->font();
    f.setPixelSize(pixels);
    return f;
}

QLabel* statictext(QWidget* parent, const char* name, const QString& text, QRect place)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    l->setFont(pixelFont(l, 16));
    // A label does not paint its own background by default, so without this the Window colour set
    // below would not show.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    l->setPalette(p);
    return l;
}

} // namespace

Tppasscount::Tppasscount(EmudeskState& state, korvan::Prompter& prompter, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_state(state), m_prompter(prompter)
{
    setObjectName(QStringLiteral("ppasscount"));
    setWindowTitle(QStringLiteral("Pass count for each of the eight break point"));
    resize(646, 353);

    statictext(this, "breakpointaddresstext", QStringLiteral("Eight breakpoint address"), {0, 0, 181, 24});
    statictext(this, "breakpointpasscounttext", QStringLiteral("Eight breakpoint  passcount"), {192, 0, 202, 24});
    statictext(this, "StaticText1", QStringLiteral("(enter the input from 1 to 65535)"), {397, 0, 233, 24});
    using Handler = void (Tppasscount::*)();
    // One handler per slot, since textChanged does not say which edit sent it. A wrong order here
    // would store a count under another breakpoint.
    const Handler handlers[8] = {&Tppasscount::onepasscountChange, &Tppasscount::twopasscountChange,
        &Tppasscount::threepasscountChange, &Tppasscount::fourpasscountChange, &Tppasscount::fivepasscountChange,
        &Tppasscount::sixpasscountChange, &Tppasscount::sevenpasscountChange, &Tppasscount::eighthpasscountChange};
    for (int k = 0; k < 8; ++k) {
        // Rows are 32 pixels high below the 24-pixel titles: slot 0 is at 24, and slot 7 at 248
        // ends at 280, just above the note at 288.
        const int y = 24 + 32 * k;
        auto* a = new QLineEdit(QStringLiteral("0000"), this);
        a->setObjectName(QLatin1String(kAddressNames[k]));
        a->setReadOnly(true);
        a->setMaxLength(4);
        a->setGeometry(128, y, 57, 32);
        a->setFont(pixelFont(a, 21));
        m_address[std::size_t(k)] = a;
        auto* p = new QLineEdit(QStringLiteral("0"), this);
        p->setObjectName(QLatin1String(kPassCountNames[k]));
        // Five characters hold 65535 but would also admit 99999, so the length is no range check;
        // the text is judged in checkpasscount.
        p->setMaxLength(5);
        p->setGeometry(184, y, 65, 32);
        p->setFont(pixelFont(p, 21));
        m_passcount[std::size_t(k)] = p;
        // Connected after the edit has its initial "0", so building the window neither checks nor
        // stores anything.
        korvan::commands::connectNoCommand(p, &QLineEdit::textChanged, this, handlers[k],
            "keeps the pass count typed, which Send takes");
    }
    m_send = new QPushButton(QStringLiteral("Send 8 breakpoints and its pass count to HW ICE"), this);
    m_send->setObjectName(QStringLiteral("passcountselectok"));
    m_send->setGeometry(256, 56, 369, 33);
    m_send->setFont(pixelFont(m_send, 16));
    korvan::commands::onRun(korvan::commands::addButtonCommand(m_send), this, &Tppasscount::passcountselectokClick);
    // Esc closes the window, as it closes a dialog: without a mouse or a
    // window manager the keyboard would stay in it, where the run keys do
    // nothing. The IDE hands the keyboard back to its main window.
    korvan::commands::addCloseKey(this);
    statictext(this, "StaticText2",
        QStringLiteral("Note: the RESET button will also send the 8 breakpoints and its passcount to HW ICE"),
        {5, 288, 609, 24});
}

void Tppasscount::setRow(int slot, const QString& address, const QString& passcount)
{
    // A slot outside 0 to 7 is ignored; address() and passcount() have no such test.
    if (slot < 0 || slot > 7)
        return;
    m_address[std::size_t(slot)]->setText(address);
    // A new text is checked and kept as a typed one is; the same text was
    // kept already.
    QLineEdit* p = m_passcount[std::size_t(slot)];
    if (p->text() != passcount)
        p->setText(passcount);
}

// Runs on each change, not at the end of typing: entering 250 checks "2", "25" and "250" in turn.
void Tppasscount::passcountChange(int slot)
{
    const PassCountEntry e = checkpasscount(m_passcount[std::size_t(slot)]->text());
    if (!e.caption.isEmpty())
        m_prompter.messageBox(korvan::Prompter::NoIcon, e.caption, e.text, korvan::Prompter::Ok);
    // Reached after a message too: the value checkpasscount returned is stored either way, so the
    // stored count can differ from the text in the edit.
    if (storepasscount)
        storepasscount(slot, e.passcount);
}

void Tppasscount::passcountselectokClick()
{
    // Only the value 1 lets the slots be sent; otherwise the user is told to assemble first and
    // neither callback runs.
    if (m_state.assembleok.load() == 1) {
        // The listing gets the focus before the sending starts, taking the keyboard out of this
        // window.
        if (focuslisting)
            focuslisting();
        if (startbreaksendall)
            startbreaksendall();
        return;
    }
    m_prompter.messageBox(korvan::Prompter::NoIcon, bptext::sendCaption, bptext::assembleFirst, korvan::Prompter::Ok);
}

} // namespace emudesk
