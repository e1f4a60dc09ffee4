// User-interface services over Qt Widgets: panels loaded from the resource
// file, controls addressed by (panel handle, control id), menu bars, the
// toolbar, popups, events and the idle callback.
//
// Every text crossing this interface is Windows-1252, as the program keeps
// its texts; conversion to Qt happens inside the layer only. Paths are not
// texts: they stay in the file system's encoding (see rt_util.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

// ---------------------------------------------------------------- events
enum {
    EVENT_NONE = 0,
    EVENT_COMMIT = 1,
    EVENT_VAL_CHANGED = 2,
    EVENT_LEFT_CLICK = 3,
    EVENT_LEFT_DOUBLE_CLICK = 4,
    EVENT_RIGHT_CLICK = 5,
    EVENT_RIGHT_DOUBLE_CLICK = 6,
    EVENT_KEYPRESS = 7,
    EVENT_GOT_FOCUS = 8,
    EVENT_LOST_FOCUS = 9,
    EVENT_IDLE = 10,
    EVENT_CLOSE = 11,
    EVENT_PANEL_SIZE = 12,
    EVENT_PANEL_MOVE = 13,
    EVENT_END_TASK = 14,
};

// Control and panel callbacks: (panel, control, event, data, eventData1, eventData2).
// For a right click, a non-zero result swallows the event.
using CtrlCallbackPtr = int (*)(int panel, int control, int event, void* callbackData,
                                int eventData1, int eventData2);
using PanelCallbackPtr = CtrlCallbackPtr;
// Menu callbacks: (menu bar, item id, data, panel).
using MenuCallbackPtr = void (*)(int menuBar, int menuItem, void* callbackData, int panel);

// Callbacks named in the resource file are looked up here when a panel is loaded.
void RegisterCtrlCallback(const char* name, CtrlCallbackPtr fn);
void RegisterMenuCallback(const char* name, MenuCallbackPtr fn);
CtrlCallbackPtr FindCtrlCallback(const char* name);
MenuCallbackPtr FindMenuCallback(const char* name);
// Every name registered, control and menu callbacks alike, sorted.
std::vector<std::string> rt_registered_callbacks();
// Every control, panel and menu callback name that the panels of the resource
// file name (panel ids 1 to 15 that exist), sorted; empty when the file
// cannot be read.
std::vector<std::string> rt_callbacks_named(const char* resourceFile);

// ---------------------------------------------------------------- panels
// Returns a handle > 0, or a negative value when the resource file or the
// panel cannot be loaded. parent 0 = top-level window. The file name (a path
// in the file system's encoding, like every path here) is looked for among
// the program's own files (rt_dossier_donnees) when relative,
// case-insensitively.
int LoadPanel(int parentPanel, const char* resourceFile, int resourceId);
// The same panel built when it is first used: the handle is good at once
// (the file and the panel are checked now, with the results of LoadPanel),
// and the panel's widgets are made by the first call that needs them, so a
// panel never opened costs nothing. Placing, hiding, discarding it and asking
// whether it is visible do not build it. Then the hook of rt_on_panel_loaded
// runs, for what the program sets on every panel (its texts).
int rt_load_panel_on_use(int parentPanel, const char* resourceFile, int resourceId);
bool rt_panel_loaded(int panel);
void rt_on_panel_loaded(std::function<void(int panel)> hook);
// Calls fn once, from the event loop, when the panel has drawn its first
// frame on the screen (the start-up benchmark's mark). -1 for no panel.
int rt_on_first_frame(int panel, std::function<void()> fn);
int DisplayPanel(int panel);
int HidePanel(int panel);
int DiscardPanel(int panel);
int SetPanelPos(int panel, int top, int left);
// Modal panel: only it receives input until RemovePopup.
int InstallPopup(int panel);
int RemovePopup(int remove /*1 = also hide*/);
int SetActivePanel(int panel);
int GetActivePanel();
int SetActiveCtrl(int panel, int control);
int GetActiveCtrl(int panel);
// Escape on the panel presses that button (when it is enabled and shown),
// as a click would. 0, or -1 when the control is not a button.
int rt_set_escape_button(int panel, int control);
// Resets every control of the panel to its default value from the resource file.
int DefaultPanel(int panel);
int DefaultCtrl(int panel, int control);
// Dims / enables user input for all panels (1 = input allowed).
int SetInputMode(int panel, int control, int inputAllowed);

