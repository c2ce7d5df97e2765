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

#include "common/dialog_template.h"
#include "common/screen_layout.h"
#include "ui/resources/resource.h"
#include "ui/screens.h"
#include "windows/load_hint.h"

namespace {

enum {
    kTextSlack = 2,       // pixels beyond a static's text, so the last glyph is never at the edge
    kTextReadCount = 256, // units of a static's text that are measured
    kClassReadCount = 16,
    kMostScreens = 8,  // screens open at once: the start, the list and the post
};

// What the desktop keeps of one screen while it runs (on RunDesktopScreen's stack).
struct DesktopRun {
    DLGPROC procedure;    // the screen's own dialog procedure
    LONG templateWidth;   // the template's size in dialog units
    LONG templateHeight;
    // The controls as laid out at the display's size, and that size's client
    // area, from which a larger window's layout is made (GrowLayout); grower:
    // the one that takes the room (the list box, the post's box), -1 for none.
    HWND controls[kMostCoveringControls];
    LaidControl laid[kMostCoveringControls];
    int controlCount;
    int grower;
    LONG baseWidth;
    LONG baseHeight;
    bool laidOut;  // FitScreen has run: what the desktop does itself (DesktopHandles) applies
};

// The display's window size (the start screen's, as first placed): every
// screen's smallest, and the size at which its controls are laid out.
SIZE displayFrame = {0, 0};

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

// A screen above another: the owner's place, at the display's size (the
// controls are laid out at it; the owner's size, when larger, comes after).
void PlaceOverOwner(HWND dialog, HWND owner) {
    RECT frame = {};
    if (!GetWindowRect(owner, &frame)) return;
    SetWindowPos(dialog, nullptr, frame.left, frame.top, displayFrame.cx, displayFrame.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

RECT WholeRows(HWND control, RECT rect);

// Whether control takes the room a larger window adds: a list box, or an edit
// box of many lines.
bool IsGrower(HWND control) {
    return IsClass(control, L"ListBox") ||
           (IsClass(control, L"Edit") && (GetWindowLongPtrW(control, GWL_STYLE) & ES_MULTILINE) != 0);
}

// Notes the controls as just laid out, and the client area they fill.
void NoteLayout(HWND dialog, DesktopRun* run) {
    RECT client = {};
    GetClientRect(dialog, &client);
    run->baseWidth = client.right;
    run->baseHeight = client.bottom;
    run->controlCount = 0;
    run->grower = -1;
    for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr && run->controlCount < kMostCoveringControls;
         control = GetWindow(control, GW_HWNDNEXT)) {
        const int i = run->controlCount++;
        run->controls[i] = control;
        run->laid[i] = {ChildRect(dialog, control), IsClass(control, L"Button")};
        if (run->grower < 0 && IsGrower(control)) run->grower = i;
    }
}

// The controls after a change of size: as laid out, with the room the client
// area has beyond the display's given as GrowLayout gives it; list boxes cut
// to whole rows.
void Grow(HWND dialog, const DesktopRun& run) {
    RECT client = {};
    GetClientRect(dialog, &client);
    RECT grown[kMostCoveringControls];
    GrowLayout(run.laid, run.controlCount, run.grower, run.baseWidth, client.right - run.baseWidth,
               client.bottom - run.baseHeight, grown);
    for (int i = 0; i < run.controlCount; ++i) {
        HWND control = run.controls[i];
        RECT rect = IsClass(control, L"ListBox") ? WholeRows(control, grown[i]) : grown[i];
        SetWindowPos(control, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(dialog, nullptr, TRUE);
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
// place, size, layout, caption and icon. A screen above another is laid out at
// the display's size and then takes its owner's, which may be larger.
void FitScreen(HWND dialog, DesktopRun* run) {
    RECT box = TemplateBox(dialog, *run);
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner != nullptr) {
        PlaceOverOwner(dialog, owner);
        NameAfterOwner(dialog, owner);
    } else {
        PlaceStartScreen(dialog, box);
        RECT frame = {};
        GetWindowRect(dialog, &frame);
        displayFrame = {frame.right - frame.left, frame.bottom - frame.top};
    }
    LayOutControls(dialog, box);
    NoteLayout(dialog, run);
    SetProgramIcon(dialog);
    RECT frame = {};
    if (owner != nullptr && GetWindowRect(owner, &frame) &&
        (frame.right - frame.left != displayFrame.cx || frame.bottom - frame.top != displayFrame.cy))
        SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A screen moved or sized by the user: the screens beneath it take the same
// place and size, so that the display stays one (and a screen closed shows the
// one beneath where it was). Not while it is minimized, or maximized: a
// maximized screen's owner keeps the place it will be restored to.
void KeepOwnerUnder(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    if (owner == nullptr || IsIconic(dialog) || IsZoomed(dialog) || IsIconic(owner)) return;
    RECT frame = {};
    RECT under = {};
    if (!GetWindowRect(dialog, &frame) || !GetWindowRect(owner, &under) || EqualRect(&frame, &under)) return;
    SetWindowPos(owner, nullptr, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The screens above the first that a minimize hid, the top one first.
HWND hiddenAbove[kMostScreens];
int hiddenCount = 0;

// A minimize of a screen above the first is the display's: the screens above
// the first hide, the top one first, and the first is minimized (on the
// taskbar), until it is restored.
void MinimizeTheDisplay(HWND dialog) {
    hiddenCount = 0;
    HWND first = dialog;
    for (HWND screen = dialog; screen != nullptr; screen = GetWindow(screen, GW_OWNER)) {
        first = screen;
        if (GetWindow(screen, GW_OWNER) == nullptr || hiddenCount == kMostScreens) continue;
        if (!IsWindowVisible(screen)) continue;
        hiddenAbove[hiddenCount++] = screen;
        ShowWindow(screen, SW_HIDE);
    }
    ShowWindow(first, SW_MINIMIZE);
}

// After the first screen is restored: the screens a minimize hid show again,
// the top one last and active.
void ShowTheScreensAbove() {
    for (int i = hiddenCount - 1; i >= 0; --i)
        if (IsWindow(hiddenAbove[i])) ShowWindow(hiddenAbove[i], i == 0 ? SW_SHOW : SW_SHOWNA);
    hiddenCount = 0;
}

// What the desktop does itself with a message to a screen after its
// WM_INITDIALOG, before the screen's own procedure sees it: true when that is
// all (a minimize of a screen above another is the display's,
// MinimizeTheDisplay; the first screen's restore brings the others back).
bool DesktopHandles(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, DesktopRun* run) {
    switch (message) {
        case WM_GETMINMAXINFO:
            if (displayFrame.cx > 0) {
                auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
                limits->ptMinTrackSize = {displayFrame.cx, displayFrame.cy};
            }
            return false;
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) return false;
            Grow(dialog, *run);
            RefitLoadHint(dialog);
            if (GetWindow(dialog, GW_OWNER) == nullptr) ShowTheScreensAbove();
            return false;
        case WM_WINDOWPOSCHANGED:
            KeepOwnerUnder(dialog);
            return false;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE && GetWindow(dialog, GW_OWNER) != nullptr) {
                MinimizeTheDisplay(dialog);
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
                return true;
            }
            if ((wParam & 0xFFF0) == SC_RESTORE && GetWindow(dialog, GW_OWNER) == nullptr && IsIconic(dialog)) {
                ShowWindow(dialog, SW_RESTORE);
                SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
                return true;
            }
            return false;
        default:
            return false;
    }
}

// The dialog procedure the desktop runs a screen with: the screen's own procedure
// for every message from WM_INITDIALOG on (which gets the initialisation value 0,
// as on the handheld), then the fitting. The messages before it (WM_SETFONT) are
// none of the screens'.
INT_PTR CALLBACK DesktopScreenProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        DesktopRun* run = reinterpret_cast<DesktopRun*>(lParam);
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        INT_PTR answer = run->procedure(dialog, message, wParam, 0);
        if (IsWindow(dialog)) FitScreen(dialog, run);
        run->laidOut = true;  // sizes from now on are the user's
        return answer;
    }
    DesktopRun* run = reinterpret_cast<DesktopRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    if (run == nullptr) return FALSE;
    if (run->laidOut && DesktopHandles(dialog, message, wParam, lParam, run)) return TRUE;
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
    DesktopRun run = {};
    run.procedure = procedure;
    run.templateWidth = screen.cx;
    run.templateHeight = screen.cy;
    run.grower = -1;
    DialogBoxIndirectParamW(screens.instance, reinterpret_cast<LPCDLGTEMPLATEW>(restyled.data()), owner,
                            DesktopScreenProc, reinterpret_cast<LPARAM>(&run));
}
