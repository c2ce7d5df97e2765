// The boundary between the layer and a front end (the terminal, the headless
// script runner, a test): one table of functions, the only thing a front end
// gives the layer. The window system asks the front end for the time and for
// the next input event when it has nothing else to do, and tells it when
// something a drawer shows has changed; the HTTP layer, while a load waits on
// its transfer, lets it read its user's input and asks whether the user gave
// the load up; the resources hold its part of the help. A front end reads the
// state it draws through platform/user/view.h.
//
// A front end: fills a FrontEnd table and installs it (InstallFrontEnd) before
// calling WinMain; draws from view.h when it is asked for input (the thread is
// idle then) and, for texts, when windowChanged tells it of one (a load blocks
// the thread while its progress texts change); turns its user's keys into Key
// events (VK_ codes; Shift+Tab as key VK_TAB with shift, Ctrl+Home as key VK_HOME
// with control), typed characters into
// Character events, its soft keys into SoftKey events, a choice in the open
// soft-key menu into MenuItem, and taps into Pointer events in dialog units of the
// top screen (a cell is 4 units across, 8 down); returns Ended when its input is
// gone. Its clock may be real (the terminal) or virtual (the headless one).
//
// A front end may add its own part to the program's help (its keys, say) as a
// resource of its own (FrontEnd::resources): RT_RCDATA named kFrontEndHelpName,
// UTF-8 text, which the program finds with FindResourceW and prints after its own.
#pragma once

#include <windows.h>

#include <cstdint>

struct ResourceEntry;  // platform/user/resources.h

// What changed about a window.
enum class WindowChange {
    Created,    // a new window (its rect, style and text are set)
    Destroyed,  // about to go; the handle is still readable during the call
    Text,       // its text differs from before (caption, control text, typing)
    Focus,      // it gained or lost the keyboard focus
    Content,    // list entries, highlight or top index; edit caret or scroll
    Shown,      // shown or hidden
    Enabled,    // enabled or disabled
    SoftKeys,   // a soft-key bar's keys, or its open menu and highlight
};

// One piece of input, as a front end hands it to the window system.
enum class InputKind {
    Key,        // a key press: key (VK_...), shift, control; goes through the dialog manager
    Character,  // one UTF-16 unit typed: character; to the focused control
    SoftKey,    // a soft key of the top screen's bar: index 0 left, 1 right
    MenuItem,   // an item of the open soft-key menu: index from 0
    Pointer,    // a tap: pointer, x and y in dialog units from the top screen's corner
    Action,     // a front end's own step, run by the message loop: action(context)
};

enum class PointerAction { Down, Up, DoubleClick };

struct InputEvent {
    InputKind kind = InputKind::Key;
    UINT key = 0;
    bool shift = false;    // Key: Shift was down
    bool control = false;  // Key: Control was down
    WCHAR character = 0;
    int index = 0;
    PointerAction pointer = PointerAction::Down;
    int x = 0;
    int y = 0;
    void (*action)(void* context) = nullptr;
    void* context = nullptr;
};

// How a wait for input ended.
enum class InputWait {
    Event,     // *event holds the next input
    Deadline,  // the clock has reached the deadline given; due timers fire now
    Ended,     // there is no more input: the window system ends every modal run
};

// The name of a front end's part of the help among the resources. The program
// (ui/program_options.cpp) spells it too, the one name the two sides share; the
// help's test (tests/ui/program_options_test.cpp) holds the two together, the
// program's --help printing the terminal's part.
constexpr const char16_t kFrontEndHelpName[] = u"FRONT_END_HELP";

// A deadline meaning "no timer is pending": wait for input alone.
constexpr std::uint64_t kNoDeadline = UINT64_MAX;

// What the HTTP layer tells a front end of a transfer under way: it waits for a
// route (the network is gone: a load goes on once the path is back, and may be
// given up meanwhile), the route is back, or it failed (error: the
// ERROR_INTERNET_* code, or ERROR_*, that the call then gives; bodyBytes: the
// body bytes that had come).
struct TransferNote {
    enum class Kind { waitingForRoute, routeBack, failed };
    Kind kind;
    DWORD error;
    std::uint64_t bodyBytes;
};

