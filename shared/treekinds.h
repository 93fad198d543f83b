#pragma once
// The kinds of tree file the programs read, each with its bounds and the
// shape its readers need (TreeKind, treefile.h). Every reader of a kind
// loads it as that kind, so each program takes and refuses the same files.
//
// The bounds come from the largest real file of each kind, with room to
// grow about ten times over: the selection tree of every chip is about
// 230 KB in 14,000 lines, the option tree about 75 KB in 3,000 lines, a
// touch-pad configuration 8 KB in 420 lines, the status file 15 lines, a C
// project's name and file-name trees 16 and 49 lines. A line holds at most a path (4096
// bytes on Linux) and its depth. The bound on lines holds the memory a read
// takes: a node costs far more than the bytes of its line (about 130 bytes
// against the selection tree's 17 on average), so a file of the most lines
// its kind may hold costs some 17 MB (bench_treekinds).
#include "shared/treefile.h"

namespace korvan {

// What is wrong with an option tree, as a reason; empty for one: one root
// and a series under it that holds a chip.
QString optionTreeShape(const Tree& tree);
// What is wrong with a selection tree, as a reason; empty for one (or for
// one that holds no chip, which its readers tell as such): every chip
// holds its keys, every key one value, no node below a value. A file cut
// short inside a chip, or a value one level too deep, is refused.
QString selectionTreeShape(const Tree& tree);
// What is wrong with a touch-pad configuration, as a reason; empty for
// one: one root holding the series and the record; every series holds a
// body, every body at least its selection and availability keys, each node
// of a body a value, each key of an option section a value; no node below
// the values; the record holds the last configuration and the function
// number, one value each, the number not empty.
QString touchpadConfigurationShape(const Tree& tree);

// What is wrong with each of a C project's trees (below), as a reason;
// empty for one.
QString cNameTreeShape(const Tree& tree);
QString cFileNameTreeShape(const Tree& tree);
QString cStandardTreeShape(const Tree& tree);

namespace treekinds {

inline constexpr qsizetype kPathLineLength = 4096 + Tree::kMaxDepth;

// A tree file of no kind of its own: the largest kind's bounds, any shape.
inline constexpr TreeKind anyTree{"a tree file", Tree::kMaxBytes, 131072, kPathLineLength, false, nullptr, false};
// "icselect.dat" and its copies. Its readers judge the chip it selects and
// the keys they read of it (chipKeysFault, selectiontree.h).
inline constexpr TreeKind selection{
    "a selection tree", Tree::kMaxBytes, 131072, kPathLineLength, false, &selectionTreeShape, false};
// "opticselect.dat".
inline constexpr TreeKind options{"an option tree", 1024 * 1024, 32768, kPathLineLength, false, &optionTreeShape, false};
// "systemstatus.dat" and its copies: StatusFile judges its shape.
inline constexpr TreeKind status{"a status file", 4096, 256, 1024, false, nullptr, false};
// A touch-pad tool's configuration (".cfg"), its default one too. Only the
// suite writes it, in UTF-8.
inline constexpr TreeKind touchpadConfiguration{
    "a touch-pad configuration", 256 * 1024, 8192, kPathLineLength, true, &touchpadConfigurationShape, false};
// "defaultnotoverwrite.dat", the touch-pad tools' protected names.
inline constexpr TreeKind protectedNames{"a protected-name list", 64 * 1024, 4096, kPathLineLength, false, nullptr, false};
// A C project's trees. The IDE reads and writes the name tree and the C
// file-name tree whole, never skipping a level: a line nested deeper than
// one below the line before is damage, as is a tree without the nodes its
// readers take by place (the fourth node and what hangs from it).
//
// The name tree (the chip's key "nametree"): its fourth node lists the
// three data-ROM ranges, each its flag, its start and its end address (four
// hex digits each), one value a node.
inline constexpr TreeKind cNameTree{
    "a C project's name tree", 64 * 1024, 1024, kPathLineLength, false, &cNameTreeShape, true};
// The C file-name tree (the key "cfilenametree"): its fourth node lists the
// eight module slots (open flag, module file, reload flag), followed by the
// four C settings, each holding its value under a node of its own.
inline constexpr TreeKind cFileNameTree{
    "a C file-name tree", 64 * 1024, 1024, kPathLineLength, false, &cFileNameTreeShape, true};
// The standard library's names ("csourcefilenametree.dat"): its fourth node
// lists the groups, a group its files, a file at most its flag.
inline constexpr TreeKind cStandardTree{
    "a C standard-library tree", 1024 * 1024, 32768, kPathLineLength, false, &cStandardTreeShape, true};

} // namespace treekinds

} // namespace korvan
