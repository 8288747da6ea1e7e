#pragma once
// The toast page of the game scene: a title, a message and an icon chosen by the kind of
// notice (payment failed or succeeded, no internet, a locked feature), from the data asset
// "Data/SuccessErrorDatabase". A message given with the notice replaces the asset's text.

#include <optional>
#include <string>
#include <vector>

#include "engine/json/Record.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "src/shell/ui/UIPage.h"

namespace KelvadoPuzzle {

enum class ToasterState { PaymentFailed = 0, PaymentSuccess = 1, InternetError = 2, LockFeature = 3, NetworkError = 4 };
KELVADO_JSON_ENUM_BY_NAME(ToasterState, JSON_ENUM_VALUE(PaymentFailed), JSON_ENUM_VALUE(PaymentSuccess),
                          JSON_ENUM_VALUE(InternetError), JSON_ENUM_VALUE(LockFeature), JSON_ENUM_VALUE(NetworkError));

struct ToasterData {
    ToasterState type = ToasterState::PaymentFailed;
    std::optional<std::string> errorMessage;
    ToasterData() = default;
    ToasterData(ToasterState t, std::optional<std::string> message = std::nullopt)
        : type(t), errorMessage(std::move(message)) {}
};

struct SuccessError {
    ToasterState type = ToasterState::PaymentFailed;
    std::string title;
    std::string sprite;  // icon name ("Check", "Cross", "Padlock", ...)
    std::string message;
};
KELVADO_JSON_RECORD(SuccessError, JSON_FIELD(type), JSON_FIELD(title), JSON_FIELD(sprite), JSON_FIELD(message));

struct SuccessErrorDatabase {
    static constexpr const char* ResourcePath = "Data/SuccessErrorDatabase";
    std::vector<SuccessError> SuccessErrors;
    // The asset; empty (with an error line) when missing or unreadable.
    static SuccessErrorDatabase Load();
};
KELVADO_JSON_RECORD(SuccessErrorDatabase, JSON_FIELD(SuccessErrors));

class SuccessErrorPopup : public UIPage, public IPageWithData<ToasterData> {
public:
    engine::Ref<engine::Text> title, description;
    engine::Ref<engine::UIImage> image;
    engine::Ref<engine::Button> onBackButton, onCloseButton, onContinueButton;
    SuccessErrorDatabase successErrorDatabase;

    void Init() override;
    void SetData(ToasterData data) override;
};

}  // namespace KelvadoPuzzle
