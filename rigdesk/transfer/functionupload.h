#pragma once
// The programmer's function-test memory read (`functionupthread` and the
// commands of the "Function Test " window): the first 256 bytes of the
// running target's data memory, read once or continuously from the ICE
// board in normal mode and listed as 16 hex lines.
//
// The read loop is PacedUpload's; the window redraws from the model.
#include "rigdesk/transfer/pacedupload.h"

#include "chip/functiontest/functiontestcore.h"

#include <QObject>
#include <QStringList>

#include <atomic>
#include <memory>

namespace rigdesk {

namespace functiontexts {
inline const QString leaveTestCaption = QStringLiteral("confirm for leaving Test ");
} // namespace functiontexts

// The read frame: 50 00 00 10 01 31.
QByteArray functionreadpacket();

// `functionreadeditbox`, `functionreadedit`, `functionupprogress`,
// `functionuplabel`, the control in front and the "Memory  DATA" page made
// active by "Run Once" are PacedShown's.
struct FunctionShown : PacedShown {};

class FunctionUpload : public PacedUpload {
    Q_OBJECT
public:
    // runstop / continuousstop: `functionrunstop`, `functioncontinuousstop`.
    FunctionUpload(BoardLink& link, TransferFlags& flags, std::atomic<quint8>& runstop,
        std::atomic<quint8>& continuousstop, korvan::Prompter& prompter, QObject* parent = nullptr);
    ~FunctionUpload() override;

    // Hooks: the test panel's Run and its timer's stop.
    std::function<void()> testpanelrun;
    std::function<void()> testtimeroff;
    // The test panel's bytes, which every pass sets from what it read.
    emudesk::TestPanelModel* panel = nullptr;

    // `functiontimergo` and its 10 ms tick.
    void functiontimergoTimer();
    quint32 functionlistpace() const { return m_listpace.load(); }
    quint32 functionpasspace() const { return m_passpace.load(); }
    void setFunctiondisplayspeed(int speed) { m_displayspeed = speed; }
    int functiondisplayspeed() const { return m_displayspeed.load(); }

    FunctionShown shown() const;

protected:
    std::unique_ptr<Passes> beginread() override;
    // The function test reads the data memory every chip has.
    QString nothingtoread(const QString&) const override { return {}; }
    void starting() override;
    void endedOnUi() override;
    PacedShown& pacedshown() override { return m_shown; }

private:
    class Pass;
    template <typename F> void edit(F f)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            f(m_shown);
        }
        post();
    }

    FunctionShown m_shown;
};

} // namespace rigdesk
