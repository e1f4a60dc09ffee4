#include "rt_pcx.h"
#include "rt_util.h"

#include <QImage>

// Toolbar pictures are PCX files; Qt reads none, so our reader does.
QImage rt_load_toolbar_image(const std::string& path) {
    std::string error;
    const QImage img = rt_pcx_read(rt_chemin_vers_qt(path), &error);
    // PCX has no transparency: the pictures' plain background is keyed out.
    return img.isNull() ? img : rt_pcx_key_background(img);
}
