/*
 * Turns the environment lines into the settings of one run and the texts that show them. Missing
 * lines are filled from presets first; then each choice from a fixed list is checked, and an
 * unknown text gives way to a fixed one. Command set, port, origin and step are read for a paper
 * run only, the paper size for both kinds.
 */
#include "shared/plot/layout_settings.h"

#include "shared/plot_sender/plot_sender.h"

#include <QtCore/QStringList>

namespace shared::plot {

LayoutSettings PrsetFrom(const shared::EnvSettings& loaded, bool paperMode, const PlotSettings& previous,
                         shared::EnvPresets presets) {
    namespace e = shared::env;
    // A line the file lacks shows the reading program's preset for it.
    const shared::EnvSettings env = shared::WithEnvDefaults(loaded, presets);
    LayoutSettings r;
    // In a DXF/SXF run the command set, origin and step factor keep these previous values.
    r.set = previous;
    if (paperMode) {
        r.commandType = env[e::CommandSet];
        if (r.commandType != QStringLiteral("HP-GL") && r.commandType != QStringLiteral("GP-GL") &&
            r.commandType != QStringLiteral("プリンタ"))
            r.commandType = QStringLiteral("HP-GL");
        const bool gpgl = r.commandType == QStringLiteral("GP-GL");
        // The printer choice shares 2 with HP-GL.
        r.set.commandSet = gpgl ? 1 : 2;
        r.labels[0] = r.commandType;
        r.port = shared::plot_sender::OutputPort(env[e::Port]);
        r.labels[2] = QStringLiteral("ﾎﾟｰﾄ ") + r.port;
        if (gpgl) {
            r.origin.clear();
            r.labels[1].clear();
        } else {
            r.origin = env[e::Origin];
            if (r.origin != QStringLiteral("左下端") && r.origin != QStringLiteral("中央")) r.origin = QStringLiteral("左下端");
            r.set.origin = r.origin == QStringLiteral("中央") ? 1 : 2;
            r.labels[1] = QStringLiteral("原点 ") + r.origin;
        }
        r.step = env[e::Step];
        if (r.step != QStringLiteral("0.1") && r.step != QStringLiteral("0.025")) r.step = QStringLiteral("0.1");
        // Steps per 0.1 mm: 0.1 / 0.025 = 4.
        r.set.stepFactor = r.step == QStringLiteral("0.1") ? 1 : 4;
        r.labels[4] = r.step + QStringLiteral("mmｽﾃｯﾌﾟ");
    } else {
        r.labels[0] = env[e::DxfFolder];
    }
    r.paper = env[e::Paper];
    static const QStringList papers{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("A4")};
    if (!papers.contains(r.paper)) r.paper = QStringLiteral("A1");
    // The text is in the list by now, so indexOf finds it and A1 to A4 become 1 to 4.
    r.set.paper = static_cast<int16_t>(papers.indexOf(r.paper) + 1);
    r.labels[3] = QStringLiteral("用紙  ") + r.paper;
    return r;
}

}  // namespace shared::plot