// ---------------------------------------------------------------- values
// Values by the control's kind: numeric (int or double), string and text
// messages (text), rings and list boxes (value of the selected item),
// toggles, switches, check boxes and LEDs (0/1), pictures (index), gauges
// and progress bars (double).
int SetCtrlVal(int panel, int control, int value);
int SetCtrlVal(int panel, int control, double value);
int SetCtrlVal(int panel, int control, const char* text);
int SetCtrlVal(int panel, int control, const std::string& text);
int GetCtrlVal(int panel, int control, int* value);
int GetCtrlVal(int panel, int control, short* value);
int GetCtrlVal(int panel, int control, double* value);
int GetCtrlVal(int panel, int control, float* value);
int GetCtrlVal(int panel, int control, std::string* text);
// Copies at most size-1 bytes and terminates.
int GetCtrlVal(int panel, int control, char* text, size_t size);
template <size_t N> int GetCtrlVal(int panel, int control, char (&text)[N]) {
    return GetCtrlVal(panel, control, text, N);
}

// ---------------------------------------------------------------- attributes
enum {
    ATTR_LABEL_TEXT = 1,     // text: label (buttons: caption; text messages: the text)
    ATTR_VISIBLE,            // int 0/1
    ATTR_DIMMED,             // int 0/1
    ATTR_LEFT,               // int
    ATTR_TOP,                // int
    ATTR_WIDTH,              // int
    ATTR_HEIGHT,             // int
    ATTR_TEXT_COLOR,         // int colour (MakeColor)
    ATTR_TEXT_BGCOLOR,       // int colour
    ATTR_MIN_VALUE,          // double
    ATTR_MAX_VALUE,          // double
    ATTR_PRECISION,          // int decimals
    ATTR_CHECK_RANGE,        // int: VAL_COERCE, VAL_IGNORE, VAL_NOTIFY
    ATTR_CTRL_MODE,          // int: VAL_HOT, VAL_INDICATOR, VAL_NORMAL
    ATTR_ON_TEXT,            // text (toggles, switches)
    ATTR_OFF_TEXT,           // text
    ATTR_MAX_ENTRY_LENGTH,   // int (string fields)
    ATTR_TEXT_BOLD,          // int 0/1
    ATTR_ON_COLOR,           // int colour (LEDs)
    ATTR_TITLE,              // panel title (text)
    ATTR_CALLBACK_DATA,      // not used by the program; reserved
    ATTR_CTRL_VAL,           // same as Set/GetCtrlVal (int)
    ATTR_FRAME_COLOR,        // int colour
};
enum { VAL_COERCE = 0, VAL_IGNORE = 1, VAL_NOTIFY = 2 };
enum { VAL_NORMAL = 0, VAL_INDICATOR = 1, VAL_HOT = 2, VAL_VALIDATE = 3 };

int SetCtrlAttribute(int panel, int control, int attribute, int value);
int SetCtrlAttribute(int panel, int control, int attribute, double value);
int SetCtrlAttribute(int panel, int control, int attribute, const char* text);
int GetCtrlAttribute(int panel, int control, int attribute, int* value);
int GetCtrlAttribute(int panel, int control, int attribute, double* value);
int GetCtrlAttribute(int panel, int control, int attribute, std::string* text);
int SetPanelAttribute(int panel, int attribute, int value);
int SetPanelAttribute(int panel, int attribute, const char* text);
int GetPanelAttribute(int panel, int attribute, int* value);
int GetPanelAttribute(int panel, int attribute, std::string* text);

