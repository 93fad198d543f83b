#pragma once
// The saves of the tree files a program writes again and again (the
// selection and option trees, the status tree, a C project's trees): a save
// that fails is told once for its file, not at every save of it, and told
// again only after that file has been written once more. A failing file is
// never forgotten because another one saved.
#include <QSet>
#include <QString>

namespace korvan {

class Prompter;
class Tree;
struct DataPath;

class ToldTreeSaves {
public:
    // Saves tree at path (local or Windows form) or at the place a data file
    // names; a failure is told in prompter once per file. True when saved.
    [[nodiscard]] bool save(const Tree& tree, const QString& path, Prompter& prompter);
    [[nodiscard]] bool save(const Tree& tree, const DataPath& target, Prompter& prompter);

    // Whether a failure of the file at path was told and it has not saved
    // since.
    [[nodiscard]] bool told(const QString& path) const;

private:
    [[nodiscard]] bool settle(bool saved, const QString& local, const QString& error, Prompter& prompter);
    QSet<QString> m_told;  // local paths
};

} // namespace korvan
