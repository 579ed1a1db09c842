// The ".x" writer of the mesh builder: the published DirectX file format,
// version 3.2 with 32-bit floats, in text or binary form.
//
// One Mesh object holds the builder: its vertices and faces, then (as the
// options ask) MeshMaterialList with one Material per distinct face colour,
// power and texture (TextureFilename holds the picture's file name without
// folder, since the exports copy the pictures beside the file), MeshNormals,
// MeshTextureCoords and MeshFaceWraps. The binary form writes the same
// objects as tokens: names, braces, integer lists and float lists; the
// templates are tokenised from their text.
#include "platform/rm3d/rm3d.h"

#include "base/record_file.h"
#include "base/run_error.h"

#include <QtCore/QByteArray>
#include <QtCore/QFileInfo>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <tuple>

namespace platform::rm3d {

namespace {

// The published templates of the objects written.
const char* const kTemplates[] = {
    "template Header {\n <3D82AB43-62DA-11cf-AB39-0020AF71E433>\n WORD major;\n WORD minor;\n DWORD flags;\n}\n",
    "template Vector {\n <3D82AB5E-62DA-11cf-AB39-0020AF71E433>\n FLOAT x;\n FLOAT y;\n FLOAT z;\n}\n",
    "template Coords2d {\n <F6F23F44-7686-11cf-8F52-0040333594A3>\n FLOAT u;\n FLOAT v;\n}\n",
    "template ColorRGBA {\n <35FF44E0-6C7C-11cf-8F52-0040333594A3>\n FLOAT red;\n FLOAT green;\n FLOAT blue;\n "
    "FLOAT alpha;\n}\n",
    "template ColorRGB {\n <D3E16E81-7835-11cf-8F52-0040333594A3>\n FLOAT red;\n FLOAT green;\n FLOAT blue;\n}\n",
    "template Boolean {\n <4885AE61-78E8-11cf-8F52-0040333594A3>\n DWORD truefalse;\n}\n",
    "template Boolean2d {\n <4885AE63-78E8-11cf-8F52-0040333594A3>\n Boolean u;\n Boolean v;\n}\n",
    "template Material {\n <3D82AB4D-62DA-11cf-AB39-0020AF71E433>\n ColorRGBA faceColor;\n FLOAT power;\n "
    "ColorRGB specularColor;\n ColorRGB emissiveColor;\n [...]\n}\n",
    "template TextureFilename {\n <A42790E1-7810-11cf-8F52-0040333594A3>\n STRING filename;\n}\n",
    "template MeshFace {\n <3D82AB5F-62DA-11cf-AB39-0020AF71E433>\n DWORD nFaceVertexIndices;\n "
    "array DWORD faceVertexIndices[nFaceVertexIndices];\n}\n",
    "template MeshFaceWraps {\n <4885AE62-78E8-11cf-8F52-0040333594A3>\n DWORD nFaceWrapValues;\n "
    "array Boolean2d faceWrapValues[nFaceWrapValues];\n}\n",
    "template MeshTextureCoords {\n <F6F23F40-7686-11cf-8F52-0040333594A3>\n DWORD nTextureCoords;\n "
    "array Coords2d textureCoords[nTextureCoords];\n}\n",
    "template MeshMaterialList {\n <F6F23F42-7686-11cf-8F52-0040333594A3>\n DWORD nMaterials;\n "
    "DWORD nFaceIndexes;\n array DWORD faceIndexes[nFaceIndexes];\n [Material]\n}\n",
    "template MeshNormals {\n <F6F23F43-7686-11cf-8F52-0040333594A3>\n DWORD nNormals;\n "
    "array Vector normals[nNormals];\n DWORD nFaceNormals;\n array MeshFace faceNormals[nFaceNormals];\n}\n",
    "template Mesh {\n <3D82AB44-62DA-11cf-AB39-0020AF71E433>\n DWORD nVertices;\n array Vector vertices[nVertices];\n "
    "DWORD nFaces;\n array MeshFace faces[nFaces];\n [...]\n}\n",
};

// Binary tokens.
enum Token : uint16_t {
    // These numbers go into the file as they stand, each as a 16-bit word, so they are part of the
    // format and must not be renumbered.
    TName = 1, TString = 2, TInteger = 3, TGuid = 5, TIntegerList = 6, TFloatList = 7,
    TOBrace = 10, TCBrace = 11, TOParen = 12, TCParen = 13, TOBracket = 14, TCBracket = 15,
    TOAngle = 16, TCAngle = 17, TDot = 18, TComma = 19, TSemicolon = 20, TTemplate = 31,
    TWord = 40, TDword = 41, TFloat = 42, TDouble = 43, TChar = 44, TUChar = 45, TSWord = 46,
    TSDWord = 47, TVoid = 48, TLpStr = 49, TUnicode = 50, TCString = 51, TArray = 52,
};

// The form-independent writer: each object is a name, braces, and runs of
// integers and floats; a run is one list token in binary form.
class XOut {
public:
    explicit XOut(bool binary) : binary_(binary) {
        // The signature is 16 characters in both forms. In binary the first token follows it
        // directly; only the text form has a line end after it.
        out_ = binary ? QByteArray("xof 0302bin 0032") : QByteArray("xof 0302txt 0032\n");
    }
    // Open to direct appending, for what does not fit the methods below: the template texts and
    // the single bytes of a GUID.
    QByteArray& bytes() { return out_; }

