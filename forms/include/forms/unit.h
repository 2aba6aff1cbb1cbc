#pragma once

#include <string_view>

#include "runtime/ui/control_ref.h"

namespace testmanage::forms {

// A control of a window definition, declared once with TM_UNIT. Being a ControlRef, it names the
// control for every runtime call; where only the id counts (binding, tables of ids) it reads as
// its unit id, which stored layouts rely on.
struct Unit : rt::ui::ControlRef {
    std::string_view name;  // as the window definition and the host's layouts know it

    constexpr operator int() const { return unit; }
};

}  // namespace testmanage::forms

// Declares a unit of the window that the enclosing namespace declares as `window`; the name is
// the identifier's spelling, so that nothing can make the two differ.
#define TM_UNIT(identifier, id)                             \
    inline constexpr ::testmanage::forms::Unit identifier { \
        {window.window, id}, #identifier                    \
    }
