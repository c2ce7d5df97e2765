// Writing the resources as a C++ source that defines programResources[].
#pragma once

#include <string>
#include <vector>

#include "tools/rc/script.h"

namespace rc {

// The text of a C++ source defining the table programResources[] (declared in
// platform/user/resources.h): one aligned byte array a resource and an entry for
// each, in script order, ended by an entry whose data is null.
std::string ResourceTableSource(const std::vector<Resource>& resources, const std::string& scriptName);

}  // namespace rc
