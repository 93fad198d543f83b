#include "rigdesk/transfer/forms/tpreadwritememory.h"

#include "link/transferend.h"
#include "shared/forms/mainbars.h"
#include "shared/forms/commanddoors.h"
#include "shared/forms/textedits.h"
#include "shared/forms/windowfit.h"
#include "shared/selectiontree.h"

#include <QAction>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace rigdesk {

namespace {

QTextEdit* plainEdit(const QString& name, QWidget* parent)
{
    auto* e = new korvan::TextEdit(parent);
    e->setObjectName(name);
    e->setAcceptRichText(false);
    e->setLineWrapMode(QTextEdit::NoWrap);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(16);
    e->setFont(f);
    return e;
}

QStringList editLines(const QTextEdit* edit)
{
    return edit->toPlainText().split(QLatin1Char('\n'));
}

// The widest row an edit of this font can hold, count characters of the
// widest hex digit (or the "X" of a byte that did not arrive) in the form
// that spaces out every group of size digits.
QString widestRow(const QWidget* edit, const QString& form)
{
    const QFontMetrics fm(edit->font());
    QChar widest = QLatin1Char('0');
    for (const QChar c : QStringLiteral("0123456789ABCDEFX"))
        if (fm.horizontalAdvance(c) > fm.horizontalAdvance(widest))
            widest = c;
    QString row = form;
    row.replace(QLatin1Char('#'), widest);
    return row;
}

} // namespace

Tpramerror::Tpramerror(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pramerror"));
    setWindowTitle(QStringLiteral("message for error or warning"));
    setWindowFlag(Qt::Window);
    resize(696, 480);
    auto* layout = new QVBoxLayout(this);
    errorreadedit = new korvan::TextEdit(this);
    errorreadedit->setObjectName(QStringLiteral("errorreadedit"));
    errorreadedit->setAcceptRichText(false);
    errorreadedit->setLineWrapMode(QTextEdit::NoWrap);
    errorreadedit->setTabChangesFocus(false);
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(16);
    errorreadedit->setFont(f);
    layout->addWidget(errorreadedit);
}

void Tpramerror::showLines(const QStringList& lines)
{
    const QString text = lines.join(QLatin1Char('\n'));
    if (errorreadedit->toPlainText() != text)
        errorreadedit->setPlainText(text);
}

