#pragma once
// A list that shows the lines of a file an outside tool wrote (a compiler's
// listing) with the installation-folder paths in them as local paths, as
// every message and caption shows paths. The lines themselves, which the
// program reads back, stay as the file has them.
class QAbstractItemView;

namespace korvan {

void showPathsLocal(QAbstractItemView* view);

} // namespace korvan
