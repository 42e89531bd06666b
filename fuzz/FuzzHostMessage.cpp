// Messages from the host application: the first line names the method, the rest is its argument, posted on
// the host channel to the bridge and to the advert receiver, and delivered as at the start of a frame.
// Seeds: fuzz/seeds/hostmessage
#include "Common.h"
#include "engine/GameObject.h"
#include "engine/host/HostBridge.h"
#include "publisher/HostCallAndroid.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    static engine::GameObject* host = [] {
        auto* go = engine::GameObject::Create("HostCallAndroid");
        go->AddComponent<game::TorvelADs>();
        go->AddComponent<game::HostCallAndroid>();
        return go;
    }();
    (void)host;
    const std::string_view text = fuzz::Text(data, size);
    const std::size_t nl = text.find('\n');
    const std::string_view method = text.substr(0, nl);
    const std::string argument(nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1));
    auto& channel = engine::host::HostChannel::Get();
    for (const char* receiver : {game::HostCallAndroid::kReceiver, game::TorvelADs::kReceiver})
        channel.Post(receiver, std::string(method), argument);
    channel.Deliver();
    return 0;
}
