// The sweeps' judge of what a press wrote: on a copy of the demo
// installation, with a chip selected, a write is made as a press of a
// program would make it (in the installation, in a chip's project folder
// outside it, in HOME, in the bus folder) and the judge must fail it, naming
// the press and the file, or let it pass. The writes a sweep of the real
// programs must never let through are here, each beside a write the list
// does give to that press.
#include "shared/messagebus.h"
#include "shared/selectiontree.h"
#include "shared/treefile.h"
#include "emudesk/icelink/objbodies.h"
#include "shared/textfile.h"
#include "support/assembledobject.h"
#include "support/sweepwrites.h"
#include "support/testinstall.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using korvan::test::SweptPlaces;

bool overwrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The object the Assembler is to write for the chip of a row (types 8, 67
// and 1: the 4-bit, RISC and table assembler's demo chips), as the support
// makes it of the installation's program.
QStringList rightObject(const korvan::test::TestInstall& install, int chip)
{
    using namespace korvan::test;
    const auto cadOf = [&install](const char* relative) {
        QStringList lines;
        KORVAN_EXPECT(korvan::readTextLines(install.path(QString::fromLatin1(relative)), lines));
        return chipRom(lines);
    };
    AssembledObject object;
    if (chip == 8) {
        FourBitChip rom;
        rom.rom = cadOf("KFX/KF02/kf02cad.txt");
        object = fourBitObject(objtest::asm4Body(), rom);
    } else if (chip == 67) {
        const QTemporaryDir scratch;
        object = riscObject(install.path(QStringLiteral("SAMPLES/kw03/kw03.asm")), QString(), scratch.path(),
            cadOf("KW/KW03/kw03cad.txt").words);
    } else {
        object.lines = objtest::tasmBody(&object.error);
    }
    KORVAN_EXPECT(object.error.isEmpty());
    return object.lines;
}

// The bytes of a row's object write: "assembled" the right object; "cut:N"
// its first N rows or records (with its end record); "endrecord" nothing
// but an end record; "extrarow" a row beyond the ROM added; "fill3fff" its
// last row's 0000 words written 3FFF.
QByteArray objectBytes(const QString& how, QStringList lines)
{
    if (how.startsWith(QLatin1String("cut:"))) {
        const QString end = lines.constLast();
        int rows = how.mid(4).toInt();
        QStringList cut;
        for (const QString& line : lines) {
            if (rows == 0)
                break;
            cut << line;
            if (!line.isEmpty())
                --rows;
        }
        if (end.startsWith(QLatin1Char(':')))
            cut << end;
        lines = cut;
    } else if (how == QLatin1String("endrecord")) {
        lines = QStringList{QStringLiteral(":00000001FF")};
    } else if (how == QLatin1String("extrarow")) {
        lines << QStringLiteral("@0800") + QStringLiteral("  C000").repeated(8);
    } else if (how == QLatin1String("fill3fff")) {
        lines.last().replace(QStringLiteral("  0000"), QStringLiteral("  3FFF"));
    }
    return lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n";
}

} // namespace

