#pragma once
// The "Rom To OPT And OBJ" window's logic: a released ROM text taken apart
// into the selected chip's option list and object lines, saved as option and
// object files, put into the download window as body code and into the
// option tree. Also the pure split (splitRomText) the window runs.
//
// ROM text layout, with c the line count of the chip's option CAD file and d
// that of its CAD information file: lines 0 to c - 2 the option text, three
// key lines, d - 1 CAD lines, the code lines, "CHECKSUM ...", ("BANK 1 END"),
// "BANK 0 END", "ROM END" and three version lines.
#include "rigdesk/builders/optiontoitem.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace rigdesk {

class ConversionHost;

// The selected chip's keys and files the split reads.
struct RomSplitInput {
    QStringList rom;
    int chipType = 0;
    int bodytype = 0;
    bool subbody = false;
    QString motherrom;
    // Line counts of the option CAD file and the CAD information file, and
    // the CAD information file's line 2 (the 8-bit base address).
    int optionCadLines = 0;
    int cadInfoLines = 0;
    QString cadLine2;
};

struct RomSplitResult {
    QString error;          // empty on success; else nothing is to change
    QStringList options;    // the option list (cadopteditbox)
    QStringList object;     // the object lines (cadobjeditbox)
    bool objectImage = false;  // 8-bit: object is the Intel HEX image for "temptransform.obj"
    bool ok() const { return error.isEmpty(); }
};

RomSplitResult splitRomText(const RomSplitInput& input);

// The blank object image of an 8-bit chip from base to 0xFFFF: records of
// 24 bytes, one filler record of 16 or 8 bytes (or none), the end record.
QStringList blankObjectImage(int base);

inline const QString kRomListEmpty = QStringLiteral("Please load source.rom,otherwise it is empity now");
inline const QString kOptListEmptyForSave = QStringLiteral("Please generate source.opt,otherwise it is empity now");
inline const QString kObjListEmpty = QStringLiteral("Please generate source.obj,otherwise it is empity now");
inline const QString kTempTransformPath = QStringLiteral("c:\\Program Files\\KORVAN ICE\\temptransform.obj");

class RomToOptAndObj {
public:
    explicit RomToOptAndObj(ConversionHost& host);

    enum Page { MapPage, RomPage };

    // The window's lists and state.
    QStringList cadromeditbox;
    QStringList cadopteditbox;
    QStringList cadobjeditbox;
    Page page = MapPage;
    QString romfilename;     // set only by "ROM File(*.rom)"
    QString savedobjfilename;
    bool objsaveflag = false;
    quint8 puttosystemrequest = 0;

    // Caption the window takes when shown.
    QString caption() const;

    void menuromfileClick();
    // The option file command; with a put to the system requested, a
    // successful load also runs Option To Item Option.
    void menuloadoptionfileClick();
    void menuloadobjfileClick();
    void menugenerateoptandobjClick();
    // True when the last Generate OPT And OBJ split the ROM text.
    bool lastGenerateOk() const { return m_lastGenerateOk; }
    void menusaveasoptClick();
    void menusaveasobjClick();
    void menuobjtobodycodeClick();
    void menuoptiontoitemoptionClick();
    void menugenerateandputtosystemClick();

    // Loads a file into the ROM list as the download window's "ROM download
    // to ICE board" does (the remembered ROM file name stays); false when the
    // file is missing (reported).
    bool loadRomForDownload(const QString& path);
    // Loads an option file into the option list (the ID writer and the
    // read/write memory window do this before Option To Item Option).
    bool loadOptionList(const QString& path);
    // After loadRomForDownload: Generate OPT And OBJ, OBJ to Body Code and
    // Option To Item Option in turn (the empty-list message when no ROM).
    void runDownloadChain();

    // Called when the lists change; the window copies them to its controls.
    std::function<void()> changed;

private:
    void notify();
    bool readLocal(const QString& path, QStringList& lines);
    QString proposedName(const QString& extension) const;
    ConversionHost& m_host;
    bool m_lastGenerateOk = false;
};

// The option lines as the chip types 29, 31 and 32 need them: a list loaded
// from an option file without the transistor line gets it inserted.
void insertTransistorLine(QStringList& lines, int chipType);

} // namespace rigdesk
