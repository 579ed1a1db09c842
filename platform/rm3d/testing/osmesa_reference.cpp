/*
 * Draws a scene with Mesa's off-screen, fixed-function OpenGL, giving an image to hold another
 * renderer's output against, and measures how far two images agree on what is covered. The
 * constructor ties a context to a pixel buffer owned by Impl, and ok() tells whether drawing is
 * possible. draw() walks the frame tree once to gather lights and mesh instances in camera space,
 * draws the opaque faces at once and the translucent ones afterwards from far to near. image()
 * then copies the buffer, so it shows the result of the latest draw().
 */
#include "platform/rm3d/testing/osmesa_reference.h"

#include <GL/osmesa.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace platform::rm3d::testing {

// OpenGL entry points of Mesa's own library: looked up through OSMesa, so
// that no other OpenGL library loaded by the process answers the calls.
struct Gl {
    // The global functions serve only to supply the pointer types; calls go through these members.
    // The lookups run while Impl is being constructed, before a context exists, and a name that is
    // not found leaves a null pointer for complete() to catch.
    decltype(&::glAlphaFunc) glAlphaFunc = reinterpret_cast<decltype(&::glAlphaFunc)>(OSMesaGetProcAddress("glAlphaFunc"));
    decltype(&::glBegin) glBegin = reinterpret_cast<decltype(&::glBegin)>(OSMesaGetProcAddress("glBegin"));
    decltype(&::glBindTexture) glBindTexture = reinterpret_cast<decltype(&::glBindTexture)>(OSMesaGetProcAddress("glBindTexture"));
    decltype(&::glBlendFunc) glBlendFunc = reinterpret_cast<decltype(&::glBlendFunc)>(OSMesaGetProcAddress("glBlendFunc"));
    decltype(&::glClear) glClear = reinterpret_cast<decltype(&::glClear)>(OSMesaGetProcAddress("glClear"));
    decltype(&::glClearColor) glClearColor = reinterpret_cast<decltype(&::glClearColor)>(OSMesaGetProcAddress("glClearColor"));
    decltype(&::glColor4f) glColor4f = reinterpret_cast<decltype(&::glColor4f)>(OSMesaGetProcAddress("glColor4f"));
    decltype(&::glColorMaterial) glColorMaterial = reinterpret_cast<decltype(&::glColorMaterial)>(OSMesaGetProcAddress("glColorMaterial"));
    decltype(&::glCullFace) glCullFace = reinterpret_cast<decltype(&::glCullFace)>(OSMesaGetProcAddress("glCullFace"));
    decltype(&::glDepthFunc) glDepthFunc = reinterpret_cast<decltype(&::glDepthFunc)>(OSMesaGetProcAddress("glDepthFunc"));
    decltype(&::glDepthMask) glDepthMask = reinterpret_cast<decltype(&::glDepthMask)>(OSMesaGetProcAddress("glDepthMask"));
    decltype(&::glDisable) glDisable = reinterpret_cast<decltype(&::glDisable)>(OSMesaGetProcAddress("glDisable"));
    decltype(&::glEnable) glEnable = reinterpret_cast<decltype(&::glEnable)>(OSMesaGetProcAddress("glEnable"));
    decltype(&::glEnd) glEnd = reinterpret_cast<decltype(&::glEnd)>(OSMesaGetProcAddress("glEnd"));
    decltype(&::glFinish) glFinish = reinterpret_cast<decltype(&::glFinish)>(OSMesaGetProcAddress("glFinish"));
    decltype(&::glFrontFace) glFrontFace = reinterpret_cast<decltype(&::glFrontFace)>(OSMesaGetProcAddress("glFrontFace"));
    decltype(&::glFrustum) glFrustum = reinterpret_cast<decltype(&::glFrustum)>(OSMesaGetProcAddress("glFrustum"));
    decltype(&::glGenTextures) glGenTextures = reinterpret_cast<decltype(&::glGenTextures)>(OSMesaGetProcAddress("glGenTextures"));
    decltype(&::glLightModelfv) glLightModelfv = reinterpret_cast<decltype(&::glLightModelfv)>(OSMesaGetProcAddress("glLightModelfv"));
    decltype(&::glLightModeli) glLightModeli = reinterpret_cast<decltype(&::glLightModeli)>(OSMesaGetProcAddress("glLightModeli"));
    decltype(&::glLightfv) glLightfv = reinterpret_cast<decltype(&::glLightfv)>(OSMesaGetProcAddress("glLightfv"));
    decltype(&::glLoadIdentity) glLoadIdentity = reinterpret_cast<decltype(&::glLoadIdentity)>(OSMesaGetProcAddress("glLoadIdentity"));
    decltype(&::glLoadMatrixf) glLoadMatrixf = reinterpret_cast<decltype(&::glLoadMatrixf)>(OSMesaGetProcAddress("glLoadMatrixf"));
    decltype(&::glMaterialf) glMaterialf = reinterpret_cast<decltype(&::glMaterialf)>(OSMesaGetProcAddress("glMaterialf"));
    decltype(&::glMaterialfv) glMaterialfv = reinterpret_cast<decltype(&::glMaterialfv)>(OSMesaGetProcAddress("glMaterialfv"));
    decltype(&::glMatrixMode) glMatrixMode = reinterpret_cast<decltype(&::glMatrixMode)>(OSMesaGetProcAddress("glMatrixMode"));
    decltype(&::glNormal3f) glNormal3f = reinterpret_cast<decltype(&::glNormal3f)>(OSMesaGetProcAddress("glNormal3f"));
    decltype(&::glOrtho) glOrtho = reinterpret_cast<decltype(&::glOrtho)>(OSMesaGetProcAddress("glOrtho"));
    decltype(&::glPixelStorei) glPixelStorei = reinterpret_cast<decltype(&::glPixelStorei)>(OSMesaGetProcAddress("glPixelStorei"));
    decltype(&::glShadeModel) glShadeModel = reinterpret_cast<decltype(&::glShadeModel)>(OSMesaGetProcAddress("glShadeModel"));
    decltype(&::glTexCoord2f) glTexCoord2f = reinterpret_cast<decltype(&::glTexCoord2f)>(OSMesaGetProcAddress("glTexCoord2f"));
    decltype(&::glTexEnvi) glTexEnvi = reinterpret_cast<decltype(&::glTexEnvi)>(OSMesaGetProcAddress("glTexEnvi"));
    decltype(&::glTexImage2D) glTexImage2D = reinterpret_cast<decltype(&::glTexImage2D)>(OSMesaGetProcAddress("glTexImage2D"));
    decltype(&::glTexParameteri) glTexParameteri = reinterpret_cast<decltype(&::glTexParameteri)>(OSMesaGetProcAddress("glTexParameteri"));
    decltype(&::glVertex3f) glVertex3f = reinterpret_cast<decltype(&::glVertex3f)>(OSMesaGetProcAddress("glVertex3f"));
    decltype(&::glViewport) glViewport = reinterpret_cast<decltype(&::glViewport)>(OSMesaGetProcAddress("glViewport"));
    bool complete() const {
        // A pointer added above has to be added here as well, or ok() could report true with that
        // pointer null.
        return glAlphaFunc && glBegin && glBindTexture && glBlendFunc && glClear && glClearColor && glColor4f && glColorMaterial && glCullFace && glDepthFunc && glDepthMask && glDisable && glEnable && glEnd && glFinish && glFrontFace && glFrustum && glGenTextures && glLightModelfv && glLightModeli && glLightfv && glLoadIdentity && glLoadMatrixf && glMaterialf && glMaterialfv && glMatrixMode && glNormal3f && glOrtho && glPixelStorei && glShadeModel && glTexCoord2f && glTexEnvi && glTexImage2D && glTexParameteri && glVertex3f && glViewport;
    }
};

