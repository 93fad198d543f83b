#pragma once
// The outside assembler as a process: started with a program path and an
// argument list (never a shell command line) in the project folder, and
// watched until it ends, so that its output files are read only once they
// are complete.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProcess;

namespace emudesk::asm4 {

class AsmProcess {
public:
    virtual ~AsmProcess() = default;
    // False with a message when the program cannot be started.
    [[nodiscard]] virtual bool start(const QString& program, const QStringList& arguments, const QString& folder,
                       QString* error) = 0;
    // True once the program has ended (or was never started).
    [[nodiscard]] virtual bool finished() = 0;
    // Ends a program that is still running.
    virtual void stop() = 0;
};

// The real process; its output streams are discarded.
class QtAsmProcess : public AsmProcess {
public:
    QtAsmProcess();
    ~QtAsmProcess() override;
    [[nodiscard]] bool start(const QString& program, const QStringList& arguments, const QString& folder, QString* error) override;
    [[nodiscard]] bool finished() override;
    void stop() override;

private:
    std::unique_ptr<QProcess> m_process;
    bool m_started = false;
};

using AsmProcessFactory = std::function<std::unique_ptr<AsmProcess>()>;

} // namespace emudesk::asm4
