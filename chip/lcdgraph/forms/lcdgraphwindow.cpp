/*
 * Draws the LCD dot grid on a canvas image, passes mouse and button input to the core, and loads
 * and saves the dot map through file dialogs. The core calls back through four functions set in
 * the constructor, which paint cells on the canvas or move the two selection boxes. In run mode a
 * 20 ms timer decodes the LCD RAM into the core's bits and has the core repaint, while the editing
 * commands return early. The program must call bind() before the file commands or the first-show
 * load can act, because they need its prompter.
 */
#include "chip/lcdgraph/forms/lcdgraphwindow.h"

#include "shared/installfolder.h"
#include "shared/textfile.h"
#include "shared/prompter.h"
#include "shared/selectiontree.h"
#include "shared/treefile.h"
#include "shared/treekinds.h"
#include "shared/forms/commanddoors.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace emudesk {

namespace {

const QColor kMenuColour(0xF0, 0xF0, 0xF0);

// White leaves the switch for the final return, which also covers a value outside the enumeration.
QColor colourOf(LcdColour c)
{
    switch (c) {
    case LcdColour::Black:
        return Qt::black;
    case LcdColour::Red:
        return Qt::red;
    case LcdColour::NotRead:
        return Qt::gray;
    case LcdColour::White:
        break;
    }
    return Qt::white;
}

const QString kFileFilter = QStringLiteral("LCD dot map (*.lcd);;All files (*.*)");
const QString kBmpFilter = QStringLiteral("Bitmap (*.bmp);;All files (*.*)");

} // namespace

// The picture area: it copies the window's canvas to the screen and forwards mouse events to the
// window's core. It keeps no drawing state of its own, so anything to be seen must first be
// painted on the canvas.
class LcdImageView : public QWidget {
public:
    explicit LcdImageView(LcdGraphWindow* window) : QWidget(window), m_window(window)
    {
        setObjectName(QStringLiteral("Image1"));
        // With tracking on, moves arrive with no button held as well, so the core's mouseMove is
        // also called while the pointer merely hovers.
        setMouseTracking(true);
        // The right button edits dots here: it opens no pop-up menu.
        setContextMenuPolicy(Qt::PreventContextMenu);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawImage(0, 0, m_window->m_canvas);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        LcdGraphCore& core = m_window->m_core;
        const QPoint at = e->position().toPoint();
        // The grid starts at pixel (4, 3) with 5 pixels a dot, so a press at (107, 58) gives dot
        // (20, 11). Division truncates toward zero, so the margin left of and above the grid
        // counts as column 0 and row 0. The dot is set before mouseDown, which receives only the
        // button.
        core.lcdpointerdot = {(at.x() - 4) / 5, (at.y() - 3) / 5};
        const LcdButton b = e->button() == Qt::LeftButton ? LcdButton::Left
            : e->button() == Qt::RightButton            ? LcdButton::Right
                                                        : LcdButton::Other;
        core.mouseDown(b);
        update();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        m_window->m_core.mouseMove(e->position().toPoint().x(), e->position().toPoint().y());
        update();
    }
    void mouseReleaseEvent(QMouseEvent*) override
    {
        m_window->m_core.mouseUp();
        update();
    }

private:
    LcdGraphWindow* m_window;
};