struct OsMesaReference::Impl {
    Gl g;
    OSMesaContext ctx = nullptr;
    int w = 0, h = 0;
    // Mesa renders straight into this memory once it is made current, so it must not be resized
    // while the context lives. It holds w * h pixels of 4 bytes.
    std::vector<unsigned char> buffer;
    // Keyed by address and filled once per texture: a Texture has to stay alive with unchanged
    // texels for as long as this object draws it.
    std::map<const Texture*, GLuint> textures;

    // Needs the context to be current. A cached texture is returned without being bound, so the
    // caller binds the id itself.
    GLuint texture(const Texture* t) {
        auto it = textures.find(t);
        if (it != textures.end()) return it->second;
        GLuint id = 0;
        g.glGenTextures(1, &id);
        g.glBindTexture(GL_TEXTURE_2D, id);
        std::vector<unsigned char> rgba(size_t(t->width()) * size_t(t->height()) * 4);
        const auto& texels = t->texels();
        // Texels are packed as 0xAARRGGBB and GL reads the bytes as R, G, B, A: 0xFF5A3C1E becomes
        // 5A 3C 1E FF. The alpha byte matters later, as the alpha test cuts holes by it.
        for (size_t i = 0; i < texels.size(); ++i) {
            rgba[4 * i] = (texels[i] >> 16) & 0xFF;
            rgba[4 * i + 1] = (texels[i] >> 8) & 0xFF;
            rgba[4 * i + 2] = texels[i] & 0xFF;
            rgba[4 * i + 3] = (texels[i] >> 24) & 0xFF;
        }
        g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        g.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // GL's default minifying filter expects mipmaps. Only level 0 is uploaded, so without this
        // line the texture would be incomplete and ignored.
        g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        textures[t] = id;
        return id;
    }
};

