#pragma once
// The dialogs the design and structural programs share, walked for their
// texts as either program opens them.
#include "platform/testing/text_fit.h"
#include "shared/dxf/dxf_dialogs.h"
#include "shared/entry_dialogs.h"
#include "shared/form_version.h"
#include "shared/plot_sender/plot_sender.h"
#include "shared/print/form_print.h"

namespace shared::testing {

// The print dialog's margin boxes with their longest values (up to 999 mm).
inline void PrintLongestTexts(const FormPrint& f, platform::testing::TextFitRules& r) {
    for (QLineEdit* box : f.Text1) r.longest.insert(box, {QStringLiteral("999")});
}

// Opens and walks the plot sender, the print dialog, the SXF settings and
// save dialogs, the text, dimension and number entries and the version window.
inline void WalkSharedDrawingDialogs(platform::testing::WindowWalker& walker) {
    walker.Open<plot_sender::FormPlsub>();
    walker.OpenWith<FormPrint>([](FormPrint& f, platform::testing::TextFitRules& r) { PrintLongestTexts(f, r); });
    walker.Open<dxf::FormSXFst>();
    // A proposed path deeper than the box, set here whatever an earlier
    // conversion left: the file name at its end shows whole.
    dxf::DxfOutPath = QStringLiteral("/home/sekkei/ﾃﾞｰﾀ/2026年度/山田様邸 新築工事/実施設計図面/DXF出力/ABC123基礎伏図.dxf");
    walker.Open<dxf::FormSXsave>();
    walker.Open<FormMojin>();
    walker.Open<FormSojin>();
    walker.Open<FormSuin>();
    walker.Open<frmAbout>();
}

}  // namespace shared::testing
