#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct DynamicSymbol {
    char type = '?';
    std::string name;
};

// The defined symbols of the dynamic symbol table of a library of the build (libraryPath), as
// nm lists them; empty when nm gives nothing.
std::vector<DynamicSymbol> definedSymbols(const std::string& library);

// The functions (type T) among them: what the library exports as routines.
std::set<std::string> functionsOf(const std::vector<DynamicSymbol>& symbols);

// Fails the current test unless the library exports exactly `routines` as functions and,
// besides them, only the linker's marks and instances of the standard library's templates whose
// names hold nothing of `ours`.
void expectExportsExactly(const std::string& library, const std::set<std::string>& routines,
                          std::string_view ours);

}  // namespace testsupport