// Colours: 0xRRGGBB.
int MakeColor(int red, int green, int blue);
enum {
    VAL_BLACK = 0x000000, VAL_WHITE = 0xFFFFFF, VAL_RED = 0xFF0000, VAL_GREEN = 0x00FF00,
    VAL_DK_GREEN = 0x008000, VAL_BLUE = 0x0000FF, VAL_DK_BLUE = 0x000080, VAL_YELLOW = 0xFFFF00,
    VAL_DK_RED = 0x800000, VAL_DK_MAGENTA = 0x800080, VAL_GRAY = 0x808080,
    VAL_LT_GRAY = 0xCCCCCC, VAL_DK_YELLOW = 0x808000, VAL_MAGENTA = 0xFF00FF,
};

// ---------------------------------------------------------------- lists, rings, text boxes
// index -1 (END_OF_LIST) appends. Item values may be int, double or text.
enum { END_OF_LIST = -1, FRONT_OF_LIST = 0 };
int ClearListCtrl(int panel, int control);
int InsertListItem(int panel, int control, int index, const char* label, int value);
int InsertListItem(int panel, int control, int index, const char* label, double value);
int InsertListItem(int panel, int control, int index, const char* label, const char* value);
// Many lines at once, each with the same value: the control takes them in
// one operation, whatever their number.
int rt_insert_list_items(int panel, int control, int index, const std::vector<std::string>& labels,
                         int value);
int DeleteListItem(int panel, int control, int index, int count /*-1 = to the end*/);
int GetNumListItems(int panel, int control, int* count);
int GetCtrlIndex(int panel, int control, int* index);   // -1 when empty
int SetCtrlIndex(int panel, int control, int index);
int GetValueFromIndex(int panel, int control, int index, int* value);
int GetValueFromIndex(int panel, int control, int index, double* value);
int GetValueFromIndex(int panel, int control, int index, std::string* value);
int GetLabelFromIndex(int panel, int control, int index, std::string* label);
int ReplaceListItem(int panel, int control, int index, const char* label, int value);
int ResetTextBox(int panel, int control, const char* text);
int InsertTextBoxLine(int panel, int control, int line /*-1 = end*/, const char* text);

// ---------------------------------------------------------------- menus
enum {
    ATTR_MENU_NAME = 100,  // text of a menu (item id of the menu)
    ATTR_ITEM_NAME,        // text of an item
    ATTR_CHECKED,          // int 0/1
    ATTR_MENU_DIMMED,      // int 0/1 (menu or item); ATTR_DIMMED works too
};
int GetPanelMenuBar(int panel);  // menu bar handle, 0 when none
int SetMenuBarAttribute(int menuBar, int itemId, int attribute, int value);
int SetMenuBarAttribute(int menuBar, int itemId, int attribute, const char* text);
int GetMenuBarAttribute(int menuBar, int itemId, int attribute, int* value);
int GetMenuBarAttribute(int menuBar, int itemId, int attribute, std::string* text);
int DiscardMenuItem(int menuBar, int itemId);
// True when the item exists in the menu bar (discarded items do not).
bool rt_menu_item_exists(int menuBar, int itemId);
// Runs a menu item as if the user chose it (tests, toolbar).
int rt_activate_menu_item(int menuBar, int itemId);

// ---------------------------------------------------------------- toolbar
using ToolbarType = int;  // handle, > 0
enum { kToolbar_Separator = 0, kToolbar_CommandButton = 1, kToolbar_ToggleButton = 2 };
enum { kToolbar_MenuCallback = 1, kToolbar_NoCallback = 0 };
enum { kToolbar_EndOfList = -1 };
int Toolbar_New(int panel, int menuBar, const char* title, int top, int left,
                int conformBitmapColors, int conformToSystem, ToolbarType* toolbar);
// Appends (position kToolbar_EndOfList) or inserts an item bound to a menu
// item: pressing it runs that item as if chosen from the menu.
int Toolbar_InsertItem(ToolbarType toolbar, int position, int itemType, int active,
                       const char* description, int callbackType, int menuItem,
                       CtrlCallbackPtr callback, void* callbackData, const char* imageFile);
