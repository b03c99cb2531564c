#pragma once

#include <span>

namespace sorvane {

// What a template entry creates. Positions and sizes of every entry are dialog units.
enum class ControlKind {
    PushButton,     // three-dimensional push button
    DefPushButton,  // the dialog's default push button
    FlatButton,     // flat push button
    ImageButton,    // push button with a 16 x 16 icon left of its caption (resource = icon id)
    CheckBox,       // toggles itself when clicked
    RadioButton,    // one of a group; Style::Group starts a new group
    GroupBox,       // frame with a caption; drawn under the controls it encloses
    Label,          // static text
    Picture,        // static bitmap at its own size (resource = bitmap id)
    Icon,           // static icon at 32 x 32 (resource = icon id)
    EtchedFrame,    // sunken rectangle
    EtchedLine,     // sunken horizontal line
    GrayFrame,      // plain grey rectangle
    Edit,           // single-line edit field (Style::Multiline for several lines)
    DropDownList,   // combo box without an edit part; the height is that of the opened list
    ReportList,     // list of rows and columns
    ProgressBar,
    LinkButton,  // underlined link that shows itself as visited once clicked
};

// Styles of a template entry, or of the dialog itself; combine with |.
namespace Style {
inline constexpr unsigned None = 0;
inline constexpr unsigned Group = 1u << 0;        // starts a radio group
inline constexpr unsigned Disabled = 1u << 1;     // created disabled
inline constexpr unsigned ReadOnly = 1u << 2;     // edit: cannot be typed into
inline constexpr unsigned Multiline = 1u << 3;    // edit: several lines, vertical scroll bar
inline constexpr unsigned AcceptFiles = 1u << 4;  // receives items dropped from the file manager
inline constexpr unsigned Sorted = 1u << 5;       // drop-down list: AddString keeps byte order
inline constexpr unsigned SingleSelection = 1u << 6;  // report list: at most one selected row
inline constexpr unsigned Notify = 1u << 7;           // label or picture reports clicks
inline constexpr unsigned Transparent = 1u << 8;      // label: no background of its own
inline constexpr unsigned RightAlign = 1u << 9;       // label: text aligned right
inline constexpr unsigned Border = 1u << 10;          // list or bar with a border
inline constexpr unsigned Hidden = 1u << 11;          // created invisible
// Dialog styles.
inline constexpr unsigned SystemMenu = 1u << 16;  // title bar with a close box
inline constexpr unsigned Resizable = 1u << 17;   // opens at the template's size, may grow
}  // namespace Style

// Extent that a label takes from its text: labels whose template gives only a position.
inline constexpr int kAutoSize = 0;

struct ControlSpec {
    int id;  // -1 for texts and frames that nothing addresses
    ControlKind kind;
    const char* caption;  // UTF-8 bytes, shown as they are
    int x;
    int y;
    int width;
    int height;
    unsigned style = Style::None;
    int resource = 0;  // bitmap or icon resource of pictures, icons and image buttons
};

// How a control follows a resizable dialog: the share, in per cent, of the dialog's growth
// beyond its template size by which the control moves right and down and grows wider and taller.
// {id, 0, 100, 100, 0} keeps a control at the bottom and stretches it across.
struct ControlLayout {
    int id;
    int moveX;
    int moveY;
    int sizeX;
    int sizeY;
};

struct DialogTemplate {
    int id;
    const char* title;
    int width;  // client area, dialog units
    int height;
    unsigned style;
    std::span<const ControlSpec> controls;       // in template order, which is the tab order
    std::span<const ControlLayout> layout = {};  // controls that follow a Style::Resizable dialog
};

}  // namespace sorvane
