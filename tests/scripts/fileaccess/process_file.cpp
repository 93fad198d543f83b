// A process that writes its output to a file.
#include <QProcess>

void plantedProcessFile(QProcess& process, const QString& path)
{
    process.setStandardOutputFile(path);
}
