#pragma once
// The installation folder and the mapping of the Windows paths that the
// programs and their tree files hold ("c:\Program Files\KORVAN ICE\...",
// any case) to local paths.
#include <QString>
#include <QStringList>

namespace korvan {

// KORVAN_ICE_HOME, or ~/.local/share/korvan-ice when it is not set. No
// trailing separator.
QString korvanHome();
// The installation folder as one spelling whatever the spelling of
// korvanHome() (a link, "." or ".."): its real path; empty when it is not
// there.
QString installFolderRealPath();
// A file of the installation folder by its name ("icselect.dat").
QString installPath(const QString& name);

// Windows-form or local path to a local path: the installation-folder prefix
// (either spelling, any case) becomes korvanHome(), "\" becomes "/", doubled
// separators collapse, and a component that does not exist is looked up in
// its folder without regard to case. A relative path stays relative.
QString localPath(const QString& path);

// A path as a message or a caption shows it: its local path, so a path built
// from a Windows-form key and "\", "/" or "//" shows one separator between
// its parts. An empty path stays empty.
QString shownPath(const QString& path);

// A text as the windows show it: each installation-folder path in it (its
// Windows form, any case, as a listing an outside tool wrote on the user's
// old machine carries it) shown as its local path. A path there ends at the
// text's end, a tab, a quote or two blanks in a row.
QString shownPathsIn(const QString& text);

// True when path starts with the installation folder's Windows form.
[[nodiscard]] bool isInstallFolderPath(const QString& path);
// A local path in the installation's own form when it lies in the
// installation folder ("<home>/SAMPLES/kf02/back.obj" gives
// "c:\Program Files\KORVAN ICE\SAMPLES\kf02\back.obj", a final separator
// kept), by its spelling or once links are resolved; any other path as it is.
// localPath() maps it back, to whatever folder the installation is then.
QString installFormPath(const QString& local);

// True when a local path names the installation folder or a place inside it
// once ".", ".." and symbolic links are resolved, so a path built from a
// tree's keys cannot reach outside the folder. A path that does not exist
// yet is judged by its folder, which must exist.
[[nodiscard]] bool isInsideInstallFolder(const QString& local);
// True when a local path lies in folder (a local path) or below it, judged
// by the path's own folder once ".", ".." and symbolic links in it are
// resolved; the path's last part is taken as it is written (a link there
// is the writer's to refuse). The folder must exist.
[[nodiscard]] bool isInsideFolder(const QString& local, const QString& folder);

// File-name parts, splitting on both "\" and "/". A name's extension is
// what follows its last dot; a name whose only dot is its first character
// (".hex") has none. (The names of a program's outputs: outputname.h.)
QString fileNamePart(const QString& path);       // after the last separator
QString folderPart(const QString& path);         // up to and including the last separator
QString baseNamePart(const QString& path);       // file name without its last extension
QString extensionPart(const QString& path);      // last extension with its dot, or empty
QStringList pathComponents(const QString& path); // non-empty parts
// The path without its file name's last extension ("x/blink.hex" gives
// "x/blink"); a name without one stays whole, so files made beside it never
// land beside a cut name or in the folder above.
QString withoutExtension(const QString& path);
// The path of name in folder as a tree file writes it: the folder, the
// separator of its own form ("\" for a Windows-form folder, "/" for a local
// one), the name; a folder that ends with a separator already ("c:\...\kf02\")
// keeps that one, so no path a program records holds a doubled separator.
QString pathInFolder(const QString& folder, const QString& name);

// A name chosen in a save dialog: without an extension of its own it gets
// the dialog's default one (extension without its dot, "rom").
QString withDefaultExtension(const QString& path, const QString& extension);

// Where the programs' file dialogs open: the first of the given folders
// (Windows-form or local paths; empty ones are skipped) that exists, else
// the installation folder; never the folder the program was started from.
// The callers pass the folders of the files the user works on (the loaded
// program, the selected chip's sample keys).
QString dialogFolder(const QStringList& folders);
// The path a dialog starts on: the folder, or a proposed name in it (a
// name that carries a folder of its own keeps it).
QString dialogStartPath(const QString& folder, const QString& name = QString());

} // namespace korvan
