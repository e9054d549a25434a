// A small application on the UI layer for real-terminal tests: a menu bar
// (F10 or a click opens it), an item that shows a message box, and Exit.

#include <memory>

#include "tui/core/Commands.h"
#include "tui/core/Keys.h"
#include "tui/stddlg/MsgBox.h"
#include "tui/term/TerminalFactory.h"
#include "tui/views/Application.h"
#include "tui/views/Menu.h"
#include "tui/views/MenuBar.h"

namespace nivra {
namespace {

constexpr uint16_t cmShowMessage = 1000;

class DemoApp : public TApplication {
public:
    // InitParts is called from this body because virtual calls reach DemoApp's overrides only
    // after the base constructor has finished.
    explicit DemoApp(std::unique_ptr<Terminal> t) : TApplication(std::move(t)) { InitParts(); }

    std::unique_ptr<TMenuBar> InitMenuBar(const TRect& r) override {
        TMenu menu;
        menu.items = {
            SubMenu("~F~ile", {MenuItem("~M~essage", cmShowMessage), MenuLine(),
                               MenuItem("E~x~it", cmQuit, kbAltX, hcNoContext, "Alt-X")}),
            SubMenu("~W~indow", {MenuItem("~T~ile", cmTile), MenuItem("C~a~scade", cmCascade)}),
        };
        // The bar takes only the top row of the given area: rows 0 to 25 become 0 to 1.
        return std::make_unique<TMenuBar>(TRect(r.a.x, r.a.y, r.b.x, r.a.y + 1), std::move(menu));
    }

    void GetEvent(TEvent& event) override {
        // The base fetches the event first; F10 is then replaced by the menu command before the
        // event is handed on.
        TApplication::GetEvent(event);
        if (event.what == evKeyDown && event.keyDown.keyCode == kbF10) event = TEvent::Command(cmMenu);
    }

    void HandleEvent(TEvent& event) override {
        TApplication::HandleEvent(event);
        if (event.what == evCommand && event.message.command == cmShowMessage) {
            // Cleared before the box opens, so the command counts as handled.
            ClearEvent(event);
            // The hex escape ends at 'H'; a text starting with a hex digit would be read as part
            // of it.
            MessageBox("\x03Hello from the demo", mfInformation | mfOKButton);
        }
    }
};

}  // namespace
}  // namespace nivra

int main() {
    auto terminal = nivra::MakeTerminal();
    // Checked before the move, since the application takes over ownership.
    if (!terminal) return 2;
    nivra::DemoApp app(std::move(terminal));
    app.Run();
    return 0;
}
