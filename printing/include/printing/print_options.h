#pragma once

#include <string>
#include <vector>

#include "runtime/ui/control_ref.h"

namespace testmanage {

// The background colours of the printed table: mode 0 none, 1 built-in, 2 by rows, 3 by
// columns; colours as red + 256 * green + 65536 * blue.
struct ColourScheme {
    int mode = 0;
    rt::ui::Color headingColour = 0;
    rt::ui::Color oddColour = 0;
    rt::ui::Color evenColour = 0;

    bool operator==(const ColourScheme&) const = default;
};

// What the print settings hand the report grid engine.
struct PrintOptions {
    rt::ui::ControlRef printList;
    std::string titleText;
    std::string titleFaceName;
    rt::ui::Color titleColour = 0;
    bool titleBold = false;
    int titleSize = 0;  // point size * 3.3, truncated
    std::vector<std::string> headerParts;
    std::vector<std::string> footerParts;
    std::vector<int> printedColumns;  // list view column indexes, in order
    bool serialColumn = false;
    int rowsPerPage = 0;  // 0: automatic page breaks
    int lineType = 1;     // 1 to 4
    int paperIndex = -1;
    int orientation = 1;  // 0 portrait, 1 landscape
    int bodyFontSize = 0;
    // The mode word "零", "一" or "二", for "二" followed by the columns to total.
    std::vector<std::string> statistics;
    int statisticsDecimals = 0;
    bool statisticsThousands = false;
    int formulaDecimals = 0;
    bool formulaThousands = false;
    int pageNumberPosition = -1;
    ColourScheme colourScheme;
    std::string remarkText;
    // g_formulaColumns itself, not a copy: pairs of name and formula.
    const std::vector<std::string>* formulaColumns = nullptr;
    bool centred = false;
};

}  // namespace testmanage
