// The post page: fetched, then read into the post screen's text box.
#pragma once

// Loads the post of row selectedRow into text box 1011 of postWindow and focuses it.
void LoadPost();
