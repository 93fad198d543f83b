/*
 * Implements the RigdeskWindows calls with empty bodies and fixed answers. It keeps no state, so
 * an answer never depends on which calls came before or in what order. Calls that report success
 * or a result answer as a step that did not go through, so the code under test sees a refusal
 * unless a derived double answers otherwise.
 */
#pragma once
// A test double of the programmer's windows that does nothing and shows
// nothing: every call of RigdeskWindows is answered with no effect, so a
// test's own double overrides only the calls it records or answers.
#include "rigdesk/state/shellviews.h"

namespace rigtest {

// A pure virtual call added to RigdeskWindows needs an override here too, or this struct turns
// abstract and can no longer be created.
struct QuietWindows : rigdesk::RigdeskWindows {
    void mainMenuChanged() override {}
    void selectWindowChanged() override {}
    void maindownload() override {}
    void mainlcd() override {}
    void objandopttorom() override {}
    void subsupervisor() override {}
    bool downloadWindowVisible() const override { return false; }
    // The value is dropped: downloadWindowVisible() still answers false after a call with true, so
    // a test that follows the visibility must override both.
    void setDownloadWindowVisible(bool) override {}
    void setDownloadCaption(const QString&) override {}
    void setComPortIndex(int) override {}
    void showMaskWrite(const QStringList&) override {}
    void setotpmenus() override {}
    void set8bitbodymenus() override {}
    void set4bitbodymenus() override {}
    void resetDownloadProgress() override {}
    void downloadmask() override {}
    void startMaskOptionFastKeyThread() override {}
    void startMaskOptionTestKeyThread() override {}
    // Refused is the answer whatever the arguments; a test of an accepted body overrides this
    // call.
    rigdesk::BodyTake takebody(const QString&, bool) override { return rigdesk::BodyTake::Refused; }
    rigdesk::BodyTake putbody(const QString&, const QStringList&, bool) override { return rigdesk::BodyTake::Refused; }
    QString loadRomForDownload() override { return QString(); }
    bool putRomToSystem() override { return false; }
    void loadOptionFileToSystem() override {}
    bool uploadLcdVisible() const override { return false; }
    bool objAndRomVisible() const override { return false; }
    bool supervisorVisible() const override { return false; }
    void setRomToOptCaption(const QString&) override {}
    void clearRomToOptLists() override {}
    void clearRomBuildLists(bool) override {}
    void showOtpSettings(int, int) override {}
    void showOtpInformation(const QStringList&) override {}
    void showWarning(const QString&) override {}
    void showIdWriter() override {}
    void enableIdWriterButtons() override {}
    void closeIdWriter() override {}
    void showOtpConfigure() override {}
    void showOtpTransferView() override {}
    void setClockWidgets(const rigdesk::ClockWidgetsChange&) override {}
};

} // namespace rigtest
