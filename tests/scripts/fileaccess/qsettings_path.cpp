// QSettings on a path: it writes the file itself.
#include <QSettings>

void plantedSettings(const QString& path)
{
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(QStringLiteral("key"), 1);
}
