/*
 * An unusable path clears the label; anything else passes through load, fit and scaling before the
 * pixmap is set.
 */
#include "shared/texture_preview/fil_loadv.h"

#include "platform/imaging/imaging.h"

#include <QtCore/QFileInfo>
#include <QtGui/QPixmap>
#include <QtWidgets/QLabel>

namespace shared {

bool FilLOADV(const QString& path, QLabel& preview) {
    QImage picture;
    if (path.isEmpty() || !QFileInfo(path).isFile() || !platform::imaging::Load24(path, picture)) {
        preview.clear();
        return false;
    }
    const QSize box = preview.contentsRect().size().isEmpty() ? preview.size() : preview.contentsRect().size();
    const QSize fit = platform::imaging::FitInside(picture.size(), box);
    // QImage::scaled ignores the aspect ratio by default, so the proportions rest on FitInside; an
    // empty fit shows the picture unscaled.
    preview.setPixmap(QPixmap::fromImage(fit.isEmpty() ? picture : picture.scaled(fit)));
    preview.setAlignment(Qt::AlignCenter);
    return true;
}

}  // namespace shared
