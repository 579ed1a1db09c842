#pragma once
// The layout window of the output runs, as the run tests open and answer it.
#include "design/output/dxf_dialogs.h"
#include "design/output/form_plot.h"
#include "design/output/output_state.h"
#include "design/shell/shell_hooks.h"
#include "platform/modal.h"

#include <QtCore/QDir>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

namespace design::testing {

// Loads the layout window "FormPlot" with its output folder `folder` + "OUT"
// (made here) on A3 paper; nullptr when it does not load.
inline FormPlot* LoadLayoutWindow(const QString& folder) {
    auto* form = qobject_cast<FormPlot*>(LoadWindow(QStringLiteral("FormPlot")));
    if (!form) return nullptr;
    QDir(folder).mkpath(QStringLiteral("OUT"));
    form->Label1[0]->setText(folder + QStringLiteral("OUT"));
    PlotCommandSet.paper = 3;
    return form;
}

// Queues the format dialog's answer (option 0..2, or -1 for 中止) and the
// save dialog's (save or 中止する).
inline void ScriptDxfDialogs(platform::ScriptedDialogs& s, int option, bool save) {
    s.onShow([=](QDialog& d) {
        auto& f = dynamic_cast<FormSXFst&>(d);
        if (option < 0) return f.Command2->click();
        f.OptionButtons[option]->click();
        f.Command1->click();
    });
    if (option >= 0)
        s.onShow([=](QDialog& d) {
            auto& f = dynamic_cast<FormSXsave&>(d);
            (save ? f.Command2 : f.Command3)->click();
        });
}

}  // namespace design::testing
