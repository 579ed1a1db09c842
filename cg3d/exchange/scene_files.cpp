#include "cg3d/exchange/scene_files.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "cg3d/exchange/dxf_palette.h"

#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace cg3d {

namespace rm = platform::rm3d;

namespace {

constexpr const char* kCrLf = "\r\n";

void Line(QByteArray& out, const QString& text) { out.append(text.toLatin1()).append(kCrLf); }

struct P3 {
    double x, y, z;
};

void Triangle(QByteArray& out, const P3& p1, const P3& p2, const P3& p3) {
    const double ax = p2.x - p1.x, ay = p2.y - p1.y, az = p2.z - p1.z;
    const double bx = p3.x - p1.x, by = p3.y - p1.y, bz = p3.z - p1.z;
    const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (l == 0) return;
    auto three = [](double a, double b, double c) { return StlNumber(a) + u' ' + StlNumber(b) + u' ' + StlNumber(c); };
    Line(out, QStringLiteral("facet normal ") + three(nx / l, ny / l, nz / l));
    Line(out, QStringLiteral("outer loop"));
    for (const P3* p : {&p1, &p2, &p3}) Line(out, QStringLiteral("vertex ") + three(p->x, p->y, p->z));
    Line(out, QStringLiteral("endloop"));
    Line(out, QStringLiteral("endfacet"));
}

// A non-zero value with at most `digits` significant digits: plain decimal
// notation with a zero before the point of a fraction, exponent notation
// ("1.11022302462516E-16") only where the decimal exponent lies outside
// -digits .. digits - 1.
QString Digits(double value, int digits) {
    const QString g = QString::number(value, 'g', digits);
    const qsizetype e = g.indexOf(u'e');
    const int exponent = e < 0 ? 0 : g.mid(e + 1).toInt();
    if (e >= 0 && (exponent >= digits || exponent < -digits)) {
        QString mantissa = g.left(e);
        const QString exp = g.mid(e + 1);
        const QChar sign = exp.startsWith(u'-') ? u'-' : u'+';
        QString mag = exp.mid(exp.startsWith(u'-') || exp.startsWith(u'+') ? 1 : 0);
        while (mag.size() > 2 && mag.startsWith(u'0')) mag.remove(0, 1);
        if (mag.size() < 2) mag.prepend(u'0');
        return mantissa + u'E' + sign + mag;
    }
    if (e < 0) return g;
    // A small number that 'g' wrote in exponent form: as a plain decimal.
    QString f = QString::number(value, 'f', digits - 1 - exponent);
    if (f.contains(u'.')) {
        while (f.endsWith(u'0')) f.chop(1);
        if (f.endsWith(u'.')) f.chop(1);
    }
    return f;
}

}  // namespace

QString StlNumber(double value) {
    if (value == 0) return QStringLiteral(" 0 ");
    QString t = Digits(value, 15);
    if (value > 0) t.prepend(u' ');
    return t + u' ';
}

QByteArray StlText(const rm::MeshBuilder* mb, int module, const FaceProgress& progress) {
    if (!mb) base::Raise(91);
    QByteArray out;
    Line(out, QStringLiteral("solid 3dstldata"));
    const int n = mb->GetFaceCount();
    const double m = module;
    auto map = [&](const rm::Vec3& v) {
        return P3{double(v.x) * m / 480.0, double(v.z) * m / 480.0, double(v.y) * m / 480.0};
    };
    for (int i = 0; i < n; ++i) {
        if (progress) progress(i, n);
        ++StlFacesTried;
        const rm::Face& f = mb->GetFace(i);
        const int c = f.GetVertexCount();
        if (c < 3) continue;
        if (c > 4) {
            // A face of more corners (the cap of a round post) as the fan of
            // its first corner, each triangle turned as a quad's are: the
            // file holds every face the ".x" file holds.
            const P3 p0 = map(mb->GetVertex(f.GetVertexIndex(0)));
            for (int k = 1; k + 1 < c; ++k)
                Triangle(out, p0, map(mb->GetVertex(f.GetVertexIndex(k + 1))), map(mb->GetVertex(f.GetVertexIndex(k))));
            continue;
        }
        std::array<P3, 4> p;
        for (int k = 0; k < c; ++k) p[size_t(k)] = map(mb->GetVertex(f.GetVertexIndex(k)));
        if (c == 3) p[3] = p[2];
        Triangle(out, p[0], p[2], p[1]);
        Triangle(out, p[2], p[0], p[3]);
    }
    Line(out, QStringLiteral("endsolid"));
    return out;
}

