#include "cg3d/program.h"

#include <QtWidgets/QApplication>

namespace cg3d {

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program's windows are not built yet: it starts and ends.
    return 0;
}

}  // namespace cg3d
