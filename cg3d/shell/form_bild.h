#pragma once
// The progress window of a build: the pass caption, the count within the
// pass and a progress bar.
#include "cg3d/scene/scene_build.h"

#include <QtWidgets/QDialog>

class QLabel;
class QProgressBar;

namespace cg3d {

class FormBild : public QDialog {
    Q_OBJECT

public:
    explicit FormBild(QWidget* parent = nullptr);
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QProgressBar* ProgressBar = nullptr;
    // Centres the window and empties both labels.
    void Form_Load();
    // The outputs the build writes to.
    BuildProgress progress();
};

}  // namespace cg3d
