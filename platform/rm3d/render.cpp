// The software renderer behind Viewport::Render.
//
// Per face: corners to camera space, one-sided culling, Gouraud lighting at
// the corners (ambient, Lambert for directional and point lights, a specular
// highlight for faces with a material), clipping at the front and back planes
// (and at a guard band around the view), projection, then a fan of
// triangles. Each triangle is filled with a fixed-point edge rule (pixel
// centres, top-left ties, so neighbouring triangles never share a pixel),
// a depth test on 1/z, and perspective-correct interpolation of the texture
// coordinates and colours. A texel is filtered bilinearly and multiplied by
// the lit face colour; decal texels are not drawn. Translucent faces (alpha
// below 255) are drawn after all opaque ones, back to front, blended by
// their alpha, tested against but not written into the depth buffer.
#include <algorithm>
#include <cmath>

#include "platform/rm3d/rm3d.h"
#include "platform/rm3d/visuals.h"

namespace platform::rm3d {

namespace {

// Room in the clipping buffers. Render feeds ClipPoly at most 12 corners, and cutting a convex
// polygon by one plane adds at most one corner, so the six planes bring it to 18 at most. More
// planes or larger fans need this bound checked again.
constexpr int kMaxPoly = 24;
// Width in pixels of the band around the view inside which a polygon is left uncut. The
// rasterizer's clip rectangle trims what sticks out, so only corners beyond the band cost extra
// clipping.
constexpr float kGuard = 4096.0f;

// A light as the corner loop needs it, already in camera space. A directional v has unit length,
// or is zero when the light's frame has no usable z row.
struct LitLight {
    Vec3 v;  // directional: direction towards the light; point: position
    float r, g, b;
    bool point;
};

// Ambient lights are summed into ar, ag and ab without a limit; clamping waits until the sum has
// been multiplied by the face colour.
struct Lights {
    float ar = 0, ag = 0, ab = 0;
    std::vector<LitLight> lights;
};

// A corner in camera space with its attributes.
struct CV {
    float x, y, z;
    float u, v;
    float dr, dg, db;  // lit diffuse colour 0..1 (face colour included)
    float sr, sg, sb;  // specular 0..1
};

// A corner on the screen: pixel position, 1/w and attributes divided by w.
struct SV {
    float px, py;
    float iw;  // 1 / w (w = z for perspective, 1 for parallel)
    // 1/z in perspective, 2 - z/back in parallel projection. With z between 0 and back the latter
    // runs from 2 down to 1, so both forms stay above the 0 that a cleared depth buffer holds.
    float dk;  // depth key, larger is nearer
    float a[8];  // u, v, dr, dg, db, sr, sg, sb (each / w)
};

// What stays the same over one face. tex is a bare pointer, so the face that owns the texture must
// outlive the style, also while it waits in the translucent list.
struct FaceStyle {
    const Texture* tex = nullptr;
    bool specular = false;
    float alpha = 1.0f;
};

// A translucent polygon put aside until the opaque faces are in the depth buffer. Its corners are
// already projected and it holds its own copy of them.
struct Translucent {
    float key;  // mean camera z
    FaceStyle style;
    std::vector<SV> poly;
};

// Mixes two corners at t, where 0 gives a and 1 gives b. Plain linear mixing is right here because
// the attributes have not yet been divided by w.
CV Lerp(const CV& a, const CV& b, float t) {
    auto l = [t](float p, float q) { return p + (q - p) * t; };
    return {l(a.x, b.x), l(a.y, b.y), l(a.z, b.z), l(a.u, b.u), l(a.v, b.v), l(a.dr, b.dr), l(a.dg, b.dg),
            l(a.db, b.db), l(a.sr, b.sr), l(a.sg, b.sg), l(a.sb, b.sb)};
}

// Keeps the part of the polygon where dist <= 0.
template <class Dist>
int ClipPoly(const CV* in, int n, CV* out, Dist dist) {
    // Walks the edges and emits each kept corner, plus a new corner wherever an edge crosses the
    // plane. The order of the corners survives, so the later facing test in the rasterizer still
    // holds. An empty input returns 0.
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const CV& a = in[i];
        const CV& b = in[(i + 1) % n];
        const float da = dist(a), db = dist(b);
        if (da <= 0) {
            if (m < kMaxPoly) out[m++] = a;
        }
        if ((da <= 0) != (db <= 0)) {
            // The two distances lie on different sides, so the divisor cannot be 0. With da = -1
            // and db = 3, t is -1 / -4 = 0.25. A corner exactly on the plane gives t = 0 and is
            // emitted twice; the flat triangle this makes is dropped by the area test.
            const float t = da / (da - db);
            if (m < kMaxPoly) out[m++] = Lerp(a, b, t);
        }
    }
    return m;
}

// C++ division rounds towards zero, which would shift pixel bounds left of or above the origin.
// For -3 / 16 the quotient is 0 with remainder -3, so it is lowered to -1.
int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
    int64_t q = a / b;
    if ((a % b) != 0 && a < 0) --q;
    return q;
}
// Rounds up by negating twice: 17 / 16 becomes -FloorDiv(-17, 16) = 2. It needs b > 0 as well.
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Fills convex polygons given in viewport pixels. The clip rectangle is in the same pixels, and
// ox_ and oy_ are added only when a row is addressed. The image pointer and row sizes are read
// once on construction, so image and depth buffer must keep their storage while the object lives.
class Rasterizer {
public:
    Rasterizer(QImage& img, std::vector<float>& depth, int cx0, int cy0, int cx1, int cy1, int ox, int oy)
        : img_(img), depth_(depth), stride_(img.width()), bits_(img.bits()), bpl_(img.bytesPerLine()), cx0_(cx0), cy0_(cy0), cx1_(cx1), cy1_(cy1), ox_(ox),
          oy_(oy) {}

