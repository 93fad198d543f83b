#pragma once
// The touch-pad option tool's logic: start-up and the first show, the
// configuration tree's navigation, the option value lists and their
// decoders, the per-option loaders, the hiding passes of the views, the
// close protocol with the programmer, the option encoders and the object
// patching, the save-time validation, open, save and save-as with the
// message to the programmer, and the option control events. It drives the
// window through PadView and asks the user through a Prompter, so it runs
// the same with widgets and in tests.
#include "padtuner/controls.h"
#include "padtuner/padstate.h"
#include "padtuner/profile.h"

#include "shared/prompter.h"

#include <QHash>
#include <functional>
#include <QList>
#include <QString>

namespace padtuner {

class TouchpadTool {
public:
    TouchpadTool(const BuildProfile& profile, PadView& view, korvan::Prompter& prompter);
    TouchpadTool(const TouchpadTool&) = delete;
    TouchpadTool& operator=(const TouchpadTool&) = delete;

    PadState st;
    const BuildProfile& profile() const { return m_profile; }
    PadView& view() { return m_view; }

    // --- Start-up, window events, close protocol ---
    void formCreate();
    // The first show's work; a later show does nothing.
    void formShow();
    // Whether the main window may close; asks the save question.
    [[nodiscard]] bool formCloseQuery();
    // A window message for the main window; true when the tool took it.
    // Only touchpadselectmessage with its lParam is taken.
    [[nodiscard]] bool dispatch(quint32 message, qint64 wParam, qint64 lParam);
    void closerequest(qint64 wParam);
    void setdefaultmode();
    void hideenhanceoptions();
    // Captions versiondatetext from the word of address 0x3E7 in objedit.
    void showobjversion();
    void serieslistboxClick(int index);
    void subviewwatchClick();
    // The hidden key chord.
    void formKeyChord();

    // --- Open, save, save-as, body change ---
    // Save of the configuration (its outcome in st.saveok): validates and
    // commits the options, writes the configuration and the transform
    // object, records the saved path in the default configuration and tells
    // the programmer. A protected path goes to save-as.
    void savefilecfgClick();
    void saveasfilecfgClick();
    // Opens a configuration (or, during a body change, rebuilds from the
    // tree in memory) and rebuilds the option controls for it.
    void opencfgfileClick();
    void bodylistboxClick(int index);
    void checkchipid();
    void isprotectedcfgname();
    // Whether save must never write over path (a local path): the build's
    // protected configurations, or the protected-name list.
    [[nodiscard]] bool isprotectedpath(const QString& path) const;
    // False (reported, the record unchanged) when the default configuration
    // could not be written.
    [[nodiscard]] bool recordlastcfg();
    // Posts touchpadselectmessage to the programmer's window, when it runs.
    void notifyprogrammer();
    // The first hex field of the tree's bodies (data addresses and words,
    // marks, the key pointer) that is not upper-case hex, as "line N, ...";
    // empty when every field reads. The line counts the file's lines from 1.
    QString hexfieldproblem(const korvan::Tree& tree) const;

    // --- The configuration tree ---
    // False when no body is marked "true".
    [[nodiscard]] bool findselectedbody();
    void readobjfilename();
    void maketransformobjpath();

    // --- Controls ---
    // Builds the controls of option n when the body shows it, runs its
    // loader and sets its built flag.
    void buildoption(int n, bool rebuild = false);
    void buildkeylabels();
    // Run-time or design control by name; nullptr when it does not exist.
    Control* ctl(const QString& name) const;
    ComboControl* combo(const QString& name) const;
    // The existing boxes of option n: the single box(es), then the per-key boxes.
    QList<ComboControl*> optionBoxes(int n) const;

    // --- Value lists and marks ---
    void buildvaluelist(int option, const QString& mark);
    void buildmaxkeynumberlist(const QString& mark) { buildvaluelist(0, mark); }
    void builddebouncelists(const QString& mark) { buildvaluelist(1, mark); }
    void buildsensibilitylists(const QString& mark);
    void buildcountcompensationlist(const QString& mark) { buildvaluelist(4, mark); }
    void buildexpectcountlist(const QString& mark) { buildvaluelist(5, mark); }
    void buildrefreshtimelist(const QString& mark) { buildvaluelist(6, mark); }
    void buildholdresettimelist(const QString& mark) { buildvaluelist(13, mark); }
    void buildsleepcountvaluelist(const QString& mark) { buildvaluelist(14, mark); }
    void buildsleepcountoffsetlist(const QString& mark) { buildvaluelist(15, mark); }
    void buildkeylimitlist(const QString& mark) { buildvaluelist(19, mark); }

