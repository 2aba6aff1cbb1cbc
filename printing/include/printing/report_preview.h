#pragma once

#include "printing/print_options.h"

namespace testmanage {

// The report grid engine: builds the grid of the list to print on ReportGridWindow and opens its
// print preview.
void BuildReportPreview(const PrintOptions& options);

}  // namespace testmanage