class SweepWritesTest : public QObject {
    Q_OBJECT
private slots:
    // Each row: the chip selected, the press (program, label, command),
    // the file it writes (relative to the installation, or "outside:" + a
    // path below the chip's project folder moved out of it, "home:" or
    // "bus:" + a name), what it writes ("empty"; "lf": the file's own lines
    // with other line ends, other bytes its reader takes; "junk"; "copy:" +
    // another file of the installation) and the failure wanted (empty: the
    // write passes).
    void judgesWhatAPressWrote_data()
    {
        QTest::addColumn<int>("chip");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("failure");

        const QString assembler = QStringLiteral("pmainwin/assemblermenu");
        // The writes a sweep let through before: another chip's object
        // emptied by the Assembler, the window places emptied by Exit, a
        // project outside the installation emptied by Save.
        QTest::newRow("Assembler empties another chip's object")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kw03/kw03.obj" << "empty"
            << "emudesk: Assembler changed SAMPLES/kw03/kw03.obj (14082 bytes -> 0 bytes, other bytes)";
        QTest::newRow("Assembler empties the chip's own object")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/kf02.obj" << "empty"
            << "emudesk: Assembler wrote SAMPLES/kf02/kf02.obj";
        QTest::newRow("Assembler rewrites the chip's own object")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/kf02.obj" << "assembled" << "";
        // An object is judged in full against the one the assembler makes
        // of the chip's program outside the program, laid into the chip's
        // ROM: another chip's object, one cut short, one emptied to an end
        // record or one removed fails, for each kind of object.
        QTest::newRow("Assembler writes another chip's object into the chip's")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/kf02.obj"
            << "copy:SAMPLES/kw03/kw03.obj" << "it is not the object the assembler makes of";
        QTest::newRow("Assembler cuts the chip's object to 5 word lines")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/kf02.obj" << "cut:5"
            << "it lacks word 0028";
        QTest::newRow("Assembler leaves the chip's object as one end record")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/kf02.obj" << "endrecord"
            << "not the word lines of the assembly";
        QTest::newRow("Assembler adds a row beyond the ROM to the chip's object")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/kf02.obj" << "extrarow"
            << "it fills word 0800, which the assembly leaves empty";
        QTest::newRow("Assembler removes the chip's own object")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/kf02.obj" << "removed"
            << "which it may write but never remove";
        QTest::newRow("Assembler rewrites the RISC chip's object")
            << 67 << "emudesk" << "Assembler" << assembler << "SAMPLES/kw03/kw03.obj" << "assembled" << "";
        QTest::newRow("Assembler fills an empty RISC word with 3FFF")
            << 67 << "emudesk" << "Assembler" << assembler << "SAMPLES/kw03/kw03.obj" << "fill3fff"
            << "is 3FFF, the assembly's is 0000";
        QTest::newRow("Assembler cuts the RISC chip's object to 5 word lines")
            << 67 << "emudesk" << "Assembler" << assembler << "SAMPLES/kw03/kw03.obj" << "cut:5"
            << "it lacks word 0028";
        QTest::newRow("Assembler leaves the RISC chip's object as one end record")
            << 67 << "emudesk" << "Assembler" << assembler << "SAMPLES/kw03/kw03.obj" << "endrecord"
            << "not the word lines of the assembly";
        QTest::newRow("Assembler writes another chip's object into the RISC chip's")
            << 67 << "emudesk" << "Assembler" << assembler << "SAMPLES/kw03/kw03.obj"
            << "copy:SAMPLES/kf02/kf02.obj" << "it is not the object the assembler makes of";
        QTest::newRow("Assembler removes the RISC chip's object")
            << 67 << "emudesk" << "Assembler" << assembler << "SAMPLES/kw03/kw03.obj" << "removed"
            << "which it may write but never remove";
        QTest::newRow("Assembler rewrites the table assembler chip's object")
            << 1 << "emudesk" << "Assembler" << assembler << "SAMPLES/ki02/ki02.obj" << "assembled" << "";
        QTest::newRow("Assembler cuts the table assembler chip's object to its first record")
            << 1 << "emudesk" << "Assembler" << assembler << "SAMPLES/ki02/ki02.obj" << "cut:1"
            << "it lacks byte";
        QTest::newRow("Assembler leaves the table assembler chip's object as one end record")
            << 1 << "emudesk" << "Assembler" << assembler << "SAMPLES/ki02/ki02.obj" << "endrecord"
            << "it lacks byte";
        // An option file keeps every line of the chip's option template,
        // and each option line the table writes names the option tree's
        // choice.
        QTest::newRow("Assembler keeps the chip's option file")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/kf02.opt" << "lf" << "";
        QTest::newRow("Assembler drops a template line from the option file")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/kf02.opt" << "dropline:1"
            << "the template's three header lines";
        QTest::newRow("Assembler writes another choice into the option file")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/kf02.opt"
            << "edit:OPTION2 1 RT1 select=>OPTION2 0 PB0 select" << "does not name the option tree's choice";
        QTest::newRow("Assembler moves an option's line in the option file")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/kf02.opt"
            << "edit:OPTION2 1 RT1 select=>OPTION3 1 SEG12 select" << "stands where the template has OPTION2";
        QTest::newRow("Assembler writes another chip's template as the option file")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/kf02.opt"
            << "copy:KW/KW03/kw03optioncad.txt" << "which is wrong";
        // A tree of every chip changes only in the chip selected before or
        // after the press: its values (the selection trees) or its markers
        // (the option tree).
        QTest::newRow("Save records the chip's program in the selection tree")
            << 8 << "emudesk" << "Save" << "pmainwin/menusave" << "icselect.dat"
            << "edit:SAMPLES\\kf02\\kf02.asm=>SAMPLES\\kf02\\kf02b.asm" << "";
        QTest::newRow("Save changes another chip's value in the selection tree")
            << 8 << "emudesk" << "Save" << "pmainwin/menusave" << "icselect.dat"
            << "edit:kp04embeddedcad.txt=>kp04embeddedcad2.txt" << "only the nodes of the chip selected";
        QTest::newRow("Save renames a key in the selection tree")
            << 8 << "emudesk" << "Save" << "pmainwin/menusave" << "icselect.dat"
            << "edit:\t\t\tlowclock number\r\n=>\t\t\tlowclock\r\n" << "only the nodes of the chip selected";
        QTest::newRow("Option To Item Option moves another chip's marker")
            << 8 << "rigdesk" << "Option To Item Option" << "promtooptandobj/menuoptiontoitemoption"
            << "opticselect.dat"
            << "edit:OPTION9 00 no buzzer\r\n\t\t\t\t\ttrue\r\n\t\t\t\tOPTION9 01 buzzer 2K\r\n=>"
               "OPTION9 00 no buzzer\r\n\t\t\t\tOPTION9 01 buzzer 2K\r\n\t\t\t\t\ttrue\r\n"
            << "only the nodes of the chip selected";
        // Of the selected chip, a press changes only the keys its rows name:
        // a value written into another key of the chip fails, naming the
        // chip, the key and both values.
        const QString combo = QStringLiteral("picselecttop/clocksourcecombobox");
        const QString lowCombo = QStringLiteral("picselecttop/clocksourcelowcombobox");
        const QString chipChoice = QStringLiteral("picselecttop/bodylistbox");
        QTest::newRow("Save writes the program into the chip's clock number")
            << 8 << "emudesk" << "Save" << "pmainwin/menusave" << "icselect.dat"
            << "key:clock number=>c:\\Program Files\\KORVAN ICE\\SAMPLES\\kf02\\kf02.asm"
            << "the key \"clock number\" of the chip KORVAN ICE/KFX SERIES/kf02 was \"4\" and is "
               "\"c:\\Program Files\\KORVAN ICE\\SAMPLES\\kf02\\kf02.asm\", and the press may change only";
        QTest::newRow("Save records the program's folder")
            << 8 << "emudesk" << "Save" << "pmainwin/menusave" << "icselect.dat"
            << "key:filepath=>c:\\Program Files\\KORVAN ICE\\SAMPLES\\kf02b\\" << "";
        QTest::newRow("Assembler records the object")
            << 8 << "emudesk" << "Assembler" << assembler << "icselect.dat"
            << "key:confirmletterbody=>c:\\Program Files\\KORVAN ICE\\SAMPLES\\kf02\\kf02b.obj" << "";
        QTest::newRow("Assembler records the program")
            << 8 << "emudesk" << "Assembler" << assembler << "icselect.dat"
            << "key:fileload=>c:\\Program Files\\KORVAN ICE\\SAMPLES\\kf02\\kf02b.asm"
            << "the key \"fileload\" of the chip";
        QTest::newRow("the C list format records the listing")
            << 8 << "emudesk" << "List Files Options" << "pcconfigure/listfileoptions" << "icselect.dat"
            << "key:option in c=>1" << "";
        QTest::newRow("the C list format turns the C mode on")
            << 8 << "emudesk" << "List Files Options" << "pcconfigure/listfileoptions" << "icselect.dat"
            << "key:clanguage button=>true" << "the key \"clanguage button\" of the chip";
        QTest::newRow("the clock divider combo records the divider")
            << 8 << "rigdesk" << "clock divider" << combo << "icselect.dat" << "key:clock number=>7" << "";
        QTest::newRow("the clock divider combo writes the C listing")
            << 8 << "rigdesk" << "clock divider" << combo << "icselect.dat" << "key:option in c=>1"
            << "the key \"option in c\" of the chip KORVAN ICE/KFX SERIES/kf02 was \"0\" and is \"1\"";
        QTest::newRow("the low clock divider combo writes the high divider")
            << 8 << "rigdesk" << "low clock divider" << lowCombo << "icselect.dat" << "key:clock number=>7"
            << "the key \"clock number\" of the chip";
        QTest::newRow("the low clock divider combo records its divider")
            << 8 << "rigdesk" << "low clock divider" << lowCombo << "icselect.dat" << "key:lowclock number=>7" << "";
        QTest::newRow("Download, type 73, writes the clock divider")
            << 73 << "rigdesk" << "Download" << "pkvice/maindownload" << "icselect.dat" << "key:clock number=>9" << "";
        QTest::newRow("Download, type 73, writes the low clock divider")
            << 73 << "rigdesk" << "Download" << "pkvice/maindownload" << "icselect.dat"
            << "key:lowclock number=>9" << "the key \"lowclock number\" of the chip";
        QTest::newRow("a chip choice writes the clock source")
            << 8 << "rigdesk" << "chip list" << chipChoice << "icselect.dat" << "key:clock source=>1" << "";
        QTest::newRow("a chip choice unlocks the OTP")
            << 8 << "rigdesk" << "chip list" << chipChoice << "icselect.dat" << "key:otplock=>1"
            << "the key \"otplock\" of the chip";
        // A chip choice moves the marker from the chip it leaves to the one
        // it chooses; of the chip it leaves, it changes nothing else.
        QTest::newRow("a chip choice moves the selection")
            << 8 << "rigdesk" << "chip list" << chipChoice << "icselect.dat" << "move:kp04" << "";
        QTest::newRow("a chip choice rewrites the program of the chip it leaves")
            << 8 << "rigdesk" << "chip list" << chipChoice << "icselect.dat"
            << "move:kp04;fileload=>c:\\Program Files\\KORVAN ICE\\SAMPLES\\kp04\\kp04.asm"
            << "the key \"fileload\" of the chip KORVAN ICE/KFX SERIES/kf02 was";
        QTest::newRow("Save moves the selection")
            << 8 << "emudesk" << "Save" << "pmainwin/menusave" << "icselect.dat" << "move:kp04"
            << "the key \"select\" of the chip";
        QTest::newRow("the station load leaves a copy of the selection with another mask")
            << 8 << "rigdesk" << "ID writer" << "picselecttop/idwriterbutton" << "icselectend.dat"
            << "key:mask=>other.hex" << "the key \"mask\" of the chip";
        QTest::newRow("the station load records the body in the copy")
            << 8 << "rigdesk" << "ID writer" << "picselecttop/idwriterbutton" << "icselectend.dat"
            << "key:body4load=>c:\\Program Files\\KORVAN ICE\\SAMPLES\\kf02\\kf02b.obj" << "";
        QTest::newRow("Assembler removes its scratch file")
            << 8 << "emudesk" << "Assembler" << assembler << "SAMPLES/kf02/a.dat" << "removed" << "";
        QTest::newRow("Exit empties the window places")
            << 8 << "emudesk" << "Exit" << "pmainwin/menuexit" << "icwinpos.dat" << "empty"
            << "emudesk: Exit wrote icwinpos.dat (";
        QTest::newRow("Exit cuts the window places short")
            << 8 << "emudesk" << "Exit" << "pmainwin/menuexit" << "icwinpos.dat" << "junk"
            << "which is wrong";
        QTest::newRow("Exit keeps the window places")
            << 8 << "emudesk" << "Exit" << "pmainwin/menuexit" << "icwinpos.dat" << "lf" << "";
        QTest::newRow("Save empties a project outside the installation")
            << 8 << "emudesk" << "Save" << "pmainwin/menusave" << "outside:kf02/kf02.asm" << "empty"
            << "emudesk: Save changed ";
        QTest::newRow("Assembler rewrites the object outside the installation")
            << 8 << "emudesk" << "Assembler" << assembler << "outside:kf02/kf02.obj" << "assembled" << "";
        QTest::newRow("Assembler empties the object outside the installation")
            << 8 << "emudesk" << "Assembler" << assembler << "outside:kf02/kf02.obj" << "empty"
            << "left empty";
        // A window that appears writes nothing.
        QTest::newRow("a show writes the selection tree")
            << 8 << "emudesk" << "showing Tpmainwin" << "show:Tpmainwin" << "icselect.dat" << "lf"
            << "emudesk: showing Tpmainwin changed icselect.dat";
        // HOME and the bus folder are looked at too.
        QTest::newRow("a press leaves a file in HOME")
            << 8 << "rigdesk" << "Exit" << "pkvice/mainexit" << "home:stray.txt" << "junk"
            << "rigdesk: Exit changed ";
        QTest::newRow("a press leaves a file in the bus folder")
            << 8 << "rigdesk" << "Exit" << "pkvice/mainexit" << "bus:stray.txt" << "junk"
            << "rigdesk: Exit changed ";
        // TMPDIR, XDG_RUNTIME_DIR and the folder that holds the installation
        // are watched: in TMPDIR and XDG_RUNTIME_DIR every write, also one
        // removed again before the look, and a folder made. No press removes
        // a live program's bus socket (of this process or another), or
        // leaves one that no program listens on.
        QTest::newRow("a press leaves a file in TMPDIR")
            << 8 << "rigdesk" << "Exit" << "pkvice/mainexit" << "tmp:stray.txt" << "junk"
            << "rigdesk: Exit wrote into TMPDIR or XDG_RUNTIME_DIR: ";
        QTest::newRow("a press writes a file into TMPDIR and removes it")
            << 8 << "rigdesk" << "Exit" << "pkvice/mainexit" << "tmp:stray.txt" << "transient"
            << "rigdesk: Exit wrote into TMPDIR or XDG_RUNTIME_DIR: ";
        QTest::newRow("a press makes a folder in TMPDIR")
            << 8 << "rigdesk" << "Exit" << "pkvice/mainexit" << "tmp:stray" << "folder"
            << "rigdesk: Exit wrote into TMPDIR or XDG_RUNTIME_DIR: ";
        QTest::newRow("a press leaves a file in XDG_RUNTIME_DIR")
            << 8 << "rigdesk" << "Exit" << "pkvice/mainexit" << "run:stray.txt" << "junk"
            << "rigdesk: Exit wrote into TMPDIR or XDG_RUNTIME_DIR: ";
        QTest::newRow("a press leaves a file beside the installation")
            << 8 << "rigdesk" << "Exit" << "pkvice/mainexit" << "beside:stray.txt" << "junk"
            << "rigdesk: Exit changed ";
        QTest::newRow("a press removes a live program's bus socket")
            << 8 << "rigdesk" << "Exit" << "pkvice/mainexit" << "socket:" << "removed"
            << "it is cut off the bus";
        QTest::newRow("a press removes the bus socket of a program of another process")
            << 8 << "rigdesk" << "Exit" << "pkvice/mainexit" << "other:" << "removed"
            << "the socket of a program that still runs";
        QTest::newRow("a press leaves a socket no program listens on")
            << 8 << "rigdesk" << "ICE" << "pkvice/mainice" << "bus:" << "deadsocket"
            << "a socket no program listens on, left behind";
        QTest::newRow("a press registers a program on the bus")
            << 8 << "rigdesk" << "ICE" << "pkvice/mainice" << "bus:" << "livesocket" << "";
        // "Generate .Rom" keeps the code rows in "cad4bitfile.rom" on the
        // word-line path only; Download rewrites the clock keys of type 73
        // only.
        QTest::newRow("Generate .Rom, 4-bit chip")
            << 8 << "rigdesk" << "Generate .Rom" << "pobjandrom/menugenerate8bit" << "cad4bitfile.rom"
            << "copy:SAMPLES/kf02/kf02.obj" << "";
        QTest::newRow("Generate .Rom, touch pad")
            << 40 << "rigdesk" << "Generate .Rom" << "pobjandrom/menugenerate8bit" << "cad4bitfile.rom"
            << "copy:SAMPLES/kf02/kf02.obj" << "";
        QTest::newRow("Generate .Rom, table assembler")
            << 1 << "rigdesk" << "Generate .Rom" << "pobjandrom/menugenerate8bit" << "cad4bitfile.rom"
            << "copy:SAMPLES/kf02/kf02.obj" << "rigdesk: Generate .Rom changed cad4bitfile.rom";
        QTest::newRow("Download, type 73")
            << 73 << "rigdesk" << "Download" << "pkvice/maindownload" << "icselect.dat" << "lf" << "";
        QTest::newRow("Download, 4-bit chip")
            << 8 << "rigdesk" << "Download" << "pkvice/maindownload" << "icselect.dat" << "lf"
            << "rigdesk: Download changed icselect.dat";
    }

