// A UI Automation client, as a screen reader on Windows is one: reads what the program's windows
// tell through IUIAutomation, the interface Narrator and NVDA read. ui_automation.sh drives it.
//
//   uia_client.exe probe           exits 0 where UI Automation answers, 77 (and says why) where not
//   uia_client.exe tree TITLE      the element tree of the window of that title, one line each:
//                                  type | name | automation id | focusable | x,y,w,h in the window
//   uia_client.exe listen STOP     until the file STOP exists, each focus change as it comes,
//                                  "focus: type | name | automation id", and each notification
//                                  delivered, "notification: WORDS", or a line saying none can be
//
// Plain Windows API and COM, no Qt: it must read only what a screen reader would.

// windows.h first: the others take its types as given.
#include <windows.h>

#include <ole2.h>
#include <uiautomationclient.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

constexpr int skipped = 77;

// CUIAutomation8's class and the interfaces asked for, as the SDK numbers them: spelled out, so
// that nothing need be linked for them whether the headers are MinGW-w64's or made from Wine's
// definitions, which declare the names alone.
constexpr CLSID uiAutomation8Class = {
    0xe22ad333, 0xb25f, 0x460c, {0x83, 0xd0, 0x05, 0x81, 0x10, 0x73, 0x95, 0xc9}};
constexpr IID uiAutomationInterface = {
    0x30cbe57d, 0xd9d0, 0x452a, {0xab, 0x13, 0x7a, 0xc5, 0xac, 0x48, 0x25, 0xee}};
constexpr IID uiAutomation5Interface = {
    0x25f700c8, 0xd816, 0x4057, {0xa9, 0xdc, 0x3c, 0xbd, 0xee, 0x77, 0xe2, 0x56}};
constexpr IID focusHandlerInterface = {
    0xc270f6b5, 0x5c69, 0x4290, {0x97, 0x45, 0x7a, 0x7f, 0x97, 0x16, 0x94, 0x68}};
constexpr IID notificationHandlerInterface = {
    0xc7cb2637, 0xe6c2, 0x4d0c, {0x85, 0xde, 0x49, 0x48, 0xc0, 0x21, 0x75, 0xc7}};

std::string utf8(const wchar_t* text, int length = -1) {
  if (!text) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size : 0, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  if (length < 0 && !out.empty()) out.pop_back();  // the terminating null
  return out;
}

std::string utf8(BSTR text) { return text ? utf8(text, int(SysStringLen(text))) : std::string(); }

std::wstring wide(const char* text) {
  const int size = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
  std::wstring out(size > 0 ? size : 0, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, -1, out.data(), size);
  if (!out.empty()) out.pop_back();
  return out;
}

std::mutex saying;

// Events come on UI Automation's threads: a line at a time.
void say(const std::string& line) {
  const std::lock_guard<std::mutex> hold(saying);
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string hex(HRESULT result) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
  return code;
}

[[noreturn]] void fail(const std::string& what, HRESULT result) {
  std::fprintf(stderr, "uia_client: %s (%s)\n", what.c_str(), hex(result).c_str());
  std::exit(1);
}

// A COM reference, released as it goes.
template <typename Interface>
struct Held {
  Interface* p = nullptr;
  Held() = default;
  Held(Held&& other) noexcept : p(other.p) { other.p = nullptr; }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (p) p->Release();
  }
  Interface** out() { return &p; }
  Interface* operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

const char* controlTypeName(CONTROLTYPEID type) {
  static const char* const names[] = {
      "Button",      "Calendar",    "CheckBox",  "ComboBox",     "Edit",     "Hyperlink",
      "Image",       "ListItem",    "List",      "Menu",         "MenuBar",  "MenuItem",
      "ProgressBar", "RadioButton", "ScrollBar", "Slider",       "Spinner",  "StatusBar",
      "Tab",         "TabItem",     "Text",      "ToolBar",      "ToolTip",  "Tree",
      "TreeItem",    "Custom",      "Group",     "Thumb",        "DataGrid", "DataItem",
      "Document",    "SplitButton", "Window",    "Pane",         "Header",   "HeaderItem",
      "Table",       "TitleBar",    "Separator", "SemanticZoom", "AppBar"};
  const int index = int(type) - 50000;
  return index >= 0 && index < int(sizeof names / sizeof *names) ? names[index] : "Unknown";
}

