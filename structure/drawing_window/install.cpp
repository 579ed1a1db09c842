/*
 * Connects the main window's hooks to the drawing window and the palette beside it.
 * InstallDrawingWindow fills the hook table. The entries for the cross-hair, the bitmap and the
 * fitting look up the open windows at each call, so they can be registered before a window exists
 * and do nothing once it is closed. On a resize, FitChildWindows places the palette at the left
 * and gives the drawing the rest. The quantity dialog is a fallback.
 */
#include "structure/drawing_window/install.h"

#include "base/text_file.h"
#include "platform/modal.h"
#include "platform/twips.h"
#include "structure/common/quantity_list.h"
#include "structure/drawing_window/fork_sakuz.h"
#include "structure/drawing_window/palettes.h"
#include "structure/drawing_window/view_menu.h"
#include "structure/shell/hooks.h"
#include "structure/shell/mdikform.h"
#include "structure/shell/state.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace structure {

namespace {

// "数量確認": the lines of "Work.TXT", item, quantity and unit.
void ShowQuantityListPlain() {
    QDialog dialog(MainForm());
    dialog.setWindowTitle(QStringLiteral("数量確認"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* text = new QPlainTextEdit(&dialog);
    text->setReadOnly(true);
    base::TextReader reader(QuantityListPath());
    QString all;
    QString item, quantity, unit;
    // A row counts only when all three reads succeed; an incomplete last row ends the loop and is
    // not shown.
    while (reader.tryInputText(item) && reader.tryInputText(quantity) && reader.tryInputText(unit))
        all += item + QStringLiteral("\t") + quantity + QStringLiteral(" ") + unit + QStringLiteral("\n");
    text->setPlainText(all);
    layout->addWidget(text);
    auto* ok = new QPushButton(QStringLiteral("Ｏ　Ｋ"), &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(ok);
    dialog.resize(platform::Px(5000), platform::Px(4000));
    platform::ShowModal(dialog);
}

// Inside the MDI area the widget's parent is the subwindow frame, so that frame is moved; a
// palette or drawing without one is placed itself.
void FitChildWindows() {
    MDIKForm* main = MainForm();
    if (!main) return;
    const int W = platform::Tw(main->width()), H = platform::Tw(main->height());
    if (ForkPalette* p = PaletteWindow()) {
        QWidget* frame = p;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p->parentWidget())) frame = sub;
        platform::PlaceTwips(frame, 0, 0, 1590, PaletteHeightTw(p, H));
    }
    if (DrawWinOpen != 1) return;
    if (ForkSakuz* w = SakuzWindow()) {
        QWidget* frame = w;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) frame = sub;
        // The drawing starts where the 1590 wide palette ends. A main window of 15000 by 10000
        // twips gives it 13220 by 8410; neither side goes below 1500. ReDsp then returns to the
        // whole view, so a zoom does not survive a resize.
        platform::PlaceTwips(frame, 1590, 0, std::max(1500, W - 1780), std::max(1500, H - 1590));
        w->ReDsp();
    }
}

}  // namespace

void InstallDrawingWindow() {
    StructHooks& h = Hooks();
    h.Croff = [] {
        if (ForkSakuz* w = SakuzWindow()) w->Croff();
    };
    h.BmpSaku = [] {
        if (ForkSakuz* w = SakuzWindow()) w->BmpSaku();
    };
    h.ViewCommand = [](int entry) { ViewCommand(entry); };
    h.FitChildWindows = [] { FitChildWindows(); };
    // Filled only when empty, so a list window registered earlier stays; the other hooks are
    // overwritten unconditionally.
    if (!h.ShowQuantityList) h.ShowQuantityList = [] { ShowQuantityListPlain(); };
}

}  // namespace structure
