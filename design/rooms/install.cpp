/*
 * Registers a factory for the palette window, the procedure run for a completed room pick and the
 * procedure that writes its prompt.
 */
#include "design/rooms/install.h"

#include "design/dispatch/click_disp.h"
#include "design/drawing_window/sakuz_hooks.h"
#include "design/rooms/form_heya.h"
#include "design/rooms/heya_input.h"
#include "design/shell/shell_hooks.h"

namespace design {

void RegisterRoomInput() {
    RegisterWindow(QStringLiteral("FormHeya"), [] { return new FormHeya; });
    SetInputProc(InputProc::HeyaInput, [] { HeyaInput(); });
    SetPromptHook(PromptProc::HeyaMsg, [] { HeyaMsg(); });
}

}  // namespace design
