#pragma once

#include <string>

#include "category_store.h"

namespace hostconfig {

// Shows the category dialog until it is closed; true when it ran. Without a person at the
// screen a queued script acts in the person's place (hostconfig/category_script.h), and with
// no script the dialog is not shown.
bool runCategoryDialog(CategoryStore& store, const std::string& title, const std::string& label);

}  // namespace hostconfig
