#include "emudesk/debugwin/forms/tpprogram.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace emudesk {

namespace {
QLabel* label(QWidget* parent, QLayout* layout, const char* name, const char* text)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QLatin1String(name));
    layout->addWidget(l);
    return l;
}

QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QLatin1String(name));
    layout->addWidget(b);
    return b;
}
} // namespace

QString Tpprogram::embeddedopenobjdialogFilter()
{
    return QStringLiteral("OBJ Files(*.obj);;All Files(*.*)");
}

Tpprogram::Tpprogram(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pprogram"));
    setWindowTitle(QStringLiteral("Program"));
    resize(1002, 779);

    auto* outer = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    outer->addLayout(header);
    label(this, header, "programcountertitle", "Program counter:");
    label(this, header, "programcounterstatictext", "0000");
    label(this, header, "breakpointonscreentitle", "Breakpoint on screen:");
    label(this, header, "breakpointonscreenvalue", "----");
    label(this, header, "breakpointonicetitle", "Breakpoint on ICE:");
    label(this, header, "breakpointonicevalue", "----");
    label(this, header, "passcounttitle", "Pass Count(decimal) :");
    label(this, header, "passcountvalue", "1");
    header->addStretch();

    auto* buttons = new QHBoxLayout;
    outer->addLayout(buttons);
    button(this, buttons, "findformbutton", "Find");
    button(this, buttons, "finderrorformbutton", "Find error")->setVisible(false);
    button(this, buttons, "findasmerrorbutton", "Find asm error")->setEnabled(false);
    m_embeddedbutton = button(this, buttons, "embeddedbutton", "embedded");
    m_clanguagebutton = button(this, buttons, "clanguagebutton", "C");
    m_clanguagebutton->setVisible(false);
    m_hexcodeincbutton = button(this, buttons, "hexcodeincbutton", "H");
    m_hexcodeincbutton->setVisible(false);
    button(this, buttons, "optionincbutton", "O")->setVisible(false);
    button(this, buttons, "programincbutton", "P")->setVisible(false);
    button(this, buttons, "moduleincbutton", "M")->setVisible(false);
    button(this, buttons, "csinglestep", "");
    buttons->addStretch();
    connect(m_embeddedbutton, &QPushButton::clicked, this, &Tpprogram::embeddedbuttonClick);

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_splitter = new QSplitter(Qt::Vertical, this);
    m_splitter->setObjectName(QStringLiteral("Splitter2"));
    m_programedit = new QTextEdit(m_splitter);
    m_programedit->setObjectName(QStringLiteral("programedit"));
    m_programedit->setAcceptRichText(false);
    m_programedit->setLineWrapMode(QTextEdit::NoWrap);
    m_programedit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_programedit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont editorFont = fixed;
    editorFont.setPixelSize(16);
    m_programedit->setFont(editorFont);
    m_debuglistbox = new QListWidget(m_splitter);
    m_debuglistbox->setObjectName(QStringLiteral("debuglistbox"));
    m_debuglistbox->setSelectionMode(QAbstractItemView::MultiSelection);
    QFont listFont = fixed;
    listFont.setPixelSize(13);
    m_debuglistbox->setFont(listFont);
    m_splitter->addWidget(m_programedit);
    m_splitter->addWidget(m_debuglistbox);
    m_splitter->setSizes({400, 290});
    outer->addWidget(m_splitter, 1);

    m_timergo = new QTimer(this);
    m_timergo->setObjectName(QStringLiteral("timergo"));
    m_timergo->setInterval(100);
}

void Tpprogram::setEditorHeight(int height)
{
    // Lay the window out for its current size first, so the splitter's room
    // is known; the listing takes what the editor leaves.
    if (layout())
        layout()->activate();
    const int total = std::max(0, m_splitter->height() - m_splitter->handleWidth());
    const int editor = std::clamp(height, 0, total);
    m_splitter->setSizes({editor, total - editor});
}

int Tpprogram::editorHeight() const
{
    return m_splitter->sizes().value(0);
}

} // namespace emudesk