OsMesaReference::OsMesaReference(int width, int height) : d_(std::make_unique<Impl>()) {
    d_->w = width;
    d_->h = height;
    d_->buffer.assign(size_t(width) * size_t(height) * 4, 0);
    // 24 depth bits, with no stencil or accumulation buffer.
    d_->ctx = OSMesaCreateContextExt(OSMESA_RGBA, 24, 0, 0, nullptr);
    if (d_->ctx && OSMesaMakeCurrent(d_->ctx, d_->buffer.data(), GL_UNSIGNED_BYTE, width, height)) {
        // Puts row 0 at the top of the buffer, the order of QImage scan lines, so image() can copy
        // rows without flipping. The setting belongs to the current context, hence its place after
        // OSMesaMakeCurrent.
        OSMesaPixelStore(OSMESA_Y_UP, 0);
    } else if (d_->ctx) {
        // A context that cannot be made current is dropped, so a null ctx covers both ways of
        // failing.
        OSMesaDestroyContext(d_->ctx);
        d_->ctx = nullptr;
    }
}

OsMesaReference::~OsMesaReference() {
    // Runs before d_ is released, so the buffer outlives the context that points to it.
    if (d_->ctx) OSMesaDestroyContext(d_->ctx);
}

bool OsMesaReference::ok() const { return d_->ctx != nullptr && d_->g.complete(); }

namespace {

// Valid for rotation and translation without scale: the inverse rotation is then the transpose,
// and the inverse translation is the old one rotated back and negated. With no rotation, t = (0,
// 0, 5) gives (0, 0, -5).
Transform3 Inverse(const Transform3& m) {
    Transform3 inv;
    inv.r = {m.r[0], m.r[3], m.r[6], m.r[1], m.r[4], m.r[7], m.r[2], m.r[5], m.r[8]};
    const Vec3 t = inv.rotate(m.t);
    inv.t = {-t.x, -t.y, -t.z};
    return inv;
}

// Camera space (left-handed, looking along +z) into OpenGL's eye space (looking along -z).
void LoadEye(const Gl& g, const Transform3& toCam) {
    GLfloat m[16] = {};
    // GL matrices are stored by column, so row j of r fills column j. Negating the component i ==
    // 2 flips the depth axis: a point at camera z = 5 ends up at eye z = -5.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) m[j * 4 + i] = toCam.r[size_t(j * 3 + i)] * (i == 2 ? -1.0f : 1.0f);
    m[12] = toCam.t.x;
    m[13] = toCam.t.y;
    m[14] = -toCam.t.z;
    m[15] = 1;
    g.glLoadMatrixf(m);
}

}  // namespace

