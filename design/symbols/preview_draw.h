#pragma once
// The preview primitives of the registered-symbol choosers: line and circle
// operations on one preview box, and one drawer per plan element kind
// (Hei01..Hei17). Arguments are canvas units of the box's user scale (y down);
// the drawers compute in real arithmetic and round every point half to even
// before they draw. Colours are indexes of the 16-colour palette.
namespace platform {
class Canvas;
}

namespace design::symbols {

using Box = platform::Canvas;

void Dline0(Box& b, int x1, int y1, int x2, int y2, int c);
void Dline2(Box& b, int x1, int y1, int x2, int y2, int c);  // dotted
void Dline3(Box& b, int x1, int y1, int x2, int y2, int c);  // dash-dot
void Dline4(Box& b, int x1, int y1, int x2, int y2, int c);  // dash-dot-dot
void DlineB(Box& b, int x1, int y1, int x2, int y2, int c);
void DlineBF(Box& b, int x1, int y1, int x2, int y2, int c);
void DlineS(Box& b, int x2, int y2, int c);  // from the current point
void Dcir0(Box& b, int x, int y, double r, int c);
void Dcir1(Box& b, int x, int y, double r, double start, double end, int c);
void Dcir2(Box& b, int x, int y, double r, double start, double end, double aspect, int c);

void Hei01(Box& b, double x1, double y1, double x2, double y2, double z, int c);
void Hei02(Box& b, double x1, double y1, double x2, double y2, int p, double q, double z, int c);
void Hei03(Box& b, double x1, double y1, double x2, double y2, double z, int c1, int c2);
void Hei04(Box& b, double x1, double y1, double x2, double y2, int p, double z, int c1, int c2);
void Hei05(Box& b, double x1, double y1, double x2, double y2, int p, double z, int c);
void Hei06(Box& b, double x1, double y1, double x2, double y2, double z, int c);
void Hei07(Box& b, double x1, double y1, double x2, double y2, double z, int c);
void Hei08(Box& b, double x1, double y1, double x2, double y2, double z, int c);
void Hei09(Box& b, double x, double y, double z, int c);
void Hei10(Box& b, double x, double y, double z, int c);
void Hei11(Box& b, double x1, double y1, double x2, double y2, int p, int module, int c2, int c1);
void Hei12(Box& b, double x, double y, double p, double q, int module, int c);
void Hei13(Box& b, double x, double y, double p, double q, int module, int c);
void Hei14(Box& b, double x, double y, double p, double q, int module, int c);
void Hei15(Box& b, double x, double y, double p, int module, int c);
void Hei16(Box& b, double x, double y, double p, double q, int module, int c);
void Hei17(Box& b, double x, double y, double p, int module, int c);

}  // namespace design::symbols