    // Low byte first, whatever the machine's own order; dword() builds on it with the low half
    // first, so 0x12345678 becomes 78 56 34 12.
    void word(uint16_t v) { out_.append(char(v & 0xFF)).append(char(v >> 8)); }
    void dword(uint32_t v) { word(uint16_t(v & 0xFFFF)), word(uint16_t(v >> 16)); }
    // The length stands in front, with no terminator after the characters: "Mesh" takes 2 + 4 + 4
    // = 10 bytes.
    void name(const QByteArray& n) {
        word(TName);
        dword(uint32_t(n.size()));
        out_.append(n);
    }

    // Each begin() needs its end(): the binary form closes the brace by it, and the text form
    // takes its indentation, one blank per open object, from the depth.
    void begin(const char* object) {
        if (binary_) {
            name(object);
            word(TOBrace);
        } else {
            indent();
            out_.append(object).append(" {\n");
        }
        ++depth_;
    }
    void end() {
        --depth_;
        if (binary_) {
            word(TCBrace);
        } else {
            indent();
            out_.append("}\n");
        }
    }
    // Integers as one run: in text, `groups` gives how many values stand on
    // one line (e.g. a face: its count and its indexes).
    void ints(const std::vector<uint32_t>& v) {
        // Nothing is written in text form, here or in floats(). Text needs separators that depend
        // on the object, so Save() lays those values out itself with line().
        if (binary_) {
            word(TIntegerList);
            dword(uint32_t(v.size()));
            for (uint32_t x : v) dword(x);
        }
    }
    void floats(const std::vector<float>& v) {
        if (binary_) {
            word(TFloatList);
            dword(uint32_t(v.size()));
            for (float f : v) {
                uint32_t bits;
                // Copies the bits unchanged, so the binary form loses no precision: 1.0 is
                // 0x3F800000 and goes out as 00 00 80 3F.
                std::memcpy(&bits, &f, 4);
                dword(bits);
            }
        }
    }
    void string(const QByteArray& s) {
        if (binary_) {
            word(TString);
            dword(uint32_t(s.size()));
            out_.append(s);
            // The string token is followed by its separator as a token of its own, matching the
            // semicolon after the closing quote in text.
            word(TSemicolon);
        } else {
            indent();
            out_.append('"').append(s).append("\";\n");
        }
    }
    // Does not look at the form, so it is for text output only. If the text has line breaks
    // inside, only its first line is indented.
    void line(const QByteArray& text) {
        indent();
        out_.append(text).append('\n');
    }
    bool binary() const { return binary_; }

private:
    void indent() { out_.append(QByteArray(depth_, ' ')); }
    QByteArray out_;
    bool binary_;
    int depth_ = 0;
};

QByteArray Num(float f) {
    // Fixed notation with a point, whatever the locale, and no exponent. Six decimals mean that
    // 0.0000001 is written as 0.000000 in text, while the binary form keeps it.
    QByteArray t = QByteArray::number(double(f), 'f', 6);
    return t;
}

// A template text as binary tokens.
void TokeniseTemplate(XOut& x, const char* text) {
    // Case matters here: "array" and "void" are keywords in lower case, the types in capitals. A
    // word not in this table is written as a name.
    static const std::map<QByteArray, Token> keywords = {
        {"template", TTemplate}, {"WORD", TWord},   {"DWORD", TDword},   {"FLOAT", TFloat},
        {"DOUBLE", TDouble},     {"CHAR", TChar},   {"UCHAR", TUChar},   {"SWORD", TSWord},
        {"SDWORD", TSDWord},     {"void", TVoid},   {"STRING", TLpStr},  {"UNICODE", TUnicode},
        {"CSTRING", TCString},   {"array", TArray},
    };
    const QByteArray s(text);
    qsizetype i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == ' ' || c == '\n') {
            ++i;
        } else if (c == '<') {
            const qsizetype close = s.indexOf('>', i);
            // Without the dashes 32 hex digits remain, which makes the fixed offsets below work.
            // This relies on each '<' having its '>', as it has in kTemplates.
            const QByteArray g = s.mid(i + 1, close - i - 1).replace("-", "");
            bool ok = false;
            x.word(TGuid);
            // The first three groups are numbers and go out low byte first; the last eight bytes
            // keep their written order. 3D82AB43-62DA-11cf-AB39-0020AF71E433 becomes 43 AB 82 3D,
            // DA 62, CF 11, AB 39 00 20 AF 71 E4 33.
            x.dword(g.mid(0, 8).toUInt(&ok, 16));
            x.word(uint16_t(g.mid(8, 4).toUInt(&ok, 16)));
            x.word(uint16_t(g.mid(12, 4).toUInt(&ok, 16)));
            for (int b = 0; b < 8; ++b) x.bytes().append(char(g.mid(16 + 2 * b, 2).toUInt(&ok, 16)));
            i = close + 1;
        } else if (std::isalpha(static_cast<unsigned char>(c))) {
            // Takes the longest run, digits included, so "Coords2d" stays one name. "DWORD
            // nFaces;" becomes the DWORD token, the name nFaces and a semicolon token.
            qsizetype j = i;
            while (j < s.size() && (std::isalnum(static_cast<unsigned char>(s[j])) || s[j] == '_')) ++j;
            const QByteArray word = s.mid(i, j - i);
            const auto k = keywords.find(word);
            if (k != keywords.end())
                x.word(k->second);
            else
                x.name(word);
            i = j;
        } else {
            // One token per character: "[...]" gives five, the bracket, three dots and the closing
            // bracket. A character not listed is passed over.
            switch (c) {
            case '{': x.word(TOBrace); break;
            case '}': x.word(TCBrace); break;
            case '[': x.word(TOBracket); break;
            case ']': x.word(TCBracket); break;
            case '.': x.word(TDot); break;
            case ';': x.word(TSemicolon); break;
            case ',': x.word(TComma); break;
            default: break;
            }
            ++i;
        }
    }
}