int Toolbar_SetItemVal(ToolbarType toolbar, int item /*1-based*/, int value);
int Toolbar_GetItemVal(ToolbarType toolbar, int item, int* value);
int Toolbar_DimItem(ToolbarType toolbar, int item, int dimmed);
int Toolbar_Display(ToolbarType toolbar);
int Toolbar_Discard(ToolbarType toolbar);
int Toolbar_GetNumItems(ToolbarType toolbar, int* count);
enum { ATTR_TOOLBAR_DESCRIPTION = 200, ATTR_TOOLBAR_MENU_ITEM, ATTR_TOOLBAR_ITEM_TYPE,
       ATTR_TOOLBAR_DIMMED };
int Toolbar_GetItemAttribute(ToolbarType toolbar, int item, int attribute, int* value);
int Toolbar_GetItemAttribute(ToolbarType toolbar, int item, int attribute, std::string* text);
int Toolbar_SetItemAttribute(ToolbarType toolbar, int item, int attribute, const char* text);
// Presses a toolbar item as the user would (tests).
int rt_press_toolbar_item(ToolbarType toolbar, int item);

// ---------------------------------------------------------------- popups
int MessagePopup(const char* title, const char* message);
// Three buttons, an empty label shows no button. enterButton/escapeButton
// are the button numbers (1..3) that Enter and Escape stand for. Returns
// the button pressed (1..3); closing the window counts as escapeButton.
enum { VAL_GENERIC_POPUP_BTN1 = 1, VAL_GENERIC_POPUP_BTN2 = 2, VAL_GENERIC_POPUP_BTN3 = 3 };
int GenericMessagePopup(const char* title, const char* message, const char* button1,
                        const char* button2, const char* button3, int activeButton,
                        int enterButton, int escapeButton);
// One line of text asked for (a reason, a name): the message, a field and
// the two buttons (Windows-1252, "__" marks a mnemonic; Enter is OK, Escape
// Cancel). 1 and *response on OK, 0 when cancelled (*response left as it
// was). At most maxLength characters are taken (0: no limit).
int rt_prompt_popup(const char* title, const char* message, const char* ok, const char* cancel, int maxLength,
                    std::string* response);
// Returns VAL_NO_FILE_SELECTED (0) when cancelled, VAL_EXISTING_FILE_SELECTED
// (1) or VAL_NEW_FILE_SELECTED (2); the path goes into path. The directory,
// the default file pattern and the path are in the file system's encoding,
// the title in Windows-1252. With VAL_SAVE_BUTTON, a name chosen without an
// extension gets the pattern's ("*.cfg": "t1" becomes "t1.cfg").
enum { VAL_NO_FILE_SELECTED = 0, VAL_EXISTING_FILE_SELECTED = 1, VAL_NEW_FILE_SELECTED = 2 };
enum { VAL_OK_BUTTON = 0, VAL_SAVE_BUTTON = 1, VAL_LOAD_BUTTON = 2, VAL_SELECT_BUTTON = 3 };
int FileSelectPopup(const char* defaultDirectory, const char* defaultFileSpec,
                    const char* fileTypeList, const char* title, int buttonLabel,
                    int restrictDirectory, int restrictExtension, int allowCancel,
                    int allowMakeDirectory, std::string* path);
// Texts of the file dialog's accept button for VAL_OK_BUTTON, VAL_SAVE_BUTTON,
// VAL_LOAD_BUTTON and VAL_SELECT_BUTTON, in the program's language
// (Windows-1252, "__" marks the mnemonic). Null or empty: the English text
// ("OK", "Save", "Load", "Select"), which is also the start-up value.
void rt_set_file_button_labels(const char* ok, const char* save, const char* load, const char* select);
// Qt's own texts (the file dialog's "Look in", "File name", the Yes and No of
// its questions) in a language: "fr", "de", "es"; "en" or empty gives Qt's
// English. The catalogue is looked for in translations/ in the program's
// directory, then in Qt's. 0, or -1 when none is found (Qt's English stays).
int rt_set_qt_language(const char* code);

