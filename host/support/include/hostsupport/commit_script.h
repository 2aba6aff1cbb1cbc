#pragma once

#include "hostsupport/export.h"

// Commits that the server refuses, for tests of what a writer does then: each refused commit
// rolls the transaction back on the server and 外部接口_保存事务 answers 0, as when a commit
// fails on a real server. With none queued every commit is sent as it is.
namespace hostsupport::commits {

HOSTSUPPORT_API void refuseNext(int count = 1);
HOSTSUPPORT_API void clear();
// Whether this commit is one to refuse; counts it off.
HOSTSUPPORT_API bool takeRefusal();

}  // namespace hostsupport::commits
