// What the program must show for a board of the sample board host: read from the
// file that quenvale-sample-expect writes (UTF-8, one record per line).
#pragma once

#include <map>
#include <string>
#include <vector>

struct ExpectedRow {
    std::wstring number;  // as field IDC_ROW_NUMBER shows it
    std::wstring author;
    std::wstring title;
    std::wstring post;    // the post screen's whole text
};

struct ExpectedPage {
    std::wstring title;
    std::vector<ExpectedRow> rows;  // in list box order
};

// The pages of file path by page number; false when it cannot be read.
bool ReadExpectations(const std::wstring& path, std::map<int, ExpectedPage>& pages);
