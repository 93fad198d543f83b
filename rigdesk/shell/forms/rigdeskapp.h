#pragma once
// The programmer as one object: its state, the shell's logic and its 24
// windows, created in the fixed order with the main window first, and its
// place on the message bus under the main window's caption. The program
// creates one with the real dialogs and launcher; tests create one with a
// scripted prompter and a recording (or the real) launcher.
#include "rigdesk/shell/chipselection.h"
#include "rigdesk/shell/rigdeskshell.h"
#include "rigdesk/state/shellcontext.h"

#include "shared/clock.h"
#include "shared/forms/windowwait.h"
#include "shared/messagebus.h"

#include <QObject>

#include <functional>
#include <memory>

namespace korvan {
class Prompter;
class Launcher;
} // namespace korvan

namespace rigdesk {

class Tpkvice;
class Tpdownloadtop;
class Tpwatchtop;
class Tpicselecttop;
class Tpdirsetting;
class Tpmainlcd;
class Tplcddisplay;
class Tptestpanel;
class Tpfunctiontest;
class Tplistfile;
class Tpotpconfigure;
class Tpbody8bitforotp;
class Tpmemoryrangeselect;
class Tptransformfortest;
class Tpromtooptandobj;
class Tpsupervisorforhw;
class Tpwarningdownload;
class Tpviewmemory;
class Tpkq01idwriter;
class Tpreadwritememory;
class Tpramerror;
class Tpobjandrom;
class Tpwatchcadx;
class Tp8bitcheckinobjandopt;
class ShellConversionHost;
class TransferSetup;

class RigdeskApp : public QObject, public RigdeskWindows {
    Q_OBJECT
public:
    // clock: the time of the wait for a started program's window.
    RigdeskApp(korvan::Prompter& prompter, korvan::Launcher& launcher, korvan::Clock& clock = korvan::Clock::system(),
        QObject* parent = nullptr);
    ~RigdeskApp() override;

    RigdeskState state;
    ShellContext context;
    RigdeskShell shell;
    ChipSelection selection;
    korvan::MessageBus bus;
    std::unique_ptr<ShellConversionHost> conversionhost;
    std::unique_ptr<TransferSetup> transfersetup;  // Download, Upload LCD, body-code checks

    // The windows, in the order they are created.
    std::unique_ptr<Tpkvice> pkvice;
    std::unique_ptr<Tpdownloadtop> pdownloadtop;
    std::unique_ptr<Tpwatchtop> pwatchtop;
    std::unique_ptr<Tpicselecttop> picselecttop;
    std::unique_ptr<Tpdirsetting> pdirsetting;
    std::unique_ptr<Tpmainlcd> pmainlcd;
    std::unique_ptr<Tplcddisplay> plcddisplay;
    std::unique_ptr<Tptestpanel> ptestpanel;
    std::unique_ptr<Tpfunctiontest> pfunctiontest;
    std::unique_ptr<Tplistfile> plistfile;
    std::unique_ptr<Tpotpconfigure> potpconfigure;
    std::unique_ptr<Tpbody8bitforotp> pbody8bitforotp;
    std::unique_ptr<Tpmemoryrangeselect> pmemoryrangeselect;
    std::unique_ptr<Tptransformfortest> ptransformfortest;
    std::unique_ptr<Tpromtooptandobj> promtooptandobj;
    std::unique_ptr<Tpsupervisorforhw> psupervisorforhw;
    std::unique_ptr<Tpwarningdownload> pwarningdownload;
    std::unique_ptr<Tpviewmemory> pviewmemory;
    std::unique_ptr<Tpkq01idwriter> pkq01idwriter;
    std::unique_ptr<Tpreadwritememory> preadwritememory;
    std::unique_ptr<Tpramerror> pramerror;
    std::unique_ptr<Tpobjandrom> pobjandrom;
    std::unique_ptr<Tpwatchcadx> pwatchcadx;
    std::unique_ptr<Tp8bitcheckinobjandopt> p8bitcheckinobjandopt;

    // The wait for the window of a program that View Confirm or STEP 1
    // started, with its busy cursor.
    korvan::WindowWait windowwait;
    // Runs a command that may start a program, which returns the caption of
    // the program's window to come (empty when it started none). While a
    // window is awaited the command is not run again: a second click would
    // start a second copy of the program.
    void runStartCommand(const std::function<QString()>& command);

    // The 24 windows in creation order.
    QList<QWidget*> windows() const;
    // Every hook the wiring sets is set; one that is not stops the program,
    // naming it (the constructor's last step, in every build).
    void checkHooks();
    // Shows a window: shown, brought to the front, restored when minimised.
    static void showWindow(QWidget* window);
    // Brings forward, in order, those of the windows that are shown.
    static void raiseVisible(std::initializer_list<QWidget*> windows);
    // The main window was closed: the program ends.
    void endProgram();
    // The commands that work on the selected chip's keys ask this first: no
    // chip (none reads "true", or a hand edit of the trees took it away)
    // gives the "chip not selected" warning and false.
    [[nodiscard]] bool chipSelected();

    // RigdeskWindows
    void objandopttorom() override;
    void maindownload() override;
    void mainlcd() override;
    BodyTake takebody(const QString& path, bool fourBit) override;
    BodyTake putbody(const QString& shown, const QStringList& lines, bool fourBit) override;
    void mainMenuChanged() override;
    void selectWindowChanged() override;
    [[nodiscard]] bool downloadWindowVisible() const override;
    void setDownloadWindowVisible(bool visible) override;
    void setDownloadCaption(const QString& caption) override;
    void setComPortIndex(int index) override;
    void showMaskWrite(const QStringList& lines) override;
    void setotpmenus() override;
    void set8bitbodymenus() override;
    void set4bitbodymenus() override;
    void resetDownloadProgress() override;
    void downloadmask() override;
    void startMaskOptionFastKeyThread() override;
    void startMaskOptionTestKeyThread() override;
    void subsupervisor() override;
    QString loadRomForDownload() override;
    [[nodiscard]] bool putRomToSystem() override;
    void loadOptionFileToSystem() override;
    void showOtpConfigure() override;
    void showOtpTransferView() override;
    [[nodiscard]] bool uploadLcdVisible() const override;
    [[nodiscard]] bool objAndRomVisible() const override;
    [[nodiscard]] bool supervisorVisible() const override;
    void setRomToOptCaption(const QString& caption) override;
    void clearRomToOptLists() override;
    void clearRomBuildLists(bool withMap) override;
    void showOtpSettings(int otplockvalue, int otpburnvalue) override;
    void showOtpInformation(const QStringList& lines) override;
    void showWarning(const QString& line) override;
    void setClockWidgets(const ClockWidgetsChange& change) override;
    void showIdWriter() override;
    void enableIdWriterButtons() override;
    void closeIdWriter() override;

signals:
    void programEnded();

private:
    // The function test, the RAM test and the ID writer station on the
    // download window's port, flags and menus.
    void wiretestwindows(korvan::Prompter& prompter);
    void onBusMessage(const QString& caption, quint32 message, qint64 wParam, qint64 lParam);
};

} // namespace rigdesk
