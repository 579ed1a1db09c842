// The pass tries a line only on the polygons whose extent it can meet. Its
// outcome must be that of trying every polygon in turn: the kept and hidden
// lines, the appended pieces in their order, the polygons switched off and
// the hooks' calls. The every-pair pass is kept here as the reference and
// both run on the views' dumped scenes, on overlapping copies of them and on
// random scenes under every policy.
#include "base/numbers.h"
#include "base/run_error.h"
#include "base/testing/test_support.h"
#include "shared/hidden_line/hidden_line.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QStringList>

#include <random>

namespace shared::hidden_line {
namespace {

using V = std::array<int16_t, 3>;

// Every line against every polygon in order, as the pass did before it
// grouped the polygons.
bool EveryPairPass(Scene& scene, base::Trap* trap = nullptr) {
    const Policy& pol = scene.policy;
    int lineNo = 1;
    for (;;) {
        if (lineNo >= 1 && lineNo <= pol.lineCapacity && scene.lines[lineNo].kind != 0) {
            if (pol.beforeLine) pol.beforeLine(scene, lineNo);
            const int polyEnd = std::min(scene.polyNext - 1, pol.polyCapacity);
            bool hidden = false;
            for (int p = 1; p <= polyEnd && !hidden; ++p) {
                if (scene.polys[p].count == 0) continue;
                auto body = [&] {
                    if (scene.polys[p].d == kNoPlane) PolyPlaneSet(scene, p);
                    const TestOutcome r = PolyDepthTest(scene, lineNo, p);
                    if (r.result == DepthResult::CannotHide) return;
                    if (r.result == DepthResult::EdgeOn) {
                        scene.polys[p].count = 0;
                        return;
                    }
                    if (r.count < 1) {
                        scene.lines[lineNo].kind = 0;
                        hidden = true;
                        return;
                    }
                    for (int k = 1; k <= r.count - 1; ++k) {
                        if (scene.lineNext > pol.lastAppendLine) break;
                        const Piece& pc = r.pieces[k];
                        if (std::abs(pc.h1 - pc.h2) < pol.minPiece && std::abs(pc.z1 - pc.z2) < pol.minPiece) continue;
                        Line piece{base::I16(pc.h1), base::I16(pc.d1), base::I16(pc.z1),
                                   base::I16(pc.h2), base::I16(pc.d2), base::I16(pc.z2), scene.lines[lineNo].kind};
                        scene.AppendLine(piece);
                    }
                };
                if (trap) {
                    if (!trap->step(body) && trap->left()) return false;
                } else {
                    body();
                }
            }
            if (!hidden && pol.afterLine) pol.afterLine(scene, lineNo);
        }
        if (lineNo >= scene.lineNext - 1) break;
        ++lineNo;
    }
    return true;
}

struct Named {
    const char* name;
    Policy (*make)();
};
Policy Elevation() { return Policy{}; }
const Named kPolicies[] = {{"elevation", Elevation},
                           {"exterior", ExteriorPolicy},
                           {"birdseye", BirdsEyePolicy},
                           {"interior", InteriorPolicy}};

struct Input {
    std::vector<std::vector<V>> faces;
    std::vector<Line> lines;
};

// The faces and edges a view handed to its pass (the E part of its dump).
Input ReadDump(const char* path) {
    Input in;
    QFile f(testing_support::SourceFile(path));
    if (!f.open(QIODevice::ReadOnly)) return in;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QStringList p = QString::fromLatin1(raw).split(' ', Qt::SkipEmptyParts);
        if (p.isEmpty()) continue;
        auto v = [&](int i) { return int16_t(p[i].toInt()); };
        if (p[0] == "F") {
            std::vector<V> face;
            for (int k = 0; k < p[2].toInt(); ++k) face.push_back({v(3 + 3 * k), v(4 + 3 * k), v(5 + 3 * k)});
            in.faces.push_back(face);
        } else if (p[0] == "E") {
            in.lines.push_back({v(1), v(2), v(3), v(4), v(5), v(6), v(7)});
        }
    }
    return in;
}

// `copies` copies laid across and a little deeper, so that they overlap.
Input Tiled(const Input& one, int copies) {
    Input out;
    for (int c = 0; c < copies; ++c) {
        const int dh = (c % 4) * 600 - 900, dd = (c / 4) * 40, dz = (c % 3) * 120;
        auto at = [&](int16_t h, int16_t d, int16_t z) { return V{int16_t(h + dh), int16_t(d + dd), int16_t(z + dz)}; };
        for (const auto& f : one.faces) {
            std::vector<V> g;
            for (const V& q : f) g.push_back(at(q[0], q[1], q[2]));
            out.faces.push_back(g);
        }
        for (const Line& l : one.lines) {
            const V a = at(l.h1, l.d1, l.z1), b = at(l.h2, l.d2, l.z2);
            out.lines.push_back({a[0], a[1], a[2], b[0], b[1], b[2], l.kind});
        }
    }
    return out;
}

// Planar faces (triangles and parallelograms, a few seen edge-on), their
// edges, lines across them, short and degenerate lines.
Input Random(unsigned seed, int faces, int lines, bool edgeOn) {
    std::mt19937 rng(seed);
    auto u = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Input in;
    for (int f = 0; f < faces; ++f) {
        const int h = u(0, 6000), d = u(1000, 8000), z = u(0, 5000);
        const int kind = u(edgeOn ? 0 : 1, 9);
        std::vector<V> face;
        if (kind == 0) {  // edge-on: every vertex on one screen line
            const int dh = u(-600, 600), dz = u(-600, 600);
            face = {V{int16_t(h), int16_t(d), int16_t(z)}, V{int16_t(h + dh), int16_t(d + 300), int16_t(z + dz)},
                    V{int16_t(h + 2 * dh), int16_t(d + 100), int16_t(z + 2 * dz)}};
        } else if (kind < 4) {
            for (int k = 0; k < 3; ++k)
                face.push_back({int16_t(h + u(-900, 900)), int16_t(d + u(-400, 400)), int16_t(z + u(-900, 900))});
        } else {
            const int ah = u(50, 1200), ad = u(-300, 300), az = u(-200, 200);
            const int bh = u(-200, 200), bd = u(-300, 300), bz = u(50, 1200);
            face = {V{int16_t(h), int16_t(d), int16_t(z)}, V{int16_t(h + ah), int16_t(d + ad), int16_t(z + az)},
                    V{int16_t(h + ah + bh), int16_t(d + ad + bd), int16_t(z + az + bz)},
                    V{int16_t(h + bh), int16_t(d + bd), int16_t(z + bz)}};
        }
        in.faces.push_back(face);
        for (size_t k = 0; k < face.size() && u(0, 1); ++k) {
            const V& a = face[k];
            const V& b = face[(k + 1) % face.size()];
            in.lines.push_back({a[0], a[1], a[2], b[0], b[1], b[2], int16_t(u(1, 9))});
        }
    }
    while (int(in.lines.size()) < lines) {
        const int h = u(-500, 7000), d = u(500, 9500), z = u(-500, 6000);
        if (u(0, 9) == 0) {  // within 10 in every coordinate
            in.lines.push_back({int16_t(h), int16_t(d), int16_t(z), int16_t(h + u(-8, 8)), int16_t(d + u(-8, 8)),
                                int16_t(z + u(-8, 8)), int16_t(u(1, 120))});
            continue;
        }
        const int len = u(0, 3) == 0 ? 6000 : 1500;
        in.lines.push_back({int16_t(h), int16_t(d), int16_t(z), int16_t(h + u(-len, len)), int16_t(d + u(-500, 500)),
                            int16_t(z + u(-len, len)), int16_t(u(1, 120))});
    }
    // Far off to the right: faces seen edge-on that no line reaches, and
    // short lines that reach no face.
    for (int k = 0; k < 5; ++k) {
        const int h = 20000 + 2000 * k, z = u(0, 5000);
        if (edgeOn)
            in.faces.push_back({V{int16_t(h), 3000, int16_t(z)}, V{int16_t(h + 300), 3300, int16_t(z + 300)},
                                V{int16_t(h + 600), 3100, int16_t(z + 600)}});
        in.lines.push_back({int16_t(h - 900), 4000, int16_t(z), int16_t(h - 895), 4005, int16_t(z + 4), 5});
    }
    return in;
}

struct Run {
    std::string text;
    std::vector<int> after;
    int lineNext = 0;
    bool ok = false;
};

// Loads the input (planes by the policy; with `unplanned` a few polygons left
// for the pass to work out), runs one pass and records what came out.
template <class Pass>
Run RunPass(Policy pol, const Input& in, Pass pass, bool withHooks, bool withTrap, bool unplanned) {
    Run run;
    pol.yieldAfterLine = false;
    if (withHooks) {
        // Kinds changed before a line; a mark appended after some visible
        // lines; a polygon appended halfway, its plane left to the pass.
        pol.beforeLine = [](Scene& s, int i) {
            if (s.lines[i].kind > 100) s.lines[i].kind = 99;
        };
        pol.afterLine = [&run](Scene& s, int i) {
            run.after.push_back(i);
            const Line l = s.lines[i];
            if (l.kind == 3 && s.lineNext < s.policy.lastAppendLine)
                s.AppendLine({l.h1, l.d1, l.z1, int16_t(l.h1 + 40), l.d1, int16_t(l.z1 + 40), 77});
            if (run.after.size() == 40) {
                const int p = s.AppendPolygon({{l.h1, int16_t(l.d1 - 500), l.z1},
                                               {int16_t(l.h1 + 900), int16_t(l.d1 - 500), l.z1},
                                               {int16_t(l.h1 + 900), int16_t(l.d1 - 400), int16_t(l.z1 + 900)}},
                                              0);
                if (p) s.polys[p].d = kNoPlane;
            }
        };
    } else {
        pol.afterLine = [&run](Scene&, int i) { run.after.push_back(i); };
    }
    Scene s(pol);
    for (const auto& f : in.faces) s.AppendPolygon(f, 0);
    PlanePass(s, 1, nullptr);
    for (int p = 7; unplanned && p < s.polyNext; p += 23) {
        Polygon& q = s.polys[p];  // as written without its plane and extents
        q.d = kNoPlane;
        q.minH = q.maxH = q.minD = q.maxD = q.minZ = q.maxZ = 0;
    }
    for (const Line& l : in.lines) s.AppendLine(l);
    base::Trap trap([](int) { return base::TrapAnswer::Ignore; });
    run.ok = pass(s, withTrap ? &trap : nullptr);
    run.text = SceneText(s, true, 'K');
    run.lineNext = s.lineNext;
    return run;
}

// The pass (and its every-pair scan) against the every-pair loop.
void ExpectSame(const Named& n, const Input& in, bool hooks = false, bool trap = false, bool unplanned = true) {
    const Run ref = RunPass(n.make(), in, EveryPairPass, hooks, trap, unplanned);
    for (const bool everyPair : {false, true}) {
        SCOPED_TRACE(everyPair ? "every pair" : "by extent");
        const Run got = RunPass(
            n.make(), in, [everyPair](Scene& s, base::Trap* t) { return HiddenLinePass(s, t, everyPair); }, hooks,
            trap, unplanned);
        EXPECT_EQ(got.ok, ref.ok);
        EXPECT_EQ(got.lineNext, ref.lineNext);
        EXPECT_EQ(got.after, ref.after);
        EXPECT_TRUE(got.text == ref.text) << "first difference at byte "
                                          << std::mismatch(got.text.begin(), got.text.end(), ref.text.begin(),
                                                           ref.text.end()).first - got.text.begin();
    }
}

const char* const kDumps[] = {
    "design/perspective/tests/fixtures/insen_full_45.txt",
    "design/perspective/tests/fixtures/insen_full_225.txt",
    "design/perspective/tests/fixtures/insen_exterior.txt",
    "design/perspective/tests/fixtures/insen_new_user_house.txt",
    "design/birdseye/tests/fixtures/hidden_birdseye.txt",
    "design/interior/tests/fixtures/hidden_interior.txt",
};

TEST(HiddenLinePassByExtent, SameAsEveryPairOnTheViewsScenes) {
    for (const char* path : kDumps) {
        const Input one = ReadDump(path);
        ASSERT_GT(one.faces.size(), 5u) << path;
        ASSERT_GT(one.lines.size(), 20u) << path;
        for (const Named& n : kPolicies) {
            SCOPED_TRACE(testing::Message() << path << " " << n.name);
            ExpectSame(n, one);
            ExpectSame(n, Tiled(one, 6), true);
        }
    }
}

TEST(HiddenLinePassByExtent, SameAsEveryPairOnRandomScenes) {
    for (unsigned seed = 1; seed <= 6; ++seed)
        for (const Named& n : kPolicies) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " " << n.name);
            // Seeds 2 and 6: no polygon that every line must be tried on.
            const Input in = Random(seed, 60 + 40 * int(seed), 400 + 100 * int(seed), seed % 2 == 1);
            ExpectSame(n, in, seed % 2 == 0, seed % 3 == 0, seed % 3 == 1);
        }
}

