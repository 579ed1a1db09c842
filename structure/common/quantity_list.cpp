/*
 * Turns quantity lines into the text of the work file; Build alone sets the format, so the bytes
 * returned and the file written agree.
 */
#include "structure/common/quantity_list.h"

#include "base/paths.h"
#include "base/text_file.h"
#include "shared/file_names.h"

#include <cmath>

namespace structure {

namespace {
base::TextWriter Build(const std::vector<QuantityLine>& lines) {
    base::TextWriter w;
    for (const QuantityLine& l : lines) {
        base::TextValue q;
        // The bound keeps the cast within int; a whole quantity of 3e9 stays a double.
        if (l.quantity == std::floor(l.quantity) && std::fabs(l.quantity) < 2e9)
            q = static_cast<int>(l.quantity);
        else
            q = l.quantity;
        w.writeLine({l.item, q, l.unit});
    }
    return w;
}
}  // namespace

QByteArray QuantityListBytes(const std::vector<QuantityLine>& lines) { return Build(lines).bytes(); }

QString QuantityListPath() { return base::JoinPath(base::ProgramFolder(), QString::fromUtf8(names::QuantityWorkFile)); }

void WriteQuantityList(const std::vector<QuantityLine>& lines) { Build(lines).commit(QuantityListPath()); }

}  // namespace structure
