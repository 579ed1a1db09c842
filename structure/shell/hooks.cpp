/*
 * Keeps the program's one set of hooks, built on first call.
 */
#include "structure/shell/hooks.h"

namespace structure {

StructHooks& Hooks() {
    static StructHooks hooks;
    return hooks;
}

}  // namespace structure