// What the layer tells a front end the user asked for in vain: the shell
// started no browser for a page's address (ShellExecuteW, the browser key), or
// the program sounded that a key could do nothing where it was (MessageBeep).
enum class LayerNotice { noBrowserStarted, nothingDone };

struct FrontEnd {
    void* self;  // the front end's own state, handed back to each function

    // The clock timers follow, in milliseconds; it never goes back.
    std::uint64_t (*now)(void* self);

    // Called when the queue is empty and no timer is due: waits for the next input
    // event, or until now() reaches deadline (kNoDeadline: no timer is pending).
    // The window system delivers the event after this returns, so a front end is
    // never re-entered from here; a modal run started by that event asks again.
    InputWait (*nextInput)(void* self, std::uint64_t deadline, InputEvent* event);

    // Called after a change a drawer may show; the drawer may repaint at once (a
    // load blocks the thread, and its progress texts must show meanwhile).
    void (*windowChanged)(void* self, HWND window, WindowChange change);

    // With lent, gives its terminal to another program that is about to run
    // there (true when it has one to give; null: it has none); without, takes it
    // back once that program has ended, and shows the screen again.
    bool (*lendTerminal)(void* self, bool lent);

    // Called by the HTTP layer at least every 100 ms while a load waits on its
    // transfer, and so from inside the window procedure that runs the load:
    // here, and only here, the front end is re-entered, by contract. It may
    // read its user's input and keep it for after the load (nextInput hands
    // it on), follow a resize and draw; it hands nothing to the windows and
    // runs no modal loop. True when the user gave the load up: the awaited
    // call then fails at once. Null: a load cannot be given up.
    bool (*transferWait)(void* self);

    // The front end's own resources (its part of the help), found after the
    // program's, ended by an entry whose data is null; made when first asked
    // for, not at every start. Null: none.
    const ResourceEntry* (*resources)(void* self);

    // Called by the HTTP layer as the transfer under way changes in a way its
    // user may want to be told, from inside the load as transferWait is (and
    // with the same contract): see TransferNote. Null: nothing is told.
    void (*transferNote)(void* self, const TransferNote& note);

    // Called by the layer when something the user asked for did not come
    // about and nothing on the screens says so: see LayerNotice. Null: nothing
    // is told.
    void (*notice)(void* self, LayerNotice notice);

    // Called once the program its terminal was lent to has started (between
    // lendTerminal(true) and lendTerminal(false)): that program's process id,
    // so that a front end asked to end meanwhile can hang the program up, as
    // the terminal's own hang-up would, rather than wait for its user to end
    // it. Null: the program is waited for.
    void (*lentTo)(void* self, int process);
};

// Makes front the window system's front end; null restores the idle one, whose
// clock stands at 0 and which has no input. The table must outlive its use.
void InstallFrontEnd(const FrontEnd* front);

// The installed front end's clock.
std::uint64_t FrontEndNow();

// Asks the installed front end for input (see FrontEnd::nextInput).
InputWait FrontEndNextInput(std::uint64_t deadline, InputEvent* event);

// Tells the installed front end about a change.
void NotifyWindowChanged(HWND window, WindowChange change);

// Asks the installed front end to lend its terminal, or to take it back (see
// FrontEnd::lendTerminal): whether it lent one.
bool FrontEndLendTerminal(bool lent);

// The installed front end's step while a load waits on its transfer (see
// FrontEnd::transferWait): whether the user gave the load up.
bool FrontEndTransferWait();

// Tells the installed front end of the transfer under way (see
// FrontEnd::transferNote).
void FrontEndTransferNote(const TransferNote& note);

// Tells the installed front end of a request that came to nothing (see
// FrontEnd::notice).
void FrontEndNotice(LayerNotice notice);

// Tells the installed front end which program has its terminal (see
// FrontEnd::lentTo).
void FrontEndLentTo(int process);

// The installed front end's own resources (see FrontEnd::resources), or null.
const ResourceEntry* FrontEndResources();
