// The list page: fetched, then read into the row tables and the list screen.
#pragma once

// Loads page pageNumber of board boardId onto the list screen (listWindow).
void LoadListPage();
