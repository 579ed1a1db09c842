// projgen <house description> <data folder>: writes the project files of the
// described house into the data folder.
// projgen --random <seed> [data folder]: prints the random house of the seed
// (its description, then its roofs as comments) and, given a folder, writes
// its project files there (without the roofs, which the roof input enters).
#include "base/run_error.h"
#include "tools/projgen/house_gen.h"
#include "tools/projgen/random_house.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool random = args.size() >= 3 && args[1] == QLatin1String("--random");
    if (!random && args.size() != 3) {
        std::fprintf(stderr, "usage: projgen <house description> <data folder>\n"
                             "       projgen --random <seed> [data folder]\n");
        return 2;
    }
    try {
        if (random) {
            bool ok = false;
            const uint32_t seed = args[2].toUInt(&ok);
            if (!ok) {
                std::fprintf(stderr, "projgen: the seed must be a whole number\n");
                return 2;
            }
            const projgen::RandomHouse h = projgen::MakeRandomHouse(seed);
            QString text = h.description + QStringLiteral("# shape: ") + h.shape + u'\n';
            for (const projgen::RandomRoof& r : h.roofs)
                text += QStringLiteral("# roof floor %1 form %2 (%3,%4)-(%5,%6) pitch %7 eave %8\n")
                            .arg(r.floor).arg(r.form).arg(r.ax).arg(r.ay).arg(r.bx).arg(r.by).arg(r.pitch).arg(r.eave);
            std::fputs(text.toUtf8().constData(), stdout);
            if (args.size() >= 4) {
                QDir().mkpath(args[3]);
                projgen::WriteHouse(projgen::ParseHouse(h.description), args[3]);
            }
            return 0;
        }
        QDir().mkpath(args[2]);
        projgen::GenerateProject(args[1], args[2]);
    } catch (const base::RunError& e) {
        std::fprintf(stderr, "projgen: error %d %s\n", e.number(), e.detail().toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
