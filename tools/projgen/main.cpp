// projgen <house description> <data folder>: writes the project files of the
// described house into the data folder.
// projgen --random <seed> [data folder]: prints the random house of the seed
// (its description, then as comments what is entered over it: its roofs,
// stairs, rooms by the room tool, faces and kind changes) and, given a
// folder, writes its project files there (without those, which the design
// program's tools enter).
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
            for (const projgen::RandomStair& st : h.stairs)
                text += QStringLiteral("# stair floor %1 (%2,%3) (%4,%5) (%6,%7)\n")
                            .arg(st.floor).arg(st.ax).arg(st.ay).arg(st.bx).arg(st.by).arg(st.cx).arg(st.cy);
            for (const projgen::RandomRoom& r : h.rooms)
                text += QStringLiteral("# room floor %1 tool %2 (%3,%4)-(%5,%6)\n").arg(r.floor).arg(r.tool).arg(r.ax).arg(r.ay).arg(r.bx).arg(r.by);
            for (const projgen::RandomFace& f : h.faces) {
                text += QStringLiteral("# face floor %1").arg(f.floor);
                for (const auto& [x, y] : f.outline) text += QStringLiteral(" (%1,%2)").arg(x).arg(y);
                text += u'\n';
            }
            for (const projgen::RandomKindChange& k : h.kinds)
                text += QStringLiteral("# kind floor %1 at (%2,%3) to %4\n").arg(k.floor).arg(k.x).arg(k.y).arg(k.kind);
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