    // Splits the polygon into triangles around its first corner, which is right for convex
    // polygons only. With fewer than three corners nothing is drawn.
    void polygon(const SV* p, int n, const FaceStyle& st, bool blend) {
        for (int i = 1; i + 1 < n; ++i) triangle(p[0], p[i], p[i + 1], st, blend);
    }

private:
    void triangle(const SV& v0, const SV& v1, const SV& v2, const FaceStyle& st, bool blend) {
        // Corners snap to sixteenths of a pixel: 10.3 becomes 165, which is 10.3125. Triangles
        // that share a corner snap it to the same place, so their common edge is the same in exact
        // integers.
        const int64_t X0 = std::lround(v0.px * 16.0f), Y0 = std::lround(v0.py * 16.0f);
        const int64_t X1 = std::lround(v1.px * 16.0f), Y1 = std::lround(v1.py * 16.0f);
        const int64_t X2 = std::lround(v2.px * 16.0f), Y2 = std::lround(v2.py * 16.0f);
        // Twice the area in squared sixteenths, positive when the corners run clockwise on a
        // screen whose y points down. The edge signs and the division for inv below both rely on
        // it being above 0.
        const int64_t area2 = (X1 - X0) * (Y2 - Y0) - (Y1 - Y0) * (X2 - X0);
        if (area2 <= 0) return;  // seen from behind, or no area

        // An edge as A * x + B * y + C, which is positive on the inner side of a clockwise
        // triangle. A point belongs to the triangle when the value is at least bias for all three
        // edges.
        struct Edge {
            int64_t A, B, C, bias;
        } e[3];
        auto mk = [](int64_t xa, int64_t ya, int64_t xb, int64_t yb) {
            Edge d;
            d.A = -(yb - ya);
            d.B = xb - xa;
            d.C = -(d.B * ya) - d.A * xa;
            // A pixel centre exactly on the edge gives 0 and passes only with bias 0. Two
            // neighbours run their common edge in opposite directions, which flips the signs of A
            // and B, so just one of them gets bias 0 and owns that pixel.
            d.bias = (d.A > 0 || (d.A == 0 && d.B < 0)) ? 0 : 1;
            return d;
        };
        e[0] = mk(X0, Y0, X1, Y1);
        e[1] = mk(X1, Y1, X2, Y2);
        e[2] = mk(X2, Y2, X0, Y0);

        const int64_t minX = std::min({X0, X1, X2}), maxX = std::max({X0, X1, X2});
        const int64_t minY = std::min({Y0, Y1, Y2}), maxY = std::max({Y0, Y1, Y2});
        // Pixel centres lie at 16 * j + 8, so these are the first and last rows whose centre is
        // within the triangle's extent. For minY = 20 and maxY = 40 the rows are 1 (centre 24) to
        // 2 (centre 40).
        int64_t j0 = CeilDiv(minY - 8, 16), j1 = FloorDiv(maxY - 8, 16);
        int64_t bi0 = CeilDiv(minX - 8, 16), bi1 = FloorDiv(maxX - 8, 16);
        // Clamping to the clip rectangle keeps the row and column indices inside the image and the
        // depth buffer; the pixel loop makes no check of its own.
        j0 = std::max<int64_t>(j0, cy0_);
        j1 = std::min<int64_t>(j1, cy1_ - 1);
        bi0 = std::max<int64_t>(bi0, cx0_);
        bi1 = std::min<int64_t>(bi1, cx1_ - 1);
        if (j0 > j1 || bi0 > bi1) return;

        // Attribute planes over the pixel plane, from the snapped corners.
        const float x0 = float(X0) / 16.0f, y0 = float(Y0) / 16.0f;
        const float x1 = float(X1) / 16.0f, y1 = float(Y1) / 16.0f;
        const float x2 = float(X2) / 16.0f, y2 = float(Y2) / 16.0f;
        const float inv = 1.0f / ((x1 - x0) * (y2 - y0) - (y1 - y0) * (x2 - x0));
        // Finds how much a value changes per pixel in x and y so that the plane passes through all
        // three corners. The values are already divided by w, which makes them linear across the
        // screen.
        auto plane = [&](float q0, float q1, float q2, float& dx, float& dy) {
            dx = ((q1 - q0) * (y2 - y0) - (q2 - q0) * (y1 - y0)) * inv;
            dy = ((q2 - q0) * (x1 - x0) - (q1 - q0) * (x2 - x0)) * inv;
        };
        // The slots follow the order given at NA: 1/w, depth key, then the eight of SV::a. The
        // function run unpacks them by the same numbers, so a new attribute has to be added in all
        // these places.
        float q0[NA], ddx[NA], ddy[NA];
        {
            const float* a0 = v0.a;
            const float* a1 = v1.a;
            const float* a2 = v2.a;
            q0[0] = v0.iw;
            plane(v0.iw, v1.iw, v2.iw, ddx[0], ddy[0]);
            q0[1] = v0.dk;
            plane(v0.dk, v1.dk, v2.dk, ddx[1], ddy[1]);
            for (int k = 0; k < 8; ++k) {
                q0[2 + k] = a0[k];
                plane(a0[k], a1[k], a2[k], ddx[2 + k], ddy[2 + k]);
            }
        }

        Span sp;
        const Texture* tex = st.tex;
        // The texel list belongs to the texture, which must not change its decal settings while
        // the triangle is filled. Without a texture the size is set to 1 by 1 and the texels are
        // not read.
        sp.texels = tex ? tex->texels().data() : nullptr;
        sp.tw = tex ? tex->width() : 1;
        sp.th = tex ? tex->height() : 1;
        // A power of two has a single bit set, so size & (size - 1) is 0. Sample can then wrap
        // with a mask in place of a division.
        sp.pow2 = (sp.tw & (sp.tw - 1)) == 0 && (sp.th & (sp.th - 1)) == 0;
        sp.alpha = st.alpha;
        for (int k = 0; k < NA; ++k) sp.dx[k] = ddx[k];
        // Bit 1 is texture, bit 2 specular and bit 4 blending. The value picks one of eight
        // versions of run, so the choice is made once per row and not per pixel.
        const int kind = (tex ? 1 : 0) | (st.specular ? 2 : 0) | (blend ? 4 : 0);

        for (int64_t j = j0; j <= j1; ++j) {
            const int64_t Y = 16 * j + 8;
            int64_t i0 = bi0, i1 = bi1;
            bool empty = false;
            for (const Edge& d : e) {
                // Along row j the edge value is a * i + k, so each edge bounds the columns from
                // one side and the three together give one unbroken span. With a = 32, k = -40 and
                // bias 0 the first column is CeilDiv(40, 32) = 2: there the value is 24, at column
                // 1 it is still -8.
                const int64_t a = 16 * d.A;
                const int64_t k = 8 * d.A + d.B * Y + d.C;
                if (a > 0) {
                    i0 = std::max(i0, CeilDiv(d.bias - k, a));
                } else if (a < 0) {
                    i1 = std::min(i1, FloorDiv(k - d.bias, -a));
                } else if (k < d.bias) {
                    // A horizontal edge does not depend on the column, so the whole row is either
                    // in or out.
                    empty = true;
                }
            }
            if (empty || i0 > i1) continue;
            // The values are worked out anew at the first pixel centre of each row, so rounding
            // from the steps of one row does not carry over to the next.
            const float fx = float(i0) + 0.5f - x0, fy = float(j) + 0.5f - y0;
            float q[NA];
            for (int k = 0; k < NA; ++k) q[k] = q0[k] + ddx[k] * fx + ddy[k] * fy;
            const int row = int(j) + oy_;
            // Image rows are bpl_ bytes apart, depth rows stride_ floats. ox_ is negative when the
            // viewport begins left of the device; the clip rectangle then begins at -ox_, which
            // brings line[i] and zb[i] back inside the row.
            auto* line = reinterpret_cast<uint32_t*>(bits_ + size_t(row) * bpl_) + ox_;
            float* zb = depth_.data() + size_t(row) * size_t(stride_) + ox_;
            const int from = int(i0), to = int(i1);
            switch (kind) {
            case 0: run<false, false, false>(sp, q, line, zb, from, to); break;
            case 1: run<true, false, false>(sp, q, line, zb, from, to); break;
            case 2: run<false, true, false>(sp, q, line, zb, from, to); break;
            case 3: run<true, true, false>(sp, q, line, zb, from, to); break;
            case 4: run<false, false, true>(sp, q, line, zb, from, to); break;
            case 5: run<true, false, true>(sp, q, line, zb, from, to); break;
            case 6: run<false, true, true>(sp, q, line, zb, from, to); break;
            default: run<true, true, true>(sp, q, line, zb, from, to); break;
            }
        }
    }