// One responder answers every popup. The program uses Qt dialogs; tests
// install a scripted responder.
struct PopupRequest {
    enum Kind { Message, Generic, FileSelect, Prompt } kind = Message;
    std::string title, text;          // Windows-1252
    std::string buttons[3];           // Generic: the three labels
    int activeButton = 1, enterButton = 1, escapeButton = 3;
    std::string directory, fileSpec, fileTypes;  // FileSelect: file system's encoding
    int buttonLabel = 0;
    int maxLength = 0;                // Prompt: most characters taken, 0 no limit
    std::string suggestion;           // FileSelect: the file name offered (rt_file_suggestion), or none
    // The catalogue group of the text when the caller named it (rt_popup_origine):
    // a scripted answer then knows the question in every language, even where
    // its text is empty.
    const void* origine = nullptr;
};
struct PopupAnswer {
    int button = 1;          // Message: ignored; Generic: 1..3; FileSelect: VAL_*_SELECTED; Prompt: 1 OK, 2 Cancel
    std::string path;        // FileSelect: file system's encoding
    std::string text{};      // Prompt: what was typed (Windows-1252)
};
using PopupResponder = std::function<PopupAnswer(const PopupRequest&)>;
// Names the origin of the next popup's text (consumed by that popup).
void rt_popup_origine(const void* origine);
// The file name the next file dialog offers, selected in its folder (a path
// in the file system's encoding; consumed by that dialog). The pattern the
// program gives stays its filter.
void rt_file_suggestion(const std::string& path);
// Installs a responder (empty = the Qt dialogs). Returns the previous one.
PopupResponder rt_set_popup_responder(PopupResponder responder);
// The Qt dialog of a request, for a responder that leaves some questions to
// the person at the bench.
PopupAnswer rt_popup_qt(const PopupRequest& request);
// Nobody to answer (the demonstration, the tools, the end after a signal):
// every popup takes its safe answer (a message its OK, a question its
// Escape button, a file dialog no file, a line asked for Cancel), and the
// question and the answer are written on standard error after "programme: ".
PopupResponder rt_repondeur_sans_personne(const std::string& programme);

// ---------------------------------------------------------------- event loop
int RunUserInterface();
int QuitUserInterface(int returnCode);
// True once QuitUserInterface was called and the loop has not started again.
bool rt_quit_requested();
int ProcessSystemEvents();
int ProcessDrawEvents();
// One idle callback at a time, called every SetIdleEventRate milliseconds
// with EVENT_IDLE while the event loop runs (never inside another callback).
using MainCallbackPtr = CtrlCallbackPtr;
int InstallMainCallback(MainCallbackPtr fn, void* callbackData, int install /*1/0*/);
int SetIdleEventRate(int milliseconds);
MainCallbackPtr rt_installed_idle_callback();
// Runs the idle callback once, as the event loop would (tests).
int rt_step_idle();

// Keyboard polling inside long operations: pending events are processed but
// no key or click reaches a control; key presses are queued for GetKey.
int KeyHit();
// The next queued key (27 for Escape, else the character or Qt key code), 0 when none.
int GetKey();

enum { VAL_DEFAULT_CURSOR = 0, VAL_CHECK_CURSOR = 1, VAL_HELP_CURSOR = 2, VAL_HOUR_GLASS_CURSOR = 3 };
int SetWaitCursor(int on);
int SetMouseCursor(int cursor);
int GetMouseCursor(int* cursor);

// ---------------------------------------------------------------- test access
// Simulates a user event on a control: runs its callback with the event and
// returns the callback's result (0 when no callback).
int rt_send_event(int panel, int control, int event, int eventData1 = 0, int eventData2 = 0);
// Simulates a user right click on a panel/control; true when swallowed.
bool rt_right_click(int panel, int control);
// Is the panel currently shown / the top-level QWidget of a panel (for screenshots).
bool rt_panel_visible(int panel);
void* rt_panel_widget(int panel);
void* rt_control_widget(int panel, int control);
int rt_panel_resource_id(int panel);
// Control id of the control named in the resource (e.g. "P_CALIB_SUITE"), 0 if none.
int rt_control_id(int panel, const char* name);
// Ids of every control of a panel.
std::vector<int> rt_panel_controls(int panel);
// Discards everything (tests): panels, toolbar, menu state, idle callback.
void rt_reset_ui();
