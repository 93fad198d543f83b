#pragma once
// The main window's Download and Upload LCD commands and the body-code
// checks bound to the programmer's windows.
#include "rigdesk/shell/bodychecks.h"

#include <QString>
#include <QStringList>

class QTableWidget;

namespace rigdesk {

class RigdeskApp;

class TransferSetup : public BodyCheckHost {
public:
    explicit TransferSetup(RigdeskApp& app);

    BodyChecks checks;

    // "Download": the download window prepared for the selected chip.
    void maindownloadClick();
    // "Upload LCD ": the LCD/memory upload window prepared for the chip.
    void mainlcdClick();

    // The memory view grid of pviewmemory; null before the first Upload LCD.
    QTableWidget* memoryviewgrid = nullptr;

    // BodyCheckHost
    QStringList cadsourceeditbox() const override;
    void setGenerateEnabled(bool enabled) override;
    void setCheckImage(const QStringList& image) override;
    QStringList bodywriteeditbox() const override;
    QStringList bit4writebox() const override;
    void setOtpImage(const QStringList& image) override;
    void setBody8Image(const QStringList& lines) override;
    void setDownloadItemEnabled(const QString& item, bool enabled) override;
    void setBodyLines(bool fourBit, const QStringList& lines) override;

private:
    QString key(const char* name, const QString& absent = QString()) const;
    // Lines of a Windows-form path; false (and the warning box with the
    // path and `missing`) when the file is not there.
    [[nodiscard]] bool loadfile(const QString& windowsPath, const QString& missing, QStringList& lines);
    void setBody4Captions(const QString& cpu8bit);

    RigdeskApp& m_app;
};

} // namespace rigdesk
