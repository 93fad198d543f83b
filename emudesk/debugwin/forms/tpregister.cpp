#include "emudesk/debugwin/forms/tpregister.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace emudesk {

Tpregister::Tpregister(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pregister"));
    setWindowTitle(QStringLiteral("Register"));

    auto* outer = new QHBoxLayout(this);
    m_registergrid = new QTableWidget(0, 4, this);
    m_registergrid->setObjectName(QStringLiteral("registergrid"));
    m_registergrid->setHorizontalHeaderLabels(
        {QStringLiteral("NUMBER"), QStringLiteral("NAME"), QStringLiteral("ADR"), QStringLiteral("READ")});
    m_registergrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_registergrid->verticalHeader()->setVisible(false);
    outer->addWidget(m_registergrid, 1);

    auto* panel = new QGridLayout;
    outer->addLayout(panel);
    int row = 0;
    // Title, value and (where there is one) comment of each panel line.
    auto line = [this, panel, &row](const char* title, const char* titleText, const char* value,
                    const char* valueText, const char* comment = nullptr, const char* commentText = nullptr) {
        const char* names[3] = {title, value, comment};
        const char* texts[3] = {titleText, valueText, commentText};
        for (int c = 0; c < 3; ++c) {
            if (!names[c])
                continue;
            auto* l = new QLabel(QString::fromLatin1(texts[c]), this);
            l->setObjectName(QLatin1String(names[c]));
            panel->addWidget(l, row, c);
        }
        ++row;
    };
    line("programcounterinregistertitle", "Program Counter:", "programcounterinregistervalue", "0000");
    line("stackinregistertitle", "Stack:", "stackinregistervalue", "XXXX");
    line("statusinregistertitle", "Status:", "statusinregistervalue", "XX", "statuscomment", "(IEZC)");
    line("accumulatorinregistertitle", "Accumulator:", "accumulatorinregistervalue", "XX");
    line("xregistertitle", "X register:", "xregistervalue", "   XX");
    line("yregistertitle", "Y register:", "yregistervalue", "XX", "stack0statuscomment", "(EZC)");
    line("stack1pctitle", "Stack1 PC:", "stack1pcvalue", "XXX");
    line("stack1statustitle", "Stack1 status:", "stack1statusvalue", "X", "stack1statuscomment", "(EZC)");
    line("stack2pctitle", "Stack2 PC:", "stack2pcvalue", "XXX");
    line("stack2statustitle", "Stack2 status:", "stack2statusvalue", "X", "stack2statuscomment", "(EZC)");
    line("stack3pctitle", "Stack3 PC:", "stack3pcvalue", "XXX");
    line("stack3statustitle", "Stack3 status:", "stack3statusvalue", "X", "stack3statuscomment", "(EZC)");
    panel->setRowStretch(row, 1);

    auto* hidden = new QPushButton(QStringLiteral("Button1"), this);
    hidden->setObjectName(QStringLiteral("Button1"));
    hidden->setVisible(false);
}

} // namespace emudesk
