// The dialog manager: dialogs built from templates, the dialog window's own
// procedure (the dialog procedure first, then the default handling) and the
// helpers around it. The modal run is in modal.cpp, the keys in dialog_keys.cpp.
#include "platform/user/dialog.h"

#include <cstdint>
#include <cstring>

#include "common/dialog_template.h"
#include "platform/user/resources.h"

namespace {

// The class name a predefined class number of a template stands for, or null.
LPCWSTR PredefinedClassName(WORD ordinal) {
    // An unlisted number gives null, which BuildDialog passes on as an empty class name.
    switch (ordinal) {
        case 0x0080: return u"BUTTON";
        case 0x0081: return u"EDIT";
        case 0x0082: return u"STATIC";
        case 0x0083: return u"LISTBOX";
        case 0x0084: return u"SCROLLBAR";
        case 0x0085: return u"COMBOBOX";
        default: return nullptr;
    }
}

// A template not found in the resource table is read as the real call reads it,
// trusting it to be well formed.
constexpr std::size_t kUnknownTemplateSize = SIZE_MAX / 2;

// Gives the bytes left from dialogTemplate to the end of the resource holding it, which bounds
// what ReadDialogTemplate may read. A pointer 120 bytes into a 400-byte resource gives 280. The
// number is set only when the pointer is the resource's very start and the resource is named by
// integer; otherwise it stays 0.
std::size_t TemplateSize(const void* dialogTemplate, int* templateNumber) {
    *templateNumber = 0;
    const ResourceEntry* entry = FindResourceHolding(dialogTemplate);
    if (entry == nullptr) return kUnknownTemplateSize;
    if (IS_INTRESOURCE(entry->name) && entry->data == dialogTemplate)
        *templateNumber = static_cast<int>(reinterpret_cast<ULONG_PTR>(entry->name));
    auto start = static_cast<const unsigned char*>(entry->data);
    return entry->size - static_cast<std::size_t>(static_cast<const unsigned char*>(dialogTemplate) - start);
}

LRESULT DefaultDialogHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // Posted, not sent, so WM_CLOSE returns before the dialog procedure sees the command.
            // It arrives looking like a click on the Cancel button, with a null lParam when the
            // dialog has no such control.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return 0;
        case WM_NEXTDLGCTL: {
            // The low word of lParam chooses how wParam is read: nonzero makes it the handle of
            // the control to focus, zero makes it a direction from the current focus, where
            // nonzero means backwards.
            HWND next = LOWORD(lParam) != 0
                            ? reinterpret_cast<HWND>(wParam)
                            : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0 ? TRUE : FALSE);
            // A handle from outside this dialog is ignored, so the message cannot move the focus
            // elsewhere.
            if (IsChild(dialog, next)) SetFocus(next);
            return 0;
        }
        default:
            return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

}  // namespace

DialogState* DialogOf(HWND window) { return IsWindow(window) ? window->dialog : nullptr; }

bool IsPushButton(HWND window) {
    if (KindOfWindow(window) != WindowKind::Button) return false;
    // The button type is a number in the low bits, not a set of flags, so it is masked out and
    // compared whole. Testing the BS_DEFPUSHBUTTON bit (1) alone would also accept BS_AUTOCHECKBOX
    // (3).
    DWORD type = window->style & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

HWND FirstTabStop(HWND dialog) {
    if (!IsWindow(dialog)) return nullptr;
    for (HWND control : dialog->children)
        if ((control->style & (WS_TABSTOP | WS_VISIBLE)) == (WS_TABSTOP | WS_VISIBLE) && control->enabled)
            return control;
    return nullptr;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) return nullptr;
    const std::vector<HWND>& controls = dialog->children;
    auto takes = [](HWND c) {
        return (c->style & (WS_TABSTOP | WS_VISIBLE)) == (WS_TABSTOP | WS_VISIBLE) && c->enabled;
    };
    int count = static_cast<int>(controls.size());
    int from = -1;
    for (int i = 0; i < count; ++i)
        if (controls[static_cast<std::size_t>(i)] == control) from = i;
    // The loop below steps before it looks, so starting at the last index going forward tries
    // index 0 first, and starting at 0 going backward tries the last.
    if (from < 0) from = previous ? 0 : count - 1;  // not a control here: start at an end
    int step = previous ? -1 : 1;
    // Running up to count brings the search round to the starting control last, so a sole tab stop
    // is its own successor. With no controls the loop is skipped and the result is null.
    for (int n = 1; n <= count; ++n) {
        // The remainder of a negative number is negative in C++, hence the added count: with 4
        // controls, one step back from 0 gives -1, then 3.
        int i = ((from + step * n) % count + count) % count;
        HWND candidate = controls[static_cast<std::size_t>(i)];
        if (takes(candidate)) return candidate;
    }
    return nullptr;
}

