// The list page: fetched, then read into the row tables and the list screen.
#pragma once

// Loads page pageNumber of board boardId onto the list screen (listWindow):
// fetches it (the fetch runs the reset step once connected) and reads it.
void LoadListPage();

// Reads a fetched list page (code page 949, NUL-terminated) onto the list screen:
// its title into the caption and static 1028 (or the failure message into 1028),
// then up to 20 rows after the anchor into the row tables from index rowCount and
// into list box 1007, in step. Works on the page alone; allocates nothing. With
// listWindow null only the tables are written.
void ReadListPage(const char* page);
