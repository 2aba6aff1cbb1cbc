#pragma once

#include <memory>
#include <string>

#include "report_grid_model.h"

// The print preview window of a report grid. It holds a copy of the grid and paints only the
// pages that are on screen.
namespace rt::ui::detail {

bool openGridPreview(std::shared_ptr<const GridModel> model);
bool printGridToPdf(const GridModel& model, const std::string& path);

int openPreviewPageCount();
int openPreviewPaintedPages();
bool saveOpenPreviewScreenshot(const std::string& path);

}  // namespace rt::ui::detail
