// What the controls show a drawer, read through platform/user/view.h. Only the
// layer includes this.
#pragma once

#include "platform/user/view.h"
#include "platform/user/window.h"

// Whether a push button is held down by a tap.
bool ButtonIsPushed(HWND window);

// Fill view from a list box or an edit control; false for another window.
bool DescribeListBox(HWND window, ListBoxView* view);
bool DescribeEdit(HWND window, EditView* view);
