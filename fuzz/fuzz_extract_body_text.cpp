// ExtractBodyText on arbitrary pages and ranges, against the step-by-step walk.
#include "fuzz/fuzz_extract.h"
#include "scrape/extract.h"
#include "tests/support/reference_walks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzextract::Run(data, size, ExtractBodyText, reference::ExtractBodyText);
}
