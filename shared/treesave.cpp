#include "shared/treesave.h"

#include "shared/installfolder.h"
#include "shared/prompter.h"
#include "shared/textfile.h"
#include "shared/treefile.h"

#include <QDir>

namespace korvan {

namespace {
QString fileKey(const QString& local)
{
    return QDir::cleanPath(local);
}
} // namespace

bool ToldTreeSaves::save(const Tree& tree, const QString& path, Prompter& prompter)
{
    const QString local = localPath(path);
    QString error;
    const bool saved = tree.save(local, &error);
    return settle(saved, local, error, prompter);
}

bool ToldTreeSaves::save(const Tree& tree, const DataPath& target, Prompter& prompter)
{
    QString error;
    const bool saved = tree.save(target, &error);
    return settle(saved, localDataPath(target), error, prompter);
}

bool ToldTreeSaves::told(const QString& path) const
{
    return m_told.contains(fileKey(localPath(path)));
}

bool ToldTreeSaves::settle(bool saved, const QString& local, const QString& error, Prompter& prompter)
{
    const QString key = fileKey(local);
    if (saved) {
        m_told.remove(key);
        return true;
    }
    if (!m_told.contains(key)) {
        m_told.insert(key);
        prompts::saveFailed(prompter, error);
    }
    return false;
}

} // namespace korvan
