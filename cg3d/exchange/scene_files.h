#pragma once
// The two text exports of the built scene's combined mesh builder: the ASCII
// STL file and the 3-D DXF file of 3DFACE entities. Both take only the faces
// of three or four corners, read every vertex as stored (no frame transform)
// and return the whole file text (CR LF lines); the export commands write
// it atomically.
#include "platform/rm3d/rm3d.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>

namespace cg3d {

// The faces the STL text has gone over, and the faces the 3-D DXF text has
// tried (each face once, and each written face it was compared with for a
// duplicate): counted for the growth checks, nothing reads them otherwise.
inline long long StlFacesTried = 0;
inline long long Dxf3DFacesTried = 0;

// Called once per face with its 0-based index and the face count.
using FaceProgress = std::function<void(int index, int count)>;

// A number of a "facet normal " or "vertex " line: a minus sign or a blank,
// up to 15 significant digits (exponent form only where needed), a blank.
QString StlNumber(double value);
// The STL text: "solid 3dstldata", per face its triangles (p0, p2, p1) and
// (p2, p0, p3) (p3 = p2 for a triangle), a triangle of zero cross product
// left out, then "endsolid". File units = scene x module / 480.
QByteArray StlText(const platform::rm3d::MeshBuilder* mb, int module, const FaceProgress& progress = {});

// A DXF number: a blank or a minus sign and up to 7 significant digits.
QString DxfNumber(float value);
// The 3-D DXF text: an ENTITIES section, one 3DFACE on layer "2" per face
// that does not repeat the corners of a face already written; centimetres =
// scene x module / 96 as single; DXF y = scene z, DXF z = scene y.
// `duplicates` receives the running count of faces left out.
QByteArray Dxf3DText(const platform::rm3d::MeshBuilder* mb, int module, const FaceProgress& progress = {},
                     const std::function<void(int)>& duplicates = {});

}  // namespace cg3d
