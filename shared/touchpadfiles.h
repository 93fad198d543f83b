#pragma once
// The files that travel with a touch-pad configuration: the transform object
// the touch-pad tool saves beside it and the option file the programmer
// makes for it. Both programs derive them from the configuration's path by
// this one rule, so the programmer always finds what the tool wrote.
#include <QString>

namespace korvan {

// The companion of a configuration path with the given extension (".obj",
// ".opt"). A path "NAME.cfg" gives "NAME" + extension, the name that saved
// files have always had. That rule is kept wherever it cannot make two
// configurations share one file; the others (a path that does not end in
// ".cfg", one ending in ".cfg.cfg", or a bare ".cfg") keep their whole path
// and have ".cfg" + extension or extension appended. So "a.cf" gives
// "a.cf.cfg.obj" instead of a bare ".obj", and "my.txt" "my.txt.cfg.obj",
// which "my.cfg" (giving "my.obj") can never collide with.
QString touchpadCompanionPath(const QString& cfgpath, const QString& extension);

} // namespace korvan