QByteArray FilePart(const QString& path) {
    QString p = path;
    // Folders are cut off for both kinds of slash, so "art\wood.png" and "art/wood.png" both give
    // "wood.png". Without a slash lastIndexOf() returns -1, and adding 1 keeps the whole name.
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1).trimmed().toLocal8Bit();
}

}  // namespace

void MeshBuilder::Save(const QString& path, XFormat format, int options) const {
    const bool binary = format == XFormat::Binary;
    XOut x(binary);

    // The template texts are already in file form, so the text output takes them as they are; only
    // the binary output has to break them into tokens.
    if (options & kXSaveTemplates) {
        for (const char* t : kTemplates) {
            if (binary)
                TokeniseTemplate(x, t);
            else
                x.bytes().append('\n').append(t);
        }
        if (!binary) x.bytes().append('\n');
    }
    // Header: version 1.0, flags 1.
    x.begin("Header");
    // The three header fields can share one integer list in binary. The text carries its own line
    // breaks, with one blank after each to match the depth of 1.
    if (binary)
        x.ints({1, 0, 1});
    else
        x.line("1;\n 0;\n 1;");
    x.end();

    // Faces with at least three corners, in their order.
    std::vector<const Face*> faces;
    for (const FacePtr& f : faces_)
        if (f->GetVertexCount() >= 3) faces.push_back(f.get());
    const int nv = int(vertices_.size());
    const int nf = int(faces.size());
    // Added up and not reset here, so the count runs on over several saves. It grows before the
    // rows are written, and again in the material and normal sections.
    XSaveRowsTried += nv + nf;

    x.begin("Mesh");
    // vertices
    if (binary) {
        // The vertex count needs a list of its own because floats follow it; the face count can
        // then open the list with the faces. One triangle gives {3}, nine floats and {1, 3, 0, 1,
        // 2}.
        x.ints({uint32_t(nv)});
        std::vector<float> v;
        v.reserve(size_t(nv) * 3);
        for (const Vec3& p : vertices_) v.insert(v.end(), {p.x, p.y, p.z});
        x.floats(v);
        std::vector<uint32_t> f{uint32_t(nf)};
        for (const Face* face : faces) {
            f.push_back(uint32_t(face->GetVertexCount()));
            for (const auto& c : face->corners()) f.push_back(uint32_t(c.vertex));
        }
        x.ints(f);
    } else {
        x.line(QByteArray::number(nv) + ";");
        for (int i = 0; i < nv; ++i) {
            const Vec3& p = vertices_[size_t(i)];
            // A semicolon closes each number, then a comma separates this vertex from the next or
            // a further semicolon ends the array: "0.000000;1.000000;2.000000;," and ";;" on the
            // last one.
            x.line(Num(p.x) + ";" + Num(p.y) + ";" + Num(p.z) + ";" + (i + 1 < nv ? "," : ";"));
        }
        x.line(QByteArray::number(nf) + ";");
        for (int i = 0; i < nf; ++i) {
            // A face is its corner count and its indexes, such as "3;0,1,2;,", with ";;" at the
            // end of the last. Commas stand only between indexes.
            QByteArray l = QByteArray::number(faces[size_t(i)]->GetVertexCount()) + ";";
            const auto& cs = faces[size_t(i)]->corners();
            for (size_t k = 0; k < cs.size(); ++k) l += QByteArray::number(cs[k].vertex) + (k + 1 < cs.size() ? "," : "");
            x.line(l + ";" + (i + 1 < nf ? "," : ";"));
        }
    }

    if (options & kXSaveMaterials) {
        // One material per distinct (colour, power, specular, texture), in order of first use.
        using Key = std::tuple<Color, float, float, float, float, const Texture*>;
        std::map<Key, uint32_t> index;
        std::vector<const Face*> firstOf;
        std::vector<uint32_t> faceMaterial;
        for (const Face* f : faces) {
            ++XSaveRowsTried;
            const MaterialPtr& m = f->GetMaterial();
            const Vec3 spec = m ? m->specular() : Vec3{0, 0, 0};
            const Key key{f->GetColor(), m ? m->power() : 0.0f, spec.x, spec.y, spec.z, f->GetTexture().get()};
            // The next free number is used only if the key is new. Faces in red, blue, red give
            // the indexes 0, 1, 0, and firstOf holds the first two faces, each standing for its
            // material below.
            auto [it, added] = index.try_emplace(key, uint32_t(firstOf.size()));
            if (added) firstOf.push_back(f);
            faceMaterial.push_back(it->second);
        }
        x.begin("MeshMaterialList");
        if (binary) {
            // Both counts and the indexes form one list; the example above gives {2, 3, 0, 1, 0}.
            std::vector<uint32_t> l{uint32_t(firstOf.size()), uint32_t(nf)};
            l.insert(l.end(), faceMaterial.begin(), faceMaterial.end());
            x.ints(l);
        } else {
            x.line(QByteArray::number(qsizetype(firstOf.size())) + ";");
            x.line(QByteArray::number(nf) + ";");
            for (int i = 0; i < nf; ++i)
                x.line(QByteArray::number(faceMaterial[size_t(i)]) + (i + 1 < nf ? "," : ";;"));
            // The loop writes the closing separator with the last face, so an empty list has to
            // get it here.
            if (nf == 0) x.line(";");
        }
        // The order must be that of firstOf, since the indexes just written refer to the materials
        // by position.
        for (const Face* f : firstOf) {
            const Color c = f->GetColor();
            const MaterialPtr& m = f->GetMaterial();
            const float power = m ? m->power() : 0.0f;
            const Vec3 spec = m ? m->specular() : Vec3{0, 0, 0};
            // Follows the Material template field by field: four of face colour, one of power,
            // three of specular and three of emissive colour, the last all 0. That makes 11
            // floats.
            const std::vector<float> values{ColorGetRed(c), ColorGetGreen(c), ColorGetBlue(c), ColorGetAlpha(c), power,
                                            spec.x, spec.y, spec.z, 0, 0, 0};
            x.begin("Material");
            if (binary) {
                x.floats(values);
            } else {
                x.line(Num(values[0]) + ";" + Num(values[1]) + ";" + Num(values[2]) + ";" + Num(values[3]) + ";;");
                x.line(Num(power) + ";");
                x.line(Num(spec.x) + ";" + Num(spec.y) + ";" + Num(spec.z) + ";;");
                x.line("0.000000;0.000000;0.000000;;");
            }
            // Nested inside the Material, so it has to come before its end(). A texture without a
            // file name gets no entry, though it still made the material distinct.
            if ((options & kXSaveTextureNames) && f->GetTexture() && !f->GetTexture()->fileName().isEmpty()) {
                x.begin("TextureFilename");
                x.string(FilePart(f->GetTexture()->fileName()));
                x.end();
            }
            x.end();
        }
        x.end();
    }

    if (options & kXSaveNormals) {
        // All normals are written, used by a face or not, so that the corners' normal indexes hold
        // without renumbering.
        const int nn = int(normals_.size());
        XSaveRowsTried += nn + nf;
        x.begin("MeshNormals");
        if (binary) {
            x.ints({uint32_t(nn)});
            std::vector<float> v;
            for (const Vec3& p : normals_) v.insert(v.end(), {p.x, p.y, p.z});
            x.floats(v);
            // A second face list beside the one in Mesh, with the same faces and corner counts but
            // normal indexes in place of vertex indexes.
            std::vector<uint32_t> f{uint32_t(nf)};
            for (const Face* face : faces) {
                f.push_back(uint32_t(face->GetVertexCount()));
                for (const auto& c : face->corners()) f.push_back(uint32_t(c.normal));
            }
            x.ints(f);
        } else {
            x.line(QByteArray::number(nn) + ";");
            for (int i = 0; i < nn; ++i) {
                const Vec3& p = normals_[size_t(i)];
                x.line(Num(p.x) + ";" + Num(p.y) + ";" + Num(p.z) + ";" + (i + 1 < nn ? "," : ";"));
            }
            // As with the materials, the separator that ends the array comes with the last row, so
            // an empty array needs it written separately.
            if (nn == 0) x.line(";");
            x.line(QByteArray::number(nf) + ";");
            for (int i = 0; i < nf; ++i) {
                QByteArray l = QByteArray::number(faces[size_t(i)]->GetVertexCount()) + ";";
                const auto& cs = faces[size_t(i)]->corners();
                for (size_t k = 0; k < cs.size(); ++k)
                    l += QByteArray::number(cs[k].normal) + (k + 1 < cs.size() ? "," : "");
                x.line(l + ";" + (i + 1 < nf ? "," : ";"));
            }
        }
        x.end();
    }

    if (options & kXSaveTextureCoordinates) {
        x.begin("MeshTextureCoords");
        if (binary) {
            // The count comes from the vertices and the pairs from uv_, so uv_ must hold exactly
            // one pair per vertex; the text branch indexes it on the same footing.
            x.ints({uint32_t(nv)});
            std::vector<float> v;
            for (const auto& uv : uv_) v.insert(v.end(), {uv[0], uv[1]});
            x.floats(v);
        } else {
            x.line(QByteArray::number(nv) + ";");
            for (int i = 0; i < nv; ++i)
                x.line(Num(uv_[size_t(i)][0]) + ";" + Num(uv_[size_t(i)][1]) + ";" + (i + 1 < nv ? "," : ";"));
        }
        x.end();
    }

    if (options & kXSaveTextureTopology) {
        // No face repeats its picture across a seam: every wrap flag is false.
        x.begin("MeshFaceWraps");
        if (binary) {
            std::vector<uint32_t> l{uint32_t(nf)};
            // The count is followed by two flags per face, so three faces make a list of 7: a 3
            // and six zeros. resize() keeps the count and fills up with 0.
            l.resize(size_t(nf) * 2 + 1, 0);
            x.ints(l);
        } else {
            x.line(QByteArray::number(nf) + ";");
            for (int i = 0; i < nf; ++i) x.line(QByteArray("0;0;") + (i + 1 < nf ? "," : ";"));
        }
        x.end();
    }
    // Closed only now, because materials, normals, texture coordinates and wraps all belong inside
    // the Mesh object.
    x.end();  // Mesh

    // As every save: beside the old file, synced, renamed over it; a link
    // out of the file's folder is refused.
    base::WriteFileAtomic(path, x.bytes());
}

}  // namespace platform::rm3d