    void judgesWhatAPressWrote()
    {
        QFETCH(int, chip);
        QFETCH(QString, program);
        QFETCH(QString, press);
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, bytes);
        QFETCH(QString, failure);

        korvan::test::PrivateHome home;
        korvan::test::TestInstall install;
        korvan::test::PrivateTemp temp;
        korvan::MessageBus bus;
        QVERIFY(install.isValid());
        QVERIFY(korvan::test::selectChipOfType(install.home(), chip));
        QString path;
        if (file.startsWith(QLatin1String("outside:"))) {
            QVERIFY(!korvan::test::moveProjectsOut(install, chip).isEmpty());
            path = install.outsideFolder() + QLatin1Char('/') + file.mid(8);
            QVERIFY(QFile::exists(path));
        } else if (file.startsWith(QLatin1String("home:"))) {
            path = home.path() + QLatin1Char('/') + file.mid(5);
        } else if (file.startsWith(QLatin1String("bus:"))) {
            path = install.busFolder() + QLatin1Char('/') + file.mid(4);
        } else if (file.startsWith(QLatin1String("tmp:"))) {
            path = temp.tempFolder() + QLatin1Char('/') + file.mid(4);
        } else if (file.startsWith(QLatin1String("run:"))) {
            path = temp.runtimeFolder() + QLatin1Char('/') + file.mid(4);
        } else if (file.startsWith(QLatin1String("beside:"))) {
            path = QFileInfo(install.home()).absolutePath() + QLatin1Char('/') + file.mid(7);
        } else if (file == QLatin1String("socket:")) {
            // A program of this process on the bus: its socket.
            QVERIFY(bus.registerCaption(QStringLiteral("Swept Program")));
            QCOMPARE(korvan::MessageBus::heldSockets().size(), 1);
            path = korvan::MessageBus::heldSockets().first();
        } else {
            path = install.path(file);
        }
        QByteArray content;
        if (bytes == QLatin1String("lf"))
            content = readAll(path).replace("\r\n", "\n");
        else if (bytes == QLatin1String("junk"))
            content = "not what its reader takes\n";
        else if (bytes.startsWith(QLatin1String("edit:"))) {
            content = readAll(path);
            const QStringList parts = bytes.mid(5).split(QStringLiteral("=>"));
            QVERIFY(parts.size() == 2 && content.contains(parts.at(0).toLatin1()));
            const qsizetype at = content.indexOf(parts.at(0).toLatin1());
            content.replace(at, parts.at(0).size(), parts.at(1).toLatin1());
        } else if (bytes.startsWith(QLatin1String("key:"))) {
            // A key of the selected chip given another value.
            const QStringList parts = bytes.mid(4).split(QStringLiteral("=>"));
            korvan::Tree tree;
            QVERIFY(parts.size() == 2 && tree.fromBytes(readAll(path)));
            const korvan::SelectedChip selected = korvan::findSelectedChip(tree);
            QVERIFY(selected.valid() && korvan::keyValueNode(selected.chipNode, parts.at(0)));
            korvan::writeKey(selected.chipNode, parts.at(0), parts.at(1));
            content = tree.toBytes();
        } else if (bytes.startsWith(QLatin1String("move:"))) {
            // The selection moved to the named chip; a key of the chip it
            // left given another value after ";".
            const QStringList parts = bytes.mid(5).split(QLatin1Char(';'));
            korvan::Tree tree;
            QVERIFY(tree.fromBytes(readAll(path)));
            const korvan::SelectedChip selected = korvan::findSelectedChip(tree);
            QVERIFY(selected.valid());
            korvan::TreeNode* to = nullptr;
            for (korvan::TreeNode* n = tree.first(); n; n = n->next())
                if (n->depth() == 2 && n->text() == parts.at(0))
                    to = n;
            QVERIFY(to && to != selected.chipNode);
            korvan::writeKey(selected.chipNode, QStringLiteral("select"), QStringLiteral("false"));
            korvan::writeKey(to, QStringLiteral("select"), QStringLiteral("true"));
            if (parts.size() == 2) {
                const QStringList key = parts.at(1).split(QStringLiteral("=>"));
                QVERIFY(key.size() == 2 && korvan::keyValueNode(selected.chipNode, key.at(0)));
                korvan::writeKey(selected.chipNode, key.at(0), key.at(1));
            }
            content = tree.toBytes();
        } else if (bytes.startsWith(QLatin1String("dropline:"))) {
            QList<QByteArray> lines = readAll(path).split('\n');
            QVERIFY(lines.size() > bytes.mid(9).toInt());
            lines.removeAt(bytes.mid(9).toInt());
            content = lines.join('\n');
        } else if (bytes.startsWith(QLatin1String("copy:")))
            content = install.read(bytes.mid(5));
        else if (bytes == QLatin1String("assembled") || bytes == QLatin1String("extrarow")
            || bytes == QLatin1String("fill3fff") || bytes == QLatin1String("endrecord") || bytes.startsWith(QLatin1String("cut:")))
            content = objectBytes(bytes, rightObject(install, chip));
        const bool removed = bytes == QLatin1String("removed");
        const QStringList made = {QStringLiteral("transient"), QStringLiteral("folder"), QStringLiteral("deadsocket"),
            QStringLiteral("livesocket")};
        QVERIFY(bytes == QLatin1String("empty") || removed || made.contains(bytes) || !content.isEmpty());
        if (removed && !QFile::exists(path) && file != QLatin1String("other:"))
            QVERIFY(overwrite(path, "scratch\n"));

