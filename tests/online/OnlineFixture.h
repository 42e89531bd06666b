// A clean engine with a score service object, pointed at a reference server the test starts.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "EngineFixture.h"
#include "ScoreServerProcess.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/host/GameServices.h"
#include "online/ScoreServerSettings.h"
#include "online/TorvelService.h"

namespace testutil {

class OnlineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        standin = &engine::host::DesktopGameServices::Standin();
        *standin = engine::host::DesktopGameServices{};
        standin->playerId = "player-1";
        standin->userName = "Tester";
        game::TorvelService::isEnabled = true;
        game::TorvelService::IsRequestActive = false;
        game::TorvelService::SetCallbackSetRow(nullptr);
        engine::GameObject::Create("TorvelService")->AddComponent<game::TorvelService>();
    }
    void TearDown() override {
        engine::Http::Shutdown();
        game::TorvelService::SetCallbackSetRow(nullptr);
        game::TorvelService::isEnabled = false;
        *standin = engine::host::DesktopGameServices{};
        game::ScoreServerSettings quiet;
        quiet.host = "https://127.0.0.1:9";  // nothing listens there, and nothing asks
        game::ScoreServerSettings::Apply(quiet);
        EngineTest::TearDown();
    }

    // Points the client at `server`, trusting `ca` (a file of the test certificates).
    static void UseServer(const ScoreServerProcess& server, const std::string& ca = "ca.pem",
                          double totalTimeout = 10) {
        game::ScoreServerSettings s;
        s.host = server.host();
        s.password = "ravenkitz3";
        s.caFile = TestCertificates::Get().File(ca);
        s.connectTimeoutSeconds = 5;
        s.totalTimeoutSeconds = totalTimeout;
        game::ScoreServerSettings::Apply(s);
    }

    // Runs frames of `dt` (real time passing too) until `done` holds or `seconds` of wall time are gone.
    static bool FramesUntil(const std::function<bool()>& done, double seconds = 10, float dt = 1.0f / 60.0f) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Frames(1, dt);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Waits for every write on the workers to finish.
    static bool WorkersDone(double seconds = 10) {
        return FramesUntil([] { return engine::Http::ActiveWorkers() == 0; }, seconds);
    }

    engine::host::DesktopGameServices* standin = nullptr;
};

}  // namespace testutil