    // Item adders of the text options (7, 8, 9, 10, 11, 12, 16, 17, 18).
    void addoptiontext(int option, const QString& text, int index);

    // Value decoders.
    void showmaxkeynumber(const QString& data);
    void showkeypointer(const QString& pointer);
    void showdebounce(const QString& data);
    void showsensibility(const QString& data);
    void showcountcompensation(const QString& data);
    void showexpectcount(const QString& data);
    void showrefreshtime(const QString& data);
    void showrefreshtype(const QString& data);
    void showsystempower(const QString& data);
    void showoutputlevel(const QString& data);
    void showoutputtype(const QString& data);
    void showdirectmodeoutput(const QString& data);
    void showinputholdreset(const QString& data);
    void showholdresettime(const QString& data);
    void showsleepcountvalue(const QString& data);
    void showsleepcountoffset(const QString& data);
    void showkeytype(const QString& data);
    void showtestdisplay(const QString& data);
    void showserialmode(const QString& data);
    void showkeylimit(const QString& data);

    // --- Select flags and loaders ---
    void readselectflags();
    // The loader of option n (option 3 has none; 2 serves both).
    void loadoption(int n);
    // The output type text while the default configuration is in use: the
    // item the section's data selects (the profile's text without data).
    QString defaultoutputtypetext(const korvan::TreeNode* section, const QString& dataKey) const;
    void loadmaxkeynumber() { loadoption(0); }
    void loaddebounce() { loadoption(1); }
    void loadsensibility() { loadoption(2); }
    void loadcountcompensation() { loadoption(4); }
    void loadexpectcount() { loadoption(5); }
    void loadrefreshtime() { loadoption(6); }
    void loadrefreshtype() { loadoption(7); }
    void loadsystempower() { loadoption(8); }
    void loadoutputlevel() { loadoption(9); }
    void loadoutputtype() { loadoption(10); }
    void loaddirectmodeoutput() { loadoption(11); }
    void loadinputholdreset() { loadoption(12); }
    void loadholdresettime() { loadoption(13); }
    void loadsleepcountvalue() { loadoption(14); }
    void loadsleepcountoffset() { loadoption(15); }
    void loadkeytype() { loadoption(16); }
    void loadtestdisplay() { loadoption(17); }
    void loadserialmode() { loadoption(18); }
    void loadkeylimit() { loadoption(19); }

    // --- Object patching and encoders ---
    // Writes a data text into the transform object text at its address.
    void patchobjline(const QString& data);
    void patchobjlinealigned(const QString& data);
    // Reloads the source object file (sourceobjpath) and makes the transform
    // object text a fresh copy of it; then records the object file name and
    // the function number.
    void reloadsourceobj();
    void recordobjfilename();
    // False (reported, nothing recorded) when the default configuration
    // could not be written.
    [[nodiscard]] bool recordfunctionnumber();
    // The encoder of the single options (types 0-15) and of the per-key
    // options (types 0, 1, 3, 4, 5).
    void encodeoption(int value, const QString& section, const QString& key, int type);
    void encodekeyoption(int value, const QString& section, const QString& key, int type);
    void setmaxkeynumber(int value);
    // After an output type was encoded: a serial output type met a key type
    // other than 0, which is forced to 0 and its box disabled.
    void forcekeytypereset();
    // The field encoders; each rewrites st.datanode.
    void encodekeypointer(const QString& data, int v);
    void encodemaxkeyexpect(const QString& data, int v, int width);
    void encodeoutputlevel(const QString& data, int v);
    void encodeoutputtype(const QString& data, int v);
    void encodesystempower(const QString& data, int v);
    void encoderefreshtype(const QString& data, int v);
    void encoderefreshtime(const QString& data, int v);
    void encodeinputholdreset(const QString& data, int v);
    void encodeholdresettime(const QString& data, int v);
    void encodesleepcountvalue(const QString& data, int v);
    void encodesleepcountoffset(const QString& data, int v);
    void encodekeytype(const QString& data, int v);
    void encodetestdisplay(const QString& data, int v);
    void encodeserialmode(const QString& data, int v);
    void encodekeylimit(const QString& data, int v);
    void encodedebounce(const QString& data, int v, int width);
    void encodesensibility(const QString& data, int v, int width);
    void encodecountcompensation(const QString& data, int v, int width);

    // --- Validation and commit ---
    // A validator by name ("checkkeytype", ...): the index of the first
    // entry of its list that equals its box's text, or -1 after the warning
    // box. Only the items that the current load made are compared.
    int validate(const QString& validator);
    int commitoptions();
    int commitkeyvalues();
    int copykeytoall();