Tpreadwritememory::Tpreadwritememory(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("preadwritememory"));
    setWindowTitle(QStringLiteral("preadwritememory"));
    setWindowFlag(Qt::Window);
    resize(696, 480);
    auto* layout = new QVBoxLayout(this);

    auto* buttons = new QHBoxLayout;
    const struct {
        const char* name;
        const char* caption;
    } names[] = {{"writememorybutton", "write memory"}, {"writememory2button", "write memory 2"},
        {"writememory3button", "write memory 3"}, {"readmemorybutton", "read memory"},
        {"memorystopbutton", "Memory Stop"}};
    std::array<QPushButton*, 5> b{};
    for (std::size_t i = 0; i < b.size(); ++i) {
        b[i] = new QPushButton(QString::fromLatin1(names[i].caption), this);
        b[i]->setObjectName(QString::fromLatin1(names[i].name));
        buttons->addWidget(b[i]);
    }
    // Bars and labels by the model's index: 0 the read, 1..3 the images.
    m_transfers = {b[3], b[0], b[1], b[2]};
    layout->addLayout(buttons);

    memoryreadwritepage = new QTabWidget(this);
    memoryreadwritepage->setObjectName(QStringLiteral("memoryreadwritepage"));
    const auto side = [this](QWidget* parent, int index, const QString& bar, const QString& label, QTextEdit* edit) {
        auto* box = new QWidget(parent);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        auto* row = new QHBoxLayout;
        m_bars[std::size_t(index)] = new QProgressBar(box);
        m_bars[std::size_t(index)]->setObjectName(bar);
        m_bars[std::size_t(index)]->setRange(0, 100);
        m_bars[std::size_t(index)]->setValue(0);
        m_labels[std::size_t(index)] = new QLabel(QStringLiteral("0H"), box);
        m_labels[std::size_t(index)]->setObjectName(label);
        row->addWidget(m_bars[std::size_t(index)], 1);
        row->addWidget(m_labels[std::size_t(index)]);
        v->addLayout(row);
        edit->setParent(box);
        v->addWidget(edit, 1);
        return box;
    };
    // "edit": image 1 on the left, the read dump on the right.
    auto* editsheet = new QWidget;
    editsheet->setObjectName(QStringLiteral("editsheet"));
    auto* editLayout = new QHBoxLayout(editsheet);
    auto* splitter = new QSplitter(editsheet);
    memorywriteedits[0] = plainEdit(QStringLiteral("memorywriteedit"), editsheet);
    memoryreadedit = plainEdit(QStringLiteral("memoryreadedit"), editsheet);
    splitter->addWidget(side(splitter, 1, QStringLiteral("writememoryprogress"), QStringLiteral("writememorylabel"),
        memorywriteedits[0]));
    splitter->addWidget(side(splitter, 0, QStringLiteral("readmemoryprogress"), QStringLiteral("readmemoryuplabel"),
        memoryreadedit));
    editLayout->addWidget(splitter);
    // Each side shows whole rows: an image record (":" and 42 hex digits)
    // and a dump row (its address and sixteen bytes, each with a blank).
    splitter->setChildrenCollapsible(false);
    const QString record = QStringLiteral(":") + QStringLiteral("#").repeated(42);
    korvan::fitWidthToLine(memorywriteedits[0], widestRow(memorywriteedits[0], record));
    korvan::fitWidthToLine(memoryreadedit, widestRow(memoryreadedit, QStringLiteral("## ").repeated(17)));
    memoryreadwritepage->addTab(editsheet, QStringLiteral("edit"));
    for (int mode = 2; mode <= 3; ++mode) {
        auto* sheet = new QWidget;
        sheet->setObjectName(mode == 2 ? QStringLiteral("edit2sheet") : QStringLiteral("edit3sheet"));
        auto* sheetLayout = new QVBoxLayout(sheet);
        const QString n = QString::number(mode);
        memorywriteedits[std::size_t(mode - 1)] = plainEdit(QStringLiteral("memorywriteedit") + n, sheet);
        sheetLayout->addWidget(side(sheet, mode, QStringLiteral("writememoryprogress") + n,
            QStringLiteral("writememorylabel") + n, memorywriteedits[std::size_t(mode - 1)]));
        memoryreadwritepage->addTab(sheet, mode == 2 ? QStringLiteral("edit2") : QStringLiteral("edit3sheet"));
    }
    layout->addWidget(memoryreadwritepage, 1);
    // The design-time text of the image edits: two empty lines.
    for (QTextEdit* e : memorywriteedits)
        e->setPlainText(QStringLiteral("\n"));

    using korvan::commands::addButtonCommand;
    korvan::commands::onRun(addButtonCommand(b[0]), this, [this] {
        if (prepare())
            m_ram->writememorybuttonClick();
    });
    korvan::commands::onRun(addButtonCommand(b[1]), this, [this] {
        if (prepare())
            m_ram->writememory2buttonClick();
    });
    korvan::commands::onRun(addButtonCommand(b[2]), this, [this] {
        if (prepare())
            m_ram->writememory3buttonClick();
    });
    korvan::commands::onRun(addButtonCommand(b[3]), this, [this] {
        if (m_ram)
            m_ram->readmemorybuttonClick();
    });
    korvan::commands::onRun(addButtonCommand(b[4]), this, [this] {
        if (m_ram)
            m_ram->memorystopbuttonClick();
    });
    for (int mode = 1; mode <= 3; ++mode)
        korvan::commands::connectNoCommand(memorywriteedits[std::size_t(mode - 1)], &QTextEdit::textChanged, this,
            [this, mode] { edited(mode); }, "what the user types is kept as the image the next write sends");
}

Tpreadwritememory::~Tpreadwritememory() = default;