// Copies laid side by side without overlap, spread over the whole 16-bit
// range, so that most lines meet the faces of their own copy alone.
TEST(HiddenLinePassByExtent, SameAsEveryPairOnCopiesSideBySide) {
    for (const char* path : {kDumps[0], kDumps[4]}) {
        const Input one = ReadDump(path);
        ASSERT_FALSE(one.faces.empty());
        int lo = 32767, hi = -32768;
        for (const auto& f : one.faces)
            for (const V& q : f) lo = std::min<int>(lo, q[0]), hi = std::max<int>(hi, q[0]);
        const int copies = std::min(8, 60000 / (hi - lo + 200));
        ASSERT_GE(copies, 4);
        Input wide;
        for (int c = 0; c < copies; ++c) {
            const int dh = c * (hi - lo + 200) - lo - 30000;
            for (const auto& f : one.faces) {
                std::vector<V> g;
                for (const V& q : f) g.push_back({int16_t(q[0] + dh), q[1], q[2]});
                wide.faces.push_back(g);
            }
            for (const Line& l : one.lines)
                wide.lines.push_back({int16_t(l.h1 + dh), l.d1, l.z1, int16_t(l.h2 + dh), l.d2, l.z2, l.kind});
        }
        for (const Named& n : kPolicies) {
            SCOPED_TRACE(testing::Message() << path << " " << n.name);
            ExpectSame(n, wide, true, true);
        }
    }
}

