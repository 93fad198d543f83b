// QImage::save: the image writes the file itself.
#include <QImage>

bool plantedImageSave(const QImage& image, const QString& path)
{
    return image.save(path, "BMP");
}