QString DxfNumber(float value) {
    if (value == 0) return QStringLiteral(" 0");
    const QString t = Digits(double(value), 7);
    return value > 0 ? u' ' + t : t;
}

QByteArray Dxf3DText(const rm::MeshBuilder* mb, int module, const FaceProgress& progress,
                     const std::function<void(int)>& duplicates) {
    if (!mb) base::Raise(91);
    const DxfExportPaletteT palette = BuildDxfExportPalette();
    QByteArray out;
    for (const char* l : {"0", "SECTION", "2", "ENTITIES"}) Line(out, QString::fromLatin1(l));
    const int n = mb->GetFaceCount();

    // Written faces, indexed by each of their corners: a face duplicates a
    // written one only if its first corner is among that face's corners, so
    // only the faces sharing that corner need the full test.
    using Corners = std::array<rm::Vec3, 4>;
    std::vector<Corners> written;
    written.reserve(size_t(n));
    struct KeyHash {
        size_t operator()(const rm::Vec3& v) const {
            auto h = [](float f) { return std::hash<float>{}(f); };
            return h(v.x) * 73856093u ^ h(v.y) * 19349663u ^ h(v.z) * 83492791u;
        }
    };
    std::unordered_map<rm::Vec3, std::vector<int>, KeyHash> byCorner;
    int dupCount = 0;
    const float m = float(module);
    auto cm = [&](float v) { return float(double(v) * double(m) / 96.0); };

    // One 3DFACE, unless it duplicates a written one.
    auto face = [&](const Corners& p, int16_t colour) {
        // A written face is a duplicate when each of our corners is one of its
        // corners (exact single-precision equality); the earliest such face
        // is the one the plain scan would find, and any one counts the same.
        ++Dxf3DFacesTried;
        if (auto it = byCorner.find(p[0]); it != byCorner.end()) {
            for (int w : it->second) {
                ++Dxf3DFacesTried;
                const Corners& q = written[size_t(w)];
                bool all = true;
                for (const rm::Vec3& a : p) {
                    if (!(a == q[0] || a == q[1] || a == q[2] || a == q[3])) {
                        all = false;
                        break;
                    }
                }
                if (all) {
                    ++dupCount;
                    if (duplicates) duplicates(dupCount);
                    return;
                }
            }
        }
        Line(out, QStringLiteral("  0"));
        Line(out, QStringLiteral("3DFACE"));
        Line(out, QStringLiteral("  8"));
        Line(out, QStringLiteral("2"));
        if (colour > 0) {
            Line(out, QStringLiteral(" 62"));
            Line(out, base::Str(int(colour)));
        }
        for (int k = 0; k < 4; ++k) {
            const rm::Vec3& v = p[size_t(k)];
            Line(out, base::Str(10 + k));
            Line(out, DxfNumber(cm(v.x)));
            Line(out, base::Str(20 + k));
            Line(out, DxfNumber(cm(v.z)));
            Line(out, base::Str(30 + k));
            Line(out, DxfNumber(cm(v.y)));
        }
        const int index = int(written.size());
        written.push_back(p);
        for (int k = 0; k < 4; ++k) {
            std::vector<int>& list = byCorner[p[size_t(k)]];
            if (list.empty() || list.back() != index) list.push_back(index);
        }
    };

    for (int i = 0; i < n; ++i) {
        if (progress) progress(i, n);
        const rm::Face& f = mb->GetFace(i);
        const int c = f.GetVertexCount();
        if (c < 3) continue;
        const int16_t colour = DxfColorNumber(f.GetColor(), palette);
        auto corner = [&](int k) { return mb->GetVertex(f.GetVertexIndex(k)); };
        if (c > 4) {
            // A face of more corners (the cap of a round post) as the fan of
            // its first corner, one three-cornered face a triangle.
            for (int k = 1; k + 1 < c; ++k) face({corner(0), corner(k), corner(k + 1), corner(k + 1)}, colour);
            continue;
        }
        Corners p;
        for (int k = 0; k < c; ++k) p[size_t(k)] = corner(k);
        if (c == 3) p[3] = p[2];
        face(p, colour);
    }
    for (const char* l : {"0", "ENDSEC", "0", "EOF"}) Line(out, QString::fromLatin1(l));
    return out;
}

}  // namespace cg3d
