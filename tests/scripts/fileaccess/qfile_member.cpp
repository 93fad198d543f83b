// A QFile member named and opened in a constructor's initialiser list.
#include <QFile>

class PlantedLog {
public:
    explicit PlantedLog(const QString& path) : m_file(path), m_open(m_file.open(QIODevice::WriteOnly)) {}
    bool open() const { return m_open; }

private:
    QFile m_file;
    bool m_open;
};

bool plantedMember(const QString& path)
{
    return PlantedLog(path).open();
}
