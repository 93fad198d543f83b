#include "emudesk/debugwin/forms/listingfindform.h"

#include "emudesk/debugwin/forms/tpprogram.h"
#include "emudesk/debugwin/listingfind.h"

#include "shared/findstep.h"
#include "shared/prompter.h"
#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QThread>
#include <QValidator>
#include <QVBoxLayout>

namespace emudesk {

namespace {

// At most four letters typed into the start edit; any letter is let in so
// that its change handler can tell the user what was wrong. Texts set by the
// program are not limited.
class StartLineValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override { return input.size() <= 4 ? Acceptable : Invalid; }
};

} // namespace

ListingFindForm::ListingFindForm(const ListingFindNames& names, Tpprogram& program, korvan::Prompter& prompter,
    QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_names(names), m_program(program), m_prompter(prompter)
{
    setObjectName(QLatin1String(names.instance));
    setWindowTitle(QString::fromLatin1(names.caption));
    resize(names.width, names.height);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    outer->addWidget(panel);
    auto* grid = new QGridLayout(panel);

    auto* begin = new QLabel(QStringLiteral("Start line for  FIND forward "), panel);
    begin->setObjectName(QLatin1String(names.beginaddresstext));
    grid->addWidget(begin, 0, 0);
    m_startaddress = new QLineEdit(panel);
    m_startaddress->setObjectName(QLatin1String(names.startaddress));
    m_startaddress->setValidator(new StartLineValidator(m_startaddress));
    grid->addWidget(m_startaddress, 0, 1);
    auto* please = new QLabel(
        QStringLiteral("Please enter the text to be found,small and capital letter are different"), panel);
    please->setObjectName(QLatin1String(names.pleaseentertext));
    grid->addWidget(please, 1, 0, 1, 2);
    m_textedit = new QLineEdit(panel);
    m_textedit->setObjectName(QLatin1String(names.textedit));
    m_textedit->setMaxLength(48);
    grid->addWidget(m_textedit, 2, 0, 1, 2);
    m_findbutton = new QPushButton(QStringLiteral("Find forward and find next"), panel);
    m_findbutton->setObjectName(QLatin1String(names.findbutton));
    grid->addWidget(m_findbutton, 3, 0);
    m_findbackbutton = new QPushButton(QStringLiteral("Find backward and  find next"), panel);
    m_findbackbutton->setObjectName(QLatin1String(names.findbackbutton));
    grid->addWidget(m_findbackbutton, 3, 1);

    korvan::commands::connectNoCommand(m_startaddress, &QLineEdit::textChanged, this,
        &ListingFindForm::startaddressChange, "keeps the address typed, which Find takes");
    korvan::commands::onRun(korvan::commands::addButtonCommand(m_findbutton), this, 
        &ListingFindForm::findbuttonClick);
    korvan::commands::onRun(korvan::commands::addButtonCommand(m_findbackbutton), this, 
        &ListingFindForm::findbackbuttonClick);

    m_startaddress->setText(QStringLiteral("0"));
    m_textedit->setText(QString::fromLatin1(names.presettext));
    m_findstartline = 0;
}

ListingFindForm::~ListingFindForm()
{
    // A search still running ends before the form goes; its result is then
    // dropped.
    for (QThread* t : m_threads) {
        t->wait();
        delete t;
    }
}

void ListingFindForm::setStartLine(int line)
{
    m_startaddress->setText(QString::number(line));
}

void ListingFindForm::startaddressChange(const QString& text)
{
    m_starttext = text;
    m_startlength = int(text.size());
    const StartLineValue v = parsestartline(text);
    if (!v.valid)
        m_prompter.messageBox(korvan::Prompter::NoIcon, findtext::kNotDigitCaption, findtext::kNotDigit,
            korvan::Prompter::Ok);
    m_findstartline = v.line;
}

void ListingFindForm::findbuttonClick()
{
    startSearch(true);
}

void ListingFindForm::findbackbuttonClick()
{
    startSearch(false);
}

void ListingFindForm::startSearch(bool forward)
{
    m_program.debuglistbox()->setFocus();
    const QStringList lines = m_program.listing().lines();
    if (lines.size() < 2) {
        m_prompter.showMessage(findtext::kEmptyListing);
        return;
    }
    m_findforward = forward ? 1 : 0;
    const QString text = m_textedit->text();
    const int start = m_findstartline;
    // The thread reads its own copy of the lines and hands the result to the
    // UI thread; the form is its receiver, so a result that arrives after the
    // form has gone is dropped.
    QThread* thread = QThread::create([this, lines, text, start, forward] {
        const int found = findlistingline(lines, text, start, forward);
        QMetaObject::invokeMethod(this, [this, found, text] { searchDone(found, text); }, Qt::QueuedConnection);
    });
    thread->setObjectName(QLatin1String(m_names.searchthread));
    m_threads.append(thread);
    connect(thread, &QThread::finished, this, [this, thread] {
        // The result was posted before the thread finished, so it is handled
        // first; the thread object goes now.
        m_threads.removeOne(thread);
        thread->deleteLater();
    });
    thread->start(QThread::LowPriority);
}

void ListingFindForm::searchDone(int line, const QString& text)
{
    if (line < 0) {
        m_prompter.messageBox(korvan::Prompter::NoIcon, findtext::kNothingCaption, korvan::notFoundMessage(text),
            korvan::Prompter::Ok);
        return;
    }
    // A listing replaced while the search ran: its line means nothing now.
    if (line >= m_program.debuglistbox()->count())
        return;
    m_program.showListingLine(line);
    setStartLine(line);
}

} // namespace emudesk