// A property as a text or a flag, asked for by its number: Wine 10 answers the automation id and
// the focusable flag only that way, through GetCurrentPropertyValueEx; its getters of them, and
// GetCurrentPropertyValue, are stubs.
std::string textProperty(IUIAutomationElement& element, PROPERTYID property) {
  VARIANT value;
  VariantInit(&value);
  std::string text;
  if (SUCCEEDED(element.GetCurrentPropertyValueEx(property, TRUE, &value)) && value.vt == VT_BSTR)
    text = utf8(value.bstrVal);
  VariantClear(&value);
  return text;
}

bool flagProperty(IUIAutomationElement& element, PROPERTYID property) {
  VARIANT value;
  VariantInit(&value);
  const bool set = SUCCEEDED(element.GetCurrentPropertyValueEx(property, TRUE, &value)) &&
                   value.vt == VT_BOOL && value.boolVal != VARIANT_FALSE;
  VariantClear(&value);
  return set;
}

// type | name | automation id
std::string describe(IUIAutomationElement& element) {
  CONTROLTYPEID type = 0;
  element.get_CurrentControlType(&type);
  return std::string(controlTypeName(type)) + " | " + textProperty(element, UIA_NamePropertyId) +
         " | " + textProperty(element, UIA_AutomationIdPropertyId);
}

Held<IUIAutomation> connect() {
  Held<IUIAutomation> automation;
  const HRESULT made =
      CoCreateInstance(uiAutomation8Class, nullptr, CLSCTX_INPROC_SERVER, uiAutomationInterface,
                       reinterpret_cast<void**>(automation.out()));
  if (FAILED(made)) {
    std::fprintf(stderr, "no UI Automation here: CUIAutomation8 cannot be made (%s)\n",
                 hex(made).c_str());
    std::exit(skipped);
  }
  return automation;
}

// Each element's children, as FindAll gives them: Wine 10 implements none of the tree walkers.
void printTree(IUIAutomation& automation, IUIAutomationElement& element, const RECT& window,
               int depth, int& listItems) {
  CONTROLTYPEID type = 0;
  element.get_CurrentControlType(&type);
  if (type == UIA_ListItemControlTypeId) {
    ++listItems;
  } else {
    const bool focusable = flagProperty(element, UIA_IsKeyboardFocusablePropertyId);
    RECT place{};
    element.get_CurrentBoundingRectangle(&place);
    char where[64];
    std::snprintf(where, sizeof where, "%ld,%ld,%ld,%ld", place.left - window.left,
                  place.top - window.top, place.right - place.left, place.bottom - place.top);
    say(std::string(2 * depth, ' ') + describe(element) + " | " + (focusable ? "focusable" : "-") +
        " | " + where);
  }
  Held<IUIAutomationCondition> everything;
  automation.CreateTrueCondition(everything.out());
  Held<IUIAutomationElementArray> children;
  if (const HRESULT result = element.FindAll(TreeScope_Children, everything.p, children.out());
      FAILED(result))
    fail("the children cannot be had", result);
  int count = 0;
  if (children) children->get_Length(&count);
  for (int i = 0; i < count; ++i) {
    Held<IUIAutomationElement> child;
    if (SUCCEEDED(children->GetElement(i, child.out())) && child)
      printTree(automation, *child.p, window, depth + 1, listItems);
  }
}

