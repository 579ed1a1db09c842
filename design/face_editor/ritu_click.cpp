/*
 * Turns completed picks on the drawing window into edits of the current face. RituClick puts the
 * drawing parameters in range, TakePicks converts the points into one FacePicks, and RunTool
 * passes that to the tool named by the sub-command. PickState is shared by these steps and also
 * carries values from one click to the next, as for the window move and the symbol frame. The
 * delete and cut-out cases then repaint the whole face through MenReDsp.
 */
#include "design/face_editor/ritu_click.h"

#include "base/numbers.h"
#include "base/run_error.h"
#include "design/drawing_window/form_sakuz.h"
#include "design/drawing_window/sakuz_state.h"
#include "design/drawing_window/zoom.h"
#include "design/face_editor/face_tools.h"
#include "design/face_editor/face_windows.h"
#include "design/plan_input/plan_tables.h"
#include "design/project/design_model.h"
#include "design/shell/mdihform.h"
#include "design/shell/shell_state.h"
#include "design/state.h"
#include "platform/canvas.h"
#include "platform/msgbox.h"
#include "platform/ui/controls.h"

namespace design {

// ---- Drawing --------------------------------------------------------------------------

void FaceElmDsp(platform::Canvas& cv, int face, int e) {
    const shared::FaceElem v{FaceDrawingTable(face, 1, e), FaceDrawingTable(face, 2, e), FaceDrawingTable(face, 3, e),
                             FaceDrawingTable(face, 4, e), FaceDrawingTable(face, 5, e)};
    shared::ElmDsp(cv, v, ZoomScale);
}

// FaceNext gives the next free element, so the last one drawn is one below it: a count of 4 draws
// 1 to 3, and a count of 1 draws nothing.
void MenDraw(platform::Canvas& cv, int face) {
    const int count = FaceNext(face);
    for (int i = 1; i <= count - 1; ++i) FaceElmDsp(cv, face, i);
}

void MenReDsp() {
    FormSakuz* form = SakuzWindow();
    if (!form) return;
    // The draw mode is set before anything is painted, so that a mode left on the canvas does not
    // affect the grid or the elements.
    form->canvas().SetDrawMode(platform::draw_mode::CopyPen);
    form->DspInit();
    MenDraw(form->canvas(), CurrentFloor);
    // A redraw drops a half-finished pick: the next click counts as the first point again.
    PickState.pickStep = 0;
}

// ---- Prompts ------------------------------------------------------------------------------

QString RituPrompt(int tool, int pickStyle, int pickStep) {
    // Picks the wording for the pick step. Without a third text, each step other than 0 gives the
    // second one, so a two-point tool at step 2 still reads "終点".
    auto steps = [&](const char* head, const char* s0, const char* s1, const char* s2 = nullptr) {
        const char* part = pickStep == 0 ? s0 : (pickStep == 1 || !s2) ? s1 : s2;
        return QString::fromUtf8(head) + QString::fromUtf8(part);
    };
    QString text;
    switch (tool) {
        case 3: case 6: case 7: case 8: case 9: case 10: case 11:
            text = steps("表示領域の対角の", "始点", "終点");
            break;
        case 4: text = steps("円の", "中心点", "外周点"); break;
        // The arc is picked in the order start, end, middle, so the middle point is the text of
        // step 2.
        case 5: text = steps("円弧の", "始点", "終点", "中間点"); break;
        case 12:
            // WindowMoveClick changes the pick style from 2 to 0 after the box, and that switches
            // this prompt from the box corners to the new height.
            text = pickStyle == 2 ? steps("上下移動させる窓の対角の", "始点", "終点")
                                  : QStringLiteral("上下移動させる領域の上端の移動位置");
            break;
        case 13: text = QStringLiteral("文字を表示させる左側の下端"); break;
        case 14: text = steps("", "寸法線の始点", "寸法線の終点", "引出線を延ばす位置"); break;
        case 15: text = steps("寸法の表示", "位置の中心の下端", "方向"); break;
        // The particle is written once ("削除する線を指示して下さい｡").
        case 16: text = QStringLiteral("削除する線"); break;
        case 17: text = steps("面切り取り領域の対角の", "始点", "終点"); break;
        case 19: text = steps("削除する範囲の対角の", "始点", "終点"); break;
        default: text = steps("線の", "始点", "終点"); break;
    }
    // Tool 0 at step 0 gives "◎線の始点を指示して下さい｡".
    return QStringLiteral("◎") + text + QStringLiteral("を指示して下さい｡");
}

void RituMsg() {
    if (MDIHForm* main = MainForm())
        main->SetPrompt(RituPrompt(PickState.subCommand, PickState.pickStyle, PickState.pickStep));
}

void TenkMsg() {
    if (MDIHForm* main = MainForm()) main->SetPrompt(QStringLiteral("◎展開図を作成する部屋を指示して下さい｡"));
}

// ---- The click handler ----------------------------------------------------------------------

namespace {

// The pick style tells where the points come from. Styles 0 and 5 use the cursor as the single
// point, style 3 takes two stored points with the cursor as the third in cx and cy, and the others
// pair the first stored point with the cursor.
FacePicks TakePicks(int style) {
    FacePicks p;
    p.cx = ToPlanCoord(CursorPos.x);
    p.cy = ToPlanCoord(CursorPos.y);
    if (style == 0 || style == 5) {
        p.x1 = p.cx;
        p.y1 = p.cy;
    } else if (style == 3) {
        p.x1 = ToPlanCoord(PickState.x[1]);
        p.y1 = ToPlanCoord(PickState.y[1]);
        p.x2 = ToPlanCoord(PickState.x[2]);
        p.y2 = ToPlanCoord(PickState.y[2]);
    } else {
        p.x1 = ToPlanCoord(PickState.x[1]);
        p.y1 = ToPlanCoord(PickState.y[1]);
        p.x2 = p.cx;
        p.y2 = p.cy;
    }
    return p;
}

void Redraw() { MenReDsp(); }

// The chosen registered symbol: the palette's label while it is open.
QString SymbolName() {
    if (FormRitu* p = RituPalette()) return p->Label3->text();
    return RituValues.symbolName;
}

// Tool 12: a box first (pick style 2), then the new height of its top (0).
void WindowMoveClick(const FacePicks& p) {
    // The first click stores the ordered box in PickState in tenths, already converted. The second
    // click therefore reads it back with plain casts; ToPlanCoord would convert it twice.
    // TakePicks leaves the stored box alone then, because style 0 reads just the cursor.
    if (PickState.pickStyle == 2) {
        FaceBox b{p.x1, p.y1, p.x2, p.y2};
        BoxOrder(b.x1, b.y1, b.x2, b.y2);
        PickState.x[1] = static_cast<float>(b.x1);
        PickState.y[1] = static_cast<float>(b.y1);
        PickState.x[2] = static_cast<float>(b.x2);
        PickState.y[2] = static_cast<float>(b.y2);
        // The canvas works in whole units, so the tenths are divided: 1235 is drawn at 123.5.
        if (FormSakuz* form = SakuzWindow())
            form->canvas().Box(b.x1 / 10.0, b.y1 / 10.0, b.x2 / 10.0, b.y2 / 10.0, platform::QBColor(13));
        PickState.pickStyle = 0;
        return;
    }
    const FaceBox b{static_cast<int>(PickState.x[1]), static_cast<int>(PickState.y[1]),
                    static_cast<int>(PickState.x[2]), static_cast<int>(PickState.y[2])};
    // The style returns to 2 before the move is tried, so a move that fails still leaves the next
    // click starting a new box.
    PickState.pickStyle = 2;
    if (WindowMove(b, p.cy)) Redraw();
}

void RunTool(int tool, const FacePicks& p) {
    switch (tool) {
        case 0: case 1: case 2: LineTool(tool, p); break;
        case 3: RectangleTool(p); break;
        case 4:
            // The stored value is read before the tool runs and cleared after it, so it does not
            // carry over into the next circle.
            CircleTool(p, ToPlanCoord(PickState.x[2]));
            PickState.x[2] = 0;
            break;
        case 5: ArcTool(p); break;
        case 6: case 7: case 8: case 9:
            // The spacing text is converted at each click, so a changed box counts from the next
            // hatch on. ModuleSize has been set by RituClick just before.
            HatchTool(tool, p, HatchSpacing(base::Val(RituValues.spacingText), ModuleSize));
            break;
        case 10: TileTool(p); break;
        case 11: RafterTool(p); break;
        case 12: WindowMoveClick(p); break;
        case 13: TextTool(p); break;
        case 14: DimensionTool(p); break;
        case 15: FigureTool(p); break;
        case 16:
            PointDelete(p.x1, p.y1);
            Redraw();
            break;
        case 17:
            CutOut(p);
            Redraw();
            break;
        // Takes the cursor unconverted, unlike the tools that work on FacePicks, and passes y[1],
        // where case 50 puts the symbol's height.
        case 18: PlaceSymbol(SymbolName(), CursorPos.x, CursorPos.y, PickState.y[1]); break;
        case 19:
            RangeDelete(p);
            Redraw();
            break;
        case 50: {
            // Cleared before the symbol is prepared, so that a failed preparation leaves a zero
            // frame and not the size of an earlier symbol.
            PickState.x[1] = PickState.y[1] = PickState.x[2] = PickState.y[2] = 0;
            const SymbolFrame f = PrepareSymbol(SymbolName());
            if (f.ok) {
                PickState.x[2] = static_cast<float>(f.width);
                PickState.y[1] = static_cast<float>(f.height);
            }
            break;
        }
        default: break;
    }
}

}  // namespace

void RituClick() {
    base::Trap trap;
    try {
        if (!trap.step([] {
                // Values below the limits are replaced, not clamped: a module of 1599 becomes
                // 1820, while 1600 stays. This has to come before the tools, since hatching reads
                // ModuleSize.
                if (DrawingParams(1, 1) < 1) DrawingParams(1, 1) = 10;
                if (DrawingParams(1, 2) < 1600) DrawingParams(1, 2) = 1820;
                ModuleSize = DrawingParams(1, 2);
                if (MDIHForm* main = MainForm()) main->SetReadout(1, QString::number(ModuleSize));
            }))
            return;
        const int tool = PickState.subCommand;
        FacePicks p;
        // A failed conversion ends the click here, before a tool can work with incomplete points.
        if (!trap.step([&] { p = TakePicks(PickState.pickStyle); })) return;
        trap.step([&] { RunTool(tool, p); });
    } catch (const FaceFull&) {
        // The capacity message has been shown; what was appended stays.
    }
}

}  // namespace design
