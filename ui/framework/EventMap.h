#pragma once

#include <cstdint>

namespace sorvane {

// What a dialog's handler table reacts to. The id of an entry is the control id, except for
// Init (0), Timer (the timer id) and Message (the private message number).
enum class Event {
    Init,              // the dialog is about to be shown for the first time
    Clicked,           // button clicked, label or picture with Style::Notify clicked; also the
                       // commands IDOK (Enter) and IDCANCEL (Esc; the close box without a Close
                       // entry)
    DoubleClicked,     // a list row double-clicked
    SelectionChanged,  // list selection changed (also when the program selects), or a
                       // drop-down list item picked by the user
    TextChanged,       // edit text changed, by the user or by SetText
    FocusLost,         // an edit field lost the keyboard focus
    Timer,             // a timer set with SetTimer fired
    Message,           // a message sent with PostMessage or SendMessage arrived
    Close,             // the close box or the window manager's close (Alt+F4); id 0. Without
                       // an entry it is the command IDCANCEL
};

// One row of a dialog's handler table: {Event::Clicked, 1053, &CKeywordInsertDlg::OnChoose}.
// Message handlers take the two message parameters, every other handler takes none.
template <class DialogClass>
struct EventEntry {
    using Handler = void (DialogClass::*)();
    using MessageHandler = void (DialogClass::*)(intptr_t, intptr_t);

    constexpr EventEntry(Event event, int id, Handler handler)
        : event(event), id(id), handler(handler) {}
    constexpr EventEntry(Event event, int id, MessageHandler handler)
        : event(event), id(id), messageHandler(handler) {}

    Event event;
    int id;
    Handler handler = nullptr;
    MessageHandler messageHandler = nullptr;
};

}  // namespace sorvane
