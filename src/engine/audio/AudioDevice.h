// The sound output. A window run opens the system's default device; headless runs open none and play silently
// (sources still keep time, so the game behaves the same); tests open a loopback device and render the mix
// into memory.
#pragma once

#include <vector>

namespace engine {

class AudioDevice {
public:
    // The system's default output. False, logged, when there is none: play goes on silently.
    static bool OpenDefault();
    // A device that mixes only when asked, into memory: stereo float at `frequency` samples per second.
    static bool OpenLoopback(int frequency = 44100);
    // Stops every voice and releases the device; sources keep their play state and resume on the next device.
    static void Close();

    static bool IsOpen();
    static bool IsLoopback();
    // Output samples per second; 0 without a device.
    static int Frequency();

    // Loopback only: mixes the next `frames` sample frames and returns them as interleaved stereo floats.
    // Empty without a loopback device.
    static std::vector<float> Render(int frames);

    // Voices currently given to the device (playing or finishing their tails).
    static int ActiveVoices();
};

}  // namespace engine