    static constexpr int NA = 10;  // 1/w, depth key, u, v, diffuse r g b, specular r g b (each / w)
    // What run needs and what stays the same over the triangle; the start values of a row are
    // passed separately.
    struct Span {
        const uint32_t* texels = nullptr;
        int tw = 1, th = 1;
        bool pow2 = false;
        float alpha = 1;
        float dx[NA];
    };

    // Bilinear sample of a repeating texture: 0xAARRGGBB with alpha 0 where decal texels weigh in.
    static uint32_t Sample(const Span& sp, float u, float v) {
        // Texel centres lie at half positions, hence the -0.5. In a texture 4 wide, u = 0.5 gives
        // 1.5, which is midway between texels 1 and 2.
        const float fu = u * float(sp.tw) - 0.5f, fv = v * float(sp.th) - 0.5f;
        const float flu = std::floor(fu), flv = std::floor(fv);
        const int au = int((fu - flu) * 256.0f), av = int((fv - flv) * 256.0f);
        int iu, iv, iu1, iv1;
        if (sp.pow2) {
            const int64_t mu = sp.tw - 1, mv = sp.th - 1;
            // The mask also wraps negative positions: -1 & 3 is 3, the last texel of four.
            iu = int(int64_t(flu) & mu), iv = int(int64_t(flv) & mv);
            iu1 = int((iu + 1) & mu), iv1 = int((iv + 1) & mv);
        } else {
            // The remainder keeps the sign of a negative position, so the size is added back to
            // land inside the texture.
            iu = int(int64_t(flu) % sp.tw), iv = int(int64_t(flv) % sp.th);
            if (iu < 0) iu += sp.tw;
            if (iv < 0) iv += sp.th;
            iu1 = iu + 1 == sp.tw ? 0 : iu + 1;
            iv1 = iv + 1 == sp.th ? 0 : iv + 1;
        }
        const uint32_t* r0 = sp.texels + size_t(iv) * size_t(sp.tw);
        const uint32_t* r1 = sp.texels + size_t(iv1) * size_t(sp.tw);
        const uint32_t t00 = r0[iu], t10 = r0[iu1], t01 = r1[iu], t11 = r1[iu1];
        // The four weights are made by subtraction and therefore add up to exactly 256. With au
        // and av both 128 each weight is 64.
        const uint32_t w11 = uint32_t(au * av) >> 8, w10 = uint32_t(au) - w11, w01 = uint32_t(av) - w11;
        const uint32_t w00 = 256 - w10 - w01 - w11;
        // Two channels are weighted in one multiplication, each in its own 16 bits. The largest
        // sum is 255 * 256 = 65280, so nothing carries into the neighbour. For alpha and green the
        // result already sits in the right byte, which is why that sum is masked but not shifted.
        const uint32_t rb = ((t00 & 0xFF00FFu) * w00 + (t10 & 0xFF00FFu) * w10 + (t01 & 0xFF00FFu) * w01 +
                             (t11 & 0xFF00FFu) * w11) >> 8;
        const uint32_t ag = (((t00 >> 8) & 0xFF00FFu) * w00 + ((t10 >> 8) & 0xFF00FFu) * w10 +
                             ((t01 >> 8) & 0xFF00FFu) * w01 + ((t11 >> 8) & 0xFF00FFu) * w11);
        return (rb & 0xFF00FFu) | (ag & 0xFF00FF00u);
    }

