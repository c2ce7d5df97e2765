// The parts every page of the sample site shares: the document head with its
// styles and scripts, the site's top menu, the board header and the footer.
#pragma once

#include <string>
#include <string_view>

#include "tools/sample_board/board_profile.h"

namespace sample {

// From the doctype to the opening body tag; title is put in as it stands.
std::string PageHead(std::string_view title, const BoardProfile& board, std::string_view staticHost,
                     bool postPage);
// The site's top menu bar and the related-boards line.
std::string TopMenu(const BoardProfile& board, std::string_view staticHost);
// The copyright block and the closing tags.
std::string PageFooter(std::string_view staticHost);
// Padding for the "huge" board: a long data script behind everything else.
std::string HugePadding(const BoardProfile& board);

}  // namespace sample
