/*
 * Makes the edits of the holder windows and turns their text into string lists and back, one line
 * for each string.
 */
#include "emudesk/asm8/forms/holderedit.h"

#include "shared/forms/textedits.h"

#include <QTextEdit>
#include <QVBoxLayout>

namespace emudesk {

QTextEdit* makeHolderEdit(QWidget* parent, const char* name)
{
    auto* layout = new QVBoxLayout(parent);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new korvan::TextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setAcceptRichText(false);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(edit);
    return edit;
}

QStringList holderLines(const QTextEdit* edit)
{
    const QString text = edit->toPlainText();
    // split would return one empty string here, so without this test a cleared holder would seem
    // to hold a line. A list of one empty string thus reads back as an empty list.
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

void setHolderLines(QTextEdit* edit, const QStringList& lines)
{
    edit->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace emudesk