    // Fills the columns from..to, both included. q holds the values at the centre of column from,
    // and line and zb are indexed by column. The template switches drop the unused work at compile
    // time.
    template <bool TEX, bool SPECULAR, bool BLEND>
    static void run(const Span& sp, float* q, uint32_t* line, float* zb, int from, int to) {
        float iw = q[0], dk = q[1], u = q[2], v = q[3], dr = q[4], dg = q[5], db = q[6], sr = q[7], sg = q[8],
              sb = q[9];
        const float* d = sp.dx;
        for (int i = from; i <= to; ++i) {
            // Nearer means larger, and an equal depth fails, so of two faces at the same depth the
            // one drawn first stays.
            if (dk > zb[i]) {
                // Dividing by the interpolated 1/w turns each value back into its true one. The
                // clamp catches small overshoots from the stepped sums.
                const float w = 1.0f / iw;
                float r = Clamp01(dr * w), g = Clamp01(dg * w), b = Clamp01(db * w);
                bool draw = true;
                if constexpr (TEX) {
                    const uint32_t t = Sample(sp, u * w, v * w);
                    const uint32_t ta = t >> 24;
                    // Texel alpha is 0 or 255, so the filtered alpha tells how much of the sample
                    // is not decal. An even half gives 128 * 255 / 256 = 127 and is left out, and
                    // then neither colour nor depth is written.
                    if (ta < 128) {
                        draw = false;
                    } else {
                        // Texels are premultiplied: a partly keyed sample is divided by its alpha.
                        const float un = ta >= 255 ? 1.0f / 255.0f : 1.0f / float(ta);
                        r *= float((t >> 16) & 0xFF) * un;
                        g *= float((t >> 8) & 0xFF) * un;
                        b *= float(t & 0xFF) * un;
                    }
                }
                if (draw) {
                    if constexpr (SPECULAR) {
                        // The highlight is added after the texture has been multiplied in, so it
                        // keeps the colour of light and material even on a dark texel.
                        r = std::min(1.0f, r + sr * w);
                        g = std::min(1.0f, g + sg * w);
                        b = std::min(1.0f, b + sb * w);
                    }
                    if constexpr (BLEND) {
                        const uint32_t dst = line[i];
                        const float a = sp.alpha;
                        r = float((dst >> 16) & 0xFF) / 255.0f * (1 - a) + r * a;
                        g = float((dst >> 8) & 0xFF) / 255.0f * (1 - a) + g * a;
                        b = float(dst & 0xFF) / 255.0f * (1 - a) + b * a;
                    } else {
                        // Blended pixels leave the depth as it is, so translucent faces behind one
                        // another all contribute.
                        zb[i] = dk;
                    }
                    // The colours are within 0..1 here, so adding 0.5 rounds to 0..255 and no
                    // channel spills into the next.
                    line[i] = 0xFF000000u | (uint32_t(r * 255.0f + 0.5f) << 16) | (uint32_t(g * 255.0f + 0.5f) << 8) |
                              uint32_t(b * 255.0f + 0.5f);
                }
            }
            // The steps stand outside the depth test, because hidden pixels must advance the
            // values too.
            iw += d[0];
            dk += d[1];
            if constexpr (TEX) {
                u += d[2];
                v += d[3];
            }
            dr += d[4];
            dg += d[5];
            db += d[6];
            if constexpr (SPECULAR) {
                sr += d[7];
                sg += d[8];
                sb += d[9];
            }
        }
    }

