#include "structure/program.h"

#include <QtWidgets/QApplication>

namespace structure {

int RunProgram(int argc, char** argv) {
    QApplication app(argc, argv);
    // The program's windows are not built yet: it starts and ends.
    return 0;
}

}  // namespace structure
