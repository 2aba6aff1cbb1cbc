/*
 * Checks which symbols a built shared library exports, by running nm on it and parsing the lines
 * it prints. definedSymbols gives the raw list, functionsOf narrows it to the functions, and
 * expectExportsExactly compares those with the expected set and reports differences as gtest
 * failures.
 */
#include "testsupport/dynamic_symbols.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "testsupport/host_library.h"

namespace testsupport {

std::vector<DynamicSymbol> definedSymbols(const std::string& library) {
    std::vector<DynamicSymbol> symbols;
    // The quotes keep a path with spaces in one piece for the shell. Error text is dropped, so a
    // failing nm shows only as an empty list.
    const std::string command = "nm -D --defined-only '" + libraryPath(library) + "' 2>/dev/null";
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (pipe == nullptr) return symbols;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        char type = '?';
        char name[4000];
        // For "0000000000001139 T name" the address is skipped and not counted, so a full match is
        // 2. The limit of 3999 leaves room for the terminating zero.
        if (std::sscanf(line, "%*s %c %3999s", &type, name) == 2) symbols.push_back({type, name});
    }
    return symbols;
}

std::set<std::string> functionsOf(const std::vector<DynamicSymbol>& symbols) {
    std::set<std::string> functions;
    for (const DynamicSymbol& symbol : symbols) {
        // T marks a global function in the code section; weak ones, marked W, are left out.
        if (symbol.type == 'T') functions.insert(symbol.name);
    }
    return functions;
}

void expectExportsExactly(const std::string& library, const std::set<std::string>& routines,
                          std::string_view ours) {
    SCOPED_TRACE(library);
    const std::vector<DynamicSymbol> symbols = definedSymbols(library);
    if (symbols.empty()) {
        ADD_FAILURE() << "nm gave nothing";
        return;
    }
    const std::set<std::string> linkerMarks = {"__bss_start", "_edata", "_end"};
    // Anything that is not a T symbol must be a linker mark or a C++ mangled name without the text
    // in ours, such as a weak template instance from the standard library.
    for (const DynamicSymbol& symbol : symbols) {
        if (symbol.type == 'T') continue;
        EXPECT_TRUE(
            linkerMarks.count(symbol.name) == 1 ||
            (symbol.name.rfind("_Z", 0) == 0 && symbol.name.find(ours) == std::string::npos))
            << symbol.type << " " << symbol.name;
    }
    // Comparing whole sets catches both a missing routine and an extra one.
    EXPECT_EQ(functionsOf(symbols), routines);
}

}  // namespace testsupport
