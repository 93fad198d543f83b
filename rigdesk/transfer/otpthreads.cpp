#include "rigdesk/transfer/otpthreads.h"

namespace rigdesk {

OtpExeThread::OtpExeThread(const WorkerContext& context, Input input, QObject* parent)
    : TransferWorker(input.all ? TransferThread::otpexeallthread : TransferThread::otpexethread, context, parent),
      m_input(std::move(input))
{
}

void OtpExeThread::execute()
{
    // The version record is only read and shown, once for both classes
    // (the ID writer chip's own download reads none).
    std::atomic<quint8>& done = flags().versioncheck(VersionCheckClass::otpexe);
    if (done.load() == 0 && (m_input.all || m_input.chiptype != QLatin1String("45")) && !stopped()) {
        done.store(1);
        const VersionReadResult read = readversion();
        // A board that sent too much or nothing gets nothing more.
        if (read.status == VersionRead::Oversized || read.status == VersionRead::Silent) {
            abandon();
            return;
        }
        if (read.status != VersionRead::Read)
            done.store(0);
    }

    setPageBar(QStringLiteral("otpexeprogress"), QStringLiteral("otpexelabel"));
    startBar(int(m_input.program.size() + m_input.information.size()));
    int informationSent = 0;
    if (erase(0xA0, 0xA7, true)) {
        sendrecords(m_input.program);
        if (erase(0x20, 0x21, true))
            informationSent = sendrecords(m_input.information);
    }
    if (!m_input.all) {
        setLastLoopSent(informationSent);
        return;
    }
    // The write went through whole: its bar is full before the reads.
    if (informationSent > 0 && outcome().whole())
        showProgress(kMaximum);

    // The read-back: after a stop it reads nothing, but its sides are
    // emptied all the same, and the compare then says so.
    (void)runreadpass(otpinformationpass()); // its sides stay empty: the compare says so
    if (abandoned())
        return;
    (void)runreadpass(otpexepass()); // its sides stay empty: the compare says so
    if (abandoned())
        return;
    emit dumpToView(QStringLiteral("otpexereadeditbox"), QStringLiteral("otpexereadedit"), false);
    emit compareDue();
}

} // namespace rigdesk