    QImage& img_;
    std::vector<float>& depth_;
    int stride_;
    uchar* bits_;
    qsizetype bpl_;
    int cx0_, cy0_, cx1_, cy1_;  // clip rectangle in viewport pixels
    int ox_, oy_;                // viewport origin on the device
};

// Undoes p * r + t. The transpose serves as the inverse of r, which requires r to be a pure
// rotation. The shift has to be turned back as well, hence -(t * transpose).
Transform3 Inverse(const Transform3& m) {
    Transform3 inv;
    inv.r = {m.r[0], m.r[3], m.r[6], m.r[1], m.r[4], m.r[7], m.r[2], m.r[5], m.r[8]};
    const Vec3 t = inv.rotate(m.t);
    inv.t = {-t.x, -t.y, -t.z};
    return inv;
}

float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// A vector too short to have a direction comes back as zero, and callers use that as their mark
// for having none.
Vec3 Norm(const Vec3& v) {
    const float l = std::sqrt(Dot(v, v));
    return l > 1e-20f ? Vec3{v.x / l, v.y / l, v.z / l} : Vec3{};
}

}  // namespace

// Draws the tree under scene as seen by the camera, on top of what the viewport holds; Clear has
// to be called first for a fresh picture. The tree is walked completely before the first face is
// lit, since a light may sit in a later frame than the mesh it shines on. The image and the depth
// buffer must have the same size.
void Viewport::Render(const Frame& scene) {
    if (!device_ || !camera_) return;
    QImage& img = device_->image();
    // The visible part of the viewport in its own pixels. With x_ = -10, a width of 100 and a
    // device 50 wide, columns 10 to 59 remain.
    const int cx0 = std::max(0, -x_), cy0 = std::max(0, -y_);
    const int cx1 = std::min(w_, img.width() - x_), cy1 = std::min(h_, img.height() - y_);
    if (cx0 >= cx1 || cy0 >= cy1) return;

    const Transform3 camInv = Inverse(camera_->world());
    const bool persp = projection_ == Projection::Perspective;
    const float sx = scaleX(), sy = scaleY(), hw = float(w_) / 2.0f, hh = float(h_) / 2.0f;

    // Lights and visuals of the whole tree, with their transforms.
    Lights lights;
    // A mesh to draw with its way to camera space. The pointer does not own the mesh: it is held
    // by its frame or by drawn below.
    struct Instance {
        const MeshBuilder* mb;
        Transform3 toCam;
        bool unlit = false;
    };
    std::vector<Instance> instances;
    // Visuals that work out their faces once every light is placed.
    std::vector<std::pair<const Visual*, Transform3>> derived;
    std::vector<std::pair<const Light*, Transform3>> lightPlaces;
    // A child's place is its local transform followed by its parent's world transform, so the
    // world transform is handed down the recursion.
    std::function<void(const Frame&, const Transform3&)> walk = [&](const Frame& f, const Transform3& world) {
        const Transform3 toCam = world.then(camInv);
        for (const auto& l : f.lights()) {
            lightPlaces.emplace_back(l.get(), world);
            const float r = ColorGetRed(l->color()), g = ColorGetGreen(l->color()), b = ColorGetBlue(l->color());
            switch (l->type()) {
            case LightType::Ambient:
                lights.ar += r, lights.ag += g, lights.ab += b;
                break;
            case LightType::Directional:
            case LightType::ParallelPoint: {
                // A directional light shines along the z axis of its frame. The sign is turned
                // below because the lighting needs the direction towards the light.
                const Vec3 d = Norm(toCam.rotate({0, 0, 1}));
                lights.lights.push_back({{-d.x, -d.y, -d.z}, r, g, b, false});
                break;
            }
            case LightType::Point:
            case LightType::Spot:
                // For these lights only the place is kept; the direction depends on the corner and
                // is worked out there.
                lights.lights.push_back({toCam.t, r, g, b, true});
                break;
            }
        }
        for (const auto& v : f.visuals()) instances.push_back({v.get(), toCam});
        for (const auto& v : f.derivedVisuals()) derived.emplace_back(v.get(), world);
        for (const auto& c : f.children()) walk(*c, c->local().then(world));
    };
    walk(scene, scene.world());
    std::vector<MeshBuilderPtr> drawn;  // kept alive while the instances point at them
    // Lets a derived visual ask where a light stands. The list is complete and no longer changes,
    // so the pointers stay valid. A light placed in several frames yields the first place found,
    // one outside the tree yields null.
    const Visual::LightPlace place = [&](const Light& l) -> const Transform3* {
        for (const auto& [light, world] : lightPlaces)
            if (light == &l) return &world;
        return nullptr;
    };
    for (const auto& [visual, world] : derived) {
        Visual::Drawn d = visual->Draw(world, place);
        if (!d.mesh) continue;
        // A mesh marked inScene already has world coordinates and needs only the camera step. The
        // bare pointer is taken before the shared pointer moves into drawn, which then keeps the
        // mesh alive through the translucent pass.
        instances.push_back({d.mesh.get(), d.inScene ? camInv : world.then(camInv), d.unlit});
        drawn.push_back(std::move(d.mesh));
    }

    Rasterizer raster(img, device_->depth(), cx0, cy0, cx1, cy1, x_, y_);
    std::vector<Translucent> translucent;
    std::vector<Vec3> pos, nrm;

    // Side planes of the guard band: keep x * sx <= (w / 2 + guard) * z * field.
    const float gx = (hw + kGuard) * field_, gy = (hh + kGuard) * field_;
    // The divisor of the projection, the same rule that Viewport::project uses.
    auto zOf = [persp](const CV& c) { return persp ? c.z : 1.0f; };

    const std::vector<LitLight> noLights;
    for (const Instance& inst : instances) {
        const MeshBuilder& mb = *inst.mb;
        pos.resize(mb.vertices().size());
        for (size_t i = 0; i < pos.size(); ++i) pos[i] = inst.toCam.apply(mb.vertices()[i]);
        nrm.resize(mb.normals().size());
        for (size_t i = 0; i < nrm.size(); ++i) nrm[i] = inst.toCam.rotate(mb.normals()[i]);
        const auto& uv = mb.texCoords();

        for (const FacePtr& fp : mb.faces()) {
            const Face& face = *fp;
            const auto& cs = face.corners();
            const int n = int(cs.size());
            if (n < 3) continue;
            // Face normal (clockwise side) and one-sided culling.
            Vec3 fn;
            // Sums over all edges, so a face whose first corners lie on one line still gets a
            // normal. Each corner's vertex index must be within the builder's vertex list.
            for (int i = 0; i < n; ++i) {
                const Vec3& a = pos[size_t(cs[size_t(i)].vertex)];
                const Vec3& b = pos[size_t(cs[size_t((i + 1) % n)].vertex)];
                fn.x += (a.y - b.y) * (a.z + b.z);
                fn.y += (a.z - b.z) * (a.x + b.x);
                fn.z += (a.x - b.x) * (a.y + b.y);
            }
            const Vec3& p0 = pos[size_t(cs[0].vertex)];
            // The eye is at the origin in perspective, so the sign tells whether it lies on the
            // outer side of the face's plane. In parallel projection all rays run along z and only
            // fn.z matters.
            const float facing = persp ? -Dot(fn, p0) : -fn.z;
            // Written as a negation so that faces seen edge-on, faces without area and NaN values
            // are dropped too.
            if (!(facing > 0)) continue;
            // Trivial rejection against the front, back and side planes.
            bool allNear = true, allFar = true, allL = true, allR = true, allT = true, allB = true;
            // A face is skipped only if all its corners lie beyond the same plane. The side tests
            // multiply by z and do not divide, so they also hold for corners behind the eye, which
            // have not been clipped yet.
            for (const auto& c : cs) {
                const Vec3& p = pos[size_t(c.vertex)];
                const float zz = persp ? p.z : 1.0f;
                allNear &= p.z < front_;
                allFar &= p.z > back_;
                allR &= p.x * sx > hw * zz * field_;
                allL &= -p.x * sx > hw * zz * field_;
                allT &= p.y * sy > hh * zz * field_;
                allB &= -p.y * sy > hh * zz * field_;
            }
            if (allNear || allFar || allL || allR || allT || allB) continue;
            fn = Norm(fn);

            const Color col = face.GetColor();
            const float fr = ColorGetRed(col), fg = ColorGetGreen(col), fb = ColorGetBlue(col);
            FaceStyle st;
            st.alpha = ColorGetAlpha(col);
            if (st.alpha <= 0.0f) continue;
            st.tex = face.GetTexture().get();
            if (st.tex && (st.tex->width() < 1 || st.tex->height() < 1)) st.tex = nullptr;
            const Material* mat = face.GetMaterial().get();
            // Ambient light gives no highlight, so at least one directional or placed light is
            // needed.
            st.specular = !inst.unlit && mat != nullptr && mat->power() > 0 && !lights.lights.empty();

            // Corners with their lighting, split into fans of at most kMaxPoly / 2.
            std::vector<CV> corners(static_cast<size_t>(n));
            for (int i = 0; i < n; ++i) {
                const auto& c = cs[size_t(i)];
                const Vec3& p = pos[size_t(c.vertex)];
                // A negative index turns into a huge number and fails the same test as one that is
                // too large. Both cases, and a normal of zero length, fall back to the face
                // normal.
                Vec3 nn = size_t(c.normal) < nrm.size() ? nrm[size_t(c.normal)] : Vec3{};
                nn = Norm(nn);
                if (nn == Vec3{}) nn = fn;
                float lr = lights.ar, lg = lights.ag, lb = lights.ab, sr = 0, sg = 0, sb = 0;
                if (inst.unlit) lr = lg = lb = 1;
                const Vec3 view = Norm(persp ? Vec3{-p.x, -p.y, -p.z} : Vec3{0, 0, -1});
                for (const LitLight& l : inst.unlit ? noLights : lights.lights) {
                    const Vec3 L = l.point ? Norm({l.v.x - p.x, l.v.y - p.y, l.v.z - p.z}) : l.v;
                    const float d = Dot(nn, L);
                    // A light behind the surface adds neither diffuse light nor a highlight.
                    if (d <= 0) continue;
                    lr += l.r * d, lg += l.g * d, lb += l.b * d;
                    if (st.specular) {
                        // The highlight is strongest where the normal lies midway between the
                        // directions to the light and to the eye; the material's power narrows it.
                        const Vec3 h = Norm({L.x + view.x, L.y + view.y, L.z + view.z});
                        const float s = std::pow(std::max(0.0f, Dot(nn, h)), mat->power());
                        const Vec3 sc = mat->specular();
                        sr += l.r * sc.x * s, sg += l.g * sc.y * s, sb += l.b * sc.z * s;
                    }
                }
                const auto t = size_t(c.vertex) < uv.size() ? uv[size_t(c.vertex)] : std::array<float, 2>{0, 0};
                // Clamped only after the multiplication, so strong light can still brighten a dim
                // face: colour 0.5 under light 1.6 gives 0.8.
                corners[size_t(i)] = {p.x, p.y, p.z, t[0], t[1], Clamp01(fr * lr), Clamp01(fg * lg), Clamp01(fb * lb),
                                      Clamp01(sr), Clamp01(sg), Clamp01(sb)};
            }

            // Each part holds corner 0 and up to 11 more, and the next part starts at the last
            // corner of the one before, so no triangle is lost. With 30 corners the parts take 1
            // to 11, 11 to 21 and 21 to 29.
            for (int start = 1; start + 1 < n; start += kMaxPoly / 2 - 2) {
                CV a[kMaxPoly], b[kMaxPoly];
                int m = 0;
                a[m++] = corners[0];
                for (int i = start; i < n && m < kMaxPoly / 2; ++i) a[m++] = corners[size_t(i)];
                // Front and back planes.
                m = ClipPoly(a, m, b, [&](const CV& c) { return front_ - c.z; });
                // After both cuts z is at least front_, which SetFront keeps above 0, so the later
                // divisions by z are defined. The two buffers swap roles at each cut and the
                // result ends up in a.
                m = ClipPoly(b, m, a, [&](const CV& c) { return c.z - back_; });
                if (m < 3) continue;
                // Guard band, only when a corner lies far outside.
                bool far = false;
                for (int i = 0; i < m; ++i) {
                    const float zz = zOf(a[i]);
                    far |= std::fabs(a[i].x * sx) > gx * zz || std::fabs(a[i].y * sy) > gy * zz;
                }
                // Corners just beyond the front plane can project extremely far out. Cutting at
                // the band keeps px within -4096 and the width plus 4096, so the snapped
                // coordinates and their products stay in range.
                if (far) {
                    m = ClipPoly(a, m, b, [&](const CV& c) { return c.x * sx - gx * zOf(c); });
                    m = ClipPoly(b, m, a, [&](const CV& c) { return -c.x * sx - gx * zOf(c); });
                    m = ClipPoly(a, m, b, [&](const CV& c) { return c.y * sy - gy * zOf(c); });
                    m = ClipPoly(b, m, a, [&](const CV& c) { return -c.y * sy - gy * zOf(c); });
                    if (m < 3) continue;
                }
                SV s[kMaxPoly];
                float keySum = 0;
                for (int i = 0; i < m; ++i) {
                    const CV& c = a[i];
                    const float w = zOf(c);
                    SV& v = s[i];
                    project({c.x, c.y, c.z}, v.px, v.py);
                    // In parallel projection this is 1, and the perspective-correct interpolation
                    // becomes a plain linear one.
                    v.iw = 1.0f / w;
                    v.dk = persp ? 1.0f / c.z : 2.0f - c.z / back_;
                    const float at[8] = {c.u, c.v, c.dr, c.dg, c.db, c.sr, c.sg, c.sb};
                    for (int k = 0; k < 8; ++k) v.a[k] = at[k] * v.iw;
                    keySum += c.z;
                }
                // Opaque parts can be drawn at once in any order, since the depth test sorts them
                // out. Blending depends on the order, so translucent parts wait for the sort.
                if (st.alpha < 1.0f) {
                    translucent.push_back({keySum / float(m), st, std::vector<SV>(s, s + m)});
                } else {
                    raster.polygon(s, m, st, false);
                }
            }
        }
    }

    // Farthest first by mean z. The sort is stable, so parts at the same depth keep the order in
    // which they were collected.
    std::stable_sort(translucent.begin(), translucent.end(),
                     [](const Translucent& p, const Translucent& q) { return p.key > q.key; });
    for (const Translucent& t : translucent) raster.polygon(t.poly.data(), int(t.poly.size()), t.style, true);
}

}  // namespace platform::rm3d
