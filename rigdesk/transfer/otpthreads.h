#pragma once
// The OTP writer downloads: `otpexethread` writes the OTP writer program
// (area 7 of the second flash) and the chip's OTP information (area 1 of
// the first flash); `otpexeallthread` does the same, then reads both
// areas back into the "OTP EXE" page, after which the download window
// compares them with what was sent.
#include "rigdesk/transfer/transferworker.h"

namespace rigdesk {

class OtpExeThread : public TransferWorker {
    Q_OBJECT
public:
    struct Input {
        bool all = false;  // otpexeallthread
        QList<RecordFrame> program;      // 0x87 records of otpexewriteedit
        QList<RecordFrame> information;  // 0x01 records of otpcommandwriteedit
        QString chiptype;
    };
    OtpExeThread(const WorkerContext& context, Input input, QObject* parent = nullptr);

signals:
    // The read-back has ended: the compare is due.
    void compareDue();

protected:
    void execute() override;

private:
    Input m_input;
};

} // namespace rigdesk
