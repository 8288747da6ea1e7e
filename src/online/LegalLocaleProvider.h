#pragma once
// Names the locale for which the legal documents (terms of service, privacy policy) are asked.

#include <string>

namespace Kelvado::OnlineSdk {

class ILegalLocaleProvider {
public:
    virtual ~ILegalLocaleProvider() = default;
    virtual std::string GetLegalLocale() const = 0;
};

// The game ships its legal documents in US English only.
class KelvadoLegalLocaleProvider final : public ILegalLocaleProvider {
public:
    std::string GetLegalLocale() const override { return "en-US"; }
};

}  // namespace Kelvado::OnlineSdk