int tree(IUIAutomation& automation, const char* title) {
  HWND window = FindWindowW(nullptr, wide(title).c_str());
  if (!window) {
    std::fprintf(stderr, "uia_client: no window titled '%s'\n", title);
    return 1;
  }
  Held<IUIAutomationElement> element;
  if (const HRESULT result = automation.ElementFromHandle(window, element.out()); FAILED(result))
    fail("the window has no element", result);
  RECT place{};
  element->get_CurrentBoundingRectangle(&place);
  int listItems = 0;
  printTree(automation, *element.p, place, 0, listItems);
  if (listItems) say("and " + std::to_string(listItems) + " list items");
  return 0;
}

// A screen reader's handler of notifications, its one method as the SDK lays it out. Declared here
// rather than taken from the headers: those made from Wine 8's definitions name the interface
// without defining it.
class NotificationListener : public IUnknown {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, notificationHandlerInterface)) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Static objects, that outlive every reference UI Automation holds.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  virtual HRESULT STDMETHODCALLTYPE HandleNotificationEvent(IUIAutomationElement*, int, int,
                                                            BSTR words, BSTR) {
    say("notification: " + utf8(words));
    return S_OK;
  }
};

class FocusListener : public IUIAutomationFocusChangedEventHandler {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, focusHandlerInterface)) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }

  HRESULT STDMETHODCALLTYPE HandleFocusChangedEvent(IUIAutomationElement* sender) override {
    if (sender) say("focus: " + describe(*sender));
    return S_OK;
  }
};

// Until the file `stop` exists: every focus change, and every notification where they are
// delivered.
int listen(IUIAutomation& automation, const char* stop) {
  static FocusListener focusListener;
  if (const HRESULT added = automation.AddFocusChangedEventHandler(nullptr, &focusListener);
      FAILED(added))
    fail("focus changes cannot be listened to", added);

  static NotificationListener notificationListener;
  auto* notificationHandler =
      reinterpret_cast<IUIAutomationNotificationEventHandler*>(&notificationListener);
  Held<IUIAutomation5> automation5;
  Held<IUIAutomationElement> root;
  automation.GetRootElement(root.out());
  bool notifications = false;
  if (const HRESULT asked = automation.QueryInterface(uiAutomation5Interface,
                                                      reinterpret_cast<void**>(automation5.out()));
      FAILED(asked)) {
    say("no notifications delivered here: no IUIAutomation5 (" + hex(asked) + ")");
  } else {
    // The whole tree below the desktop; spelt as its parts, which the SDK's and Wine's headers
    // name alike, where the whole is TreeScope_Subtree in one and TreeScope_SubTree in the other.
    const auto subtree = TreeScope(TreeScope_Element | TreeScope_Children | TreeScope_Descendants);
    const HRESULT added =
        automation5->AddNotificationEventHandler(root.p, subtree, nullptr, notificationHandler);
    notifications = SUCCEEDED(added);
    if (!notifications)
      say("no notifications delivered here: AddNotificationEventHandler gives " + hex(added));
  }
  say("listening");
  const std::wstring stopFile = wide(stop);
  while (GetFileAttributesW(stopFile.c_str()) == INVALID_FILE_ATTRIBUTES) Sleep(50);
  if (notifications) automation5->RemoveNotificationEventHandler(root.p, notificationHandler);
  automation.RemoveFocusChangedEventHandler(&focusListener);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Lines end as on the Linux side that reads them, without a carriage return.
  _setmode(_fileno(stdout), _O_BINARY);
  const std::string command = argc > 1 ? argv[1] : "";
  // Events come on UI Automation's own threads, as a screen reader takes them.
  if (const HRESULT result = CoInitializeEx(nullptr, COINIT_MULTITHREADED); FAILED(result))
    fail("COM did not start", result);
  int status = 2;
  {
    Held<IUIAutomation> automation = connect();
    if (command == "probe") status = 0;
    if (command == "tree" && argc == 3) status = tree(*automation.p, argv[2]);
    if (command == "listen" && argc == 3) status = listen(*automation.p, argv[2]);
  }
  if (status == 2) std::fprintf(stderr, "usage: uia_client.exe probe|tree TITLE|listen STOP\n");
  CoUninitialize();
  return status;
}
