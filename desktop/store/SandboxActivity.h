#pragma once
// The desktop's activity for the billing library's mirror: its store binding is the sandbox
// store. Registered on the App as the activity host, where the store bridge finds it.

#include <memory>

#include "desktop/store/SandboxStore.h"
#include "src/commerce/billingclient/BillingClient.h"

namespace engine {
class App;
}

namespace Kelvado::Desktop {

class SandboxActivity : public billingclient::Activity,
                        public billingclient::IActivityHost,
                        public std::enable_shared_from_this<SandboxActivity> {
public:
    explicit SandboxActivity(std::shared_ptr<SandboxStore> store) : _store(std::move(store)) {}

    std::string getPackageName() const override { return _store->settings().packageName; }
    std::shared_ptr<billingclient::BillingClient> bindBillingClient(billingclient::BillingClientSettings settings) override {
        return _store->NewClient(std::move(settings));
    }
    std::shared_ptr<billingclient::Activity> currentActivity() override { return shared_from_this(); }

    SandboxStore& store() { return *_store; }

private:
    std::shared_ptr<SandboxStore> _store;
};

// Registers the sandbox store (as SandboxStore) and its activity (as the activity host) on the
// App. Returns the store.
std::shared_ptr<SandboxStore> InstallSandboxStore(engine::App& app, SandboxStoreSettings settings);

}  // namespace Kelvado::Desktop