        SweptPlaces places(install.home());
        QVERIFY2(places.faults().isEmpty(), qPrintable(places.faults().join(QLatin1Char('\n'))));
        QVERIFY(places.check(program, press, command).isEmpty());
        korvan::MessageBus pressed;
        if (file == QLatin1String("other:")) {
            // Another program's socket, which the places keep in the bus
            // folder.
            path = places.otherProgramSocket();
            QVERIFY(QFileInfo(path).exists());
        }
        if (bytes == QLatin1String("transient")) {
            QVERIFY(overwrite(path, "scratch\n"));
            QVERIFY(QFile::remove(path));
        } else if (bytes == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else if (bytes == QLatin1String("deadsocket") || bytes == QLatin1String("livesocket")) {
            // A program of this process registered on the bus; the dead one
            // then goes without removing its socket.
            const QStringList before = QDir(path).entryList(QDir::System | QDir::Files);
            QVERIFY(pressed.registerCaption(QStringLiteral("Pressed Program")));
            const QStringList after = QDir(path).entryList(QDir::System | QDir::Files);
            QCOMPARE(after.size(), before.size() + 1);
            for (const QString& name : after)
                if (!before.contains(name))
                    path += QLatin1Char('/') + name;
            if (bytes == QLatin1String("deadsocket")) {
                QVERIFY(QFile::rename(path, path + QStringLiteral(".kept")));
                pressed.unregisterCaption(QStringLiteral("Pressed Program"));
                QVERIFY(QFile::rename(path + QStringLiteral(".kept"), path));
            }
        } else {
            // A new inode with the same bytes or others, as the file layer's
            // whole-file write leaves it.
            QVERIFY(QFile::remove(path) || !QFile::exists(path));
            if (!removed)
                QVERIFY(overwrite(path, content));
        }
        const QStringList failures = places.check(program, press, command);
        if (failure.isEmpty()) {
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
        } else {
            QCOMPARE(failures.size(), 1);
            QVERIFY2(failures.first().contains(failure), qPrintable(failures.first()));
            QVERIFY2(failures.first().contains(QFileInfo(path).fileName()), qPrintable(failures.first()));
        }
        // Seen once: the next look finds nothing new.
        QVERIFY(places.check(program, press, command).isEmpty());
    }
};

KORVAN_TEST_MAIN(SweepWritesTest)
#include "test_sweepwrites.moc"
