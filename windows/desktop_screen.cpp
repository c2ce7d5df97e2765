// A screen on the desktop: its template made a top-level window's, and the screen
// fitted to the display. On the handheld every screen fills the display; here the
// start screen sets the display's size and place, and every screen above it takes
// the same place and size, so that only the top screen and its own menu bar show.
//
// The display: the start screen's template box in pixels (the dialog manager maps
// its dialog units with the font the desktop has, NanumGothic for 굴림 under Wine,
// at the display's DPI), widened until each left-aligned static of the screen
// holds its text on one line, the height in the same proportion, the window no
// larger than the work area of its monitor (a small display at 144 DPI cannot
// take the template's height; the bands between the controls give it up). Each screen's
// controls are then scaled from its own template box to the display's client
// area, statics at least a line high, the left-aligned ones widened to their
// text, and list boxes cut to whole rows. The fonts stay the templates' own.
#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <vector>

#include "platform/user/dialog_template.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"
#include "windows/screen_layout.h"

namespace {

enum {
    kTextSlack = 2,       // pixels beyond a static's text, so the last glyph is never at the edge
    kTextReadCount = 256, // units of a static's text that are measured
    kClassReadCount = 16,
};

// What the desktop keeps of one screen while it runs (on RunDesktopScreen's stack).
struct DesktopRun {
    DLGPROC procedure;    // the screen's own dialog procedure
    LONG templateWidth;   // the template's size in dialog units
    LONG templateHeight;
};

bool IsClass(HWND window, const wchar_t* name) {
    wchar_t className[kClassReadCount] = {};
    GetClassNameW(window, className, kClassReadCount);
    return _wcsicmp(className, name) == 0;
}

// A static control whose text is left-aligned (and wraps at words when too narrow).
bool IsLeftStatic(HWND control) {
    return IsClass(control, L"Static") && (GetWindowLongPtrW(control, GWL_STYLE) & SS_TYPEMASK) == SS_LEFT;
}

// measure(dc) with a device context of control that has the control's font
// selected, both given back afterwards; false when no context could be had. (A
// procedure rather than an object with a destructor: no clean-up on unwinding,
// which would bring the runtime's exception support into the program.)
template <typename Measure>
bool MeasureInFont(HWND control, Measure measure) {
    HDC dc = GetDC(control);
    if (dc == nullptr) return false;
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    measure(dc);
    if (previous != nullptr) SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return true;
}

// The width of control's text in its font, 0 when it has none.
LONG TextWidth(HWND control) {
    wchar_t text[kTextReadCount] = {};
    int length = GetWindowTextW(control, text, kTextReadCount);
    if (length <= 0) return 0;
    SIZE extent = {};
    MeasureInFont(control, [&](HDC dc) { GetTextExtentPoint32W(dc, text, length, &extent); });
    return extent.cx;
}

// The height of control's frame: its window less its client area.
LONG FrameHeight(HWND control) {
    RECT outer = {};
    RECT inner = {};
    GetWindowRect(control, &outer);
    GetClientRect(control, &inner);
    return (outer.bottom - outer.top) - (inner.bottom - inner.top);
}

// The least height of a static control: one line of its font and its frame.
LONG StaticHeight(HWND control) {
    TEXTMETRICW metrics = {};
    if (!MeasureInFont(control, [&](HDC dc) { GetTextMetricsW(dc, &metrics); })) return 0;
    return metrics.tmHeight + FrameHeight(control);
}

// control's rectangle in the client coordinates of dialog.
RECT ChildRect(HWND dialog, HWND control) {
    RECT rect = {};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The template's box (0, 0, width, height in dialog units) in pixels.
RECT TemplateBox(HWND dialog, const DesktopRun& run) {
    RECT box = {0, 0, run.templateWidth, run.templateHeight};
    MapDialogRect(dialog, &box);
    return box;
}

// The display's client width for the start screen: its box widened until every
// left-aligned static holds its text on one line.
LONG DisplayWidth(HWND dialog, const RECT& box) {
    LONG width = box.right;
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
        if (!IsLeftStatic(control)) continue;
        LONG text = TextWidth(control);
        if (text <= 0) continue;
        LONG needed = WidthToFit(box.right, ChildRect(dialog, control).left, text + kTextSlack);
        if (needed > width) width = needed;
    }
    return width;
}

// The start screen: a client area of the display's size (the menu bar above it),
// centred on the work area of its monitor.
void PlaceStartScreen(HWND dialog, const RECT& box) {
    LONG width = DisplayWidth(dialog, box);
    LONG height = box.right > 0 ? ScaleRect(box, box.right, box.right, width, width).bottom : box.bottom;
    RECT outer = {0, 0, width, height};
    AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), GetMenu(dialog) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    LONG outerWidth = outer.right - outer.left;
    LONG outerHeight = outer.bottom - outer.top;
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    RECT area = {0, 0, outerWidth, outerHeight};
    if (GetMonitorInfoW(MonitorFromWindow(dialog, MONITOR_DEFAULTTOPRIMARY), &monitor)) area = monitor.rcWork;
    // A work area lower or narrower than the screen (a small display at a high DPI)
    // takes it whole: the controls are scaled down to it, the texts keep their lines.
    if (outerHeight > area.bottom - area.top) {
        height -= outerHeight - (area.bottom - area.top);
        outerHeight = area.bottom - area.top;
    }
    if (outerWidth > area.right - area.left) outerWidth = area.right - area.left;
    LONG left = area.left + (area.right - area.left - outerWidth) / 2;
    LONG top = area.top + (area.bottom - area.top - outerHeight) / 2;
    if (left < area.left) left = area.left;
    if (top < area.top) top = area.top;
    SetWindowPos(dialog, nullptr, left, top, outerWidth, outerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that takes two lines leaves a lower client area: taller by the difference.
    RECT client = {};
    GetClientRect(dialog, &client);
    if (client.bottom < height)
        SetWindowPos(dialog, nullptr, 0, 0, outerWidth, outerHeight + height - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A screen above another: the owner's place and size.
void PlaceOverOwner(HWND dialog, HWND owner) {
    RECT frame = {};
    if (!GetWindowRect(owner, &frame)) return;
    SetWindowPos(dialog, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// A list box cut to whole rows; its rows keep the height the list box gives them.
RECT WholeRows(HWND control, RECT rect) {
    LRESULT rowHeight = SendMessageW(control, LB_GETITEMHEIGHT, 0, 0);
    if (rowHeight > 0)
        rect.bottom = rect.top + WholeRowsHeight(rect.bottom - rect.top, FrameHeight(control), static_cast<LONG>(rowHeight));
    return rect;
}

// Every control from the template's box to the client area (a lower client area
// taken from the bands no shown control covers); statics at least a
// line high, the left-aligned ones wide enough for their text (within the client
// area); list boxes cut to whole rows.
void LayOutControls(HWND dialog, const RECT& box) {
    RECT client = {};
    GetClientRect(dialog, &client);
    RECT shown[kMostCoveringControls];
    int shownCount = 0;
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr && shownCount < kMostCoveringControls;
         control = GetWindow(control, GW_HWNDNEXT))
        if (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) shown[shownCount++] = ChildRect(dialog, control);
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
        const RECT unscaled = ChildRect(dialog, control);
        RECT rect = ScaleRect(unscaled, box.right, box.bottom, client.right, client.bottom);
        if (client.bottom < box.bottom) {
            // Lower than the template: the empty bands give up the height, the controls keep theirs.
            rect.top = ShrinkY(unscaled.top, shown, shownCount, box.bottom, client.bottom);
            rect.bottom = ShrinkY(unscaled.bottom, shown, shownCount, box.bottom, client.bottom);
        }
        if (IsLeftStatic(control)) {
            LONG wanted = rect.left + TextWidth(control) + kTextSlack;
            if (wanted > client.right) wanted = client.right;
            if (wanted > rect.right) rect.right = wanted;
        }
        if (IsClass(control, L"Static")) {
            LONG least = StaticHeight(control);
            if (rect.bottom - rect.top < least) rect.bottom = rect.top + least;
        }
        if (IsClass(control, L"ListBox")) rect = WholeRows(control, rect);
        SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// The program's icon in the screen's caption (and, for the start screen, the taskbar).
void SetProgramIcon(HWND dialog) {
    const struct {
        WPARAM which;
        int width;
        int height;
    } icons[] = {{ICON_BIG, SM_CXICON, SM_CYICON}, {ICON_SMALL, SM_CXSMICON, SM_CYSMICON}};
    for (const auto& icon : icons) {
        HANDLE image = LoadImageW(screens.instance, MAKEINTRESOURCEW(IDI_APPLICATION_ICON), IMAGE_ICON,
                                  GetSystemMetrics(icon.width), GetSystemMetrics(icon.height), LR_SHARED);
        if (image != nullptr) SendMessageW(dialog, WM_SETICON, icon.which, reinterpret_cast<LPARAM>(image));
    }
}

// A screen whose template has no caption text (the post's: the handheld shows it
// without a title bar) is named in its title bar as its owner is, the board's
// title; a screen with a caption of its own keeps it.
void NameAfterOwner(HWND dialog, HWND owner) {
    if (GetWindowTextLengthW(dialog) > 0) return;
    wchar_t caption[kTextReadCount] = {};
    if (GetWindowTextW(owner, caption, kTextReadCount) > 0) SetWindowTextW(dialog, caption);
}

// After the screen's own WM_INITDIALOG, which has set its menu bar: the screen's
// place, size, layout, caption and icon.
void FitScreen(HWND dialog, const DesktopRun& run) {
    RECT box = TemplateBox(dialog, run);
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner != nullptr) {
        PlaceOverOwner(dialog, owner);
        NameAfterOwner(dialog, owner);
    } else {
        PlaceStartScreen(dialog, box);
    }
    LayOutControls(dialog, box);
    SetProgramIcon(dialog);
}

// The dialog procedure the desktop runs a screen with: the screen's own procedure
// for every message from WM_INITDIALOG on (which gets the initialisation value 0,
// as on the handheld), then the fitting. The messages before it (WM_SETFONT) are
// none of the screens'.
INT_PTR CALLBACK DesktopScreenProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const DesktopRun* run = reinterpret_cast<const DesktopRun*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        INT_PTR answer = run->procedure(dialog, message, wParam, 0);
        if (IsWindow(dialog)) FitScreen(dialog, *run);
        return answer;
    }
    const DesktopRun* run = reinterpret_cast<const DesktopRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (run == nullptr) return FALSE;
    return run->procedure(dialog, message, wParam, lParam);
}

}  // namespace

void RunDesktopScreen(LPCDLGTEMPLATEW dialogTemplate, DWORD size, HWND owner, DLGPROC procedure) {
    // The resource itself is read-only: the screen is made from a template written
    // anew with the desktop's style (the storage of a vector is aligned as the
    // dialog manager wants a template), and read while the screen's window is made.
    DialogDescription screen;
    if (!ReadDialogTemplate(dialogTemplate, size, &screen)) return;
    screen.style = DesktopScreenStyle(screen.style);
    std::vector<std::uint8_t> restyled = WriteDialogTemplate(screen);
    DesktopRun run = {procedure, screen.cx, screen.cy};
    DialogBoxIndirectParamW(screens.instance, reinterpret_cast<LPCDLGTEMPLATEW>(restyled.data()), owner,
                            DesktopScreenProc, reinterpret_cast<LPARAM>(&run));
}
