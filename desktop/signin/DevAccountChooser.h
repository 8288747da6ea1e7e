#pragma once
// The account chooser of the desktop sign-in plugin, drawn by the game's UI layer above every
// other screen: one row per account known on this machine, "Use another account" (a display
// name typed in) and Cancel. Keyboard: Up/Down move the highlight, Return picks, Escape cancels
// (or goes back from the name entry). It reports exactly one choice and then destroys itself.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desktop/signin/DevAccountStore.h"
#include "engine/core/Component.h"
#include "engine/ui/UiBuild.h"

namespace kelvado::desktop {

struct DevAccountChoice {
    std::string subject;      // an existing account, or empty
    std::string displayName;  // the name typed in for a new account
};

class DevAccountChooser : public engine::Component {
public:
    static constexpr const char* ObjectName = "DevAccountChooser";
    static constexpr int SortingOrder = 32767;
    static constexpr std::size_t MaxRows = 6;  // the most recently added accounts

    // nullopt: cancelled (also when the chooser goes away without a choice).
    using Done = std::function<void(std::optional<DevAccountChoice>)>;

    static DevAccountChooser& Open(const std::vector<DevAccount>& accounts, Done done);

    // What a press does; public so the keyboard and tests drive the same paths.
    void Pick(std::size_t row);
    void UseAnotherAccount();
    void SubmitName();
    void Cancel();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Build(const std::vector<DevAccount>& accounts);
    void ShowNameEntry(bool shown);
    void Finish(std::optional<DevAccountChoice> choice);
    void Highlight(int row);

    std::vector<DevAccount> _accounts;
    std::vector<engine::Ref<engine::UIImage>> _rows;  // account rows, then "Use another account"
    engine::Ref<engine::GameObject> _panel, _namePanel;
    engine::Ref<engine::InputField> _nameField;
    Done _done;
    int _highlight = 0;
};

}  // namespace kelvado::desktop
