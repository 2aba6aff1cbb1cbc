/*
 * Setup and teardown of the data service; both only report their location code.
 */
#include "services/data_service.h"

#include "frame/trace.h"

namespace testmanage {

void DataService::destroy() {
    reportLocation("001_041_1002_015");
}

void InitDataService(DataService& /*service*/) {
    reportLocation("001_041_1002_014");
}

}  // namespace testmanage
