#pragma once
// The plot file a drawing procedure writes, as its lines, for the plot tests.
#include "base/testing/test_support.h"
#include "shared/plot/plot_file.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace design::testing {

// Opens a plot file with settings `s` in a temporary folder, lets `body`
// write into it, closes it and returns its lines without the line ends (none
// for an empty file).
inline QStringList PlotLines(const shared::plot::PlotSettings& s,
                             const std::function<void(shared::plot::PlotFile&)>& body) {
    testing_support::TempProgramFolder tmp;
    shared::plot::PlotFile f(s);
    f.Open(tmp.file(QStringLiteral("PLOTOUT.GL")));
    body(f);
    f.Close();
    QString text = QString::fromLatin1(testing_support::ReadAll(tmp.file(QStringLiteral("PLOTOUT.GL"))));
    if (text.isEmpty()) return {};
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

}  // namespace design::testing
