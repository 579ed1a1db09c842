#pragma once
// The DXF/SXF dialogs (FormSXFst, FormSXsave) and their three values, as the
// design program's conversions use them; the dialogs live in shared/dxf.
#include "shared/dxf/dxf_dialogs.h"

namespace design {

using shared::dxf::DxfFormatText;
using shared::dxf::DxfOutFormat;
using shared::dxf::DxfOutPath;
using shared::dxf::DxfProposedPath;
using shared::dxf::FormSXFst;
using shared::dxf::FormSXsave;
using shared::dxf::SxBrowse;
using shared::dxf::SxfLineWidth;
using shared::dxf::SxfWidthCode;

// The two questions, owned by the main window.
int16_t AskDxfFormat();
QString AskDxfSavePath(const QString& proposed);

}  // namespace design
