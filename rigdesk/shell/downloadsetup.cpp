/*
 * Maps a chip's values to fixed texts: iceboardfile turns the type number into a firmware path and
 * body4captions turns the cpu8bit text into pairs of object name and caption, and neither keeps
 * state, opens a file or touches a window.
 */
#include "rigdesk/shell/downloadsetup.h"

namespace rigdesk {

QString iceboardfile(int chiptype)
{
    const QString folder = QStringLiteral("c:\\Program Files\\KORVAN ICE\\");
    switch (chiptype) {
    case 5:
        return folder + QStringLiteral("STD LCD\\KN01\\icekn01.hex");
    case 7:
        return folder + QStringLiteral("CAMERA\\KZ01\\icekz01.hex");
    case 19:
        return folder + QStringLiteral("IR\\KI04B\\iceki04B.hex");
    case 23:
    // Types 23 and 24 share one file, as 31 and 38 do below.
    case 24:
        return folder + QStringLiteral("IR\\KI07\\iceki07.hex");
    case 31:
    case 38:
        return folder + QStringLiteral("IR\\KI04\\iceki04.hex");
    case 32:
        return folder + QStringLiteral("IR\\KI04D\\iceki04D.hex");
    case 55:
        return folder + QStringLiteral("IR\\KI04F\\iceki04F.hex");
    // Any number not listed, 0 and negative ones included, gives iceboard.hex in the folder
    // itself, so the result is never empty. Whether the file exists is not tested here.
    default:
        return folder + QStringLiteral("iceboard.hex");
    }
}

std::vector<std::pair<QString, QString>> body4captions(const QString& cpu8bit)
{
    // The match is exact and case-sensitive: "True" or "1" gives the 4 bit captions.
    const bool obj = cpu8bit == QLatin1String("true");
    auto pick = [obj](const char* a, const char* b) { return QString::fromLatin1(obj ? a : b); };
    return {
        {QStringLiteral("download4bit"), pick("Download obj", "Download 4 bit")},
        {QStringLiteral("load4bitfile"), pick("Load obj File(*.obj)", "Load 4 bit File(*.obj)")},
        {QStringLiteral("uploadcpu4"), pick("obj Body Code", "4 bit Body Code")},
        {QStringLiteral("upload4bitforotp"), pick("obj Body Code for Otp", "4 bit Body Code for Otp")},
        {QStringLiteral("compare4bitbodycode"),
            pick("obj Body Code(or obj Bodey Code for Otp)", "4 bit Body Code(or 4bit Bodey Code for Otp)")},
        {QStringLiteral("bit4cpusheet"), pick("obj Body Code", "4 bit Body Code")},
        {QStringLiteral("bit4writepanel"), pick("obj Download", "4 bit Download")},
        {QStringLiteral("bit4readpanel"), pick("obj Upload", "4 bit Upload")},
    };
}

} // namespace rigdesk