// Builds the window in an order that matters: the image view and canvas must exist before the
// core's callbacks can paint, and the selection boxes before showSelection sets them. Qt::Widget
// is zero, so a layout without stayOnTop adds no flag to Qt::Window.
LcdGraphWindow::LcdGraphWindow(LcdGraphVariant variant, const LcdGraphLayout& layout, QWidget* parent)
    : QWidget(parent, Qt::Window | (layout.stayOnTop ? Qt::WindowStaysOnTopHint : Qt::Widget)), m_variant(variant)
{
    setObjectName(QStringLiteral("plcddisplay"));
    setWindowTitle(layout.caption);
    move(layout.position);
    resize(layout.size);

    struct ButtonDef {
        const char* name;
        const char* text;
        int x;
        int w;
    };
    // The first string is more than a label: it becomes the object name, the command handler below
    // compares against it, and showRunState finds the Stop button by it. Renaming an entry means
    // changing those comparisons too.
    const ButtonDef buttons[] = {{"Load", "Load Bmp", 0, 57}, {"Ldlcd", "Load LCD", 56, 57},
        {"Save", "Save LCD", 112, 57}, {"Clear", "Clear", 168, 49}, {"Draw", "Draw", 216, 49},
        {"Fill", "Fill", 264, 49}, {"Block", "Block", 312, 49}, {"Probe", "Probe", 360, 41}, {"Run", "Run", 400, 49},
        {"Stop", "Stop", 448, 49}};
    for (const ButtonDef& d : buttons) {
        auto* b = new QPushButton(QString::fromLatin1(d.text), this);
        b->setObjectName(QString::fromLatin1(d.name));
        b->setGeometry(d.x, 0, d.w, 23);
        // A copy that the handler captures by value, since the table is gone when the constructor
        // returns.
        const QString name = QString::fromLatin1(d.name);
        korvan::commands::onRun(korvan::commands::addButtonCommand(b), this, [this, name] {
            if (name == QLatin1String("Load"))
                LoadClick();
            else if (name == QLatin1String("Ldlcd"))
                LdlcdClick();
            else if (name == QLatin1String("Save"))
                SaveClick();
            else if (name == QLatin1String("Clear"))
                ClearClick();
            else if (name == QLatin1String("Draw"))
                m_core.setMode(LcdMode::Draw);
            else if (name == QLatin1String("Fill"))
                m_core.setMode(LcdMode::Fill);
            else if (name == QLatin1String("Block"))
                m_core.setMode(LcdMode::Block);
            else if (name == QLatin1String("Probe"))
                m_core.setMode(LcdMode::Probe);
            else if (name == QLatin1String("Run"))
                RunClick();
            else if (name == QLatin1String("Stop"))
                StopClick();
        });
    }
    QFont bold = font();
    bold.setBold(true);
    auto* label1 = new QLabel(QStringLiteral("Com"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setFont(bold);
    label1->move(layout.label1x, 4);
    auto* label2 = new QLabel(QStringLiteral("Seg"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setFont(bold);
    label2->move(layout.label2x, 4);

    m_common = new QComboBox(this);
    m_common->setObjectName(QStringLiteral("Common"));
    m_common->setGeometry(layout.commonx, 0, 41, 21);
    m_common->setMaxVisibleItems(4);
    // The star takes index 0, so common n stands at index n + 1: common 0 is index 1 and common 15
    // is index 16. The segment box is shifted in the same way.
    QStringList commons{QStringLiteral("*")};
    for (int c = 0; c < 16; ++c)
        commons << QString::number(c);
    m_common->addItems(commons + layout.commonExtra);
    m_segment = new QComboBox(this);
    m_segment->setObjectName(QStringLiteral("Segment"));
    m_segment->setGeometry(layout.segmentx, 0, 41, 21);
    m_segment->setMaxVisibleItems(32);
    QStringList segments{QStringLiteral("*")};
    for (int s = 0; s < 64; ++s)
        segments << QString::number(s);
    m_segment->addItems(segments);
    // The boxes choose the common and segment the picture marks: a view,
    // nothing is written until a command saves the map.
    korvan::commands::connectNoCommand(m_common, &QComboBox::currentIndexChanged, this, [this] { selectionChanged(); },
        "chooses the common the picture marks");
    korvan::commands::connectNoCommand(m_segment, &QComboBox::currentIndexChanged, this, [this] { selectionChanged(); },
        "chooses the segment the picture marks");

    m_image = new LcdImageView(this);
    m_image->setGeometry(layout.image);
    // The canvas has the size of the view, which draws it at (0, 0) unscaled; a mouse position is
    // therefore also a canvas pixel.
    m_canvas = QImage(layout.image.size(), QImage::Format_RGB32);
    m_canvas.fill(Qt::white);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setInterval(20);
    korvan::commands::connectNoCommand(m_timer, &QTimer::timeout, this, &LcdGraphWindow::Timer1Timer,
        "the pace of the display's drawing");

    // The callbacks hold a bare pointer to this window. That holds because the core is a member
    // and is destroyed with it. fillCell and paintDot use m_image without a null check, so the
    // view is created before they are set.
    m_core.fillCell = [this](int c, int r, LcdColour colour) { fillCell(c, r, colour); };
    m_core.paintDot = [this](int c, int r, LcdColour colour) { paintDot(c, r, colour); };
    m_core.drawGrid = [this](bool white) { drawGrid(white); };
    m_core.selectionShown = [this](int c, int s) { showSelection(c, s); };

    // Window creation: grid in the menu colour, every dot unassigned, Draw,
    // selection common 0 / segment 0, two-plane form.
    drawGrid(false);
    // These are box indexes, not numbers on the chip: index 1 shows "0" in both boxes.
    showSelection(1, 1);
    showRunState();
}

// Reads the state from the core, so it must be called after startRun or stopRun has changed it;
// called earlier it would set the buttons for the old state.
void LcdGraphWindow::showRunState()
{
    // While the graph follows the chip's LCD RAM the map's commands and the
    // editor's modes do nothing: their buttons say so by being disabled,
    // and Stop is the one that acts.
    const bool run = running();
    for (QPushButton* b : findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        b->setEnabled(b->objectName() == QLatin1String("Stop") ? run : !run);
    m_common->setEnabled(!run);
    m_segment->setEnabled(!run);
}

LcdGraphWindow::~LcdGraphWindow() = default;

// Draws the 121 vertical and 91 horizontal lines of the 120 x 90 grid, from (4, 3) to (604, 453).
// The pen choice is kept in m_penWhite so that cells filled later get outlines matching the grid.
void LcdGraphWindow::drawGrid(bool white)
{
    m_penWhite = white;
    QPainter p(&m_canvas);
    p.setPen(white ? QColor(Qt::white) : kMenuColour);
    for (int r = 0; r <= kLcdRows; ++r)
        p.drawLine(4, 3 + 5 * r, 604, 3 + 5 * r);
    for (int c = 0; c <= kLcdColumns; ++c)
        p.drawLine(4 + 5 * c, 3, 4 + 5 * c, 453);
    if (m_image)
        m_image->update();
}

// Fills a dot and redraws its outline in the current grid colour. With a one-pixel pen drawRect(x,
// y, 5, 5) covers 6 x 6 pixels, which is why the update area is one larger: dot (2, 1) covers x 14
// to 19 and y 8 to 13, sharing its edges with its neighbours.
void LcdGraphWindow::fillCell(int column, int row, LcdColour colour)
{
    const int x = 4 + 5 * column;
    const int y = 3 + 5 * row;
    QPainter p(&m_canvas);
    p.setPen(m_penWhite ? QColor(Qt::white) : kMenuColour);
    p.setBrush(colourOf(colour));
    p.drawRect(x, y, 5, 5);
    m_image->update(QRect(x, y, 6, 6));
}

// Paints 5 x 5 pixels with no outline, covering the grid lines on the dot's left and top.
// Neighbouring dots of one colour therefore join without a gap, unlike those drawn by fillCell.
void LcdGraphWindow::paintDot(int column, int row, LcdColour colour)
{
    const int x = 4 + 5 * column;
    const int y = 3 + 5 * row;
    QPainter p(&m_canvas);
    p.fillRect(QRect(x, y, 5, 5), colourOf(colour));
    m_image->update(QRect(x, y, 5, 5));
}

QColor LcdGraphWindow::dotColour(int column, int row) const
{
    // An offset of 2 pixels falls inside the dot whether fillCell or paintDot drew it.
    return m_canvas.pixelColor(4 + 5 * column + 2, 3 + 5 * row + 2);
}

// Brings the boxes in line with the core's selection. Changing an index emits currentIndexChanged,
// which would lead straight back to setSelection, the first time with the new common and the old
// segment; the flag makes selectionChanged ignore both signals.
void LcdGraphWindow::showSelection(int common, int segment)
{
    m_showingSelection = true;
    m_common->setCurrentIndex(common);
    m_segment->setCurrentIndex(segment);
    m_showingSelection = false;
}

// The opposite direction of showSelection: a choice made by the user goes to the core as box
// indexes, star included as 0.
void LcdGraphWindow::selectionChanged()
{
    if (m_showingSelection || running())
        return;
    m_core.setSelection(m_common->currentIndex(), m_segment->currentIndex());
}

// Stores the path under the chip's lcdfilename key, where FormShow looks for it. Without a chip
// node no key is written, but the selection tree is still saved if the program has bound a way to
// do so.
void LcdGraphWindow::rememberMapPath(const QString& path)
{
    korvan::TreeNode* chip = m_binding.chipNode ? m_binding.chipNode() : nullptr;
    if (chip)
        korvan::writeKey(chip, QStringLiteral("lcdfilename"), path);
    if (m_binding.saveSelection)
        m_binding.saveSelection();
}

// Asks for a dot map, loads it and makes it the chip's map. Cancelling changes nothing, a missing
// file puts the editor in Draw mode, and an unreadable one leaves the mode as it was. The path is
// remembered only after a successful read, so a failure keeps the earlier key.
void LcdGraphWindow::LdlcdClick()
{
    if (running() || !m_binding.prompter)
        return;
    const QString path = m_binding.prompter->openFileName(QStringLiteral("Load LCD"), QString(), kFileFilter);
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(korvan::localPath(path))) {
        korvan::prompts::fileNotFound(*m_binding.prompter, path);
        m_core.lcdgraphstate = LcdMode::Draw;
        return;
    }
    QByteArray map;
    QString error;
    if (!readDotMap(path, map, error)) {
        korvan::prompts::fileNotRead(*m_binding.prompter, path, error);
        return;
    }
    // The flag is the same lcdexe() == 1 that SaveClick passes to saveBytes; it is false while no
    // lcdexevalue is bound.
    m_core.loadDotMap(map, lcdexe() == 1);
    rememberMapPath(path);
    m_core.lcdgraphstate = LcdMode::Fill;
}

bool LcdGraphWindow::readDotMap(const QString& path, QByteArray& map, QString& error)
{
    // A dot map is never longer than its two-plane form: what follows is not
    // read. Only a regular file is read, so a named pipe or a device named
    // as the map is told, not waited on or read without end.
    return korvan::readFileHead(korvan::localPath(path), kLcdTwoPlaneFileSize, map, &error);
}

void LcdGraphWindow::SaveClick()
{
    if (running() || !m_binding.prompter)
        return;
    const korvan::ChosenPath path = m_binding.prompter->chooseSaveFile(QStringLiteral("Save LCD"), QString(), kFileFilter);
    if (path.isEmpty())
        return;
    // Written whole and renamed over the old map, so a failed save never
    // leaves half a dot map behind; the failure is said, not swallowed.
    QString error;
    if (!korvan::saveFileAtomic(path, m_core.saveBytes(lcdexe() == 1), &error)) {
        korvan::prompts::saveFailed(*m_binding.prompter, error);
        return;
    }
    // Reached only once the file is written, so a failed save does not change the chip's
    // lcdfilename.
    rememberMapPath(path.path());
}

// Imports a black and white bitmap of 120 x 90 dots into the map. Its path is not remembered,
// because lcdfilename is read back as a dot map; the imported picture reaches that key when it is
// saved with SaveClick.
void LcdGraphWindow::LoadClick()
{
    if (running() || !m_binding.prompter)
        return;
    const QString path = m_binding.prompter->openFileName(QStringLiteral("Load Bmp"), QString(), kBmpFilter);
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(korvan::localPath(path))) {
        korvan::prompts::fileNotFound(*m_binding.prompter, path);
        m_core.lcdgraphstate = LcdMode::Draw;
        return;
    }
    QByteArray bytes;
    QString error;
    // At most kBitmapBytes are read, so a longer file is judged by its head, and a shorter one
    // shows in bytes.size(), which the message below reports.
    if (!korvan::readFileHead(korvan::localPath(path), LcdGraphCore::kBitmapBytes, bytes, &error)) {
        korvan::prompts::fileNotRead(*m_binding.prompter, path, error);
        return;
    }
    if (m_core.importBitmap(bytes))
        return;
    // A right header on a file cut short is told as such: the file's type
    // and size are what the other text would question.
    const QString text = LcdGraphCore::bitmapHeaderFits(bytes)
        ? QStringLiteral("%1\n the bitmap ends after %2 of its %3 bytes: its dots are missing.\n the map is kept.\n")
              .arg(path, QString::number(bytes.size()), QString::number(LcdGraphCore::kBitmapBytes))
        : QStringLiteral("file type (B/W bmp) or size (120x90) error !!!");
    m_binding.prompter->messageBox(korvan::Prompter::NoIcon, QStringLiteral("type error"), text, korvan::Prompter::Ok);
}

void LcdGraphWindow::ClearClick()
{
    if (running() || !m_binding.prompter)
        return;
    const auto answer = m_binding.prompter->messageBox(korvan::Prompter::Question, QStringLiteral("Clear message "),
        QStringLiteral("Clear the screen or not\n Yes: every dot of the map is cleared.\n No: the map stays as it "
                       "is.\n"),
        korvan::Prompter::Yes | korvan::Prompter::No);
    if (answer == korvan::Prompter::Yes)
        m_core.clearMap();
    // Draw mode follows either answer; No protects only the map.
    m_core.lcdgraphstate = LcdMode::Draw;
}

void LcdGraphWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormShow();
}

// Loads the chip's remembered map at the first show. Without a prompter it returns before the done
// flag is set, so a window shown before bind() tries again at its next show.
void LcdGraphWindow::FormShow()
{
    if (lcdfirstshowdone || !m_binding.prompter)
        return;
    korvan::TreeNode* chip = m_binding.chipNode ? m_binding.chipNode() : nullptr;
    const QString path = chip ? korvan::keyValue(chip, QStringLiteral("lcdfilename")) : QString();
    // The programmer's window always tries to load; the IDE's does so only when the chip's lcdexe
    // key is 1, and otherwise shows no message about a missing map.
    bool load = true;
    if (m_variant == LcdGraphVariant::Ice) {
        const int lcdexevalue = chip ? korvan::keyValue(chip, QStringLiteral("lcdexe")).toInt() : 0;
        const auto confirm = chip ? korvan::readKey(chip, QStringLiteral("confirmid")) : std::nullopt;
        // The program receives the keys before the load below asks lcdexe() for its flag. A
        // missing confirmid is passed as 0 with false, which tells it apart from a stored 0.
        if (m_binding.chipKeysRead)
            m_binding.chipKeysRead(lcdexevalue, confirm ? confirm->toInt() : 0, confirm.has_value());
        load = lcdexevalue == 1;
    }
    if (load) {
        QByteArray map;
        QString error;
        const QString local = path.isEmpty() ? QString() : korvan::localPath(path);
        if (!path.isEmpty() && readDotMap(path, map, error)) {
            if (m_variant == LcdGraphVariant::Ice && m_binding.chiptype)
                m_facts.readFrom(m_binding.chiptype(), m_binding.optionNode ? m_binding.optionNode() : nullptr);
            m_core.loadDotMap(map, lcdexe() == 1);
        } else if (path.isEmpty() || (!QFileInfo::exists(local) && korvan::unreachableReason(local).isEmpty())) {
            // This branch covers an empty key, and a file that does not exist when
            // unreachableReason has nothing to report. A directory standing under the map's name
            // does exist, so it goes to the last branch.
            const QString text = m_variant == LcdGraphVariant::Ice
                ? korvan::shownPath(path) + QStringLiteral("\n lcd file not found .\n ")
                : korvan::shownPath(path)
                    + QStringLiteral("\n lcd file not found or this body has no lcd data.\n please close LCD form or "
                                     "just for memory data display.\n");
            m_binding.prompter->messageBox(korvan::Prompter::Warning, korvan::prompts::kFileNotFoundCaption, text,
                korvan::Prompter::Ok);
        } else {
            // The map is there but could not be read (something that is no
            // file stands in its place, it may not be read, its links go
            // round): the box tells the read's reason, and the window goes
            // on without a map.
            const QString prefix = local + QStringLiteral(": ");
            // The box already shows the path, so a leading copy of it is cut from the reason:
            // "/maps/a.lcd: denied" becomes "denied". An error that does not begin with the path
            // is used whole.
            const QString reason = error.startsWith(prefix) ? error.mid(prefix.size()) : error;
            const QFileInfo info(local);
            m_binding.prompter->messageBox(korvan::Prompter::Warning, korvan::prompts::kFileNotReadCaption,
                korvan::shownPath(path) + (info.exists() && !info.isFile() ? QStringLiteral("\n is ") : QStringLiteral("\n "))
                    + reason + QStringLiteral(".\n the lcd dot map is not loaded.\n please confirm the chip's lcdfilename.\n"),
                korvan::Prompter::Ok);
        }
    }
    // Set after a failed load as well, so the message does not return each time the window is
    // shown.
    lcdfirstshowdone = true;
}

// Prepares a fresh run: the bits of an earlier one are dropped, and the IDE's window reads its
// option facts again. Both come before the start because the timer's decoding uses them.
// startlcdgraph called directly skips this and runs with the bits and facts already held.
void LcdGraphWindow::RunClick()
{
    if (running())
        return;
    m_core.bits.clear();
    if (m_variant == LcdGraphVariant::Ice && m_binding.loadOptions && m_binding.chiptype)
        m_facts.readFrom(m_binding.chiptype(), m_binding.loadOptions());
    startlcdgraph();
}

void LcdGraphWindow::startlcdgraph()
{
    if (running())
        return;
    // The first tick arrives through the event loop, so startRun and showRunState are finished
    // before Timer1Timer runs.
    m_timer->start();
    m_core.startRun();
    showRunState();
}

void LcdGraphWindow::StopClick()
{
    if (!running())
        return;
    m_timer->stop();
    m_core.stopRun();
    showRunState();
}

// One step of the run: decode the RAM into the core's bits, then repaint from them. Facts bound by
// the program take precedence over the window's own. If the RAM or the chip type is not bound,
// decoding is skipped and the repaint uses the bits as they stand.
void LcdGraphWindow::Timer1Timer()
{
    const LcdOptionFacts& facts = m_binding.facts ? *m_binding.facts : m_facts;
    if (m_binding.ram && m_binding.chiptype)
        (void)decodeLcdRam(m_binding.chiptype(), *m_binding.ram, facts, m_core.bits, // no decoder: no segments
            m_variant == LcdGraphVariant::Programmer ? LcdDecoderTable::Programmer : LcdDecoderTable::Ice);
    m_core.repaint();
}

// Reads the file from the install folder, while the warning names the Windows path. A failed load
// does not end the function: the chip is still looked up in the tree as it then stands.
const korvan::TreeNode* loadLcdOptionTree(korvan::Prompter& prompter, korvan::Tree& microtree, int group, int chip)
{
    const QString windowsPath = QStringLiteral("c:\\Program Files\\KORVAN ICE\\opticselect.dat");
    const QString local = korvan::installPath(QStringLiteral("opticselect.dat"));
    QString error;
    if (!microtree.load(local, korvan::treekinds::options, &error))
        korvan::prompts::fileNotRead(prompter, windowsPath, error);
    return korvan::chipAt(microtree, group, chip);
}

namespace {

LcdGraphLayout iceLayout()
{
    LcdGraphLayout l;
    // Titled by the menu item that opens it (its design caption was the
    // form's own name, which tells a user nothing).
    l.caption = QStringLiteral("ICE  LCD");
    l.stayOnTop = true;
    l.position = QPoint(672, 426);
    l.size = QSize(696, 480);
    l.image = QRect(0, 21, 633, 457);
    // One empty entry after "15" gives the IDE's common box a blank choice at index 17.
    l.commonExtra = QStringList{QString()};
    return l;
}

} // namespace

// Supplies only the IDE variant and its layout; the program still has to call bind().
Tplcddisplay::Tplcddisplay(QWidget* parent) : LcdGraphWindow(LcdGraphVariant::Ice, iceLayout(), parent) {}

} // namespace emudesk
