#pragma once
// The LCD graph window, shared by the IDE and the programmer: the 120 x 90
// dot grid with its dot-map editor, and the run mode that follows the chip's
// LCD RAM every 20 ms. The headless work is LcdGraphCore's; this window
// draws its cells, binds its buttons and asks through the prompter.
#include "chip/lcdgraph/lcdgraphcore.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace korvan {
class Prompter;
class Tree;
class TreeNode;
} // namespace korvan

namespace emudesk {

// Which program's window: the IDE's reads "lcdexe" and "confirmid" at its
// first show and the option tree at Run; the programmer's does neither.
enum class LcdGraphVariant { Ice, Programmer };

struct LcdGraphLayout {
    QString caption;
    bool stayOnTop = true;
    QPoint position;
    QSize size;
    QRect image;
    int label1x = 501;
    int commonx = 536;
    int label2x = 583;
    int segmentx = 616;
    QStringList commonExtra; // entries after "15"
};

// What the window needs of its program. Until bound its file commands, first
// show and run do nothing.
struct LcdGraphBinding {
    korvan::Prompter* prompter = nullptr;
    const LcdRamImage* ram = nullptr;
    // `selectedchipnode` of the program's selection tree.
    std::function<korvan::TreeNode*()> chipNode;
    // Saves the selection tree to "icselect.dat".
    std::function<void()> saveSelection;
    std::function<int()> lcdexevalue;
    std::function<int()> chiptype;
    // IDE: the keys "lcdexe" and "confirmid" (when present) read at first show.
    std::function<void(int lcdexe, int confirmid, bool hasConfirmid)> chipKeysRead;
    // IDE: Run's option tree load; returns `selectedoptionnode`.
    std::function<const korvan::TreeNode*()> loadOptions;
    // The option node read at first show (IDE).
    std::function<const korvan::TreeNode*()> optionNode;
    // The program's option facts (programmer: its mask-option build's);
    // unset: the window's own.
    const LcdOptionFacts* facts = nullptr;
};

// Loads "opticselect.dat" into microtree (warning when missing, the tree
// then as it was) and returns the chip node at (group, chip) of it.
const korvan::TreeNode* loadLcdOptionTree(korvan::Prompter& prompter, korvan::Tree& microtree, int group, int chip);

class LcdImageView;

class LcdGraphWindow : public QWidget {
    Q_OBJECT
public:
    LcdGraphWindow(LcdGraphVariant variant, const LcdGraphLayout& layout, QWidget* parent = nullptr);
    ~LcdGraphWindow() override;

    void bind(const LcdGraphBinding& binding) { m_binding = binding; }
    const LcdGraphBinding& binding() const { return m_binding; }

    // The commands.
    void LoadClick();
    void LdlcdClick();
    void SaveClick();
    void ClearClick();
    void FormShow();
    void RunClick();
    void startlcdgraph();
    void StopClick();
    void Timer1Timer();

    bool lcdfirstshowdone = false;
    LcdOptionFacts& optionFacts() { return m_facts; }
    LcdGraphCore& core() { return m_core; }
    const QImage& canvas() const { return m_canvas; }
    // The colour of dot (column, row) on the canvas (the cell's middle).
    QColor dotColour(int column, int row) const;
    QTimer* timer() const { return m_timer; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    friend class LcdImageView;
    void drawGrid(bool white);
    void fillCell(int column, int row, LcdColour colour);
    void paintDot(int column, int row, LcdColour colour);
    void showSelection(int common, int segment);
    void selectionChanged();
    [[nodiscard]] bool running() const { return m_core.lcdgraphstate == LcdMode::Running; }
    // The buttons and the selection boxes enabled as the run state allows.
    void showRunState();
    int lcdexe() const { return m_binding.lcdexevalue ? m_binding.lcdexevalue() : 0; }
    void rememberMapPath(const QString& path);
    // The dot map at path (a key's or a dialog's), by the one reader; false
    // with the reason when it cannot be read.
    [[nodiscard]] static bool readDotMap(const QString& path, QByteArray& map, QString& error);

    LcdGraphVariant m_variant;
    LcdGraphBinding m_binding;
    LcdGraphCore m_core;
    LcdOptionFacts m_facts;
    QImage m_canvas;
    bool m_penWhite = false;
    bool m_showingSelection = false;
    LcdImageView* m_image = nullptr;
    QComboBox* m_common = nullptr;
    QComboBox* m_segment = nullptr;
    QTimer* m_timer = nullptr;
};

// The IDE's LCD graph window `plcddisplay`.
class Tplcddisplay : public LcdGraphWindow {
    Q_OBJECT
public:
    explicit Tplcddisplay(QWidget* parent = nullptr);
};

} // namespace emudesk
