#pragma once
// The "objandopttorom" window's logic and the lists of its hidden holder:
// an option file and an object file of the selected chip loaded (the option
// file also put into the option tree), the fixed-option chips prepared with
// their customer option file, and the ROM text built on the builder thread
// and saved where the user says.
#include "chip/romtext/rombuilder.h"
#include "shared/usertext.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

namespace rigdesk {

class ConversionHost;

inline const QString kOptTextEmpty = QStringLiteral("Please load source.opt,otherwise it is empity now");
inline const QString kObjectFileErrorCaption = QStringLiteral("object file error");
inline const QString kObjTextEmpty = QStringLiteral("Please load source.obj,otherwise it is empity now");
// The design-time title of the object list.
inline const QString kPanel3Caption = QStringLiteral("source.obj");
inline const QString kCad4bitPath = QStringLiteral("c:\\Program Files\\KORVAN ICE\\cad4bitfile.rom");

class ObjAndRom : public QObject {
    Q_OBJECT
public:
    explicit ObjAndRom(ConversionHost& host, QObject* parent = nullptr);
    ~ObjAndRom() override;

    // pobjandrom
    QStringList cadsourceeditbox;
    QStringList cadmapeditbox;
    QString panel3Caption = kPanel3Caption;
    bool menufileEnabled = true;
    bool menuoptionfileEnabled = true;
    bool menucodefileEnabled = true;
    bool menugenerate8bitEnabled = true;
    // pwatchcadx
    QStringList tempedit;
    QStringList cadopteditbox;
    QStringList romtexteditbox;
    QStringList maskchecksumbox;
    QStringList addmaskchecksumbox;
    int optionlinecount = 0;

    // "OBJ And OPT To ROM" of the main window (the window is shown by the
    // caller): the fixed-option chips get their customer option file, the
    // touch-pad chips their body object, every other chip the manual items.
    // The window stays open: its generate takes those files again as they
    // are when it is pressed.
    void objandopttoromClick();
    void menuoptionfileClick();
    void menucodefileClick();
    void menugenerate8bitClick();
    // The chip selection empties the lists (withMap: also cadmapeditbox).
    void clearLists(bool withMap);

    [[nodiscard]] bool building() const { return !m_thread.isNull(); }
    // The last build's result (valid after buildFinished).
    const RomBuildResult& lastResult() const { return m_last; }

signals:
    void changed();
    void buildFinished();

private:
    // The fixed-option chips' texts read now: the customer option file and
    // a touch-pad chip's body object, with its function number and checksum
    // previewed. forbuild: a file missing or refused builds nothing (false);
    // else its list stays as it was.
    [[nodiscard]] bool takefixedtexts(bool forbuild);
    void onBuilt();
    RomBuildInput buildInput();
    // A file the user (or the chip's keys) named, read as its kind is read
    // everywhere: false, told in one box (caption `missingCaption` for a
    // missing file), when it is missing or refused.
    [[nodiscard]] bool readUserFile(const QString& path, korvan::UserTextKind kind, const QString& missingCaption,
        QStringList& lines, const QString& shown = QString());
    // An object file as every object is read (readObjectFile, in the chip's
    // body form): false when it is missing (the not-found box under
    // missingCaption) or not whole (one box naming the file and the line).
    [[nodiscard]] bool readObject(const QString& path, const QString& missingCaption, QStringList& lines,
        const QString& shown = QString());
    ConversionHost& m_host;
    // The file the option text came from, as the messages name it.
    QString m_optionshown;
    QPointer<objandromthreadforkorvan> m_thread;
    RomBuildResult m_last;
    QString m_romname;
};

} // namespace rigdesk