// Copies laid one behind another, moved in depth alone, so that every
// copy's outlines and lines stand on the screen where the first copy's do
// (a row of houses seen along its length): a line of a copy further back
// meets the same outlines again and again, and lines of one copy cross the
// planes of the next where the copies overlap in depth. The copies go in
// front to back and back to front, apart and overlapping.
Input Row(const Input& one, int copies, int step) {
    Input out;
    for (int c = 0; c < copies; ++c) {
        const int dd = c * step;
        for (const auto& f : one.faces) {
            std::vector<V> g;
            for (const V& q : f) g.push_back({q[0], int16_t(q[1] + dd), q[2]});
            out.faces.push_back(g);
        }
        for (const Line& l : one.lines)
            out.lines.push_back({l.h1, int16_t(l.d1 + dd), l.z1, l.h2, int16_t(l.d2 + dd), l.z2, l.kind});
    }
    return out;
}

TEST(HiddenLinePassByExtent, SameAsEveryPairOnCopiesOneBehindAnother) {
    auto depths = [](const Input& in) {
        int lo = 32767, hi = -32768;
        for (const auto& f : in.faces)
            for (const V& q : f) lo = std::min<int>(lo, q[1]), hi = std::max<int>(hi, q[1]);
        for (const Line& l : in.lines) lo = std::min({lo, int(l.d1), int(l.d2)}), hi = std::max({hi, int(l.d1), int(l.d2)});
        return std::pair<int, int>(lo, hi);
    };
    std::vector<std::pair<std::string, Input>> scenes;
    for (const char* path : kDumps) scenes.emplace_back(path, ReadDump(path));
    for (unsigned seed = 7; seed <= 8; ++seed) scenes.emplace_back("seed " + std::to_string(seed), Random(seed, 40, 300, seed == 7));
    for (const auto& [name, one] : scenes) {
        ASSERT_FALSE(one.faces.empty()) << name;
        const auto [lo, hi] = depths(one);
        const int span = hi - lo + 1;
        for (const int step : {span + 50, span / 3, -(span + 50), -(span / 3)}) {
            // As many copies (up to four) as stay within the 16-bit depths.
            int copies = 4;
            while (copies > 2 && (lo + std::min(0, (copies - 1) * step) < -32000 || hi + std::max(0, (copies - 1) * step) > 32000))
                --copies;
            for (const Named& n : kPolicies) {
                SCOPED_TRACE(testing::Message() << name << " step " << step << " copies " << copies << " " << n.name);
                ExpectSame(n, Row(one, copies, step), step > 0, step < 0, false);
            }
        }
    }
}

}  // namespace
}  // namespace shared::hidden_line
