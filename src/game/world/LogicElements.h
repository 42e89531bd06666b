// The logic elements of the signal network: delays, pulses, sequences, an AND of states and a one-shot zone.
#pragma once

#include <vector>

#include "engine/EventList.h"
#include "engine/Routine.h"
#include "game/world/Interactable.h"

namespace game {

// One-shot delay: fires `logicEvents` `timerTime` seconds after being switched on.
class LogicTimer : public Interactable {
    BRAZIER_COMPONENT(LogicTimer)
public:
    float timerTime = 5;
    engine::EventList logicEvents;
    engine::RoutineHandle timer;

    void Describe(engine::Describer& d) override;
    void OnAwake() override { OnToggle(isShutdown); }
    void OnToggle(bool toggle) override;

private:
    engine::Routine Wait();
};

// Periodic pulse while switched on.
class LogicRepeater : public Interactable {
    BRAZIER_COMPONENT(LogicRepeater)
public:
    float toggleRepeatDelay = 0;
    float _toggleRepeatDelay = 0;
    float repeatTimeOut = 1;
    engine::EventList logicEvents;
    engine::RoutineHandle timer;

    void Describe(engine::Describer& d) override;
    void OnAwake() override { OnToggle(isShutdown); }
    void OnToggle(bool toggle) override;

private:
    engine::Routine Repeat();
};

// Fires its lists one after another.
class LogicCircleTimer : public Interactable {
    BRAZIER_COMPONENT(LogicCircleTimer)
public:
    float delayBeforeTrigger = 1;
    float _delayBeforeTrigger = 0;
    float timerPerObject = 1;
    float _timerPerObject = 0;
    std::vector<engine::EventList> logicEvents;
    int objectID = 0;

    void Describe(engine::Describer& d) override;
    void OnAwake() override { OnToggle(isShutdown); }
    void OnToggle(bool toggle) override;
    void Update() override;
};

struct EqualsData {
    engine::Ref<Interactable> interactable;
    bool waitingShutdownStatus = false;
    void Describe(engine::Describer& d) {
        d.Field("interactable", interactable);
        d.Field("waitingShutdownStatus", waitingShutdownStatus);
    }
};

// Fires once when every watched interactable has the awaited state.
class LogicEqualStatus : public Interactable {
    BRAZIER_COMPONENT(LogicEqualStatus)
public:
    std::vector<EqualsData> equalsDatas;
    engine::EventList logicEvents;

    void Describe(engine::Describer& d) override;
    void Update() override;
};

// Fires once when the knight enters its zone.
class LogicEnterZone : public Interactable {
    BRAZIER_COMPONENT(LogicEnterZone)
public:
    engine::EventList logicEvents;

    void Describe(engine::Describer& d) override;
    void OnCharacterTrigger() override;
};

}  // namespace game
