#pragma once
// The 3-D DXF file the import benchmarks read, and the dxflib parse they
// are compared with.
#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include "bench/bench_support.h"

#ifdef TLV_HAVE_DXFLIB
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#endif

namespace bench_support {

// Writes "model.dxf" in `dir`: `faces` 3DFACEs, squares of 10 in rows of 200,
// on the layers L0 to L6 in turn, with group codes right-aligned and CR LF.
// With `layerTable` a table of the seven layers (colours 10, 30 ... 130)
// comes first; every `colourEvery`-th face, from the first, has its own
// colour 1 + index % 250. Returns the file's path.
inline QString WriteFaceFile(QTemporaryDir& dir, int faces, bool layerTable, int colourEvery) {
    const QString path = dir.filePath(QStringLiteral("model.dxf"));
    QByteArray t = "  0\r\nSECTION\r\n  2\r\n";
    if (layerTable) {
        t += "TABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n";
        for (int i = 0; i < 7; ++i)
            t += "  0\r\nLAYER\r\n  2\r\nL" + QByteArray::number(i) + "\r\n 62\r\n" + QByteArray::number(10 + 20 * i) + "\r\n";
        t += "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\n";
    }
    t += "ENTITIES\r\n";
    for (int i = 0; i < faces; ++i) {
        const int x = (i % 200) * 10, y = (i / 200) * 10;
        t += "  0\r\n3DFACE\r\n  8\r\nL" + QByteArray::number(i % 7) + "\r\n";
        if (i % colourEvery == 0) t += " 62\r\n" + QByteArray::number(1 + i % 250) + "\r\n";
        const int xs[4] = {x, x + 10, x + 10, x}, ys[4] = {y, y, y + 10, y + 10};
        for (int k = 0; k < 4; ++k) {
            t += " 1" + QByteArray::number(k) + "\r\n" + QByteArray::number(xs[k]) + ".5\r\n";
            t += " 2" + QByteArray::number(k) + "\r\n" + QByteArray::number(ys[k]) + ".25\r\n";
            t += " 3" + QByteArray::number(k) + "\r\n" + QByteArray::number(k * 3) + "\r\n";
        }
    }
    t += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(t);
    return path;
}

#ifdef TLV_HAVE_DXFLIB
struct DxflibFaceCounter : DL_CreationAdapter {
    long faces = 0;
    void add3dFace(const DL_3dFaceData&) override { ++faces; }
};

// Seconds dxflib takes to parse `path`; an error on the run unless it counts `faces` faces.
inline double DxflibParseSeconds(benchmark::State& state, const QString& path, long faces) {
    DxflibFaceCounter counter;
    DL_Dxf dxf;
    const auto t0 = Clock::now();
    dxf.in(path.toStdString(), &counter);
    const auto t1 = Clock::now();
    if (counter.faces != faces) state.SkipWithError("dxflib count");
    return Seconds(t0, t1);
}
#endif

}  // namespace bench_support
