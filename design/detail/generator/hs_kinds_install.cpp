// The kind routines and the bay-window detailing hung on the generator's
// table and the assembly's hook.
#include "design/detail/generator/hs_bay.h"
#include "design/detail/generator/hs_kinds.h"
#include "design/state.h"

namespace design::plan_detail {

namespace {

// The generator's drawing entries as a sink: preview, then the work file.
class GeneratorSink : public HsSink {
public:
    explicit GeneratorSink(HsGenerator& g) : g_(g) {}
    void line(int kind, int16_t x1, int16_t y1, int16_t x2, int16_t y2) override { g_.drawLine(kind, x1, y1, x2, y2); }
    void arc(int16_t x, int16_t y, int16_t r, int16_t a, int kind) override { g_.drawArc(x, y, r, a, kind); }

private:
    HsGenerator& g_;
};

using Routine = void (*)(const HsKindContext&, const HsHandOver&);

HsKindRoutine Hang(Routine r) {
    // The sink and context live on the stack for one call, and the sink holds the generator by
    // reference, so a routine must not keep either pointer after it returns. The constants are
    // fetched anew from the generator on each call.
    return [r](HsGenerator& g, const HsHandOver& h) {
        GeneratorSink sink(g);
        HsKindContext cx;
        cx.k = g.k();
        cx.sink = &sink;
        cx.faces = &g.WallFaceList();
        r(cx, h);
    };
}

}  // namespace

// The table index is the kind, field 5 mod 100. Kinds 9 and 10 share one routine, as do 12 and 13,
// so those routines have to tell their two kinds apart from the hand-over itself. Slots 0 and 1
// are left as they were.
void InstallHsKindRoutines() {
    auto& t = HsKindRoutines;
    t[2] = Hang(SlidingDetail);
    t[3] = Hang(ColumnDetail);
    t[4] = Hang(HingedDetail);
    t[5] = Hang(SingleSlidingDetail);
    t[6] = Hang(FixWindowDetail);
    t[7] = Hang(ShutterDetail);
    t[8] = Hang(HangingWallDetail);
    t[9] = Hang(HalfColumnDetail);
    t[10] = Hang(HalfColumnDetail);
    t[11] = Hang(FoldingDoorDetail);
    t[12] = Hang(HColumnDetail);
    t[13] = Hang(HColumnDetail);
    t[14] = Hang(BoxColumnDetail);
    t[15] = Hang(RoundColumnDetail);
    t[16] = Hang(RcColumnDetail);
    t[17] = Hang(RoundRcColumnDetail);
    t[18] = Hang(WaistWallDetail);
    // The module size and project setting 8 are read when the hook runs, not at installation, so
    // later changes to them still take effect.
    HsBayDetail = [](HsBayTable& bays, int floors, const HsStoreFn& store) {
        HsBayDetailAll(bays, floors, ModuleSize, ProjectSettings(8), store);
    };
}

}  // namespace design::plan_detail