void Tpreadwritememory::attach(BoardLink& link, TransferFlags& flags, korvan::Prompter& prompter, Tpramerror* errors)
{
    m_ram = std::make_unique<RamTest>(link, flags, prompter);
    m_errors = errors;
    connect(m_ram.get(), &RamTest::changed, this, &Tpreadwritememory::refresh);
    // The transfer buttons are shut while any command holds the board's
    // port (a download, an upload window's read, the ID writer's run).
    connect(link.linechanges(), &LineChanges::changed, this, &Tpreadwritememory::refresh);
    connect(m_ram.get(), &RamTest::errorwindow, this, [this] {
        if (!m_errors)
            return;
        m_errors->showLines(m_ram->shown().errors);
        korvan::openWindow(m_errors);
    });
    for (int mode = 1; mode <= 3; ++mode)
        edited(mode);
    refresh();
}

void Tpreadwritememory::edited(int mode)
{
    // What the user types is what the next write sends.
    if (m_ram)
        m_ram->setImage(mode, editLines(memorywriteedits[std::size_t(mode - 1)]));
}

void Tpreadwritememory::refresh()
{
    if (!m_ram)
        return;
    const RamShown s = m_ram->shown();
    for (int mode = 1; mode <= 3; ++mode) {
        QTextEdit* e = memorywriteedits[std::size_t(mode - 1)];
        const QStringList lines = m_ram->image(mode);
        if (editLines(e) != lines) {
            const QSignalBlocker block(e);
            e->setPlainText(lines.join(QLatin1Char('\n')));
        }
    }
    if (s.readedit != m_shownread) {
        memoryreadedit->setPlainText(s.readedit.join(QLatin1Char('\n')));
        m_shownread = s.readedit;
    }
    for (std::size_t i = 0; i < m_bars.size(); ++i) {
        m_bars[i]->setValue(korvan::link::barposition(s.progress[i], m_bars[i]->maximum()));
        m_labels[i]->setText(s.labels[i]);
    }
    if (!s.page.isEmpty())
        if (QWidget* page = memoryreadwritepage->findChild<QWidget*>(
                s.page == QLatin1String("edit") ? QStringLiteral("editsheet") : s.page == QLatin1String("edit2")
                    ? QStringLiteral("edit2sheet") : QStringLiteral("edit3sheet")))
            memoryreadwritepage->setCurrentWidget(page);
    // One transfer at a time on the one port: the transfer buttons wait
    // for the running one, of this window or another ("Memory Stop" stays).
    const bool free = m_ram->canstart();
    for (QPushButton* b : m_transfers)
        korvan::commands::setEnabled(b, free);
    if (m_errors)
        m_errors->showLines(s.errors);
}

void Tpreadwritememory::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

void Tpreadwritememory::FormShow()
{
    (void)loadimages(); // a missing file is told in the error window; nothing is written
}

bool Tpreadwritememory::loadimages()
{
    if (!m_ram)
        return false;
    // The images belong to the chip they were loaded for: another chip
    // selected since then gets its own, so the ID writer never writes one
    // chip's image for another (a chip whose files are missing leaves the
    // images empty, and nothing is written).
    const korvan::TreeNode* chip = chipnode ? chipnode() : nullptr;
    if (m_ram->imagesfor(chip))
        return true;
    m_firstshow = 1;
    // Its show's work, off the screen: a window mapped for a moment takes
    // the keyboard under a window manager.
    korvan::showThenHideOffScreen(m_errors);
    m_ram->clearerrors();
    m_imagesread = m_ram->loadimages(chip);
    m_stationloaded = false;
    refresh();
    return m_imagesread;
}

bool Tpreadwritememory::prepare()
{
    if (!loadimages())
        return false;
    if (m_imagesread && !m_stationloaded && idwriterinitialload) {
        m_stationloaded = true;
        const korvan::TreeNode* chip = chipnode ? chipnode() : nullptr;
        idwriterinitialload(korvan::keyValue(chip, QStringLiteral("body4loadforpiridwriter")),
            korvan::keyValue(chip, QStringLiteral("optionloadforpiridwriter")));
        refresh();
    }
    return true;
}

} // namespace rigdesk
