/*
 * Creates one sandbox store and registers it on the App twice, directly and wrapped in the
 * activity that hands out its billing clients.
 */
#include "desktop/store/SandboxActivity.h"

#include "engine/core/App.h"

namespace Kelvado::Desktop {

std::shared_ptr<SandboxStore> InstallSandboxStore(engine::App& app, SandboxStoreSettings settings) {
    auto store = std::make_shared<SandboxStore>(std::move(settings));
    app.SetService<SandboxStore>(store);
    app.SetService<billingclient::IActivityHost>(std::make_shared<SandboxActivity>(store));
    return store;
}

}  // namespace Kelvado::Desktop
