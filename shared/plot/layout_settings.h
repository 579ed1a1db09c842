#pragma once
// The output settings as the layout windows of the design and structural
// programs show them (Prset): the command set, origin, port, step and paper
// from the environment settings, checked and turned into the read-out texts
// Label1(0)..(4) and the plot settings of the run.
#include "shared/env_settings.h"
#include "shared/plot/plot_file.h"

#include <QtCore/QString>
#include <array>

namespace shared::plot {

struct LayoutSettings {
    PlotSettings set;
    QString commandType, origin, port, step, paper;
    std::array<QString, 5> labels;  // Label1(0)..(4)
};
// For a paper run (`paperMode`) or a DXF/SXF run; `previous` gives the
// origin kept for GP-GL. The step list is "0.1" / "0.025". Lines the file
// lacks take the presets of the reading program.
LayoutSettings PrsetFrom(const shared::EnvSettings& env, bool paperMode, const PlotSettings& previous,
                         shared::EnvPresets presets = shared::EnvPresets::Installation);

}  // namespace shared::plot
