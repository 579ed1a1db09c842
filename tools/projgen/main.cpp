// projgen <house description> <data folder>: writes the project files of the
// described house into the data folder.
#include "base/run_error.h"
#include "tools/projgen/house_gen.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: projgen <house description> <data folder>\n");
        return 2;
    }
    try {
        QDir().mkpath(args[2]);
        projgen::GenerateProject(args[1], args[2]);
    } catch (const base::RunError& e) {
        std::fprintf(stderr, "projgen: error %d %s\n", e.number(), e.detail().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