QImage OsMesaReference::render(const Viewport& vp, const Frame& scene) {
    draw(vp, scene);
    return image();
}

void OsMesaReference::draw(const Viewport& vp, const Frame& scene) {
    // Without a usable context the buffer keeps its zeros, and image() returns a black picture.
    if (!ok()) return;
    const Gl& g = d_->g;
    // Another instance may have made its own context current on this thread in the meantime.
    OSMesaMakeCurrent(d_->ctx, d_->buffer.data(), GL_UNSIGNED_BYTE, d_->w, d_->h);
    const float w = float(vp.GetWidth()), h = float(vp.GetHeight());
    g.glViewport(0, 0, d_->w, d_->h);
    const Color bg = const_cast<Frame&>(scene).GetScene()->GetSceneBackground();
    g.glClearColor(ColorGetRed(bg), ColorGetGreen(bg), ColorGetBlue(bg), 1);
    g.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    g.glMatrixMode(GL_PROJECTION);
    g.glLoadIdentity();
    const float n = vp.GetFront(), f = vp.GetBack();
    // Half the visible width and height at distance 1. For a width of 640, a field of 0.5 and a
    // scaleX of 320, xr is 320 * 0.5 / 320 = 0.5.
    const float xr = (w / 2) * vp.GetField() / vp.scaleX(), yr = (h / 2) * vp.GetField() / vp.scaleY();
    if (vp.GetProjection() == Projection::Perspective) {
        // glFrustum takes its extents on the near plane, hence the factor n; the parallel
        // projection has the same extent at every depth.
        g.glFrustum(-xr * n, xr * n, -yr * n, yr * n, n, f);
    } else {
        g.glOrtho(-xr, xr, -yr, yr, n, f);
    }
    g.glMatrixMode(GL_MODELVIEW);
    g.glEnable(GL_DEPTH_TEST);
    g.glDepthFunc(GL_LESS);
    g.glDepthMask(GL_TRUE);
    g.glEnable(GL_CULL_FACE);
    // Front faces are clockwise on screen. The depth flip in LoadEye leaves x and y alone, so the
    // winding seen by the viewer is the one the meshes were built with.
    g.glFrontFace(GL_CW);
    g.glCullFace(GL_BACK);
    g.glShadeModel(GL_SMOOTH);
    g.glEnable(GL_LIGHTING);
    // Adds highlights after texturing, so that a dark texel does not dim them.
    g.glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
    g.glLightModeli(GL_LIGHT_MODEL_LOCAL_VIEWER, GL_TRUE);
    g.glEnable(GL_COLOR_MATERIAL);
    // Lets the glColor4f call in drawFace set the ambient and diffuse material of each face.
    g.glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    g.glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    g.glDisable(GL_BLEND);
    g.glDisable(GL_ALPHA_TEST);
    g.glAlphaFunc(GL_GREATER, 0.5f);

    const Transform3 camInv = Inverse(vp.GetCamera()->world());
    struct Instance {
        const MeshBuilder* mb;
        Transform3 toCam;
    };
    std::vector<Instance> instances;
    // Starts from black and replaces GL's own default global ambient. The ambient lights of all
    // frames are summed here.
    GLfloat ambient[4] = {0, 0, 0, 1};
    int light = 0;
    // GL transforms a light position by the modelview matrix in force at the call. With the
    // identity loaded, walk can pass positions already in eye space.
    g.glLoadIdentity();
    std::function<void(const Frame&, const Transform3&)> walk = [&](const Frame& fr, const Transform3& world) {
        const Transform3 toCam = world.then(camInv);
        for (const auto& l : fr.lights()) {
            const GLfloat c[4] = {ColorGetRed(l->color()), ColorGetGreen(l->color()), ColorGetBlue(l->color()), 1};
            if (l->type() == LightType::Ambient) {
                for (int k = 0; k < 3; ++k) ambient[k] += c[k];
                continue;
            }
            // GL guarantees eight lights. Further ones are dropped, but ambient lights do not use
            // up a slot and still count after the eighth.
            if (light >= 8) continue;
            const GLenum id = GL_LIGHT0 + GLenum(light++);
            g.glEnable(id);
            const GLfloat none[4] = {0, 0, 0, 1};
            g.glLightfv(id, GL_AMBIENT, none);
            g.glLightfv(id, GL_DIFFUSE, c);
            g.glLightfv(id, GL_SPECULAR, c);
            if (l->type() == LightType::Directional || l->type() == LightType::ParallelPoint) {
                const Vec3 d = toCam.rotate({0, 0, 1});
                // GL wants the direction towards the light, so d is negated and then its z is
                // flipped for eye space. A light shining along the camera's view, d = (0, 0, 1),
                // becomes (0, 0, 1, 0), behind the viewer.
                const GLfloat pos[4] = {-d.x, -d.y, d.z, 0};
                g.glLightfv(id, GL_POSITION, pos);
            } else {
                // Every remaining type is drawn as a point light at its frame's origin, with GL's
                // defaults of no falloff and no cone.
                const GLfloat pos[4] = {toCam.t.x, toCam.t.y, -toCam.t.z, 1};
                g.glLightfv(id, GL_POSITION, pos);
            }
        }
        for (const auto& v : fr.visuals()) instances.push_back({v.get(), toCam});
        for (const auto& c : fr.children()) walk(*c, c->local().then(world));
    };
    walk(scene, scene.world());
    // Light state persists in the context, so lights switched on by an earlier draw with more of
    // them must be turned off.
    for (int k = light; k < 8; ++k) g.glDisable(GL_LIGHT0 + GLenum(k));
    g.glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);

    const Texture* bound = nullptr;
    bool texturing = false;
    auto drawFace = [&](const MeshBuilder& mb, const Face& face) {
        const Texture* t = face.GetTexture().get();
        if (t != bound || (t != nullptr) != texturing) {
            if (t) {
                g.glEnable(GL_TEXTURE_2D);
                g.glBindTexture(GL_TEXTURE_2D, d_->texture(t));
            } else {
                g.glDisable(GL_TEXTURE_2D);
            }
            bound = t;
            texturing = t != nullptr;
        }
        const Color col = face.GetColor();
        const float alpha = ColorGetAlpha(col);
        // Holes are cut by the alpha test only on opaque faces; a translucent face goes through
        // blending instead.
        if (t && t->decalTransparency() && alpha >= 1.0f) {
            g.glEnable(GL_ALPHA_TEST);
        } else {
            g.glDisable(GL_ALPHA_TEST);
        }
        const Material* m = face.GetMaterial().get();
        const GLfloat black[4] = {0, 0, 0, 1};
        if (m && m->power() > 0) {
            const GLfloat highlight[4] = {m->specular().x, m->specular().y, m->specular().z, 1};
            g.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, highlight);
            // GL rejects a shininess above 128 and would keep the previous value.
            g.glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::min(128.0f, m->power()));
        } else {
            g.glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, black);
        }
        g.glColor4f(ColorGetRed(col), ColorGetGreen(col), ColorGetBlue(col), alpha);
        const auto& cs = face.corners();
        Vec3 fn;
        // Newell's sum gives a normal from all the corners, not just three, with a length of twice
        // the area. For the unit quad (0,1,0), (1,1,0), (1,0,0), (0,0,0) it is (0, 0, -2),
        // pointing to the side from which the corners run clockwise.
        for (size_t i = 0; i < cs.size(); ++i) {
            const Vec3& a = mb.vertices()[size_t(cs[i].vertex)];
            const Vec3& b = mb.vertices()[size_t(cs[(i + 1) % cs.size()].vertex)];
            fn.x += (a.y - b.y) * (a.z + b.z);
            fn.y += (a.z - b.z) * (a.x + b.x);
            fn.z += (a.x - b.x) * (a.y + b.y);
        }
        // A fan covers the face correctly only if its corners form a convex polygon.
        g.glBegin(GL_TRIANGLE_FAN);
        for (const auto& c : cs) {
            // A negative index turns into a huge size_t and fails the range test too. Missing and
            // zero normals both fall back to the face normal.
            Vec3 nn = size_t(c.normal) < mb.normals().size() ? mb.normals()[size_t(c.normal)] : Vec3{};
            if (nn == Vec3{}) nn = fn;
            const float len = std::sqrt(nn.x * nn.x + nn.y * nn.y + nn.z * nn.z);
            // GL_NORMALIZE is not enabled, so unit length has to be ensured here. The test avoids
            // dividing by zero for a face without area.
            if (len > 0) g.glNormal3f(nn.x / len, nn.y / len, nn.z / len);
            const auto& uv = mb.texCoords()[size_t(c.vertex)];
            g.glTexCoord2f(uv[0], uv[1]);
            const Vec3& p = mb.vertices()[size_t(c.vertex)];
            // glVertex3f takes up the current normal and texture coordinate, so it has to come
            // last.
            g.glVertex3f(p.x, p.y, p.z);
        }
        g.glEnd();
    };

    struct Late {
        float key;
        size_t inst;
        const Face* face;
    };
    std::vector<Late> late;
    for (size_t i = 0; i < instances.size(); ++i) {
        const Instance& in = instances[i];
        LoadEye(g, in.toCam);
        for (const auto& fp : in.mb->faces()) {
            // Faces that have no area to fill or are fully transparent are left out of both
            // passes.
            if (fp->GetVertexCount() < 3 || ColorGetAlpha(fp->GetColor()) <= 0) continue;
            if (ColorGetAlpha(fp->GetColor()) < 1.0f) {
                // The sort key is the mean camera depth of the corners: depths 4, 4, 6, 6 give 5.
                float z = 0;
                for (const auto& c : fp->corners()) z += in.toCam.apply(in.mb->vertices()[size_t(c.vertex)]).z;
                late.push_back({z / float(fp->GetVertexCount()), i, fp.get()});
                continue;
            }
            drawFace(*in.mb, *fp);
        }
    }
    // Farthest first, as blending needs what lies behind to be drawn already. Faces with equal
    // keys keep their order in the scene.
    std::stable_sort(late.begin(), late.end(), [](const Late& a, const Late& b) { return a.key > b.key; });
    g.glEnable(GL_BLEND);
    g.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Translucent faces are still tested against the opaque depths but do not write their own, so
    // one pane cannot hide another.
    g.glDepthMask(GL_FALSE);
    for (const Late& l : late) {
        // Neighbours in the sorted list may belong to different meshes, so the matrix is loaded
        // for each face.
        LoadEye(g, instances[l.inst].toCam);
        drawFace(*instances[l.inst].mb, *l.face);
    }
    // glClear obeys the depth mask, and the next draw clears before it sets the mask; left off,
    // the old depths would survive.
    g.glDepthMask(GL_TRUE);
    // Completes the rendering, so that the buffer holds the whole picture when image() reads it.
    g.glFinish();
}

QImage OsMesaReference::image() const {
    QImage out(d_->w, d_->h, QImage::Format_RGB32);
    for (int y = 0; y < d_->h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const unsigned char* src = d_->buffer.data() + size_t(y) * size_t(d_->w) * 4;
        for (int x = 0; x < d_->w; ++x) line[x] = qRgb(src[4 * x], src[4 * x + 1], src[4 * x + 2]);
    }
    return out;
}

// Returns the share of pixels, 0 to 1, on which both images agree about being background or not;
// differing colours on covered pixels do not count against them. With 150 mismatches in 100 x 100
// pixels the result is 0.985. Null images or unequal sizes give 0.
double CoverageAgreement(const QImage& a, const QImage& b, QRgb background) {
    if (a.size() != b.size() || a.isNull()) return 0;
    // The alpha byte is masked off on both sides, but the colour must match exactly for a pixel to
    // count as background.
    const QRgb bg = background & 0xFFFFFF;
    qint64 agree = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool ca = (a.pixel(x, y) & 0xFFFFFF) != bg, cb = (b.pixel(x, y) & 0xFFFFFF) != bg;
            agree += ca == cb;
        }
    return double(agree) / double(qint64(a.width()) * a.height());
}

}  // namespace platform::rm3d::testing
