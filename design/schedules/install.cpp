/*
 * Registers the fitting list window by name, with a factory that builds it.
 */
#include "design/schedules/install.h"

#include "design/schedules/form_hirosu.h"
#include "design/shell/shell_hooks.h"

namespace design {

void RegisterSchedules() {
    RegisterWindow(QStringLiteral("FormHirosu"), [] { return new FormHirosu; });
}

}  // namespace design