    // --- Option control events ---
    // A single box's or a per-key box's (by its object name) change and
    // focus; names without a handler are passed over.
    void optionboxChange(const QString& box);
    void optionboxEnter(const QString& box);
    void maxkeynumberboxChange() { optionboxChange(QStringLiteral("maxkeynumberbox")); }
    void outputtypeboxChange() { optionboxChange(QStringLiteral("outputtypebox")); }
    void keysuppressionboxChange() { optionboxChange(QStringLiteral("keysuppressionbox")); }
    void keylistboxMouseDown(int index);
    void showkeyoptions();
    void showkeyoption(const QString& section, const QString& key, int type);
    void allkeysamebuttonClick() { copykeytoall(); }
    void allthesamebuttonClick() { copykeytoall(); }
    void enhancemodebuttonClick();
    void hideenhancecontrols();
    void showenhancecontrols();

    // Local form of a path of the installation ("c:\Program Files\...").
    static QString local(const QString& windowsPath);

private:
    void registerControl(Control* c);
    void setVisibleIf(const QString& name, bool on);
    void setVisibleWithLabel(const QString& box, bool on);
    // A time box (refresh, hold reset) and its label shown by its encoder:
    // only while the enhanced view is on.
    void showtimebox(const QString& box);
    // A save wrote a configuration of the user's: it is the one in use, and
    // the enhance mode button, enabled while one is, is enabled.
    void usercfgsaved();
    // Runs the steps of a view pass whose conditions hold.
    void runpass(const ViewPass& pass);
    // The output type's effects on the window; encoding also applies the
    // key type rule of the build.
    void applyoutputtype(int v, bool encoding);
    // The count that item v of option's list stands for.
    int itemcount(int option, int v) const;
    void setobjname(const QString& name);
    void keytypecaption();
    void warnMissing(const QString& path);
    // Reads the configuration at path into tree, judged as a touch-pad
    // configuration; one that is missing or damaged is told in a box naming
    // it and what is wrong, and the tree is left as it was.
    [[nodiscard]] bool loadconfiguration(korvan::Tree& tree, const QString& path);
    void message(const QString& text);
    [[nodiscard]] bool isShown(int n) const;
    QString labelCaption(const OptionControls& c, const LabelSpec& l, bool rebuild) const;
    void decodeData(int option, const QString& data);
    // One key's byte of a per-key data line into a box: the byte at column
    // offset + 6 k, tested against mark.
    void showKeyByte(ComboControl* box, const QString& data, int k, int offset, int mark, const QString& messageText,
        const std::function<QString(int)>& text);
    QString allKeySameCaption(int pointer) const;
    void setPointerCaption();
    // Data text into st.datanode, then patched (aligned or not).
    void storeandpatch(const QString& data, bool aligned = false);
    void setboxtext(const QString& box, const QString& text);
    void freeoption(int n);
    void rebuildoptions();
    [[nodiscard]] bool writesaved(const QString& cfgpath, const QString& objpath);
    [[nodiscard]] bool writesaved(const korvan::ChosenPath& cfgpath, const QString& objpath);
    [[nodiscard]] bool writeobject(const QString& objpath);
    // The selected chip's project folders (the programmer's selection tree).
    QStringList chipprojectfolders() const;
    [[nodiscard]] bool writtenor(bool written, const QString& error);
    [[nodiscard]] bool refusesave();
    // False, after a warning naming path, the line and what follows from
    // it, when the tree holds a hex field that does not read.
    [[nodiscard]] bool checkhexfields(const korvan::Tree& tree, const QString& path, const QString& consequence);
    // A failed write, told once per save command: one save writes the
    // default configuration's records several times, and the same failure
    // is one box.
    void reportwrite(const QString& error);
    // A save command's span (they nest: a save may run save-as).
    class SaveCommand {
    public:
        explicit SaveCommand(TouchpadTool& tool);
        ~SaveCommand();
        SaveCommand(const SaveCommand&) = delete;
        SaveCommand& operator=(const SaveCommand&) = delete;

    private:
        TouchpadTool& m_tool;
    };
    void setKeyRowVisible(int k, const QStringList& columns, bool on);
    QString cfgfolder() const;

    const BuildProfile& m_profile;
    PadView& m_view;
    korvan::Prompter& m_prompter;
    QHash<QString, Control*> m_controls;
    int m_saveDepth = 0;
    QStringList m_writesTold;   // the failures this save command has shown
};

} // namespace padtuner
