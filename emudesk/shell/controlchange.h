#pragma once
// A change of one control of one window, named by the window's instance name
// and the control's object name. The start-up and the commands decide in the
// core what changes; the windows apply the list. An empty control name means
// the window itself (Text is then its caption).
#include <QList>
#include <QString>
#include <QStringList>

namespace emudesk {

struct ControlChange {
    enum Kind { Enabled, Visible, Checked, Text, Lines };

    QString window;
    QString control;
    Kind kind = Enabled;
    bool flag = false;       // Enabled, Visible, Checked
    QString text;            // Text
    QStringList lines;       // Lines (an empty list empties the control)

    static ControlChange enable(const QString& w, const QString& c, bool on) { return {w, c, Enabled, on, {}, {}}; }
    static ControlChange show(const QString& w, const QString& c, bool on) { return {w, c, Visible, on, {}, {}}; }
    static ControlChange check(const QString& w, const QString& c, bool on) { return {w, c, Checked, on, {}, {}}; }
    static ControlChange setText(const QString& w, const QString& c, const QString& t) { return {w, c, Text, false, t, {}}; }
    static ControlChange setLines(const QString& w, const QString& c, const QStringList& l) { return {w, c, Lines, false, {}, l}; }

    [[nodiscard]] bool operator==(const ControlChange& o) const
    {
        return window == o.window && control == o.control && kind == o.kind && flag == o.flag && text == o.text
            && lines == o.lines;
    }
};

using ControlChanges = QList<ControlChange>;

// Instance names of the windows that the shell's changes address.
namespace win {
inline const QString pmainwin = QStringLiteral("pmainwin");
inline const QString pprogram = QStringLiteral("pprogram");
inline const QString pregister = QStringLiteral("pregister");
inline const QString ptrace = QStringLiteral("ptrace");
inline const QString pmemory = QStringLiteral("pmemory");
inline const QString puserwatch = QStringLiteral("puserwatch");
inline const QString perrorice = QStringLiteral("perrorice");
inline const QString preaddebug = QStringLiteral("preaddebug");
inline const QString preadmemory = QStringLiteral("preadmemory");
inline const QString pmainlcd = QStringLiteral("pmainlcd");
inline const QString pemudesk8bitforotp = QStringLiteral("pemudesk8bitforotp");
inline const QString pversionup = QStringLiteral("pversionup");
inline const QString pwatchcadx = QStringLiteral("pwatchcadx");
inline const QString pwatch = QStringLiteral("pwatch");
inline const QString pobjandrom = QStringLiteral("pobjandrom");
inline const QString pembeddedselect = QStringLiteral("pembeddedselect");
inline const QString passemblerokerror = QStringLiteral("passemblerokerror");
} // namespace win

} // namespace emudesk
