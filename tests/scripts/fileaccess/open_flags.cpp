// open(2) with its flags in a variable.
#include <QByteArray>

#include <fcntl.h>

int plantedOpen(const QByteArray& name, bool write)
{
    const int flags = write ? O_WRONLY | O_CREAT : O_RDONLY;
    return ::open(name.constData(), flags, 0644);
}