LRESULT CALLBACK DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The record is null while CreateWindowExW is still making the dialog, since BuildDialog
    // attaches it afterwards; messages sent in that time get the default handling.
    DialogState* state = dialog->dialog;
    if (state != nullptr && state->procedure != nullptr) {
        INT_PTR handled = state->procedure(dialog, message, wParam, lParam);
        // This answer goes back unchanged because InitializeDialog reads it to decide about the
        // focus. For other messages nonzero only means "handled", and the reply is taken from
        // messageResult.
        if (message == WM_INITDIALOG) return handled;
        if (handled != FALSE) {
            // The procedure may have destroyed the dialog meanwhile: read the record afresh.
            return dialog->dialog != nullptr ? dialog->dialog->messageResult : 0;
        }
    }
    return DefaultDialogHandling(dialog, message, wParam, lParam);
}

HWND BuildDialog(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC procedure) {
    if (dialogTemplate == nullptr) return nullptr;
    int templateNumber = 0;
    std::size_t size = TemplateSize(dialogTemplate, &templateNumber);
    DialogDescription description;
    if (!ReadDialogTemplate(dialogTemplate, size, &description)) return nullptr;
    HWND ownerWindow = IsWindow(owner) ? TopLevelOf(owner) : nullptr;
    // Visibility is held back so the dialog stays hidden while its controls are made and
    // WM_INITDIALOG runs; CreateDialogIndirectParamW shows it after that.
    DWORD style = description.style & ~static_cast<DWORD>(WS_VISIBLE);
    HWND dialog = CreateWindowExW(description.exStyle, u"#32770", description.title.c_str(), style,
                                  description.x, description.y, description.cx, description.cy,
                                  ownerWindow, nullptr, instance, nullptr);
    if (dialog == nullptr) return nullptr;
    // Attached before the controls are made, so whatever they send their parent during creation
    // already reaches the dialog procedure.
    dialog->dialog = new DialogState();
    dialog->dialog->procedure = procedure;
    dialog->dialog->templateNumber = templateNumber;
    dialog->dialog->fontPointSize = description.pointSize;
    for (const DialogItemDescription& item : description.items) {
        LPCWSTR className = item.windowClass.isOrdinal ? PredefinedClassName(item.windowClass.ordinal)
                                                       : item.windowClass.text.c_str();
        LPCWSTR title = item.title.isOrdinal ? u"" : item.title.text.c_str();
        // For a child window the menu argument carries the control's id, the one GetDlgItem looks
        // up later.
        HWND control = CreateWindowExW(item.exStyle, className != nullptr ? className : u"", title,
                                       item.style | WS_CHILD, item.x, item.y, item.cx, item.cy, dialog,
                                       reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance,
                                       const_cast<void*>(item.creationData));
        if (control == nullptr) {
            // One failed control takes down the whole dialog, controls already made included, so a
            // caller gets a complete dialog or null.
            DestroyWindow(dialog);
            return nullptr;
        }
    }
    return dialog;
}

void InitializeDialog(HWND dialog, LPARAM initParam) {
    HWND first = FirstTabStop(dialog);
    LRESULT answer = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), initParam);
    // The procedure may have destroyed the dialog or the control while handling WM_INITDIALOG, so
    // both are tested again. A FALSE answer leaves the focus wherever the procedure put it.
    if (answer != FALSE && IsWindow(dialog) && IsWindow(first)) SetFocus(first);
}

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner,
                                DLGPROC procedure, LPARAM initParam) {
    HWND dialog = BuildDialog(instance, dialogTemplate, owner, procedure);
    if (dialog == nullptr) return nullptr;
    DWORD style = 0;
    std::memcpy(&style, dialogTemplate, sizeof style);
    bool visible = (style & WS_VISIBLE) != 0;
    InitializeDialog(dialog, initParam);
    // A dialog destroyed during its own initialization is reported as null rather than as a dead
    // handle.
    if (!IsWindow(dialog)) return nullptr;
    if (visible) ShowWindow(dialog, SW_SHOW);
    return dialog;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(GetDlgItem(dialog, id), message, wParam, lParam);
}
