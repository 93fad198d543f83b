#pragma once
// A launcher for tests: records the starts and answers with a set result.
#include "shared/launcher.h"

#include <QList>

namespace korvan {

class RecordingLauncher : public Launcher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };
    // Starts nothing: started (when given) gets a null process.
    bool start(const QString& program, const QStringList& arguments, const QString& workingFolder,
        QString* error, ProcessId* started) override;
    QList<Start> starts;
    bool succeed = true;
};

} // namespace korvan
